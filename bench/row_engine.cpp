// The row engine on the largest V5 systems.
//  BM_FullBuild: 15 start numbers in each of legs 1..5 (759,375 rows), 100
//    active start-number conditions (50 of them in a group), 100 point
//    conditions with both the sum and the product test, 20 number groups and the
//    payout interval; the whole build, to the stored coupons.
//  BM_Merge: ~650,000 accepted rows sorted and merged into few coupons.
//  BM_TooManyCoupons: ~650,000 accepted rows scattered so that they make far
//    more than 5,500 coupons: the build reaches the limit.
//  BM_First/...: the first build in a fresh program. What a player waits for
//    is one build after start-up, paying the first use of every page the
//    engine works in; a warm loop hides that. Each repetition runs this very
//    program again as a child, which lays out the system (untimed), times one
//    call and reports it with its processor time (cpu_ms, which a shared
//    machine disturbs less than the wall time), page faults and peak memory.
//    The median of the repetitions is the figure to quote.
//  BM_FirstSideBySide/...: the same first run of the engine and of the plain
//    engine below, each in a fresh process of its own, taken in turns, nine
//    of each: the medians side by side with their ratio, which a change in
//    the machine's load moves less than two separate runs.
//  AllInA: the 656,250-row condition on one group row (all in A).
//  HundredRejecting: 100 start-number conditions that each can remove rows,
//    with the other families of the worst case.
//  EveryFamilyAtItsMost: every family at its most at once, bounds at and
//    near the edges of what the rows reach (about 607,000 rows accepted; the
//    build meets the coupon limit).
//  PointBoundsAnywhere/<seed>: every family at its most as in
//    EveryFamilyAtItsMost, each point condition's sum and product bounds
//    drawn from the seed anywhere in what the rows reach (edges, middle,
//    narrow and wide, Krav and Ta bort; some products past 2^53); six seeds,
//    from a handful of rows accepted to about 194,000.
//  .../plain/...: the same systems through a plain engine, for comparison.
//  --checksums: every case once with a checksum of what it leaves, to compare
//    before and after a change of the engine.
//  Instructions of one call, for a figure no other load on the machine
//  changes: valgrind --tool=callgrind --toggle-collect='*runCase*'
//    ./bench_row_engine --first=<case> (the total "Collected").

#include "core/Globals.h"
#include "groups/GroupCoupons.h"
#include "conditions/BuilderInputs.h"
#include "conditions/RowEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sitrel;

namespace {

void markStartNumber(int L, int nr, int g)
{
    Rank[L][0][nr] = static_cast<uint8_t>(g);
    Rank[L][g][nr] = 1;
    Rank[L][g][0] = static_cast<uint8_t>(Rank[L][g][0] + 1);
}

void countFrame()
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
void fullSystem()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, n, n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4);
    countFrame();
}

uint32_t nextRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

const ConditionSwitches OnlyStartNumbers{true, false, false, false};

void allFamilies()
{
    fullSystem();
    uint32_t s = 12345;
    // Start-number conditions 1..50: a small block of legs 1 x 2 removed each.
    for (int c = 1; c <= 50; ++c) {
        const int a = 1 + static_cast<int>(nextRandom(s) % 15);
        const int b = 1 + static_cast<int>(nextRandom(s) % 15);
        StartnrVillkorMarkering[1][a][c] = 1;
        StartnrVillkorMarkering[2][b][c] = 1;
        StartnrVillkorForbjudet[2][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
    // 51..100 in group 1: marks over legs 1..5, counted for the group only.
    for (int c = 51; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = nextRandom(s) % 3 == 0;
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
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(nextRandom(s) % 101);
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

const ConditionSwitches AllOn{true, true, true, true};

void BM_FullBuild(benchmark::State& state)
{
    allFamilies();
    RowEngineResult r;
    for (auto _ : state) {
        r = runRowEngine(AllOn, BuildMode::Build, [](RowEnginePhase, int32_t) { return false; });
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != RowEngineOutcome::Built)
        state.SkipWithError("the build did not store coupons");
    state.counters["accepted"] = r.accepted;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * 759375);  // rows tested
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond);

// Count mode of the same system: the enumeration and row test alone.
void BM_Count(benchmark::State& state)
{
    allFamilies();
    RowEngineResult r;
    for (auto _ : state) {
        r = runRowEngine(AllOn, BuildMode::Count, {});
        benchmark::DoNotOptimize(r);
    }
    state.counters["accepted"] = r.accepted;
    state.SetItemsProcessed(state.iterations() * 759375);
}
BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond);

// Accepted codes in the order of acceptance, to restore before each merge.
std::vector<int32_t> codesFrom(const ConditionSwitches& b)
{
    runRowEngine(b, BuildMode::Count, {});
    return std::vector<int32_t>(RadKoder + 1, RadKoder + 1 + RaderGodkanda);
}

void mergeOnly(benchmark::State& state, const std::vector<int32_t>& koder, RowEngineOutcome vantat)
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
                             std::to_string(r.coupons))
                                .c_str());
    state.counters["rows"] = n;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Merge(benchmark::State& state)
{
    // Rows with start number 1 or 2 in leg 1 removed: 658,125 rows, one coupon
    // per group-row shape.
    fullSystem();
    StartnrVillkorMarkering[1][1][1] = StartnrVillkorMarkering[1][2][1] = 1;
    StartnrVillkorForbjudet[1][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
    mergeOnly(state, codesFrom(ConditionSwitches{true, false, false, false}), RowEngineOutcome::Built);
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

void BM_TooManyCoupons(benchmark::State& state)
{
    // Random points 0..100; eight Ta bort sum windows of five values each cut
    // holes everywhere: about 650,000 rows that make far more than 5,500 coupons.
    fullSystem();
    uint32_t s = 777;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const uint8_t p = static_cast<uint8_t>(nextRandom(s) % 101);
            for (int c = 1; c <= 8; ++c)
                PoangVillkorPoang[L][n][c] = p;
        }
    for (int c = 1; c <= 8; ++c) {
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 0;
        PoangVillkorSummaLagst[c] = 130 + 30 * c;
        PoangVillkorSummaHogst[c] = 130 + 30 * c + 4;
    }
    mergeOnly(state, codesFrom(ConditionSwitches{false, true, false, false}), RowEngineOutcome::TooManyCoupons);
}
BENCHMARK(BM_TooManyCoupons)->Unit(benchmark::kMillisecond);

// The worst case: the system of allFamilies with every family testing every
// row and few rows removed, so that the row test and the merge both run
// full: sums and products that hold for every row, the payout bounds both
// active, the leg-1 sum cut left out.
void worstCase()
{
    allFamilies();
    PoangVillkorSummaKrav[1] = 1;
    PoangVillkorSummaLagst[1] = 0;
    PoangVillkorSummaHogst[1] = 500;
    UtdelningLagst = 1;
    UtdelningHogst = 99999999;
}

// 656,250 of the 759,375 rows: one start-number condition on start numbers
// 1..5 of legs 1..5 forbids 0 and 5 hits (33 of every 243 rows go).
void sixHundredThousand()
{
    fullSystem();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 5; ++n)
            StartnrVillkorMarkering[L][n][1] = 1;
    StartnrVillkorForbjudet[0][1] = StartnrVillkorForbjudet[5][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
}

// The same condition on one group row: all fifteen start numbers of legs
// 1..5 in A, so that the 656,250 accepted rows come from a single group row
// and merge into few coupons.
void allInA()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, n, 1);
    countFrame();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 5; ++n)
            StartnrVillkorMarkering[L][n][1] = 1;
    StartnrVillkorForbjudet[0][1] = StartnrVillkorForbjudet[5][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
}

