// "Flerkupong" end to end: horses marked only through the main window's rank
// grid, conditions set only through the real editors (the start-number
// editor, the group conditions, the point-condition editor, the composition
// list and the winners selectors), then the real button pressed. The rows,
// the coupons in their order and the price labels are compared with figures
// worked out by hand in the comments.
//
// How the expected coupons are worked out: the legs are taken in the order
// of their number of marked start numbers (fewest first, ties by leg number;
// the pinned legs 6 and 7 hold one each); the accepted rows are sorted by
// that order and merged leg by leg from the last position to the first, an
// entry absorbing every later entry equal to it in all other legs; then the
// coupons are ordered by rows, descending, by exchanges (i < j, swap when j
// has more rows). Every coupon here has at most 50 rows, so each costs 2 kr.
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "conditions/CVillkor.h"
#include "conditions/Grpvlk.h"
#include "conditions/Radvlk.h"
#include "conditions/SystemBuild.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::platform;

namespace {

using Strings = std::vector<std::string>;

class BuildThroughEditors : public test::ProgramFixture {
protected:
    // Each coupon as "legs 1..5" with the start numbers of a leg joined by
    // commas, e.g. "1,2|3|1|1|1". Legs 6 and 7 must hold start number 1.
    static Strings shownCoupons()
    {
        Strings v;
        for (int c = 1; c <= AntalKuponger; ++c) {
            EXPECT_EQ(RadTabell[0][c], 1) << "coupon " << c;
            EXPECT_EQ(RadTabell[6][c], 1) << "coupon " << c;
            EXPECT_EQ(RadTabell[7][c], 1) << "coupon " << c;
            std::string s;
            for (int L = 1; L <= 5; ++L) {
                if (L > 1)
                    s += '|';
                bool first = true;
                for (int n = 1; n <= 15; ++n)
                    if (RadTabell[L][c] & (1 << (n - 1))) {
                        if (!first)
                            s += ',';
                        s += std::to_string(n);
                        first = false;
                    }
            }
            v.push_back(s);
        }
        return v;
    }

