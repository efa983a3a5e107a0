// The row engine on the largest V5 systems.
//  BM_HelBygge: 15 start numbers in each of legs 1..5 (759,375 rows), 100
//    active start-number conditions (50 of them in a group), 100 point
//    conditions with both the sum and the product test, 20 number groups and the
//    payout interval; the whole build, to the stored coupons.
//  BM_Sammanslagning: ~650,000 accepted rows sorted and merged into few coupons.
//  BM_ForMangaKuponger: ~650,000 accepted rows scattered so that they make far
//    more than 5,500 coupons: the build reaches the limit.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "conditions/RowEngine.h"
#include "core/Globals.h"

using namespace sitrel;

namespace {

void markera(int L, int nr, int g)
{
    Rank[L][0][nr] = static_cast<uint8_t>(g);
    Rank[L][g][nr] = 1;
    Rank[L][g][0] = static_cast<uint8_t>(Rank[L][g][0] + 1);
}

void raknaRamen()
{
    uint8_t* ram = gruppRadPlan(GruppRadPlan::IRamen);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        bool inom = true;
        for (int L = 1; L <= 7 && inom; ++L)
            inom = Rank[L][gruppRadPlan(L)[i]][0] > 0;
        ram[i] = inom ? 1 : 0;
    }
}

// Fifteen start numbers in every leg 1..5, in groups A 4, B 4, C 4, D 3.
void fulltSystem()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markera(L, n, n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4);
    raknaRamen();
}

uint32_t slump(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

void allaFamiljer()
{
    fulltSystem();
    uint32_t s = 12345;
    // Start-number conditions 1..50: a small block of legs 1 x 2 removed each.
    for (int c = 1; c <= 50; ++c) {
        const int a = 1 + static_cast<int>(slump(s) % 15);
        const int b = 1 + static_cast<int>(slump(s) % 15);
        StartnrVillkorMarkering[1][a][c] = 1;
        StartnrVillkorMarkering[2][b][c] = 1;
        StartnrVillkorForbjudet[2][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
    // 51..100 in group 1: marks over legs 1..5, counted for the group only.
    for (int c = 51; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = slump(s) % 3 == 0;
        StartnrVillkorForbjudet[0][c] = StartnrVillkorForbjudet[5][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        GruppvillkorMedlem[1][c] = 1;
    }
    GruppvillkorAktiv[1] = 1;
    GruppvillkorGransText[0] = "0";
    GruppvillkorGransText[1] = "100";
    // Point conditions: points 0..100 everywhere; sums and products tested on
    // every row; condition 1 removes on leg 1 alone.
    for (int c = 1; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(slump(s) % 101);
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorProduktKrav[c] = 1;  // 1 .. 100 x 10^12
    }
    for (int L = 2; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[L][n][1] = 0;
    PoangVillkorSummaKrav[1] = 0;
    PoangVillkorSummaLagst[1] = 95;
    PoangVillkorSummaHogst[1] = 100;
    // Twenty number groups of three start numbers each, Krav 0..5.
    for (int g = 1; g <= 20; ++g) {
        for (int k = 0; k < 3; ++k)
            OvrigaGruppMedlem[1 + (g + 5 * k) % 15][g] = 1;
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppLagst[g] = 0;
        OvrigaGruppHogst[g] = 5;
    }
    // Stakes: equal in legs 3..5, spread in legs 1 and 2; the interval cuts
    // the most and the least likely rows.
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = L <= 2 ? 1 + (n * 7) % 15 : 7;
    // Q = f1 x f2 x 7^3 with f1, f2 in 1..13: payouts from about 6 to 950 million.
    UtdelningLagst = 7000000;
    UtdelningHogst = 50000000;
}

const ConditionSwitches AllaPa{true, true, true, true};

void BM_HelBygge(benchmark::State& state)
{
    allaFamiljer();
    RowEngineResult r;
    for (auto _ : state) {
        ByggKuponger = 1;
        r = runRowEngine(AllaPa, [](RowEnginePhase, int32_t) { return false; });
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != RowEngineOutcome::Built)
        state.SkipWithError("the build did not store coupons");
    state.counters["accepted"] = r.accepted;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * 759375);  // rows tested
}
BENCHMARK(BM_HelBygge)->Unit(benchmark::kMillisecond);

// Count mode of the same system: the enumeration and row test alone.
void BM_Rakning(benchmark::State& state)
{
    allaFamiljer();
    RowEngineResult r;
    for (auto _ : state) {
        ByggKuponger = 0;
        r = runRowEngine(AllaPa, {});
        benchmark::DoNotOptimize(r);
    }
    state.counters["accepted"] = r.accepted;
    state.SetItemsProcessed(state.iterations() * 759375);
}
BENCHMARK(BM_Rakning)->Unit(benchmark::kMillisecond);

// Accepted codes in the order of acceptance, to restore before each merge.
std::vector<int32_t> koderFran(const ConditionSwitches& b)
{
    ByggKuponger = 0;
    runRowEngine(b, {});
    return std::vector<int32_t>(RadKoder + 1, RadKoder + 1 + RaderGodkanda);
}

void sammanslagning(benchmark::State& state, const std::vector<int32_t>& koder, RowEngineOutcome vantat)
{
    const auto ordning = enumerationOrder();
    const int32_t n = static_cast<int32_t>(koder.size());
    RowEngineResult r;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(RadKoder + 1, koder.data(), koder.size() * sizeof(int32_t));
        state.ResumeTiming();
        r = buildHorseCoupons(n, ordning, {});
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != vantat)
        state.SkipWithError(("unexpected outcome " + std::to_string(static_cast<int>(r.outcome)) + " coupons " +
                             std::to_string(r.coupons)).c_str());
    state.counters["rows"] = n;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Sammanslagning(benchmark::State& state)
{
    // Rows with start number 1 or 2 in leg 1 removed: 658,125 rows, one coupon
    // per group-row shape.
    fulltSystem();
    StartnrVillkorMarkering[1][1][1] = StartnrVillkorMarkering[1][2][1] = 1;
    StartnrVillkorForbjudet[1][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
    sammanslagning(state, koderFran(ConditionSwitches{true, false, false, false}), RowEngineOutcome::Built);
}
BENCHMARK(BM_Sammanslagning)->Unit(benchmark::kMillisecond);

void BM_ForMangaKuponger(benchmark::State& state)
{
    // Random points 0..100; eight Ta bort sum windows of five values each cut
    // holes everywhere: about 650,000 rows that make far more than 5,500 coupons.
    fulltSystem();
    uint32_t s = 777;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const uint8_t p = static_cast<uint8_t>(slump(s) % 101);
            for (int c = 1; c <= 8; ++c)
                PoangVillkorPoang[L][n][c] = p;
        }
    for (int c = 1; c <= 8; ++c) {
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 0;
        PoangVillkorSummaLagst[c] = 130 + 30 * c;
        PoangVillkorSummaHogst[c] = 130 + 30 * c + 4;
    }
    sammanslagning(state, koderFran(ConditionSwitches{false, true, false, false}), RowEngineOutcome::TooManyCoupons);
}
BENCHMARK(BM_ForMangaKuponger)->Unit(benchmark::kMillisecond);

}  // namespace
