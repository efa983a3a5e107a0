// Group-coupon systems built through "Flerkupong" on the real main window,
// and the ABCD-condition strips pressed through their labels. The expected
// coupons, rows and prices are worked out by hand from the merge rules.
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "groups/CompositionList.h"
#include "groups/GroupCoupons.h"
#include "groups/WinnersCondition.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TableMarks.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>

namespace sitrel::test {
namespace {

using GroupBuild = ProgramFixture;
using AbcdStrips = ProgramFixture;

using platform::clAqua;
using platform::clBlack;
using platform::clFuchsia;
using platform::clLime;
using platform::clRed;
using platform::clSilver;
using platform::clWhite;
using platform::clYellow;
using platform::StringGrid;

// Group code of coupon c in legs 1..7.
std::array<int, 7> codes(int c)
{
    std::array<int, 7> k{};
    for (int L = 1; L <= 7; ++L)
        k[L - 1] = gruppKupongPlan(L)[c];
    return k;
}

// Hit letter of display row r, leg L, group g, and hit count k of row r.
platform::Label* letter(int r, int L, int g) { return V65x->V[r][L][g]; }
platform::Label* count(int r, int k) { return V65x->VAntal[r][k]; }

void expectLook(platform::Label* l, const QColor& back, const QColor& font)
{
    EXPECT_EQ(l->color(), back) << platform::toStd(l->objectName());
    EXPECT_EQ(l->fontColor(), font) << platform::toStd(l->objectName());
}

constexpr int A = 1, B = 2, AB = 5, AC = 6;

TEST_F(GroupBuild, PlainFrameGivesOneCoupon)
{
    // Leg 1 A A B, leg 2 A, leg 3 A B B, leg 4 A A A, leg 5 A C.
    markedSystem({{{}, {0, 2, 1}, {0, 1}, {0, 1, 2}, {0, 3}, {0, 1, 0, 1}}});
    pressFlerkupong();

    EXPECT_EQ(KupongTyp, 1);
    // All eight group rows merge into one coupon of 3 * 1 * 3 * 3 * 2 rows,
    // 54 rows cost 4 kr (51..100).
    expectBuilt(1, 54, 4);
    EXPECT_EQ(codes(1), (std::array<int, 7>{AB, A, AB, A, AC, A, A}));
    EXPECT_EQ(ProcentPerHastGiltig, 1);
    V65x->grab().save(shotFile("build-plain.png"));
    Reducera->grab().save(shotFile("build-reducera.png"));

    // A second press replaces the system without a question.
    platform::clearDialogLog();
    pressFlerkupong();
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    expectBuilt(1, 54, 4);
}

TEST_F(GroupBuild, NejOnACompositionGivesFiveCouponsAcrossTheFeeBands)
{
    // A with two horses and B with three in each leg: A = 2, B = 3, AB = 5 rows.
    markedSystem({{{}, {0, 2, 3}, {0, 2, 3}, {0, 2, 3}, {0, 2, 3}, {0, 2, 3}}});
    // The first list line is " 5  0  0  0": A wins every leg.
    EXPECT_EQ(toggleNej(1).composition, 1);

    // Each pass shows the number of coupons in LabelKup at once.
    QStringList painted;
    struct Spy : QObject {
        QStringList* out;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                out->append(static_cast<platform::Label*>(o)->text());
            return false;
        }
    } spy;
    spy.out = &painted;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(V65x));
    V65x->LabelKup->installEventFilter(&spy);
    pressFlerkupong();
    V65x->LabelKup->removeEventFilter(&spy);
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.front(), QStringLiteral("31"));

    // Before the sort: AAAAB 48, AAAB(AB) 120, AAB(AB)(AB) 300, AB(AB)(AB)(AB)
    // 750, B(AB)(AB)(AB)(AB) 1875 rows; 3093 = 5^5 - 2^5. Fees 2 + 5 + 10 +
    // 23 + 25 (750 is the top of its band, 1875 lies above 750).
    expectBuilt(5, 3093, 65);
    EXPECT_EQ(rowsPerCoupon(), (std::vector<int>{1875, 750, 300, 120, 48}));
    EXPECT_EQ(codes(1), (std::array<int, 7>{B, AB, AB, AB, AB, A, A}));
    EXPECT_EQ(codes(5), (std::array<int, 7>{A, A, A, A, B, A, A}));
}

