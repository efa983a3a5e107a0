#include "conditions/RowEnginePreparation.h"

#include "groups/GroupCoupons.h"
#include "conditions/BuilderInputs.h"
#include "conditions/GroupBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace sitrel::rowengine {

uint16_t possibleNumbers(int L)
{
    uint16_t m = 0;
    for (int n = 1; n <= 15; ++n)
        if (Rank[L][0][n] >= 1 && Rank[L][0][n] <= 4)
            m |= static_cast<uint16_t>(1u << n);
    return m;
}

namespace {

// Start-number conditions that can remove no row, and groups no row falls
// outside: the hits of a row lie between the positions where every possible
// start number is marked and those where any is.
void leaveOutStartNumberConditions(Preparation& f, const uint16_t (&numbers)[8])
{
    if (!f.snFamily)
        return;
    int hitsMin[MaxSums] = {};
    int hitsMax[MaxSums] = {};
    for (int t = 1; t <= 7; ++t) {
        ConditionSet everyPossible{~uint64_t{0}, ~uint64_t{0}};
        ConditionSet anyPossible;
        for (int n = 1; n <= 15; ++n) {
            if (!((numbers[t] >> n) & 1))
                continue;
            for (int w = 0; w < 2; ++w) {
                everyPossible.w[w] &= f.snHits[t][n].w[w];
                anyPossible.w[w] |= f.snHits[t][n].w[w];
            }
        }
        for (int k = 0; k < f.snCount; ++k) {
            hitsMin[k] += static_cast<int>((everyPossible.w[k >> 6] >> (k & 63)) & 1);
            hitsMax[k] += static_cast<int>((anyPossible.w[k >> 6] >> (k & 63)) & 1);
        }
    }
    auto bit = [](const ConditionSet& m, int k) { return ((m.w[k >> 6] >> (k & 63)) & 1) != 0; };
    // Per condition: can it be forbidden, can it be fulfilled.
    bool canForbid[MaxSums] = {};
    bool canFulfil[MaxSums] = {};
    for (int k = 0; k < f.snCount; ++k) {
        for (int h = hitsMin[k]; h <= hitsMax[k] && h <= 8; ++h) {
            if (bit(f.snPlane0[h], k))
                canForbid[k] = true;
            else
                canFulfil[k] = true;
        }
    }
    bool needed[MaxSums] = {};
    bool anyLeft = false;
    for (int k = 0; k < f.snCount; ++k)
        if (bit(f.standalone, k) && canForbid[k]) {
            needed[k] = true;
            anyLeft = true;
        }
    for (int g = 1; g <= 3; ++g) {
        if (!f.groupActive[g])
            continue;
        int least = 0, most = 0;  // fulfilled members of a row lie in least..most
        for (int k = 0; k < f.snCount; ++k) {
            if (!bit(f.members[g], k))
                continue;
            least += !canForbid[k];
            most += canFulfil[k];
        }
        if (f.groupLowest[g] <= least && most <= f.groupHighest[g]) {
            f.groupActive[g] = false;  // no row falls outside the bounds
            continue;
        }
        anyLeft = true;
        for (int k = 0; k < f.snCount; ++k)
            if (bit(f.members[g], k))
                needed[k] = true;
    }
    for (int k = 0; k < f.snCount; ++k) {
        if (needed[k])
            continue;
        const uint64_t cleared = ~(uint64_t{1} << (k & 63));
        for (auto& plane : f.snPlane0)
            plane.w[k >> 6] &= cleared;
        f.standalone.w[k >> 6] &= cleared;
    }
    f.snFamily = anyLeft;
}

// Payout bounds no row crosses: the factors are at least 1, and a rounded
// product grows with each factor, so the products taken in the engine's
// order over the least and the greatest factors bound every row's.
void leaveOutPayoutBounds(Preparation& f, const uint16_t (&numbers)[8])
{
    if (!f.payoutLowestActive && !f.payoutHighestActive)
        return;
    double least = 1.0, most = 1.0;
    for (int t = 1; t <= 7; ++t) {
        double mi = std::numeric_limits<double>::infinity(), ma = 0;
        for (int n = 1; n <= 15; ++n) {
            if (!((numbers[t] >> n) & 1))
                continue;
            mi = std::min(mi, f.stakeFactor[t][n]);
            ma = std::max(ma, f.stakeFactor[t][n]);
        }
        if (ma == 0)
            mi = ma = 1.0;
        least *= mi;
        most *= ma;
    }
    if (f.payoutHighestActive && least >= f.qmin)
        f.payoutHighestActive = false;
    if (f.payoutLowestActive && most <= f.qmax)
        f.payoutLowestActive = false;
}

// Other rules that can remove no row: when legs 6 and 7 can hold only start
// number 1 (as the pinned legs do), a row's counts come from legs 1..5
// alone, and a multiplicity or number-group count lies between the legs
// where every possible start number counts and those where any does.
void leaveOutOtherRules(Preparation& f)
{
    if (!f.otherRules || possibleNumbers(6) != 2 || possibleNumbers(7) != 2)
        return;
    uint16_t legNumbers[6];
    for (int L = 1; L <= 5; ++L)
        legNumbers[L] = possibleNumbers(L);
    auto countRange = [&](uint16_t memberMask, int& least, int& most) {
        least = most = 0;
        for (int L = 1; L <= 5; ++L) {
            least += (legNumbers[L] & ~memberMask) == 0 && legNumbers[L] != 0;
            most += (legNumbers[L] & memberMask) != 0;
        }
    };
    int j = 0;
    for (int i = 0; i < f.forbiddenNumberCount; ++i) {
        int least, most;
        countRange(static_cast<uint16_t>(1u << f.forbiddenNumber[i]), least, most);
        uint8_t within = 0;
        for (int m = least; m <= most; ++m)
            within |= static_cast<uint8_t>(1u << m);
        if ((f.forbiddenMultiplicity[i] & within) == 0)
            continue;
        f.forbiddenNumber[j] = f.forbiddenNumber[i];
        f.forbiddenMultiplicity[j] = f.forbiddenMultiplicity[i];
        ++j;
    }
    f.forbiddenNumberCount = j;
    j = 0;
    for (int i = 0; i < f.numberGroupCount; ++i) {
        uint16_t memberMask = 0;
        for (int n = 1; n <= 15; ++n)
            if ((f.numberGroupMask[i] >> (4 * (n - 1))) & 1)
                memberMask |= static_cast<uint16_t>(1u << n);
        int least, most;
        countRange(memberMask, least, most);
        const int lo = f.numberGroupLowest[i], hi = f.numberGroupHighest[i];
        const bool canRemove = (f.numberGroupTaBort[i] && !(most < lo || least > hi)) ||
                               (f.numberGroupKrav[i] && !(lo <= least && most <= hi));
        if (!canRemove)
            continue;
        f.numberGroupMask[j] = f.numberGroupMask[i];
        f.numberGroupLowest[j] = lo;
        f.numberGroupHighest[j] = hi;
        f.numberGroupKrav[j] = f.numberGroupKrav[i];
        f.numberGroupTaBort[j] = f.numberGroupTaBort[i];
        ++j;
    }
    f.numberGroupCount = j;
}

// Step 15: leaves out of the row test every condition that can remove no row
// of this system, decided exactly from the least and greatest value each
// position can add, before the enumeration. A left-out condition would have
// let every row through, so the accepted rows, their order and every outcome
// stay the same; only the work per row shrinks. (The point conditions are left
// out as they are read, in step 11 of prepare.)
void leaveOutRedundant(Preparation& f)
{
    uint16_t numbers[8];
    for (int t = 1; t <= 7; ++t)
        numbers[t] = possibleNumbers(f.order[t]);
    leaveOutStartNumberConditions(f, numbers);
    leaveOutPayoutBounds(f, numbers);
    leaveOutOtherRules(f);
}

// Whole numbers from 2^53 on are not all doubles; row products stay below 2^57.
constexpr int64_t ExactBelow = int64_t{1} << 53;
constexpr int64_t PastEveryProduct = int64_t{1} << 57;

// The least whole number X >= 0 whose nearest double is at least `lo`
// (PastEveryProduct when none below it is). Whole numbers round to doubles
// in their order, so the answer lies within a few units of `lo`.
int64_t leastRoundingToAtLeast(double lo)
{
    if (std::isnan(lo) || lo >= static_cast<double>(PastEveryProduct))
        return PastEveryProduct;
    if (lo <= 0)
        return 0;
    int64_t x = static_cast<int64_t>(std::ceil(lo));
    while (x > 0 && static_cast<double>(x - 1) >= lo)
        --x;
    while (static_cast<double>(x) < lo)
        ++x;
    return x;
}

// The greatest whole number X whose nearest double is at most `hi`, -1 when
// none is, kept at most PastEveryProduct.
int64_t greatestRoundingToAtMost(double hi)
{
    if (std::isnan(hi) || hi < 0)
        return -1;
    if (hi >= static_cast<double>(PastEveryProduct))
        return PastEveryProduct;
    int64_t x = static_cast<int64_t>(std::floor(hi));
    while (static_cast<double>(x + 1) <= hi)
        ++x;
    while (x >= 0 && static_cast<double>(x) > hi)
        --x;
    return x;
}

// Step 16: the least and greatest points and factors the positions after t can
// still add to a row, over the start numbers each position can hold, for
// deciding a point condition as soon as every row of a state lies on one side
// of it.
void prepareRestBounds(Preparation& f)
{
    const int sumLanes = f.sumBlocks * SumLanes;
    const int productLanes = f.productBlocks * ProductLanes;
    int16_t sumLeast[MaxSums] = {}, sumMost[MaxSums] = {};
    double productLeast[MaxProducts], productMost[MaxProducts];
    for (int k = 0; k < productLanes; ++k)
        productLeast[k] = productMost[k] = 1.0;
    for (int t = 7; t >= 2; --t) {
        const uint16_t possible = possibleNumbers(f.order[t]);
        if (possible != 0) {
            for (int k = 0; k < sumLanes; ++k) {
                int16_t mi = std::numeric_limits<int16_t>::max(), ma = std::numeric_limits<int16_t>::min();
                for (int n = 1; n <= 15; ++n)
                    if ((possible >> n) & 1) {
                        mi = std::min(mi, f.sumPoints[t][n][k]);
                        ma = std::max(ma, f.sumPoints[t][n][k]);
                    }
                sumLeast[k] = static_cast<int16_t>(sumLeast[k] + mi);
                sumMost[k] = static_cast<int16_t>(sumMost[k] + ma);
            }
            for (int k = 0; k < productLanes; ++k) {
                double mi = std::numeric_limits<double>::infinity(), ma = 0;
                for (int n = 1; n <= 15; ++n)
                    if ((possible >> n) & 1) {
                        mi = std::min(mi, f.productFactor[t][n][k]);
                        ma = std::max(ma, f.productFactor[t][n][k]);
                    }
                productLeast[k] *= mi;
                productMost[k] *= ma;
            }
        }
        std::memcpy(f.sumRestLeast[t - 1], sumLeast, sizeof sumLeast);
        std::memcpy(f.sumRestMost[t - 1], sumMost, sizeof sumMost);
        for (int k = 0; k < productLanes; ++k) {
            const bool krav = f.productKravMask[k] != 0;
            f.productRestFirst[t - 1][k] = krav ? productMost[k] : productLeast[k];
            f.productRestSecond[t - 1][k] = krav ? productLeast[k] : productMost[k];
        }
    }
    // A product is exact while it stays below 2^53; beyond that the rounding
    // of each step could make a state's bounds differ from its rows' products.
    double rowMost[MaxProducts];
    for (int k = 0; k < productLanes; ++k)
        rowMost[k] = std::max(f.productRestFirst[1][k], f.productRestSecond[1][k]);
    {
        const uint16_t possible = possibleNumbers(f.order[1]);
        for (int k = 0; k < productLanes; ++k) {
            double ma = 1.0;
            for (int n = 1; n <= 15; ++n)
                if ((possible >> n) & 1)
                    ma = std::max(ma, f.productFactor[1][n][k]);
            rowMost[k] *= ma;
        }
    }
    for (int k = 0; k < productLanes; ++k) {
        const int64_t lo = leastRoundingToAtLeast(f.productLowest[k]);
        const int64_t hi = greatestRoundingToAtMost(f.productHighest[k]);
        f.productRowBounds[k][0] = lo;
        f.productRowBounds[k][1] = hi;
        f.productRowBoundsDouble[k][0] = static_cast<double>(lo);
        f.productRowBoundsDouble[k][1] = static_cast<double>(hi);
        if (lo >= ExactBelow || hi >= ExactBelow)
            f.productLarge.add(k);
        if (rowMost[k] <= 9007199254740992.0)
            continue;
        f.productRestOff.add(k);
        for (int t = 1; t <= 6; ++t) {
            const bool krav = f.productKravMask[k] != 0;
            f.productRestFirst[t][k] = krav ? std::numeric_limits<double>::infinity() : 0.0;
            f.productRestSecond[t][k] = krav ? 0.0 : std::numeric_limits<double>::infinity();
        }
    }
}

// The conditions that take part, by their place in the preparation's lists:
// the number of the table's condition behind each entry.
struct TakingConditions {
    int startNumber[MaxVillkor];
    int sum[MaxVillkor];
    int product[MaxVillkor];
};

// Step 2: the payout interval as bounds on a row's Q.
void readPayoutBounds(const ConditionSwitches& switches, Preparation& f)
{
    const PayoutBounds b = payoutBounds(switches.payout);
    f.payoutLowestActive = b.lowestActive;
    f.payoutHighestActive = b.highestActive;
    f.qmax = b.qmax;
    f.qmin = b.qmin;
}

// Steps 3 and 4: the active group conditions and, for each, its members
// (member[g][c]: condition c belongs to group g, which is active).
void readGroupMembers(Preparation& f, bool (&member)[4][MaxVillkor + 1])
{
    for (int g = 1; g <= 3; ++g) {
        f.groupActive[g] = GruppvillkorAktiv[g] != 0;
        if (f.groupActive[g]) {
            f.anyGroupActive = true;
            for (int k = 1; k <= MaxVillkor; ++k)
                member[g][k] = GruppvillkorMedlem[g][k] != 0;
        }
    }
}

// Step 5: the product bounds of every point condition, written into the
// tables' doubles; a count of zeros the editor does not offer leaves the
// double as it is.
void writeProductBounds()
{
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorProduktHogst[c] = highestProductBound(c);
        PoangVillkorProduktLagst[c] = lowestProductBound(c);
    }
}

