/*
 * Picks up to two reserves for a leg from the current mode and the set of start numbers already
 * played, and formats them for the viewers. Each public function rejects a leg outside 1 to 7
 * before it touches the tables, then branches on ReservLage to small helpers that share give and
 * pairText. The helpers themselves index by leg unchecked, so they rely on that test.
 */
#include "coupons/Reserves.h"

namespace sitrel {

namespace {

bool validLeg(int L) { return L >= 1 && L <= 7; }
bool isStartNumber(int v) { return v >= 1 && v <= 15; }

// Gives a reserve: R1 first, then R2; a value that is no start number gives none.
void give(TReservVal& r, int v)
{
    // A skipped value leaves the place open for the next one: fixed reserves 0 and 7 give R1 = 7
    // and Antal = 1.
    if (!isStartNumber(v))
        return;
    if (r.Antal == 0)
        r.R1 = static_cast<uint8_t>(v);
    else if (r.Antal == 1)
        r.R2 = static_cast<uint8_t>(v);
    else
        return;
    ++r.Antal;
}

TReservVal chosenOrder(int L, StartNumberSet S)
{
    const OrderWalk w = firstNotPlayedInOrder(L, S);
    const uint8_t* O = ReservOrdning[L];
    TReservVal r;
    // With nothing free, the last two slots of the order are used although S plays them.
    if (w.found == 0) {
        give(r, O[14]);
        give(r, O[15]);
    } else {
        give(r, w.first);
        give(r, w.found == 2 ? w.second : O[15]);
    }
    return r;
}

TReservVal nextLower(int L, StartNumberSet S)
{
    const uint8_t* O = ReservOrdning[L];
    // The last slot whose number S plays, 0 when it plays none. In the order 1 to 15 with 2 and 5
    // played, z is 5 and the reserves are 6 and 7.
    int z = 0;
    for (int k = 1; k <= 15; ++k)
        if (plays(S, O[k]))
            z = k;
    TReservVal r;
    // Up to 13 there are two slots after z, so z + 2 stays inside the order. At 14 only slot 15
    // follows and comes first, and at 15 none does.
    if (z <= 13) {
        give(r, O[z + 1]);
        give(r, O[z + 2]);
    } else if (z == 14) {
        give(r, O[15]);
        give(r, O[14]);
    } else {
        give(r, O[14]);
        give(r, O[15]);
    }
    return r;
}

TReservVal fixedReserves(int L)
{
    TReservVal r;
    give(r, FastaReserver[L][1]);
    give(r, FastaReserver[L][2]);
    return r;
}

std::string pairText(const TReservVal& r, const char* separator)
{
    // Goes by Antal, so a missing reserve leaves no zero or separator behind.
    if (r.Antal == 0)
        return {};
    std::string text = std::to_string(r.R1);
    if (r.Antal == 2)
        text += separator + std::to_string(r.R2);
    return text;
}

// Unlike pairText this shows the settings untouched: 0 and 7 give "0, 7".
std::string fixedReservesAsSet(int L)
{
    return std::to_string(FastaReserver[L][1]) + ", " + std::to_string(FastaReserver[L][2]);
}

}  // namespace

OrderWalk firstNotPlayedInOrder(int L, StartNumberSet S)
{
    OrderWalk w;
    if (!validLeg(L))
        return w;
    for (int k = 1; k <= 15 && w.found < 2; ++k) {
        const int n = ReservOrdning[L][k];
        // The range test is needed besides plays, which is false for 0 and would let an empty slot
        // count as free.
        if (!isStartNumber(n) || plays(S, n))
            continue;
        (w.found == 0 ? w.first : w.second) = static_cast<uint8_t>(n);
        ++w.found;
    }
    return w;
}

TReservVal ValjReserver(int L, StartNumberSet S)
{
    if (!validLeg(L))
        return {};
    switch (ReservLage) {
    case ReservLageKod::ValdOrdning:
        return chosenOrder(L, S);
    case ReservLageKod::FastaReserver:
        return fixedReserves(L);
    case ReservLageKod::NarmastLagre:
        return nextLower(L, S);
    default:
        return {};
    }
}

std::string groupViewerReserveText(int L, StartNumberSet S)
{
    if (!validLeg(L))
        return {};
    switch (ReservLage) {
    case ReservLageKod::ValdOrdning: {
        const OrderWalk w = firstNotPlayedInOrder(L, S);
        if (w.found == 0)
            return {};
        std::string text = std::to_string(w.first);
        if (w.found == 2)
            text += ",  " + std::to_string(w.second);
        return text;
    }
    case ReservLageKod::FastaReserver:
        return fixedReservesAsSet(L);
    case ReservLageKod::NarmastLagre:
        return pairText(nextLower(L, S), ", ");
    default:
        return {};
    }
}

std::string horseViewerReserveText(int L, StartNumberSet S)
{
    if (!validLeg(L))
        return {};
    switch (ReservLage) {
    case ReservLageKod::ValdOrdning:
        return pairText(chosenOrder(L, S), ", ");
    case ReservLageKod::FastaReserver:
        return fixedReservesAsSet(L);
    case ReservLageKod::NarmastLagre:
        return pairText(nextLower(L, S), ", ");
    default:
        return {};
    }
}

const char* reserveModeLetter(TReservLage mode)
{
    switch (mode) {
    case ReservLageKod::ValdOrdning:
        return "V";
    case ReservLageKod::FastaReserver:
        return "F";
    case ReservLageKod::NarmastLagre:
        return "L";
    default:
        return "-";
    }
}

}  // namespace sitrel
