// The start-number condition editor "Villkor på startnummer", driven through
// its real controls and the main window's grid and "Startnummer" button.
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "conditions/Grpvlk.h"
#include "conditions/Radvlk.h"
#include "conditions/StartNumberConditions.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QScrollBar>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

using StartNumberEditor = ProgramFixture;

QString heading(int n) { return QStringLiteral("Villkor på startnr, %1 st").arg(n); }

TEST_F(StartNumberEditor, StartnummerTicksTheSwitchDropsTheSystemAndShowsTheEditor)
{
    ASSERT_FALSE(V65x->VlkstartnrJA->isChecked());
    fakeBuiltSystem();
    TRadvillkor* f = openStartNumberEditor();
    EXPECT_TRUE(V65x->VlkstartnrJA->isChecked());
    EXPECT_TRUE(systemDropped());
    EXPECT_EQ(EnkelraderFinns, 0);
    ASSERT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModalShowing());
    // The activation ran: counts from the tables.
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 0 st"));
    EXPECT_EQ(f->Vlkrubrik->text(), heading(0));
    EXPECT_EQ(V65x->Lsnvlk->text(), QStringLiteral("0"));

    // With the switch ticked a second press only brings the editor forward.
    fakeBuiltSystem();
    openStartNumberEditor();
    EXPECT_TRUE(systemKept());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(StartNumberEditor, MarkingAStartNumberSwitchesTheConditionOnAndRecounts)
{
    pressCell(1, 2, 1);  // leg 1, start number 1 in B
    pressCell(2, 1, 3);  // leg 2, start number 3 in A
    TRadvillkor* f = openStartNumberEditor();
    fakeBuiltSystem();

    // Before any mark every count is impossible.
    for (int k = 0; k <= 7; ++k) {
        EXPECT_FALSE(f->vAntal[1][k]->isEnabled()) << k;
        EXPECT_EQ(f->vAntal[1][k]->color(), clWhite) << k;
    }
    // A horse outside the system: an empty white cell; a horse inside: black text.
    EXPECT_EQ(f->va[1][1][2]->fontColor(), clWhite);
    EXPECT_EQ(f->va[1][1][1]->fontColor(), clBlack);

    pressLabel(f->va[1][1][1]);
    EXPECT_EQ(StartnrVillkorKlickKod, 1101);
    EXPECT_EQ(f->va[1][1][1]->color(), clYellow);
    EXPECT_EQ(StartnrVillkorMarkering[1][1][1], 1);
    EXPECT_TRUE(f->aktiv1->isChecked());
    EXPECT_EQ(StartnrVillkorAktiv[1], 1);
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));
    EXPECT_EQ(V65x->Lsnvlk->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Vlkrubrik->text(), heading(1));
    EXPECT_EQ(StartnrVillkorAnvandAntal, 1);
    EXPECT_TRUE(systemDropped());
    EXPECT_EQ(EnkelraderFinns, 1);  // single rows stay
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(f->vAntal[1][k]->isEnabled(), k <= 1) << k;
        EXPECT_EQ(f->vAntal[1][k]->color(), k <= 1 ? clLime : clWhite) << k;
        EXPECT_EQ(StartnrVillkorOmojligt[k][1], k <= 1 ? 0 : 1) << k;
    }

    // A second leg makes count 2 possible; an A horse shows fuchsia.
    pressLabel(f->va[1][2][3], Qt::RightButton);
    EXPECT_EQ(StartnrVillkorKlickKod, 1203);
    EXPECT_EQ(f->va[1][2][3]->color(), clFuchsia);
    EXPECT_TRUE(f->vAntal[1][2]->isEnabled());
    EXPECT_EQ(f->Vlkrubrik->text(), heading(1));

    // Unmarking with the middle button: white again, still active, count 2 impossible.
    fakeBuiltSystem();
    pressLabel(f->va[1][2][3], Qt::MiddleButton);
    EXPECT_EQ(f->va[1][2][3]->color(), clWhite);
    EXPECT_EQ(StartnrVillkorMarkering[2][3][1], 0);
    EXPECT_FALSE(f->vAntal[1][2]->isEnabled());
    EXPECT_EQ(StartnrVillkorAktiv[1], 1);
    EXPECT_TRUE(systemDropped());

    // A start number outside the system: nothing at all.
    fakeBuiltSystem();
    pressLabel(f->va[2][1][2]);
    EXPECT_EQ(StartnrVillkorKlickKod, 2102);
    EXPECT_EQ(StartnrVillkorMarkering[1][2][2], 0);
    EXPECT_FALSE(f->aktiv2->isChecked());
    EXPECT_EQ(StartnrVillkorAktiv[2], 0);
    EXPECT_TRUE(systemKept());

    // The last mark goes: not used any more, all counts impossible, still active.
    pressLabel(f->va[1][1][1]);
    EXPECT_EQ(f->Vlkrubrik->text(), heading(0));
    EXPECT_EQ(StartnrVillkorAnvand[1], 0);
    for (int k = 0; k <= 7; ++k)
        EXPECT_FALSE(f->vAntal[1][k]->isEnabled()) << k;
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));
}