TEST_F(GroupBuild, AbcdConditionPressedOnTheStrip)
{
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    // Condition 1: A in legs 1..5; no row may have 0 or 5 hits.
    for (int L = 1; L <= 5; ++L)
        pressLabel(letter(1, L, A));
    pressLabel(count(1, 0));
    pressLabel(count(1, 5), Qt::RightButton);
    EXPECT_EQ(V65x->Labelantalvlk->text(), QStringLiteral("Villkor, 1 st"));
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("30"));
    // AAAAA, composition 1, loses its only row.
    EXPECT_EQ(V65x->ABClista->cells(2, 1), QStringLiteral("   0 %"));

    pressFlerkupong();
    // Worked by hand: eight coupons, sorted 8, 8, 4, 4, 2, 2, 1, 1; all fees 2 kr.
    expectBuilt(8, 30, 16);
    EXPECT_EQ(rowsPerCoupon(), (std::vector<int>{8, 8, 4, 4, 2, 2, 1, 1}));
    EXPECT_EQ(codes(1), (std::array<int, 7>{A, B, AB, AB, AB, A, A}));
    EXPECT_EQ(codes(3), (std::array<int, 7>{A, A, B, AB, AB, A, A}));
    EXPECT_EQ(codes(7), (std::array<int, 7>{A, A, A, A, B, A, A}));
    EXPECT_EQ(codes(8), (std::array<int, 7>{B, B, B, B, A, A, A}));
    V65x->grab().save(shotFile("build-abcd.png"));

    // Any edit on the strip drops the system.
    pressLabel(count(1, 5));
    expectNoSystemShown();
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("x"));
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("31"));
}

TEST_F(GroupBuild, WinnersPerGroup)
{
    // A two horses, B one: AB gives 3 rows per leg, 243 in all.
    markedSystem({{{}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}}});
    // A may not win 2 of 7 legs (none of the five) nor all 7.
    for (int k : {2, 7}) {
        VinnareValtAntal = k;
        ASSERT_TRUE(toggleWinnersCount(A).toggled);
    }
    recountWinnersCondition();
    pressFlerkupong();
    // 243 - 32 (AAAAA) - 1 (BBBBB); the coupons are those of the 0-or-5-hits
    // condition, with rows 54, 54, 36, 24, 18, 16, 6, 2 after the sort.
    expectBuilt(8, 210, 4 + 4 + 6 * 2);
    EXPECT_EQ(rowsPerCoupon(), (std::vector<int>{54, 54, 36, 24, 18, 16, 6, 2}));
}

TEST_F(GroupBuild, NejWinnersAndAbcdTogether)
{
    markedSystem({{{}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}}});
    EXPECT_EQ(toggleNej(1).composition, 1);  // no AAAAA
    VinnareValtAntal = 4;                    // B never wins exactly four legs
    ASSERT_TRUE(toggleWinnersCount(B).toggled);
    recountWinnersCondition();
    // B in legs 1 and 2 may not both hit: no BB***.
    pressLabel(letter(1, 1, B));
    pressLabel(letter(1, 2, B));
    pressLabel(count(1, 2));
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("180"));

    pressFlerkupong();
    // 243 - 32 - 27 (BB***) - 2 (ABBBB) - 2 (BABBB) = 180 rows in nine
    // coupons; every coupon has 50 rows or fewer: 9 * 2 kr.
    expectBuilt(9, 180, 18);
    EXPECT_EQ(rowsPerCoupon(), (std::vector<int>{36, 36, 36, 24, 16, 12, 12, 4, 4}));
    EXPECT_EQ(codes(1), (std::array<int, 7>{A, A, B, AB, AB, A, A}));
    EXPECT_EQ(codes(3), (std::array<int, 7>{B, A, A, AB, AB, A, A}));
    EXPECT_EQ(codes(9), (std::array<int, 7>{B, A, B, B, A, A, A}));
}

