#pragma once
// The table side of marking a start number (MarkeraRankAvd1..7): one press
// marks, moves or unmarks one start number of one leg in Rank, keeping the
// group bytes, the member flags and the counts in step. No Qt: the window
// side repaints the start number's controls from the returned change and
// then runs the recount and the horse count.

#include "core/Globals.h"

#include <cstdint>

namespace sitrel {

struct MarkChange {
    bool valid = false;  // the code named a group 1..4 and a start number 1..15
    int leg = 0;
    int startNumber = 0;
    TGrupp oldGroup = 0;      // the group before the press (0 unmarked)
    TGrupp pressedGroup = 0;  // the group of the pressed cell or box
    TGrupp newGroup = 0;      // the group after the press (0 unmarked)
};

// Applies the press with code group * 100 + start number (KlickadMarkering)
// to leg `leg` (1..7): sets ReservNyAvd[leg] := 1, then marks the start
// number in the pressed group, moves it there, or unmarks it when it already
// is there. A code outside 101..415 (or with a start number outside 1..15)
// changes nothing but ReservNyAvd.
MarkChange markStartNumber(int leg, int32_t code);

}  // namespace sitrel
