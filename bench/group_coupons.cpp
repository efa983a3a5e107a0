// The group-coupon build on the largest V5 system: 15 start numbers in each
// of legs 1..5 in groups A 4, B 4, C 4, D 3 (1,024 group rows in the frame),
// with winners counts forbidden in every group, several compositions set to
// "Nej" and an ABCD condition in use; and the same system with no condition,
// where every group row is selected.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/GroupCoupons.h"
#include "groups/RecountEngine.h"
#include "groups/WinnersCondition.h"
#include "LargestSystem.h"

#include <benchmark/benchmark.h>

using namespace sitrel;

namespace {

void run(benchmark::State& state)
{
    GroupCouponResult r;
    for (auto _ : state) {
        r = buildGroupCoupons();
        benchmark::DoNotOptimize(AntalKuponger);
    }
    state.counters["group_rows"] = r.selectedRows;
    state.counters["coupons"] = r.coupons;
    state.counters["passes"] = r.passes;
    state.counters["rows"] = RaderISystemet;
    state.counters["price"] = Totalpris;
    state.SetItemsProcessed(state.iterations() * r.selectedRows);
}

void BM_GroupCoupons(benchmark::State& state)
{
    bench::markLargestSystem();
    bench::setLargestSystemConditions();
    run(state);
}
BENCHMARK(BM_GroupCoupons)->Unit(benchmark::kMicrosecond);

void BM_GroupCouponsNoCondition(benchmark::State& state)
{
    bench::markLargestSystem();
    run(state);
}
BENCHMARK(BM_GroupCouponsNoCondition)->Unit(benchmark::kMicrosecond);

}  // namespace
