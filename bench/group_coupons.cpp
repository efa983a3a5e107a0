// The group-coupon build on the largest V5 system: 15 start numbers in each
// of legs 1..5 in groups A 4, B 4, C 4, D 3 (1,024 group rows in the frame),
// with winners counts forbidden in every group, several compositions set to
// "Nej" and an ABCD condition in use; and the same system with no condition,
// where every group row is selected.

#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "core/RecountEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/GroupCoupons.h"
#include "groups/WinnersCondition.h"

using namespace sitrel;

namespace {

void fullSystem()
{
    initialiseTables();
    fillCompositionTexts();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const int g = n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4;
            markStartNumber(L, g * 100 + n);
        }
    recountUnreducedSystem();
}

void withConditions()
{
    const int forbid[4][2] = {{2, 0}, {3, 5}, {4, 0}, {1, 7}};
    for (const auto& f : forbid) {
        VinnareValtAntal = f[1];
        toggleWinnersCount(f[0]);
    }
    recountWinnersCondition();
    for (int line : {3, 8, 13, 21})
        toggleNej(line);
    for (int code : {31, 41, 32, 42, 33, 43}) {
        AbcdVillkorKlickKod = code;
        toggleAbcdHit(1);
    }
    AbcdVillkorKlickKod = 3;
    toggleAbcdForbidden(1);
    recountAbcdConditions();
}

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
    fullSystem();
    withConditions();
    run(state);
}
BENCHMARK(BM_GroupCoupons)->Unit(benchmark::kMicrosecond);

void BM_GroupCouponsNoCondition(benchmark::State& state)
{
    fullSystem();
    run(state);
}
BENCHMARK(BM_GroupCouponsNoCondition)->Unit(benchmark::kMicrosecond);

}  // namespace