    // Every row the coupons stand for, as the start numbers of legs 1..5
    // ("21311"), sorted; a row on two coupons shows twice.
    static Strings shownRows()
    {
        Strings v;
        for (int c = 1; c <= AntalKuponger; ++c) {
            Strings part{""};
            for (int L = 1; L <= 5; ++L) {
                Strings next;
                for (const std::string& p : part)
                    for (int n = 1; n <= 9; ++n)
                        if (RadTabell[L][c] & (1 << (n - 1)))
                            next.push_back(p + char('0' + n));
                part = next;
            }
            v.insert(v.end(), part.begin(), part.end());
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    static Strings sortedRows(Strings v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    static void expectSystem(const Strings& rows, const Strings& coupons, const std::vector<int>& perCoupon, int fee)
    {
        EXPECT_EQ(KupongTyp, 0);
        EXPECT_EQ(RaderGodkanda, int(rows.size()));
        EXPECT_EQ(shownCoupons(), coupons);
        EXPECT_EQ(test::rowsPerCoupon(), perCoupon);
        EXPECT_EQ(shownRows(), sortedRows(rows));
        test::expectBuilt(int(coupons.size()), int(rows.size()), fee);
    }

    // A press on a count label of the start-number editor; it must be clickable.
    static void forbid(TRadvillkor* f, int panel, int k)
    {
        ASSERT_TRUE(f->vAntal[panel][k]->isEnabled()) << "count " << k;
        QTest::mouseClick(f->vAntal[panel][k], Qt::LeftButton);
        ASSERT_EQ(f->vAntal[panel][k]->color(), clRed) << "count " << k;
    }
};

// Leg 1: A 1, 2; leg 2: A 1, 2 and B 3; leg 3: A 1; leg 4: A 1, 2; leg 5:
// A 1. 2 * 3 * 2 = 12 rows (a, b, d) in legs 1, 2, 4.
// Condition 1 marks start number 1 in legs 1, 2 and 4 (reach 3) and forbids
// the counts 0 and 2. Hits = [a=1] + [b=1] + [d=1]:
//   3 hits: 11111;
//   1 hit:  a=1 alone 12121, 13121; b=1 alone 21121; d=1 alone 22111, 23111.
// 6 rows. Order of the legs: 3, 5, 6, 7 (one each), 1, 4 (two), 2 (three);
// the codes sort by (a, d, b): 111, 122, 123, 212, 213, 221.
//   leg 2 merges: (a1 d1) {1}; (a1 d2) {2,3}; (a2 d1) {2,3}; (a2 d2) {1}.
//   leg 4 and leg 1 find no two entries alike elsewhere.
// Coupons 1|1|1|1|1 (1), 1|2,3|1|2|1 (2), 2|2,3|1|1|1 (2), 2|1|1|2|1 (1);
// by rows: the 2s come first (1st<->2nd, then 2nd<->3rd), the 1s after.
// Fee 4 * 2 = 8; total 14.
TEST_F(BuildThroughEditors, StartNumberConditionWithForbiddenCounts)
{
    for (int n : {1, 2})
        test::pressCell(1, 1, n);
    for (int n : {1, 2})
        test::pressCell(2, 1, n);
    test::pressCell(2, 2, 3);
    test::pressCell(3, 1, 1);
    for (int n : {1, 2})
        test::pressCell(4, 1, n);
    test::pressCell(5, 1, 1);
    ASSERT_EQ(RaderInomRamen, 12);

    TRadvillkor* f = test::openStartNumberEditor();
    ASSERT_TRUE(V65x->VlkstartnrJA->isChecked());
    for (int L : {1, 2, 4})
        test::pressLabel(f->va[1][L][1]);
    ASSERT_TRUE(f->aktiv1->isChecked());
    forbid(f, 1, 0);
    forbid(f, 1, 2);
    EXPECT_FALSE(f->vAntal[1][4]->isEnabled());  // reach 3

    test::pressFlerkupong();
    expectSystem({"11111", "12121", "13121", "21121", "22111", "23111"},
                 {"1|2,3|1|2|1", "2|2,3|1|1|1", "1|1|1|1|1", "2|1|1|2|1"}, {2, 2, 1, 1}, 8);
}

// Legs 1, 2, 3: start numbers 1 (A) and 2 (leg 3's 2 in B); legs 4 and 5:
// A 1. 8 rows (a, b, c).
// Condition 1 marks 1 in legs 1 and 2 and forbids 0: fulfilled unless
// a = b = 2. Condition 2 marks 2 in legs 2 and 3 and forbids 2: fulfilled
// unless b = c = 2. Fulfilled per row:
//   111 2, 112 2, 121 2, 122 1, 211 2, 212 2, 221 1, 222 0.
// Without the group (both tested alone): 111, 112, 121, 211, 212. Order of
// the legs 4, 5, 6, 7, 1, 2, 3; codes by (a, b, c).
//   leg 3 merges: (1,1) {1,2}; (1,2) {1}; (2,1) {1,2}.
//   leg 2: nothing alike. leg 1: (b1, c12) twice -> a {1,2}.
//   Coupons 1,2|1|1,2|1|1 (4), 1|2|1|1|1 (1); fee 4; total 9.
// Group 1 with members 1 and 2, bounds 1..2, active: every row but 222.
//   leg 3 merges: (1,1) {1,2}; (1,2) {1,2}; (2,1) {1,2}; (2,2) {1}.
//   leg 2: (a1, c12) twice -> b {1,2}. leg 1: nothing alike.
//   Coupons 1|1,2|1,2|1|1 (4), 2|1|1,2|1|1 (2), 2|2|1|1|1 (1); fee 6; total 13.
TEST_F(BuildThroughEditors, TwoStartNumberConditionsInAGroupCondition)
{
    for (int L : {1, 2, 3})
        test::pressCell(L, 1, 1);
    test::pressCell(1, 1, 2);
    test::pressCell(2, 1, 2);
    test::pressCell(3, 2, 2);
    test::pressCell(4, 1, 1);
    test::pressCell(5, 1, 1);
    ASSERT_EQ(RaderInomRamen, 8);

    TRadvillkor* f = test::openStartNumberEditor();
    test::pressLabel(f->va[1][1][1]);
    test::pressLabel(f->va[1][2][1]);
    forbid(f, 1, 0);
    test::pressLabel(f->va[2][2][2]);
    test::pressLabel(f->va[2][3][2]);
    forbid(f, 2, 2);

    test::pressFlerkupong();
    expectSystem({"11111", "11211", "12111", "21111", "21211"}, {"1,2|1|1,2|1|1", "1|2|1|1|1"}, {4, 1}, 4);

    // The group: members ticked, bounds typed and left, then "aktiv".
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    TGruppvillkor* g = Gruppvillkor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(g));
    ASSERT_TRUE(g->CB[1][1]->isEnabled());
    test::clickCheckBox(g->CB[1][1]);
    test::clickCheckBox(g->CB[1][2]);
    test::typeOver(g->E[0], QStringLiteral("1"));
    QTest::keyClick(g->E[0], Qt::Key_Tab);
    test::typeOver(g->E[1], QStringLiteral("2"));
    QTest::keyClick(g->E[1], Qt::Key_Tab);
    ASSERT_TRUE(g->CB[1][1]->isChecked() && g->CB[1][2]->isChecked());
    ASSERT_EQ(g->E[0]->text(), QStringLiteral("1"));
    ASSERT_EQ(g->E[1]->text(), QStringLiteral("2"));
    EXPECT_TRUE(shownTexts().isEmpty());

    // Members and bounds alone change nothing while the group is inactive.
    test::pressFlerkupong();
    expectSystem({"11111", "11211", "12111", "21111", "21211"}, {"1,2|1|1,2|1|1", "1|2|1|1|1"}, {4, 1}, 4);

    test::clickCheckBox(g->CBA[1]);
    ASSERT_TRUE(g->CBA[1]->isChecked());
    test::pressFlerkupong();
    expectSystem({"11111", "11211", "12111", "12211", "21111", "21211", "22111"},
                 {"1|1,2|1,2|1|1", "2|1|1,2|1|1", "2|2|1|1|1"}, {4, 2, 1}, 6);
}

// The frame and conditions above, group 1 active with lowest bound 1. The
// build reads the bound edits as they stand, also while one still has the
// focus: "-1" typed into the highest bound reads as 255 (its byte, which the
// window keeps at 0, would remove every row), so again every row but 222
// passes. An emptied edit is no integer: the build ends with the error box,
// the count labels stay "x", and the program goes on taking input.
TEST_F(BuildThroughEditors, GroupBoundsAreReadAsTheEditsHoldThem)
{
    for (int L : {1, 2, 3})
        test::pressCell(L, 1, 1);
    for (int L : {1, 2})
        test::pressCell(L, 1, 2);
    test::pressCell(3, 2, 2);
    test::pressCell(4, 1, 1);
    test::pressCell(5, 1, 1);

    TRadvillkor* f = test::openStartNumberEditor();
    test::pressLabel(f->va[1][1][1]);
    test::pressLabel(f->va[1][2][1]);
    forbid(f, 1, 0);
    test::pressLabel(f->va[2][2][2]);
    test::pressLabel(f->va[2][3][2]);
    forbid(f, 2, 2);
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    TGruppvillkor* g = Gruppvillkor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(g));
    test::clickCheckBox(g->CB[1][1]);
    test::clickCheckBox(g->CB[1][2]);
    test::clickCheckBox(g->CBA[1]);
    test::typeOver(g->E[0], QStringLiteral("1"));
    QTest::keyClick(g->E[0], Qt::Key_Tab);

    const Strings seven{"11111", "11211", "12111", "12211", "21111", "21211", "22111"};
    const Strings sevenCoupons{"1|1,2|1,2|1|1", "2|1|1,2|1|1", "2|2|1|1|1"};
    // "-" alone is no integer and would be put back at once: the sign goes
    // in front of the typed 1.
    test::typeOver(g->E[1], QStringLiteral("1"));
    QTest::keyClick(g->E[1], Qt::Key_Home);
    QTest::keyClick(g->E[1], Qt::Key_Minus);
    ASSERT_EQ(g->E[1]->text(), QStringLiteral("-1"));
    ASSERT_TRUE(g->E[1]->hasFocus());
    ASSERT_EQ(GruppvillkorGranser[1], 0);
    test::pressFlerkupong();
    expectSystem(seven, sevenCoupons, {4, 2, 1}, 6);
    EXPECT_TRUE(shownTexts().isEmpty());

    g->E[1]->selectAll();
    QTest::keyClick(g->E[1], Qt::Key_Delete);
    ASSERT_EQ(g->E[1]->text(), QString());
    test::pressFlerkupong();
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("'' är inget giltigt heltal.")});
    EXPECT_EQ(dialogLog().back().kind, DialogKind::Exception);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("x"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("x"));
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Typed again, the next press builds: no input is held back any more.
    QTest::keyClicks(g->E[1], QStringLiteral("2"));
    clearDialogLog();
    test::pressFlerkupong();
    EXPECT_TRUE(shownTexts().isEmpty());
    expectSystem(seven, sevenCoupons, {4, 2, 1}, 6);
}