// The worst case with its start-number conditions replaced by 100 that can
// each remove rows and none of which can be left out before the enumeration:
// each marks 1 to 6 start numbers in each of legs 1..5 (drawn from a fixed
// seed) and forbids only 5 hits; no group condition.
void hundredRejecting()
{
    worstCase();
    GruppvillkorAktiv[1] = 0;
    uint32_t s = 4711;
    for (int c = 1; c <= 100; ++c) {
        GruppvillkorMedlem[1][c] = 0;
        for (int h = 0; h <= 7; ++h)
            StartnrVillkorForbjudet[h][c] = 0;
        StartnrVillkorForbjudet[5][c] = 1;
        for (int L = 1; L <= 5; ++L) {
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = 0;
            const int antal = 1 + static_cast<int>(nextRandom(s) % 6);
            for (int k = 0; k < antal;) {
                const int n = 1 + static_cast<int>(nextRandom(s) % 15);
                if (StartnrVillkorMarkering[L][n][c] == 0) {
                    StartnrVillkorMarkering[L][n][c] = 1;
                    ++k;
                }
            }
        }
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
}

// The start-number conditions and the group bounds of everyFamilyAtItsMost.
void startNumbersAtTheirEdges(uint32_t& s)
{
    for (int c = 1; c <= 100; ++c) {
        const bool standalone = c <= 40;
        for (int L = 1; L <= 5; ++L) {
            const int antal = standalone ? 2 + static_cast<int>(nextRandom(s) % 3) : 5;
            for (int k = 0; k < antal;) {
                const int n = 1 + static_cast<int>(nextRandom(s) % 15);
                if (StartnrVillkorMarkering[L][n][c] == 0) {
                    StartnrVillkorMarkering[L][n][c] = 1;
                    ++k;
                }
            }
        }
        if (standalone) {
            StartnrVillkorForbjudet[5][c] = 1;
            StartnrVillkorForbjudet[4][c] = c % 8 == 0 ? 1 : 0;
        } else {
            StartnrVillkorForbjudet[0][c] = StartnrVillkorForbjudet[5][c] = 1;
            GruppvillkorMedlem[1 + (c - 41) / 20][c] = 1;
        }
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
    const char* granser[6] = {"11", "20", "13", "20", "10", "19"};
    for (int g = 1; g <= 3; ++g) {
        GruppvillkorAktiv[g] = 1;
        GruppvillkorGransText[2 * g - 2] = granser[2 * g - 2];
        GruppvillkorGransText[2 * g - 1] = granser[2 * g - 1];
    }
}

// A product bound as a whole number and the fewest zeros (0, 6, 9 or 12) that
// keep the number within its field, rounded up or down.
void setProductBound(double v, bool uppat, int32_t& tal, int32_t& nollor)
{
    for (const int z : {0, 6, 9, 12}) {
        const double skala = std::pow(10.0, z);
        if (v / skala < 2e9 || z == 12) {
            tal = static_cast<int32_t>(uppat ? std::ceil(v / skala) : std::floor(v / skala));
            nollor = z;
            return;
        }
    }
}

// The stakes, the payout interval and the other start-number rules of
// everyFamilyAtItsMost.
void stakesAndOtherRulesAtTheirMost()
{
    // Stakes of 2 % on one start number per leg and 6..8 % on the others:
    // factors 2 and 6..8. The interval cuts the rows of two long shots or of
    // one long shot among favourites (Q below 3,250 at the highest payout)
    // and the rows of the favourites alone (Q above 80 % of the greatest).
    StreckFinns = 1;
    double maxQ = 1;
    for (int L = 1; L <= 5; ++L) {
        int summa = 0;
        for (int n = 1; n <= 15; ++n)
            summa += StreckProcent[L][n] = n == L ? 2 : 6 + (n * 7 + L * 3) % 3;
        int ma = 0;
        for (int n = 1; n <= 15; ++n)
            ma = std::max(ma, StreckProcent[L][n]);
        maxQ *= std::nearbyint(ma * 100.0 / summa);
    }
    UtdelningLagst = static_cast<int32_t>(UtdelningKonstant / (0.8 * maxQ));
    UtdelningHogst = 99999999;

    // Twenty number groups of three or four start numbers, Krav and Ta bort
    // at the top of the count.
    for (int g = 1; g <= 20; ++g) {
        const int antal = 3 + g % 2;
        for (int k = 0; k < antal; ++k)
            OvrigaGruppMedlem[1 + (g * 4 + 5 * k) % 15][g] = 1;
        if (g % 2 == 0) {
            OvrigaGruppKrav[g] = 1;
            OvrigaGruppLagst[g] = 0;
            OvrigaGruppHogst[g] = 4;
        } else {
            OvrigaGruppTaBort[g] = 1;
            OvrigaGruppLagst[g] = 5;
            OvrigaGruppHogst[g] = 5;
        }
    }
    for (int n = 1; n <= 15; ++n)
        OvrigaForbjudetAntal[n][4] = OvrigaForbjudetAntal[n][5] = 1;
    OvrigaLika[4] = OvrigaLika[5] = 1;
    OvrigaUdda[0] = 1;
    OvrigaPar[3] = 2;
}

// Every family at its most at once, with bounds at and near the edges of what
// the rows reach, so that few rows go but hardly a condition can be left out
// before the enumeration: the system of fullSystem; 100 start-number
// conditions (40 standalone forbidding the counts at the top of their reach,
// 20 in each of the three groups with the group bounds near their edges); 100
// point conditions, each with a sum and a product test, Krav and Ta bort mixed;
// the payout interval near both ends; 20 number groups, forbidden
// multiplicities for every start number, equal and odd counts and pairs.
void everyFamilyAtItsMost()
{
    fullSystem();
    uint32_t s = 2718;
    startNumbersAtTheirEdges(s);
    // Points 0..100; per condition the least and greatest sum and product a
    // row reaches (legs 6 and 7 score 0, which multiplies by 1).
    for (int c = 1; c <= 100; ++c) {
        int minSumma = 0, maxSumma = 0;
        double minProdukt = 1, maxProdukt = 1;
        for (int L = 1; L <= 5; ++L) {
            int mi = 1000, ma = -1;
            for (int n = 1; n <= 15; ++n) {
                const int p = static_cast<int>(nextRandom(s) % 101);
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(p);
                mi = std::min(mi, p);
                ma = std::max(ma, p);
            }
            minSumma += mi;
            maxSumma += ma;
            int fmi = 1000, fma = 0;
            for (int n = 1; n <= 15; ++n) {
                const int v = PoangVillkorPoang[L][n][c] == 0 ? 1 : PoangVillkorPoang[L][n][c];
                fmi = std::min(fmi, v);
                fma = std::max(fma, v);
            }
            minProdukt *= fmi;
            maxProdukt *= fma;
        }
        const int d = static_cast<int>(c % 5) * 2;  // 0 is at the edge itself
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        if (c % 3 != 0) {  // Krav inside the reachable range
            PoangVillkorSummaKrav[c] = 1;
            PoangVillkorSummaLagst[c] = minSumma + d;
            PoangVillkorSummaHogst[c] = maxSumma - 2 * d;
        } else if (c % 2 == 0) {  // Ta bort at the top
            PoangVillkorSummaKrav[c] = 0;
            PoangVillkorSummaLagst[c] = maxSumma - d;
            PoangVillkorSummaHogst[c] = maxSumma + 40;
        } else {  // Ta bort at the bottom
            PoangVillkorSummaKrav[c] = 0;
            PoangVillkorSummaLagst[c] = minSumma - 40;
            PoangVillkorSummaHogst[c] = minSumma + d;
        }
        // A product's top is far narrower than its bottom: the bounds there
        // lie within 15 % of the greatest product.
        const int e = c % 4;  // 0 is at the edge itself
        if (e != 1) {
            PoangVillkorProduktKrav[c] = 1;
            setProductBound(minProdukt * (1 + 3 * e), true, PoangVillkorProduktLagstTal[c],
                            PoangVillkorProduktLagstNollor[c]);
            setProductBound(maxProdukt * (1 - 0.05 * e), false, PoangVillkorProduktHogstTal[c],
                            PoangVillkorProduktHogstNollor[c]);
        } else {
            PoangVillkorProduktKrav[c] = 0;
            setProductBound(maxProdukt * 0.85, true, PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]);
            setProductBound(maxProdukt * 2, false, PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]);
        }
    }
    stakesAndOtherRulesAtTheirMost();
}

