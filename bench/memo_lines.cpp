// The own text's lines as the memo shows them, every paragraph laid out at the
// memo's width, as "Spara" and the printout take them: the largest texts the
// memo takes (1 MiB in 10,000-character paragraphs of words, 1 MiB in short
// lines) and sixty paragraphs of 250 characters at the memo's first width;
// the largest paste of words and the largest paste without a blank at the
// narrowest width; 1 MiB alternating letter by letter between the memo's
// font and another; once in a fresh process.
#include "platform/windows/Controls.h"
#include "output/xtratext.h"
#include "BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

enum Text {
    LongParagraphs = 0,
    ShortLines = 1,
    SixtyParagraphs = 2,
    NarrowestParagraphs = 3,
    NarrowestUnbroken = 4,
    AlternatingFonts = 5
};

QString paragraph(int chars)
{
    QString p;
    while (p.size() < chars)
        p += QStringLiteral("travhäst ");
    return p.left(chars);
}

QString text(int kind)
{
    switch (kind) {
    case LongParagraphs:
    case NarrowestParagraphs:
        return QStringList(104, paragraph(10000)).join(QLatin1Char('\n'));
    case NarrowestUnbroken:
        return QStringList(104, QString(10000, QLatin1Char('W'))).join(QLatin1Char('\n'));
    case AlternatingFonts:
        // A check mark, which the block's font lacks, after every letter.
        return QStringList(104, QStringLiteral("a\u2713").repeated(5000)).join(QLatin1Char('\n'));
    case ShortLines:
        return QString(QString(98, QLatin1Char('y')) + QLatin1Char('\n')).repeated(9999) + QStringLiteral("slut");
    default:
        return QStringList(60, paragraph(250)).join(QLatin1Char('\n'));
    }
}

void BM_OwnTextDisplayedLines(benchmark::State& state)
{
    sitrel::bench::ensureApplication("bench_memo_lines");
    static sitrel::TEgentext window;
    const int kind = static_cast<int>(state.range(0));
    // The narrowest width the memo can have, as "Läs in" may set it.
    const int width = kind == NarrowestParagraphs || kind == NarrowestUnbroken ? 145 : 285;
    window.Memo1->setGeometry(window.Memo1->x(), window.Memo1->y(), width, window.Memo1->height());
    window.show();
    window.Memo1->setPlainText(text(kind));
    QApplication::processEvents();  // shown: the paragraphs in view are laid out
    qsizetype lines = 0;
    for (auto _ : state) {
        lines = window.Memo1->displayedLines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    window.hide();
}
BENCHMARK(BM_OwnTextDisplayedLines)
    ->DenseRange(LongParagraphs, AlternatingFonts)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