// The frame above. Condition 2 forbids 2 hits while it marks legs 2 and 3;
// then leg 3's mark is taken away, so its reach is 1 and its only forbidden
// count lies above it: the condition takes no part, and as a member of group
// 1 it is never counted as fulfilled. With bounds 1..1 the rows that fulfil
// condition 1 (a = 1 or b = 1) pass: 111, 112, 121, 122, 211, 212. (Counted
// as fulfilled it would let only 221 and 222 through.) Codes (a, b, c):
//   leg 3 merges (1,1), (1,2), (2,1) to {1,2}; leg 2 merges (a1, c12) to
//   {1,2}. Coupons 1|1,2|1,2|1|1 (4), 2|1|1,2|1|1 (2); fee 4; total 10.
TEST_F(BuildThroughEditors, AMemberWithItsForbiddenCountOutOfReachIsNeverFulfilled)
{
    for (int L : {1, 2, 3})
        test::pressCell(L, 1, 1);
    for (int L : {1, 2})
        test::pressCell(L, 1, 2);
    test::pressCell(3, 2, 2);
    test::pressCell(4, 1, 1);
    test::pressCell(5, 1, 1);

    TRadvillkor* f = test::openStartNumberEditor();
    test::pressLabel(f->va[1][1][1]);
    test::pressLabel(f->va[1][2][1]);
    forbid(f, 1, 0);
    test::pressLabel(f->va[2][2][2]);
    test::pressLabel(f->va[2][3][2]);
    forbid(f, 2, 2);
    test::pressLabel(f->va[2][3][2]);
    ASSERT_FALSE(f->vAntal[2][2]->isEnabled());
    ASSERT_EQ(StartnrVillkorForbjudet[2][2], 1);

    QTest::mouseClick(f->Button9, Qt::LeftButton);
    TGruppvillkor* g = Gruppvillkor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(g));
    test::clickCheckBox(g->CB[1][1]);
    test::clickCheckBox(g->CB[1][2]);
    test::typeOver(g->E[0], QStringLiteral("1"));
    QTest::keyClick(g->E[0], Qt::Key_Tab);
    test::typeOver(g->E[1], QStringLiteral("1"));
    QTest::keyClick(g->E[1], Qt::Key_Tab);
    test::clickCheckBox(g->CBA[1]);

    test::pressFlerkupong();
    expectSystem({"11111", "11211", "12111", "12211", "21111", "21211"}, {"1|1,2|1,2|1|1", "2|1|1,2|1|1"}, {4, 2}, 4);
}