TEST_F(StartNumberEditor, CountLabelsForbidAndAllowAndAForbiddenFlagOutlivesImpossibility)
{
    pressCell(1, 1, 1);
    pressCell(2, 1, 1);
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[2][1][1]);  // condition 2, leg 1
    pressLabel(f->va[2][2][1]);  // condition 2, leg 2
    ASSERT_TRUE(f->vAntal[2][2]->isEnabled());

    fakeBuiltSystem();
    QTest::mouseClick(f->vAntal[2][2], Qt::LeftButton);
    EXPECT_EQ(f->vAntal[2][2]->color(), clRed);
    EXPECT_EQ(StartnrVillkorForbjudet[2][2], 1);
    EXPECT_TRUE(systemDropped());
    QTest::mouseClick(f->vAntal[2][0], Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorForbjudet[0][2], 1);
    QTest::mouseClick(f->vAntal[2][0], Qt::LeftButton);
    EXPECT_EQ(f->vAntal[2][0]->color(), clLime);
    EXPECT_EQ(StartnrVillkorForbjudet[0][2], 0);

    // An impossible count takes no click.
    QTest::mouseClick(f->vAntal[2][3], Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorForbjudet[3][2], 0);
    EXPECT_EQ(f->vAntal[2][3]->color(), clWhite);

    // Leg 2 loses its mark: count 2 becomes impossible but stays forbidden,
    // and shows red again once it is possible again.
    pressLabel(f->va[2][2][1]);
    EXPECT_FALSE(f->vAntal[2][2]->isEnabled());
    EXPECT_EQ(f->vAntal[2][2]->color(), clWhite);
    EXPECT_EQ(StartnrVillkorForbjudet[2][2], 1);
    pressLabel(f->va[2][2][1]);
    EXPECT_EQ(f->vAntal[2][2]->color(), clRed);

    // A count click on an inactive condition leaves it inactive but drops the system.
    QTest::mouseClick(f->aktiv2, Qt::LeftButton);
    ASSERT_EQ(StartnrVillkorAktiv[2], 0);
    fakeBuiltSystem();
    QTest::mouseClick(f->vAntal[2][1], Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorAktiv[2], 0);
    EXPECT_FALSE(f->aktiv2->isChecked());
    EXPECT_TRUE(systemDropped());
}

