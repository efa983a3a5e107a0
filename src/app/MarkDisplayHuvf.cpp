/*
 * Applies one repaint event to the labels of the main window. The kind of the event picks one
 * branch: a single start number moving between groups, the whole grid emptied, cells filled from
 * Rank, or the counts beside the grid. Filling from Rank only adds marks, so stale ones stay until
 * a clearing event has run.
 */
#include "app/MarkDisplayHuvf.h"

#include <QString>

#include "core/Globals.h"
#include "app/Huvf.h"
#include "groups/RecountEngine.h"
#include "platform/Style.h"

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

void HuvfMarkDisplay::repaint(const MarkRepaintEvent& e)
{
    TV65x& w = m_window;
    switch (e.kind) {
    case MarkRepaint::StartNumber: {
        const int L = e.leg;
        const int n = e.startNumber;
        if (L < 1 || L > 7 || n < 1 || n > 15)
            return;
        if (e.oldGroup >= 1 && e.oldGroup <= 4)
            clearCell(w.R[L][e.oldGroup][n]);
        // A press on the group the number already has only clears it: old 2 and pressed 2 leave an
        // empty cell, while old 1 and pressed 3 empties group 1's cell and fills group 3's.
        if (e.pressedGroup != e.oldGroup && e.pressedGroup >= 1 && e.pressedGroup <= 4)
            paintCell(w.R[L][e.pressedGroup][n], e.pressedGroup, n);
        break;
    }
    case MarkRepaint::ClearGridAndRows:
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                for (int g = 1; g <= 4; ++g)
                    clearCell(w.R[L][g][n]);
        break;
    case MarkRepaint::PaintGridFromRank:
        // Only a flag of exactly 1 counts as a mark; the group bytes of row 0
        // and the counts are not read.
        for (int L = e.firstLeg; L <= e.lastLeg; ++L)
            for (int g = 1; g <= 4; ++g)
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L].rad[g][n] == 1)
                        paintCell(w.R[L][g][n], g, n);
        break;
    case MarkRepaint::Counts:
        // A count that comes without its flag leaves its label as it was.
        if (e.hasRowsInFrame)
            w.Maxrader->setText(QString::number(e.rowsInFrame));
        if (e.hasRowsWithout)
            w.Lantalraderutan->setText(QString::number(e.rowsWithout));
        if (e.hasHorses) {
            w.Antalkusar->setText(QString::number(e.horses));
            w.Label2->setText(QString::fromUtf8(horseWord(e.horses)));
        }
        break;
    default:
        break;
    }
}

}  // namespace sitrel