// Leg 1: A 1, 2 and B 3; leg 2: A 1 and B 2; legs 3..5: A 1. 6 rows (a, b).
// Order of the legs 3, 4, 5, 6, 7, 2, 1: codes by (b, a), leg 1 merges first.
// Sum points: leg 1 10, 20, 30; leg 2 5, 15. Sums a1b1 15, a1b2 25, a2b1 25,
//   a2b2 35, a3b1 35, a3b2 45; range 25..35, both bounds included.
// Product points: leg 1 0, 2, 3; leg 2 4, 0; a 0 counts as 1. Products
//   a1b1 4, a1b2 1, a2b1 8, a2b2 2, a3b1 12, a3b2 3; range 2..4.
// Product points in thousands: leg 1 0, 20, 30; leg 2 40, 0; leg 3 50.
//   Products a1b1 2000, a1b2 50, a2b1 40000, a2b2 1000, a3b1 60000,
//   a3b2 1500; range 1 and 2 with three zeros each, 1000..2000: the same
//   rows as 2..4 above.
struct PointCase {
    const char* namn;
    bool produkt;
    bool taBort;
    bool thousands;
    Strings rows;
    Strings coupons;
    std::vector<int> perCoupon;
    int fee;
};

void PrintTo(const PointCase& f, std::ostream* os) { *os << f.namn; }

