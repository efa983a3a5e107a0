/*
 * Draws one fixed two-page job and checks it on two canvases: a recording one, whose stored texts,
 * lines and fonts are compared value by value, and a printer canvas that writes a real PDF. The
 * same helper feeds both, so a change to the job changes what both tests must expect. Other tests
 * cover page size, text measuring and replacing the program-wide printer.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Printer.h"

using namespace sitrel::platform;

namespace {
void printSmallJob(Canvas& c)
{
    c.setTitle(QStringLiteral("Sitrel V5 system"));
    c.setFontName(QStringLiteral("Courier New"));
    c.setFontSize(10);
    c.setFontStyle(true);
    c.beginDoc();
    c.textOut(100, 200, QStringLiteral("Avd 1"));
    c.setPenWidth(3);
    c.moveTo(0, 0);
    c.lineTo(500, 0);
    c.lineTo(500, 300);
    c.newPage();
    // The font changes between the two texts, so the recording test can tell that each text keeps
    // the font it was drawn with, not the canvas's last one.
    c.setFontHeight(40);
    c.setFontStyle(false, true);
    c.textOut(10, 20, QStringLiteral("Sida två"));
    c.rectangle(0, 0, 100, 50);
    c.endDoc();
}
}  // namespace

TEST(Printer, RecordingCanvasRecordsAJob)
{
    RecordingCanvas c;
    printSmallJob(c);
    ASSERT_EQ(c.jobs.size(), 1u);
    EXPECT_EQ(c.jobs[0].title, QStringLiteral("Sitrel V5 system"));
    EXPECT_EQ(c.jobs[0].pages, 2);
    EXPECT_TRUE(c.jobs[0].ended);
    ASSERT_EQ(c.texts.size(), 2u);
    EXPECT_EQ(c.texts[0].text, QStringLiteral("Avd 1"));
    EXPECT_EQ(c.texts[0].page, 1);
    EXPECT_EQ(c.texts[0].x, 100);
    EXPECT_EQ(c.texts[0].y, 200);
    EXPECT_EQ(c.texts[0].font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(c.texts[0].font.height, 83);  // 10 points at 600 dpi
    EXPECT_TRUE(c.texts[0].font.bold);
    EXPECT_EQ(c.texts[1].page, 2);
    EXPECT_EQ(c.texts[1].font.height, 40);
    EXPECT_TRUE(c.texts[1].font.italic);
    EXPECT_FALSE(c.texts[1].font.bold);
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[1].x1, 500);
    // The second line starts at (500, 0), where the first lineTo ended, without a moveTo between
    // them.
    EXPECT_EQ(c.lines[1].y1, 0);
    EXPECT_EQ(c.lines[1].y2, 300);
    EXPECT_EQ(c.lines[1].penWidth, 3);
    ASSERT_EQ(c.rects.size(), 1u);
    // Jobs are indexed from 0, but pages count from 1.
    EXPECT_EQ(c.pageTexts(0, 2), QStringList{QStringLiteral("Sida två")});
    // Font, pen and orientation stay for the next job.
    EXPECT_EQ(c.penWidth(), 3);
    EXPECT_EQ(c.fontHeight(), 40);
    // The size is derived from the height: 40 * 72 / 600 = 4.8 points, rounded to 5.
    EXPECT_EQ(c.fontSize(), 5);
}

TEST(Printer, PageSizeFollowsOrientationAndTextIsMeasured)
{
    RecordingCanvas c(4760, 6779, 201, 287, 600);
    EXPECT_EQ(c.orientation(), Orientation::Portrait);
    EXPECT_EQ(c.pageWidth(), 4760);
    c.setOrientation(Orientation::Landscape);
    // Landscape swaps the sides in pixels and in millimetres, so 6779 goes with 287.
    EXPECT_EQ(c.pageWidth(), 6779);
    EXPECT_EQ(c.pageWidthMm(), 287);
    c.setFontName(QStringLiteral("Arial"));
    c.setFontHeight(50);
    const int w1 = c.textWidth(QStringLiteral("W"));
    EXPECT_GT(w1, 20);
    EXPECT_GT(c.textWidth(QStringLiteral("WWWW")), 3 * w1);
    EXPECT_GE(c.textHeight(QStringLiteral("W")), 50);
    // A screen font carries its point size to the printer.
    QFont screen(QStringLiteral("Arial"));
    screen.setPointSize(12);
    c.setFont(screen);
    EXPECT_EQ(c.fontSize(), 12);
    // 12 points at 600 dpi: 12 * 600 / 72 = 100 pixels.
    EXPECT_EQ(c.fontHeight(), 100);
}

TEST(Printer, TestsCanReplaceTheProgramPrinterAndSayNoPrinter)
{
    auto rec = std::make_unique<RecordingCanvas>();
    // Ownership moves away below, so this pointer is kept to compare addresses while the canvas is
    // installed.
    RecordingCanvas* raw = rec.get();
    raw->setAvailable(false);
    setPrinterForTests(std::move(rec));
    EXPECT_FALSE(printerInstalled());
    EXPECT_EQ(&printer(), raw);
    EXPECT_EQ(realPrinter(), nullptr);
    // Ends the replacement, which would otherwise outlast this test because it is program-wide.
    setPrinterForTests(nullptr);
    EXPECT_NE(realPrinter(), nullptr);
}

TEST(Printer, PrintsToAPdfFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("utskrift.pdf"));
    QPrinterCanvas c;
    c.setPdfFile(path);
    EXPECT_TRUE(c.isAvailable());
    EXPECT_EQ(c.dpi(), 600);
    EXPECT_GT(c.pageWidth(), 4000);
    EXPECT_GT(c.pageWidthMm(), 150);
    // Pixels per millimetre as the print paths compute it: near 600 / 25.4.
    EXPECT_NEAR(double(c.pageWidth()) / c.pageWidthMm(), 600 / 25.4, 0.3);
    printSmallJob(c);
    EXPECT_FALSE(c.printing());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The character after "/Page" matters: without it the page tree's "/Type /Pages" would be
    // counted as a page.
    EXPECT_GE(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page ") +
                  data.count("/Type /Page/"),
              1);
}
