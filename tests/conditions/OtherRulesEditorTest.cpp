// The editor of the other start-number rules, driven through its controls.
// No player action reaches it, so the tests show it as its hidden button would.
#include "platform/text/Style.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "conditions/ovrigavlk.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

// Clicks, ticks and types in the editor's controls, then compares what they show with the global
// rule arrays behind them and asks whether a built system survived. openEditor() shows the window,
// fakeBuiltSystem() plants a system, and systemDropped() or systemKept() tells what the change did
// to it. The editor discards a system at the first discarding change after an activation and then
// holds back, so the order of these calls matters: reactivateEditor() arms the drop again, and a
// new system must be planted before the next check. Rules written to the globals before an
// activation play the part of a loaded file.
class OtherRulesEditor : public test::ProgramFixture {
protected:
    Tovrigavillkor* openEditor()
    {
        ovrigavillkor->showModeless();
        return ovrigavillkor;
    }
    // Hiding first makes the next show a new activation, which reloads the controls from the
    // globals, scrolls back to the first group and arms the drop again.
    void reactivateEditor()
    {
        ovrigavillkor->hide();
        ovrigavillkor->showModeless();
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(OtherRulesEditor, CountLabelsFlipAndDropTheSystemOncePerActivationOrCount)
{
    Tovrigavillkor* f = openEditor();
    EXPECT_TRUE(f->ovrn[1][0]->isVisible());
    EXPECT_FALSE(f->ovrn[1][6]->isVisible());
    EXPECT_EQ(f->ovrn[1][2]->color(), clLime);

    fakeBuiltSystem();
    click(f->ovrn[1][2]);
    EXPECT_EQ(OvrigaForbjudetAntal[1][2], 1);
    EXPECT_EQ(f->ovrn[1][2]->color(), clRed);
    EXPECT_TRUE(systemDropped());

    // The click on label [1][2] used up this activation's drop, so the next change is stored but
    // leaves the newly planted system alone.
    fakeBuiltSystem();
    click(f->ovrn[15][5]);
    EXPECT_EQ(OvrigaForbjudetAntal[15][5], 1);
    EXPECT_TRUE(systemKept());
    click(f->ovrn[1][2]);
    EXPECT_EQ(OvrigaForbjudetAntal[1][2], 0);
    EXPECT_EQ(f->ovrn[1][2]->color(), clLime);

    // "Beräkna radantal" shows the count and re-arms the drop.
    click(f->Button3);
    // Checks that the label has moved off the planted BuiltRows, not which count replaces it.
    EXPECT_NE(V65x->LabelRadantal->text(), QString::number(BuiltRows));
    fakeBuiltSystem();
    click(f->LU[0]);
    EXPECT_EQ(OvrigaUdda[0], 1);
    EXPECT_TRUE(systemDropped());

    // So does a new activation.
    reactivateEditor();
    fakeBuiltSystem();
    click(f->LU[0]);
    EXPECT_EQ(OvrigaUdda[0], 0);
    EXPECT_TRUE(systemDropped());
}

TEST_F(OtherRulesEditor, GroupsKravTaBortAndBoundsDropNothing)
{
    Tovrigavillkor* f = openEditor();
    EXPECT_EQ(f->Label160->text(), QStringLiteral("Villkor på nr, 0 st"));
    // A stored 7 shows as 5 and stays 7.
    EXPECT_EQ(f->ovrh[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(OvrigaGruppHogst[1], 7);

    fakeBuiltSystem();
    click(f->ovrvlk[3][2]);  // start number 3 into group 2
    EXPECT_EQ(OvrigaGruppMedlem[3][2], 1);
    EXPECT_EQ(f->ovrvlk[3][2]->color(), clYellow);
    EXPECT_EQ(f->ovrvlk[3][2]->fontColor(), clBlack);
    EXPECT_TRUE(systemDropped());

    // Without this activation the final systemKept() would prove nothing, since the membership
    // click above has already used up the drop.
    reactivateEditor();
    fakeBuiltSystem();
    f->ovrtb[1]->setChecked(true);
    f->ovrk[1]->setChecked(true);  // clears Ta bort
    EXPECT_FALSE(f->ovrtb[1]->isChecked());
    EXPECT_EQ(OvrigaGruppKrav[1], 1);
    EXPECT_EQ(OvrigaGruppTaBort[1], 0);
    EXPECT_EQ(OvrigaGruppAntal, 1);
    EXPECT_EQ(f->Label160->text(), QStringLiteral("Villkor på nr, 1 st"));
    typeInto(f->ovrl[1], QStringLiteral("2"));
    EXPECT_EQ(OvrigaGruppLagst[1], 2);
    // Unlike the loaded 7, which is merely shown as 5, a typed 9 is cut to 5 in both the field and
    // the array.
    typeInto(f->ovrh[1], QStringLiteral("9"));
    EXPECT_EQ(f->ovrh[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(OvrigaGruppHogst[1], 5);
    EXPECT_TRUE(systemKept());

    // Scrolling: column 1 shows group 4, which has Ta bort; group 1 keeps Krav.
    OvrigaGruppTaBort[4] = 1;
    // At position 3, column 1 shows group 1 + 3 = 4. Loading the column must not write back: group
    // 1 keeps its Krav and group 4 its 7.
    f->Rullist->setPosition(3);
    EXPECT_TRUE(f->ovrtb[1]->isChecked());
    EXPECT_FALSE(f->ovrk[1]->isChecked());
    EXPECT_EQ(OvrigaGruppKrav[1], 1);
    EXPECT_EQ(OvrigaGruppTaBort[4], 1);
    EXPECT_EQ(OvrigaGruppHogst[4], 7);
    // The last position brings group 20 into column 3.
    f->Rullist->setPosition(17);
    click(f->ovrvlk[15][3]);
    EXPECT_EQ(OvrigaGruppMedlem[15][20], 1);
    EXPECT_TRUE(systemDropped());  // a membership is a discarding change

    // Activation goes back to groups 1..3.
    reactivateEditor();
    EXPECT_EQ(f->Rullist->position(), 0);
    EXPECT_TRUE(f->ovrk[1]->isChecked());
    EXPECT_EQ(f->ovrl[1]->text(), QStringLiteral("2"));
}

TEST_F(OtherRulesEditor, LikaSummaryAndPairRules)
{
    Tovrigavillkor* f = openEditor();
    EXPECT_FALSE(f->LabelPar->isVisible());
    click(f->LL[1]);
    EXPECT_EQ(OvrigaLika[1], 1);
    EXPECT_TRUE(f->LabelPar->isVisible());
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Minst 2 lika nr"));
    // With flags 1 to 5 set, 6 is the first count still allowed, hence "Minst 6". Clearing flag 1
    // then hides the summary although 2 to 5 are still forbidden.
    for (int k = 2; k <= 5; ++k)
        click(f->LL[k]);
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Minst 6 lika nr"));
    click(f->LL[1]);
    EXPECT_FALSE(f->LabelPar->isVisible());
    EXPECT_EQ(f->LL[1]->color(), clLime);

    reactivateEditor();
    fakeBuiltSystem();
    f->park[1]->setChecked(true);
    EXPECT_EQ(OvrigaPar[1], 1);
    EXPECT_TRUE(systemDropped());
    // Both boxes share one value, 1 for park and 2 for partb, so ticking one has to untick the
    // other.
    f->partb[1]->setChecked(true);
    EXPECT_FALSE(f->park[1]->isChecked());
    EXPECT_EQ(OvrigaPar[1], 2);
    EXPECT_FALSE(f->park[3]->isVisible());
}

TEST_F(OtherRulesEditor, LikaSummaryWhenEveryCountFromTwoToSixIsForbidden)
{
    // Flags 6 and 7 have no visible label: only a loaded file sets them.
    for (int k = 1; k <= 6; ++k)
        OvrigaLika[k] = 1;
    Tovrigavillkor* f = openEditor();
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Alla nr lika"));
    // Written past the controls, so the label follows at the next activation and not before.
    OvrigaLika[7] = 1;
    reactivateEditor();
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Inga rader"));
    // Allowing three again: the first allowed count from two up names the text.
    click(f->LL[3]);
    EXPECT_EQ(OvrigaLika[3], 0);
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Minst 3 lika nr"));
    click(f->LL[2]);
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Minst 2 lika nr"));
    EXPECT_TRUE(f->LabelPar->isVisible());
}

TEST_F(OtherRulesEditor, ActivationShowsLoadedRulesAndLeavesTheSystemBuilt)
{
    // As a loaded system file leaves them.
    OvrigaLika[1] = OvrigaLika[2] = 1;
    OvrigaPar[2] = 2;
    OvrigaGruppKrav[2] = 1;
    OvrigaGruppHogst[2] = 3;
    OvrigaGruppAntal = 1;
    OvrigaForbjudetAntal[4][0] = 1;
    fakeBuiltSystem();
    Tovrigavillkor* f = openEditor();
    EXPECT_TRUE(systemKept());
    EXPECT_EQ(f->LabelPar->text(), QStringLiteral("Minst 3 lika nr"));
    EXPECT_TRUE(f->LabelPar->isVisible());
    EXPECT_TRUE(f->partb[2]->isChecked());
    EXPECT_FALSE(f->park[2]->isChecked());
    EXPECT_TRUE(f->ovrk[2]->isChecked());
    EXPECT_EQ(f->ovrh[2]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->ovrn[4][0]->color(), clRed);
    EXPECT_EQ(f->Label160->text(), QStringLiteral("Villkor på nr, 1 st"));
    // Ticking the boxes while loading must not store anything: the pair value stays 2, and the 7
    // shown as 5 stays 7.
    EXPECT_EQ(OvrigaPar[2], 2);
    EXPECT_EQ(OvrigaGruppHogst[1], 7);
    // Placed beside the main window.
    EXPECT_EQ(f->x(), V65x->x() + 470);
    EXPECT_EQ(f->y(), V65x->y() + 82);
    f->grab().save(shotFile("pts-ovrigavillkor.png"));

    click(f->Button1);
    EXPECT_FALSE(f->isVisible());
}

}  // namespace