class PointConditions : public BuildThroughEditors, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointConditions, BuiltThroughThePointEditor)
{
    const PointCase& fall = GetParam();
    for (int n : {1, 2})
        test::pressCell(1, 1, n);
    test::pressCell(1, 2, 3);
    test::pressCell(2, 1, 1);
    test::pressCell(2, 2, 2);
    for (int L : {3, 4, 5})
        test::pressCell(L, 1, 1);
    ASSERT_EQ(RaderInomRamen, 6);

    TChansvillkor* f = test::openPointEditor();
    ASSERT_TRUE(V65x->VlkvinstchJA->isChecked());
    if (!fall.produkt) {
        test::typeInto(f->vch[1][1], QStringLiteral("10"));
        test::typeInto(f->vch[1][2], QStringLiteral("20"));
        test::typeInto(f->vch[1][3], QStringLiteral("30"));
        test::typeInto(f->vch[2][1], QStringLiteral("5"));
        test::typeInto(f->vch[2][2], QStringLiteral("15"));
        test::typeInto(f->SEMin, QStringLiteral("25"));
        test::typeInto(f->SEMax, QStringLiteral("35"));
        test::clickCheckBox(f->CBSummaaktiv);
        if (fall.taBort)
            QTest::mouseClick(f->Button10, Qt::LeftButton);
        ASSERT_EQ(f->SummastatusT->isVisible(), fall.taBort);
        EXPECT_EQ(f->Legstaverde->text(), QStringLiteral("15"));
        EXPECT_EQ(f->Hogstaverde->text(), QStringLiteral("45"));
    } else {
        const int nollor = fall.thousands ? 1 : 0;  // radio index: 0 or 3 zeros
        test::typeInto(f->vch[1][2], qs(fall.thousands ? "20" : "2"));
        test::typeInto(f->vch[1][3], qs(fall.thousands ? "30" : "3"));
        test::typeInto(f->vch[2][1], qs(fall.thousands ? "40" : "4"));
        if (fall.thousands)
            test::typeInto(f->vch[3][1], QStringLiteral("50"));
        test::typeOver(f->Editmax, qs(fall.thousands ? "2" : "4"));
        QTest::mouseClick(f->Hnollor[nollor], Qt::LeftButton);
        test::typeOver(f->Editmin, qs(fall.thousands ? "1" : "2"));
        if (nollor != 0)
            QTest::mouseClick(f->Lnollor[nollor], Qt::LeftButton);
        test::clickCheckBox(f->CBProduktaktiv);
        if (fall.taBort)
            QTest::mouseClick(f->Button11, Qt::LeftButton);
        ASSERT_EQ(f->ProduktstatusT->isVisible(), fall.taBort);
        ASSERT_TRUE(f->Hnollor[nollor]->isChecked());
        ASSERT_TRUE(f->Lnollor[nollor]->isChecked());
    }
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));

    // "Antal rader" counts what the build will keep.
    QTest::mouseClick(f->Button3, Qt::LeftButton);
    EXPECT_EQ(V65x->LabelRadantal->text(), QString::number(int(fall.rows.size())));

    test::pressFlerkupong();
    expectSystem(fall.rows, fall.coupons, fall.perCoupon, fall.fee);
}

