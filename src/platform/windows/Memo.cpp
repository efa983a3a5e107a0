#include "platform/windows/Memo.h"

#include "platform/text/CombiningMarks.h"
#include "platform/text/FontFallback.h"
#include "platform/text/SoftWrap.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlKit.h"
#include "platform/windows/Dialogs.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace sitrel::platform {

// ---- Memo ----

Memo::Memo(QWidget* parent, const QString& name, int x, int y, int w, int h) : QPlainTextEdit(clientOf(parent))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::changed);
    placeControl(this, name, x, y, w, h);
    drawFromOwnFontOnly();
    m_fallback = new FallbackFormatter(document());
    keepGlyphsOfChangedParagraphs();
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        putStep(false);
        if (m_steps)
            m_stepTimer.start();
    });
}

// A paragraph is shaped when it is laid out, and Qt throws the glyphs away
// after the layout unless told to keep them: drawing it then shapes it
// again. Each changed paragraph keeps them, told before the display lays
// it out (the document tells of a change before its layout hears of it).
void Memo::keepGlyphsOfChangedParagraphs()
{
    // The display lays out what is in view and, for the scroll bars, the
    // foot of the text: of a change of many paragraphs, its first and last
    // ones are told (the text is shown from its start after a fill).
    constexpr int Told = 256;
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(from + added);
        int n = 0;
        for (QTextBlock b = first; b.isValid() && n < Told; b = b.next(), ++n) {
            b.layout()->setCacheEnabled(true);
            if (b == last)
                return;
        }
        n = 0;
        for (QTextBlock b = last; b.isValid() && n < Told && b != first; b = b.previous(), ++n)
            b.layout()->setCacheEnabled(true);
    });
}

// The memo's font is never searched past: Qt would look for a character it
// lacks in every other font of the machine anew for each such character on
// every layout, so a memo full of them (a private-use or emoji text, a
// script no font here has) froze the window for seconds. A character
// another font holds is drawn from that font through the formats the
// fallback formatter gives the text (platform/text/FontFallback.h), as the
// printout draws it; one no font holds is the font's own box.
void Memo::drawFromOwnFontOnly()
{
    QFont f = document()->defaultFont();
    if (f.styleStrategy() & QFont::NoFontMerging)
        return;
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoFontMerging));
    document()->setDefaultFont(f);
}

void Memo::changeEvent(QEvent* event)
{
    // The widget's font reaches the document here; the document keeps the
    // rule above whatever font a window gives the memo.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        drawFromOwnFontOnly();
        m_fallback->refreshAll();
    }
}

