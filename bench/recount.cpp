// The recount of the unreduced system on the largest V5 system: 15 start
// numbers in each of legs 1..5 in groups A 4, B 4, C 4, D 3 (759,375 rows,
// 1,024 group rows in the frame), winners counts forbidden in every group,
// several compositions set to "Nej" and an ABCD condition in use. One
// iteration is one recount after a press (all 16,384 group rows).
//  BM_Recount: the whole table work of the recount.
//  BM_WinnersRecount: the recount after a press on a winners selector.

#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "core/RecountEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/WinnersCondition.h"

using namespace sitrel;

namespace {

void fullSystemWithConditions()
{
    initialiseTables();
    fillCompositionTexts();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const int g = n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4;
            markStartNumber(L, g * 100 + n);
        }
    recountUnreducedSystem();
    // Winners: no B winner, five C winners, no D winner, all five A.
    const int forbid[4][2] = {{2, 0}, {3, 5}, {4, 0}, {1, 7}};
    for (const auto& f : forbid) {
        VinnareValtAntal = f[1];
        toggleWinnersCount(f[0]);
    }
    recountWinnersCondition();
    for (int line : {3, 8, 13, 21})
        toggleNej(line);
    // ABCD: C or D in legs 1..3, three hits forbidden.
    for (int code : {31, 41, 32, 42, 33, 43}) {
        AbcdVillkorKlickKod = code;
        toggleAbcdHit(1);
    }
    AbcdVillkorKlickKod = 3;
    toggleAbcdForbidden(1);
    recountAbcdConditions();
    recountUnreducedSystem();
}

void BM_Recount(benchmark::State& state)
{
    fullSystemWithConditions();
    for (auto _ : state) {
        RecountResult r = recountUnreducedSystem();
        benchmark::DoNotOptimize(r.list.listed);
    }
    state.counters["rows"] = RaderInomRamen;
    state.counters["left"] = RaderUtanTillaggsvillkor;
    state.SetItemsProcessed(state.iterations() * GruppRadAntal);
}
BENCHMARK(BM_Recount)->Unit(benchmark::kMicrosecond);

void BM_WinnersRecount(benchmark::State& state)
{
    fullSystemWithConditions();
    for (auto _ : state) {
        VinnareValtAntal = 4;
        toggleWinnersCount(2);
        CompositionListUpdate u = recountWinnersCondition();
        benchmark::DoNotOptimize(u.listed);
    }
    state.SetItemsProcessed(state.iterations() * GruppRadAntal);
}
BENCHMARK(BM_WinnersRecount)->Unit(benchmark::kMicrosecond);

}  // namespace
