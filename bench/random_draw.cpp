/*
 * Times one bounded random draw per iteration.
 */
#include "platform/system/Random.h"

#include <benchmark/benchmark.h>

static void BM_RandomBelow(benchmark::State& state)
{
    // Seeding before the loop keeps its cost untimed.
    sitrel::setRandomSeed(765);
    for (auto _ : state)
        benchmark::DoNotOptimize(sitrel::randomBelow(100));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomBelow);
