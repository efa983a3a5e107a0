#pragma once
// The coupon file's reserve choice: the reserve rule in the form the coupon
// file applies, for one coupon or single row in one leg. The text report uses
// the same form where its reserves follow it. It reads ReservLage,
// ReservOrdning and FastaReserver and changes nothing.

#include <cstdint>

namespace sitrel {

// Up to two reserves of one leg: Antal 0..2, R1 and R2 start numbers
// (0 = none).
struct ReserveChoice {
    uint8_t Antal = 0;
    uint8_t R1 = 0;
    uint8_t R2 = 0;
};

// Bit n - 1 of a played set stands for start number n (1..15).
using PlayedSet = uint16_t;

// The reserves of leg L (1..7) for a coupon or row that plays `played`.
ReserveChoice couponFileReserves(int L, PlayedSet played);

}  // namespace sitrel
