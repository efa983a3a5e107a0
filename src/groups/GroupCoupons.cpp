#include "groups/GroupCoupons.h"

#include "platform/text/Numbers.h"
#include "coupons/CouponFees.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace sitrel {

namespace {

// Working copies of one build. A coupon's sets are packed four bits per
// position of the build order, position 1 in the highest nibble (bits 24..27),
// so that the packed value orders the coupons as base-4 numbers do.
uint32_t kod[GruppRadAntal + 1];
uint8_t finns[GruppRadAntal + 1];
int32_t rader[GruppRadAntal + 1];

inline int nibbleShift(int position) { return 4 * (7 - position); }

void noSystem()
{
    AntalKuponger = 0;
    AntalValdaKuponger = 0;
    for (int c = 0; c <= MaxKuponger; ++c) {
        KupongMed[c] = 0;
        ValdaKuponger[c] = 0;
    }
    BehallKupongMed = 0;
    KupongsystemFinns = 0;
    ProcentPerHastGiltig = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
}

using V4i = int32_t __attribute__((vector_size(16)));

// The first place from `from` to n with more rows than `best`, or 0; eight
// places compared side by side, since most places of a pass exchange nothing.
int nextAbove(const int32_t* rows, int from, int n, int32_t best)
{
    const V4i b = V4i{} + best;
    int q = from;
    for (; q + 7 <= n; q += 8) {
        V4i x, y;
        std::memcpy(&x, rows + q, sizeof x);
        std::memcpy(&y, rows + q + 4, sizeof y);
        const V4i over = (x > b) | (y > b);
        uint64_t w[2];
        std::memcpy(w, &over, sizeof w);
        if (w[0] | w[1])
            break;
    }
    for (; q <= n; ++q)
        if (rows[q] > best)
            return q;
    return 0;
}

}  // namespace

void exchangeSortByRows(int32_t* rows, uint32_t* payload, int n)
{
    for (int p = 1; p < n; ++p) {
        int32_t best = rows[p];
        for (int q = nextAbove(rows, p + 1, n, best); q != 0; q = nextAbove(rows, q + 1, n, best)) {
            best = rows[q];
            std::swap(rows[p], rows[q]);
            std::swap(payload[p], payload[q]);
        }
    }
}

void selectGroupRows()
{
    uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
    const uint8_t* p9 = gruppRadPlan(GruppRadPlan::IRamen);
    const uint8_t* p10 = gruppRadPlan(GruppRadPlan::VinnareOK);
    const uint8_t* p11 = gruppRadPlan(GruppRadPlan::InteNej);
    const uint8_t* p12 = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    for (int i = 1; i <= GruppRadAntal; ++i)
        vald[i] = (p9[i] == 1 && p10[i] == 1 && p11[i] == 1 && p12[i] == 1) ? 1 : 0;
}

std::array<int, 8> groupBuildOrder()
{
    std::array<int, 8> order{};
    int groups[8] = {};
    for (int L = 1; L <= 7; ++L)
        for (int g = 1; g <= 4; ++g)
            if (Rank[L].rad[g][0] > 0)
                ++groups[L];
    for (int L = 1; L <= 7; ++L)
        order[L] = L;
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) { return groups[a] < groups[b]; });
    return order;
}

namespace {

// Where each leg stands in the build order (legAt[position], positionOf[leg],
// 1..7): a coupon's sets are packed by position.
struct LegPositions {
    std::array<int, 8> legAt{};
    int positionOf[8] = {};
};

LegPositions legPositions()
{
    LegPositions legs;
    legs.legAt = groupBuildOrder();
    for (int p = 1; p <= 7; ++p)
        legs.positionOf[legs.legAt[p]] = p;
    return legs;
}

// No coupon of an earlier build stays in the coupon planes.
void clearCouponPlanes()
{
    for (int p = 0; p <= 7; ++p)
        std::memset(gruppKupongPlan(p), 0, GruppRadAntal + 1);
}

// The first list: one coupon per selected group row, ascending. Returns how
// many.
int couponPerSelectedRow(const LegPositions& legs)
{
    const uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);
    int n = 0;
    for (int i = 1; i <= GruppRadAntal; ++i) {
        if (vald[i] != 1)
            continue;
        uint32_t packed = 0;
        for (int p = 1; p <= 7; ++p) {
            const int g = grupp[legs.legAt[p]][i];
            packed |= (1u << (g - 1)) << nibbleShift(p);
        }
        kod[++n] = packed;
    }
    std::sort(kod + 1, kod + 1 + n);
    return n;
}

