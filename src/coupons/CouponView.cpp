/*
 * Turns one kept coupon into the texts of a viewer. A viewer position is an index into
 * ValdaKuponger; showViewerPosition turns it into a coupon number, and viewGroupCoupon or
 * viewHorseCoupon reads that coupon's legs. Both collect the played numbers of a leg first, then
 * fetch the reserves for them, and let finish write the row line last.
 */
#include "coupons/CouponView.h"

#include "coupons/CouponList.h"

#include <algorithm>

namespace sitrel {

namespace {

bool validCoupon(int32_t c) { return c >= 1 && c <= MaxKuponger; }

void finish(ViewedCoupon& v, int32_t c, bool leadingBlank)
{
    // Legs count from 1, this array from 0.
    std::array<int, 5> counts{};
    for (int L = 1; L <= 5; ++L)
        counts[L - 1] = v.legs[L].count;
    v.rowLine = rowCountText(counts, v.rows, leadingBlank);
    v.rowsMatch = v.rows == RaderPerKupong[c];
}

}  // namespace

int32_t viewerCouponCount() { return keptCouponCount(); }

void startCouponViewing() { showViewerPosition(1); }

void showViewerPosition(int32_t p)
{
    VisadKupongPlats = p;
    // The position is tested before the list is read. Outside the list the coupon becomes 0, which
    // both view functions answer with an empty result.
    VisadKupong = p >= 1 && p <= viewerCouponCount() ? ValdaKuponger[p] : 0;
}

std::optional<int32_t> stepViewerPosition(int32_t p, int32_t n, int32_t step, bool up)
{
    if (step <= 1) {
        if (up)
            return p < n ? std::optional(p + 1) : std::nullopt;
        return p > 1 ? std::optional(p - 1) : std::nullopt;
    }
    // With n = 57 and step 10, position 47 moves to 57, and 48 is cut to 57 as well.
    if (up)
        return p < n - (step - 1) ? p + step : n;
    // Positions 2 to step land on 1. Position 1 comes back unchanged but still as a value, so the
    // caller redraws.
    if (p >= 2 && p <= step)
        return 1;
    return p > step ? p - step : p;
}

std::string couponNumberText(int32_t p, int32_t n)
{
    return "Kupong " + std::to_string(p) + " av " + std::to_string(n);
}

std::string rowCountText(const std::array<int, 5>& counts, int64_t rows, bool leadingBlank)
{
    std::string text = leadingBlank ? " " : "";
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            text += " x ";
        text += std::to_string(counts[i]);
    }
    text += " = " + std::to_string(rows) + (rows <= 1 ? " rad" : " rader");
    return text;
}

std::string groupLettersText(unsigned groupBits)
{
    std::string text;
    int last = 0;
    // The last letter is found first, so that blanks fill the gaps between letters but none trail
    // after them.
    for (int g = 1; g <= 4; ++g)
        if (groupBits & (1u << (g - 1)))
            last = g;
    for (int g = 1; g <= last; ++g)
        text += (groupBits & (1u << (g - 1))) ? static_cast<char>('A' + g - 1) : ' ';
    return text;
}

ViewedCoupon viewGroupCoupon(int32_t c, const std::array<unsigned, 8>& groupBits)
{
    ViewedCoupon v;
    if (!validCoupon(c))
        return v;
    v.rows = 1;
    for (int L = 1; L <= 7; ++L) {
        ViewedLeg& leg = v.legs[L];
        const unsigned bits = groupBits[L] & 0xF;
        leg.letters = groupLettersText(bits);
        for (int n = 1; n <= 15; ++n) {
            bool marked = false;
            // A number marked in several of the groups counts once; counting it per group would
            // inflate the row product.
            for (int g = 1; g <= 4; ++g)
                if ((bits & (1u << (g - 1))) && Rank[L].rad[g][n] != 0)
                    marked = true;
            if (!marked)
                continue;
            leg.played |= startNumberBit(n);
            ++leg.count;
            leg.numbers += " " + std::to_string(n);
        }
        leg.reserve = groupViewerReserveText(L, leg.played);
        // A leg without numbers makes the product 0.
        if (L <= 5)
            v.rows *= leg.count;
    }
    finish(v, c, true);
    return v;
}

ViewedCoupon viewHorseCoupon(int32_t c)
{
    ViewedCoupon v;
    if (!validCoupon(c))
        return v;
    v.rows = 1;
    for (int L = 1; L <= 7; ++L) {
        ViewedLeg& leg = v.legs[L];
        // Bits outside the start numbers are masked off before the set reaches the reserve lookup.
        leg.played = static_cast<StartNumberSet>(RadTabell[L][c] & AllStartNumbers);
        for (int n = 1; n <= 15; ++n) {
            if (!plays(leg.played, n))
                continue;
            if (leg.count++ > 0)
                leg.numbers += ", ";
            leg.numbers += std::to_string(n);
        }
        leg.reserve = horseViewerReserveText(L, leg.played);
        v.rows *= leg.count;
    }
    finish(v, c, false);
    return v;
}

}  // namespace sitrel
