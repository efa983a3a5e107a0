// The single-row builder on the largest V5 system: 15 start numbers with
// equal points in each of legs 1..5 (groups A 4, B 4, C 4, D 3).
//  BM_Radskillnad1: 99,999 rows, row difference 1, every family on.
//  BM_Radskillnad2: row difference 2 (at most 15^4 rows can exist), stopped
//    by the poll seam after 2,000,000 candidates.
//  BM_Radskillnad2Scan: the same with the plain comparison, for scale.
//  BM_SecondWindowRadskillnad1: the builder of "Beräkna enkelrader", 99,999
//    rows at row difference 1 with its families on (it has no payout
//    interval; its pair rule asks for exactly one repeated start number).

#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "singlerows/SingleRowBuilder.h"
#include "LargestSystem.h"

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

uint32_t nextRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

void equalPoints()
{
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            HastPoang[L][n] = 50;
}

// Every family with work to do: the group-level set of the shared system, 100
// start-number conditions (50 standalone pairs, 50 in an active group), 100
// point conditions with sum and product, 20 number groups, the payout interval.
void everyFamily()
{
    bench::markLargestSystem();
    bench::setLargestSystemConditions();
    equalPoints();
    uint32_t s = 12345;
    for (int c = 1; c <= 50; ++c) {
        const int a = 1 + static_cast<int>(nextRandom(s) % 15);
        const int b = 1 + static_cast<int>(nextRandom(s) % 15);
        StartnrVillkorMarkering[1][a][c] = 1;
        StartnrVillkorMarkering[2][b][c] = 1;
        for (int h = 0; h <= 2; ++h)
            StartnrVillkorOmojligt[h][c] = 0;
        StartnrVillkorForbjudet[2][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
    for (int c = 51; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = nextRandom(s) % 3 == 0;
        for (int h = 0; h <= 5; ++h)
            StartnrVillkorOmojligt[h][c] = 0;
        StartnrVillkorForbjudet[0][c] = StartnrVillkorForbjudet[5][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        GruppvillkorMedlem[1][c] = 1;
    }
    GruppvillkorAktiv[1] = 1;
    GruppvillkorGransText[0] = "40";
    GruppvillkorGransText[1] = "100";
    for (int c = 1; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(nextRandom(s) % 101);
        PoangVillkorAktiv[c] = PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorProduktKrav[c] = 1;
    }
    PoangVillkorSummaKrav[1] = 0;  // Ta bort 95..100 on leg 1 alone
    for (int L = 2; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[L][n][1] = 0;
    PoangVillkorSummaLagst[1] = 95;
    PoangVillkorSummaHogst[1] = 100;
    for (int g = 1; g <= 20; ++g) {
        for (int k = 0; k < 3; ++k)
            OvrigaGruppMedlem[1 + (g + 5 * k) % 15][g] = 1;
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppLagst[g] = 0;
        OvrigaGruppHogst[g] = 5;
    }
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = L <= 2 ? 1 + (n * 7) % 15 : 7;
    UtdelningLagst = 7000000;
    UtdelningHogst = 50000000;
}

// The built rows, to compare before and after a change.
double rowsChecksum(int32_t rows)
{
    uint64_t sum = 0;
    for (int32_t j = 1; j <= rows; ++j)
        for (int L = 1; L <= 7; ++L)
            sum = sum * 1000003u ^ static_cast<uint64_t>(RadTabell[L][j]);
    return static_cast<double>(sum % 1000000007u);
}

SingleRowSettings allOn(int radskillnad)
{
    SingleRowSettings s;
    s.vinnare = s.abcd = s.villkor = s.startnr = s.chans = s.ovrigt = s.utdelning = true;
    s.normal = false;
    s.radskillnad = radskillnad;
    return s;
}

void BM_Radskillnad1(benchmark::State& state)
{
    everyFamily();
    // The families' acceptance rate, from a short run in which repeats are rare.
    EnkelraderOnskade = 2000;
    const auto sample = buildSingleRows(allOn(1), {}, {});
    state.counters["familyAcceptance"] = static_cast<double>(sample.rows) / static_cast<double>(sample.candidates);

    SingleRowResult r;
    for (auto _ : state) {
        EnkelraderOnskade = 99999;
        r = buildSingleRows(allOn(1), {}, {});
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != SingleRowOutcome::Built || r.rows != 99999)
        state.SkipWithError("the run did not build 99,999 rows");
    state.counters["rows"] = r.rows;
    state.counters["checksum"] = rowsChecksum(r.rows);
    state.counters["candidates"] = static_cast<double>(r.candidates);
    state.SetItemsProcessed(state.iterations() * r.candidates);
}
BENCHMARK(BM_Radskillnad1)->Unit(benchmark::kMillisecond);

void BM_SecondWindowRadskillnad1(benchmark::State& state)
{
    everyFamily();
    // Its own chances of the pinned legs, and the pair rule that differs.
    HastPoang[6][1] = HastPoang[7][1] = 1;
    OvrigaPar[1] = 2;
    SingleRowSettings s = allOn(1);
    s.variant = SingleRowVariant::SecondWindow;
    int64_t reports = 0;
    SingleRowResult r;
    for (auto _ : state) {
        EnkelraderOnskade = 99999;
        reports = 0;
        r = buildSingleRows(s, {}, [&reports](int32_t) { ++reports; });
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != SingleRowOutcome::Built || r.rows != 99999 || reports != 100000)
        state.SkipWithError("the run did not build 99,999 rows");
    state.counters["rows"] = r.rows;
    state.counters["checksum"] = rowsChecksum(r.rows);
    state.counters["candidates"] = static_cast<double>(r.candidates);
    state.SetItemsProcessed(state.iterations() * r.candidates);
}
BENCHMARK(BM_SecondWindowRadskillnad1)->Unit(benchmark::kMillisecond);

void radskillnad2(benchmark::State& state, RowDifferenceCheck check)
{
    bench::markLargestSystem();
    equalPoints();
    SingleRowSettings s;
    s.normal = false;
    s.radskillnad = 2;
    s.differenceCheck = check;
    const int64_t stopAfter = state.range(0);
    SingleRowResult r;
    for (auto _ : state) {
        EnkelraderOnskade = 99999;
        platform::setStopAtPollForTests(static_cast<int>(stopAfter));
        r = buildSingleRows(s, platform::stopPoll(), {});
        platform::setStopAtPollForTests(0);
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != SingleRowOutcome::Stopped || r.candidates != stopAfter)
        state.SkipWithError("the run was not stopped by the poll");
    state.counters["rows"] = r.rows;
    state.counters["candidates"] = static_cast<double>(r.candidates);
    state.counters["candidatesPerSecond"] = benchmark::Counter(
        static_cast<double>(r.candidates) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Radskillnad2(benchmark::State& state) { radskillnad2(state, RowDifferenceCheck::Index); }
BENCHMARK(BM_Radskillnad2)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_Radskillnad2Scan(benchmark::State& state) { radskillnad2(state, RowDifferenceCheck::PlainScan); }
BENCHMARK(BM_Radskillnad2Scan)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
