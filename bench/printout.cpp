// The whole system printout on a recording canvas of A4 at 600 dpi: a
// single-row system of 99,999 rows and a coupon system of 5,500 horse
// coupons with chosen-order reserves, every section ticked. Goal: under 1 s
// for the rows on one core.

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "core/Globals.h"
#include "output/Printout.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

// Unsigned arithmetic wraps modulo 2^32, so a given seed repeats the same sequence. The shift
// drops the low eight bits, which repeat after short periods in a generator of this kind, and
// leaves values below 2^24.
uint32_t nextValue(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Both benchmarks call this, but Qt allows one application object per process. The platform is set
// before the constructor reads it, and argc and argv are static because Qt keeps referring to
// them.
void startOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_printout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Deals the start numbers of legs 1..5 round groups 1..4: number 5 gives (5 - 1) % 4 + 1 = 1, so
// groups 1..3 get four numbers and group 4 three. The counts in element 0 are added to, not set,
// so the tables must be freshly initialised.
void markAll()
{
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const int g = (n - 1) % 4 + 1;
            Rank[L][0][n] = static_cast<uint8_t>(g);
            Rank[L][g][n] = 1;
            ++Rank[L][g][0];
        }
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[L][k] = static_cast<uint8_t>(k);
}

void setUpSingleRows()
{
    initialiseTables();
    markAll();
    uint32_t s = 7;
    EnkelraderFinns = 1;
    KupongsystemFinns = 0;
    AntalEnkelrader = 99999;
    for (int r = 1; r <= AntalEnkelrader; ++r) {
        RadTabell[0][r] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][r] = L <= 5 ? static_cast<int32_t>(nextValue(s) % 15 + 1) : 1;
    }
}

void setUpCoupons()
{
    initialiseTables();
    markAll();
    uint32_t s = 11;
    EnkelraderFinns = 0;
    KupongsystemFinns = 1;
    KupongTyp = 0;
    AntalKuponger = MaxKuponger;
    AntalValdaKuponger = MaxKuponger;
    for (int c = 1; c <= MaxKuponger; ++c) {
        RadTabell[0][c] = 1;
        // The remainder plus one lies in 1..0x7FFF, so at least one of the 15 horse bits is set
        // and no leg is empty. Legs 6 and 7 draw nothing from the sequence.
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][c] = L <= 5 ? static_cast<int32_t>(nextValue(s) % 0x7FFF + 1) : 1;
        KupongMed[c] = 1;
        ValdaKuponger[c] = c;
    }
    ReservLage = 2;
}

void run(benchmark::State& state)
{
    UtskriftVal v;
    v.font.name = "Arial";
    v.fontPoints = 10;
    v.teckenstorlek = 10;
    v.tmarginal = v.bmarginal = v.vmarginal = v.hmarginal = 10;
    std::size_t texts = 0;
    int pages = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        // A4 in dots: 210 / 25.4 * 600 rounds to 4961, and 297 / 25.4 * 600 to 7016. A new canvas
        // each pass keeps texts from piling up.
        platform::RecordingCanvas rec(4961, 7016, 210, 297, 600);
        platform::CanvasTarget t(rec);
        printSystem(t, v, UtskriftData{}, [](const std::string&) {});
        texts = rec.texts.size();
        pages = rec.jobs.empty() ? 0 : rec.jobs[0].pages;
        state.PauseTiming();
        // Every text where it stands, to compare before and after a change.
        sum = 0;
        for (const auto& x : rec.texts) {
            // Multiplying before mixing in the next value makes the sum depend on order as well as
            // content.
            sum = sum * 1000003u ^ static_cast<uint64_t>(qHash(x.text));
            for (const int n : {x.page, x.x, x.y, x.font.height, x.font.bold ? 1 : 0})
                sum = sum * 1000003u ^ static_cast<uint64_t>(n);
        }
        state.ResumeTiming();
    }
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["pages"] = pages;
    // Counters are doubles, exact for whole numbers only up to 2^53; the remainder stays well
    // below that.
    state.counters["checksum"] = static_cast<double>(sum % 1000000007u);
}

void BM_PrintoutSingleRows(benchmark::State& state)
{
    startOnce();
    setUpSingleRows();
    run(state);
}
BENCHMARK(BM_PrintoutSingleRows)->Unit(benchmark::kMillisecond);

void BM_PrintoutCoupons(benchmark::State& state)
{
    startOnce();
    setUpCoupons();
    run(state);
}
BENCHMARK(BM_PrintoutCoupons)->Unit(benchmark::kMillisecond);

}  // namespace
