#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sitrel::platform;
using sitrel::test::bytesOf;
using sitrel::test::RecordingPrinter;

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
    EXPECT_EQ(c.lines[1].y1, 0);
    EXPECT_EQ(c.lines[1].y2, 300);
    EXPECT_EQ(c.lines[1].penWidth, 3);
    ASSERT_EQ(c.rects.size(), 1u);
    EXPECT_EQ(c.pageTexts(0, 2), QStringList{QStringLiteral("Sida två")});
    // Font, pen and orientation stay for the next job.
    EXPECT_EQ(c.penWidth(), 3);
    EXPECT_EQ(c.fontHeight(), 40);
    EXPECT_EQ(c.fontSize(), 5);
}

TEST(Printer, PageSizeFollowsOrientationAndTextIsMeasured)
{
    RecordingCanvas c(4760, 6779, 201, 287, 600);
    EXPECT_EQ(c.orientation(), Orientation::Portrait);
    EXPECT_EQ(c.pageWidth(), 4760);
    c.setOrientation(Orientation::Landscape);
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
    EXPECT_EQ(c.fontHeight(), 100);
}

// Numbers are measured from each character's advance and each pair's
// kerning once the font is found to adjust nothing else: the width is Qt's
// own measure in every font, size and style, on the recording canvas and on
// a printer's resolution, and for a text with any other character too.
TEST(Printer, ANumbersWidthIsQtsOwnMeasure)
{
    std::vector<QString> texts;
    for (int n = 1; n <= 120; ++n)
        texts.push_back(QString::number(n) + u'.');
    uint32_t seed = 83;
    for (int i = 0; i < 300; ++i) {
        QString s;
        for (int k = 0; k <= i % 10; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t c = (seed >> 8) % 12;
            s += c < 10 ? QChar(u'0' + c) : QChar(u'.');
        }
        texts.push_back(s);
    }
    texts.push_back(QStringLiteral("..."));
    texts.push_back(QStringLiteral("11.11"));
    texts.push_back(QStringLiteral("12 13"));
    texts.push_back(QStringLiteral("1,2"));
    texts.push_back(QStringLiteral("1\u00E92"));

    RecordingCanvas recording(4961, 7016, 210, 297, 600);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinterCanvas pdf;
    pdf.setPdfFile(dir.filePath(QStringLiteral("tal.pdf")));
    const struct {
        Canvas* canvas;
        const QPaintDevice* device;
    } canvases[] = {{&recording, nullptr}, {&pdf, &pdf.qprinter()}};
    for (const auto& [canvas, device] : canvases)
        for (const char* family :
             {"Arial", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "URW Gothic", "Z003", "Nimbus Roman"})
            for (const int height : {9, 50, 83})
                for (const bool bold : {false, true}) {
                    canvas->setFontName(QString::fromLatin1(family));
                    canvas->setFontHeight(height);
                    canvas->setFontStyle(bold);
                    const QFontMetrics qt =
                        device ? QFontMetrics(canvas->qfont(), device) : QFontMetrics(canvas->qfont());
                    for (const QString& t : texts) {
                        ASSERT_EQ(canvas->textWidth(t), qt.horizontalAdvance(t))
                            << family << " " << height << (bold ? " bold " : " ") << toStd(t);
                        // The same text in UTF-8, as the printout measures it.
                        ASSERT_EQ(canvas->utf8TextWidth(toStd(t)), qt.horizontalAdvance(t))
                            << family << " " << height << (bold ? " bold " : " ") << toStd(t) << " (UTF-8)";
                    }
                }
}

TEST(Printer, TestsCanReplaceTheProgramPrinterAndSayNoPrinter)
{
    auto rec = std::make_unique<RecordingCanvas>();
    RecordingCanvas* raw = rec.get();
    raw->setAvailable(false);
    setPrinterForTests(std::move(rec));
    EXPECT_FALSE(printerInstalled());
    EXPECT_EQ(&printer(), raw);
    EXPECT_EQ(realPrinter(), nullptr);
    setPrinterForTests(nullptr);
    EXPECT_NE(realPrinter(), nullptr);
}

