// The start-list printout's layout on the recording canvas: the page head,
// the legs in blocks side by side and on new pages, the leg heading's bold
// first ten characters, the right-aligned columns, and a page too small.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "core/Globals.h"
#include "startlists/StartListPrint.h"
#include "support/RecordingPrinter.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sitrel {
namespace {

using platform::RecordingCanvas;
using test::drawnText;

class StartListPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartlistaRubrik = "Solvalla";
        HamtadTid = "lör 10:15";
        for (int leg = 1; leg <= 8; ++leg)
            for (int j = 1; j <= 15; ++j) {
                HastFinns[leg][j] = 0;
                StartStruken[leg][j] = 0;
                HastNamn[leg][j].clear();
            }
        // Twelve horses in each of legs 1 to 6.
        for (int leg = 1; leg <= 6; ++leg) {
            PropRader[leg][1] = "V65 Avd " + std::to_string(leg) + " Bana " + std::to_string(leg);
            for (int k = 2; k <= 5; ++k)
                PropRader[leg][k] = "Prop " + std::to_string(leg) + "." + std::to_string(k);
            for (int j = 1; j <= 12; ++j) {
                HastFinns[leg][j] = 1;
                HastNamn[leg][j] = "Häst " + std::to_string(leg) + "-" + std::to_string(j);
                OddsTal[leg][j] = 10 * j;
                StreckProcent[leg][j] = j;
            }
        }
        StartStruken[2][3] = 1;
    }

    // Prints on a canvas of the given size; returns whether it printed.
    bool print(RecordingCanvas& canvas, double points, bool prop, int* narrowCalls = nullptr)
    {
        canvas.setFontSize(static_cast<int>(points));
        platform::CanvasTarget target(canvas);
        return printStartList(target, points, prop, [narrowCalls] {
                   if (narrowCalls)
                       ++*narrowCalls;
               }) == StartListPrintOutcome::Printed;
    }
};

TEST_F(StartListPrint, HeadsThePageAndRightAlignsNumbersOddsAndStakes)
{
    RecordingCanvas canvas;
    ASSERT_TRUE(print(canvas, 10, false));
    ASSERT_EQ(canvas.jobs.size(), 1u);
    EXPECT_TRUE(canvas.jobs[0].ended);
    const QStringList page = canvas.pageTexts(0, 1);
    ASSERT_GE(page.size(), 4);
    EXPECT_EQ(page[0], QStringLiteral("Solvalla"));
    EXPECT_EQ(page[1], QStringLiteral("lör 10:15"));
    EXPECT_EQ(page[2], QStringLiteral("Odds"));
    EXPECT_EQ(page[3], QStringLiteral("Streck"));

    // The scratched horse shows "Struken" where its odds stand, ending where
    // the odds of the others end; the stakes end together with " %".
    const auto* scratched = drawnText(canvas, QStringLiteral("Struken"));
    const auto* odds = drawnText(canvas, QStringLiteral("120"));
    ASSERT_TRUE(scratched && odds);
    EXPECT_EQ(scratched->x + canvas.textWidth(QStringLiteral("Struken")),
              odds->x + canvas.textWidth(QStringLiteral("120")));
    const auto* stake1 = drawnText(canvas, QStringLiteral("1 %"));
    const auto* stake12 = drawnText(canvas, QStringLiteral("12 %"));
    ASSERT_TRUE(stake1 && stake12);
    EXPECT_EQ(stake1->x + canvas.textWidth(QStringLiteral("1 %")),
              stake12->x + canvas.textWidth(QStringLiteral("12 %")));
    // The start numbers end together ("12" is no odds or stake here).
    const auto* one = drawnText(canvas, QStringLiteral("1"));
    const auto* twelve = drawnText(canvas, QStringLiteral("12"));
    ASSERT_TRUE(one && twelve);
    EXPECT_EQ(one->x + canvas.textWidth(QStringLiteral("1")), twelve->x + canvas.textWidth(QStringLiteral("12")));
}

TEST_F(StartListPrint, TheLegHeadingsFirstTenCharactersAreBold)
{
    RecordingCanvas canvas;
    ASSERT_TRUE(print(canvas, 10, false));
    const auto* bold = drawnText(canvas, QStringLiteral("V65 Avd 1 "));
    const auto* plain = drawnText(canvas, QStringLiteral("Bana 1"));
    ASSERT_TRUE(bold && plain);
    EXPECT_TRUE(bold->font.bold);
    EXPECT_FALSE(plain->font.bold);
    EXPECT_EQ(plain->y, bold->y);
    EXPECT_FALSE(canvas.font().bold) << "the printer's font is left plain";
    // The plain rest follows the bold part as wide as it is in bold.
    canvas.setFontStyle(true);
    EXPECT_EQ(plain->x, bold->x + canvas.textWidth(QStringLiteral("V65 Avd 1 ")));
}

TEST_F(StartListPrint, LegsThatDoNotFitGoToTheNextBlockThenTheNextPage)
{
    struct Case {
        int widthPx;
        double points;
        bool prop;
        int pages;
        int blocksOnFirstPage;
    };
    const Case cases[] = {
        // An A4 page at 10 points holds 57 lines: legs 1 to 3 (14 lines
        // each from line 3) in the first block, legs 4 to 6 in the second.
        {4760, 10, false, 1, 2},
        // With the propositions a leg takes 20 lines: two legs a block.
        {4760, 10, true, 1, 3},
        // Too narrow for a second block: each block starts a new page.
        {2000, 10, true, 3, 1},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(c.widthPx);
        ASSERT_TRUE(print(canvas, c.points, c.prop));
        ASSERT_EQ(canvas.jobs.size(), 1u);
        EXPECT_EQ(canvas.jobs[0].pages, c.pages) << c.widthPx << " " << c.prop;
        int headings = 0;
        for (const auto& t : canvas.texts)
            headings += t.page == 1 && t.text == QStringLiteral("Odds");
        EXPECT_EQ(headings, c.blocksOnFirstPage) << c.widthPx << " " << c.prop;
        // Every leg's heading is printed once.
        for (int leg = 1; leg <= 6; ++leg)
            EXPECT_NE(drawnText(canvas, QStringLiteral("V65 Avd %1 ").arg(leg)), nullptr) << leg;
    }
}

TEST_F(StartListPrint, APageTooSmallForTwentyFiveLinesDrawsNothing)
{
    RecordingCanvas canvas(4760, 2000, 201, 80);
    EXPECT_FALSE(print(canvas, 30, false));
    EXPECT_TRUE(canvas.jobs.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(StartListPrint, ANarrowPageIsSaidOnceAndStillPrinted)
{
    RecordingCanvas canvas(600, 6779, 30, 287);
    int narrow = 0;
    EXPECT_TRUE(print(canvas, 10, false, &narrow));
    EXPECT_EQ(narrow, 1);
    EXPECT_EQ(canvas.jobs.size(), 1u);
}

}  // namespace
}  // namespace sitrel
