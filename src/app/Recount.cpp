#include "app/Recount.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "groups/RecountEngine.h"
#include "groups/Vinnare.h"
#include "singlerows/ReducU.h"
#include "grading/Chans.h"
#include "app/Huvf.h"

#include <QString>

namespace sitrel {

using namespace platform;

void NollaReduceraF(bool rowSharesValid)
{
    if (ReduceraF && ReduceraF->isVisible())
        ReduceraF->closeForm();
    if (rowSharesValid)
        notifyMarkDisplays(&MarkDisplay::resetSingleRowShares);
}

void RaknaABClista(const CompositionListUpdate& list)
{
    StringGrid* grid = V65x->ABClista;
    for (int r = 1; r <= list.listed; ++r) {
        const CompositionLine& line = list.line[r];
        grid->setCells(0, r, qs(line.text));
        grid->setCells(1, r, qs(line.rows));
        grid->setCells(2, r, qs(line.kvar));
    }
    for (int r = list.listed + 1; r <= AbcAntal; ++r)
        for (int c = 0; c <= 2; ++c)
            grid->setCells(c, r, QString());
    // A selection bar on a line that is now empty points at nothing.
    if (grid->row() > list.listed)
        grid->clearRow();
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
}

void RaknaRaderInomRamen()
{
    // Step 1 (the win-chance window has nothing to empty before it is built).
    if (Chans)
        Chans->NollaChansResultat();

    // Steps 2 to 9 on the tables; what they leave is shown below in the
    // recount's order.
    const RecountResult res = recountUnreducedSystem();

    // Step 2: a group that holds no horse got its count 0 back; its toggle
    // paints the selector when the count was selectable.
    for (int g = 1; g <= 4; ++g) {
        if (res.winnersToggleCalled[g] && res.winnersToggle[g].toggled)
            V65x->vinnare(g, 0)->setColor(res.winnersToggle[g].allowed ? clLime : clRed);
    }

    // Step 3.
    NollaReduceraF(res.clearRowShareLabels);

    // Step 4.
    showSystemDropped();
    V65x->LReducgrad->setText(QStringLiteral("0 %"));

    // Step 5.
    showRowsInFrame(RaderInomRamen);

    // Step 6: with "Vald ordning" the reserve letter gives way to the red
    // question mark until the reserve window is closed.
    if (RaderInomRamen > 0 && ReservLage == ReservLageKod::ValdOrdning) {
        V65x->LabelRes->hide();
        V65x->ResF->show();
    }

    // Step 7: only the selectors whose impossible flag changed.
    for (int i = 0; i < res.changedSelectors; ++i)
        paintWinnersSelector(res.changed[i].group, res.changed[i].count);

    // Step 8.
    RaknaABClista(res.list);

    // Step 9.
    if (res.repaintAvin2)
        paintWinnersSelector(1, 2);
}

void RaknaMarkeradeHastar() { showMarkedHorses(countMarkedHorses()); }

}  // namespace sitrel
