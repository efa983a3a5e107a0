// The recount as the main window runs it after a press, on the system of
// bench_recount (15 start numbers in each of legs 1..5, every group used,
// winners counts forbidden, "Nej" compositions and an ABCD condition), with
// the program started under the offscreen platform.
//  BM_RecountTables: the table work alone, for comparison on this machine.
//  BM_RecountWindow: RaknaRaderInomRamen with the labels, the selectors and
//                    the composition list written.
//  BM_PressCell: one press on a grid cell through the marking procedure
//                (repaint, recount, horse count); pressed twice per iteration
//                so that the system stays the same.

#include "core/Globals.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/RecountEngine.h"
#include "groups/WinnersCondition.h"
#include "app/Marking.h"
#include "app/Program.h"
#include "app/Recount.h"
#include "BenchApplication.h"
#include "LargestSystem.h"

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

void startOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    bench::ensureApplication("bench_recount_window");
    startProgram();
}

void fullSystemWithConditions()
{
    startOnce();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            if (Rank[L].Grupp(n) != 0)
                continue;
            KlickadMarkering = bench::largestSystemGroup(n) * 100 + n;
            markeraRankAvd(L);
        }
    bench::setLargestSystemConditions();
    RaknaRaderInomRamen();
}

void BM_RecountTables(benchmark::State& state)
{
    fullSystemWithConditions();
    for (auto _ : state) {
        RecountResult r = recountUnreducedSystem();
        benchmark::DoNotOptimize(r.list.listed);
    }
    state.counters["rows"] = RaderInomRamen;
}
BENCHMARK(BM_RecountTables)->Unit(benchmark::kMicrosecond);

void BM_RecountWindow(benchmark::State& state)
{
    fullSystemWithConditions();
    for (auto _ : state)
        RaknaRaderInomRamen();
    state.counters["rows"] = RaderInomRamen;
}
BENCHMARK(BM_RecountWindow)->Unit(benchmark::kMicrosecond);

void BM_PressCell(benchmark::State& state)
{
    fullSystemWithConditions();
    for (auto _ : state) {
        KlickadMarkering = 205;
        markeraRankAvd(3);
        markeraRankAvd(3);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PressCell)->Unit(benchmark::kMicrosecond);

}  // namespace
