/*
 * Draws marks and counts into the main window's labels and holds no mark state of its own. A
 * single press changes at most two cells, going by its arguments, while a full redraw reads the
 * global Rank and only adds paint, so stale cells need clearGridAndRows first.
 */
#include "app/HuvfMarkDisplay.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "groups/RecountEngine.h"
#include "app/Huvf.h"

#include <QString>

namespace sitrel {

using namespace platform;

namespace {

void paintCell(Label* cell, int g, int n)
{
    cell->setColor(groupColor(g));
    cell->setText(QString::number(n));
}

void clearCell(Label* cell)
{
    cell->setText(QString());
    cell->setColor(clWhite);
}

}  // namespace

void HuvfMarkDisplay::startNumberPressed(int L, int n, int oldGroup, int pressedGroup)
{
    TV65x& w = m_window;
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return;
    // Pressing the group already marked only clears: 2 to 2 leaves the number unmarked, 2 to 3
    // clears group 2 and paints group 3, and an old group of 0 clears nothing.
    if (oldGroup >= 1 && oldGroup <= 4)
        clearCell(w.R[L][oldGroup][n]);
    if (pressedGroup != oldGroup && pressedGroup >= 1 && pressedGroup <= 4)
        paintCell(w.R[L][pressedGroup][n], pressedGroup, n);
}

void HuvfMarkDisplay::clearGridAndRows()
{
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            for (int g = 1; g <= 4; ++g)
                clearCell(m_window.R[L][g][n]);
}

// Both end legs are included and must lie in 1..7.
void HuvfMarkDisplay::paintGridFromRank(int firstLeg, int lastLeg)
{
    // Only a flag of exactly 1 counts as a mark; the group bytes of row 0
    // and the counts are not read.
    for (int L = firstLeg; L <= lastLeg; ++L)
        for (int g = 1; g <= 4; ++g)
            for (int n = 1; n <= 15; ++n)
                if (Rank[L].rad[g][n] == 1)
                    paintCell(m_window.R[L][g][n], g, n);
}

void HuvfMarkDisplay::rowsInFrame(int32_t rows) { m_window.Maxrader->setText(QString::number(rows)); }

void HuvfMarkDisplay::rowsWithoutConditions(int32_t rows) { m_window.Lantalraderutan->setText(QString::number(rows)); }

void HuvfMarkDisplay::markedHorses(int32_t horses)
{
    m_window.Antalkusar->setText(QString::number(horses));
    m_window.Label2->setText(qs(horseWord(horses)));
}

}  // namespace sitrel
