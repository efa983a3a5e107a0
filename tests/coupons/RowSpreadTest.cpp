// The row spread before and after the coupon reduction, its four views and
// its printout, and the window opened from the reduction window.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "coupons/RowSpread.h"
#include "coupons/SekupE.h"
#include "coupons/Streckford.h"
#include "groups/GroupCoupons.h"
#include "support/RecordingPrinter.h"
#include "CouponWindows.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace sitrel;
using namespace sitrel::test;
using platform::CanvasTarget;
using platform::RecordingCanvas;

namespace {

// Two horse coupons: leg 1 {1,2} and {3}, every other leg {1}.
void twoHorseCoupons()
{
    builtCoupons({2, 1});
    RadTabell[1][1] = 0b11;
    RadTabell[1][2] = 0b100;
    for (int c = 1; c <= 2; ++c)
        for (int L = 2; L <= 7; ++L)
            RadTabell[L][c] = 1;
    RaderPerHast[1][1] = 1;
    RaderPerHast[1][2] = 1;
    RaderPerHast[1][3] = 1;
    for (int L = 2; L <= 7; ++L)
        RaderPerHast[L][1] = 3;
}

}  // namespace

TEST_F(CouponsTest, SpreadViewsBeforeAndAfter)
{
    for (bool fore : {true, false})
        for (bool antal : {true, false})
            EXPECT_EQ(spreadCellText(fore, antal, 1, 1), "-");
    twoHorseCoupons();
    EXPECT_EQ(spreadCellText(true, true, 1, 3), "1");
    EXPECT_EQ(spreadCellText(true, false, 1, 3), "33 %");
    EXPECT_EQ(spreadCellText(true, false, 6, 1), "100 %");
    EXPECT_EQ(spreadCellText(true, true, 6, 2), "-");
    // Take the second coupon out: start number 3 has no rows after.
    toggleCoupon(2);
    int complaints = 0;
    beraknaFordelningEfter([](uint8_t) { return 0u; }, [&] { ++complaints; });
    EXPECT_EQ(complaints, 0);
    EXPECT_EQ(spreadCellText(false, true, 1, 3), "-");
    EXPECT_EQ(spreadCellText(false, false, 1, 3), "0 %");
    EXPECT_EQ(spreadCellText(false, false, 1, 1), "50 %");
    EXPECT_EQ(spreadCellText(false, true, 6, 1), "2");
    // A coupon whose legs no longer multiply to its rows is reported and shared out.
    RaderPerKupong[1] = 4;
    beraknaFordelningEfter([](uint8_t) { return 0u; }, [&] { ++complaints; });
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(RaderPerHastEfterReducering[1][1], 2);
    // No total to divide by: "-".
    RaderISystemet = 0;
    EXPECT_EQ(spreadCellText(false, false, 1, 1), "-");
}

// Group coupons play every start number that Rank puts in one of their
// groups at the time the table is computed.
TEST_F(CouponsTest, GroupCouponsSpreadTheStartNumbersOfTheirGroups)
{
    auto mark = [](int L, int n, int g) {
        Rank[L][0][n] = static_cast<uint8_t>(g);
        Rank[L][g][n] = 1;
        ++Rank[L][g][0];
    };
    // Leg 1: A {1, 2}, B {3}, C {4}; leg 2: A {5}, B {6, 7}; legs 3..5: A {1}.
    mark(1, 1, 1);
    mark(1, 2, 1);
    mark(1, 3, 2);
    mark(1, 4, 3);
    mark(2, 5, 1);
    mark(2, 6, 2);
    mark(2, 7, 2);
    for (int L = 3; L <= 5; ++L)
        mark(L, 1, 1);
    // Coupon 1: AB x B = {1,2,3} x {6,7}; coupon 2: C x AB = {4} x {5,6,7};
    // coupon 3 (taken out): ABCD x A.
    builtCoupons({6, 3, 4});
    KupongTyp = 1;
    const TGruppKod codes[4][3] = {{}, {5, 3, 15}, {2, 5, 1}};
    for (int c = 1; c <= 3; ++c)
        for (int L = 1; L <= 7; ++L)
            gruppKupongPlan(L)[c] = L <= 2 ? codes[L][c - 1] : 1;
    toggleCoupon(3);
    int complaints = 0;
    beraknaFordelningEfter([](uint8_t code) { return groupSetOfCode(code); }, [&] { ++complaints; });
    EXPECT_EQ(complaints, 0);
    const int32_t leg1[] = {0, 2, 2, 2, 3, 0};
    const int32_t leg2[] = {0, 0, 0, 0, 0, 1, 4, 4, 0};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(RaderPerHastEfterReducering[1][n], leg1[n]) << "leg 1, start number " << n;
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(RaderPerHastEfterReducering[2][n], leg2[n]) << "leg 2, start number " << n;
    for (int L = 3; L <= 7; ++L)
        EXPECT_EQ(RaderPerHastEfterReducering[L][1], 9) << "leg " << L;

    // B gains 8 in leg 2 after the build: both kept coupons no longer
    // multiply to their rows; each is reported and still shared out.
    mark(2, 8, 2);
    beraknaFordelningEfter([](uint8_t code) { return groupSetOfCode(code); }, [&] { ++complaints; });
    EXPECT_EQ(complaints, 2);
    EXPECT_EQ(RaderPerHastEfterReducering[2][5], 1);      // round(3 / 4)
    EXPECT_EQ(RaderPerHastEfterReducering[2][8], 2 + 1);  // round(6 / 3) + round(3 / 4)
}

