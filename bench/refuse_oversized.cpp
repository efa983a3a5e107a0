// The cost of refusing a file ten times larger than its reader allows, for
// each file reader: the time per refusal, and in the counter "rss_growth_kib"
// how much the peak memory of the process grew over all refusals. Readers
// that keep every line (the text report and the comment note go into a memo)
// are also given ten times the lines they take, and one line ten times as
// long as they take; the system file a line ten times too long and a whole
// second system after its last block.
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "conditions/PoangFil.h"
#include "startlists/CommentFile.h"
#include "startlists/StartWindowSetting.h"
#include "output/TextReport.h"
#include "systemfile/SystemFileFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long peakRssKib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string benchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("sitrel-bench-refuse-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A file of `bytes` copies of `fill`: line feeds are the worst case for a
// reader that keeps every line, one letter for a reader that keeps a line.
std::string makeFile(const std::string& name, std::uintmax_t bytes, char fill)
{
    const std::string path = benchPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string block(65536, fill);
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
        std::fwrite(block.data(), 1, n, f);
        left -= n;
    }
    std::fclose(f);
    return path;
}

void refuseFile(benchmark::State& state, const std::string& path, const sitrel::platform::ReadLimits limits)
{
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

void refuse(benchmark::State& state, const sitrel::platform::ReadLimits limits)
{
    refuseFile(state, makeFile("bytes", 10 * limits.maxBytes, '\n'), limits);
}

// Ten times the lines, within the byte limit.
void refuseLines(benchmark::State& state, const sitrel::platform::ReadLimits limits)
{
    refuseFile(state, makeFile("lines", 10 * limits.maxLines, '\n'), limits);
    state.counters["limit_lines"] = static_cast<double>(limits.maxLines);
}

// One line ten times as long as a line may be, within the byte limit.
void refuseLineLength(benchmark::State& state, const sitrel::platform::ReadLimits limits)
{
    refuseFile(state, makeFile("line", 10 * limits.maxLineChars, 'x'), limits);
    state.counters["limit_line_chars"] = static_cast<double>(limits.maxLineChars);
}

void PointsFile(benchmark::State& state) { refuse(state, {sitrel::PointsFileMaxBytes, sitrel::PointsFileLineCount}); }
void StartWindowFile(benchmark::State& state) { refuse(state, sitrel::StartWindowFileLimits); }
void TextReportBytes(benchmark::State& state) { refuse(state, sitrel::TextReportReadLimits); }
void TextReportLines(benchmark::State& state) { refuseLines(state, sitrel::TextReportReadLimits); }
void TextReportLineLength(benchmark::State& state) { refuseLineLength(state, sitrel::TextReportReadLimits); }
void CommentNoteBytes(benchmark::State& state) { refuse(state, sitrel::CommentNoteReadLimits); }
// Ten times the lines do not fit in the note's bytes: its 1 MiB of line
// feeds, a hundred times the lines it takes, is the most a note file holds.
void CommentNoteLines(benchmark::State& state)
{
    refuseFile(state, makeFile("note-lines", sitrel::CommentNoteMaxBytes, '\n'), sitrel::CommentNoteReadLimits);
    state.counters["limit_lines"] = static_cast<double>(sitrel::CommentNoteMaxLines);
}
void CommentNoteLineLength(benchmark::State& state) { refuseLineLength(state, sitrel::CommentNoteReadLimits); }

// A system file refused by the reader: the reader of the loader, from the
// file, as "Hämta system" runs it.
void refuseSystem(benchmark::State& state, const std::string& path)
{
    const long before = peakRssKib();
    for (auto _ : state) {
        sitrel::platform::TextLineReader reader(path, sitrel::SystemFileMaxBytes);
        if (!sitrel::parseSystemFile(reader).refusal)
            state.SkipWithError("the file was taken");
    }
    state.counters["rss_growth_kib"] = static_cast<double>(peakRssKib() - before);
    std::filesystem::remove(path);
}

// An empty system: the header, 10,332 lines of the fixed blocks.
std::string emptySystemText()
{
    std::string s;
    for (const std::string& line : sitrel::systemFileLines(sitrel::SystemFileControls{}))
        s += sitrel::platform::encodeCp1252(line) + "\r\n";
    return s;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void SystemFileLongName(benchmark::State& state)
{
    sitrel::initialiseTables();
    sitrel::SystemNamn = std::string(10 * sitrel::SystemFileMaxLineChars, 'x');
    std::string text = emptySystemText();
    // The writer cuts the name; the damaged file holds it whole.
    const std::size_t at = text.find(std::string(sitrel::SystemFileMaxLineChars, 'x'));
    text.insert(at, std::string(9 * sitrel::SystemFileMaxLineChars, 'x'));
    const std::string path = benchPath("long-name.V5");
    writeFile(path, text);
    refuseSystem(state, path);
    state.counters["limit_line_chars"] = static_cast<double>(sitrel::SystemFileMaxLineChars);
}

void SystemFileDoubled(benchmark::State& state)
{
    sitrel::initialiseTables();
    const std::string one = emptySystemText();
    const std::string path = benchPath("doubled.V5");
    writeFile(path, one + one);
    refuseSystem(state, path);
    state.counters["file_bytes"] = static_cast<double>(2 * one.size());
}

}  // namespace

BENCHMARK(PointsFile);
BENCHMARK(StartWindowFile);
BENCHMARK(TextReportBytes);
BENCHMARK(TextReportLines);
BENCHMARK(TextReportLineLength);
BENCHMARK(CommentNoteBytes);
BENCHMARK(CommentNoteLines);
BENCHMARK(CommentNoteLineLength);
BENCHMARK(SystemFileLongName);
BENCHMARK(SystemFileDoubled);
