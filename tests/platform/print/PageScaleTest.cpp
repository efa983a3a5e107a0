// The page scale every printout reckons in: pixels per whole millimetre,
// lengths rounded half to even, a font's height and line step; and what each
// of the eight printouts does with a page that reports no millimetres.
#include "platform/print/CanvasTarget.h"
#include "platform/print/PageScale.h"
#include "platform/print/Printer.h"
#include "core/Globals.h"
#include "core/InfoPrint.h"
#include "coupons/RowSpread.h"
#include "startlists/StartListPrint.h"
#include "startlists/StartListTexts.h"
#include "startlists/StartListWindowPrint.h"
#include "output/PaperCoupon.h"
#include "output/Printout.h"
#include "grading/GradingFixture.h"
#include "grading/GradingPrint.h"
#include "grading/LedgerPrint.h"
#include "support/TableSystems.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace sitrel {
namespace {

using platform::CanvasTarget;
using platform::PageScale;
using platform::RecordingCanvas;

TEST(PageScale, ReckonsInPixelsPerWholeMillimetre)
{
    // A4 at 600 dpi: 7016 pixels over 297 mm, not 600 / 25.4.
    const PageScale a4(4961, 7016, 210, 297);
    EXPECT_TRUE(a4.measured());
    EXPECT_NEAR(a4.perMmV(), 23.623, 0.001);
    EXPECT_NEAR(a4.perMmH(), 23.624, 0.001);
    EXPECT_NEAR(a4.fontHeight(10), 93.004, 0.001);
    EXPECT_EQ(a4.lineStep(10), 109);  // round(93.004 + 15.501)
    EXPECT_EQ(a4.mmV(10), 236);
    EXPECT_EQ(a4.mmH(15), 354);

    // 2.5 pixels a millimetre down, 1.5 across: halves go to the even pixel.
    const PageScale halves(15, 25, 10, 10);
    EXPECT_EQ(halves.mmV(1), 2);
    EXPECT_EQ(halves.mmV(3), 8);
    EXPECT_EQ(halves.mmH(1), 2);
    EXPECT_EQ(halves.mmH(5), 8);  // 7.5
}

// Lines a page holds: by the pitch, whole lines only (the start lists, the
// ledger, the system printout's spacings), or by the whole-pixel step to the
// nearest (the getting-started text, the grading, the own text).
TEST(PageScale, CountsTheLinesAPageHolds)
{
    const PageScale a4(4961, 7016, 210, 297);
    // (7016 - 2 x 236) / 108.504: 60.3 lines.
    EXPECT_EQ(a4.linesIn(7016 - 2 * 236, 10), 60);
    EXPECT_EQ(a4.linesIn(7016, 0), 0) << "a font of no height";

    struct Case {
        double height, pitch;
        int whole;
    };
    const Case byPitch[] = {
        {600, 100, 6},
        {599.9, 100, 5},
        {0, 100, 0},
        {-150, 100, -1},
        {600, 0, 0},
        {600, -100, 0},
        {1e12, 1e-3, std::numeric_limits<int>::max()},
        {651, 108.5, 6},  // a pitch that is not a whole pixel
    };
    for (const Case& c : byPitch)
        EXPECT_EQ(PageScale::wholeLines(c.height, c.pitch), c.whole) << c.height << " / " << c.pitch;

    struct Step {
        int height, step, nearest;
    };
    const Step byStep[] = {
        {650, 100, 6}, {651, 100, 7}, {750, 100, 8},  // 6.5 and 7.5: halves to the even count
        {0, 55, 0},    {-55, 55, -1}, {600, 0, 0},   {600, -5, 0},
    };
    for (const Step& c : byStep)
        EXPECT_EQ(PageScale::nearestLines(c.height, c.step), c.nearest) << c.height << " / " << c.step;
}

TEST(PageScale, APageWithoutMillimetresIsUnmeasuredAndReckonedAtOneMillimetre)
{
    for (const auto& [wMm, hMm] : {std::pair{0, 297}, std::pair{210, 0}, std::pair{0, 0}, std::pair{-3, 297}}) {
        SCOPED_TRACE(std::to_string(wMm) + " x " + std::to_string(hMm));
        const PageScale s(4961, 7016, wMm, hMm);
        EXPECT_FALSE(s.measured());
        EXPECT_DOUBLE_EQ(s.perMmH(), wMm > 0 ? 4961.0 / wMm : 4961.0);
        EXPECT_DOUBLE_EQ(s.perMmV(), hMm > 0 ? 7016.0 / hMm : 7016.0);
    }
}

// ---- the eight printouts on a page without millimetres ----

// What a printout does with such a page (platform/print/PageScale.h).
enum class Answer {
    NothingDrawn,          // refused before any job
    JobAborted,            // refused as too small after the job began
    DrawnAtOneMillimetre,  // printed as on a page of one millimetre that side
};

struct Printout {
    const char* name;
    Answer answer;
    // Lays the printout's input and prints it; true when it printed.
    std::function<bool(RecordingCanvas&)> print;
};

struct Side {
    const char* name;
    int widthMm, heightMm;
};

void PrintTo(const Printout& p, std::ostream* os) { *os << p.name; }
void PrintTo(const Side& s, std::ostream* os) { *os << s.name; }

constexpr int WidthPx = 4961, HeightPx = 7016, WidthMm = 210, HeightMm = 297;

void startLists()
{
    StartlistaRubrik = "Solvalla";
    HamtadTid = "lör 10:15";
    for (int L = 1; L <= 7; ++L) {
        PropRader[L][1] = "V65 Avd " + std::to_string(L);
        for (int n = 1; n <= 15; ++n) {
            HastFinns[L][n] = n <= 10 ? 1 : 0;
            StartStruken[L][n] = 0;
            HastNamn[L][n] = "Häst " + std::to_string(L) + "-" + std::to_string(n);
            Radplats[L][n] = n <= 10 ? n : 0;
            OddsTal[L][n] = 10 * n;
            StreckProcent[L][n] = n;
        }
    }
}

const Printout Printouts[] = {
    {"Ledger", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         CanvasTarget t(c);
         LedgerCells cells;
         cells[ledgerIndex(1, 1)] = "2024-05-04";
         cells[ledgerIndex(1, 5)] = "rad 1";
         return printLedger(t, cells, 12, {"Courier New", t.pointsToDevicePixels(12)}, {}) ==
                LedgerPrintOutcome::Printed;
     }},
    {"StartList", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         test::freshTables();
         startLists();
         c.setFontSize(10);
         CanvasTarget t(c);
         return printStartList(t, 10, false, {}) == StartListPrintOutcome::Printed;
     }},
    {"StartListWindow", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         test::freshTables();
         startLists();
         c.setFontSize(10);
         CanvasTarget t(c);
         return printStartListWindow(t, 10, {true, true, true, true}) == StartListWindowPrintOutcome::Printed;
     }},
    {"Info", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         c.setFontSize(12);
         CanvasTarget t(c);
         return printInfoLines(t, 12, {QStringLiteral("rad 1"), QStringLiteral("rad 2")});
     }},
    {"Grading", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         test::freshTables();
         test::groupCouponOfA({{{}, {1, 2}, {3}, {4, 5, 6}, {7}, {8}}});
         test::winners({2, 3, 5, 7, 8});
         gradeSystem();
         c.setFontSize(12);
         CanvasTarget t(c);
         return printGradingResult(t, 12) == GradingPrintOutcome::Printed;
     }},
    {"RowSpread", Answer::JobAborted,
     [](RecordingCanvas& c) {
         SpreadCells cells{};
         for (auto& leg : cells)
             for (auto& cell : leg)
                 cell = "-";
         CanvasTarget t(c);
         t.setFont({"Arial", t.pointsToDevicePixels(10)});
         bool tooSmall = false;
         const bool printed =
             printRowSpread(t, {"Arial", t.pointsToDevicePixels(8)}, true, true, cells, [&] { tooSmall = true; });
         EXPECT_EQ(tooSmall, !printed);
         return printed;
     }},
    {"SystemPrintout", Answer::NothingDrawn,
     [](RecordingCanvas& c) {
         initialiseTables();
         test::exampleCouponSystem();
         UtskriftVal v;
         v.tmarginal = v.bmarginal = 10;  // no side margins: the page's width alone is asked
         CanvasTarget t(c);
         return printSystem(t, v, {}, {}) == UtskriftUtfall::Utskriven;
     }},
    {"PaperCoupon", Answer::DrawnAtOneMillimetre,
     [](RecordingCanvas& c) {
         initialiseTables();
         test::exampleCouponSystem();
         ReservLage = 2;
         CanvasTarget t(c);
         KupongUtskrift job;
         job.from = job.to = job.total = 1;
         job.font = {"Arial", t.pointsToDevicePixels(10)};
         return printPaperCoupons(t, job);
     }},
};

