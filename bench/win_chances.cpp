// The win-chance enumeration over the largest V5 system: 15 start numbers in
// each of legs 1..5 (759,375 rows) in groups A 4, B 4, C 4, D 3, with every
// family box ticked. Goal: under 0.5 s on one core.
//  BM_EveryRowThroughEveryFamily: conditions that hold for every row, so no
//    row leaves the test early: 100 standalone start-number conditions and 3
//    groups of members, 100 point conditions with both tests, the payout
//    interval, the other rules with 20 number groups; the worst case.
//  BM_FamiliesThatCut: the same families laid so that they remove rows.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "grading/WinChances.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace sitrel;

namespace {

uint32_t nextRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

void largestSystem(bool cutting)
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const int g = n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4;
            markStartNumber(L, g * 100 + n);
            HastPoang[L][n] = static_cast<uint8_t>(1 + n);
        }
    uint32_t s = 4711;
    // ABCD condition 1 over legs 1..5, group A; five hits forbidden when cutting.
    for (int L = 1; L <= 5; ++L)
        AbcdVillkorTraff[L][1][1] = 1;
    AbcdVillkorTraff[0][0][1] = 5;
    AbcdVillkorForbjudet[5][1] = cutting ? 1 : 0;
    for (int h = 0; h <= 5; ++h)
        AbcdVillkorOmojligt[h][1] = 0;
    // Start-number conditions: 1..70 alone, 71..100 members of the three groups.
    for (int c = 1; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = nextRandom(s) % 3 == 0;
        for (int m = 0; m <= 7; ++m)
            StartnrVillkorOmojligt[m][c] = m > 5;
        if (cutting && c <= 10)
            StartnrVillkorForbjudet[5][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        if (c > 70) {
            GruppvillkorMedlem[1 + c % 3][c] = 1;
            StartnrVillkorForbjudet[0][c] = cutting ? 1 : 0;  // a member without a hit is not fulfilled
        }
    }
    for (int g = 0; g < 3; ++g) {
        GruppvillkorGransText[2 * g] = "0";
        GruppvillkorGransText[2 * g + 1] = cutting ? "9" : "100";
    }
    for (int c = 1; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(nextRandom(s) % 101);
        PoangVillkorAktiv[c] = PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = PoangVillkorProduktKrav[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = cutting && c == 1 ? 300 : 500;
        PoangVillkorProduktLagstTal[c] = 1;
        PoangVillkorProduktLagstNollor[c] = 0;
        PoangVillkorProduktHogstTal[c] = 100;
        PoangVillkorProduktHogstNollor[c] = 12;
    }
    for (int g = 1; g <= 20; ++g) {
        for (int k = 0; k < 3; ++k)
            OvrigaGruppMedlem[1 + (g + 5 * k) % 15][g] = 1;
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppLagst[g] = 0;
        OvrigaGruppHogst[g] = cutting ? 4 : 5;
    }
    OvrigaPar[3] = 2;  // "3 par" Ta bort: no five-leg row has three pairs
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = 1 + (n * 7) % 15;
    // The lowest payout holds for every row; when cutting, the highest takes part too.
    UtdelningLagst = 1;
    UtdelningHogst = cutting ? 50000000 : 100000000;
}

void run(benchmark::State& state, bool cutting)
{
    largestSystem(cutting);
    uint8_t correct[8] = {0, 1, 5, 9, 13, 2, 1, 1};
    ChanceFamilies all;
    all.startnr = all.chans = all.utdelning = all.ovrigt = true;
    all.grupp[1] = all.grupp[2] = all.grupp[3] = true;
    ChanceRun r;
    int64_t polls = 0;
    for (auto _ : state) {
        r = runWinChances(correct, all, true, [&polls](int32_t) { return ++polls < 0; });
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != ChanceOutcome::Done)
        state.SkipWithError("the run did not end");
    state.counters["rows"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
    state.counters["accepted"] = r.accepted;
    // The weights bit for bit, to compare before and after a change.
    uint64_t sum = 0;
    for (const double w : {r.U, r.W5, r.W6, r.W7}) {
        uint64_t bits = 0;
        std::memcpy(&bits, &w, sizeof bits);
        sum = sum * 1000003u ^ bits;
    }
    state.counters["weights"] = static_cast<double>(sum % 1000000007u);
}

void BM_EveryRowThroughEveryFamily(benchmark::State& state) { run(state, false); }
void BM_FamiliesThatCut(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_EveryRowThroughEveryFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FamiliesThatCut)->Unit(benchmark::kMillisecond);
