// The group conditions "Gruppvillkor": the bounds as typed, the membership
// boxes following the start-number conditions' active flags, placement at
// every activation, and the untick that clearing the marks uses.
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "conditions/Grpvlk.h"
#include "app/HuvfSwitches.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

using GroupConditionsEditor = ProgramFixture;

TGruppvillkor* openGroupConditions()
{
    QTest::mouseClick(V65x->Button16, Qt::LeftButton);
    QTest::mouseClick(Radvillkor->Button9, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Gruppvillkor));
    return Gruppvillkor;
}

TEST_F(GroupConditionsEditor, StartState)
{
    TGruppvillkor* f = Gruppvillkor;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gruppvillkor"));
    EXPECT_TRUE(f->stayOnTop());
    EXPECT_EQ(f->clientWidth(), 633);
    EXPECT_EQ(f->clientHeight(), 184);
    const char* texts[6] = {"0", "100", "0", "100", "0", "100"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f->E[i]->text(), qs(texts[i])) << i;
        EXPECT_EQ(f->E[i]->maxLength(), 3);
    }
    for (int g = 1; g <= 3; ++g) {
        EXPECT_FALSE(f->CBA[g]->isChecked());
        for (int k = 1; k <= 100; ++k) {
            ASSERT_TRUE(f->CB[g][k]->isEnabled());
            ASSERT_FALSE(f->CB[g][k]->isChecked());
        }
    }
    EXPECT_EQ(control<CheckBox>(f, QStringLiteral("CB1100")), f->CB[1][100]);
    EXPECT_EQ(control<CheckBox>(f, QStringLiteral("CB37")), f->CB[3][7]);
    EXPECT_EQ(control<Edit>(f, QStringLiteral("E2H")), f->E[3]);
}

struct BoundCase {
    int edit;  // 0 E1L .. 5 E3H
    const char* typed;
    int byteAfter;           // the bound's byte while the edit still holds the text
    const char* textBefore;  // the edit's text before it is left
    bool asks;               // "Antal villkor?" when left
    const char* textAfter;
};

TEST_F(GroupConditionsEditor, BoundsAsTypedAndWhenTheEditIsLeft)
{
    const BoundCase fall[] = {
        {1, "150", 100, "150", true, "100"}, {2, "-5", 0, "-5", true, "0"}, {0, "007", 7, "007", true, "7"},
        {5, "", 100, "", true, "100"},       {4, "a", 0, "0", false, "0"},  {3, "42", 42, "42", false, "42"},
        {0, "+9", 9, "+9", true, "9"},
    };
    TGruppvillkor* f = openGroupConditions();
    fakeBuiltSystem();
    for (const BoundCase& c : fall) {
        SCOPED_TRACE(c.typed);
        clearDialogLog();
        Edit* e = f->E[c.edit];
        e->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(e->hasFocus());
        // As the player replaces the text (typed or pasted).
        e->selectAll();
        e->insert(qs(c.typed));
        EXPECT_EQ(GruppvillkorGranser[c.edit], c.byteAfter);
        EXPECT_EQ(e->text(), qs(c.textBefore));
        EXPECT_EQ(GruppvillkorGransText[c.edit], c.textBefore);

        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_FALSE(e->hasFocus());
        EXPECT_EQ(shownTexts(), c.asks ? QStringList{QStringLiteral("Antal villkor?")} : QStringList{});
        EXPECT_EQ(e->text(), qs(c.textAfter));
        EXPECT_EQ(GruppvillkorGransText[c.edit], c.textAfter);
        EXPECT_EQ(GruppvillkorGranser[c.edit], c.byteAfter);
    }
    // Typing a letter after a number puts the stored value back at once.
    Edit* e = f->E[3];
    e->setFocus(Qt::TabFocusReason);
    e->end(false);
    QTest::keyClicks(e, QStringLiteral("x"));
    EXPECT_EQ(e->text(), QStringLiteral("42"));

    // A lowest bound above the highest is accepted, and nothing of the
    // built system changes.
    EXPECT_EQ(GruppvillkorGranser[0], 9);
    EXPECT_TRUE(systemKept());

    // Switching to another window while an edit holds a typed text is no exit.
    f->E[1]->setFocus(Qt::TabFocusReason);
    f->E[1]->selectAll();
    f->E[1]->insert(QStringLiteral("200"));
    clearDialogLog();
    V65x->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(V65x));
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(GruppvillkorGransText[1], "200");
}