const Side Sides[] = {{"NoneAcross", 0, HeightMm}, {"NoneDown", WidthMm, 0}, {"Neither", 0, 0}};

class PageWithoutMillimetres : public ::testing::TestWithParam<std::tuple<Printout, Side>> {};

TEST_P(PageWithoutMillimetres, EachPrintoutGivesItsDeclaredAnswer)
{
    const auto& [printout, side] = GetParam();
    // The same page with its millimetres prints, so an answer below is the
    // missing millimetres' alone.
    RecordingCanvas whole(WidthPx, HeightPx, WidthMm, HeightMm, 600);
    ASSERT_TRUE(printout.print(whole));
    ASSERT_FALSE(whole.texts.empty() && whole.lines.empty());

    RecordingCanvas page(WidthPx, HeightPx, side.widthMm, side.heightMm, 600);
    const bool printed = printout.print(page);
    switch (printout.answer) {
    case Answer::NothingDrawn:
        EXPECT_FALSE(printed);
        EXPECT_TRUE(page.jobs.empty());
        break;
    case Answer::JobAborted:
        EXPECT_FALSE(printed);
        ASSERT_EQ(page.jobs.size(), 1u);
        EXPECT_TRUE(page.jobs[0].aborted);
        break;
    case Answer::DrawnAtOneMillimetre: {
        EXPECT_TRUE(printed);
        RecordingCanvas oneMm(WidthPx, HeightPx, side.widthMm > 0 ? side.widthMm : 1,
                              side.heightMm > 0 ? side.heightMm : 1, 600);
        ASSERT_TRUE(printout.print(oneMm));
        ASSERT_EQ(page.texts.size(), oneMm.texts.size());
        for (std::size_t i = 0; i < page.texts.size(); ++i) {
            EXPECT_EQ(page.texts[i].text, oneMm.texts[i].text);
            EXPECT_EQ(page.texts[i].x, oneMm.texts[i].x);
            EXPECT_EQ(page.texts[i].y, oneMm.texts[i].y);
        }
        ASSERT_EQ(page.lines.size(), oneMm.lines.size());
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            EXPECT_EQ(page.lines[i].x1, oneMm.lines[i].x1);
            EXPECT_EQ(page.lines[i].y1, oneMm.lines[i].y1);
            EXPECT_EQ(page.lines[i].y2, oneMm.lines[i].y2);
        }
        // Reckoned at one millimetre, the coupon's origin lies past that side.
        const RecordingCanvas::Line& first = page.lines.front();
        EXPECT_TRUE((side.widthMm == 0 && first.x1 > WidthPx) || (side.heightMm == 0 && first.y1 > HeightPx));
        return;
    }
    }
    EXPECT_TRUE(page.texts.empty());
    EXPECT_TRUE(page.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(EightPrintouts, PageWithoutMillimetres,
                         ::testing::Combine(::testing::ValuesIn(Printouts), ::testing::ValuesIn(Sides)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace sitrel