// The merge passes: seven passes bound to the positions 7 down to 1, then
// free passes until one merges nothing; two coupons that differ in one
// position only become one. n is the coupons left; false where two coupons
// to merge had overlapping sets.
bool mergeCoupons(int& n, int& passes, const GroupCouponProgress& progress)
{
    int counter = 8;
    for (;;) {
        if (counter > 0)
            --counter;
        ++passes;
        if (progress)
            progress(n);
        for (int c = 1; c <= n; ++c)
            finns[c] = 1;
        int removed = 0;
        for (int m = 1; m < n; ++m) {
            if (!finns[m])
                continue;
            for (int i = m + 1; i <= n; ++i) {
                if (!finns[i])
                    continue;
                const uint32_t x = kod[m] ^ kod[i];
                uint32_t y = (x | (x >> 1) | (x >> 2) | (x >> 3)) & 0x1111111u;
                if (y == 0 || (y & (y - 1)) != 0)
                    continue;  // equal, or different in more than one leg
                const int nibble = __builtin_ctz(y) / 4;
                const int position = 7 - nibble;
                if (counter != 0 && position != counter)
                    continue;
                if ((((kod[m] & kod[i]) >> (4 * nibble)) & 15u) != 0)
                    return false;
                kod[m] |= kod[i];
                finns[i] = 0;
                ++removed;
            }
        }
        if (removed > 0) {
            int kept = 0;
            for (int c = 1; c <= n; ++c)
                if (finns[c])
                    kod[++kept] = kod[c];
            n = kept;
        }
        if (counter == 0 && removed == 0)
            return true;
    }
}

// The counts of a system of n coupons.
void recordCounts(int n)
{
    AntalKuponger = n;
    if (n >= 1) {
        RaderISystemet = RaderUtanTillaggsvillkor;
        RaderOreducerat = RaderUtanTillaggsvillkor;
        KupongsystemFinns = 1;
        EnkelraderFinns = 0;
    }
}

// Rows per coupon and per horse.
void spreadRows(int n, const LegPositions& legs)
{
    std::memset(RaderPerHast, 0, sizeof RaderPerHast);
    for (int c = 1; c <= n; ++c) {
        int32_t k[8];
        unsigned set[8];
        int64_t rows = 1;
        for (int L = 1; L <= 7; ++L) {
            set[L] = (kod[c] >> nibbleShift(legs.positionOf[L])) & 15u;
            k[L] = 0;
            for (int g = 1; g <= 4; ++g)
                if (set[L] & (1u << (g - 1)))
                    k[L] += Rank[L].rad[g][0];
            rows *= k[L];
        }
        rader[c] = static_cast<int32_t>(rows);
        for (int L = 1; L <= 7; ++L) {
            if (k[L] == 0)
                continue;
            const int32_t share = static_cast<int32_t>(rows / k[L]);
            for (int h = 1; h <= 15; ++h) {
                const int g = Rank[L].rad[0][h];
                if (g >= 1 && g <= 4 && (set[L] & (1u << (g - 1))))
                    RaderPerHast[L][h] += share;
            }
        }
    }
}

// Percent per horse, valid only when every leg has rows.
void percentPerHorse()
{
    for (int L = 1; L <= 7; ++L) {
        int64_t total = 0;
        for (int h = 1; h <= 15; ++h)
            total += RaderPerHast[L][h];
        if (total == 0)
            return;
        for (int h = 1; h <= 15; ++h) {
            const long double x =
                static_cast<long double>(int64_t{RaderPerHast[L][h]} * 100) / static_cast<long double>(total);
            ProcentPerHast[L][h] = platform::roundHalfEven(x);
        }
    }
    ProcentPerHastGiltig = 1;
}

// The coupons into the coupon planes, their codes per real leg, and their
// rows (stored after the sort: the exchange moves every field of a coupon,
// so the result is the same).
void storeCoupons(int n, const LegPositions& legs)
{
    uint8_t* finnsPlan = gruppKupongPlan(0);
    for (int c = 1; c <= n; ++c) {
        finnsPlan[c] = 1;
        for (int L = 1; L <= 7; ++L)
            gruppKupongPlan(L)[c] = groupCodeOfSet((kod[c] >> nibbleShift(legs.positionOf[L])) & 15u);
        RaderPerKupong[c] = rader[c];
    }
}

// The system's price: its rows and the fee of its coupons.
void priceSystem(int n)
{
    Kupongavgift = static_cast<double>(feesOfCoupons(n));
    Totalpris = static_cast<double>(RaderISystemet) + Kupongavgift;
}

}  // namespace

GroupCouponResult buildGroupCoupons(const GroupCouponProgress& progress)
{
    GroupCouponResult res;
    selectGroupRows();
    clearCouponPlanes();
    const LegPositions legs = legPositions();
    int n = couponPerSelectedRow(legs);
    res.selectedRows = n;
    if (!mergeCoupons(n, res.passes, progress)) {
        noSystem();
        res.outcome = GroupCouponOutcome::Overlap;
        return res;
    }
    res.coupons = n;
    if (n > MaxKuponger) {
        noSystem();
        res.outcome = GroupCouponOutcome::TooManyCoupons;
        return res;
    }
    recordCounts(n);
    spreadRows(n, legs);
    percentPerHorse();
    exchangeSortByRows(rader, kod, n);
    storeCoupons(n, legs);
    keepBuiltCoupons(n);
    priceSystem(n);
    res.outcome = n >= 1 ? GroupCouponOutcome::Built : GroupCouponOutcome::NoRows;
    return res;
}

}  // namespace sitrel