TEST_F(CouponsTest, HalfAPercentRoundsToEven)
{
    RaderOreducerat = 8;
    RaderPerHast[1][1] = 1;
    RaderPerHast[1][2] = 3;
    EXPECT_EQ(spreadCellText(true, false, 1, 1), "12 %");
    EXPECT_EQ(spreadCellText(true, false, 1, 2), "38 %");
}

TEST_F(CouponsTest, SpreadPrintoutPlacesTheGrid)
{
    SpreadCells cells{};
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            cells[L][n] = "-";
    cells[1][1] = "100 %";
    cells[1][2] = "38 %";
    cells[1][3] = "7 %";
    RecordingCanvas rec(4961, 7016, 210, 297, 600);
    CanvasTarget t(rec);
    t.setFont({"Arial", t.pointsToDevicePixels(10)});
    const platform::PrintFont font{"Arial", t.pointsToDevicePixels(8)};
    bool refused = false;
    ASSERT_TRUE(printRowSpread(t, font, true, false, cells, [&] { refused = true; }));
    EXPECT_FALSE(refused);
    ASSERT_EQ(rec.jobs.size(), 1u);
    const QStringList texts = rec.pageTexts(0, 1);
    EXPECT_EQ(texts[0], QStringLiteral("Sitrel V75"));
    EXPECT_EQ(texts[1], QStringLiteral("Radernas fördelning på startnr före ev. reducering [%]"));
    EXPECT_TRUE(texts.contains(QStringLiteral("100")));
    EXPECT_TRUE(texts.contains(QStringLiteral("38")));
    EXPECT_TRUE(texts.contains(QStringLiteral("7 ")));
    // The line step follows the 10 points the printer held before.
    const int T = static_cast<int>(std::nearbyint(15 * 7016 / 297.0));
    const double h = 10 * 7016 / 297.0 / 2.54;
    const int s = static_cast<int>(std::nearbyint(h + h / 6));
    EXPECT_EQ(rec.texts[0].y, T);
    EXPECT_EQ(rec.texts[1].y, T + s);
    EXPECT_EQ(rec.texts[2].y, T + s + static_cast<int>(std::nearbyint(1.5 * s)));
    EXPECT_EQ(rec.texts[0].font.height, font.height);

    // A font too wide for the page: refused, and the job is aborted, not ended.
    RecordingCanvas small(1000, 1400, 42, 59, 600);
    CanvasTarget ts(small);
    ASSERT_FALSE(printRowSpread(ts, {"Arial", 200}, true, true, cells, [&] { refused = true; }));
    EXPECT_TRUE(refused);
    ASSERT_EQ(small.jobs.size(), 1u);
    EXPECT_TRUE(small.jobs[0].aborted);
    EXPECT_FALSE(small.jobs[0].ended);
    EXPECT_TRUE(small.texts.empty());
}

using RowSpreadWindow = CouponWindowsTest;

TEST_F(RowSpreadWindow, OpensFromTheViewerAndSwitchesViews)
{
    twoHorseCoupons();
    whileOpen(
        Streckf, [] { click(KupongerE->Button2); },
        [] {
            EXPECT_EQ(Streckf->L[1][3]->text(), QStringLiteral("1"));
            EXPECT_EQ(Streckf->Label1->text(), QStringLiteral("Radernas fördelning på startnr före ev. reducering"));
            click(Streckf->KnVexla);
            EXPECT_EQ(Streckf->L[1][3]->text(), QStringLiteral("33 %"));
            click(Streckf->KnEfter);
            EXPECT_EQ(Streckf->Label1->text(), QStringLiteral("Radernas fördelning på startnr efter ev. reducering"));
            EXPECT_EQ(Streckf->L[6][1]->text(), QStringLiteral("100 %"));
            RecordingPrinter printers;
            const RecordingCanvas* raw = printers.install(4961, 7016, 210, 297, 600);
            click(Streckf->Button5);
            ASSERT_EQ(raw->jobs.size(), 1u);
            EXPECT_TRUE(raw->pageTexts(0, 1).contains(
                QStringLiteral("Radernas fördelning på startnr efter ev. reducering [%]")));
        });
    // Opened again, it starts with the counts before.
    whileOpen(
        Streckf, [] { Streckf->showModal(); }, [] { EXPECT_EQ(Streckf->L[1][3]->text(), QStringLiteral("1")); });
}
