// A save in place of a file with a second name, of the sizes a recovery copy
// can put back (up to 64 MiB): the old bytes read, the recovery copy written
// and synced, the note in the data folder with the sizes and SHA-256 hashes
// of the old and the new bytes, the new bytes written and synced, the copy
// and the note removed.
//  BM_SaveInPlace/<MiB>: one save in a fresh process, as a player's first
//    (run each size on its own: --benchmark_filter=BM_SaveInPlace/64).
//  BM_NoteHashes/<MiB>: the hashing of the old and the new bytes alone, the
//    part of the save the note adds, repeated.
#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "RunFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The run's folder with a data folder in it, as the program makes it.
struct BenchFolder {
    std::string path = sitrel::bench::runFolder();
    BenchFolder()
    {
        ::setenv("LOCALAPPDATA", (path + "/data").c_str(), 1);
        sitrel::platform::ensureFolder(sitrel::platform::dataFolderPath());
    }
};

const std::string& benchFolder()
{
    static const BenchFolder folder;
    return folder.path;
}

std::string bytesOf(std::size_t size, char fill)
{
    std::string s(size, fill);
    for (std::size_t i = 62; i < size; i += 64) {
        s[i] = '\r';
        s[i + 1] = '\n';
    }
    return s;
}

void BM_SaveInPlace(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string first = benchFolder() + "/a-" + std::to_string(state.range(0)) + ".V5";
    const std::string second = benchFolder() + "/b-" + std::to_string(state.range(0)) + ".V5";
    {
        const std::string old = bytesOf(size, 'o');
        sitrel::platform::writeTextFile(first, old);
        fs::remove(second);
        fs::create_hard_link(first, second);
    }
    const std::string neu = bytesOf(size, 'n');
    for (auto _ : state)
        sitrel::platform::writeTextFile(first, neu);
    state.counters["bytes"] = static_cast<double>(size);
    fs::remove(first);
    fs::remove(second);
}
BENCHMARK(BM_SaveInPlace)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NoteHashes(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string old = bytesOf(size, 'o');
    const std::string neu = bytesOf(size, 'n');
    for (auto _ : state) {
        benchmark::DoNotOptimize(sitrel::platform::hashOf(old));
        benchmark::DoNotOptimize(sitrel::platform::hashOf(neu));
    }
    state.counters["bytes"] = static_cast<double>(2 * size);
}
BENCHMARK(BM_NoteHashes)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