TEST_F(StartNumberEditor, ScrollingMovesPanelTwoIntoPanelOneAndReachesConditionHundred)
{
    pressCell(3, 3, 5);  // leg 3, start number 5 in C
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[2][3][5]);
    QTest::keyClicks(f->Edit2, QStringLiteral("andra"));
    ASSERT_EQ(StartnrVillkorKommentar[2], "andra");
    EXPECT_EQ(f->Vnr1->text(), QStringLiteral("1"));

    fakeBuiltSystem();
    f->ScrollBar1->setValue(2);
    EXPECT_EQ(f->Vnr1->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Vnr2->text(), QStringLiteral("3"));
    EXPECT_EQ(f->va[1][3][5]->color(), clAqua);
    EXPECT_EQ(f->va[2][3][5]->color(), clWhite);
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("andra"));
    EXPECT_TRUE(f->vAntal[1][1]->isEnabled());
    EXPECT_FALSE(f->vAntal[2][0]->isEnabled());
    EXPECT_TRUE(f->aktiv1->isChecked());
    EXPECT_FALSE(f->aktiv2->isChecked());
    // aktiv1 changed its state, so the system was dropped; the flags stay.
    EXPECT_TRUE(systemDropped());
    EXPECT_EQ(StartnrVillkorAktiv[1], 0);
    EXPECT_EQ(StartnrVillkorAktiv[2], 1);
    EXPECT_EQ(StartnrVillkorAktiv[3], 0);

    // Between pairs with the same active flags nothing is dropped.
    f->ScrollBar1->setValue(50);
    fakeBuiltSystem();
    f->ScrollBar1->setValue(51);
    EXPECT_TRUE(systemKept());

    // The track step is one condition; the last position shows 99 and 100.
    f->ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f->ScrollBar1->value(), 52);
    f->ScrollBar1->setValue(200);
    EXPECT_EQ(f->ScrollBar1->value(), 99);
    EXPECT_EQ(f->Vnr2->text(), QStringLiteral("100"));
    pressLabel(f->va[2][3][5]);
    EXPECT_EQ(StartnrVillkorMarkering[3][5][100], 1);
    EXPECT_EQ(StartnrVillkorAktiv[100], 1);
}

TEST_F(StartNumberEditor, CommentsAreStoredAsFortyCodePageCharacters)
{
    TRadvillkor* f = openStartNumberEditor();
    const QString lang = QStringLiteral("Åtta hästar i första loppet, sedan åtta till!");
    ASSERT_EQ(lang.size(), 45);
    f->Edit1->setFocus();
    f->Edit1->insert(lang);  // typed or pasted
    EXPECT_EQ(qs(StartnrVillkorKommentar[1]), lang.left(40));
    EXPECT_EQ(f->Edit1->text(), lang);
    f->ScrollBar1->setValue(2);
    f->ScrollBar1->setValue(1);
    EXPECT_EQ(f->Edit1->text(), lang.left(40));

    // A character the code page lacks is kept as "?".
    f->Edit2->setText(QStringLiteral("Pris ≈ 5 €"));
    EXPECT_EQ(StartnrVillkorKommentar[2], "Pris ? 5 €");
}

TEST_F(StartNumberEditor, CopyAndPasteAConditionWhileTheWindowStaysActive)
{
    pressCell(1, 1, 2);
    pressCell(4, 2, 7);
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[1][1][2]);
    pressLabel(f->va[1][4][7]);
    QTest::mouseClick(f->vAntal[1][2], Qt::LeftButton);
    const QString lang = QString(45, QLatin1Char('k'));
    f->Edit1->setText(lang);
    QTest::mouseClick(f->aktiv2, Qt::LeftButton);
    QTest::mouseClick(f->aktiv2, Qt::LeftButton);  // condition 2 ends inactive
    ASSERT_EQ(StartnrVillkorAktiv[2], 0);

    // Paste before any copy does nothing and drops nothing.
    fakeBuiltSystem();
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorMarkering[1][2][2], 0);
    EXPECT_TRUE(systemKept());
    EXPECT_TRUE(shownTexts().isEmpty());

    QTest::mouseClick(f->Button1, Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorUrklipp.Giltig, 1);
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorMarkering[1][2][2], 1);
    EXPECT_EQ(StartnrVillkorMarkering[4][7][2], 1);
    EXPECT_EQ(StartnrVillkorForbjudet[2][2], 1);
    EXPECT_EQ(StartnrVillkorKommentar[2], std::string(40, 'k'));
    EXPECT_EQ(f->Edit2->text(), QString(40, QLatin1Char('k')));
    EXPECT_EQ(StartnrVillkorAktiv[2], 0);
    EXPECT_FALSE(f->aktiv2->isChecked());
    EXPECT_EQ(f->va[2][1][2]->color(), clFuchsia);
    EXPECT_EQ(f->va[2][4][7]->color(), clYellow);
    EXPECT_EQ(f->vAntal[2][2]->color(), clRed);
    EXPECT_EQ(f->Vlkrubrik->text(), heading(2));
    EXPECT_TRUE(systemDropped());

    // The same copy can go into further conditions until the next activation.
    f->ScrollBar1->setValue(5);
    QTest::mouseClick(f->Button4, Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorMarkering[4][7][5], 1);

    reactivate(f);
    EXPECT_EQ(StartnrVillkorUrklipp.Giltig, 0);
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    EXPECT_EQ(StartnrVillkorMarkering[4][7][6], 0);
}

