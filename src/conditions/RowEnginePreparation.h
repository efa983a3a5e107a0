#pragma once
// The row engine's preparation, private to the engine: everything one call
// needs, read from the tables once per build, with the per-leg tables already
// rearranged so that the leg index is the position in the enumeration order,
// and the conditions that can remove no row of the system left out.

#include "core/Globals.h"
#include "conditions/RowEngine.h"

#include <array>
#include <cstdint>

namespace sitrel::rowengine {

constexpr int SumLanes = 16;
constexpr int ProductLanes = 8;
constexpr int MaxSums = 112;  // 100 conditions rounded up to whole blocks
constexpr int MaxProducts = 104;

// A set of up to 128 taking conditions, one bit each.
struct ConditionSet {
    uint64_t w[2] = {0, 0};
    void add(int k) { w[k >> 6] |= uint64_t{1} << (k & 63); }
};

// Everything one call needs, prepared once.
struct Preparation {
    std::array<int, 8> order{};  // position -> leg

    // Start-number conditions that take part (k = 0 .. snCount-1, ascending c),
    // held bit-sliced: plane j at level 0 is the set of conditions whose
    // forbidden counts include j. A hit at a position shifts the forbidden mask
    // of the conditions hit down by one, so after six positions plane 0 is the
    // set forbidden without a hit at position 7 and plane 1 the set forbidden with one.
    bool snFamily = false;
    int snCount = 0;
    ConditionSet snPlane0[9];
    ConditionSet snHits[8][16];  // conditions marking start number n at position t
    uint16_t snMarked7[128];     // per condition: bit n when it marks start number n at position 7
    ConditionSet standalone;     // members of no active group
    ConditionSet standalone7;    // the standalone ones that mark a start number position 7 can hold
    ConditionSet settled[7];     // at position t: standalone ones with no mark after it
    bool anySettled = false;     // some standalone condition is settled before position 7
    ConditionSet members[4];     // members of active group g (taking ones only)
    bool groupActive[4] = {false, false, false, false};
    bool anyGroupActive = false;
    uint8_t groupLowest[4] = {0, 0, 0, 0};
    uint8_t groupHighest[4] = {0, 0, 0, 0};

    // Point sums, in blocks of SumLanes lanes; unused lanes never remove.
    int sumCount = 0;
    int sumBlocks = 0;
    // Sum bounds clamped to -2000..2000: a row sum lies in 0..1785, so the
    // decisions stay the same and everything fits 16-bit lanes.
    alignas(32) int16_t sumLowest[MaxSums];
    alignas(32) int16_t sumHighest[MaxSums];
    alignas(32) int16_t sumKravMask[MaxSums];  // -1 Krav, 0 Ta bort
    alignas(32) int16_t sumPoints[8][16][MaxSums];
    // The least and greatest points positions t+1..7 add to a row (t = 1..6).
    alignas(32) int16_t sumRestLeast[7][MaxSums];
    alignas(32) int16_t sumRestMost[7][MaxSums];

    // Point products, in blocks of ProductLanes lanes; unused lanes never remove.
    int productCount = 0;
    int productBlocks = 0;
    alignas(32) double productLowest[MaxProducts];
    alignas(32) double productHighest[MaxProducts];
    alignas(32) int64_t productKravMask[MaxProducts];  // -1 Krav, 0 Ta bort
    alignas(32) double productFactor[8][16][MaxProducts];
    // The greatest and least factor positions t+1..7 multiply a row by (t =
    // 1..6), in this order for a Krav and in the other for a Ta bort, so that
    // one formula serves both; 0 and infinity for a condition whose products
    // can exceed 2^53, where the rounding of a product may depend on its order.
    alignas(32) double productRestFirst[7][MaxProducts];
    alignas(32) double productRestSecond[7][MaxProducts];
    // A row's product is formed from seven factors of 1..255, and any six of
    // them multiply to below 2^53: every step is exact but the last, which
    // rounds the whole number X, the product of all seven, once to the
    // nearest double. Rounding keeps the order, so a row lies within a
    // condition's bounds exactly when X lies between two whole numbers: the
    // least X that rounds to at least the lowest bound and the greatest that
    // rounds to at most the highest (-1 when none does, a NaN bound as one
    // no X meets; both kept within -1 .. 2^57, past every X).
    alignas(16) int64_t productRowBounds[MaxProducts][2];
    // The same as doubles, exact for the conditions not in productLarge,
    // whose two bounds lie below 2^53.
    alignas(16) double productRowBoundsDouble[MaxProducts][2];
    ConditionSet productLarge;
    // Conditions whose rows' products can pass 2^53: their rest bounds stay
    // 0 and infinity in every group row too.
    ConditionSet productRestOff;

