// Start-up time: the start to the main window's first frame (the tables, the
// main window made and shown, one event pass) once per process, and the
// build of the main window's controls alone. Runs under the offscreen
// platform with the version server on a closed port.
// BM_StartProgram's counters: cpu_ms (the processor time to the first frame,
// which a shared machine disturbs less than the wall time), faults (minor
// page faults: pages first touched), windows (the windows made by then);
// rest_cpu_ms and rest_faults for the other windows, made after the first
// frame one an event pass, and peak_kB (the process's peak memory once every
// window is made).
#include "platform/windows/Form.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "app/WindowCreation.h"
#include "BenchApplication.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <sys/resource.h>

namespace {

// Whether the main window has drawn its first frame: set as a control in it
// paints (seen by the application, as the window is made within the start;
// the window's own area is covered by its controls').
struct FirstPaint : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && sitrel::V65x && watched->isWidgetType())
            painted = painted || static_cast<QWidget*>(watched)->window() == sitrel::V65x;
        return false;
    }
};

int windowsMade()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<sitrel::platform::Form*>(w) != nullptr ? 1 : 0;
    return n;
}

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
    FirstPaint firstPaint;
    qApp->installEventFilter(&firstPaint);
    for (auto _ : state) {
        sitrel::startProgram();
        while (!firstPaint.painted)
            QApplication::processEvents();
    }
    const double cpu1 = threadCpuMs();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["cpu_ms"] = cpu1 - cpu0;
    state.counters["faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt);
    state.counters["windows"] = windowsMade();
    while (!sitrel::everyWindowMade())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rusage rest{};
    getrusage(RUSAGE_SELF, &rest);
    state.counters["rest_cpu_ms"] = threadCpuMs() - cpu1;
    state.counters["rest_faults"] = static_cast<double>(rest.ru_minflt - after.ru_minflt);
    state.counters["peak_kB"] = static_cast<double>(rest.ru_maxrss);
    qApp->removeEventFilter(&firstPaint);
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