// Every family at its most as in everyFamilyAtItsMost, but each point
// condition's sum and product bounds drawn from a seed anywhere in the range
// its rows reach, each bound of one of five kinds: a Krav that cuts a tail at
// either edge or at both (its bounds within a tenth of the range from the
// edges, or beyond them); a Ta bort of one value (for a product, a few units)
// or of a narrow window anywhere; a Ta bort of a tail at either edge; a Ta bort
// of a middling window anywhere; a Krav of a narrow or middling window. The
// last two remove most rows: the seed sets how many bounds take them (none
// to a few), and the other bounds take the first three kinds alike. Points
// 0..10, 0..30, 0..100 or 0..255 per condition; for about one condition in
// ten the pinned legs score too (0..255 in every leg), so that its products
// pass 2^53. Every Krav window holds the sum and product of one reference row
// of the system and no Ta bort window does, so that some rows are always left.
void pointBoundsAnywhere(uint32_t seed)
{
    fullSystem();
    uint32_t s = seed;
    startNumbersAtTheirEdges(s);
    auto draw = [&](int n) { return static_cast<int>(nextRandom(s) % static_cast<uint32_t>(n)); };
    auto share = [&](double most) { return most * draw(1001) / 1000.0; };
    int referens[8] = {0, 0, 0, 0, 0, 0, 1, 1};
    for (int L = 1; L <= 5; ++L)
        referens[L] = 1 + draw(15);
    // The bounds of kinds 3 and 4, by condition and test (0 sum, 1 product).
    int slag[101][2] = {};
    for (int c = 1; c <= 100; ++c)
        for (int i = 0; i < 2; ++i)
            slag[c][i] = draw(3);
    const int mellan = std::array{0, 2, 6}[static_cast<size_t>(draw(3))];
    const int smala = std::array{0, 1, 3}[static_cast<size_t>(draw(3))];
    for (int k = 0; k < mellan + smala; ++k)
        slag[1 + draw(100)][draw(2)] = k < mellan ? 3 : 4;
    // A window lo..hi of its kind on an axis from a to b, r the reference
    // row's value and `ett` the width of one value.
    auto window = [&](int kind, double a, double b, double r, double ett, double& lo, double& hi) {
        const double v = b - a;
        switch (kind) {
        case 0:  // Krav, tails cut
            lo = draw(4) == 0 ? a - share(0.05) * v : a + share(0.1) * v;
            hi = draw(4) == 0 ? b + share(0.05) * v : b - share(0.1) * v;
            lo = std::min(lo, r);
            hi = std::max(hi, r);
            return;
        case 1:    // Ta bort, one value or narrow, anywhere
        case 3: {  // Ta bort, middling, anywhere
            const double w = kind == 3 ? (0.1 + share(0.2)) * v : draw(2) == 0 ? 0 : share(0.02) * v;
            lo = a + share(1.0) * v - w / 2;
            hi = lo + w;
            if (lo <= r + ett && r - ett <= hi) {  // off r, on the side with more room
                if (r - a > b - r) {
                    hi = r - ett;
                    lo = hi - w;
                } else {
                    lo = r + ett;
                    hi = lo + w;
                }
            }
            return;
        }
        case 2:  // Ta bort, a tail
            if (draw(2) == 0) {
                lo = a - share(0.05) * v;
                hi = std::min(a + share(0.1) * v, r - ett);
            } else {
                lo = std::max(b - share(0.1) * v, r + ett);
                hi = b + share(0.05) * v;
            }
            return;
        default:  // Krav, narrow or middling, around r
            const double w = draw(2) == 0 ? share(0.02) * v : (0.1 + share(0.2)) * v;
            lo = r - share(1.0) * w;
            hi = lo + w;
            return;
        }
    };
    for (int c = 1; c <= 100; ++c) {
        const bool fasta = draw(10) == 0;  // the pinned legs score
        const int topp = fasta ? 255 : std::array{10, 30, 100, 255}[static_cast<size_t>(draw(4))];
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(draw(topp + 1));
        if (fasta)
            PoangVillkorPoang[6][1][c] = PoangVillkorPoang[7][1][c] = static_cast<uint8_t>(128 + draw(128));
        int minSumma = 0, maxSumma = 0, refSumma = 0;
        double minProdukt = 1, maxProdukt = 1, refProdukt = 1;
        for (int L = 1; L <= 7; ++L) {
            int mi = 1000, ma = -1;
            for (int n = 1; n <= 15; ++n) {
                if (Rank[L][0][n] == 0)
                    continue;
                mi = std::min<int>(mi, PoangVillkorPoang[L][n][c]);
                ma = std::max<int>(ma, PoangVillkorPoang[L][n][c]);
            }
            const int r = PoangVillkorPoang[L][referens[L]][c];
            minSumma += mi;
            maxSumma += ma;
            refSumma += r;
            minProdukt *= std::max(mi, 1);
            maxProdukt *= std::max(ma, 1);
            refProdukt *= std::max(r, 1);
        }
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        // A Krav rounds its bounds outwards, a Ta bort inwards: neither
        // moves the reference row across them.
        const bool sumKrav = slag[c][0] == 0 || slag[c][0] == 4;
        double lo, hi;
        window(slag[c][0], minSumma, maxSumma, refSumma, 1, lo, hi);
        PoangVillkorSummaKrav[c] = sumKrav ? 1 : 0;
        PoangVillkorSummaLagst[c] = static_cast<int32_t>(sumKrav ? std::floor(lo) : std::ceil(lo));
        PoangVillkorSummaHogst[c] = static_cast<int32_t>(sumKrav ? std::ceil(hi) : std::floor(hi));
        // Products on the scale of their logarithms; a window of one value
        // there is a few units wide around a product of the range.
        const bool produktKrav = slag[c][1] == 0 || slag[c][1] == 4;
        window(slag[c][1], std::log(minProdukt), std::log(maxProdukt), std::log(refProdukt), 1e-9, lo, hi);
        lo = std::exp(lo);
        hi = std::exp(hi);
        if (!produktKrav && hi - lo < 1) {
            lo = std::floor(lo) - draw(4);
            hi = lo + draw(6);
            if (lo <= refProdukt && refProdukt <= hi) {
                lo = refProdukt + 1;
                hi = lo + draw(6);
            }
        }
        PoangVillkorProduktKrav[c] = produktKrav ? 1 : 0;
        setProductBound(lo, !produktKrav, PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]);
        setProductBound(hi, produktKrav, PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]);
    }
    stakesAndOtherRulesAtTheirMost();
}

template <uint32_t Seed>
void pointBoundsAnywhereFrom()
{
    pointBoundsAnywhere(Seed);
}

