/*
 * Checks the font, unit and colour helpers against fixed expected values. The font tests ask both
 * for the mapped name and for the font Qt really resolves, so they depend on the fonts installed
 * on the machine.
 */
#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/Style.h"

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
        EXPECT_EQ(mapFontFamily(QString::fromUtf8(from)), QString::fromUtf8(to)) << from;
        // The mapped family is really there, so the windows keep their metrics.
        const QFont f = pixelFont(QString::fromUtf8(from), 12);
        // QFontInfo reports the font that was matched, whereas QFont::family() gives back the
        // requested name even when that family is missing.
        EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(to)) << from;
    }
}

TEST(Style, PixelFontKeepsPixelHeightAndStyle)
{
    const QFont f = pixelFont(QStringLiteral("Courier New"), 12, true, true, true, true);
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(QFontInfo(f).pixelSize(), 12);
}

TEST(Style, PointsAndPixelsConvertAt96PerInch)
{
    EXPECT_EQ(pointsToPixels(8), 11);  // 10.67 rounds up
    EXPECT_EQ(pointsToPixels(9), 12);
    EXPECT_EQ(pointsToPixels(10), 13);  // 13.33
    EXPECT_EQ(pixelsToPoints(11), 8);   // 8.25
    EXPECT_EQ(pixelsToPoints(13), 10);  // 9.75
    // The second argument is the resolution: 10 × 600 / 72 = 83.33, rounded to 83.
    EXPECT_EQ(pointsToPixels(10, 600), 83);
}

TEST(Style, NamedColoursAndTheWindowColour)
{
    // Red is in the lowest byte and blue in the highest: 0xE8FFFF has blue 0xE8 = 232, green 255
    // and red 255. Read as RGB, it would be a pale cyan instead of a pale yellow.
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