// Step 8: the other start-number rules, with the number groups that take part.
void readOtherRules(const ConditionSwitches& switches, Preparation& f)
{
    f.otherRules = switches.otherRules;
    for (int g = 1; g <= 20; ++g) {
        const bool krav = OvrigaGruppKrav[g] == 1;
        const bool taBort = OvrigaGruppTaBort[g] == 1;
        if (!krav && !taBort)
            continue;
        if (!(OvrigaGruppHogst[g] < 7 || OvrigaGruppLagst[g] > 0))
            continue;
        uint64_t mask = 0;
        for (int n = 1; n <= 15; ++n)
            if (OvrigaGruppMedlem[n][g] == 1)
                mask |= uint64_t{0xF} << (4 * (n - 1));
        if (mask == 0)
            continue;
        const int k = f.numberGroupCount++;
        f.numberGroupMask[k] = mask;
        f.numberGroupLowest[k] = OvrigaGruppLagst[g];
        f.numberGroupHighest[k] = OvrigaGruppHogst[g];
        f.numberGroupKrav[k] = krav;
        f.numberGroupTaBort[k] = taBort;
    }
    for (int n = 1; n <= 15; ++n) {
        uint8_t bits = 0;
        for (int m = 0; m <= 7; ++m)
            if (OvrigaForbjudetAntal[n][m] == 1)
                bits |= static_cast<uint8_t>(1u << m);
        if (bits) {
            f.forbiddenNumber[f.forbiddenNumberCount] = static_cast<uint8_t>(n);
            f.forbiddenMultiplicity[f.forbiddenNumberCount] = bits;
            ++f.forbiddenNumberCount;
        }
    }
    for (int k = 2; k <= 6; ++k)
        if (OvrigaLika[k] == 1)
            f.equalMask |= 1u << k;
    f.equal1 = OvrigaLika[1] == 1;
    for (int k = 0; k <= 5; ++k) {
        f.odd[k] = OvrigaUdda[k] == 1;
        f.anyOdd = f.anyOdd || f.odd[k];
    }
    for (int r = 1; r <= 3; ++r) {
        f.pairs[r] = OvrigaPar[r];
        f.anyPair = f.anyPair || OvrigaPar[r] != 0;
    }
}

