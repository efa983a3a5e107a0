/*
 * Checks the window TInformation, its text, its printing and its web button, against a recording
 * printer that keeps jobs, pages and drawn texts for comparison. The printer has fixed measures,
 * so margins, line step and positions are known numbers. Tests fill the text, choose a font with
 * Button3, print with Button2 and then read rec. Printing depends on two font states: the line
 * step comes from the font the printer has before the print, while the text is drawn in the
 * window's own font.
 */
#include "platform/print/Printer.h"
#include "platform/system/Shell.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Info.h"
#include "core/Settings.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::platform;
using sitrel::test::RecordingPrinter;

namespace {

// Expected for both refusals below, the one for a font that is too large and the one for a line
// step that leaves no room on the page.
const QString TooSmall = QStringLiteral("För liten skrivyta. Välj mindre tecken.");

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTestMode(true);
        clearDialogLog();
        clearScript();
        // 10 pixels per millimetre both ways; 12 points give a line step of
        // round(f + f/6) with f = 12 * 10 / 2.54, that is 55; margins 200 and 400.
        rec = printers.install(4000, 2540, 200, 254, 600);
        // With 12 points f is 47.24 and f/6 is 7.87, together 55.11, so a test that wants the step
        // 55 needs this size on the printer before it prints.
        printer().setFontSize(12);
        window = std::make_unique<TInformation>();
    }

    // The numbers make a lost, repeated or misplaced line visible in the recorded texts.
    void setNumberedLines(int n)
    {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("rad %1").arg(i);
        window->Info->setLines(lines);
    }

    // Members are destroyed in reverse order, so the window goes before the printer object it was
    // tested with. rec is a plain pointer and is not deleted here.
    RecordingPrinter printers;
    RecordingCanvas* rec = nullptr;
    std::unique_ptr<TInformation> window;
};

