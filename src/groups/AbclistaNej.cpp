/*
 * Turns presses on the composition list into "Nej" changes and shows the outcome. A press travels
 * through AbcKlickKolumn and AbcKlickRad to VaxlaNejABClista; toggleNej or nejOnAll then changes
 * the tables. The cells and labels are written from what those calls return and from the totals
 * they update, so the display steps must come after them.
 */
#include "groups/AbclistaNej.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"

#include <QString>

namespace sitrel {

using namespace platform;

void mainwindow::ABClistaMouseDown(int col, int row, Qt::MouseButton)
{
    AbcKlickKolumn = col;
    AbcKlickRad = row;
    VaxlaNejABClista();
}

void VaxlaNejABClista()
{
    StringGrid* grid = V65x->ABClista;
    const int col = AbcKlickKolumn;
    const int row = AbcKlickRad;
    // The heading row names no composition; a press beside the cells or on
    // an empty line names none either.
    if (row < 1 || row > AbcAntal || col < 0 || col > 2 || grid->cells(col, row).isEmpty())
        return;

    showSystemDropped();
    // A failed check only shows the message; the toggle below still runs.
    if (!compositionTextSumsToFive(AbcListaIndex[row]))
        showMessage(QStringLiteral("Något är fel. Avsluta!"));
    const NejToggle t = toggleNej(row);

    // Reads AbcNejAntal, which toggleNej has just changed, so the caption cannot be set earlier.
    V65x->NejPanel->setCaption(qs(nejPanelText()));
    grid->setCells(2, row, qs(t.kvarCell));
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
}

void mainwindow::AllanejClick()
{
    if (askYesNo(QStringLiteral("Ska vi sätta \"Nej\" på allt i listan?")) == Answer::Yes)
        NejPaAlla();
}

void NejPaAlla()
{
    showSystemDropped();
    const NejAll all = nejOnAll();
    for (int r = 1; r <= AbcAntal; ++r)
        if (all.lineSet[r])
            V65x->ABClista->setCells(2, r, qs(NejCellText));
    V65x->LabelRadantal->setText(QString::number(RaderISystemet));
    V65x->NejPanel->setCaption(qs(nejPanelText()));
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
}

void showCompositionCounts(const CompositionListUpdate& list)
{
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
    StringGrid* grid = V65x->ABClista;
    for (int r = 1; r <= list.listed; ++r) {
        grid->setCells(1, r, qs(list.line[r].rows));
        grid->setCells(2, r, qs(list.line[r].kvar));
    }
    // Emptying these lines also stops them from reacting, since VaxlaNejABClista ignores a press
    // on an empty cell.
    for (int r = list.listed + 1; r <= AbcAntal; ++r)
        for (int c = 0; c <= 2; ++c)
            grid->setCells(c, r, QString());
}

}  // namespace sitrel
