// The cost of refusing a file ten times larger than its reader allows, for
// each file reader: the time per refusal, and in the counter "rss_growth_kib"
// how much the peak memory of the process grew over all refusals.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "conditions/PoangFil.h"
#include "platform/TextFile.h"

namespace {

long peakRssKib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A file of line feeds, the worst case for a reader that keeps every line.
std::string makeFile(std::uintmax_t bytes)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sitrel-bench-refuse-" + std::to_string(getpid()) + "-" + std::to_string(bytes)))
                                 .string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string block(65536, '\n');
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
        std::fwrite(block.data(), 1, n, f);
        left -= n;
    }
    std::fclose(f);
    return path;
}

void refuse(benchmark::State& state, const sitrel::platform::ReadLimits limits)
{
    const std::string path = makeFile(10 * limits.maxBytes);
    const long before = peakRssKib();
    for (auto _ : state) {
        try {
            sitrel::platform::readTextLines(path, limits);
            state.SkipWithError("the oversized file was taken");
        } catch (const sitrel::platform::FileReadError&) {
        }
    }
    state.counters["limit_bytes"] = static_cast<double>(limits.maxBytes);
    state.counters["rss_growth_kib"] = static_cast<double>(peakRssKib() - before);
    std::filesystem::remove(path);
}

void PointsFile(benchmark::State& state) { refuse(state, {sitrel::kPointsFileMaxBytes, sitrel::PointsFileLineCount}); }
void StartWindowFile(benchmark::State& state)
{
    refuse(state, {4096, 1});  // "Startruta.txt": one short line
}

}  // namespace

BENCHMARK(PointsFile);
BENCHMARK(StartWindowFile);