// A plain engine for comparison, written as a competent programmer would
// without the engine's own devices: the rows of the marks, group row by group
// row, position by position, with the state of each position carried to the
// next in flat per-condition arrays (a bit per start-number condition for its
// hits so far, sums, products, the payout's Q, the multiplicities and the
// number groups' counts), every loop over the conditions in whole blocks of
// 16 lanes that the compiler vectorises, compiled with the engine's
// optimisation. A prefix goes as soon as a family can no longer be met: a
// standalone start-number condition with no mark after it whose count is
// forbidden, a Krav sum or product or Q past its highest bound (points never
// lower a sum, factors never lower a product), a start number at a
// multiplicity that removes the row whatever the later legs add, a Krav
// number group past its highest count. The last position tests each row
// family by family in the order of the row test and stops at the first block
// of conditions that removes it. Count mode stops there; build mode hands the
// rows to the engine's own merge.
#pragma GCC push_options
#pragma GCC optimize("O3")
struct PlainEngine {
    static constexpr size_t Block = 16;
    // Two products side by side. The compiler does not vectorise a loop
    // that turns comparisons of doubles into 64-bit masks, so these lanes
    // are written out.
    using Doubles = double __attribute__((vector_size(16)));
    using Masks = int64_t __attribute__((vector_size(16)));
    template <typename V, typename T>
    static V load(const T* p)
    {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(double* p, Doubles v) { std::memcpy(p, &v, sizeof v); }
    static bool any(Masks m) { return (m[0] | m[1]) != 0; }
    template <typename T>
    static bool anyLane(const T (&v)[Block])
    {
        uint64_t w[sizeof v / 8];
        std::memcpy(w, v, sizeof v);
        uint64_t x = 0;
        for (const uint64_t u : w)
            x |= u;
        return x != 0;
    }
    // A comparison's result as a plain mask, which the compiler would
    // otherwise turn back into truth values lane by lane.
    static Masks mask(Masks v)
    {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        asm("" : "+x"(v));
#endif
        return v;
    }

    std::array<int, 8> ordning{};
    // Start-number conditions k = 0..nStart-1, padded with ones that never
    // forbid. Hits are carried as one bit: bit h when the row has h hits.
    size_t nStart = 0;
    std::vector<uint8_t> mark;        // [(t * 16 + n) * nStart + k]: 0xFF when marked
    std::vector<uint8_t> forbidden;   // [k]: bit h when h hits are forbidden
    std::vector<uint8_t> standalone;  // [k]: 0xFF for a member of no active group
    std::vector<uint8_t> settled;     // [t * nStart + k]: 0xFF when standalone with no mark after position t
    std::vector<uint8_t> member[4];   // [g][k]: 1 for a member of active group g
    bool anySettled[8] = {};
    bool anyGroup = false;
    bool groupActive[4] = {};
    int groupLowest[4] = {}, groupHighest[4] = {};
    // Sums (a row's sum is at most 7 x 255: 16-bit lanes) and products;
    // padded with Krav lanes over every value.
    size_t nSum = 0, nProd = 0;
    std::vector<int16_t> sumPoints;  // [(t * 16 + n) * nSum + k]
    std::vector<int16_t> sumLowest, sumHighest, sumKrav;
    std::vector<int16_t> sumPrune;  // the highest bound of a Krav, past every sum for a Ta bort
    std::vector<double> factor;     // [(t * 16 + n) * nProd + k]
    std::vector<double> productLowest, productHighest, productPrune;
    std::vector<int64_t> productKrav;
    // Payout.
    double stake[8][16] = {};
    double qmin = -1e300, qmax = 1e300;
    // Other start-number rules: multiplicities count the legs 1..5.
    bool otherRules = false;
    bool counted[8] = {};          // position t holds one of legs 1..5
    uint8_t removesAt[16] = {};    // [n]: bit m when multiplicity m of start number n removes the row
    uint8_t groupOf[16][32] = {};  // [n][g]: 1 when start number n is in number group g
    uint8_t numberLowest[32] = {}, numberHighest[32] = {}, numberKrav[32] = {}, numberTaBort[32] = {};
    uint8_t numberPrune[32] = {};  // the highest count of a Krav, 255 otherwise
    bool equal1 = false;
    bool odd[8] = {};
    TParVal pairs[4] = {};

    // The state after positions 1..t, t = 0..6.
    std::vector<uint8_t> hitBit;  // [t * nStart + k]
    std::vector<int16_t> summa;   // [t * nSum + k]
    std::vector<double> produkt;  // [t * nProd + k]
    double q[8] = {1.0};
    alignas(16) uint8_t multiplicity[8][16] = {};
    alignas(16) uint8_t numberCount[8][32] = {};
    int32_t kod[8] = {};
    // The group row's start numbers by position, and per position and start
    // number how many later positions of legs 1..5 can still hold it.
    uint8_t lista[8][16] = {};
    int listLength[8] = {};
    uint8_t later[8][16] = {};
    int32_t antal = 0;

    static int16_t sumBound(int32_t v) { return static_cast<int16_t>(std::clamp(v, -1, 7 * 255 + 1)); }

    bool prepare(const ConditionSwitches& b)
    {
        ordning = enumerationOrder();
        selectGroupRows();
        std::vector<int> deltar;
        std::vector<uint8_t> forbjudet;
        for (int c = 1; b.startNumbers && c <= MaxVillkor; ++c) {
            if (StartnrVillkorAnvand[c] != 1 || StartnrVillkorAktiv[c] != 1)
                continue;
            int reach = 0;
            for (int L = 1; L <= 7; ++L) {
                bool i = false;
                for (int n = 1; n <= 15; ++n)
                    i = i || (StartnrVillkorMarkering[L][n][c] == 1 && Rank[L][0][n] != 0);
                reach += i;
            }
            uint8_t f = 0;
            for (int h = 0; h <= 7; ++h)
                if (StartnrVillkorForbjudet[h][c] == 1)
                    f |= static_cast<uint8_t>(1u << h);
            if ((f & ((2u << reach) - 1u)) == 0)
                continue;
            deltar.push_back(c);
            forbjudet.push_back(f);
        }
        nStart = (deltar.size() + Block - 1) / Block * Block;
        forbidden = forbjudet;
        forbidden.resize(nStart, 0);
        mark.assign(8 * 16 * nStart, 0);
        settled.assign(8 * nStart, 0);
        standalone.assign(nStart, 0);
        for (int g = 0; g <= 3; ++g)
            member[g].assign(nStart, 0);
        for (int g = 1; b.startNumbers && g <= 3; ++g) {
            groupActive[g] = GruppvillkorAktiv[g] != 0;
            groupLowest[g] = readGroupBound(GruppvillkorGransText[2 * g - 2]) & 0xFF;
            groupHighest[g] = readGroupBound(GruppvillkorGransText[2 * g - 1]) & 0xFF;
            anyGroup = anyGroup || groupActive[g];
        }
        for (size_t k = 0; k < deltar.size(); ++k) {
            const int c = deltar[k];
            bool iGrupp = false;
            for (int g = 1; g <= 3; ++g) {
                member[g][k] = GruppvillkorAktiv[g] != 0 && GruppvillkorMedlem[g][c] != 0;
                iGrupp = iGrupp || member[g][k];
            }
            standalone[k] = iGrupp ? 0 : 0xFF;
            int sista = 0;
            for (int t = 1; t <= 7; ++t)
                for (int n = 1; n <= 15; ++n) {
                    const int L = ordning[t];
                    mark[(t * 16 + n) * nStart + k] = StartnrVillkorMarkering[L][n][c] == 1 ? 0xFF : 0;
                    if (StartnrVillkorMarkering[L][n][c] == 1 && Rank[L][0][n] >= 1 && Rank[L][0][n] <= 4)
                        sista = t;
                }
            for (int t = sista; t <= 7 && !iGrupp; ++t) {
                settled[t * nStart + k] = 0xFF;
                anySettled[t] = true;
            }
        }

        std::vector<int> summor, produkter;
        for (int c = 1; b.points && c <= MaxVillkor; ++c) {
            if (PoangVillkorSummaAktiv[c] == 1 && (PoangVillkorSummaKrav[c] == 0 || PoangVillkorSummaKrav[c] == 1)) {
                const bool krav = PoangVillkorSummaKrav[c] == 1;
                summor.push_back(c);
                sumKrav.push_back(krav ? -1 : 0);
                sumLowest.push_back(sumBound(PoangVillkorSummaLagst[c]));
                sumHighest.push_back(sumBound(PoangVillkorSummaHogst[c]));
                sumPrune.push_back(krav ? sumHighest.back() : 32767);
            }
            if (PoangVillkorProduktAktiv[c] == 1 &&
                (PoangVillkorProduktKrav[c] == 0 || PoangVillkorProduktKrav[c] == 1)) {
                const bool krav = PoangVillkorProduktKrav[c] == 1;
                produkter.push_back(c);
                productKrav.push_back(krav ? -1 : 0);
                productLowest.push_back(lowestProductBound(c));
                productHighest.push_back(highestProductBound(c));
                // A NaN bound is one no product meets: a Krav with it never
                // passes, which the last position finds.
                productPrune.push_back(krav ? productHighest.back() : HUGE_VAL);
            }
        }
        nSum = (summor.size() + Block - 1) / Block * Block;
        nProd = (produkter.size() + Block - 1) / Block * Block;
        sumKrav.resize(nSum, -1);
        sumLowest.resize(nSum, -32768);
        sumHighest.resize(nSum, 32767);
        sumPrune.resize(nSum, 32767);
        productKrav.resize(nProd, -1);
        productLowest.resize(nProd, -HUGE_VAL);
        productHighest.resize(nProd, HUGE_VAL);
        productPrune.resize(nProd, HUGE_VAL);
        sumPoints.assign(8 * 16 * nSum, 0);
        factor.assign(8 * 16 * nProd, 1.0);
        for (int t = 1; t <= 7; ++t)
            for (int n = 1; n <= 15; ++n) {
                for (size_t k = 0; k < summor.size(); ++k)
                    sumPoints[(t * 16 + n) * nSum + k] = PoangVillkorPoang[ordning[t]][n][summor[k]];
                for (size_t k = 0; k < produkter.size(); ++k) {
                    const uint8_t p = PoangVillkorPoang[ordning[t]][n][produkter[k]];
                    factor[(t * 16 + n) * nProd + k] = p == 0 ? 1.0 : p;
                }
            }

        for (int t = 1; t <= 7; ++t)
            for (int n = 1; n <= 15; ++n)
                stake[t][n] = 1.0;
        if (StreckFinns == 1) {
            for (int t = 1; t <= 7; ++t) {
                const int L = ordning[t];
                if (L > 5)
                    continue;
                int64_t total = 0;
                for (int n = 1; n <= 15; ++n)
                    total += StreckProcent[L][n];
                for (int n = 1; n <= 15; ++n) {
                    if (StreckProcent[L][n] <= 0)
                        continue;
                    if (total == 0)
                        return false;
                    const double v = std::nearbyint(static_cast<double>(StreckProcent[L][n]) * 100.0 /
                                                    static_cast<double>(total));  // half to even
                    stake[t][n] = v == 0 ? 1 : v;
                }
            }
            if (b.payout && UtdelningLagst >= 1 && UtdelningLagst <= 100000000)
                qmax = static_cast<double>(static_cast<long double>(UtdelningKonstant) / UtdelningLagst);
            if (b.payout && UtdelningHogst >= 1 && UtdelningHogst <= 99999999)
                qmin = static_cast<double>(static_cast<long double>(UtdelningKonstant) / UtdelningHogst);
        }

        otherRules = b.otherRules;
        for (int t = 1; t <= 7; ++t)
            counted[t] = ordning[t] <= 5;
        for (int g = 0; g < 32; ++g) {
            numberLowest[g] = 255;
            numberPrune[g] = 255;
        }
        for (int g = 1, j = 0; otherRules && g <= 20; ++g) {
            bool medlem = false;
            for (int n = 1; n <= 15; ++n)
                medlem = medlem || OvrigaGruppMedlem[n][g] == 1;
            const bool krav = OvrigaGruppKrav[g] == 1, taBort = OvrigaGruppTaBort[g] == 1;
            if (!medlem || !(krav || taBort) || !(OvrigaGruppHogst[g] < 7 || OvrigaGruppLagst[g] > 0))
                continue;
            for (int n = 1; n <= 15; ++n)
                groupOf[n][j] = OvrigaGruppMedlem[n][g] == 1;
            numberLowest[j] = OvrigaGruppLagst[g];
            numberHighest[j] = OvrigaGruppHogst[g];
            numberKrav[j] = krav ? 0xFF : 0;
            numberTaBort[j] = taBort ? 0xFF : 0;
            numberPrune[j] = krav ? OvrigaGruppHogst[g] : 255;
            ++j;
        }
        for (int n = 1; otherRules && n <= 15; ++n) {
            for (int m = 0; m <= 7; ++m)
                if (OvrigaForbjudetAntal[n][m] == 1 || (m >= 2 && m <= 6 && OvrigaLika[m] == 1))
                    removesAt[n] = static_cast<uint8_t>(removesAt[n] | (1u << m));
        }
        equal1 = OvrigaLika[1] == 1;
        for (int k = 0; k <= 5; ++k)
            odd[k] = OvrigaUdda[k] == 1;
        for (int r = 1; r <= 3; ++r)
            pairs[r] = OvrigaPar[r];

        hitBit.assign(7 * nStart, 1);
        summa.assign(7 * nSum, 0);
        produkt.assign(7 * nProd, 1.0);
        return true;
    }

    // Carries the state to position t < 7 with start number n; false when
    // every row of the prefix goes.
    bool step(int t, int n)
    {
        kod[t] = kod[t - 1] | (n << (4 * (7 - t)));
        if (nStart > 0) {
            alignas(16) uint8_t dod[Block] = {};  // per lane, over every block
            for (size_t b = 0; b < nStart; b += Block) {
                const uint8_t* __restrict a = hitBit.data() + (t - 1) * nStart + b;
                uint8_t* __restrict h = hitBit.data() + t * nStart + b;
                const uint8_t* __restrict m = mark.data() + (t * 16 + n) * nStart + b;
                const uint8_t* __restrict f = forbidden.data() + b;
                const uint8_t* __restrict s = settled.data() + t * nStart + b;
                for (size_t k = 0; k < Block; ++k) {
                    h[k] = static_cast<uint8_t>(a[k] + (a[k] & m[k]));
                    dod[k] |= h[k] & f[k] & s[k];
                }
            }
            if (anyLane(dod))
                return false;
        }
        q[t] = q[t - 1] * stake[t][n];
        if (q[t] > qmax)
            return false;
        alignas(16) int16_t sumDod[Block] = {};
        for (size_t b = 0; b < nSum; b += Block) {
            const int16_t* __restrict a = summa.data() + (t - 1) * nSum + b;
            int16_t* __restrict s = summa.data() + t * nSum + b;
            const int16_t* __restrict p = sumPoints.data() + (t * 16 + n) * nSum + b;
            const int16_t* __restrict hogst = sumPrune.data() + b;
            for (size_t k = 0; k < Block; ++k) {
                s[k] = static_cast<int16_t>(a[k] + p[k]);
                sumDod[k] |= static_cast<int16_t>(-(s[k] > hogst[k]));
            }
        }
        if (anyLane(sumDod))
            return false;
        Masks productDod{};
        for (size_t b = 0; b < nProd; b += Block) {
            const double* a = produkt.data() + (t - 1) * nProd + b;
            double* s = produkt.data() + t * nProd + b;
            const double* p = factor.data() + (t * 16 + n) * nProd + b;
            const double* hogst = productPrune.data() + b;
            for (size_t k = 0; k < Block; k += 2) {
                const Doubles v = load<Doubles>(a + k) * load<Doubles>(p + k);
                store(s + k, v);
                productDod |= mask(v > load<Doubles>(hogst + k));
            }
        }
        if (any(productDod))
            return false;
        if (otherRules) {
            std::memcpy(multiplicity[t], multiplicity[t - 1], 16);
            std::memcpy(numberCount[t], numberCount[t - 1], 32);
            if (counted[t]) {
                // The row's multiplicity of n ends in m .. m + later[t][n]:
                // gone when it removes at each of them.
                const int m = ++multiplicity[t][n];
                const unsigned spann = ((2u << later[t][n]) - 1u) << m;
                if ((removesAt[n] & spann) == spann)
                    return false;
                uint8_t over = 0;
                for (int g = 0; g < 32; ++g) {
                    numberCount[t][g] = static_cast<uint8_t>(numberCount[t][g] + groupOf[n][g]);
                    over |= numberCount[t][g] > numberPrune[g];
                }
                if (over)
                    return false;
            }
        }
        return true;
    }

    // The row of the state of positions 1..6 with start number n at position 7.
    bool accepts(int n) const
    {
        alignas(16) uint8_t uppfyllda[4][Block] = {};
        if (nStart > 0) {
            alignas(16) uint8_t fel[Block] = {};
            for (size_t b = 0; b < nStart; b += Block) {
                const uint8_t* __restrict a = hitBit.data() + 6 * nStart + b;
                const uint8_t* __restrict m = mark.data() + (7 * 16 + n) * nStart + b;
                const uint8_t* __restrict f = forbidden.data() + b;
                const uint8_t* __restrict s = standalone.data() + b;
                const uint8_t* __restrict m1 = member[1].data() + b;
                const uint8_t* __restrict m2 = member[2].data() + b;
                const uint8_t* __restrict m3 = member[3].data() + b;
                for (size_t k = 0; k < Block; ++k) {
                    const uint8_t x = static_cast<uint8_t>(a[k] + (a[k] & m[k])) & f[k];
                    fel[k] |= x & s[k];
                    const uint8_t uppfylld = x == 0;
                    uppfyllda[1][k] = static_cast<uint8_t>(uppfyllda[1][k] + (m1[k] & uppfylld));
                    uppfyllda[2][k] = static_cast<uint8_t>(uppfyllda[2][k] + (m2[k] & uppfylld));
                    uppfyllda[3][k] = static_cast<uint8_t>(uppfyllda[3][k] + (m3[k] & uppfylld));
                }
            }
            if (anyLane(fel))
                return false;
        }
        for (int g = 1; anyGroup && g <= 3; ++g) {
            if (!groupActive[g])
                continue;
            // Each byte at most the number of blocks, their sum below 256:
            // the top byte of the product is the sum of the bytes.
            uint64_t halvor[2];
            std::memcpy(halvor, uppfyllda[g], sizeof halvor);
            const int c = static_cast<int>(((halvor[0] * 0x0101010101010101ull) >> 56) +
                                           ((halvor[1] * 0x0101010101010101ull) >> 56));
            if (c < groupLowest[g] || c > groupHighest[g])
                return false;
        }
        const double q7 = q[6] * stake[7][n];
        if (q7 < qmin || q7 > qmax)
            return false;
        for (size_t b = 0; b < nSum; b += Block) {
            const int16_t* __restrict a = summa.data() + 6 * nSum + b;
            const int16_t* __restrict p = sumPoints.data() + (7 * 16 + n) * nSum + b;
            const int16_t* __restrict krav = sumKrav.data() + b;
            const int16_t* __restrict lagst = sumLowest.data() + b;
            const int16_t* __restrict hogst = sumHighest.data() + b;
            alignas(16) int16_t fel[Block];
            for (size_t k = 0; k < Block; ++k) {
                const int16_t s = static_cast<int16_t>(a[k] + p[k]);
                fel[k] = static_cast<int16_t>(krav[k] ^ -((lagst[k] <= s) & (s <= hogst[k])));
            }
            if (anyLane(fel))
                return false;
        }
        for (size_t b = 0; b < nProd; b += Block) {
            const double* __restrict a = produkt.data() + 6 * nProd + b;
            const double* __restrict p = factor.data() + (7 * 16 + n) * nProd + b;
            const int64_t* __restrict krav = productKrav.data() + b;
            const double* __restrict lagst = productLowest.data() + b;
            const double* __restrict hogst = productHighest.data() + b;
            Masks fel{};
            for (size_t k = 0; k < Block; k += 2) {
                const Doubles v = load<Doubles>(a + k) * load<Doubles>(p + k);
                fel |=
                    (mask(load<Doubles>(lagst + k) <= v) & mask(v <= load<Doubles>(hogst + k))) ^ load<Masks>(krav + k);
            }
            if (any(fel))
                return false;
        }
        if (otherRules) {
            alignas(16) uint8_t m[16];
            alignas(16) uint8_t c[32];
            std::memcpy(m, multiplicity[6], 16);
            std::memcpy(c, numberCount[6], 32);
            if (counted[7]) {
                ++m[n];
                for (int g = 0; g < 32; ++g)
                    c[g] = static_cast<uint8_t>(c[g] + groupOf[n][g]);
            }
            uint8_t fel = 0;
            for (int g = 0; g < 32; ++g) {
                const uint8_t inom = static_cast<uint8_t>(-((numberLowest[g] <= c[g]) & (c[g] <= numberHighest[g])));
                fel |= (numberKrav[g] & ~inom) | (numberTaBort[g] & inom);
            }
            if (fel)
                return false;
            int par = 0, udda = 0;
            for (int k = 1; k <= 15; ++k) {
                fel |= (removesAt[k] >> m[k]) & 1;
                par += m[k] >= 2;
                if (k % 2 == 1)
                    udda += m[k];
            }
            if (fel)
                return false;
            if (equal1 && par == 0)
                return false;
            if (udda <= 5 && odd[udda])
                return false;
            for (int r = 1; r <= 3; ++r)
                if ((pairs[r] == 1 && par < r) || (pairs[r] == 2 && par >= r))
                    return false;
        }
        return true;
    }

    // The rows of the group row from position T on; false past the table's end.
    template <int T>
    bool walk()
    {
        for (int i = 0; i < listLength[T]; ++i) {
            const int n = lista[T][i];
            if constexpr (T < 7) {
                if (step(T, n) && !walk<T + 1>())
                    return false;
            } else if (accepts(n)) {
                if (antal >= MaxRader)
                    return false;
                RadKoder[++antal] = kod[6] | n;
            }
        }
        return true;
    }

    // Accepted codes into RadKoder[1..]; the count, or -1 past the table's end.
    int32_t run()
    {
        const uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
        for (int i = 1; i <= GruppRadAntal; ++i) {
            if (vald[i] != 1)
                continue;
            bool tom = false;
            for (int t = 1; t <= 7; ++t) {
                listLength[t] = 0;
                const int L = ordning[t];
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L][0][n] == gruppRadPlan(L)[i])
                        lista[t][listLength[t]++] = static_cast<uint8_t>(n);
                tom = tom || listLength[t] == 0;
            }
            if (tom)
                continue;
            for (int n = 1; n <= 15; ++n) {
                later[7][n] = 0;
                for (int t = 7; t >= 2; --t) {
                    bool har = false;
                    for (int j = 0; j < listLength[t]; ++j)
                        har = har || lista[t][j] == n;
                    later[t - 1][n] = static_cast<uint8_t>(later[t][n] + (counted[t] && har));
                }
            }
            if (!walk<1>())
                return -1;
        }
        return antal;
    }
};
#pragma GCC pop_options

