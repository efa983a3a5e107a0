#pragma once
// The kit's memo: lines of plain text with soft wrap, within bounds.
#include <QColor>
#include <QCursor>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace sitrel::platform {

class FallbackFormatter;

// What a memo may hold, as the file that keeps it holds it: its lines as
// entered, the characters of a line, and the file's bytes (one a character
// in the code page, CR LF after each line); and how many characters may join
// one base character (platform/text/CombiningMarks.h), which the memo could not
// lay out quickly beyond. 0 leaves a bound open.
struct MemoBounds {
    qsizetype maxLines = 0;
    qsizetype maxLineChars = 0;
    qsizetype maxFileBytes = 0;
    QString refusal;  // shown when a paste would go beyond them
    qsizetype maxCombiningRun = 0;
};

// A memo: plain text with soft wrap; lines() as entered, displayedLines() as shown.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    Memo(QWidget* parent, const QString& name, int x, int y, int w, int h);
    QStringList lines() const;
    void setLines(const QStringList& lines);
    // The same for lines in UTF-8, taken across as one text.
    void setLines(const std::vector<std::string>& lines);
    QStringList displayedLines() const;
    void setWordWrap(bool on);
    void setColor(const QColor& color);

    // Pastes and drops beyond these are refused with their message.
    void setBounds(const MemoBounds& bounds) { m_bounds = bounds; }
    // Puts text in place of the selection, at the cursor, when the memo then
    // stays within its bounds; otherwise shows the refusal and changes
    // nothing. Line ends of any kind become the memo's.
    bool pasteText(const QString& text);
    // Whether text (lines split at '\n') stays within the bounds.
    static bool fits(const QString& text, const MemoBounds& bounds);

    // A memo that can be filled from a large file takes a fill of more than
    // one step's text a step at a time: the first step at once, the rest
    // from the event loop, the window answering between (the largest own
    // text is 120,000 paragraphs, a third of a second for Qt to take in).
    // lines(), displayedLines() and a paste take the whole text in first.
    void setFillsInSteps(bool on) { m_fillsInSteps = on; }
    bool filling() const { return m_steps.has_value(); }
    // Puts in what is left of a fill under way, at once.
    void finishFill();
    // The most a step puts in: paragraphs, and characters.
    static constexpr qsizetype StepParagraphs = 8192;
    static constexpr qsizetype StepChars = 256 * 1024;
signals:
    void changed();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    void fill(const QString& text);
    void putStep(bool rest);
    void endFill();
    void drawFromOwnFontOnly();
    void keepGlyphsOfChangedParagraphs();
    MemoBounds m_bounds;
    FallbackFormatter* m_fallback = nullptr;
    // A fill under way: the text, how far it is in, the format the emptying
    // gave, whether the document kept its undo history, where the text goes
    // on (a cursor at its end, moved on by what the player types before it),
    // and the display's pointer before it (busy while the steps go on).
    struct Steps {
        QString text;
        qsizetype at = 0;
        QTextCharFormat format;
        bool undo = true;
        QTextCursor end;
        QCursor pointer;
        bool stepped = false;
    };
    bool m_fillsInSteps = false;
    std::optional<Steps> m_steps;
    QTimer m_stepTimer;
};

}  // namespace sitrel::platform
