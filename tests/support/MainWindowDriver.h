#pragma once
// The main window driven as a player drives it: presses on labels, grid
// cells, list cells and buttons, typing into edits, "Flerkupong", "Spara
// system" and "Hämta system"; and what the window shows (a system built,
// dropped or none, a widget's colour).

#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "conditions/CVillkor.h"
#include "conditions/Radvlk.h"
#include "app/Huvf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitrel::test {

// ---- Presses -------------------------------------------------------------

// A press and release of a label with the given button.
inline void pressLabel(platform::Label* l, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(l, button);
    QTest::mouseRelease(l, button);
}

// Presses grid cell R<leg><group><nn> of the main window: leg, group g (1 A
// .. 4 D), start number n.
inline void pressCell(int leg, int g, int n, Qt::MouseButton button = Qt::LeftButton)
{
    pressLabel(V65x->R[leg][g][n], button);
}

// Marks start numbers in legs 1..5: for each leg, the group of start number
// 1, 2, ... (0 leaves the number unmarked).
inline void markLegs(const std::vector<std::vector<int>>& legs)
{
    for (std::size_t L = 0; L < legs.size(); ++L)
        for (std::size_t i = 0; i < legs[L].size(); ++i)
            if (legs[L][i] != 0)
                pressCell(int(L) + 1, legs[L][i], int(i) + 1);
}

// Leg counts: a horses in A, then b in B, c in C and d in D, numbered on from 1.
inline std::vector<int> leg(int a, int b, int c = 0, int d = 0)
{
    std::vector<int> v;
    for (int i = 0; i < a; ++i)
        v.push_back(1);
    for (int i = 0; i < b; ++i)
        v.push_back(2);
    for (int i = 0; i < c; ++i)
        v.push_back(3);
    for (int i = 0; i < d; ++i)
        v.push_back(4);
    return v;
}

// Presses a cell of the composition list (row 0 is the heading).
inline void pressListCell(int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    platform::StringGrid* grid = V65x->ABClista;
    if (row >= 1)
        grid->setTopRow(row);
    const QPoint inGrid = grid->cellRect(col, row).center();
    QWidget* target = row == 0 ? grid->horizontalHeader()->viewport() : grid->viewport();
    const QPoint p = target->mapFrom(grid, inGrid);
    QTest::mousePress(target, button, {}, p);
    QTest::mouseRelease(target, button, {}, p);
}

// A left click on a button.
inline void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// A click on a check box, inside its box.
inline void clickCheckBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6)); }

// "Flerkupong" on the main window.
inline void pressFlerkupong() { QTest::mouseClick(V65x->Berekna, Qt::LeftButton); }

// "Spara system" on the main window, the file dialog answered with `path`.
inline void pressSaveSystem(const std::string& path)
{
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
}

// "Hämta system" on the main window, the file dialog answered with `path`.
inline void pressLoadSystem(const std::string& path)
{
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(V65x->Button8, Qt::LeftButton);
}

// "Startnummer" on the main window: the start-number editor.
inline TRadvillkor* openStartNumberEditor()
{
    QTest::mouseClick(V65x->Button16, Qt::LeftButton);
    return Radvillkor;
}

// "Poängvillkor" on the main window: the point-condition editor.
inline TChansvillkor* openPointEditor()
{
    QTest::mouseClick(V65x->Button14, Qt::LeftButton);
    return Chansvillkor;
}

// The main window becomes active, then the given window again.
inline void reactivate(platform::Form* f)
{
    V65x->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(V65x));
    f->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
}

// ---- Typing --------------------------------------------------------------

