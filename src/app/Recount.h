#pragma once
// The recount of the unreduced system after every change of the marks, as
// the windows show it. The table work is recountUnreducedSystem
// (groups/RecountEngine.h); these procedures show its results in its order.

#include "core/MainWindowDisplay.h"
#include "groups/CompositionList.h"

namespace sitrel {

// The recount: empties the win-chance results, recounts the frame, the
// group-row weights, the composition list and the impossible winners counts,
// and drops any built system. The only entry point other code calls.
void RaknaRaderInomRamen();

// Closes the "Smart reducering" window when it is shown and, when the row
// shares belonged to the built system (rowSharesValid), resets its row-share
// labels to "   0". The recount passes whether ProcentPerHastGiltig was 1.
void NollaReduceraF(bool rowSharesValid);

// The composition list after a refill: lines 1..listed with their three
// cells, the lines below emptied, the heading row untouched; then
// Lantalraderutan of the main window and of the start-list window.
void RaknaABClista(const CompositionListUpdate& list);

// The number of marked horses of legs 1..5 with "häst"/"hästar".
void RaknaMarkeradeHastar();

}  // namespace sitrel
