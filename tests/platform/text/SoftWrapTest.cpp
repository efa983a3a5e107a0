#include "platform/text/CodePage.h"
#include "platform/text/FontFallback.h"
#include "platform/text/SoftWrap.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace sitrel::platform;

namespace {

// The lines as Qt lays the paragraph out on its own, every line filled the
// way the option says.
std::vector<WrappedLine> qtLines(const QString& text, const QFont& font, const QTextOption& option,
                                 const QList<QTextLayout::FormatRange>& formats, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    std::vector<WrappedLine> out;
    for (int i = 0; i < layout.lineCount(); ++i)
        out.push_back({layout.lineAt(i).textStart(), layout.lineAt(i).textLength()});
    return out;
}

std::string describe(const std::vector<WrappedLine>& lines)
{
    std::string s;
    for (const WrappedLine& l : lines)
        s += std::to_string(l.start) + "+" + std::to_string(l.length) + " ";
    return s;
}

// A seeded paragraph of pieces that break, and pieces that do not, in the
// ways Qt tells apart: words and blanks of several kinds, long stretches of
// wide and narrow letters, letters carrying many marks, soft hyphens, zero
// width spaces and joiners, CJK, Hangul, Thai, Arabic, digits and
// punctuation, emoji with modifiers, letters outside the BMP, characters
// another font draws and characters no font holds.
QString paragraph(std::mt19937& random)
{
    static const std::vector<std::u32string> pieces = {U"travhäst",
                                                       U" ",
                                                       U"  ",
                                                       U"\u00A0",
                                                       U"\u3000",
                                                       U"\t",
                                                       U"\u200B",
                                                       U"\u200D",
                                                       U"\u2060",
                                                       U"\u00AD",
                                                       U"i",
                                                       U"W",
                                                       U"m",
                                                       U"-",
                                                       U"/",
                                                       U"(1)",
                                                       U"12,5",
                                                       U"\u0301",
                                                       U"\u0308\u0323",
                                                       U"\u20DD",
                                                       U"\u4E2D\u6587",
                                                       U"\uAC00\uAC01",
                                                       U"\u0E01\u0E32\u0E23",
                                                       U"\u0627\u0644\u0639",
                                                       U"\U0001F600",
                                                       U"\U0001F44D\U0001F3FB",
                                                       U"\u2713",
                                                       U"\u2605",
                                                       U"\U0001D400",
                                                       U"\uE000",
                                                       U"\u093E\u094D",
                                                       U"a\u0301\u0301\u0301\u0301\u0301"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> pieceCount(1, 40);
    std::uniform_int_distribution<int> runLength(100, 900);
    std::u32string text;
    for (int k = pieceCount(random); k > 0; --k) {
        const std::size_t i = pick(random);
        // Now and then a long stretch of one piece, which has no place to break.
        const int times = random() % 4 == 0 ? runLength(random) / static_cast<int>(pieces[i].size()) : 1;
        for (int t = 0; t < times; ++t)
            text += pieces[i];
    }
    std::string utf8;
    for (const char32_t c : text)
        appendUtf8(utf8, c);
    return qs(utf8);
}

struct SoftWrapTest : ::testing::Test {
    Form form{QStringLiteral("TTest"), 700, 300};
};

}  // namespace

// The lines are Qt's own, start and length, for a seeded family of
// paragraphs in the memo's fonts, plain and italic, with the formats of the
// fonts that draw what the memo's font lacks, at the narrowest memo, a wide
// one and one too narrow for a single letter; and for stretches without a
// place to break, which are filled without Qt's search for one.
TEST_F(SoftWrapTest, LinesAreQtsOwnForASeededFamilyOfParagraphs)
{
    auto* memo = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 600, 200);
    std::mt19937 random(83);
    QStringList paragraphs;
    for (int i = 0; i < 80; ++i)
        paragraphs << paragraph(random);
    paragraphs << QString(1200, QLatin1Char(u'W')) << QStringLiteral("a\u2713").repeated(500)
               << QStringLiteral("ord ") + QString(600, QLatin1Char(u'i')) + QStringLiteral(" slut")
               << QString(90, QLatin1Char('i'));
    struct FontCase {
        QString family;
        int pixels;
        bool italic;
    };
    const FontCase fonts[] = {{QStringLiteral("MS Sans Serif"), 11, false},
                              {QStringLiteral("Arial"), 13, true},
                              {QStringLiteral("Courier New"), 16, false}};
    int stretches = 0;
    for (const FontCase& fc : fonts) {
        QFont font = pixelFont(fc.family, fc.pixels);
        font.setItalic(fc.italic);
        memo->setFont(font);
        memo->setLines(paragraphs);
        const QFont used = memo->document()->defaultFont();
        const QTextOption option = memo->document()->defaultTextOption();
        ASSERT_EQ(option.wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        int index = 0;
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next(), ++index) {
            const QList<QTextLayout::FormatRange> formats = FallbackFormatter::formatsOf(b);
            for (const qreal width : {6.0, 129.0, 269.0, 584.0}) {
                if (width < 10 && index % 8 != 0)
                    continue;  // narrower than a letter: Qt's own way is slow, a few suffice
                const std::vector<WrappedLine> expected = qtLines(b.text(), used, option, formats, width);
                const std::vector<WrappedLine> got = wrapParagraph(b.text(), used, option, formats, width);
                if (describe(got) != describe(expected)) {
                    std::size_t k = 0;
                    while (k < got.size() && k < expected.size() && got[k].start == expected[k].start &&
                           got[k].length == expected[k].length)
                        ++k;
                    const int from = k < expected.size() ? expected[k].start : 0;
                    std::string near;
                    for (int i = std::max(0, from - 4); i < std::min<int>(b.text().size(), from + 12); ++i)
                        near += (i == from ? "|" : " ") + std::to_string(b.text()[i].unicode());
                    ADD_FAILURE() << toStd(fc.family) << " paragraph " << index << " width " << width << ": line " << k
                                  << " is " << (k < got.size() ? got[k].start : -1) << "+"
                                  << (k < got.size() ? got[k].length : -1) << ", Qt's "
                                  << (k < expected.size() ? expected[k].start : -1) << "+"
                                  << (k < expected.size() ? expected[k].length : -1) << "; characters" << near;
                    return;
                }
                stretches += b.text().size() > 200 && expected.size() > 3 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(stretches, 50) << "the family holds long paragraphs";
    // Other ways of wrapping are Qt's alone.
    QTextOption words;
    words.setWrapMode(QTextOption::WordWrap);
    const QString text = QStringLiteral("ord ") + QString(300, QLatin1Char('W'));
    EXPECT_EQ(describe(wrapParagraph(text, memo->font(), words, {}, 100)),
              describe(qtLines(text, memo->font(), words, {}, 100)));
}