// Focus leaves the widget, as a tab to the next control does.
inline void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Types into a spin edit as the player does over the old text, then leaves it.
inline void typeInto(platform::SpinEdit* s, const QString& text)
{
    s->lineEdit()->selectAll();
    QTest::keyClick(s->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(s->lineEdit(), text);
    leave(s->lineEdit());
}

// Replaces the text of an edit by typing over it; the focus stays.
inline void typeOver(QLineEdit* e, const QString& text)
{
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// ---- What the window shows -----------------------------------------------

inline std::string text(const platform::Label* l) { return platform::toStd(l->text()); }

// The colour a widget's background is painted in.
inline QColor colorOf(QWidget* w) { return w->palette().color(w->backgroundRole()); }

inline std::string cell(int col, int row) { return platform::toStd(V65x->ABClista->cells(col, row)); }

// The three cells of composition-list line r.
inline std::vector<std::string> line(int r) { return {cell(0, r), cell(1, r), cell(2, r)}; }

inline std::vector<int> rowsPerCoupon()
{
    std::vector<int> v;
    for (int c = 1; c <= AntalKuponger; ++c)
        v.push_back(RaderPerKupong[c]);
    return v;
}

// A built system of coupons and rows with its fee, as the build leaves the
// main window and the reduction window, prices shown.
inline void expectBuilt(int coupons, int rows, int fee)
{
    MainWindowControls& m = *V65x;
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(AntalKuponger, coupons);
    EXPECT_EQ(RaderISystemet, rows);
    EXPECT_EQ(RaderOreducerat, rows);
    EXPECT_EQ(Kupongavgift, fee);
    EXPECT_EQ(Totalpris, rows + fee);
    EXPECT_EQ(m.LabelKup->text(), QString::number(coupons));
    EXPECT_EQ(m.LabelRadantal->text(), QString::number(rows));
    EXPECT_EQ(m.LRaderoreduc->text(), QString::number(rows));
    EXPECT_EQ(m.Prisrader->text(), QString::number(rows));
    EXPECT_EQ(m.Prisavg->text(), QString::number(fee));
    EXPECT_EQ(m.Pristot->text(), QString::number(rows + fee));
    EXPECT_TRUE(!m.Prisrader->isHidden() && !m.Prisavg->isHidden() && !m.Pristot->isHidden());
    for (QWidget* b :
         {static_cast<QWidget*>(m.Button2), static_cast<QWidget*>(m.Button3), static_cast<QWidget*>(m.Button4),
          static_cast<QWidget*>(m.Button5), static_cast<QWidget*>(m.LATGfil), static_cast<QWidget*>(m.KnReducera)})
        EXPECT_TRUE(b->isEnabled()) << platform::toStd(b->objectName());
    EXPECT_EQ(Reducera->LRaderforereduc->text(), QString::number(rows));
    EXPECT_EQ(Reducera->LRaderefterreduc->text(), QString::number(rows));
    EXPECT_EQ(Reducera->LKupongerforereduc->text(), QString::number(coupons));
    EXPECT_EQ(Reducera->LKupongerefterreduc->text(), QString::number(coupons));
    EXPECT_EQ(Reducera->LReducprocent->text(), QStringLiteral("0 %"));
}

// No system after a build that built nothing: coupons crossed out, prices
// hidden; the row count may show what was counted.
inline void expectNoSystemShown()
{
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("x"));
    EXPECT_TRUE(V65x->Prisrader->isHidden());
    EXPECT_TRUE(V65x->Prisavg->isHidden());
    EXPECT_TRUE(V65x->Pristot->isHidden());
}

// ---- A built system and its drop -----------------------------------------

// The counts fakeBuiltSystem() shows.
inline constexpr int BuiltRows = 30;
inline constexpr int BuiltRowsUnreduced = 32;
inline constexpr int BuiltCoupons = 2;

// A system as a completed build leaves the main window: every flag of a
// built system set, the counts, the reduction grade and the prices shown;
// for the tests of what drops it.
inline void fakeBuiltSystem()
{
    KupongsystemFinns = 1;
    EnkelraderFinns = 1;
    SystemSparat = 1;
    ProcentPerHastGiltig = 1;
    RaderISystemet = BuiltRows;
    RaderOreducerat = BuiltRowsUnreduced;
    V65x->LabelRadantal->setText(QString::number(BuiltRows));
    V65x->LRaderoreduc->setText(QString::number(BuiltRowsUnreduced));
    V65x->LabelKup->setText(QString::number(BuiltCoupons));
    V65x->LReducgrad->setText(QStringLiteral("25 %"));
    for (platform::Label* l : {V65x->Prisrader, V65x->Prisavg, V65x->Pristot})
        l->show();
}

// Whether a drop also zeroes the row counts RaderISystemet and
// RaderOreducerat (the point editor's drop leaves them).
enum class RowCounts { Zeroed, Left };

// The built system is dropped: its flags cleared, the three counts crossed
// out, the prices hidden.
inline bool systemDropped(RowCounts rows = RowCounts::Zeroed)
{
    const bool counts = rows == RowCounts::Left || (RaderISystemet == 0 && RaderOreducerat == 0);
    return KupongsystemFinns == 0 && SystemSparat == 0 && ProcentPerHastGiltig == 0 && counts &&
           V65x->LabelRadantal->text() == QStringLiteral("x") && V65x->LRaderoreduc->text() == QStringLiteral("x") &&
           V65x->LabelKup->text() == QStringLiteral("x") && V65x->Prisrader->isHidden() && V65x->Prisavg->isHidden() &&
           V65x->Pristot->isHidden();
}

// The system of fakeBuiltSystem() is still there, as shown.
inline bool systemKept()
{
    return KupongsystemFinns == 1 && RaderISystemet == BuiltRows &&
           V65x->LabelRadantal->text() == QString::number(BuiltRows) && !V65x->Prisrader->isHidden();
}

}  // namespace sitrel::test
