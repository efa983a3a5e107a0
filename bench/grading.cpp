// Grading after the races, on the largest systems the program holds.
//  BM_GradeSingleRows: 1,000,000 single rows of random start numbers, two
//    horses scratched in every leg, chosen-order reserves.
//  BM_GradeCoupons: 5,500 horse coupons playing all 15 horses in each of
//    legs 1..5, two horses scratched in every leg, chosen-order reserves.
// Goals: under 0.2 s and under 0.05 s on one core.

#include "core/Globals.h"
#include "grading/Grading.h"

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

uint32_t nextRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

void results()
{
    initialiseTables();
    ReservLage = ReservLageKod::ValdOrdning;
    for (int L = 1; L <= 5; ++L) {
        Strukna[L][3] = Strukna[L][11] = 1;
        RattRad[L] = static_cast<uint8_t>(L + 3);
    }
    KlassUtdelning[5] = 100000000;
}

void BM_GradeSingleRows(benchmark::State& state)
{
    results();
    uint32_t s = 4711;
    AntalEnkelrader = MaxRader;
    for (int i = 1; i <= MaxRader; ++i) {
        RadTabell[0][i] = 1;
        for (int L = 1; L <= 5; ++L)
            RadTabell[L][i] = static_cast<int32_t>(1 + nextRandom(s) % 15);
        RadTabell[6][i] = RadTabell[7][i] = 1;
    }
    EnkelraderFinns = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(gradeSystem());
    state.counters["rows5"] = static_cast<double>(rowsWithCorrect(5));
}
BENCHMARK(BM_GradeSingleRows)->Unit(benchmark::kMillisecond);

void BM_GradeCoupons(benchmark::State& state)
{
    results();
    KupongTyp = 0;
    AntalKuponger = AntalValdaKuponger = MaxKuponger;
    for (int c = 1; c <= MaxKuponger; ++c) {
        RadTabell[0][c] = 1;
        for (int L = 1; L <= 5; ++L)
            RadTabell[L][c] = 0x7FFF;
        RadTabell[6][c] = RadTabell[7][c] = 1;
        ValdaKuponger[c] = c;
        KupongMed[c] = 1;
    }
    KupongsystemFinns = 1;
    EnkelraderFinns = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(gradeSystem());
    state.counters["rows5"] = static_cast<double>(rowsWithCorrect(5));
}
BENCHMARK(BM_GradeCoupons)->Unit(benchmark::kMillisecond);

}  // namespace