TEST_F(GroupBuild, MixBuiltThroughTheControlsAlone)
{
    // The mix above once more, every setting pressed on the main window:
    // start numbers 1, 2 in A and 3 in B of each leg.
    for (int L = 1; L <= 5; ++L) {
        pressLabel(V65x->R[L][A][1]);
        pressLabel(V65x->R[L][A][2]);
        pressLabel(V65x->R[L][B][3]);
    }
    EXPECT_EQ(V65x->Maxrader->text(), QStringLiteral("243"));
    // "Nej" on the first line of the list, " 5  0  0  0".
    StringGrid* list = V65x->ABClista;
    ASSERT_EQ(list->cells(0, 1), QStringLiteral(" 5  0  0  0"));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      list->viewport()->mapFrom(list, list->cellRect(2, 1).center()));
    ASSERT_EQ(list->cells(2, 1), QStringLiteral("  Nej "));
    pressLabel(V65x->Bvin[4]);
    pressLabel(letter(1, 1, B));
    pressLabel(letter(1, 2, B));
    pressLabel(count(1, 2));
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("180"));

    QTest::mouseClick(V65x->Berekna, Qt::LeftButton);
    expectBuilt(9, 180, 18);
    EXPECT_EQ(rowsPerCoupon(), (std::vector<int>{36, 36, 36, 24, 16, 12, 12, 4, 4}));
    V65x->grab().save(shotFile("build-mix.png"));
}

TEST_F(GroupBuild, NoGroupRowLeftBuildsNothing)
{
    markedSystem({{{}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}});
    pressFlerkupong();
    expectBuilt(1, 1, 2);
    // Condition 1 ticks A in leg 1 and forbids both possible counts.
    pressLabel(letter(1, 1, A));
    pressLabel(count(1, 0));
    pressLabel(count(1, 1));
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
    pressFlerkupong();
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(AntalKuponger, 0);
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->Prisavg->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->Pristot->text(), QStringLiteral("0"));
    EXPECT_TRUE(V65x->Prisrader->isHidden());
}

TEST_F(AbcdStrips, PressesPaintAndCount)
{
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);

    // A press on an impossible count stores the count and changes nothing.
    pressLabel(count(1, 3));
    EXPECT_EQ(AbcdVillkorKlickKod, 3);
    EXPECT_EQ(AbcdVillkorForbjudet[3][1], 0);
    EXPECT_EQ(KupongsystemFinns, 1);

    // Any button ticks: A of leg 1, then B of the same leg.
    pressLabel(letter(1, 1, A), Qt::MiddleButton);
    EXPECT_EQ(AbcdVillkorKlickKod, 11);
    expectLook(letter(1, 1, A), clFuchsia, clBlack);
    EXPECT_EQ(V65x->Labelantalvlk->text(), QStringLiteral("Villkor, 1 st"));
    expectNoSystemShown();
    for (int k = 0; k <= 1; ++k)
        expectLook(count(1, k), clLime, clBlack);
    for (int k = 2; k <= 7; ++k)
        expectLook(count(1, k), clWhite, clSilver);
    pressLabel(letter(1, 1, B));
    expectLook(letter(1, 1, B), clYellow, clBlack);
    EXPECT_EQ(AbcdVillkorTraff[0][0][1], 1);
    expectLook(count(1, 2), clWhite, clSilver);

    // Count 1 forbidden turns red; condition 2 in row 2 is a separate one.
    pressLabel(count(1, 1));
    expectLook(count(1, 1), clRed, clBlack);
    pressLabel(letter(2, 3, 3));
    expectLook(letter(2, 3, 3), clAqua, clBlack);
    EXPECT_EQ(AbcdVillkorTraff[3][3][2], 1);
    EXPECT_EQ(V65x->Labelantalvlk->text(), QStringLiteral("Villkor, 2 st"));

    // Unticking the last letter takes condition 1 out of use: every count
    // white again, its forbidden mark kept.
    pressLabel(letter(1, 1, A));
    pressLabel(letter(1, 1, B));
    EXPECT_EQ(V65x->Labelantalvlk->text(), QStringLiteral("Villkor, 1 st"));
    for (int k = 0; k <= 7; ++k)
        expectLook(count(1, k), clWhite, clSilver);
    EXPECT_EQ(AbcdVillkorForbjudet[1][1], 1);
    pressLabel(count(1, 1));
    EXPECT_EQ(AbcdVillkorForbjudet[1][1], 1);
    // Ticking again shows the kept mark.
    pressLabel(letter(1, 4, A));
    expectLook(count(1, 1), clRed, clBlack);
    expectLook(count(1, 0), clLime, clBlack);
}