// Step 9: the start-number conditions that take part: used, active, and
// with a forbidden count no greater than the number of legs in which they
// mark a start number of the marked system (their reach).
void readStartNumberConditions(const ConditionSwitches& switches, const bool (&member)[4][MaxVillkor + 1],
                               Preparation& f, TakingConditions& taking)
{
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAnvand[c] != 1 || StartnrVillkorAktiv[c] != 1)
            continue;
        int reach = 0;
        for (int L = 1; L <= 7; ++L) {
            for (int n = 1; n <= 15; ++n) {
                if (StartnrVillkorMarkering[L][n][c] == 1 && Rank[L][0][n] != 0) {
                    ++reach;
                    break;
                }
            }
        }
        uint8_t forbidden = 0;
        for (int h = 0; h <= 7; ++h)
            if (StartnrVillkorForbjudet[h][c] == 1)
                forbidden |= static_cast<uint8_t>(1u << h);
        const uint8_t withinReach = static_cast<uint8_t>((2u << reach) - 1u);
        if ((forbidden & withinReach) == 0)
            continue;
        const int k = f.snCount++;
        taking.startNumber[k] = c;
        for (int h = 0; h <= 7; ++h)
            if ((forbidden >> h) & 1)
                f.snPlane0[h].add(k);
        bool inGroup = false;
        for (int g = 1; g <= 3; ++g) {
            if (member[g][c]) {
                f.members[g].add(k);
                inGroup = true;
            }
        }
        if (!inGroup)
            f.standalone.add(k);
    }
    f.snFamily = switches.startNumbers && (f.snCount > 0 || f.anyGroupActive);
}