INSTANTIATE_TEST_SUITE_P(
    Flerkupong, PointConditions,
    ::testing::Values(
        // Krav 25..35 keeps a1b2, a2b1, a2b2, a3b1. Codes (b, a): 12, 13, 21, 22.
        // Leg 1 merges: b1 {2,3}, b2 {1,2}; leg 2: the leg-1 sets differ.
        PointCase{"SummaKrav",
                  false,
                  false,
                  false,
                  {"12111", "21111", "22111", "31111"},
                  {"2,3|1|1|1|1", "1,2|2|1|1|1"},
                  {2, 2},
                  4},
        // Ta bort 25..35 keeps a1b1 (15) and a3b2 (45): two single rows.
        PointCase{"SummaTaBort", false, true, false, {"11111", "32111"}, {"1|1|1|1|1", "3|2|1|1|1"}, {1, 1}, 4},
        // Krav 2..4 keeps a1b1 (4), a2b2 (2), a3b2 (3). Codes 11, 22, 23: leg 1
        // merges b2 {2,3}. Coupons {1}x{1} (1), {2,3}x{2} (2): exchanged by rows.
        PointCase{
            "ProduktKrav", true, false, false, {"11111", "22111", "32111"}, {"2,3|2|1|1|1", "1|1|1|1|1"}, {2, 1}, 4},
        // Ta bort 2..4 keeps a1b2 (1), a2b1 (8), a3b1 (12). Codes 12, 13, 21:
        // leg 1 merges b1 {2,3}. Coupons {2,3}x{1} (2), {1}x{2} (1).
        PointCase{
            "ProduktTaBort", true, true, false, {"12111", "21111", "31111"}, {"2,3|1|1|1|1", "1|2|1|1|1"}, {2, 1}, 4},
        PointCase{"ProduktKravTusental",
                  true,
                  false,
                  true,
                  {"11111", "22111", "32111"},
                  {"2,3|2|1|1|1", "1|1|1|1|1"},
                  {2, 1},
                  4}),
    [](const auto& p) { return std::string(p.param.namn); });

// Leg 1: A 1, 2 and B 3; leg 2: A 1 and B 2, 3; leg 3: A 1 and B 2; legs 4
// and 5: A 1. 3 * 3 * 2 = 18 rows (a, b, c). B legs per row:
//   none 111, 211 (2 rows); one: 311, 121, 131, 221, 231, 112, 212 (7);
//   two: 321, 331, 312, 122, 132, 222, 232 (7); three: 322, 332 (2).
// Order of the legs 4, 5, 6, 7, 3 (two), 1, 2 (three): codes by (c, a, b).

