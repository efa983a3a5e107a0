#pragma once
// Presses on the main window as a player makes them, for the window tests of
// the marking, the recount, the composition list and the clears.

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Huvf.h"
#include "core/Program.h"
#include "core/Windows.h"
#include "groups/AbcdConditions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

namespace sitrel::test {

inline void pressLabel(platform::Label* l, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(l, button);
    QTest::mouseRelease(l, button);
}

// Presses grid cell R<leg><group><nn> of the main window.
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

// Leg counts: a horses in A, then b in B, numbered on from 1.
inline std::vector<int> leg(int a, int b, int c = 0, int d = 0)
{
    std::vector<int> v;
    for (int i = 0; i < a; ++i) v.push_back(1);
    for (int i = 0; i < b; ++i) v.push_back(2);
    for (int i = 0; i < c; ++i) v.push_back(3);
    for (int i = 0; i < d; ++i) v.push_back(4);
    return v;
}

// Presses a cell of the composition list (row 0 is the heading).
inline void pressListCell(int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    platform::StringGrid* grid = V65x->ABClista;
    if (row >= 1) grid->setTopRow(row);
    const QPoint inGrid = grid->cellRect(col, row).center();
    QWidget* target = row == 0 ? grid->horizontalHeader()->viewport() : grid->viewport();
    const QPoint p = target->mapFrom(grid, inGrid);
    QTest::mousePress(target, button, {}, p);
    QTest::mouseRelease(target, button, {}, p);
}

inline std::string cell(int col, int row)
{
    return V65x->ABClista->cells(col, row).toStdString();
}

// The three cells of list line r.
inline std::vector<std::string> line(int r)
{
    return {cell(0, r), cell(1, r), cell(2, r)};
}

inline std::string text(const QLabel* l)
{
    return l->text().toStdString();
}

// ABCD condition c ticks group g in the given legs and forbids the given hit
// counts; set through the engine's own toggles before the marks are made.
inline void abcdCondition(int c, int g, const std::vector<int>& legs, const std::vector<int>& forbidden)
{
    for (int L : legs) {
        AbcdVillkorKlickKod = 10 * g + L;
        toggleAbcdHit(c);
    }
    for (int k : forbidden) {
        AbcdVillkorKlickKod = k;
        toggleAbcdForbidden(c);
    }
    recountAbcdConditions();
}

}  // namespace sitrel::test
