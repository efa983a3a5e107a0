#include "platform/text/SoftWrap.h"

#include <QTextBoundaryFinder>

namespace sitrel::platform {

namespace {

// A line that starts this many code units or fewer before a place to break
// is filled by Qt itself: it measures no further than that place.
constexpr int NearBreak = 64;

// A character of a stretch Qt fills anywhere when no place to break lies
// within what fits: one that takes room of its own, so that a longer piece of
// text is never narrower (no mark, joiner, format or control character, no
// blank) and whose line breaks Qt takes from the Unicode rules alone (no
// Hangul, which Qt keeps whole between blanks).
bool plain(char32_t cp)
{
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF))
        return false;
    switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// For every position, the first one after it where Qt may end a stretch it
// fills, or where the stretch stops being plain: a line break opportunity of
// the Unicode rules, beside a character that is not plain (a blank among
// them), the end. Taking more places than Qt does only sends more lines to
// Qt; missing one would not, so any doubt counts as a place.
std::vector<int> nextBreaks(const QString& text)
{
    const int n = static_cast<int>(text.size());
    std::vector<bool> breaks(static_cast<std::size_t>(n) + 1, false);
    breaks[static_cast<std::size_t>(n)] = true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        breaks[static_cast<std::size_t>(p)] = true;
    // Whether the code unit at each position belongs to a plain character.
    std::vector<bool> isPlain(static_cast<std::size_t>(n), false);
    for (int p = 0; p < n;) {
        const QChar c = text[p];
        if (c.isHighSurrogate() && p + 1 < n && text[p + 1].isLowSurrogate()) {
            const bool ok = plain(QChar::surrogateToUcs4(c, text[p + 1]));
            isPlain[static_cast<std::size_t>(p)] = isPlain[static_cast<std::size_t>(p) + 1] = ok;
            p += 2;
        } else {
            isPlain[static_cast<std::size_t>(p)] = !c.isSurrogate() && plain(c.unicode());
            ++p;
        }
    }
    for (int p = 1; p < n; ++p)
        if (!isPlain[static_cast<std::size_t>(p)] || !isPlain[static_cast<std::size_t>(p) - 1])
            breaks[static_cast<std::size_t>(p)] = true;
    std::vector<int> next(static_cast<std::size_t>(n) + 1, n);
    for (int p = n - 1; p >= 0; --p)
        next[static_cast<std::size_t>(p)] =
            breaks[static_cast<std::size_t>(p) + 1] ? p + 1 : next[static_cast<std::size_t>(p) + 1];
    return next;
}

// Whether some stretch without a blank is so long that Qt's search for a
// place to break costs more than finding the places here: a paragraph of
// words, or of stretches a few lines long, is Qt's alone.
constexpr int LongStretch = 512;

bool hasLongStretch(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongStretch)
            return true;
    }
    return false;
}

}  // namespace

std::vector<WrappedLine> wrapParagraph(const QString& text, const QFont& font, const QTextOption& option,
                                       const QList<QTextLayout::FormatRange>& formats, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.setFormats(formats);
    // Qt fills a line at word boundaries and, when the first word is wider
    // than the line, anew anywhere: the second answer alone when no place to
    // break lies within what fits.
    const bool eitherWay = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && hasLongStretch(text);
    const std::vector<int> next = eitherWay ? nextBreaks(text) : std::vector<int>();
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int start = line.textStart();
        if (!eitherWay || next[static_cast<std::size_t>(start)] - start <= NearBreak) {
            line.setLineWidth(width);
            continue;
        }
        layout.setTextOption(anywhere);
        line.setLineWidth(width);
        layout.setTextOption(option);
        // Qt's first filling ends at its first place to break: past the
        // letter that did not fit, that is too wide, and Qt keeps what was
        // filled anywhere. Otherwise the line is Qt's to fill.
        const int end = start + line.textLength();
        if (end < text.size() && next[static_cast<std::size_t>(start)] >= layout.nextCursorPosition(end))
            continue;
        line.setLineWidth(width);
    }
    layout.endLayout();
    std::vector<WrappedLine> out;
    out.reserve(static_cast<std::size_t>(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        out.push_back({line.textStart(), line.textLength()});
    }
    return out;
}

}  // namespace sitrel::platform
