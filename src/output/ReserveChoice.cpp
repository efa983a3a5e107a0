/*
 * Picks up to two reserve start numbers for one leg, by the rule that ReservLage holds.
 * couponFileReserves reads the leg's row in FastaReserver or ReservOrdning; slot turns an order
 * entry into a start number or 0, and isPlayed tests it against the coupon's played set. An
 * unknown rule gives an empty choice.
 */
#include "output/ReserveChoice.h"

#include "core/Globals.h"

namespace sitrel {

namespace {

bool isPlayed(PlayedSet played, int n)
{
    // The range test comes first, so the 0 that slot gives never leads to a shift by -1.
    return n >= 1 && n <= 15 && (played >> (n - 1) & 1u) != 0;
}

// A damaged order (from a system file) may hold numbers outside 1..15; such a
// slot is no start number and is never a reserve candidate.
uint8_t slot(int L, int k)
{
    const uint8_t n = ReservOrdning[L][k];
    return n <= 15 ? n : 0;
}

}  // namespace

ReserveChoice couponFileReserves(int L, PlayedSet played)
{
    ReserveChoice r;
    // The leg is an array index below, so one outside 1..7 leaves here with Antal 0.
    if (L < 1 || L > 7)
        return r;
    switch (ReservLage) {
    case ReservLageKod::FastaReserver: {
        const uint8_t f1 = FastaReserver[L][1] <= 15 ? FastaReserver[L][1] : 0;
        const uint8_t f2 = FastaReserver[L][2] <= 15 ? FastaReserver[L][2] : 0;
        if (f1 != 0) {
            r.R1 = f1;
            r.Antal = 1;
        }
        // A lone second reserve moves up: 0 and 9 give R1 = 9 and Antal = 1.
        if (f2 != 0) {
            if (f1 != 0) {
                r.R2 = f2;
                r.Antal = 2;
            } else {
                r.R1 = f2;
                r.Antal = 1;
            }
        }
        break;
    }
    case ReservLageKod::ValdOrdning: {
        r.Antal = 2;
        int found = 0;
        for (int k = 1; k <= 15 && found < 2; ++k) {
            const uint8_t n = slot(L, k);
            if (n == 0 || isPlayed(played, n))
                continue;
            (found == 0 ? r.R1 : r.R2) = n;
            ++found;
        }
        if (found == 0) {
            r.R1 = slot(L, 14);
            r.R2 = slot(L, 15);
        } else if (found == 1) {
            r.R2 = slot(L, 15);
        }
        break;
    }
    case ReservLageKod::NarmastLagre: {
        // z becomes the last played place in the order: with places 2 and 5 played, the reserves
        // come from places 6 and 7.
        int z = 0;
        for (int k = 1; k <= 15; ++k)
            if (isPlayed(played, slot(L, k)))
                z = k;
        r.Antal = 2;
        if (z <= 13) {
            r.R1 = slot(L, z + 1);
            r.R2 = slot(L, z + 2);
        } else if (z == 14) {
            r.R1 = slot(L, 15);
            r.R2 = slot(L, 14);
        } else {
            r.R1 = slot(L, 14);
            r.R2 = slot(L, 15);
        }
        break;
    }
    default:
        break;
    }
    return r;
}

}  // namespace sitrel