// Start-number condition 1 marks 1 in leg 1 and 2 in leg 2, forbids 0: rows
// with a = 1 or b = 2 stay, 6 + 4 = 10.
//   leg 2 merges: (c1 a1) {1,2,3}, (c1 a2) {2}, (c1 a3) {2}, the same for c2;
//   leg 1: (c1, b2) a {2,3}, (c2, b2) a {2,3}; leg 3: c {1,2} twice.
//   Coupons 1|1,2,3|1,2|1|1 (6), 2,3|2|1,2|1|1 (4); fee 4; total 14.
// "Nej" on " 3 2 0 0" then takes the two-B rows too: 111, 121, 131, 221,
// 112, 322 are left. Codes (c,a,b) 111, 112, 113, 122, 211, 232:
//   leg 2 merges (c1 a1) {1,2,3}; nothing else is alike.
//   Coupons 1|1,2,3|1|1|1 (3), 2|2|1|1|1, 1|1|2|1|1, 3|2|2|1|1 (1 each);
//   fee 8; total 14.
TEST_F(BuildThroughEditors, StartNumberConditionAndNejOnAComposition)
{
    using test::line;
    test::markLegs({{1, 1, 2}, {1, 2, 2}, {1, 2}, {1}, {1}});
    ASSERT_EQ(RaderInomRamen, 18);
    EXPECT_EQ(line(1), (Strings{" 5  0  0  0", "        2", " 100 %"}));
    EXPECT_EQ(line(2), (Strings{" 4  1  0  0", "        7", " 100 %"}));
    EXPECT_EQ(line(3), (Strings{" 3  2  0  0", "        7", " 100 %"}));
    EXPECT_EQ(line(4), (Strings{" 2  3  0  0", "        2", " 100 %"}));

    TRadvillkor* f = test::openStartNumberEditor();
    test::pressLabel(f->va[1][1][1]);
    test::pressLabel(f->va[1][2][2]);
    forbid(f, 1, 0);
    test::pressFlerkupong();
    expectSystem({"11111", "11211", "12111", "12211", "13111", "13211", "22111", "22211", "32111", "32211"},
                 {"1|1,2,3|1,2|1|1", "2,3|2|1,2|1|1"}, {6, 4}, 4);

    test::pressListCell(2, 3);
    ASSERT_EQ(line(3), (Strings{" 3  2  0  0", "        7", "  Nej "}));
    test::expectNoSystemShown();
    test::pressFlerkupong();
    expectSystem({"11111", "12111", "13111", "22111", "11211", "32211"},
                 {"1|1,2,3|1|1|1", "2|2|1|1|1", "1|1|2|1|1", "3|2|2|1|1"}, {3, 1, 1, 1}, 8);
}

// The same frame. Winners: one B winner forbidden, so 2 + 7 + 2 = 11 rows:
// 111, 211, 321, 331, 312, 122, 132, 222, 232, 322, 332.
// Sum points: leg 1 1, 2, 3; leg 2 10, 20, 30; leg 3 0, 5. Sums:
//   111 11, 211 12, 321 23, 331 33, 312 18, 122 26, 132 36, 222 27, 232 37,
//   322 28, 332 38.
// Ta bort 23..33 (both bounds hit: 321 and 331) removes 321, 331, 122, 222,
// 322; left 111, 211, 312, 132, 232, 332. Codes (c, a, b): 111, 121, 213,
// 223, 231, 233.
//   leg 2 merges (c2 a3) {1,3}; leg 1 merges (c1 b1) {1,2} and (c2 b3) {1,2}.
//   Coupons 1,2|1|1|1|1, 1,2|3|2|1|1, 3|1,3|2|1|1 (2 rows each); fee 6; total 12.
TEST_F(BuildThroughEditors, PointSumAndAWinnersSelector)
{
    test::markLegs({{1, 1, 2}, {1, 2, 2}, {1, 2}, {1}, {1}});
    test::pressLabel(V65x->Bvin[1]);
    ASSERT_EQ(V65x->Bvin[1]->color(), clRed);
    ASSERT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("11"));

    TChansvillkor* f = test::openPointEditor();
    const int poang[4][4] = {{}, {0, 1, 2, 3}, {0, 10, 20, 30}, {0, 0, 5}};
    for (int L = 1; L <= 3; ++L)
        for (int n = 1; n <= (L == 3 ? 2 : 3); ++n)
            if (poang[L][n] != 0)
                test::typeInto(f->vch[L][n], QString::number(poang[L][n]));
    test::typeInto(f->SEMin, QStringLiteral("23"));
    test::typeInto(f->SEMax, QStringLiteral("33"));
    test::clickCheckBox(f->CBSummaaktiv);
    QTest::mouseClick(f->Button10, Qt::LeftButton);
    ASSERT_TRUE(f->SummastatusT->isVisible());

    test::pressFlerkupong();
    expectSystem({"11111", "21111", "31211", "13211", "23211", "33211"}, {"1,2|1|1|1|1", "1,2|3|2|1|1", "3|1,3|2|1|1"},
                 {2, 2, 2}, 6);
}

