// Start-up time: the whole start (tables, 69 windows, the main window shown)
// once per process, and the build of the main window's controls alone.
// Runs under the offscreen platform with the version server on a closed port.
// BM_StartProgram's counters: cpu_ms (the processor time of the start, which
// a shared machine disturbs less than the wall time), faults (minor page
// faults: pages first touched), peak_kB (the process's peak memory after).
#include "app/Huvf.h"
#include "app/Program.h"
#include "BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <sys/resource.h>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

void BM_StartProgram(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_startup");
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const double cpu0 = threadCpuMs();
    for (auto _ : state) {
        sitrel::startProgram();
        QApplication::processEvents();
    }
    const double cpu1 = threadCpuMs();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["cpu_ms"] = cpu1 - cpu0;
    state.counters["faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt);
    state.counters["peak_kB"] = static_cast<double>(after.ru_maxrss);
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