RowEngineResult runPlainEngine(const ConditionSwitches& b, bool build)
{
    PlainEngine e;
    if (!e.prepare(b))
        return RowEngineResult{RowEngineOutcome::Failed, 0, 0};
    const int32_t antal = e.run();
    if (antal < 0)
        return RowEngineResult{RowEngineOutcome::Failed, MaxRader, 0};
    RaderGodkanda = antal;
    if (!build)
        return RowEngineResult{RowEngineOutcome::Counted, antal, 0};
    if (antal == 0)
        return RowEngineResult{RowEngineOutcome::NoRows, 0, 0};
    return buildHorseCoupons(antal, e.ordning, [](RowEnginePhase, int32_t) { return false; });
}

struct Case {
    const char* namn;
    void (*arrange)();
    const ConditionSwitches* switches;
    bool bygg;
    bool plain;  // the plain engine of the comparison
};

const Case Cases[] = {
    {"WorstCase/build", worstCase, &AllOn, true, false},
    {"WorstCase/count", worstCase, &AllOn, false, false},
    {"SixHundredThousand/build", sixHundredThousand, &OnlyStartNumbers, true, false},
    {"SixHundredThousand/count", sixHundredThousand, &OnlyStartNumbers, false, false},
    {"FullBuild/build", allFamilies, &AllOn, true, false},
    {"FullBuild/count", allFamilies, &AllOn, false, false},
    {"AllInA/build", allInA, &OnlyStartNumbers, true, false},
    {"AllInA/count", allInA, &OnlyStartNumbers, false, false},
    {"HundredRejecting/build", hundredRejecting, &AllOn, true, false},
    {"HundredRejecting/count", hundredRejecting, &AllOn, false, false},
    {"EveryFamilyAtItsMost/build", everyFamilyAtItsMost, &AllOn, true, false},
    {"EveryFamilyAtItsMost/count", everyFamilyAtItsMost, &AllOn, false, false},
    {"WorstCase/plain/build", worstCase, &AllOn, true, true},
    {"WorstCase/plain/count", worstCase, &AllOn, false, true},
    {"SixHundredThousand/plain/build", sixHundredThousand, &OnlyStartNumbers, true, true},
    {"SixHundredThousand/plain/count", sixHundredThousand, &OnlyStartNumbers, false, true},
    {"FullBuild/plain/build", allFamilies, &AllOn, true, true},
    {"FullBuild/plain/count", allFamilies, &AllOn, false, true},
    {"AllInA/plain/build", allInA, &OnlyStartNumbers, true, true},
    {"AllInA/plain/count", allInA, &OnlyStartNumbers, false, true},
    {"HundredRejecting/plain/build", hundredRejecting, &AllOn, true, true},
    {"HundredRejecting/plain/count", hundredRejecting, &AllOn, false, true},
    {"EveryFamilyAtItsMost/plain/build", everyFamilyAtItsMost, &AllOn, true, true},
    {"EveryFamilyAtItsMost/plain/count", everyFamilyAtItsMost, &AllOn, false, true},
    {"PointBoundsAnywhere/1/build", pointBoundsAnywhereFrom<1>, &AllOn, true, false},
    {"PointBoundsAnywhere/1/count", pointBoundsAnywhereFrom<1>, &AllOn, false, false},
    {"PointBoundsAnywhere/2/build", pointBoundsAnywhereFrom<2>, &AllOn, true, false},
    {"PointBoundsAnywhere/2/count", pointBoundsAnywhereFrom<2>, &AllOn, false, false},
    {"PointBoundsAnywhere/3/build", pointBoundsAnywhereFrom<3>, &AllOn, true, false},
    {"PointBoundsAnywhere/3/count", pointBoundsAnywhereFrom<3>, &AllOn, false, false},
    {"PointBoundsAnywhere/4/build", pointBoundsAnywhereFrom<4>, &AllOn, true, false},
    {"PointBoundsAnywhere/4/count", pointBoundsAnywhereFrom<4>, &AllOn, false, false},
    {"PointBoundsAnywhere/5/build", pointBoundsAnywhereFrom<5>, &AllOn, true, false},
    {"PointBoundsAnywhere/5/count", pointBoundsAnywhereFrom<5>, &AllOn, false, false},
    {"PointBoundsAnywhere/6/build", pointBoundsAnywhereFrom<6>, &AllOn, true, false},
    {"PointBoundsAnywhere/6/count", pointBoundsAnywhereFrom<6>, &AllOn, false, false},
    {"PointBoundsAnywhere/1/plain/build", pointBoundsAnywhereFrom<1>, &AllOn, true, true},
    {"PointBoundsAnywhere/1/plain/count", pointBoundsAnywhereFrom<1>, &AllOn, false, true},
    {"PointBoundsAnywhere/2/plain/build", pointBoundsAnywhereFrom<2>, &AllOn, true, true},
    {"PointBoundsAnywhere/2/plain/count", pointBoundsAnywhereFrom<2>, &AllOn, false, true},
    {"PointBoundsAnywhere/3/plain/build", pointBoundsAnywhereFrom<3>, &AllOn, true, true},
    {"PointBoundsAnywhere/3/plain/count", pointBoundsAnywhereFrom<3>, &AllOn, false, true},
    {"PointBoundsAnywhere/4/plain/build", pointBoundsAnywhereFrom<4>, &AllOn, true, true},
    {"PointBoundsAnywhere/4/plain/count", pointBoundsAnywhereFrom<4>, &AllOn, false, true},
    {"PointBoundsAnywhere/5/plain/build", pointBoundsAnywhereFrom<5>, &AllOn, true, true},
    {"PointBoundsAnywhere/5/plain/count", pointBoundsAnywhereFrom<5>, &AllOn, false, true},
    {"PointBoundsAnywhere/6/plain/build", pointBoundsAnywhereFrom<6>, &AllOn, true, true},
    {"PointBoundsAnywhere/6/plain/count", pointBoundsAnywhereFrom<6>, &AllOn, false, true},
};