// Step 10: the group bounds, the texts as integers, each kept as one byte.
void readGroupBounds(Preparation& f)
{
    for (int g = 1; g <= 3; ++g) {
        const GroupBounds b = groupBounds(g);
        f.groupLowest[g] = b.lowest;
        f.groupHighest[g] = b.highest;
    }
}

// Step 11: the point conditions that take part, less those that can remove
// no row of this system (see leaveOutRedundant), decided before their tables
// are laid out: a row's sum lies between the sums of the least and the
// greatest points of each position, and, the factors being at least 1 and a
// rounded product growing with each factor, its product between the
// products taken in the engine's order over the least and the greatest
// factors.
void readPointConditions(const ConditionSwitches& switches, Preparation& f, TakingConditions& taking)
{
    if (!switches.points)
        return;
    uint16_t possible[8];
    for (int t = 1; t <= 7; ++t)
        possible[t] = possibleNumbers(f.order[t]);
    auto sumCanRemove = [&](int c, int lo, int hi, bool krav) {
        int least = 0, most = 0;
        for (int t = 1; t <= 7; ++t) {
            int mi = 1 << 20, ma = -(1 << 20);
            for (int n = 1; n <= 15; ++n) {
                if (!((possible[t] >> n) & 1))
                    continue;
                mi = std::min<int>(mi, PoangVillkorPoang[f.order[t]][n][c]);
                ma = std::max<int>(ma, PoangVillkorPoang[f.order[t]][n][c]);
            }
            least += mi;
            most += ma;
        }
        return krav ? !(lo <= least && most <= hi) : !(most < lo || least > hi);
    };
    auto productCanRemove = [&](int c, double lo, double hi, bool krav) {
        double least = 1.0, most = 1.0;
        for (int t = 1; t <= 7; ++t) {
            double mi = std::numeric_limits<double>::infinity(), ma = 0;
            for (int n = 1; n <= 15; ++n) {
                if (!((possible[t] >> n) & 1))
                    continue;
                const uint8_t p = PoangVillkorPoang[f.order[t]][n][c];
                mi = std::min(mi, p == 0 ? 1.0 : static_cast<double>(p));
                ma = std::max(ma, p == 0 ? 1.0 : static_cast<double>(p));
            }
            if (ma == 0)
                mi = ma = 1.0;  // no start number: no row at all
            least *= mi;
            most *= ma;
        }
        return krav ? !(lo <= least && most <= hi) : !(most < lo || least > hi);
    };
    for (int c = 1; c <= MaxVillkor; ++c) {
        // A Krav other than 1 (Krav) or 0 (Ta bort) removes nothing.
        const int16_t lo = static_cast<int16_t>(std::clamp(PoangVillkorSummaLagst[c], -2000, 2000));
        const int16_t hi = static_cast<int16_t>(std::clamp(PoangVillkorSummaHogst[c], -2000, 2000));
        if (PoangVillkorSummaAktiv[c] == 1 && (PoangVillkorSummaKrav[c] == 1 || PoangVillkorSummaKrav[c] == 0) &&
            sumCanRemove(c, lo, hi, PoangVillkorSummaKrav[c] == 1)) {
            const int k = f.sumCount++;
            taking.sum[k] = c;
            f.sumLowest[k] = lo;
            f.sumHighest[k] = hi;
            f.sumKravMask[k] = PoangVillkorSummaKrav[c] == 1 ? -1 : 0;
        }
        if (PoangVillkorProduktAktiv[c] == 1 && (PoangVillkorProduktKrav[c] == 1 || PoangVillkorProduktKrav[c] == 0) &&
            productCanRemove(c, PoangVillkorProduktLagst[c], PoangVillkorProduktHogst[c],
                             PoangVillkorProduktKrav[c] == 1)) {
            const int k = f.productCount++;
            taking.product[k] = c;
            f.productLowest[k] = PoangVillkorProduktLagst[c];
            f.productHighest[k] = PoangVillkorProduktHogst[c];
            f.productKravMask[k] = PoangVillkorProduktKrav[c] == 1 ? -1 : 0;
        }
    }
}

