#pragma once
// The recount of the unreduced system after a change of the marks. No Qt:
// the window side (RaknaRaderInomRamen) empties the win-chance labels, calls
// recountUnreducedSystem and shows what it returns in the order of the
// recount.

#include "core/Globals.h"
#include "core/SystemDrop.h"
#include "groups/CompositionList.h"
#include "groups/WinnersCondition.h"

#include <array>
#include <cstdint>

namespace sitrel {

// Product over the seven legs of the marked start numbers of the leg.
int32_t computeRaderInomRamen();

// Number of legs among the seven in which group g (1..4) holds a mark.
int legsWithGroup(int g);

// The recount's composition list (RaknaABClista): GruppRadVikt, plane 9,
// AbcRader, AbcRaderKvar, AbcKvarText, AbcListaIndex and
// RaderUtanTillaggsvillkor from the marks and planes 10..12. Reads
// RaderInomRamen (set it first).
CompositionListUpdate fillCompositionList();

// One winners selector whose impossible flag changed.
struct SelectorChange {
    int group = 0;
    int count = 0;
};

struct RecountResult {
    // Step 2: the toggle of group g was called with count 0 (toggle[g].toggled
    // tells whether count 0 was allowed again and is to be painted lime).
    std::array<bool, 5> winnersToggleCalled{};
    std::array<WinnersToggle, 5> winnersToggle{};
    // Step 3: ProcentPerHastGiltig was 1, so the row-share labels o11..o715
    // of the single-row window get "   0".
    bool clearRowShareLabels = false;
    // Step 7: the selectors whose impossible flag changed, in the order
    // A..D, count 0..7; paint them by winnersSelectorState.
    int changedSelectors = 0;
    std::array<SelectorChange, 32> changed{};
    // Step 8.
    CompositionListUpdate list;
    // Step 9: Avin2 is repainted (by winnersSelectorState(1, 2)) when true;
    // false when group A holds fewer than two legs.
    bool repaintAvin2 = false;
};

// The table work of the recount in its order: step 2 (groups without marks
// whose count 0 is forbidden get it back, with the winners recount), step 3's
// ProcentPerHastGiltig := 0, step 4's flags, RaderInomRamen, the impossible
// winners counts, the composition list and count 2 of group A. The labels and
// windows are the caller's: "x", "0 %", the prices hidden, Maxrader,
// Lantalraderutan, the reserve indicator and the list cells.
RecountResult recountUnreducedSystem();

// Clearing the marks (NollaRank), table part. Before the recount: Rank of
// legs 1..5 zero, every winners count allowed and impossible, planes 0 and 9
// of every group row 0 and plane 10 1 (planes 11 and 12 stay). After it:
// AntalEnkelrader 0, ReservNyAvd of all seven legs 1, and the start-number
// conditions lose their marks and counts (their active flags and comments
// stay). Unticking the three group conditions' boxes is the window's.
void clearMarksBeforeRecount();
void clearMarksAfterRecount();

// Number of marked horses in legs 1..5, and the word after it.
int countMarkedHorses();
const char* horseWord(int n);  // "häst" for 1, else "hästar"

}  // namespace sitrel
