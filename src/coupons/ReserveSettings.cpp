/*
 * Keeps the order of each leg in two tables: ReservNr gives the number on label k and ReservPlats
 * the slot where that label stands. A rebuild fills both from the marks, a drag changes only the
 * slots, and the store turns them into ReservOrdning, which is indexed by slot. Within a leg the
 * slots are meant to be a permutation of 1 to 15, and the move keeps them so.
 */
#include "coupons/ReserveSettings.h"

#include "platform/text/Numbers.h"

#include <algorithm>

namespace sitrel {

using platform::roundHalfEven;

namespace {

// The label that stands in slot s of leg L, searched from label 1; 0 when none.
int labelInSlot(int L, int s)
{
    for (int k = 1; k <= 15; ++k)
        if (ReservPlats[L][k] == s)
            return k;
    return 0;
}

}  // namespace

ReserveSlots reserveSlotGeometry(int rowLeft, int rowWidth, int labelWidth)
{
    ReserveSlots slots;
    slots.DragJustering = rowLeft - roundHalfEven(labelWidth / 2.0);
    // The fifteen labels span 14 steps of 11/8 plus one label width, 20.25 widths in all: (340 -
    // 324) / 2 = 8 gives 89.
    slots.PlatsX[1] = rowLeft + roundHalfEven((rowWidth - 20.25 * labelWidth) / 2.0);
    for (int k = 2; k <= 16; ++k)
        slots.PlatsX[k] = slots.PlatsX[1] + roundHalfEven((k - 1) * 11.0 * labelWidth / 8.0);
    return slots;
}

int32_t slotLeft(const ReserveSlots& slots, int s) { return slots.PlatsX[std::clamp(s, 1, 15)]; }

void rebuildReserveLeg(int L)
{
    if (L < 1 || L > 7)
        return;
    // Each start number matches exactly one pass, so k ends at 15. With 4 in group 1 and 2 in
    // group 2 the order is 4, 2, 1, 3, 5 and on.
    int k = 0;
    // Groups 1..4 first, the unmarked (0, or a damaged value) last.
    for (int g : {1, 2, 3, 4, 0})
        for (int n = 1; n <= 15; ++n) {
            const int group = Rank[L].rad[0][n];
            const bool inList = g == 0 ? (group < 1 || group > 4) : group == g;
            if (!inList)
                continue;
            ++k;
            ReservNr[L][k] = static_cast<uint8_t>(n);
            ReservPlats[L][k] = static_cast<uint8_t>(k);
        }
}

ReserveActivation prepareReserveLegs()
{
    ReserveActivation a;
    a.placeAll = ReservAterstall == 1;
    for (int L = 1; L <= 7; ++L) {
        if (ReservNyAvd[L] == 1) {
            rebuildReserveLeg(L);
            a.rebuilt[L] = true;
        }
        ReservNyAvd[L] = 0;
    }
    ReservAterstall = 0;
    return a;
}

int moveReserveLabel(int L, int k, int32_t x, const ReserveSlots& slots)
{
    if (L < 1 || L > 7 || k < 1 || k > 15)
        return 0;
    const int F = std::clamp<int>(ReservPlats[L][k], 1, 15);
    // Stays 16 when x lies beyond every edge, which becomes slot 15 below.
    int j = 16;
    for (int s = 1; s <= 16; ++s)
        if (slots.PlatsX[s] >= x) {
            j = s;
            break;
        }
    // Moving right frees the old slot, hence one less: from F = 3, x = 180 finds edge 199 of slot
    // 6 and gives 5.
    const int to = j > F ? j - 1 : j;
    ReservPlats[L][k] = static_cast<uint8_t>(F);
    if (to < F) {
        // Runs downwards so that a label just shifted to s + 1 is not found and shifted again.
        for (int s = F - 1; s >= to; --s)
            if (const int m = labelInSlot(L, s); m != 0 && m != k)
                ReservPlats[L][m] = static_cast<uint8_t>(s + 1);
    } else if (to > F) {
        for (int s = F + 1; s <= to; ++s)
            if (const int m = labelInSlot(L, s); m != 0 && m != k)
                ReservPlats[L][m] = static_cast<uint8_t>(s - 1);
    }
    ReservPlats[L][k] = static_cast<uint8_t>(to);
    return to;
}

void storeReserveOrder()
{
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k) {
            const int s = ReservPlats[L][k];
            if (s >= 1 && s <= 15)
                ReservOrdning[L][s] = ReservNr[L][k];
        }
}

}  // namespace sitrel
