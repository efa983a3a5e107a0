// The start-list window's printout on the recording canvas: the room of 25
// lines, a leg that does not fit the rest of a page starting a new one under
// the page heading, the row order, and a scratched horse struck through.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "startlists/StartListTexts.h"
#include "startlists/StartListWindowPrint.h"
#include "support/RecordingPrinter.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace sitrel {
namespace {

using platform::RecordingCanvas;
using test::drawnText;

// 10 pixels a millimetre both ways: margins of 100 pixels; 10 points give a
// line of round(10 * 10 / 2.54 * 7 / 6) = 46 pixels.
constexpr int PageTop = 100;
constexpr int Pitch = 46;

class StartListWindowPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartlistaRubrik = "Solvalla";
        HamtadTid = "lör 10:15";
        // Ten horses in each of legs 1 to 7, in reverse start-number order.
        for (int L = 1; L <= 7; ++L) {
            PropRader[L][1] = "Avd " + std::to_string(L) + " Lopp 5";
            for (int n = 1; n <= 15; ++n) {
                HastFinns[L][n] = n <= 10 ? 1 : 0;
                StartStruken[L][n] = 0;
                HastNamn[L][n] = "Häst " + std::to_string(L) + "-" + std::to_string(n);
                Radplats[L][n] = n <= 10 ? 11 - n : 0;
                OddsTal[L][n] = 100 * L + n;
            }
        }
        StartStruken[2][4] = 1;
    }
};

struct PageCase {
    const char* name;
    int heightPx;
    int heightMm;
    bool printed;
    int pages;
    int legsPerPage;
};

class StartListWindowPages : public StartListWindowPrint, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StartListWindowPages, LegsFillPagesUnderThePageHeading)
{
    const PageCase& pc = GetParam();
    RecordingCanvas canvas(2000, pc.heightPx, 200, pc.heightMm, 600);
    canvas.setFontSize(10);
    platform::CanvasTarget target(canvas);
    StartListWindowColumns columns;
    columns.odds = true;
    const StartListWindowPrintOutcome r = printStartListWindow(target, 10, columns);
    if (!pc.printed) {
        EXPECT_EQ(r, StartListWindowPrintOutcome::TooLittleRoom);
        EXPECT_TRUE(canvas.jobs.empty());
        EXPECT_TRUE(canvas.texts.empty());
        return;
    }
    ASSERT_EQ(r, StartListWindowPrintOutcome::Printed);
    ASSERT_EQ(canvas.jobs.size(), 1u);
    EXPECT_EQ(canvas.jobs[0].title, QStringLiteral("Startlista"));
    EXPECT_TRUE(canvas.jobs[0].ended);
    EXPECT_EQ(canvas.jobs[0].pages, pc.pages);
    for (int page = 1; page <= pc.pages; ++page) {
        const QStringList texts = canvas.pageTexts(0, page);
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], QStringLiteral("Solvalla"));
        EXPECT_EQ(texts[1], QStringLiteral("lör 10:15"));
    }
    // A leg takes its heading, ten horses and a blank line, from line 3.
    for (int L = 1; L <= 7; ++L) {
        const auto* heading = drawnText(canvas, platform::qs("Avd " + std::to_string(L) + " Lopp"));
        ASSERT_NE(heading, nullptr) << L;
        EXPECT_EQ(heading->page, (L - 1) / pc.legsPerPage + 1) << L;
        const int line = 3 + ((L - 1) % pc.legsPerPage) * 12;
        EXPECT_EQ(heading->y, PageTop + line * Pitch) << L;
        // Horse 10 has the first row place, horse 1 the last.
        const auto* first = drawnText(canvas, platform::qs("Häst " + std::to_string(L) + "-10"));
        const auto* last = drawnText(canvas, platform::qs("Häst " + std::to_string(L) + "-1"));
        ASSERT_TRUE(first && last) << L;
        EXPECT_EQ(first->y, PageTop + (line + 1) * Pitch) << L;
        EXPECT_EQ(last->y, PageTop + (line + 10) * Pitch) << L;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, StartListWindowPages,
                         ::testing::Values(
                             // 1120 / 45.9: 24 lines.
                             PageCase{"TwentyFourLines", 1320, 132, false, 0, 0},
                             // 1150 / 45.9: 25 lines, one leg a page.
                             PageCase{"TwentyFiveLines", 1350, 135, true, 7, 1},
                             // 2340 / 45.9: 50 lines, three legs a page.
                             PageCase{"FiftyLines", 2540, 254, true, 3, 3},
                             // A printer that reports no millimetres gives no scale.
                             PageCase{"NoMillimetres", 2540, 0, false, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(StartListWindowPrint, AScratchedHorsesLineIsStruckThroughAndOnlyItsLine)
{
    RecordingCanvas canvas(2000, 2540, 200, 254, 600);
    canvas.setFontSize(10);
    platform::CanvasTarget target(canvas);
    StartListWindowColumns columns;
    columns.odds = true;
    ASSERT_EQ(printStartListWindow(target, 10, columns), StartListWindowPrintOutcome::Printed);
    const auto* struck = drawnText(canvas, QStringLiteral("Häst 2-4"));
    const auto* next = drawnText(canvas, QStringLiteral("Häst 2-3"));
    const auto* odds = drawnText(canvas, QStringLiteral("204"));
    ASSERT_TRUE(struck && next && odds);
    EXPECT_TRUE(struck->font.strikeOut);
    EXPECT_TRUE(odds->font.strikeOut);
    EXPECT_FALSE(next->font.strikeOut);
    EXPECT_EQ(drawnText(canvas, QStringLiteral("Poäng")), nullptr);
    EXPECT_NE(drawnText(canvas, QStringLiteral("Odds")), nullptr);
}

}  // namespace
}  // namespace sitrel
