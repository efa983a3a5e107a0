#pragma once
// The composition list's presses and "Nej på alla" on the main window. The
// table work is in groups/CompositionList.h.

#include "groups/CompositionList.h"

#include <Qt>

namespace sitrel {

// Sets or takes away "Nej" of the composition on the pressed line. A press on
// an empty cell, or on the heading row, does nothing.
void VaxlaNejABClista();

// "Nej" on every listed composition that is not yet "Nej".
void NejPaAlla();

// Columns 1 and 2 of the listed lines of a recount after a change of a
// condition (column 0 stays), the lines below emptied, and the rows left by
// the group-level families on the main window and the start-list window.
void showCompositionCounts(const CompositionListUpdate& list);

namespace mainwindow {

// Press of any mouse button on the list: the cell under the pointer goes to
// AbcKlickKolumn and AbcKlickRad, then VaxlaNejABClista runs.
void ABClistaMouseDown(int col, int row, Qt::MouseButton button);

// "Nej på alla": asks, and on Yes runs NejPaAlla.
void AllanejClick();

}  // namespace mainwindow

}  // namespace sitrel
