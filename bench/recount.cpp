// The recount of the unreduced system on the largest V5 system: 15 start
// numbers in each of legs 1..5 in groups A 4, B 4, C 4, D 3 (759,375 rows,
// 1,024 group rows in the frame), winners counts forbidden in every group,
// several compositions set to "Nej" and an ABCD condition in use. One
// iteration is one recount after a press (all 16,384 group rows).
//  BM_Recount: the whole table work of the recount.
//  BM_WinnersRecount: the recount after a press on a winners selector.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/RecountEngine.h"
#include "groups/WinnersCondition.h"
#include "LargestSystem.h"

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

void fullSystemWithConditions()
{
    bench::markLargestSystem();
    bench::setLargestSystemConditions();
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
