#pragma once
// The table work of the reserve window (TReserver): where the fifteen slots of
// an order row lie, the default order of a leg from its marks, the move of a
// dragged order label to the slot under it, and what the close stores. No
// Qt: the window places and colours the labels from ReservPlats and ReservNr.

#include "core/Globals.h"

#include <array>
#include <cstdint>

namespace sitrel {

// The design sizes of the order rows: the drop shape A1 and the labels.
inline constexpr int ReserveRowLeft = 81;
inline constexpr int ReserveRowWidth = 340;
inline constexpr int ReserveLabelWidth = 16;

struct ReserveSlots {
    // PlatsX[1..15]: the left edge of each slot; PlatsX[16] one slot past the last.
    std::array<int32_t, 17> PlatsX{};
    // Added to the mouse's position over a row to give the dragged label's left edge.
    int32_t DragJustering = 0;
};

// The slots of a row centred in its shape, 11/8 of a label width apart,
// rounded half to even: 89, 111, ..., 397 and 419 with the design sizes.
ReserveSlots reserveSlotGeometry(int rowLeft = ReserveRowLeft, int rowWidth = ReserveRowWidth,
                                 int labelWidth = ReserveLabelWidth);

// The left edge of slot s, a slot outside 1 to 15 (a damaged file) taken as
// the nearer end.
int32_t slotLeft(const ReserveSlots& slots, int s);

// The default order of leg L from its marks: A, then B, C, D and the
// unmarked start numbers, each ascending, label k in slot k.
void rebuildReserveLeg(int L);

// What an activation of the window has to place: the legs rebuilt from their
// marks (every label of the leg in its new slot and colour), and whether every
// label is to be put at its stored slot (after a loaded system file).
struct ReserveActivation {
    std::array<bool, 8> rebuilt{};  // legs 1..7
    bool placeAll = false;
};

// Rebuilds each leg whose ReservNyAvd is 1, then clears ReservNyAvd and
// ReservAterstall.
ReserveActivation prepareReserveLegs();

// The drag of label k of leg L ends with its left edge at x: the slot under
// it (TillPlats) is found from its slot F when the drag began, the labels
// between F and TillPlats close up by one slot, and the label takes TillPlats
// (ReservPlats updated for every label moved). Returns TillPlats, or 0 when
// L or k is out of range.
int moveReserveLabel(int L, int k, int32_t x, const ReserveSlots& slots);

// The close: ReservOrdning of every leg from the slots and numbers of its
// labels. A label whose slot is outside 1 to 15 is left out.
void storeReserveOrder();

}  // namespace sitrel
