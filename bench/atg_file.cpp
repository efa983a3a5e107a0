// The ATG coupon file's text and check digits for the largest systems: a
// single-row system of 99,999 rows (about 700,000 lines) and a coupon system
// of 5,500 horse coupons, with reserves in the chosen-order mode so every
// leg line carries two. Goal: under 0.5 s for the rows on one core. The file
// written lies in the run's own folder (RunFolder.h).

#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "output/AtgFile.h"
#include "RunFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace sitrel;

namespace {

// A fixed mix of start numbers so every run writes the same text.
uint32_t nextValue(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void setUpSingleRows()
{
    initialiseTables();
    uint32_t s = 7;
    EnkelraderFinns = 1;
    KupongsystemFinns = 0;
    AntalEnkelrader = 99999;
    for (int r = 1; r <= AntalEnkelrader; ++r) {
        RadTabell[0][r] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][r] = L <= 5 ? static_cast<int32_t>(nextValue(s) % 15 + 1) : 1;
    }
    ReservLage = ReservLageKod::ValdOrdning;
}

void setUpCoupons()
{
    initialiseTables();
    uint32_t s = 11;
    EnkelraderFinns = 0;
    KupongsystemFinns = 1;
    KupongTyp = 0;
    AntalKuponger = MaxKuponger;
    AntalValdaKuponger = MaxKuponger;
    for (int c = 1; c <= MaxKuponger; ++c) {
        RadTabell[0][c] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][c] = L <= 5 ? static_cast<int32_t>(nextValue(s) % 0x7FFF + 1) : 1;
        KupongMed[c] = 1;
        ValdaKuponger[c] = c;
    }
    ReservLage = ReservLageKod::ValdOrdning;
}

AtgFileRequest request()
{
    AtgFileRequest r;
    r.date = "2014-02-06";
    r.trackCode = "05";
    return r;
}

void run(benchmark::State& state)
{
    AtgFileText t;
    for (auto _ : state) {
        t = atgFileText(request());
        benchmark::DoNotOptimize(t.crc);
    }
    state.counters["lines"] = static_cast<double>(std::count(t.text.begin(), t.text.end(), '\n'));
    state.counters["coupons"] = t.coupons;
    state.counters["crc"] = t.crc;
    state.SetItemsProcessed(state.iterations() * t.coupons);
}

void BM_AtgFileSingleRows(benchmark::State& state)
{
    setUpSingleRows();
    run(state);
}
BENCHMARK(BM_AtgFileSingleRows)->Unit(benchmark::kMillisecond);

void BM_AtgFileCoupons(benchmark::State& state)
{
    setUpCoupons();
    run(state);
}
BENCHMARK(BM_AtgFileCoupons)->Unit(benchmark::kMillisecond);

// The rows' text, check digits and the write through the safe writer.
void BM_AtgFileSingleRowsWritten(benchmark::State& state)
{
    setUpSingleRows();
    const std::string path = sitrel::bench::runFolder() + "/atg.xml";
    uint16_t crc = 0;
    for (auto _ : state) {
        const AtgFileText t = atgFileText(request());
        platform::writeTextFile(path, t.text);
        crc = t.crc;
    }
    // The bytes on disk, to compare before and after a change.
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    state.counters["crc"] = crc;
    state.counters["fileCrc"] = crc16Arc(bytes);
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
}
// Once in a fresh process, as the player's "Spara filen".
BENCHMARK(BM_AtgFileSingleRowsWritten)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
