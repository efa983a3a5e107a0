// The system file on one core.
//  BM_SaveSingleRows: the lines of a 99,999-row single-row system built and
//    written through the safe writer (goal: under 0.5 s).
//  BM_ParseMillionRows: a file of 1,000,000 single rows (seven million lines)
//    read and checked into the staging copy (goal: under 2 s).
//  BM_LoadLargestCouponSystem: the largest coupon file (5,500 coupons, 100
//    used start-number and point conditions, the largest marks) read,
//    checked and applied, the rebuild left out (goal: under 0.2 s).
//  BM_RefuseNoSystem/<kind>: a file the reader refuses, told why, at the
//    largest size it takes (64 MiB), read from the disk: zero bytes (0),
//    line ends alone (1), a million-row system in UTF-16 without its mark
//    (2), random bytes (3); and the million-row system cut off at 99 % of
//    its bytes (4) (goal: under 0.5 s, the player's wait).

#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "systemfile/SystemFileFormat.h"
#include "systemfile/SystemFileLoad.h"
#include "LargestSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace sitrel;

namespace {

std::string benchPath(const char* name) { return std::string("/tmp/") + name; }

SystemFileControls headingOnly()
{
    SystemFileControls c;
    c.abcLista[0] = {" A  B  C  D", "  Rader", " Kvar"};
    return c;
}

void singleRows(int32_t n)
{
    bench::markLargestSystem();
    EnkelraderFinns = 1;
    AntalEnkelrader = n;
    uint32_t s = 777;
    for (int32_t r = 1; r <= n; ++r) {
        for (int L = 1; L <= 5; ++L) {
            s = s * 1664525u + 1013904223u;
            RadTabell[L][r] = static_cast<int32_t>(1 + (s >> 8) % 15);
        }
        RadTabell[6][r] = RadTabell[7][r] = 1;
    }
}

void BM_SaveSingleRows(benchmark::State& state)
{
    singleRows(99999);
    const std::string path = benchPath("sitrel-bench-save.V5");
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto l = systemFileLines(headingOnly());
        platform::writeTextLines(path, l);
        lines = l.size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveSingleRows)->Unit(benchmark::kMillisecond);

void BM_ParseMillionRows(benchmark::State& state)
{
    singleRows(MaxRader);
    const std::string path = benchPath("sitrel-bench-million.V5");
    platform::writeTextLines(path, systemFileLines(headingOnly()));
    int32_t rows = 0;
    for (auto _ : state) {
        platform::TextLineReader reader(path, SystemFileMaxBytes);
        const SystemFileParse p = parseSystemFile(reader);
        if (!p.content) {
            state.SkipWithError("refused");
            break;
        }
        rows = p.content->antalEnkelrader;
    }
    state.counters["rows"] = rows;
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseMillionRows)->Unit(benchmark::kMillisecond);

// Applies without windows; the rebuild is left out.
class NoWindows : public SystemFileLoadView {
public:
    void resetShown() override {}
    void headerTaken(bool) override {}
    void VisaOreduceratProcent() override {}
    void payoutIntervalRead(bool) override {}
    void nameAndDateRead() override {}
    void captionsRead(const std::string&, const std::string&) override {}
    void summaryRead() override {}
    void marksRead() override {}
    void compositionListRead(const SystemFileContent&) override {}
    void abcdConditionsRead() override {}
    void switchesRead(bool, bool, bool) override {}
    void singleRowsRead(bool) override {}
    void groupConditionsRead() override {}
    void recounted() override {}
    void conditionCountsShown() override {}
    void pointEditorFilled() override {}
    void pointEditorHeadingShown() override {}
    void message(const std::string&) override {}
    void VisaReservOrdning() override {}
    void countLabelsSet() override {}
    void rebuildCoupons(uint8_t) override {}
    void keptCouponsShown() override {}
    void startListOrdered() override {}
};

void BM_LoadLargestCouponSystem(benchmark::State& state)
{
    bench::markLargestSystem();
    bench::setLargestSystemConditions();
    for (int c = 1; c <= MaxVillkor; ++c) {
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorMarkering[1][1 + c % 15][c] = 1;
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorPoang[2][1 + c % 15][c] = 50;
    }
    StartnrVillkorAnvandAntal = MaxVillkor;
    KupongsystemFinns = 1;
    AntalKuponger = MaxKuponger;
    for (int c = 1; c <= MaxKuponger; ++c)
        KupongMed[c] = 1;
    SystemFileControls controls = headingOnly();
    for (int r = 1; r <= AbcAntal; ++r)
        controls.abcLista[r] = {" 1  2  1  1", "     1000", " 100 %"};
    const std::string path = benchPath("sitrel-bench-coupons.V5");
    const auto lines = systemFileLines(controls);
    platform::writeTextLines(path, lines);
    NoWindows view;
    for (auto _ : state) {
        platform::TextLineReader reader(path, SystemFileMaxBytes);
        const SystemFileParse p = parseSystemFile(reader);
        if (!p.content) {
            state.SkipWithError("refused");
            break;
        }
        applySystemFile(*p.content, view);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadLargestCouponSystem)->Unit(benchmark::kMillisecond);

// The bytes of a file the reader refuses, of the kind a case names.
std::string refusedBytes(int kind)
{
    const std::size_t size = SystemFileMaxBytes;
    if (kind == 0)
        return std::string(size, '\0');
    if (kind == 1) {
        std::string out;
        out.reserve(size);
        while (out.size() + 2 <= size)
            out += "\r\n";
        return out;
    }
    if (kind == 3) {
        std::string out(size, '\0');
        std::mt19937 draw(8);
        for (char& c : out)
            c = static_cast<char>(draw() & 0xFF);
        return out;
    }
    singleRows(MaxRader);
    std::string system;
    for (const std::string& l : systemFileLines(headingOnly()))
        system += l + "\r\n";
    if (kind == 4)
        return system.substr(0, system.size() * 99 / 100);
    std::string out;
    out.reserve(std::min(size, system.size() * 2));
    for (std::size_t i = 0; i < system.size() && out.size() + 2 <= size; ++i) {
        out += system[i];
        out += '\0';
    }
    return out;
}

void BM_RefuseNoSystem(benchmark::State& state)
{
    const std::string path = benchPath("sitrel-bench-refused.V5");
    {
        const std::string bytes = refusedBytes(static_cast<int>(state.range(0)));
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
    for (auto _ : state) {
        platform::TextLineReader reader(path, SystemFileMaxBytes);
        const SystemFileParse p = parseSystemFile(reader);
        if (!p.refusal || p.refusal->kind == SystemFileRefusal::Kind::Damaged) {
            state.SkipWithError("not refused as no system or cut off");
            break;
        }
        benchmark::DoNotOptimize(p.refusal->message());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_RefuseNoSystem)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
