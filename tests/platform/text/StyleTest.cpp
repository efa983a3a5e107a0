/*
 * Checks the text style helpers: requested font names, sizes and styles become QFont objects, text
 * measured through the helpers agrees with QFontMetrics, and point sizes and packed colours
 * convert as expected. Fonts and measurements are kept between calls, so two of the tests go
 * through their combinations twice to catch an answer that belongs to another request. The family
 * checks ask Qt which font it really resolved, so they depend on the Liberation and DejaVu
 * families being installed on the machine that runs them.
 */
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace sitrel::platform;

TEST(Style, FontFamiliesMapToInstalledFonts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans Condensed"},
        {"MS Sans Serif", "DejaVu Sans Condensed"},
        {"Microsoft Sans Serif", "DejaVu Sans Condensed"},
        {"System", "DejaVu Sans Condensed"},
        {"Liberation Serif", "Liberation Serif"},
    };
    for (auto [from, to] : cases) {
        EXPECT_EQ(mapFontFamily(qs(from)), qs(to)) << from;
        // The mapped family is really there, so the windows keep their metrics.
        const QFont f = pixelFont(qs(from), 12);
        // QFont::family() only echoes the name that was asked for; QFontInfo reports the font Qt
        // matched, so a missing family fails here even though the mapping check above passes.
        EXPECT_EQ(QFontInfo(f).family(), qs(to)) << from;
    }
}

TEST(Style, PixelFontKeepsPixelHeightAndStyle)
{
    // The four flags are bold, italic, underline and strikeout. With all of them true a swapped
    // pair would go unnoticed here; the combination test below tells them apart.
    const QFont f = pixelFont(QStringLiteral("Courier New"), 12, true, true, true, true);
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(QFontInfo(f).pixelSize(), 12);
}

TEST(Style, EveryStyleCombinationKeepsItsOwnFont)
{
    // Fonts are made once and shared: asking in any order, each combination of
    // family, size and style must still come back as asked.
    const QString families[] = {QStringLiteral("Arial"), QStringLiteral("Courier New")};
    // The second round asks for fonts that the first has already made, so it checks what comes
    // back on reuse.
    for (int round = 0; round < 2; ++round)
        for (const QString& family : families)
            for (int size : {11, 12})
                for (int styles = 15; styles >= 0; --styles) {
                    // Each bit of the counter is one style: 5 is binary 0101, so bold and
                    // underline are on while italic and strikeout are off.
                    const bool bold = styles & 1, italic = styles & 2, underline = styles & 4, strike = styles & 8;
                    const QFont f = pixelFont(family, size, bold, italic, underline, strike);
                    EXPECT_EQ(f.family(), mapFontFamily(family));
                    EXPECT_EQ(f.pixelSize(), size);
                    EXPECT_EQ(f.bold(), bold) << styles;
                    EXPECT_EQ(f.italic(), italic) << styles;
                    EXPECT_EQ(f.underline(), underline) << styles;
                    EXPECT_EQ(f.strikeOut(), strike) << styles;
                }
    // QFont::setPixelSize refuses zero and below, so a height of 0 has to be raised to 1 before it
    // reaches Qt.
    EXPECT_EQ(pixelFont(QStringLiteral("Arial"), 0).pixelSize(), 1);  // no height is the smallest
}

TEST(Style, MeasuredTextEqualsTheFontMetricsForEachFontAndText)
{
    // Kept measurements must never answer for another font or text.
    const QString texts[] = {QStringLiteral("15"), QStringLiteral("99999"), QStringLiteral("Ändra från vänster"),
                             QStringLiteral("")};
    for (int round = 0; round < 2; ++round)
        for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Courier")})
            for (int size = 8; size <= 13; ++size)
                for (bool bold : {false, true}) {
                    const QFont f = pixelFont(family, size, bold);
                    const QFontMetrics fm(f);
                    for (const QString& text : texts)
                        EXPECT_EQ(textWidth(f, text), fm.horizontalAdvance(text))
                            << toStd(family) << size << bold << toStd(text);
                    EXPECT_EQ(fontHeight(f), fm.height()) << toStd(family) << size;
                    EXPECT_EQ(fontLeading(f), fm.leading()) << toStd(family) << size;
                }
    // A font given in points is measured as it stands.
    const QFont points = pointFont(QStringLiteral("Arial"), 10);
    EXPECT_EQ(textWidth(points, QStringLiteral("15")), QFontMetrics(points).horizontalAdvance(QStringLiteral("15")));
}

TEST(Style, PointsAndPixelsConvertAt96PerInch)
{
    EXPECT_EQ(pointsToPixels(8), 11);  // 10.67 rounds up
    EXPECT_EQ(pointsToPixels(9), 12);
    EXPECT_EQ(pointsToPixels(10), 13);  // 13.33
    EXPECT_EQ(pixelsToPoints(11), 8);   // 8.25
    EXPECT_EQ(pixelsToPoints(13), 10);  // 9.75
    // The second argument replaces 96 as the dots per inch: 10 * 600 / 72 = 83.33, which rounds to
    // 83.
    EXPECT_EQ(pointsToPixels(10, 600), 83);
}

TEST(Style, NamedColoursAndTheWindowColour)
{
    // Red sits in the lowest byte and blue in the highest: 0xE8FFFF is blue 0xE8 = 232, green 255
    // and red 255.
    EXPECT_EQ(colorFromBgr(0xE8FFFF), QColor(255, 255, 232));
    EXPECT_EQ(clWindowColor, QColor(255, 255, 232));
    EXPECT_EQ(clFuchsia, QColor(255, 0, 255));
    EXPECT_EQ(clSilver, QColor(192, 192, 192));
    EXPECT_EQ(clLime, QColor(0, 255, 0));
    EXPECT_EQ(clAqua, QColor(0, 255, 255));
    EXPECT_EQ(clYellow, QColor(255, 255, 0));
    EXPECT_EQ(clMaroon, QColor(128, 0, 0));
    EXPECT_EQ(colorFromBgr(0x0000FF), clRed);
}
