#pragma once
// The reserve rule: which start numbers stand in for a scratched horse of a
// coupon or single row in one leg, from the reserve settings of the moment
// (ReservLage, ReservOrdning, FastaReserver). ValjReserver is the reference
// form, the one the ATG coupon file writes; the viewers show small variants
// of it, each a named form over the same core. No Qt.

#include "core/Globals.h"

#include <cstdint>
#include <string>

namespace sitrel {

// The reserves of one coupon or single row in one leg: Antal 0 to 2, R1 and
// R2 start numbers, 0 for none.
struct TReservVal {
    uint8_t Antal = 0;
    uint8_t R1 = 0;
    uint8_t R2 = 0;
};

// A set of start numbers as the coupons hold it: bit n - 1 for start number n.
using StartNumberSet = uint16_t;
inline constexpr StartNumberSet AllStartNumbers = 0x7FFF;
inline StartNumberSet startNumberBit(int n) { return static_cast<StartNumberSet>(1u << (n - 1)); }
inline bool plays(StartNumberSet s, int n) { return n >= 1 && n <= 15 && (s & startNumberBit(n)) != 0; }

// The reference rule for leg L (1 to 7) of a coupon or row that plays S.
// An order slot or fixed reserve holding 0 or a value above 15 (a damaged
// system file) is no start number: it is skipped where the order is walked
// and gives no reserve where the rule takes it directly, so Antal counts only
// the reserves given. A mode outside 1 to 4, or a leg outside 1 to 7, gives
// no reserves.
TReservVal ValjReserver(int L, StartNumberSet S);

// The first two start numbers of the chosen order of leg L that S does not
// play, slot 1 first (mode 2 before any fallback).
struct OrderWalk {
    int found = 0;  // 0 to 2
    uint8_t first = 0;
    uint8_t second = 0;
};
OrderWalk firstNotPlayedInOrder(int L, StartNumberSet S);

// The reserve texts of the two coupon viewers (at most 10 characters in the
// V5 game):
// group coupons: mode 2 without the fallback, "r1,  r2" (two blanks), r1
// alone when only one is free, empty when none is; mode 3 "F1, F2" as set,
// zeros included; mode 4 the reference rule, "R1, R2"; otherwise empty.
std::string groupViewerReserveText(int L, StartNumberSet S);
// horse coupons: modes 2 and 4 the reference rule, "R1, R2"; mode 3
// "F1, F2" as set, zeros included; otherwise empty.
std::string horseViewerReserveText(int L, StartNumberSet S);

// The mode's letter on the main window: "-", "V", "F", "L"; "-" for a value
// outside 1 to 4.
const char* reserveModeLetter(TReservLage mode);

}  // namespace sitrel