TEST_F(InfoTest, PrintGoesOnOverPagesWithoutABlankPageAtTheEnd)
{
    // 100 lines need a third, partly filled page. 78 lines fill two pages exactly, where a page
    // break after the last line would give a blank third. 5 lines fit on one page.
    struct Case {
        int lines;
        std::vector<int> perPage;
    };
    // 39 lines per page: round((2540 - 2 * 200) / 55).
    for (const Case& c : {Case{100, {39, 39, 22}}, Case{78, {39, 39}}, Case{5, {5}}}) {
        SCOPED_TRACE(c.lines);
        // The same recorder serves all the cases, so the job and the texts of the case before must
        // go before the counts below can hold.
        rec->texts.clear();
        rec->jobs.clear();
        // The step follows the printer's font before the print; the print
        // leaves the dialog's font on the printer.
        printer().setFontSize(12);
        setNumberedLines(c.lines);
        QTest::mouseClick(window->Button2, Qt::LeftButton);

        ASSERT_EQ(rec->jobs.size(), 1u);
        EXPECT_TRUE(rec->jobs[0].ended);
        EXPECT_EQ(rec->jobs[0].pages, int(c.perPage.size()));
        ASSERT_EQ(rec->texts.size(), std::size_t(c.lines));
        // n runs on through the whole text while t starts again on each page.
        int n = 0;
        for (std::size_t page = 0; page < c.perPage.size(); ++page) {
            for (int t = 0; t < c.perPage[page]; ++t, ++n) {
                const auto& text = rec->texts[n];
                EXPECT_EQ(text.page, int(page) + 1);
                EXPECT_EQ(text.text, QStringLiteral("rad %1").arg(n + 1));
                EXPECT_EQ(text.x, 400);
                // The first line of a page lies at the upper margin and the 39th at 200 + 38 * 55
                // = 2290.
                EXPECT_EQ(text.y, 200 + t * 55);
            }
        }
    }
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(InfoTest, PrintUsesTheDialogFontAndCancelStillGivesItToThePrinter)
{
    setNumberedLines(2);
    // The answer is for the font dialog. Even when it is cancelled the window gives its present
    // font to the printer, so the size goes from the 12 of the fixture to 8.
    pushAnswer(Answer::Cancel);
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    // MS Sans Serif 11 pixels is 8 points on screen; at 600 dpi 67 pixels.
    EXPECT_EQ(printer().font().name, mapFontFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(printer().fontSize(), 8);

    pushFontAnswer(pixelFont(QStringLiteral("Arial"), 16, true));
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_EQ(printer().font().name, mapFontFamily(QStringLiteral("Arial")));
    // 16 pixels at 96 to the inch are 16 * 72 / 96 = 12 points.
    EXPECT_EQ(printer().fontSize(), 12);
    EXPECT_TRUE(printer().font().bold);

    QTest::mouseClick(window->Button2, Qt::LeftButton);
    ASSERT_EQ(rec->texts.size(), 2u);
    EXPECT_EQ(rec->texts[0].font.name, mapFontFamily(QStringLiteral("Arial")));
    EXPECT_TRUE(rec->texts[0].font.bold);
}

TEST_F(InfoTest, FontTooLargeForTheSampleLineRefusesToPrint)
{
    setNumberedLines(3);
    // 60 pixels are 45 points by the same reckoning.
    pushFontAnswer(pixelFont(QStringLiteral("Arial"), 60));
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    // The refusal comes before the job is started, so there is neither a job nor any text.
    EXPECT_TRUE(rec->jobs.empty());
    EXPECT_TRUE(rec->texts.empty());
    EXPECT_EQ(shownTexts(), QStringList{TooSmall});
}

// With 2000 points f is 7874 and the step about 9186. The height of 2140 divided by that is 0.23,
// which rounds to no lines per page, and a loop that prints no line on a page would never reach
// the end of the text.
TEST_F(InfoTest, PageThatHoldsNoLineRefusesInsteadOfLooping)
{
    // The line step comes from the printer's previous font: far larger than the page.
    printer().setFontSize(2000);
    setNumberedLines(3);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_TRUE(rec->jobs.empty());
    EXPECT_EQ(shownTexts(), QStringList{TooSmall});
}

TEST_F(InfoTest, NoPrinterPrintsNothing)
{
    rec->setAvailable(false);
    setNumberedLines(3);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_TRUE(rec->jobs.empty());
    // Only the number of messages is checked, not the wording.
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(InfoTest, WebButtonOpensTheMakersAddress)
{
    // Recording is switched on before the click, so that the request can be read from the shell
    // log.
    setShellRecording(true);
    clearShellLog();
    const QString web = qs(settings::webAddress());
    EXPECT_EQ(window->Button4->text(), QStringLiteral("Till ") + web);
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    ASSERT_EQ(shellLog().size(), 1u);
    EXPECT_EQ(shellLog()[0].kind, ShellAction::Kind::OpenUrl);
    EXPECT_EQ(shellLog()[0].target, web);
}

TEST_F(InfoTest, TextNeverAsksForRaisedRightsAndSaysWhereTheManualIs)
{
    const QStringList text = window->Info->lines();
    EXPECT_EQ(text, KommaIgangText());
    // The sentence on the manual's place has its subject, on screen and in print.
    const QStringList manual = {QStringLiteral("För att kunna använda programmet behöver du manualen."),
                                QStringLiteral("Den finns på vår webbplats: ") + qs(settings::webAddress())};
    const qsizetype at = text.indexOf(manual[0]);
    // indexOf gives -1 when the line is missing; the ASSERT stops there, before that value is used
    // as a position.
    ASSERT_GE(at, 0);
    EXPECT_EQ(text.mid(at, 2), manual);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QStringList printed;
    // The texts are gathered over all pages, so the comparison holds wherever the page breaks
    // fall.
    for (const auto& t : rec->texts)
        printed << t.text;
    EXPECT_EQ(printed, text);
    for (const QString& line : text) {
        // The stem without its ending catches several forms of the word, in upper or lower case.
        EXPECT_FALSE(line.contains(QStringLiteral("administrat"), Qt::CaseInsensitive)) << toStd(line);
        EXPECT_FALSE(line.contains(QStringLiteral("Egenskaper"), Qt::CaseInsensitive)) << toStd(line);
    }
}

TEST_F(InfoTest, TillbakaClosesAndTheWindowLooksRight)
{
    // Shown modeless, since a modal call would hold the test here until the window was closed.
    window->showModeless();
    ASSERT_TRUE(window->isVisible());
    window->grab().save(sitrel::test::shotFile("web-TInformation.png"));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
