// Start-up time: the whole start (tables, 69 windows, the main window shown)
// once per process, and the build of the main window's controls alone.
// Runs under the offscreen platform with the version server on a closed port.
#include "app/Huvf.h"
#include "app/Program.h"
#include "BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_StartProgram(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_startup");
    for (auto _ : state) {
        sitrel::startProgram();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainWindowControls(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_startup");
    for (auto _ : state) {
        auto* window = new sitrel::TV65x();
        benchmark::DoNotOptimize(window);
        delete window;
    }
}
BENCHMARK(BM_MainWindowControls)->Unit(benchmark::kMillisecond);

}  // namespace