QStringList Memo::lines() const
{
    const_cast<Memo*>(this)->finishFill();
    const QString t = toPlainText();
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void Memo::setLines(const QStringList& lines) { fill(lines.join(QLatin1Char('\n'))); }

void Memo::setLines(const std::vector<std::string>& lines)
{
    // One string made across, not one for each of 120,000 lines.
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    std::string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    fill(qs(joined));
}

// Qt's setPlainText in two steps: Qt's own emptying, which leaves the undo
// history, the modified flag and the scroll bars as a fill does, then the
// text put in with the format the emptying gave the cursor, the memo
// holding no cursor meanwhile (as in Qt's fill: one in the text would move
// with it and be redrawn where it went), and the cursor at the start as
// Qt's fill leaves it. setPlainText itself selects the new text to give
// every character that format a second time (a pass over every paragraph,
// 8 % of "Läs in" of the largest own text), and the selection lays out the
// last paragraph and, for the scroll bars, the foot of the text before the
// layout has heard of the new text; the layout then drops that work and
// lays the foot out again (a third of the text report's fill of long lines
// with many marks).
void Memo::fill(const QString& text)
{
    if (m_steps)
        endFill();  // a fill under way is given up
    setPlainText(QString());
    if (text.isEmpty())
        return;
    QTextDocument* doc = document();
    const QTextCharFormat format = textCursor().charFormat();
    setTextCursor(QTextCursor());
    m_steps = Steps{text, 0, format, doc->isUndoRedoEnabled(), QTextCursor(doc), viewport()->cursor()};
    doc->setUndoRedoEnabled(false);
    putStep(!m_fillsInSteps);
    QTextCursor start(doc);
    start.setCharFormat(format);
    setTextCursor(start);
    if (m_steps) {
        m_steps->stepped = true;
        viewport()->setCursor(Qt::BusyCursor);
        m_stepTimer.start();
    }
}

// A step ends after its last paragraph, or within one too long for a step
// (never between the halves of a surrogate pair); the rest of a fill goes in
// as one.
void Memo::putStep(bool rest)
{
    if (!m_steps)
        return;
    Steps& s = *m_steps;
    if (s.at > 0 && s.end.atStart()) {
        // Emptied meanwhile (clear(), setPlainText(), or all of it erased):
        // the rest is given up with it.
        endFill();
        return;
    }
    qsizetype cut = s.text.size();
    if (!rest) {
        const qsizetype limit = std::min(s.text.size(), s.at + StepChars);
        qsizetype paragraphs = 0;
        qsizetype i = s.at;
        while (i < limit && !(s.text[i++] == QLatin1Char('\n') && ++paragraphs == StepParagraphs)) {
        }
        cut = i;
        if (cut < s.text.size() && s.text[cut - 1].isHighSurrogate() && cut - 1 > s.at)
            --cut;
    }
    s.end.insertText(s.at == 0 && cut == s.text.size() ? s.text : s.text.mid(s.at, cut - s.at), s.format);
    s.at = cut;
    document()->setModified(false);
    if (s.at == s.text.size())
        endFill();
}

void Memo::endFill()
{
    m_stepTimer.stop();
    document()->setUndoRedoEnabled(m_steps->undo);
    document()->setModified(false);
    if (m_steps->stepped)
        viewport()->setCursor(m_steps->pointer);
    m_steps.reset();
}

void Memo::finishFill() { putStep(true); }

QStringList Memo::displayedLines() const
{
    const_cast<Memo*>(this)->finishFill();
    // A memo resized while hidden learns its new width when it is shown: its
    // viewport is brought up to that width now, as it will be shown.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resized(size(), QSize());
        QCoreApplication::sendEvent(const_cast<Memo*>(this), &resized);
    }
    // The display lays out only the paragraphs it has shown, so each one is
    // laid out here as the display does it: the document's font and wrapping
    // at the viewport's width less the document's margins.
    const QTextOption option = document()->defaultTextOption();
    const bool wraps = option.wrapMode() != QTextOption::NoWrap;
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (!wraps || text.isEmpty()) {
            out << text;
            continue;
        }
        const std::vector<WrappedLine> lines =
            wrapParagraph(text, document()->defaultFont(), option, FallbackFormatter::formatsOf(b), width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QString part = text.mid(lines[i].start, lines[i].length);
            // A soft break keeps its blank on the line before it; the display does not show it.
            if (i + 1 < lines.size()) {
                while (part.endsWith(QLatin1Char(' ')))
                    part.chop(1);
            }
            out << part;
        }
    }
    if (out.size() == 1 && out.front().isEmpty())
        return {};
    return out;
}

bool Memo::fits(const QString& text, const MemoBounds& bounds)
{
    qsizetype lines = 1;
    qsizetype lineChars = 0;
    qsizetype bytes = 0;
    CombiningRun run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            if (bounds.maxLines > 0 && ++lines > bounds.maxLines)
                return false;
            bytes += 2;
            lineChars = 0;
            run.reset();
            continue;
        }
        if (c.isLowSurrogate())
            continue;  // a pair is one character, written as one byte
        ++bytes;
        if (bounds.maxLineChars > 0 && ++lineChars > bounds.maxLineChars)
            return false;
        const char32_t cp = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                                ? QChar::surrogateToUcs4(c, text[i + 1])
                                : c.unicode();
        if (bounds.maxCombiningRun > 0 && run.add(cp) > static_cast<std::size_t>(bounds.maxCombiningRun))
            return false;
    }
    if (!text.isEmpty())
        bytes += 2;
    return bounds.maxFileBytes <= 0 || bytes <= bounds.maxFileBytes;
}

bool Memo::pasteText(const QString& text)
{
    finishFill();
    QString insert = text;
    insert.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar end : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        insert.replace(end, QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    // The memo as it would stand afterwards, counted before anything changes
    // (a memo's positions are those of its plain text).
    QString after = toPlainText();
    after.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), insert);
    if (!fits(after, m_bounds)) {
        showMessage(m_bounds.refusal);
        return false;
    }
    cursor.insertText(insert);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void Memo::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    pasteText(source->text());
}

void Memo::setWordWrap(bool on) { setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
void Memo::setColor(const QColor& color) { setControlColor(this, color); }

}  // namespace sitrel::platform