TEST_F(StartNumberEditor, DeleteClearsOneConditionButKeepsItActive)
{
    pressCell(1, 1, 1);
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[1][1][1]);
    QTest::mouseClick(f->vAntal[1][1], Qt::LeftButton);
    f->Edit1->setText(QStringLiteral("bort"));
    fakeBuiltSystem();

    QTest::mouseClick(f->Button7, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());  // no question
    EXPECT_EQ(StartnrVillkorMarkering[1][1][1], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[1][1], 0);
    EXPECT_EQ(StartnrVillkorKommentar[1], "");
    EXPECT_EQ(f->Edit1->text(), QString());
    EXPECT_EQ(f->va[1][1][1]->color(), clWhite);
    EXPECT_EQ(StartnrVillkorAnvand[1], 0);
    EXPECT_EQ(f->Vlkrubrik->text(), heading(0));
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(StartnrVillkorOmojligt[k][1], 1) << k;
    EXPECT_TRUE(f->aktiv1->isChecked());
    EXPECT_EQ(StartnrVillkorAktiv[1], 1);
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));
    EXPECT_TRUE(systemDropped());
}

TEST_F(StartNumberEditor, ClearAllAsksFirstAndKeepsTheActiveFlags)
{
    pressCell(1, 1, 1);
    pressCell(2, 1, 1);
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[1][1][1]);
    pressLabel(f->va[2][2][1]);
    QTest::mouseClick(f->vAntal[2][1], Qt::LeftButton);
    f->Edit1->setText(QStringLiteral("ett"));
    StartnrVillkorKommentar[77] = "långt bort";
    StartnrVillkorForbjudet[4][60] = 1;

    fakeBuiltSystem();
    pushAnswer(Answer::No);
    QTest::mouseClick(f->Nollaradvlk, Qt::LeftButton);
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("Ska vi ta bort alla villkor?")});
    EXPECT_EQ(dialogLog().back().kind, DialogKind::YesNo);
    EXPECT_TRUE(systemKept());
    EXPECT_EQ(StartnrVillkorMarkering[1][1][1], 1);
    EXPECT_EQ(f->Vlkrubrik->text(), heading(2));

    pushAnswer(Answer::Yes);
    QTest::mouseClick(f->Nollaradvlk, Qt::LeftButton);
    EXPECT_TRUE(systemDropped());
    EXPECT_EQ(f->Vlkrubrik->text(), heading(0));
    EXPECT_EQ(StartnrVillkorAnvandAntal, 0);
    EXPECT_EQ(StartnrVillkorMarkering[1][1][1], 0);
    EXPECT_EQ(StartnrVillkorMarkering[1][1][2], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[1][2], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[4][60], 0);
    EXPECT_EQ(StartnrVillkorKommentar[1], "");
    EXPECT_EQ(StartnrVillkorKommentar[77], "");
    EXPECT_EQ(f->Edit1->text(), QString());
    EXPECT_EQ(f->va[1][1][1]->color(), clWhite);
    EXPECT_EQ(f->vAntal[2][1]->color(), clWhite);
    // The count labels keep their enabled state until the next recount: a
    // click on one makes its count allowed (lime).
    EXPECT_TRUE(f->vAntal[2][1]->isEnabled());
    QTest::mouseClick(f->vAntal[2][1], Qt::LeftButton);
    EXPECT_EQ(f->vAntal[2][1]->color(), clLime);
    EXPECT_EQ(StartnrVillkorForbjudet[1][2], 0);
    // Active flags and their count stay.
    EXPECT_TRUE(f->aktiv1->isChecked());
    EXPECT_TRUE(f->aktiv2->isChecked());
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 2 st"));
    EXPECT_EQ(V65x->Lsnvlk->text(), QStringLiteral("2"));
}

