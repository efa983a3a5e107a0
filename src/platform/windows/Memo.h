#pragma once
// The kit's memo: lines of plain text with soft wrap, within bounds.
#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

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
signals:
    void changed();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    void fill(const QString& text);
    void drawFromOwnFontOnly();
    void keepGlyphsOfChangedParagraphs();
    MemoBounds m_bounds;
    FallbackFormatter* m_fallback = nullptr;
};

}  // namespace sitrel::platform