// Step 12: the lanes past the last point condition in its block: Krav over
// every possible value, so that they never remove.
void fillUnusedLanes(Preparation& f)
{
    f.sumBlocks = (f.sumCount + SumLanes - 1) / SumLanes;
    for (int k = f.sumCount; k < f.sumBlocks * SumLanes; ++k) {
        f.sumLowest[k] = -2000;
        f.sumHighest[k] = 2000;
        f.sumKravMask[k] = -1;
    }
    f.productBlocks = (f.productCount + ProductLanes - 1) / ProductLanes;
    for (int k = f.productCount; k < f.productBlocks * ProductLanes; ++k) {
        f.productLowest[k] = -std::numeric_limits<double>::infinity();
        f.productHighest[k] = std::numeric_limits<double>::infinity();
        f.productKravMask[k] = -1;
    }
}

// Step 13: the per-leg tables rearranged so that the leg index is the
// position in the enumeration order: stake factors, the marks of the taking
// start-number conditions, points and factors of the point conditions.
void arrangeByPosition(const StakeFactors& stakes, const TakingConditions& taking, Preparation& f)
{
    std::memset(f.snMarked7, 0, sizeof f.snMarked7);
    const int sumLanes = f.sumBlocks * SumLanes;
    for (int t = 1; t <= 7; ++t) {
        const int L = f.order[t];
        // No start number 0: its points stand for the lanes of the tail
        // that hold no row, 0.
        std::fill(f.sumPoints[t][0], f.sumPoints[t][0] + sumLanes, int16_t{0});
        for (int n = 1; n <= 15; ++n) {
            f.stakeFactor[t][n] = stakes.of[L][n] == 0 ? 1.0 : static_cast<double>(stakes.of[L][n]);
            ConditionSet hits;
            for (int k = 0; k < f.snCount; ++k)
                if (StartnrVillkorMarkering[L][n][taking.startNumber[k]] == 1)
                    hits.add(k);
            f.snHits[t][n] = hits;
            if (t == 7)
                for (int k = 0; k < f.snCount; ++k)
                    if ((hits.w[k >> 6] >> (k & 63)) & 1)
                        f.snMarked7[k] = static_cast<uint16_t>(f.snMarked7[k] | (1u << n));
            for (int k = 0; k < sumLanes; ++k)  // unused lanes of the last block hold 0 points
                f.sumPoints[t][n][k] = k < f.sumCount ? PoangVillkorPoang[L][n][taking.sum[k]] : 0;
            for (int k = 0; k < f.productBlocks * ProductLanes; ++k) {
                const uint8_t p = k < f.productCount ? PoangVillkorPoang[L][n][taking.product[k]] : 1;
                f.productFactor[t][n][k] = p == 0 ? 1.0 : static_cast<double>(p);
            }
        }
    }
}