TEST_F(StartNumberEditor, ActivationDropsMarksOfHorsesNoLongerMarked)
{
    pressCell(1, 1, 1);
    pressCell(1, 1, 2);
    TRadvillkor* f = openStartNumberEditor();
    pressLabel(f->va[1][1][1]);  // condition 1: only start number 1
    pressLabel(f->va[2][1][1]);  // condition 2: start numbers 1 and 2
    pressLabel(f->va[2][1][2]);
    QTest::mouseClick(f->vAntal[1][1], Qt::LeftButton);
    ASSERT_EQ(f->Vlkrubrik->text(), heading(2));

    pressCell(1, 1, 1);  // unmarked on the main window
    reactivate(f);
    EXPECT_EQ(StartnrVillkorMarkering[1][1][1], 0);
    EXPECT_EQ(StartnrVillkorMarkering[1][1][2], 0);
    EXPECT_EQ(StartnrVillkorMarkering[1][2][2], 1);
    EXPECT_EQ(StartnrVillkorAnvand[1], 0);
    EXPECT_EQ(f->Vlkrubrik->text(), heading(1));
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(StartnrVillkorOmojligt[k][1], 1) << k;
    EXPECT_EQ(StartnrVillkorForbjudet[1][1], 1);
    EXPECT_EQ(StartnrVillkorAktiv[1], 1);
    EXPECT_EQ(f->va[1][1][1]->color(), clWhite);
    EXPECT_EQ(f->va[1][1][1]->fontColor(), clWhite);

    // An active flag written behind the editor's back (as a loaded file
    // does): the activation ticks the box, whose handling recounts and drops.
    f->ScrollBar1->setValue(2);
    ASSERT_FALSE(f->aktiv2->isChecked());
    StartnrVillkorAktiv[3] = 1;
    fakeBuiltSystem();
    reactivate(f);
    EXPECT_TRUE(f->aktiv2->isChecked());
    EXPECT_EQ(StartnrVillkorAktiv[3], 1);
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 3 st"));
    EXPECT_TRUE(systemDropped());
}

// Legs 1..5 with start numbers 1 and 2 in A: 32 rows. Condition 1 marks
// start number 1 in every leg; forbidding the counts 0 and 5 takes away
// 2-2-2-2-2 and 1-1-1-1-1.
TEST_F(StartNumberEditor, BeraknaRadantalCountsWithTheSwitchAsItStands)
{
    for (int L = 1; L <= 5; ++L) {
        pressCell(L, 1, 1);
        pressCell(L, 1, 2);
    }
    TRadvillkor* f = openStartNumberEditor();
    for (int L = 1; L <= 5; ++L)
        pressLabel(f->va[1][L][1]);
    QTest::mouseClick(f->vAntal[1][0], Qt::LeftButton);
    QTest::mouseClick(f->vAntal[1][5], Qt::LeftButton);

    QTest::mouseClick(f->Button3, Qt::LeftButton);
    EXPECT_EQ(ByggKuponger, 0);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("30"));
    EXPECT_EQ(KupongsystemFinns, 0);

    V65x->VlkstartnrJA->setChecked(false);
    QTest::mouseClick(f->Button3, Qt::LeftButton);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("32"));
}