// A built system, then an edit that drops nothing (the group-condition window
// has no handler that drops the system) and removes every row: two members,
// lowest bound 3. The build accepts no row; the earlier coupons must not stay
// flagged as built, and their prices must not stay shown beside the 0 rows.
TEST_F(BuildThroughEditors, AGroupEditThatRemovesEveryRowLeavesNoSystem)
{
    for (int L : {1, 2})
        test::pressCell(L, 1, 1);
    test::pressCell(1, 1, 2);
    for (int L : {3, 4, 5})
        test::pressCell(L, 1, 1);

    TRadvillkor* f = test::openStartNumberEditor();
    test::pressLabel(f->va[1][1][1]);
    test::pressLabel(f->va[2][2][1]);
    test::pressFlerkupong();
    // No forbidden count: both conditions take no part, both rows pass.
    expectSystem({"11111", "21111"}, {"1,2|1|1|1|1"}, {2}, 2);
    ASSERT_FALSE(V65x->Pristot->isHidden());

    QTest::mouseClick(f->Button9, Qt::LeftButton);
    TGruppvillkor* g = Gruppvillkor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(g));
    test::clickCheckBox(g->CB[1][1]);
    test::clickCheckBox(g->CB[1][2]);
    test::typeOver(g->E[0], QStringLiteral("3"));
    QTest::keyClick(g->E[0], Qt::Key_Tab);
    test::clickCheckBox(g->CBA[1]);
    ASSERT_EQ(KupongsystemFinns, 1);  // the window itself dropped nothing

    test::pressFlerkupong();
    EXPECT_EQ(RaderGodkanda, 0);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(RaderISystemet, 0);
    EXPECT_TRUE(V65x->Prisrader->isHidden());
    EXPECT_TRUE(V65x->Prisavg->isHidden());
    EXPECT_TRUE(V65x->Pristot->isHidden());
    EXPECT_TRUE(shownTexts().isEmpty());
}

// The builds, the windows that mirror the switches and the save read the
// main window's four condition switches through one reader: each switch is
// its own family.
TEST_F(BuildThroughEditors, TheFourSwitchesAreReadEachAsItsFamily)
{
    CheckBox* const boxes[] = {V65x->VlkstartnrJA, V65x->VlkvinstchJA, V65x->Vlkovrigt, V65x->CBUtdelning};
    for (int k = 0; k < 4; ++k) {
        for (CheckBox* b : boxes)
            b->setChecked(b == boxes[k]);
        const ConditionSwitches s = conditionSwitches();
        EXPECT_EQ(s.startNumbers, k == 0) << k;
        EXPECT_EQ(s.points, k == 1) << k;
        EXPECT_EQ(s.otherRules, k == 2) << k;
        EXPECT_EQ(s.payout, k == 3) << k;
    }
}

}  // namespace