// Step 14: the stake factors of position 7 ascending, over the start numbers
// it can hold (the enumeration takes no other), and the start numbers of the c
// smallest of them.
void orderStakesOfPosition7(Preparation& f)
{
    const uint16_t possible = possibleNumbers(f.order[7]);
    int numbers[15];
    int count = 0;
    for (int n = 1; n <= 15; ++n)
        if ((possible >> n) & 1)
            numbers[count++] = n;
    std::stable_sort(numbers, numbers + count, [&](int a, int b) { return f.stakeFactor[7][a] < f.stakeFactor[7][b]; });
    f.stake7Count = count;
    f.stake7Smallest[0] = 0;
    for (int i = 0; i < count; ++i) {
        f.stake7Ascending[i] = f.stakeFactor[7][numbers[i]];
        f.stake7Smallest[i + 1] = static_cast<uint16_t>(f.stake7Smallest[i] | (1u << numbers[i]));
    }
}

// Step 17: the other rules' tables by start number and count, for the test of
// a whole position 7 at once.
void otherRulesByCount(Preparation& f)
{
    for (int i = 0; i < f.numberGroupCount; ++i) {
        f.numberGroupNumbers[i] = 0;
        for (int n = 1; n <= 15; ++n)
            if ((f.numberGroupMask[i] >> (4 * (n - 1))) & 1)
                f.numberGroupNumbers[i] = static_cast<uint16_t>(f.numberGroupNumbers[i] | (1u << n));
        f.numberGroupRemoves[i] = 0;
        for (int c = 0; c <= 15; ++c) {
            const bool within = f.numberGroupLowest[i] <= c && c <= f.numberGroupHighest[i];
            if ((f.numberGroupTaBort[i] && within) || (f.numberGroupKrav[i] && !within))
                f.numberGroupRemoves[i] = static_cast<uint16_t>(f.numberGroupRemoves[i] | (1u << c));
        }
    }
    for (int m = 0; m <= 8; ++m) {
        f.forbiddenAt[m] = 0;
        for (int i = 0; i < f.forbiddenNumberCount; ++i)
            if ((f.forbiddenMultiplicity[i] >> m) & 1)
                f.forbiddenAt[m] = static_cast<uint16_t>(f.forbiddenAt[m] | (1u << f.forbiddenNumber[i]));
    }
}

