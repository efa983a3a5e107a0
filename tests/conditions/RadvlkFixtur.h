#pragma once
// The program as a player starts it, with helpers that press the real
// controls of the main window, the start-number editor and the group
// conditions.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "conditions/Grpvlk.h"
#include "conditions/Radvlk.h"
#include "core/Globals.h"
#include "core/Huvf.h"
#include "core/Program.h"
#include "core/Windows.h"
#include "platform/Dialogs.h"

namespace sitrel::test {

class RadvlkFixtur : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        platform::clearScript();
        platform::clearDialogLog();
    }

    // A press on the main window's grid cell: leg L, group g (1 A .. 4 D), start number n.
    static void markeraHuvud(int L, int g, int n)
    {
        QTest::mousePress(V65x->R[L][g][n], Qt::LeftButton);
        QTest::mouseRelease(V65x->R[L][g][n], Qt::LeftButton);
    }

    // "Startnummer" on the main window.
    static TRadvillkor* oppnaEditor()
    {
        QTest::mouseClick(V65x->Button16, Qt::LeftButton);
        return Radvillkor;
    }

    static void tryck(platform::Label* l, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(l, b);
        QTest::mouseRelease(l, b);
    }

    // A system as a completed build leaves the main window.
    static void lasByggtSystem()
    {
        KupongsystemFinns = 1;
        EnkelraderFinns = 1;
        SystemSparat = 1;
        ProcentPerHastGiltig = 1;
        RaderISystemet = 30;
        RaderOreducerat = 32;
        V65x->LabelRadantal->setText(QStringLiteral("30"));
        V65x->LRaderoreduc->setText(QStringLiteral("32"));
        V65x->LabelKup->setText(QStringLiteral("2"));
        V65x->Prisrader->show();
        V65x->Prisavg->show();
        V65x->Pristot->show();
    }

    static bool systemetKasserat()
    {
        return KupongsystemFinns == 0 && SystemSparat == 0 && ProcentPerHastGiltig == 0 && RaderISystemet == 0 &&
               RaderOreducerat == 0 && V65x->LabelRadantal->text() == QStringLiteral("x") &&
               V65x->LRaderoreduc->text() == QStringLiteral("x") && V65x->LabelKup->text() == QStringLiteral("x") &&
               V65x->Prisrader->isHidden() && V65x->Prisavg->isHidden() && V65x->Pristot->isHidden();
    }

    static bool systemetKvar()
    {
        return KupongsystemFinns == 1 && RaderISystemet == 30 && V65x->LabelRadantal->text() == QStringLiteral("30") &&
               !V65x->Prisrader->isHidden();
    }

    // Another window of the program becomes active, then the given one again.
    static void aktiveraIgen(platform::Form* f)
    {
        V65x->activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowActive(V65x));
        f->activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }
};

}  // namespace sitrel::test