// Kept out of line so that an instruction counter can count the call alone
// (valgrind --tool=callgrind --toggle-collect='*runCase*').
__attribute__((noinline)) RowEngineResult runCase(const Case& f)
{
    if (f.plain)
        return runPlainEngine(*f.switches, f.bygg);
    return runRowEngine(*f.switches, f.bygg ? BuildMode::Build : BuildMode::Count,
                        [](RowEnginePhase, int32_t) { return false; });
}

// The warm figures of the same calls, beside the first ones.
void BM_Warm(benchmark::State& state, const Case* f)
{
    f->arrange();
    RowEngineResult r;
    for (auto _ : state) {
        r = runCase(*f);
        benchmark::DoNotOptimize(r);
    }
    state.counters["accepted"] = r.accepted;
    state.counters["coupons"] = r.coupons;
}

// The peak resident memory of this program image, in kB. ru_maxrss would
// carry the parent's peak over fork and exec; VmHWM starts again with the new
// image and is what ru_maxrss shows for a program started on its own.
long peakMemoryKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char rad[256];
    long kb = -1;
    while (std::fgets(rad, sizeof rad, f))
        if (std::sscanf(rad, "VmHWM: %ld", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// In the child: one call after the system is laid out. Prints seconds, the
// page faults of the call, the peak memory before and after (kB), accepted
// rows, coupons and the outcome.
int firstBuild(const char* namn)
{
    for (const Case& f : Cases) {
        if (std::strcmp(f.namn, namn) != 0)
            continue;
        f.arrange();
        const long toppFore = peakMemoryKb();
        rusage fore{};
        getrusage(RUSAGE_SELF, &fore);
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        const RowEngineResult r = runCase(f);
        const auto t1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        rusage efter{};
        getrusage(RUSAGE_SELF, &efter);
        const double cpu =
            static_cast<double>(c1.tv_sec - c0.tv_sec) + 1e-9 * static_cast<double>(c1.tv_nsec - c0.tv_nsec);
        std::printf("%.9f %ld %ld %ld %d %d %d %.9f\n", std::chrono::duration<double>(t1 - t0).count(),
                    efter.ru_minflt - fore.ru_minflt, toppFore, peakMemoryKb(), r.accepted, r.coupons,
                    static_cast<int>(r.outcome), cpu);
        return 0;
    }
    return 2;
}

// What a call leaves, as one number: the accepted codes in their order (the
// merge sorts them in place in build mode), the coupons with their rows and
// the outcome. Equal for the engine and the plain engine, and unchanged by any
// change of the engine that keeps its results.
uint64_t checksum(const RowEngineResult& r)
{
    uint64_t h = 1469598103934665603ull;
    auto add = [&](int64_t v) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
    };
    add(static_cast<int>(r.outcome));
    add(r.accepted);
    add(r.coupons);
    if (r.outcome == RowEngineOutcome::Counted) {
        for (int32_t i = 1; i <= r.accepted; ++i)
            add(RadKoder[i]);
    } else if (r.outcome == RowEngineOutcome::Built) {
        std::vector<int32_t> koder(RadKoder + 1, RadKoder + 1 + r.accepted);
        std::sort(koder.begin(), koder.end());
        for (const int32_t k : koder)
            add(k);
        for (int32_t c = 1; c <= AntalKuponger; ++c) {
            add(RaderPerKupong[c]);
            for (int L = 0; L <= 7; ++L)
                add(RadTabell[L][c]);
        }
    }
    return h;
}

// Every case once, with its checksum: what must stay the same when the
// engine changes.
int printChecksums()
{
    for (const Case& f : Cases) {
        f.arrange();
        const RowEngineResult r = runCase(f);
        std::printf("%-36s outcome %d accepted %7d coupons %5d checksum %016llx\n", f.namn, static_cast<int>(r.outcome),
                    r.accepted, r.coupons, static_cast<unsigned long long>(checksum(r)));
    }
    return 0;
}

std::string ownProgram()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

// Runs this program as a child for one first build and reads its line.
bool runChild(const char* namn, std::string& rad)
{
    const std::string fil = ownProgram();
    int ror[2];
    if (fil.empty() || pipe(ror) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(ror[1], STDOUT_FILENO);
        close(ror[0]);
        close(ror[1]);
        const std::string arg = std::string("--first=") + namn;
        execl(fil.c_str(), fil.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ror[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(ror[0], buf, sizeof buf)) > 0)
        rad.append(buf, static_cast<size_t>(n));
    close(ror[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One figure of a child's first run.
struct FirstRun {
    double sek = 0, cpu = 0;
    long fel = 0, fore = 0, efter = 0;
    int godkanda = 0, kuponger = 0, utfall = 0;
};

bool firstRun(const char* namn, FirstRun& r)
{
    std::string rad;
    return runChild(namn, rad) && std::sscanf(rad.c_str(), "%lf %ld %ld %ld %d %d %d %lf", &r.sek, &r.fel, &r.fore,
                                              &r.efter, &r.godkanda, &r.kuponger, &r.utfall, &r.cpu) == 8;
}

void BM_First(benchmark::State& state, const Case* f)
{
    for (auto _ : state) {
        FirstRun r;
        if (!firstRun(f->namn, r)) {
            state.SkipWithError("the child run failed");
            break;
        }
        state.SetIterationTime(r.sek);
        state.counters["cpu_ms"] = 1000 * r.cpu;  // the call's own processor time: what a busy machine leaves of it
        state.counters["faults"] = static_cast<double>(r.fel);
        state.counters["peak_kB"] = static_cast<double>(r.efter);
        state.counters["rise_kB"] = static_cast<double>(r.efter - r.fore);
        state.counters["accepted"] = r.godkanda;
        state.counters["coupons"] = r.kuponger;
        state.counters["outcome"] = r.utfall;
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The engine's first run and the plain engine's, each in a fresh process of
// its own, taken in turns so that a change in the machine's load falls on
// both alike (the engine first in even rounds, the plain engine in odd ones):
// nine of each, and the medians side by side. The time is the engine's
// median; `ratio` and `cpu_ratio` the engine's median over the plain
// engine's, of the wall time and of the processor time.
constexpr int SideBySideRounds = 9;

void BM_FirstSideBySide(benchmark::State& state, const Case* ours, const Case* plain)
{
    for (auto _ : state) {
        std::vector<FirstRun> a, b;
        for (int round = 0; round < SideBySideRounds; ++round) {
            FirstRun x, y;
            const bool ok = round % 2 == 0 ? firstRun(ours->namn, x) && firstRun(plain->namn, y)
                                           : firstRun(plain->namn, y) && firstRun(ours->namn, x);
            if (!ok) {
                state.SkipWithError("a child run failed");
                return;
            }
            a.push_back(x);
            b.push_back(y);
        }
        auto of = [](const std::vector<FirstRun>& v, auto field) {
            std::vector<double> w;
            for (const FirstRun& r : v)
                w.push_back(static_cast<double>(field(r)));
            return median(w);
        };
        const double sek = of(a, [](const FirstRun& r) { return r.sek; });
        const double plainSek = of(b, [](const FirstRun& r) { return r.sek; });
        const double cpu = of(a, [](const FirstRun& r) { return r.cpu; });
        const double plainCpu = of(b, [](const FirstRun& r) { return r.cpu; });
        state.SetIterationTime(sek);
        state.counters["first_ms"] = 1000 * sek;
        state.counters["plain_first_ms"] = 1000 * plainSek;
        state.counters["ratio"] = sek / plainSek;
        state.counters["cpu_ms"] = 1000 * cpu;
        state.counters["plain_cpu_ms"] = 1000 * plainCpu;
        state.counters["cpu_ratio"] = cpu / plainCpu;
        state.counters["faults"] = of(a, [](const FirstRun& r) { return r.fel; });
        state.counters["plain_faults"] = of(b, [](const FirstRun& r) { return r.fel; });
        state.counters["peak_kB"] = of(a, [](const FirstRun& r) { return r.efter; });
        state.counters["plain_peak_kB"] = of(b, [](const FirstRun& r) { return r.efter; });
        state.counters["rise_kB"] = of(a, [](const FirstRun& r) { return r.efter - r.fore; });
        state.counters["accepted"] = a.front().godkanda;
        state.counters["coupons"] = a.front().kuponger;
        state.counters["outcome"] = a.front().utfall;
        if (a.front().godkanda != b.front().godkanda || a.front().utfall != b.front().utfall)
            state.SkipWithError("the engine and the plain engine disagree");
    }
}

// The plain engine's case of the same system and mode ("X/build" ->
// "X/plain/build").
const Case* plainCaseOf(const Case& f)
{
    const std::string namn = f.namn;
    const size_t snedstreck = namn.rfind('/');
    const std::string plainNamn = namn.substr(0, snedstreck) + "/plain" + namn.substr(snedstreck);
    for (const Case& g : Cases)
        if (g.plain && plainNamn == g.namn)
            return &g;
    return nullptr;
}

const bool registered = [] {
    for (const Case& f : Cases) {
        if (const Case* plain = f.plain ? nullptr : plainCaseOf(f))
            benchmark::RegisterBenchmark((std::string("BM_FirstSideBySide/") + f.namn).c_str(), BM_FirstSideBySide, &f,
                                         plain)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_Warm/") + f.namn).c_str(), BM_Warm, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_First/") + f.namn).c_str(), BM_First, &f)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv)
{
    // A child of BM_First: one first build, no benchmark machinery.
    if (argc == 2 && std::strncmp(argv[1], "--first=", 8) == 0)
        return firstBuild(argv[1] + 8);
    if (argc == 2 && std::strcmp(argv[1], "--checksums") == 0)
        return printChecksums();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
