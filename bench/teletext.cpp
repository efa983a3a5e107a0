// The teletext readers: a page 575 with ten games split and parsed, and a
// start-list file of 302 lines read from disk and interpreted. The network
// time is bounded by the request limits; the parsing must stay well below
// 5 ms each.
#include "platform/saves/TextFile.h"
#include "startlists/StartListFile.h"
#include "startlists/Teletext.h"
#include "../tests/startlists/TeletextPages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_Page575TenGames(benchmark::State& state)
{
    const std::string page = sitrel::test::page575(std::vector<sitrel::test::Game575>(10));
    for (auto _ : state) {
        const auto valid = sitrel::validPage575(page);
        sitrel::Page575Result r = sitrel::parsePage575(*valid);
        benchmark::DoNotOptimize(r);
        if (r.games.size() != 10)
            state.SkipWithError("page not read");
    }
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_Page575TenGames)->Unit(benchmark::kMillisecond);

void BM_StartListFile302Lines(benchmark::State& state)
{
    const std::vector<std::string> lines =
        sitrel::parsePage574(sitrel::test::page574(sitrel::test::Page57x(6))).fileLines;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sitrel-bench-startlist-" + std::to_string(getpid()) + ".txt"))
            .string();
    sitrel::platform::writeTextLines(path, lines);
    for (auto _ : state) {
        const auto read = sitrel::platform::readTextLines(path, sitrel::StartListFileLimits);
        sitrel::StartListRead r = sitrel::readStartListLines(read, sitrel::StartListFileKind::Fetched);
        benchmark::DoNotOptimize(r);
        if (!r.values)
            state.SkipWithError("file not read");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_StartListFile302Lines)->Unit(benchmark::kMillisecond);

}  // namespace
