// Start-up time: the whole start (tables, 69 windows, the main window shown)
// once per process, and the build of the main window's controls alone.
// Runs under the offscreen platform with the version server on a closed port.
#include "platform/Application.h"
#include "app/Huvf.h"
#include "app/Program.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static sitrel::platform::Application* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SITREL_VERSION_SERVER", "127.0.0.1:9", 0);
        static char folder[] = "/tmp/sitrel-bench-XXXXXX";
        if (mkdtemp(folder))
            setenv("LOCALAPPDATA", folder, 1);
        return new sitrel::platform::Application(argc, argv);
    }();
    (void)app;
}

void BM_StartProgram(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        sitrel::startProgram();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainWindowControls(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        auto* window = new sitrel::TV65x();
        benchmark::DoNotOptimize(window);
        delete window;
    }
}
BENCHMARK(BM_MainWindowControls)->Unit(benchmark::kMillisecond);

}  // namespace