TEST_F(GroupConditionsEditor, MembershipBoxesFollowTheActiveFlagsWhileTheWindowIsOpen)
{
    // While the window is closed a new active flag changes no box.
    QTest::mouseClick(V65x->Button16, Qt::LeftButton);
    TRadvillkor* r = Radvillkor;
    r->ScrollBar1->setValue(7);
    clickCheckBox(r->aktiv1);
    ASSERT_EQ(StartnrVillkorAktiv[7], 1);
    EXPECT_TRUE(Gruppvillkor->CB[1][1]->isEnabled());

    TGruppvillkor* f = openGroupConditions();
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= 100; ++k) {
            ASSERT_EQ(f->CB[g][k]->isEnabled(), k == 7) << g << " " << k;
            ASSERT_EQ(GruppvillkorValbar[g][k], k == 7 ? 1 : 0);
        }

    fakeBuiltSystem();
    clickCheckBox(f->CB[2][7]);
    EXPECT_TRUE(f->CB[2][7]->isChecked());
    EXPECT_EQ(GruppvillkorMedlem[2][7], 1);
    clickCheckBox(f->CB[2][8]);  // disabled: no tick
    EXPECT_EQ(GruppvillkorMedlem[2][8], 0);
    clickCheckBox(f->CBA[2]);
    EXPECT_EQ(GruppvillkorAktiv[2], 1);
    EXPECT_TRUE(systemKept());

    // The condition stops being active while the window is open: its box
    // keeps the tick, disabled; active again, enabled with the tick.
    clickCheckBox(r->aktiv1);
    EXPECT_FALSE(f->CB[2][7]->isEnabled());
    EXPECT_TRUE(f->CB[2][7]->isChecked());
    EXPECT_EQ(GruppvillkorMedlem[2][7], 1);
    clickCheckBox(r->aktiv1);
    EXPECT_TRUE(f->CB[2][7]->isEnabled());
    EXPECT_TRUE(f->CB[2][7]->isChecked());

    // Unticking a group's active box leaves its members and bounds.
    clickCheckBox(f->CBA[2]);
    EXPECT_EQ(GruppvillkorAktiv[2], 0);
    EXPECT_EQ(GruppvillkorMedlem[2][7], 1);
    EXPECT_EQ(f->E[3]->text(), QStringLiteral("100"));
}

TEST_F(GroupConditionsEditor, EveryActivationPlacesTheWindowBesideTheMainWindow)
{
    TGruppvillkor* f = openGroupConditions();
    f->move(5, 5);
    reactivate(f);
    EXPECT_EQ(f->left(), V65x->left() + 68);
    EXPECT_EQ(f->top(), V65x->top() + 380);
    f->closeForm();
    EXPECT_EQ(GruppvillkorOppet, 0);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(GroupConditionsEditor, ClearingTheMarksUnticksTheThreeActiveBoxesOnly)
{
    TGruppvillkor* f = Gruppvillkor;
    for (int g = 1; g <= 3; ++g)
        f->setAktiv(g, true);
    f->setMedlem(3, 40, true);
    f->setGransText(4, QStringLiteral("12"));
    ASSERT_EQ(GruppvillkorAktiv[3], 1);

    avmarkeraGruppvillkorAktiva();
    for (int g = 1; g <= 3; ++g) {
        EXPECT_FALSE(f->CBA[g]->isChecked());
        EXPECT_EQ(GruppvillkorAktiv[g], 0);
    }
    EXPECT_TRUE(f->CB[3][40]->isChecked());
    EXPECT_EQ(GruppvillkorMedlem[3][40], 1);
    EXPECT_EQ(GruppvillkorGranser[4], 12);
    EXPECT_EQ(f->E[4]->text(), QStringLiteral("12"));
}

TEST_F(GroupConditionsEditor, Screenshot)
{
    TGruppvillkor* f = openGroupConditions();
    clickCheckBox(f->CBA[1]);
    f->setMedlem(1, 1, true);
    f->setMedlem(2, 55, true);
    f->grab().save(shotFile("snr-gruppvillkor.png"));
}

// Each of the three condition switches drops the built system on every
// change of its state; the payout switch drops nothing.
TEST_F(GroupConditionsEditor, ConditionSwitchesDropTheBuiltSystem)
{
    for (CheckBox* box : {V65x->VlkstartnrJA, V65x->VlkvinstchJA, V65x->Vlkovrigt}) {
        SCOPED_TRACE(toStd(box->objectName()));
        for (bool on : {true, false}) {
            fakeBuiltSystem();
            box->setChecked(on);
            EXPECT_TRUE(systemDropped());
            EXPECT_EQ(EnkelraderFinns, 0);
        }
    }
    fakeBuiltSystem();
    V65x->CBUtdelning->setChecked(true);
    EXPECT_TRUE(systemKept());
}

}  // namespace
