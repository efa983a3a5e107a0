// "Hämta" of the text report and of the comment note: the largest files their
// readers accept, read and filled into a memo shown on screen as the windows
// have it (the text report's memo without wrap, the note's with). Each case
// must stay well under a second. Also letters carrying combining marks (a
// UTF-8 file): a seeded family at the bound of 30 marks on one letter, which
// is taken, lines no font holds, lines alternating between the memo's font
// and another, and the file of 52 lines of a letter with 9,999 accents,
// which is refused; and "Läs in" of the own text's largest files. The window
// has no event pass while a fill runs, so the time is the longest stretch
// without one.
#include "platform/saves/TextFile.h"
#include "platform/text/FontFallback.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "core/Globals.h"
#include "startlists/CommentFile.h"
#include "output/OwnText.h"
#include "output/TextReport.h"
#include "output/xtratext.h"
#include "BenchApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

const std::string& folder() { return sitrel::bench::runFolder(); }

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

// The text report's memo does not wrap and shows both scroll bars always;
// the comment note's wraps.
void showAsTheWindowDoes(sitrel::platform::Memo& memo, bool wrap)
{
    memo.setWordWrap(wrap);
    if (!wrap) {
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    memo.show();
}

void fill(benchmark::State& state, const sitrel::platform::ReadLimits& limits, bool wrap)
{
    sitrel::bench::ensureApplication("bench_memo_fill");
    const auto lineChars = static_cast<std::size_t>(state.range(0));
    const std::string path = largestFile("fil", limits, lineChars);
    sitrel::platform::Memo memo(nullptr, QStringLiteral("Memo"), 8, 8, 604, 380);
    showAsTheWindowDoes(memo, wrap);
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> read = sitrel::platform::readTextLines(path, limits);
        QStringList list;
        list.reserve(static_cast<qsizetype>(read.size()));
        for (const auto& l : read)
            list << sitrel::platform::qs(l);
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

// A UTF-8 file of letters carrying marks. Arg 0..4: a seeded family at the
// bound, the size the byte and line-length limits take: lines of 10,000
// characters, each letter carrying 30 marks drawn from combining accents,
// Devanagari vowel signs, joiners and emoji modifiers. Arg 5: lines of
// private-use letters that no font holds, no marks. Arg 6: lines of letters
// alternating with a character the memo's font lacks and another font holds,
// each a run of another font. Arg 9999: 52 lines of "a" with 9,999 acute
// accents (1.04 MB), refused.
std::string marksFile(const sitrel::platform::ReadLimits& limits, int arg, char32_t other)
{
    static const char32_t Joiners[] = {0x0301, 0x0308, 0x0323, 0x093E, 0x094D, 0x200D, 0x1F3FB, 0x20DD};
    std::string bytes = "\xEF\xBB\xBF";
    if (arg == 6) {
        std::string line;
        for (std::size_t c = 0; c + 1 < limits.maxLineChars; c += 2) {
            line += static_cast<char>('a' + c % 26);
            sitrel::platform::appendUtf8(line, other);
        }
        while (bytes.size() + line.size() + 2 <= limits.maxBytes)
            bytes += line + "\r\n";
    } else if (arg == 5) {
        // No marks at all: 10,000-character lines of private-use letters,
        // which no font of the machine holds.
        std::string line;
        for (std::size_t c = 0; c < limits.maxLineChars; ++c)
            sitrel::platform::appendUtf8(line, 0xE000 + static_cast<char32_t>(c % 1000));
        while (bytes.size() + line.size() + 2 <= limits.maxBytes)
            bytes += line + "\r\n";
    } else if (arg == 9999) {
        std::string line = "a";
        for (int i = 0; i < 9999; ++i)
            line += "\xCC\x81";
        for (int i = 0; i < 52; ++i)
            bytes += line + "\r\n";
    } else {
        std::mt19937 random(static_cast<unsigned>(arg));
        std::uniform_int_distribution<std::size_t> pick(0, std::size(Joiners) - 1);
        const std::size_t perLetter = sitrel::platform::MaxCombiningRun + 1;
        for (;;) {
            std::string line;
            for (std::size_t c = 0; c + perLetter <= limits.maxLineChars; c += perLetter) {
                sitrel::platform::appendUtf8(line, U'a' + static_cast<char32_t>(random() % 26));
                for (std::size_t m = 1; m < perLetter; ++m)
                    sitrel::platform::appendUtf8(line, Joiners[pick(random)]);
            }
            if (bytes.size() + line.size() + 2 > limits.maxBytes)
                break;
            bytes += line + "\r\n";
        }
    }
    return bytes;
}

// A character the memo's font lacks and another font of the machine holds.
char32_t lackedCharacter(const QFont& font)
{
    for (const char32_t cp : {char32_t(0x2713), char32_t(0x1D400), char32_t(0x2A00), char32_t(0x20DD)})
        if (sitrel::platform::fallbackFamily(font, cp) != QFontInfo(font).family())
            return cp;
    return 0;
}

void fillMarks(benchmark::State& state, const sitrel::platform::ReadLimits& limits, bool wrap)
{
    sitrel::bench::ensureApplication("bench_memo_fill");
    const std::string path = folder() + "/marks.txt";
    sitrel::platform::Memo memo(nullptr, QStringLiteral("Memo"), 8, 8, 604, 380);
    const char32_t other = lackedCharacter(memo.document()->defaultFont());
    if (state.range(0) == 6 && other == 0) {
        state.SkipWithError("no character the memo's font lacks is held by another font here");
        return;
    }
    {
        const std::string bytes = marksFile(limits, static_cast<int>(state.range(0)), other);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    showAsTheWindowDoes(memo, wrap);
    std::size_t lines = 0;
    bool refused = false;
    for (auto _ : state) {
        try {
            const std::vector<std::string> read = sitrel::platform::readTextLines(path, limits);
            QStringList list;
            for (const auto& l : read)
                list << sitrel::platform::qs(l);
            memo.setLines(list);
            lines = read.size();
        } catch (const sitrel::platform::FileReadError&) {
            refused = true;
        }
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["refused"] = refused ? 1 : 0;
}

void TextReportFillMarks(benchmark::State& state) { fillMarks(state, sitrel::TextReportReadLimits, false); }
void CommentNoteFillMarks(benchmark::State& state) { fillMarks(state, sitrel::CommentNoteReadLimits, true); }
BENCHMARK(TextReportFillMarks)->DenseRange(0, 6)->Arg(9999)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CommentNoteFillMarks)->DenseRange(0, 6)->Arg(9999)->Iterations(1)->Unit(benchmark::kMillisecond);

// "Läs in" of the own text: the largest "inst2.mmo", read and filled into the
// memo as the window shows it, once in a fresh process. Arg 0: as many lines
// as the file holds, 1 MiB of characters among them; arg 1: the largest
// paste of words as saved at the memo's narrowest width (lines of some 18
// characters).
void OwnTextRead(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_memo_fill");
    sitrel::Datamapp = folder() + "/";
    const std::size_t lineChars = state.range(0) == 0 ? sitrel::OwnTextMaxFileChars / sitrel::OwnTextMaxFileLines : 18;
    std::string text;
    std::size_t lines = 0;
    for (std::size_t chars = 0; lines < sitrel::OwnTextMaxFileLines && chars + lineChars <= sitrel::OwnTextMaxFileChars;
         chars += lineChars, ++lines)
        text += std::string(lineChars, 'y') + "\r\n";
    const auto write = [](const std::string& path, const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write(sitrel::Datamapp + sitrel::EgenTextInstNamn,
          "MS Sans Serif\r\n8\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n145\r\n");
    write(sitrel::Datamapp + sitrel::EgenTextFilNamn, text);
    static sitrel::TEgentext window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.LesainClick();
        QApplication::processEvents();
    }
    // The rest of the text goes in a step at a time from the event loop: how
    // long until it is all in, and the longest the window waits meanwhile.
    QElapsedTimer whole;
    whole.start();
    qint64 longest = 0;
    int turns = 0;
    while (window.Memo1->filling()) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents();
        longest = std::max(longest, turn.nsecsElapsed());
        ++turns;
    }
    state.counters["rest_ms"] = static_cast<double>(whole.nsecsElapsed()) / 1e6;
    state.counters["longest_turn_ms"] = static_cast<double>(longest) / 1e6;
    state.counters["turns"] = turns;
    state.counters["lines"] = static_cast<double>(window.Memo1->document()->blockCount());
    window.hide();
}
BENCHMARK(OwnTextRead)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
