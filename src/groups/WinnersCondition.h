#pragma once
// The winners-per-group condition: its toggles and the evaluation of plane 10
// (VinnareOK) of the group rows. No Qt: the press handlers and the toggles of
// the main window paint the selectors from what these functions return.

#include "core/Globals.h"
#include "groups/CompositionList.h"

#include <cstdint>

namespace sitrel {

// How a count selector (winners, or an ABCD hit count) is shown.
enum class SelectorState {
    Impossible,  // white with silver text; a press changes nothing
    Allowed,     // lime with black text
    Forbidden,   // red with black text
};

// State of the winners selector of group g (1..4) and count k (0..7).
SelectorState winnersSelectorState(int g, int k);

// The toggle of group g for the count in VinnareValtAntal: flips
// VinnareTillaten unless the count is not selectable. The caller paints the
// selector (lime or red) when toggled, then runs the winners recount.
struct WinnersToggle {
    bool toggled = false;
    bool allowed = false;  // the new VinnareTillaten entry, when toggled
};
WinnersToggle toggleWinnersCount(int g);

// Plane 10 for every group row from VinnareTillaten (also after a load).
void computeVinnareOK();

// RaknaVinnareVillkor's table work: drops the built system (with
// ProcentPerHastGiltig), rewrites plane 10, RaderUtanTillaggsvillkor,
// AbcRaderKvar and AbcKvarText. Returns columns 1 and 2 of the listed lines
// (column 0 and AbcListaIndex are not written by this recount).
CompositionListUpdate recountWinnersCondition();

}  // namespace sitrel
