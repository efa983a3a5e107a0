/*
 * Helpers for tests that build a coupon system: markFrame fills the legs and recounts,
 * pressFlerkupong clicks the build button, and expectBuilt or expectNoSystemShown then compares
 * the program's globals with what the windows show. The click and the checks go through the global
 * V65x, and expectBuilt also through Reducera, so both windows must exist first.
 */
#pragma once
// The program started as a player starts it, marks laid in the tables, and
// "Flerkupong" pressed on the real main window.

#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/Globals.h"
#include "core/Huvf.h"
#include "core/MarkingEngine.h"
#include "core/Program.h"
#include "groups/RecountEngine.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "platform/Dialogs.h"

namespace sitrel::test {

// Legs 1..5 with counts[L][g] start numbers in group g (A..D), numbered on
// from 1 in the order A, B, C, D; then the recount of the frame.
inline void markFrame(const std::array<std::array<int, 5>, 6>& counts)
{
    // Index 0 is unused in both dimensions: legs run 1..5 and groups 1..4.
    for (int L = 1; L <= 5; ++L) {
        int n = 1;
        // n runs on across the groups, so counts {0, 2, 1, 0, 0} mark 101, 102 and 203. A failed
        // assertion leaves only this function, before the recount; the calling test goes on.
        for (int g = 1; g <= 4; ++g)
            for (int i = 0; i < counts[L][g]; ++i)
                ASSERT_TRUE(markStartNumber(L, g * 100 + n++).valid);
    }
    recountUnreducedSystem();
}

inline void pressFlerkupong() { QTest::mouseClick(V65x->Berekna, Qt::LeftButton); }

inline QString text(platform::Label* l) { return l->text(); }

inline std::vector<int> rowsPerCoupon()
{
    // Coupons are numbered from 1, so element 0 of the result is coupon 1.
    std::vector<int> v;
    for (int c = 1; c <= AntalKuponger; ++c) v.push_back(RaderPerKupong[c]);
    return v;
}

// What the main window shows of a built system.
struct Shown {
    QString kup, rader, oreduc, prisrader, prisavg, pristot;
    bool prisraderVisible, prisavgVisible, pristotVisible;
};

// isHidden tells whether the label itself was hidden, so the flags do not depend on the main
// window being on screen.
inline Shown shown()
{
    TV65x& m = *V65x;
    return {m.LabelKup->text(),  m.LabelRadantal->text(), m.LRaderoreduc->text(),
            m.Prisrader->text(), m.Prisavg->text(),       m.Pristot->text(),
            !m.Prisrader->isHidden(), !m.Prisavg->isHidden(), !m.Pristot->isHidden()};
}

// Fits only a system without reduction: the same row count is expected before and after it, with 0
// %. A row costs 1, so 32 rows with a fee of 5 must total 37.
inline void expectBuilt(int coupons, int rows, int fee)
{
    const Shown s = shown();
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(AntalKuponger, coupons);
    EXPECT_EQ(RaderISystemet, rows);
    EXPECT_EQ(RaderOreducerat, rows);
    EXPECT_EQ(Kupongavgift, fee);
    EXPECT_EQ(Totalpris, rows + fee);
    EXPECT_EQ(s.kup, QString::number(coupons));
    EXPECT_EQ(s.rader, QString::number(rows));
    EXPECT_EQ(s.oreduc, QString::number(rows));
    EXPECT_EQ(s.prisrader, QString::number(rows));
    EXPECT_EQ(s.prisavg, QString::number(fee));
    EXPECT_EQ(s.pristot, QString::number(rows + fee));
    EXPECT_TRUE(s.prisraderVisible && s.prisavgVisible && s.pristotVisible);
    for (QWidget* b : {static_cast<QWidget*>(V65x->Button2), static_cast<QWidget*>(V65x->Button3),
                       static_cast<QWidget*>(V65x->Button4), static_cast<QWidget*>(V65x->Button5),
                       static_cast<QWidget*>(V65x->LATGfil), static_cast<QWidget*>(V65x->KnReducera)})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(Reducera->LRaderforereduc->text(), QString::number(rows));
    EXPECT_EQ(Reducera->LRaderefterreduc->text(), QString::number(rows));
    EXPECT_EQ(Reducera->LKupongerforereduc->text(), QString::number(coupons));
    EXPECT_EQ(Reducera->LKupongerefterreduc->text(), QString::number(coupons));
    EXPECT_EQ(Reducera->LReducprocent->text(), QStringLiteral("0 %"));
}

// The price labels need only be hidden; their texts are not compared.
inline void expectNoSystemShown()
{
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("x"));
    EXPECT_TRUE(V65x->Prisrader->isHidden());
    EXPECT_TRUE(V65x->Prisavg->isHidden());
    EXPECT_TRUE(V65x->Pristot->isHidden());
}

}  // namespace sitrel::test