TEST_F(StartNumberEditor, GruppvillkorOpensBesideTheMainWindowAndClosesWithTheEditor)
{
    TRadvillkor* f = openStartNumberEditor();
    ASSERT_EQ(GruppvillkorOppet, 0);
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    ASSERT_TRUE(Gruppvillkor->isVisible());
    EXPECT_EQ(GruppvillkorOppet, 1);
    EXPECT_EQ(Gruppvillkor->left(), V65x->left() + 68);
    EXPECT_EQ(Gruppvillkor->top(), V65x->top() + 380);

    // Back in the editor: its activation runs again.
    StartnrVillkorUrklipp.Giltig = 1;
    f->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(StartnrVillkorUrklipp.Giltig, 0);

    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(Gruppvillkor->isVisible());
    EXPECT_EQ(GruppvillkorOppet, 0);

    // The title bar close does the same.
    openStartNumberEditor();
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    f->closeForm();
    EXPECT_FALSE(Gruppvillkor->isVisible());
}

TEST_F(StartNumberEditor, Layout)
{
    TRadvillkor* f = openStartNumberEditor();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Villkor på startnummer"));
    EXPECT_EQ(f->clientWidth(), 436);
    EXPECT_EQ(f->clientHeight(), 524);
    EXPECT_EQ(f->va[1][1][1]->geometry(), QRect(50, 106, 21, 14));
    EXPECT_EQ(f->va[2][5][15]->geometry(), QRect(224 + 92, 316, 21, 14));
    EXPECT_EQ(f->vAntal[1][0]->geometry(), QRect(165, 315, 21, 15));
    EXPECT_EQ(f->vAntal[2][5]->geometry(), QRect(339, 235, 21, 15));
    EXPECT_TRUE(f->va[1][6][1]->isHidden());
    EXPECT_TRUE(f->vAntal[2][6]->isHidden());
    EXPECT_FALSE(QRect(0, 0, 436, 524).intersects(f->va[1][7][1]->geometry()));
    EXPECT_FALSE(QRect(0, 0, 436, 524).intersects(f->vAntal[2][7]->geometry()));
    EXPECT_EQ(control<Label>(f, QStringLiteral("v2a715")), f->va[2][7][15]);
    EXPECT_EQ(control<Label>(f, QStringLiteral("Label17"))->text(), QStringLiteral("Förbjudet antal"));
    EXPECT_EQ(f->Button3->text(), QStringLiteral("Beräkna radantal"));
    EXPECT_EQ(f->ScrollBar1->minimum(), 1);
    EXPECT_EQ(f->ScrollBar1->maximum(), 99);
    // Tab order: the controls that take the focus, from the scroll bar on.
    QStringList order;
    for (QWidget* w = f->ScrollBar1; order.size() < 15; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    EXPECT_EQ(order,
              QStringList({QStringLiteral("ScrollBar1"), QStringLiteral("Button2"), QStringLiteral("Nollaradvlk"),
                           QStringLiteral("Button3"), QStringLiteral("Edit1"), QStringLiteral("Edit2"),
                           QStringLiteral("Button1"), QStringLiteral("Button4"), QStringLiteral("Button5"),
                           QStringLiteral("Button6"), QStringLiteral("Button7"), QStringLiteral("Button8"),
                           QStringLiteral("aktiv1"), QStringLiteral("aktiv2"), QStringLiteral("Button9")}));

    pressCell(1, 1, 1);
    pressCell(2, 2, 4);
    pressCell(3, 3, 6);
    pressCell(4, 4, 8);
    pressCell(5, 1, 10);
    reactivate(f);
    pressLabel(f->va[1][1][1]);
    pressLabel(f->va[1][2][4]);
    pressLabel(f->va[2][3][6]);
    pressLabel(f->va[2][4][8]);
    pressLabel(f->va[2][5][10]);
    QTest::mouseClick(f->vAntal[2][2], Qt::LeftButton);
    f->Edit1->setText(QStringLiteral("Favoriter"));
    f->grab().save(shotFile("snr-radvillkor.png"));
}

}  // namespace