// The tests' helper: the last canvas it installed is the printer until the
// helper ends, and then the real one is back; one that installed nothing
// leaves the printer alone.
TEST(Printer, ARecordingPrinterReplacesThePrinterUntilItEnds)
{
    const QPrinterCanvas* real = realPrinter();
    ASSERT_NE(real, nullptr);
    {
        RecordingPrinter unused;
    }
    EXPECT_EQ(realPrinter(), real);
    {
        RecordingPrinter printers;
        const RecordingCanvas* first = printers.install();
        EXPECT_EQ(&printer(), first);
        const RecordingCanvas* second = printers.install(4000, 2540, 200, 254, 600);
        EXPECT_EQ(&printer(), second);
        EXPECT_EQ(printer().pageHeightMm(), 254);
        EXPECT_EQ(realPrinter(), nullptr);
    }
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
    EXPECT_GE(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page ") +
                  data.count("/Type /Page/"),
              1);
}

namespace {
// Each test leaves the program's printer as it found it.
struct NoPrinterMachine : ::testing::Test {
    void SetUp() override
    {
        clearScript();
        clearDialogLog();
        auto canvas = std::make_unique<QPrinterCanvas>(false);
        pdf = canvas.get();
        printers.installCanvas(std::move(canvas));
    }
    void TearDown() override { clearScript(); }
    RecordingPrinter printers;
    QPrinterCanvas* pdf = nullptr;
};

}  // namespace

// Where no printer is installed the PDF printer is the default: every print
// asks for its file (".pdf" added) and writes the pages there; nothing says
// that no printer is installed.
TEST_F(NoPrinterMachine, ThePdfPrinterIsTheDefaultAndAsksForItsFileAtEachPrint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(printerInstalled());
    for (const QString& name : {QStringLiteral("ekonomi"), QStringLiteral("system")}) {
        pushFileAnswer(dir.filePath(name));
        ASSERT_TRUE(readyToPrint());
        EXPECT_EQ(pendingAnswers(), 0);
        printSmallJob(printer());
        EXPECT_TRUE(bytesOf(dir.filePath(name + QStringLiteral(".pdf"))).startsWith("%PDF")) << toStd(name);
    }
    EXPECT_TRUE(shownTexts().isEmpty());
    int asked = 0;
    for (const ShownDialog& d : dialogLog())
        asked += d.kind == DialogKind::SaveFile && d.text.contains(QStringLiteral("*.pdf")) ? 1 : 0;
    EXPECT_EQ(asked, 2);
}

// Cancelling the file, or refusing to write over a file that is there, prints
// nothing and says nothing more.
TEST_F(NoPrinterMachine, CancelOrNoToOverwritePrintsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString there = dir.filePath(QStringLiteral("gammal.pdf"));
    {
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("gammal");
    }
    pushAnswer(Answer::Cancel);
    EXPECT_FALSE(readyToPrint());
    pushFileAnswer(there);
    pushAnswer(Answer::No);
    EXPECT_FALSE(readyToPrint());
    EXPECT_EQ(bytesOf(there), QByteArrayLiteral("gammal"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ska filen gammal.pdf skrivas över?")});
    pushFileAnswer(there);
    pushAnswer(Answer::Yes);
    ASSERT_TRUE(readyToPrint());
    printSmallJob(printer());
    EXPECT_TRUE(bytesOf(there).startsWith("%PDF"));
}

// A choice in the printer dialog ends the asking: the PDF file chosen there
// is printed to as it is.
TEST_F(NoPrinterMachine, AChoiceInThePrinterDialogEndsTheAsking)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pdf->setPdfFile(dir.filePath(QStringLiteral("vald.pdf")));
    pushAnswer(Answer::Ok);
    ASSERT_TRUE(printerDialog(nullptr));
    EXPECT_FALSE(pdf->asksForPdfFile());
    EXPECT_TRUE(readyToPrint());
    EXPECT_EQ(dialogLog().back().kind, DialogKind::Printer);
}

// Where not even a PDF file can be written, the print says so and stops.
TEST(Printer, WithoutAnyPrinterThePrintSaysSo)
{
    clearDialogLog();
    RecordingPrinter printers;
    printers.install()->setAvailable(false);
    EXPECT_FALSE(readyToPrint());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ingen skrivare är installerad.")});
}