    // Payout interval.
    bool payoutLowestActive = false;
    bool payoutHighestActive = false;
    double qmax = 0;
    double qmin = 0;
    double stakeFactor[8][16];
    // The factors of position 7 ascending, and the start numbers of the c
    // smallest of them: a row's Q grows with the factor of position 7.
    int stake7Count = 0;
    double stake7Ascending[15];
    uint16_t stake7Smallest[16];

    // Other start-number rules.
    bool otherRules = false;
    int forbiddenNumberCount = 0;
    uint8_t forbiddenNumber[15];
    uint8_t forbiddenMultiplicity[15];  // bit m: multiplicity m removes the row
    int numberGroupCount = 0;
    uint64_t numberGroupMask[20];     // nibble mask of the members
    uint16_t numberGroupNumbers[20];  // bit n: start number n is a member
    uint16_t numberGroupRemoves[20];  // bit c: a count of c members removes the row
    uint16_t forbiddenAt[9];          // bit n: multiplicity m of start number n removes (m = 0..8)
    int numberGroupLowest[20];
    int numberGroupHighest[20];
    bool numberGroupKrav[20];
    bool numberGroupTaBort[20];
    uint32_t equalMask = 0;  // bit k (2..6): some start number in exactly k legs removes
    bool equal1 = false;
    bool odd[6] = {false, false, false, false, false, false};
    bool anyOdd = false;
    TParVal pairs[4] = {0, 0, 0, 0};
    bool anyPair = false;
};

// The rest bounds of one group row: sumRestLeast .. productRestSecond over
// the start numbers of the group row's groups alone, which bound its rows
// more closely than those of all the groups of each leg.
struct RestBounds {
    alignas(32) int16_t sumLeast[7][MaxSums];
    alignas(32) int16_t sumMost[7][MaxSums];
    alignas(32) double productFirst[7][MaxProducts];
    alignas(32) double productSecond[7][MaxProducts];
};

// The least and greatest points of one position's start numbers in one
// group, and their least and greatest factors, ordered as productRestFirst
// and productRestSecond (0 and infinity for the conditions in productRestOff).
struct GroupExtremes {
    alignas(32) int16_t sumLeast[MaxSums];
    alignas(32) int16_t sumMost[MaxSums];
    alignas(32) double productFirst[MaxProducts];
    alignas(32) double productSecond[MaxProducts];
};

// The extremes of the start numbers `numbers` (bit n: start number n; not
// none) at position t, for the lanes in use.
void groupExtremes(const Preparation& f, int t, uint16_t numbers, GroupExtremes& e);

// The rest bounds after position t - 1 (positions t..7) from those after
// position t and the extremes `e` of position t's group (t = 2..7).
void restBoundsFrom(const Preparation& f, int t, const GroupExtremes& e, RestBounds& r);

// The start numbers a row can hold at position t: those of the leg in any
// of the four groups (the enumeration takes no other).
uint16_t possibleNumbers(int L);

// The preparation, steps 1 to 18, in their order, into a default-initialised
// `f`: stake factors, payout bounds, group members (3 and 4), product bounds
// (written into the tables' doubles), enumeration order, group-row
// selection, other rules, start-number conditions, group bounds, point
// conditions, the unused lanes filled, the tables by position, the stakes of
// position 7 in order, what can remove no row left out, the bounds of what
// the later positions add, the other rules by count, and where the
// standalone conditions are settled. Throws InvalidInteger for a group bound
// text that is not an integer, in step 10.
void prepare(const ConditionSwitches& switches, Preparation& f);

}  // namespace sitrel::rowengine
