// Pastes into the two memos that keep a file: the comment note
// ("Kommentar") and the own text ("Egen text"). The largest pastes the memos
// take (1 MiB in full 10,000-character lines, 1 MiB in short lines, 1 MiB of
// letters carrying 30 accents each) and the refusal of a paste beyond the
// bounds (one line of 1 MiB; 104 lines of a letter carrying 9,999 accents),
// each with the window painted afterwards, as the player waits for it.
#include "startlists/CommentFile.h"
#include "startlists/Kommtxt.h"
#include "output/OwnText.h"
#include "output/xtratext.h"
#include "BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

enum Text { LongLines = 0, ShortLines = 1, OneLine = 2, MarksAtTheBound = 3, StackedMarks = 4 };

// Lines of `lines` letters, each carrying `marks` acute accents and other
// marks, cut to 10,000 characters a line.
QString letterLines(int lines, int marks)
{
    const QString mark[] = {QString(QChar(0x0301)), QString(QChar(0x0308)), QString(QChar(0x0323))};
    QString letter;
    for (int m = 0; m < marks; ++m)
        letter += mark[m % 3];
    QString line;
    for (int c = 0; c < 10000 / (marks + 1); ++c)
        line += QChar(u'a' + c % 26) + letter;
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << line;
    return out.join(QLatin1Char('\n'));
}

// About 1 MiB as the file counts it (CR LF after each line).
QString text(int kind)
{
    switch (kind) {
    case LongLines: {
        const QString line(10000, QLatin1Char('x'));
        QStringList lines;
        for (int i = 0; i < 104; ++i)
            lines << line;
        return lines.join(QLatin1Char('\n'));
    }
    case ShortLines:
        return QString(QString(98, QLatin1Char('y')) + QLatin1Char('\n')).repeated(9999) + QStringLiteral("slut");
    case MarksAtTheBound:
        return letterLines(104, 30);
    case StackedMarks:
        return letterLines(104, 9999);
    default:
        return QString(1 << 20, QLatin1Char('z'));
    }
}

template <class Window>
void pasteInto(benchmark::State& state, Window& window)
{
    const QString paste = text(static_cast<int>(state.range(0)));
    window.show();
    QApplication::processEvents();
    bool taken = false;
    for (auto _ : state) {
        state.PauseTiming();
        window.Memo1->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        taken = window.Memo1->pasteText(paste);
        QApplication::processEvents();  // laid out and painted
    }
    state.counters["chars"] = static_cast<double>(window.Memo1->toPlainText().size());
    state.counters["taken"] = taken ? 1 : 0;
    window.hide();
}

// Every paste once in each window: a first fill is what the player waits for.
void everyPaste(benchmark::internal::Benchmark* b)
{
    for (const int paste : {LongLines, ShortLines, OneLine, MarksAtTheBound, StackedMarks})
        b->Arg(paste);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

void BM_PasteComment(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_memo_paste");
    // Kept to the end like the application: a static window's destructor
    // runs after Qt has torn down what a shown window's QWindow needs.
    static auto* window = new sitrel::TKommentar;
    pasteInto(state, *window);
}
BENCHMARK(BM_PasteComment)->Apply(everyPaste);

void BM_PasteOwnText(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_memo_paste");
    static auto* window = new sitrel::TEgentext;
    pasteInto(state, *window);
}
BENCHMARK(BM_PasteOwnText)->Apply(everyPaste);

}  // namespace
