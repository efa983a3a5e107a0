// "Hämta" of the text report and of the comment note: the largest files their
// readers accept, read and filled into a memo shown on screen as the windows
// have it (the text report's memo without wrap, the note's with). Each case
// must stay well under a second.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "output/TextReport.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/TextFile.h"
#include "startlists/CommentFile.h"

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_memo_fill";
    static char* argv[] = {name, nullptr};
    static sitrel::platform::Application* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new sitrel::platform::Application(argc, argv);
    }();
    (void)app;
}

const std::string& folder()
{
    static const std::string f = [] {
        char pattern[] = "/tmp/sitrel-memo-fill-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return f;
}

// The largest file of its shape within the limits: `lines` lines of `chars`
// characters each, cut to the byte limit (CR LF line ends).
std::string largestFile(const char* name, const sitrel::platform::ReadLimits& limits, std::size_t lineChars)
{
    std::vector<std::string> lines;
    std::uintmax_t bytes = 0;
    const std::string line(lineChars, 'x');
    while (lines.size() < limits.maxLines && bytes + lineChars + 2 <= limits.maxBytes) {
        lines.push_back(line);
        bytes += lineChars + 2;
    }
    const std::string path = folder() + "/" + name + ".txt";
    sitrel::platform::writeTextLines(path, lines);
    return path;
}

void fill(benchmark::State& state, const sitrel::platform::ReadLimits& limits, bool wrap)
{
    ensureApplication();
    const auto lineChars = static_cast<std::size_t>(state.range(0));
    const std::string path = largestFile("fil", limits, lineChars);
    sitrel::platform::Memo memo(nullptr, QStringLiteral("Memo"), 8, 8, 604, 380);
    memo.setWordWrap(wrap);
    memo.show();
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> read = sitrel::platform::readTextLines(path, limits);
        QStringList list;
        list.reserve(static_cast<qsizetype>(read.size()));
        for (const auto& l : read)
            list << QString::fromStdString(l);
        memo.setLines(list);
        QApplication::processEvents();
        lines = read.size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["line_chars"] = static_cast<double>(lineChars);
}

void TextReportFill(benchmark::State& state) { fill(state, sitrel::TextReportReadLimits, false); }
void CommentNoteFill(benchmark::State& state) { fill(state, sitrel::CommentNoteReadLimits, true); }

// Empty lines up to the line limit, short lines up to the byte limit, and
// the longest lines the limits take.
BENCHMARK(TextReportFill)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(CommentNoteFill)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
