#pragma once
// A character a memo's font lacks is drawn from another font of the machine,
// as the printout's text finds it: the machine's fonts in the order
// fontconfig sorts them for the memo's font, the first whose character set
// holds the character. Qt makes that search itself for every such character
// at every layout, through every font when none holds it, which froze a memo
// full of such characters; here the choice is made once per character and
// font and handed to the memo's text as formats, and the memo's font is
// never searched past (a character no font holds is the font's own box).
// A colour font's character (an emoji) is measured by decoding its picture,
// at every layout: a paragraph and the whole text draw a bounded number of
// them from the colour font, the rest as the font's own boxes.

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextLayout>

class QTextBlock;
class QTextDocument;

namespace sitrel::platform {

// The family of the font that draws cp beside `font`: the font's own family
// when it holds cp or no font of the machine does.
QString fallbackFamily(const QFont& font, char32_t cp);

// Keeps the blocks of a document formatted so, in its default font, on every
// change of its text; refreshAll after a change of the font.
class FallbackFormatter : public QObject {
public:
    explicit FallbackFormatter(QTextDocument* document);
    void refreshAll();
    // The formats the block is laid out with (empty: its font alone).
    static QList<QTextLayout::FormatRange> formatsOf(const QTextBlock& block);

private:
    void format(int from, int to);
    QTextDocument* m_document;
    bool m_busy = false;
    bool m_formatted = false;  // some paragraph may carry runs
    bool m_cut = false;        // some paragraph has fewer runs than its text asks
};

}  // namespace sitrel::platform