// Step 18: where the marks of the standalone conditions end, over the start
// numbers each position can hold: settled after position t when none marks
// later.
void findSettledConditions(Preparation& f)
{
    ConditionSet later;  // marks at positions after t
    for (int t = 7; t >= 1; --t) {
        if (t <= 6) {
            for (int w = 0; w < 2; ++w) {
                f.settled[t].w[w] = f.standalone.w[w] & ~later.w[w];
                f.anySettled = f.anySettled || (f.snFamily && f.settled[t].w[w] != 0);
            }
        }
        const uint16_t possible = possibleNumbers(f.order[t]);
        for (int n = 1; n <= 15; ++n)
            if ((possible >> n) & 1)
                for (int w = 0; w < 2; ++w)
                    later.w[w] |= f.snHits[t][n].w[w];
        if (t == 7)
            for (int w = 0; w < 2; ++w)
                f.standalone7.w[w] = f.standalone.w[w] & later.w[w];
    }
}

}  // namespace

void prepare(const ConditionSwitches& switches, Preparation& f)
{
    const StakeFactors stakes = stakeFactors();  // 1
    readPayoutBounds(switches, f);               // 2
    bool member[4][MaxVillkor + 1] = {};
    readGroupMembers(f, member);   // 3, 4
    writeProductBounds();          // 5
    f.order = enumerationOrder();  // 6
    selectGroupRows();             // 7: the group-level families always apply
    readOtherRules(switches, f);   // 8
    TakingConditions taking;
    readStartNumberConditions(switches, member, f, taking);  // 9
    readGroupBounds(f);                                      // 10: may throw InvalidInteger
    readPointConditions(switches, f, taking);                // 11
    fillUnusedLanes(f);                                      // 12
    arrangeByPosition(stakes, taking, f);                    // 13
    orderStakesOfPosition7(f);                               // 14
    leaveOutRedundant(f);                                    // 15
    prepareRestBounds(f);                                    // 16
    otherRulesByCount(f);                                    // 17
    findSettledConditions(f);                                // 18
}