TEST_F(AbcdStrips, ZeroButtonClearsEveryConditionOnYes)
{
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    V65x->RullistV->setValue(2);
    pressLabel(letter(1, 1, A));  // condition 2
    pressLabel(count(1, 1));
    pressLabel(letter(2, 2, B));  // condition 3
    ASSERT_EQ(RaderUtanTillaggsvillkor, 16);
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);

    platform::clearDialogLog();
    platform::pushAnswer(platform::Answer::No);
    QTest::mouseClick(V65x->Button12, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska vi ta bort alla villkor?")});
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::YesNo);
    EXPECT_EQ(AbcdVillkorAntal, 2);
    EXPECT_EQ(KupongsystemFinns, 1);
    expectLook(letter(1, 1, A), clFuchsia, clBlack);

    platform::pushAnswer(platform::Answer::Yes);
    QTest::mouseClick(V65x->Button12, Qt::LeftButton);
    EXPECT_EQ(AbcdVillkorAntal, 0);
    EXPECT_EQ(AbcdVillkorTraff[1][1][2], 0);
    EXPECT_EQ(AbcdVillkorTraff[0][0][2], 0);
    EXPECT_EQ(AbcdVillkorForbjudet[1][2], 0);
    EXPECT_EQ(AbcdVillkorOmojligt[0][2], 1);
    EXPECT_EQ(V65x->Labelantalvlk->text(), QStringLiteral("Villkor, 0 st"));
    EXPECT_EQ(V65x->RullistV->value(), 2);
    for (int r = 1; r <= 4; ++r) {
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                expectLook(letter(r, L, g), clWhite, clSilver);
        for (int k = 0; k <= 7; ++k)
            expectLook(count(r, k), clWhite, clSilver);
    }
    EXPECT_EQ(RaderUtanTillaggsvillkor, 32);
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("32"));
    EXPECT_EQ(V65x->ABClista->cells(2, 1), QStringLiteral(" 100 %"));
    expectNoSystemShown();
}

TEST_F(AbcdStrips, ScrollingShowsOtherConditions)
{
    pressLabel(letter(1, 2, A));  // condition 1
    const bool saved = SystemSparat;
    V65x->RullistV->setValue(97);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(V65x->Vnr[r]->text(), QString::number(96 + r));
    expectLook(letter(1, 2, A), clWhite, clSilver);  // condition 97 is empty
    pressLabel(letter(4, 5, 4));                     // condition 100, D in leg 5
    EXPECT_EQ(AbcdVillkorTraff[5][4][100], 1);
    expectLook(letter(4, 5, 4), clSilver, clBlack);
    pressLabel(count(4, 1));
    EXPECT_EQ(AbcdVillkorForbjudet[1][100], 1);

    // Scroll the stepping way, as the arrows do, and back.
    V65x->RullistV->triggerAction(QAbstractSlider::SliderToMinimum);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(V65x->Vnr[r]->text(), QString::number(r));
    expectLook(letter(1, 2, A), clFuchsia, clBlack);
    expectLook(letter(4, 5, 4), clWhite, clSilver);
    V65x->RullistV->triggerAction(QAbstractSlider::SliderToMaximum);
    expectLook(letter(4, 5, 4), clSilver, clBlack);
    expectLook(count(4, 1), clRed, clBlack);
    expectLook(count(4, 0), clLime, clBlack);
    EXPECT_EQ(SystemSparat, saved ? 1 : 0);
}

TEST_F(AbcdStrips, HandEditedFlagsAreShownAsTheTablesSay)
{
    // A file edited by hand: a hit of 2 is not ticked, an impossible flag of
    // 2 shows the forbidden flag yet takes no press, a forbidden flag of 2 is red.
    AbcdVillkorTraff[1][1][1] = 2;
    AbcdVillkorTraff[7][4][1] = 1;  // leg 7 lies outside the window; painted all the same
    AbcdVillkorOmojligt[3][1] = 2;
    AbcdVillkorForbjudet[3][1] = 2;
    AbcdVillkorOmojligt[4][1] = 0;
    V65x->RullistV->setValue(2);
    V65x->RullistV->setValue(1);
    expectLook(letter(1, 1, A), clWhite, clSilver);
    expectLook(letter(1, 7, 4), clSilver, clBlack);
    expectLook(count(1, 3), clRed, clBlack);
    expectLook(count(1, 4), clLime, clBlack);
    pressLabel(count(1, 3));
    EXPECT_EQ(AbcdVillkorForbjudet[3][1], 2);
}

}  // namespace
}  // namespace sitrel::test
