#include "platform/text/FontFallback.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"

#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

using namespace sitrel::platform;

namespace {

// A check mark: Arial's stand-in (Liberation Sans) lacks it, DejaVu Sans holds it.
constexpr char32_t CheckMark = 0x2713;

// The paragraphs of a document that carry runs of another font, by number.
QList<int> paragraphsWithRuns(const QTextDocument& doc)
{
    QList<int> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!FallbackFormatter::formatsOf(b).isEmpty())
            out << b.blockNumber();
    return out;
}

// A fill of many paragraphs whose only character the memo's font lacks is
// its very last one: the glance that settles a fill of ten paragraphs or
// more without a step for each must see that character too, else it is
// drawn as the font's own box.
TEST(FontFallback, AFillWhoseOnlyCharacterOfAnotherFontIsItsLastDrawsItFromThatFont)
{
    const QFont font = pixelFont(QStringLiteral("Arial"), 13);
    const QString other = fallbackFamily(font, CheckMark);
    ASSERT_NE(toStd(other), toStd(QFontInfo(font).family())) << "a font of the machine holds the check mark";

    const struct {
        const char* what;
        int paragraphs;
        bool afterText;  // put in after a paragraph the document holds already
    } cases[] = {
        {"ten paragraphs", 10, false},
        {"eleven paragraphs", 11, false},
        {"a hundred paragraphs", 100, false},
        {"ten paragraphs after text", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        // A memo's document: it tells of a change once it has a layout.
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        doc.setDefaultFont(font);
        new FallbackFormatter(&doc);  // the document's child
        QTextCursor cursor(&doc);
        if (c.afterText) {
            cursor.insertText(QStringLiteral("Rubrik"));
            cursor.insertBlock();
        }
        QStringList lines(c.paragraphs, QStringLiteral("Vinnare i avd"));
        lines.back() += QString::fromUcs4(&CheckMark, 1);
        cursor.insertText(lines.join(u'\n'));

        const int last = doc.blockCount() - 1;
        EXPECT_EQ(last, c.paragraphs - (c.afterText ? 0 : 1));
        EXPECT_EQ(paragraphsWithRuns(doc), QList<int>{last});
        const QList<QTextLayout::FormatRange> runs = FallbackFormatter::formatsOf(doc.lastBlock());
        EXPECT_EQ(runs.size(), 1);
        if (runs.size() == 1) {
            EXPECT_EQ(runs[0].start, doc.lastBlock().length() - 2);
            EXPECT_EQ(runs[0].length, 1);
            EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{other});
        }
    }
}

}  // namespace