void groupExtremes(const Preparation& f, int t, uint16_t numbers, GroupExtremes& e)
{
    const int sumLanes = f.sumBlocks * SumLanes;
    const int productLanes = f.productBlocks * ProductLanes;
    // The first start number sets the least and greatest, the others narrow them.
    const int first = std::countr_zero(static_cast<uint32_t>(numbers));
    alignas(32) double pmi[MaxProducts], pma[MaxProducts];
    for (int k = 0; k < sumLanes; ++k)
        e.sumLeast[k] = e.sumMost[k] = f.sumPoints[t][first][k];
    for (int k = 0; k < productLanes; ++k)
        pmi[k] = pma[k] = f.productFactor[t][first][k];
    for (uint32_t m = numbers & (numbers - 1u); m; m &= m - 1) {
        const int n = std::countr_zero(m);
        for (int k = 0; k < sumLanes; ++k) {
            e.sumLeast[k] = std::min(e.sumLeast[k], f.sumPoints[t][n][k]);
            e.sumMost[k] = std::max(e.sumMost[k], f.sumPoints[t][n][k]);
        }
        for (int k = 0; k < productLanes; ++k) {
            pmi[k] = std::min(pmi[k], f.productFactor[t][n][k]);
            pma[k] = std::max(pma[k], f.productFactor[t][n][k]);
        }
    }
    for (int k = 0; k < productLanes; ++k) {
        const bool krav = f.productKravMask[k] != 0;
        e.productFirst[k] = krav ? pma[k] : pmi[k];
        e.productSecond[k] = krav ? pmi[k] : pma[k];
    }
    // Products past 2^53 keep their bounds open: 0 and infinity stay so
    // whatever positive factors they are multiplied by.
    for (int w = 0; w < 2; ++w)
        for (uint64_t m = f.productRestOff.w[w]; m; m &= m - 1) {
            const int k = 64 * w + std::countr_zero(m);
            e.productFirst[k] = f.productRestFirst[1][k];
            e.productSecond[k] = f.productRestSecond[1][k];
        }
}

void restBoundsFrom(const Preparation& f, int t, const GroupExtremes& e, RestBounds& r)
{
    const int sumLanes = f.sumBlocks * SumLanes;
    const int productLanes = f.productBlocks * ProductLanes;
    if (t == 7) {
        std::memcpy(r.sumLeast[6], e.sumLeast, sizeof(int16_t) * static_cast<size_t>(sumLanes));
        std::memcpy(r.sumMost[6], e.sumMost, sizeof(int16_t) * static_cast<size_t>(sumLanes));
        std::memcpy(r.productFirst[6], e.productFirst, sizeof(double) * static_cast<size_t>(productLanes));
        std::memcpy(r.productSecond[6], e.productSecond, sizeof(double) * static_cast<size_t>(productLanes));
        return;
    }
    // The same sums and products, in the same order, as prepareRestBounds,
    // eight sums or two products at a time (the lanes come in whole blocks).
    using V8s = int16_t __attribute__((vector_size(16)));
    using V2d = double __attribute__((vector_size(16)));
    for (int k = 0; k < sumLanes; k += 8) {
        V8s a, b, c, d;
        std::memcpy(&a, r.sumLeast[t] + k, sizeof a);
        std::memcpy(&b, e.sumLeast + k, sizeof b);
        std::memcpy(&c, r.sumMost[t] + k, sizeof c);
        std::memcpy(&d, e.sumMost + k, sizeof d);
        a += b;
        c += d;
        std::memcpy(r.sumLeast[t - 1] + k, &a, sizeof a);
        std::memcpy(r.sumMost[t - 1] + k, &c, sizeof c);
    }
    for (int k = 0; k < productLanes; k += 2) {
        V2d a, b, c, d;
        std::memcpy(&a, r.productFirst[t] + k, sizeof a);
        std::memcpy(&b, e.productFirst + k, sizeof b);
        std::memcpy(&c, r.productSecond[t] + k, sizeof c);
        std::memcpy(&d, e.productSecond + k, sizeof d);
        a *= b;
        c *= d;
        std::memcpy(r.productFirst[t - 1] + k, &a, sizeof a);
        std::memcpy(r.productSecond[t - 1] + k, &c, sizeof c);
    }
}

}  // namespace sitrel::rowengine
