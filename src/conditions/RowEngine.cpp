// The row engine: every row of the marked system through the families that
// are switched on, counted, or stored for the merge into horse coupons.
//
// The method, in the order a call takes it:
//  1. Group rows. The group rows that the group-level families select
//     (plane 0 of GruppRader) are taken in ascending index; each gives every
//     leg the list of its start numbers in that row's group (LegList), and
//     every row of the system lies in exactly one group row.
//  2. Positions in order. The legs are walked in the enumeration order, as
//     positions 1..7: fewest start numbers first, the most at position 7.
//  3. One level per position. Level t holds what the row's first t
//     positions decide (start-number planes, point sums and products, the
//     payout product, multiplicities, code), made from level t - 1 and the
//     start number of position t by `advance`.
//  4. Prefixes decided by rest bounds. When every row after a prefix lies on
//     one side of a point condition (RestBounds: the least and greatest the
//     later positions can add) the condition is decided there, and a prefix
//     that some condition removes whatever follows it is skipped whole, as is
//     one a settled standalone start-number condition removes.
//  5. The tail. In a group row with few rows at positions 6 and 7 the point
//     conditions still open after position 4 are decided for all those rows
//     at once, for each start number of position 5 (TailLanes, tailKept).
//  6. Position 7 on a 16-bit mask. The start numbers of the last position are
//     tested side by side, bit n for start number n, family after family in
//     the order of the row test; the mask of the start numbers still kept is
//     `kept` throughout.
//  7. Rows stored. The kept rows go into RadKoder and, in build mode, into
//     the code map that the merge reads in order (HorseCoupons.cpp).
// The preparation (RowEnginePreparation.cpp) reads the tables once and leaves
// out what can remove no row before any of this.

#include "conditions/RowEngine.h"

#include "core/Globals.h"
#include "groups/GroupCoupons.h"
#include "conditions/ForceInline.h"
#include "conditions/RowEnginePreparation.h"
#include "conditions/VectorLanes.h"
#include "conditions/WorkingStorage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sitrel {

using namespace rowengine;

namespace {

constexpr int PollInterval = 400;
constexpr int32_t MapSlicesAtMost = 1 << 16;  // a map of code values of at most 128 kB

// The state of the rows' first t positions.
struct Level {
    ConditionSet snPlane[9];
    alignas(32) int16_t sum[MaxSums];
    alignas(32) double product[MaxProducts];
    // Bit j: some condition of the sum lanes 8j..8j+7, or of the product
    // lanes 2j and 2j+1, can still remove a row of this state; the others are
    // decided for every row that follows it, and their sums and products are
    // no longer carried.
    uint32_t sumOpen;
    uint64_t productOpen;
    double q;         // the payout product Q
    uint64_t counts;  // multiplicity of each start number, 4 bits each
    int32_t code;
};

constexpr uint64_t NibbleOnes = 0x1111111111111111ull;
constexpr uint64_t OddNibbles = 0x0F0F0F0F0F0F0F0Full;  // start numbers 1, 3, 5, ..., 15
constexpr uint64_t NibbleBit0 = 0x0111111111111111ull;  // bit 0 of nibbles 0..14

// The set bits of x, in plain arithmetic: the build targets machines
// without a population-count instruction, where std::popcount is a call.
inline int bitCount(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Bit n of a 16-bit mask as 1 in nibble n.
inline uint64_t spreadToNibbles(uint32_t m)
{
    uint64_t x = m & 0xFFFFu;
    x = (x | (x << 24)) & 0x000000FF000000FFull;
    x = (x | (x << 12)) & 0x000F000F000F000Full;
    x = (x | (x << 6)) & 0x0303030303030303ull;
    x = (x | (x << 3)) & 0x1111111111111111ull;
    return x;
}

// The same with the machine's population-count instruction where the
// enumeration is built for it (Hw), which the hot loops use many times a row.
template <bool Hw>
inline int setBits(uint64_t x)
{
    if constexpr (Hw)
        return __builtin_popcountll(x);
    else
        return bitCount(x);
}

inline int nibbleSum(uint64_t x)
{
    // Every partial sum stays below 16 (a row has seven legs), so no carry
    // crosses a nibble and the top nibble is the sum of all.
    return static_cast<int>((x * NibbleOnes) >> 60);
}

void releaseSystem(bool stopped)
{
    KupongsystemFinns = 0;
    ProcentPerHastGiltig = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    if (stopped)
        EnkelraderFinns = 0;
}

RowEngineResult failed(RowEngineOutcome outcome, int32_t accepted, int32_t coupons = 0)
{
    releaseSystem(true);
    return RowEngineResult{outcome, accepted, coupons};
}

using namespace lanes;

// The lanes of comparison results (all ones or zero) as bits, lane j in bit j.
inline uint32_t laneBits(V8s lo, V8s hi)
{
#if defined(__SSE2__)
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(reinterpret_cast<__m128i>(lo), reinterpret_cast<__m128i>(hi))));
#else
    uint32_t m = 0;
    for (int j = 0; j < 8; ++j)
        m |= static_cast<uint32_t>(lo[j] != 0) << j | static_cast<uint32_t>(hi[j] != 0) << (j + 8);
    return m;
#endif
}

inline uint32_t laneBits(V8s v) { return laneBits(v, V8s{}) & 0xFFu; }

inline uint32_t laneBits(V2l v)
{
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(v)));
#else
    return static_cast<uint32_t>(v[0] != 0) | static_cast<uint32_t>(v[1] != 0) << 1;
#endif
}

enum class RowVerdict { Accepted, Removed, Error };

// Other start-number rules for one row, given the multiplicities of all seven legs.
inline RowVerdict testOtherRules(const Preparation& f, uint64_t counts)
{
    if ((counts & 0xF) < 2)
        return RowVerdict::Error;  // the pinned legs do not hold start number 1
    counts -= 2;                   // the pinned legs do not count
    for (int i = 0; i < f.forbiddenNumberCount; ++i) {
        const int m = static_cast<int>((counts >> (4 * (f.forbiddenNumber[i] - 1))) & 0xF);
        if ((f.forbiddenMultiplicity[i] >> m) & 1)
            return RowVerdict::Removed;
    }
    for (int i = 0; i < f.numberGroupCount; ++i) {
        const int n = nibbleSum(counts & f.numberGroupMask[i]);
        const bool inside = f.numberGroupLowest[i] <= n && n <= f.numberGroupHighest[i];
        if ((f.numberGroupTaBort[i] && inside) || (f.numberGroupKrav[i] && !inside))
            return RowVerdict::Removed;
    }
    if (f.equalMask) {
        uint32_t present = 0;
        for (int n = 0; n < 15; ++n)
            present |= 1u << ((counts >> (4 * n)) & 0xF);
        if (present & f.equalMask)
            return RowVerdict::Removed;
    }
    const int pairs = bitCount(((counts >> 1) | (counts >> 2) | (counts >> 3)) & NibbleBit0);
    if (f.equal1 && pairs == 0)
        return RowVerdict::Removed;
    if (f.anyOdd) {
        const int u = nibbleSum(counts & OddNibbles);
        if (u <= 5 && f.odd[u])
            return RowVerdict::Removed;
    }
    if (f.anyPair) {
        for (int r = 1; r <= 3; ++r) {
            if ((f.pairs[r] == 1 && pairs < r) || (f.pairs[r] == 2 && pairs >= r))
                return RowVerdict::Removed;
        }
    }
    return RowVerdict::Accepted;
}

// The other start-number rules for the rows of one state of positions 1..6
// at once: `counts` holds the multiplicities of positions 1..6 without the
// pinned legs, and the row with start number n at position 7 adds one to
// nibble n - 1. Returns bit n for each start number n whose row
// testOtherRules removes. The test splits into what the state decides and
// what start number n changes: one multiplicity, one number-group count per
// group, the count of odd start numbers and, for a start number already
// there once, the count of pairs.
inline uint32_t otherRulesRemoved(const Preparation& f, uint64_t counts)
{
    constexpr uint32_t OddNumbers = 0xAAAA;  // start numbers 1, 3, ..., 15
    uint32_t removed = 0;
    for (int i = 0; i < f.numberGroupCount; ++i) {
        const int c = nibbleSum(counts & f.numberGroupMask[i]);
        const uint32_t removes = f.numberGroupRemoves[i];
        if ((removes >> (c + 1)) & 1)
            removed |= f.numberGroupNumbers[i];
        if ((removes >> c) & 1)
            removed |= ~uint32_t{f.numberGroupNumbers[i]};
    }
    if (f.forbiddenNumberCount > 0 || f.equalMask || f.equal1 || f.anyPair) {
        // Start numbers by their multiplicity so far (a state of six
        // positions leaves at most 6 and, for start number 1, at most 4).
        uint32_t byCount[8] = {};
        for (int n = 1; n <= 15; ++n)
            byCount[(counts >> (4 * (n - 1))) & 7] |= 1u << n;
        // Forbidden multiplicities: the start numbers whose multiplicity so
        // far is forbidden remove every row but the one that raises it; those
        // whose next multiplicity is forbidden remove the row that raises it.
        uint32_t forbiddenNow = 0, forbiddenNext = 0, present = 0;
        for (int m = 0; m <= 7; ++m) {
            forbiddenNow |= byCount[m] & f.forbiddenAt[m];
            forbiddenNext |= byCount[m] & f.forbiddenAt[m + 1];
            if (byCount[m])
                present |= 1u << m;
        }
        removed |= forbiddenNext;
        if (forbiddenNow & (forbiddenNow - 1))
            return ~uint32_t{0};
        if (forbiddenNow)
            removed |= ~forbiddenNow;
        if (f.equalMask || f.equal1 || f.anyPair) {
            const int pairs = bitCount(((counts >> 1) | (counts >> 2) | (counts >> 3)) & NibbleBit0);
            auto pairsRemove = [&](int p) {
                if (f.equal1 && p == 0)
                    return true;
                for (int r = 1; r <= 3; ++r)
                    if ((f.pairs[r] == 1 && p < r) || (f.pairs[r] == 2 && p >= r))
                        return true;
                return false;
            };
            const bool pairsRemoveAsIs = pairsRemove(pairs), pairsRemoveOneMore = pairsRemove(pairs + 1);
            for (int m = 0; m <= 6; ++m) {
                if (byCount[m] == 0)
                    continue;
                // The row's multiplicities: this start number's m becomes m + 1.
                const bool alone = (byCount[m] & (byCount[m] - 1)) == 0;
                const uint32_t row = (alone ? present & ~(1u << m) : present) | (1u << (m + 1));
                if ((row & f.equalMask) != 0 || (m == 1 ? pairsRemoveOneMore : pairsRemoveAsIs))
                    removed |= byCount[m];
            }
        }
    }
    if (f.anyOdd) {
        const int u = nibbleSum(counts & OddNibbles);
        if (u <= 5 && f.odd[u])
            removed |= ~OddNumbers;
        if (u + 1 <= 5 && f.odd[u + 1])
            removed |= OddNumbers;
    }
    return removed;
}

// The answers of otherRulesRemoved by the multiplicities they were given,
// kept from build to build: an entry written by another build carries
// another stamp.
struct OtherRulesMemo {
    uint64_t counts;
    uint32_t removed;
    uint32_t stamp;
};
constexpr int OtherMemoBits = 13;
static_assert(sizeof(OtherRulesMemo) << OtherMemoBits <= WorkingStorage::MemoBytes);

struct LegList {
    uint8_t numbers[16];
    int32_t numbers32[16];  // the same start numbers, for the store of a whole position
    int count = 0;
    uint16_t mask = 0;  // bit n: start number n is in the list
};

// The start-number test of position 7 for every start number of `kept` (bit
// n: start number n) over the state of positions 1..6; returns the ones it
// keeps. A standalone condition removes a row when its count with the hit at
// position 7 is forbidden: the conditions `a` forbidden without a hit there
// remove the start numbers they do not mark, the conditions `b` forbidden
// with a hit remove those they mark. Usually few conditions, if any, stand at
// such an edge, so the test goes by condition; when many do, by start number.
template <bool Hw>
SITREL_FORCE_INLINE uint32_t testStartNumbers7(const Preparation& f, const Level& n6, uint32_t kept, int listLength,
                                               const int* testedGroups, int testedGroupCount)
{
    const uint64_t p0a = n6.snPlane[0].w[0], p0b = n6.snPlane[0].w[1];
    const uint64_t p1a = n6.snPlane[1].w[0], p1b = n6.snPlane[1].w[1];
    // The standalone conditions without a mark at position 7 were decided with
    // the state of positions 1..6 (settledForbidden), or they stand in f.standalone7.
    const uint64_t aa = p0a & f.standalone7.w[0], ab = p0b & f.standalone7.w[1];
    const uint64_t ba = p1a & f.standalone7.w[0], bb = p1b & f.standalone7.w[1];
    if (aa | ab | ba | bb) {
        uint32_t removed = 0;
        int budget = 2 * listLength + 2;
        for (uint64_t m = aa; m && budget >= 0; m &= m - 1, --budget)
            removed |= ~uint32_t{f.snMarked7[std::countr_zero(m)]};
        for (uint64_t m = ab; m && budget >= 0; m &= m - 1, --budget)
            removed |= ~uint32_t{f.snMarked7[64 + std::countr_zero(m)]};
        for (uint64_t m = ba; m && budget >= 0; m &= m - 1, --budget)
            removed |= f.snMarked7[std::countr_zero(m)];
        for (uint64_t m = bb; m && budget >= 0; m &= m - 1, --budget)
            removed |= f.snMarked7[64 + std::countr_zero(m)];
        if (budget < 0) {
            // Without a branch per row: its outcome follows no pattern a
            // branch predictor could learn.
            removed = 0;
            for (uint32_t m = kept; m; m &= m - 1) {
                const int n = std::countr_zero(m);
                const ConditionSet& h = f.snHits[7][n];
                const uint64_t fa = (aa & ~h.w[0]) | (ba & h.w[0]);
                const uint64_t fb = (ab & ~h.w[1]) | (bb & h.w[1]);
                removed |= static_cast<uint32_t>((fa | fb) != 0) << n;
            }
        }
        kept &= ~removed;
    }
    if (testedGroupCount > 0) {
        // A member is fulfilled whatever position 7 holds when neither plane
        // forbids it, and for some start number when not both do, so each
        // row's count lies between those two: a group whose bounds hold both
        // lets every row through, one whose bounds the whole range misses
        // removes every row, and only the others are counted row by row.
        uint32_t removed = 0;
        for (int t = 0; t < testedGroupCount; ++t) {
            const int g = testedGroups[t];
            const uint64_t ma = f.members[g].w[0], mb = f.members[g].w[1];
            // Counted only in the words that hold members.
            const int always = (ma ? setBits<Hw>(ma & ~(p0a | p1a)) : 0) + (mb ? setBits<Hw>(mb & ~(p0b | p1b)) : 0);
            const int sometimes = (ma ? setBits<Hw>(ma & ~(p0a & p1a)) : 0) + (mb ? setBits<Hw>(mb & ~(p0b & p1b)) : 0);
            const int lowest = f.groupLowest[g], highest = f.groupHighest[g];
            if (sometimes < lowest || always > highest)
                return 0;
            if (always >= lowest && sometimes <= highest)
                continue;
            if (sometimes - always <= 15) {
                // The members that depend on position 7, each adding one to
                // the count of the start numbers that fulfil it: marking it
                // where only plane 1 forbids it, not marking it where only
                // plane 0 does. The counts go in one nibble per start number.
                uint64_t extra = 0;
                auto add = [&](uint64_t withHit, uint64_t withoutHit, int base) {
                    for (uint64_t w = withHit; w; w &= w - 1)
                        extra += spreadToNibbles(f.snMarked7[base + std::countr_zero(w)]);
                    for (uint64_t w = withoutHit; w; w &= w - 1)
                        extra += spreadToNibbles(~f.snMarked7[base + std::countr_zero(w)] & 0xFFFFu);
                };
                add(ma & p0a & ~p1a, ma & p1a & ~p0a, 0);
                add(mb & p0b & ~p1b, mb & p1b & ~p0b, 64);
                for (uint32_t m = kept; m; m &= m - 1) {
                    const int n = std::countr_zero(m);
                    const int fulfilled = always + static_cast<int>((extra >> (4 * n)) & 0xF);
                    removed |= static_cast<uint32_t>((fulfilled < lowest) | (fulfilled > highest)) << n;
                }
                continue;
            }
            for (uint32_t m = kept; m; m &= m - 1) {
                const int n = std::countr_zero(m);
                // Forbidden: the conditions not hit at position 7 by plane 0,
                // the ones hit by plane 1.
                const ConditionSet& h = f.snHits[7][n];
                const uint64_t fa = (p0a & ~h.w[0]) | (p1a & h.w[0]);
                const uint64_t fb = (p0b & ~h.w[1]) | (p1b & h.w[1]);
                const int fulfilled = setBits<Hw>(~fa & ma) + setBits<Hw>(~fb & mb);
                removed |= static_cast<uint32_t>((fulfilled < lowest) | (fulfilled > highest)) << n;
            }
        }
        kept &= ~removed;
    }
    return kept;
}

// Carries the point conditions from state a to state b (position t holding
// start number n): each lane while it is open, deciding it as soon as the
// least and greatest value its rows can still reach lie on one side of its
// bounds. True when a lane removes every row of the state b: none of its
// rows is accepted or reaches a later test. At position 6 also the sum bounds
// of position 7. With `Lanes`, also the lanes still open, one by one, into
// `open`. Kept out of line: the enumeration of a system without point
// conditions stays as small as it was.
struct OpenLanes {
    uint64_t sum[2];
    uint64_t product[2];
};

template <bool Lanes>
__attribute__((noinline)) bool advancePoints(const Preparation& f, const RestBounds& r, const Level& a, Level& b, int t,
                                             int n, int16_t* sumLo, int16_t* sumHi, OpenLanes* lanes)
{
    if constexpr (Lanes)
        *lanes = OpenLanes{};
    bool removesAll = false;
    if (f.sumBlocks > 0) {
        const int16_t* p = f.sumPoints[t][n];
        uint32_t open = 0;
        V8s failing{};
        for (uint32_t m = a.sumOpen; m; m &= m - 1) {
            const int j = std::countr_zero(m);
            const int k = 8 * j;
            const V8s sum = load<V8s>(a.sum + k) + load<V8s>(p + k);
            store(b.sum + k, sum);
            const V8s least = sum + load<V8s>(r.sumLeast[t] + k);
            const V8s most = sum + load<V8s>(r.sumMost[t] + k);
            const V8s lowest = load<V8s>(f.sumLowest + k);
            const V8s highest = load<V8s>(f.sumHighest + k);
            const V8s krav = load<V8s>(f.sumKravMask + k);
            const V8s inside = (least >= lowest) & (most <= highest);
            const V8s outside = (most < lowest) | (least > highest);
            failing |= (krav & outside) | (~krav & inside);
            // Without a branch: which blocks stay open follows no pattern.
            const uint32_t undecided = laneBits(~(inside | outside));
            open |= static_cast<uint32_t>(undecided != 0) << j;
            if constexpr (Lanes) {
                // Lanes 8j..8j+7 are byte j of the mask: one store.
                const auto byte = static_cast<uint8_t>(undecided);
                std::memcpy(reinterpret_cast<unsigned char*>(lanes->sum) + (k >> 3), &byte, 1);
            }
        }
        b.sumOpen = open;
        removesAll = anySet(failing);
        if (t == 6) {
            const V8s minus1 = V8s{} - 1;
            const V8s top = V8s{} + 256;
            for (uint32_t m = open; m; m &= m - 1) {
                const int k = 8 * std::countr_zero(m);
                const V8s s6 = load<V8s>(b.sum + k);
                V8s lo = load<V8s>(f.sumLowest + k) - s6;
                V8s hi = load<V8s>(f.sumHighest + k) - s6;
                lo = lo < minus1 ? minus1 : lo;
                lo = lo > top ? top : lo;
                hi = hi < minus1 ? minus1 : hi;
                hi = hi > top ? top : hi;
                store(sumLo + k, lo);
                store(sumHi + k, hi);
            }
        }
    }
    if (f.productBlocks > 0) {
        const double* p = f.productFactor[t][n];
        uint64_t open = 0;
        V2l failing{};
        // The lanes of each 64-bit word of the mask are gathered in a
        // register, the pairs 0..31 and then 32..63, and the open pairs found
        // from them once.
        for (int word = 0; word < 2; ++word) {
            uint64_t m = a.productOpen & (word ? ~uint64_t{0xFFFFFFFF} : uint64_t{0xFFFFFFFF});
            uint64_t undecidedInWord = 0;
            for (; m; m &= m - 1) {
                const int k = 2 * std::countr_zero(m);
                const V2d v = load<V2d>(a.product + k) * load<V2d>(p + k);
                store(b.product + k, v);
                // For a Krav, u and w are the greatest and least product of the
                // rows that follow: g is "some row may lie inside", and h "every
                // row lies inside"; for a Ta bort the other way round. Flipped by
                // Krav, g is "every row is removed" and, when h is not, the lane
                // is decided.
                const V2d u = v * load<V2d>(r.productFirst[t] + k);
                const V2d w = v * load<V2d>(r.productSecond[t] + k);
                const V2d lowest = load<V2d>(f.productLowest + k);
                const V2d highest = load<V2d>(f.productHighest + k);
                const V2l krav = load<V2l>(f.productKravMask + k);
                const V2l g = (mask(u >= lowest) & mask(w <= highest)) ^ krav;
                const V2l h = (mask(w >= lowest) & mask(u <= highest)) ^ krav;
                failing |= g;
                undecidedInWord |= uint64_t{laneBits(~(g | ~h))} << (k & 63);
            }
            if constexpr (Lanes)
                lanes->product[word] = undecidedInWord;
            if (undecidedInWord) {
                // Pair j open: bit 2j or 2j + 1, gathered into bit j.
                uint64_t x = (undecidedInWord | undecidedInWord >> 1) & 0x5555555555555555ull;
                x = (x | x >> 1) & 0x3333333333333333ull;
                x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Full;
                x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
                x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
                x = (x | x >> 16) & 0xFFFFFFFFull;
                open |= x << (32 * word);
            }
        }
        b.productOpen = open;
        removesAll = removesAll || anySet(failing);
    }
    return removesAll;
}

// The last two positions of a group row decided at once, for each start
// number of position 5, for each point condition still open after position
// 4, when they hold few rows: lane
// j = b * i6 + i7 stands for the row with the i6-th start number of the list
// of position 6 and the i7-th of position 7 (b start numbers there, at most
// 4, and at most 16 lanes in all). The lists depend only on the groups of
// the two positions, so the lanes are kept per pair of groups and written
// the first time a condition needs them.
struct TailLanes {
    uint16_t sumRow[MaxSums];          // the row of sum condition k in the store (NoRow: none yet)
    uint16_t productRow[MaxProducts];  // the row of product condition k
    int b = 0;                         // start numbers at position 7
    int rows = 0;                      // lanes that stand for a row (0: not met yet)
    uint32_t lanes = 0;                // bit j: lane j stands for a row
    uint16_t startNumbers[16];         // bit i7 of a lane's slice -> start numbers of position 7
    uint8_t n6[16];                    // the start numbers of each lane (0 past the rows)
    uint8_t n7[16];
};
constexpr uint16_t NoRow = 0xFFFF;

// The lanes of every pair of groups, one row per pair and condition in the
// order they are first needed, so that a build writes only the pages it
// uses: for a sum, the points positions 6 and 7 add; for a product of whole
// numbers (productWhole), the factors of positions 6 and 7 multiplied, less
// 32768 to fit the signed lanes.
struct TailStore {
    alignas(16) int16_t row[16 * (MaxSums + MaxProducts)][16];
    int used = 0;
};

// Whether the group row's lists of positions 6 and 7 (a and b start numbers)
// are decided at once.
inline bool tailDecided(const LegList& l6, const LegList& l7) { return l7.count <= 4 && l6.count * l7.count <= 16; }

// The shape of the lists of positions 6 and 7, no condition's lanes written yet.
void setTailShape(const LegList& l6, const LegList& l7, TailLanes& tt)
{
    tt.b = l7.count;
    tt.rows = l6.count * l7.count;
    tt.lanes = (1u << tt.rows) - 1u;
    for (uint32_t m = 0; m < 16; ++m) {
        uint16_t numbers = 0;
        for (int i = 0; i < l7.count; ++i)
            if ((m >> i) & 1)
                numbers = static_cast<uint16_t>(numbers | (1u << l7.numbers[i]));
        tt.startNumbers[m] = numbers;
    }
    for (int j = 0; j < 16; ++j) {
        tt.n6[j] = static_cast<uint8_t>(j < tt.rows ? l6.numbers[j / l7.count] : 0);
        tt.n7[j] = static_cast<uint8_t>(j < tt.rows ? l7.numbers[j % l7.count] : 0);
    }
    std::fill(std::begin(tt.sumRow), std::end(tt.sumRow), NoRow);
    std::fill(std::begin(tt.productRow), std::end(tt.productRow), NoRow);
}

// The next free row of the store, laid out when first needed.
inline int16_t* newTailRow(TailStore*& store, uint16_t& index)
{
    if (!store)
        store = new (workingStorage().take<TailStore>(1)) TailStore;
    index = static_cast<uint16_t>(store->used);
    return store->row[store->used++];
}

// The lanes of sum condition k and of product condition k, written the first
// time they are needed; every lane, those past the rows with neutral values.
const int16_t* sumLanes(const Preparation& f, TailLanes& tt, TailStore*& store, int k)
{
    if (tt.sumRow[k] != NoRow)
        return store->row[tt.sumRow[k]];
    int16_t* out = newTailRow(store, tt.sumRow[k]);
    for (int j = 0; j < 16; ++j)
        out[j] = static_cast<int16_t>(f.sumPoints[6][tt.n6[j]][k] + f.sumPoints[7][tt.n7[j]][k]);
    return out;
}

const int16_t* productLanes(const Preparation& f, TailLanes& tt, TailStore*& store, int k)
{
    if (tt.productRow[k] != NoRow)
        return store->row[tt.productRow[k]];
    int16_t* out = newTailRow(store, tt.productRow[k]);
    for (int j = 0; j < 16; ++j) {
        const double p = j < tt.rows ? f.productFactor[6][tt.n6[j]][k] * f.productFactor[7][tt.n7[j]][k] : 1.0;
        out[j] = static_cast<int16_t>(static_cast<int32_t>(p) - 32768);
    }
    return out;
}

// The lanes whose values lie in lo..hi (both included).
inline uint32_t lanesWithin(const int16_t* v, int16_t lo, int16_t hi)
{
    const V8s l = V8s{} + lo, h = V8s{} + hi;
    const V8s a = load<V8s>(v), c = load<V8s>(v + 8);
    return ~laneBits((a < l) | (a > h), (c < l) | (c > h)) & 0xFFFFu;
}

// The lanes of `tail` (16 whole numbers 1..65025 less 32768) between the
// whole numbers lo and hi.
inline uint32_t wholeLanesWithin(const int16_t* tail, int64_t lo, int64_t hi)
{
    lo = std::max<int64_t>(std::min<int64_t>(lo, 65535), 0);
    hi = std::max<int64_t>(std::min<int64_t>(hi, 65535), 0);  // no lane holds 0
    return lanesWithin(tail, static_cast<int16_t>(lo - 32768), static_cast<int16_t>(hi - 32768));
}

// The lanes of `tail` (as in wholeLanesWithin) between the quotients q[0]
// rounded up and q[1] rounded down, both in -1 .. 2^53.
inline uint32_t quotientLanesWithin(const int16_t* tail, V2d q)
{
#if defined(__SSE2__)
    // Clamped first to 0 .. 65535, past which no lane lies, both convert to
    // 32 bits at once, where truncation rounds down; the lowest is then
    // raised by one where it was not whole.
    const __m128d c = _mm_min_pd(_mm_max_pd(reinterpret_cast<__m128d>(q), _mm_setzero_pd()), _mm_set1_pd(65535.0));
    __m128i g = _mm_cvttpd_epi32(c);
    const __m128i upp = _mm_and_si128(_mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(g), c)), _mm_cvtsi32_si128(1));
    g = _mm_sub_epi32(_mm_add_epi32(g, upp), _mm_set1_epi32(32768));
    g = _mm_packs_epi32(g, g);
    const V8s l = reinterpret_cast<V8s>(_mm_shuffle_epi32(_mm_shufflelo_epi16(g, 0x00), 0));
    const V8s h = reinterpret_cast<V8s>(_mm_shuffle_epi32(_mm_shufflelo_epi16(g, 0x55), 0));
    const V8s a = load<V8s>(tail), b = load<V8s>(tail + 8);
    return ~laneBits((a < l) | (a > h), (b < l) | (b > h)) & 0xFFFFu;
#else
    const int64_t lo = static_cast<int64_t>(q[0]);
    return wholeLanesWithin(tail, lo + (static_cast<double>(lo) < q[0]), static_cast<int64_t>(q[1]));
#endif
}

// The rows of the tail (bit j: lane j) after start number n5 at position 5
// that the point conditions still open after position 4 (`open`, with the
// state s4) keep; 0 as soon as none is left. `store` is laid out when first
// needed. The state of positions 1..5 is formed here, lane by lane, only for
// the conditions tested: the sum s4 + the points of n5, the product v = v4 x
// the factor of n5 (a product of five factors, exact). A product condition
// keeps the rows whose factors of positions 6 and 7 multiply to a P with v x
// P between its whole-number bounds (see productRowBounds): P between the
// bounds divided by v, rounded inwards.
__attribute__((noinline)) uint32_t tailKept(const Preparation& f, TailLanes& tt, TailStore*& store, const Level& s4,
                                            int n5, const OpenLanes& open)
{
    const int16_t* points = f.sumPoints[5][n5];
    const double* factor = f.productFactor[5][n5];
    uint32_t kept = tt.lanes;
    for (int w = 0; w < 2; ++w)
        for (uint64_t m = open.sum[w]; m; m &= m - 1) {
            const int k = 64 * w + std::countr_zero(m);
            const int s = static_cast<int16_t>(s4.sum[k] + points[k]);
            const uint32_t inside = lanesWithin(sumLanes(f, tt, store, k), static_cast<int16_t>(f.sumLowest[k] - s),
                                                static_cast<int16_t>(f.sumHighest[k] - s));
            // A Krav keeps the rows inside, a Ta bort those outside.
            kept &= inside ^ ~static_cast<uint32_t>(f.sumKravMask[k]);
            if (!kept)
                return 0;
        }
    for (int w = 0; w < 2; ++w) {
        // Bounds below 2^53, and v below it too: the quotient of doubles,
        // rounded once, lies on the same side of every whole number as the
        // exact one.
        for (uint64_t m = open.product[w] & ~f.productLarge.w[w]; m; m &= m - 1) {
            const int k = 64 * w + std::countr_zero(m);
            // The quotients lie in -1 .. 2^53 (v is at least 1), rounded
            // up and down; a negative highest one leaves no lane however it
            // rounds.
            const V2d q = load<V2d>(f.productRowBoundsDouble[k]) / (V2d{} + s4.product[k] * factor[k]);
            const uint32_t inside = quotientLanesWithin(productLanes(f, tt, store, k), q);
            kept &= inside ^ ~static_cast<uint32_t>(f.productKravMask[k]);
            if (!kept)
                return 0;
        }
        // Bounds past 2^53, not all doubles: the quotients of doubles are
        // off by less than one unit (they matter only up to 2^16), set
        // right in whole numbers, where v x 65538 stays below 2^63.
        for (uint64_t m = open.product[w] & f.productLarge.w[w]; m; m &= m - 1) {
            const int k = 64 * w + std::countr_zero(m);
            const double vd = s4.product[k] * factor[k];
            const int64_t v = static_cast<int64_t>(vd);
            const int64_t lo = f.productRowBounds[k][0], hi = f.productRowBounds[k][1];
            const V2d q = load<V2d>(f.productRowBoundsDouble[k]) / (V2d{} + vd);
            const double qlo = std::min(q[0], 65537.0);  // ceil(lo / v), lo >= 0
            int64_t ilo = static_cast<int64_t>(qlo);
            ilo += static_cast<double>(ilo) < qlo;
            ilo -= (ilo - 1) * v >= lo;
            ilo += ilo * v < lo;
            int64_t ihi = static_cast<int64_t>(std::min(std::max(q[1], -1.0), 65537.0));  // floor(hi / v)
            ihi += (ihi + 1) * v <= hi;
            ihi -= ihi * v > hi;
            const uint32_t inside = wholeLanesWithin(productLanes(f, tt, store, k), ilo, ihi);
            kept &= inside ^ ~static_cast<uint32_t>(f.productKravMask[k]);
            if (!kept)
                return 0;
        }
    }
    return kept;
}

// A standalone condition with no mark after position t whose count so far is
// forbidden: every row of the prefix goes.
inline bool settledForbidden(const Preparation& f, const Level& a, int t)
{
    return ((a.snPlane[0].w[0] & f.settled[t].w[0]) | (a.snPlane[0].w[1] & f.settled[t].w[1])) != 0;
}

// Other start-number rules that test anything beyond the pinned legs.
inline bool otherRulesTestRows(const Preparation& f)
{
    return f.forbiddenNumberCount > 0 || f.numberGroupCount > 0 || f.equalMask != 0 || f.equal1 || f.anyOdd ||
           f.anyPair;
}

}  // namespace

std::array<int, 8> enumerationOrder()
{
    std::array<int, 8> order{};
    int marked[8] = {};
    for (int L = 1; L <= 7; ++L) {
        order[L] = L;
        for (int g = 1; g <= 4; ++g)
            marked[L] += Rank[L][g][0];
    }
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) { return marked[a] < marked[b]; });
    return order;
}

namespace {

// What the steps of the enumeration keep in memory: the lists indexed by
// position, and what the steps kept out of line write through pointers.
// Apart from the enumeration's state, which can then stay in registers.
struct Workspace {
    LegList legLists[8][5];  // by leg and group: the start numbers, ascending
    const LegList* pos[8];   // the lists of the group row's positions 1..7
    int testedGroups[3];     // the active groups, tested at position 7

    // Step 4: the rest bounds of the group row, made again from the last
    // position whose group differs from the group row they were made for.
    RestBounds* rest = nullptr;
    uint8_t restGroups[8] = {};         // the groups of positions 2..7 it was made for (0: not yet)
    GroupExtremes* extremes = nullptr;  // by position and group, made when first needed
    bool extremesMade[8][4] = {};

    // Step 5: the tail's lanes by the groups of positions 6 and 7.
    TailLanes tailLanes[4][4];
    TailStore* tailStore = nullptr;
    OpenLanes openLanes{};

    // The sum bounds less the sum of positions 1..6, clamped to what the
    // points of position 7 (0..255) can meet.
    alignas(32) int16_t sumLo[MaxSums];
    alignas(32) int16_t sumHi[MaxSums];

    // The first row of the next chunk of RadKoder whose pages no build has
    // decided (WorkingStorage.h), the group row the enumeration is in and
    // the rows accepted before it.
    int32_t chunkRow = 0;
    int groupRow = 0;
    int32_t acceptedBeforeRow = 0;
};

// Decides the pages of the chunk of RadKoder that begins at w.chunkRow, from
// the rows the build can be expected to accept: the share of the rows of the
// group rows before w.groupRow that it accepted, over the rows of that group
// row and the ones after it; as many as there can be before the first group
// row is done. Moves w.chunkRow to the next chunk not decided. Once a
// process: the next builds find the chunk decided. Out of line and apart from
// the enumeration, whose state stays in registers.
__attribute__((noinline)) void decideChunk(const Preparation& f, Workspace& w, const uint8_t* selected)
{
    const int groupRow = w.groupRow;
    const int32_t acceptedBefore = w.acceptedBeforeRow;
    int64_t done = 0, left = 0;
    for (int i = 1; i <= GruppRadAntal; ++i) {
        if (selected[i] != 1)
            continue;
        int64_t rows = 1;  // the product of its positions' list lengths
        for (int t = 1; t <= 7; ++t) {
            const int L = f.order[t];
            const uint8_t g = gruppRadPlan(L)[i];
            rows *= g >= 1 && g <= 4 ? w.legLists[L][g].count : 0;
        }
        (i < groupRow ? done : left) += rows;
    }
    const int64_t expected =
        done > 0 ? acceptedBefore + static_cast<int64_t>(static_cast<double>(acceptedBefore) /
                                                         static_cast<double>(done) * static_cast<double>(left))
                 : int64_t{MaxRader};
    workingStorage().decideChunk(w.chunkRow, expected - w.chunkRow + 1);
    w.chunkRow = workingStorage().undecidedChunkFrom(w.chunkRow + 1);
}

// The enumeration of one call over the prepared tables: the state the steps
// of the map at the top of this file share, and the steps themselves. Built
// twice, with and without the machine's population-count instruction (Hw),
// chosen when the engine runs. Every step is forced inline into the one loop
// over the group rows, so that the state stays in registers as it would in
// one function.
template <bool Hw>
class Enumeration {
public:
    SITREL_FORCE_INLINE Enumeration(const Preparation& prepared, const ConditionSwitches& switches,
                                    const RowEnginePoll& rowPoll, const CodeMap& map, Workspace& workspace);

    // Every selected group row, in ascending index (step 1); false when the
    // run ended on the way, with its outcome in endResult().
    SITREL_FORCE_INLINE bool allGroupRows();

    int32_t accepted() const { return m_accepted; }
    const RowEngineResult& endResult() const { return m_endResult; }

private:
    // The steps of the map at the top of this file, in the order a group row
    // calls them.
    enum class Lists { Rows, NoRows, NoSuchGroup };
    SITREL_FORCE_INLINE Lists listsOf(int groupRow);
    SITREL_FORCE_INLINE void updateRestBounds(int groupRow);
    SITREL_FORCE_INLINE bool walkEveryRow();
    SITREL_FORCE_INLINE bool walkPrefixes(int groupRow);
    SITREL_FORCE_INLINE void advance(int t, int n);
    SITREL_FORCE_INLINE bool position7(uint32_t kept);
    SITREL_FORCE_INLINE uint32_t payoutKept(const Level& n6, uint32_t kept) const;
    SITREL_FORCE_INLINE uint32_t sumsKept(const Level& n6, uint32_t kept) const;
    SITREL_FORCE_INLINE uint32_t productsKept(const Level& n6, uint32_t kept) const;
    SITREL_FORCE_INLINE uint32_t otherRulesKept(const Level& n6, uint32_t kept, bool& error);
    SITREL_FORCE_INLINE bool storeRows(int32_t code6, const LegList& l7, uint32_t kept);
    // The polls and the end of a run.
    SITREL_FORCE_INLINE int32_t nextEventFrom(int32_t count) const;
    SITREL_FORCE_INLINE bool stop(RowEngineOutcome outcome);
    // The set-up, from the constructor.
    SITREL_FORCE_INLINE void makeLegLists();
    SITREL_FORCE_INLINE void startLevels();

    int32_t m_accepted = 0;         // rows accepted so far
    RowEngineResult m_endResult{};  // the outcome of a run that ended on the way
    // Build mode: the map of code values the accepted rows are also laid
    // into (codeMapOfMarks), when the system's codes lie in a narrow range.
    const CodeMap m_map;

    const Preparation& m_f;
    const RowEnginePoll& m_poll;
    Workspace& m_work;
    const bool m_sumFamily;
    const bool m_productFamily;
    const bool m_pointFamily;
    const bool m_payoutFamily;
    const bool m_otherFamily;
    const bool m_otherRowTests;  // other rules that test anything beyond the pinned legs
    const bool m_pruning;        // prefixes can be decided before position 7
    int m_testedGroupCount = 0;
    // Payout bounds that are off never remove (Q is a finite product of
    // positive factors).
    double m_qmin;
    double m_qmax;
    Level* m_level = nullptr;
    const RestBounds* m_rest = nullptr;
    OtherRulesMemo* m_otherMemo = nullptr;
    uint32_t m_memoStamp = 0;
    // The next count at which accepting a row polls (a multiple of 400),
    // meets the end of RadKoder or a chunk of it whose pages no build has
    // decided (m_work.chunkRow); below it a whole position is stored at once.
    int32_t m_nextEvent;
    const uint8_t* m_selected;  // plane 0 of the group rows
};

template <bool Hw>
Enumeration<Hw>::Enumeration(const Preparation& prepared, const ConditionSwitches& switches,
                             const RowEnginePoll& rowPoll, const CodeMap& map, Workspace& workspace)
    : m_map(map),
      m_f(prepared),
      m_poll(rowPoll),
      m_work(workspace),
      m_sumFamily(switches.points && prepared.sumCount > 0),
      m_productFamily(switches.points && prepared.productCount > 0),
      m_pointFamily(m_sumFamily || m_productFamily),
      m_payoutFamily(prepared.payoutLowestActive || prepared.payoutHighestActive),
      m_otherFamily(prepared.otherRules),
      m_otherRowTests(m_otherFamily && otherRulesTestRows(prepared)),
      m_pruning(prepared.anySettled || m_pointFamily),
      m_qmin(prepared.payoutHighestActive ? prepared.qmin : -std::numeric_limits<double>::infinity()),
      m_qmax(prepared.payoutLowestActive ? prepared.qmax : std::numeric_limits<double>::infinity())
{
    for (int g = 1; g <= 3; ++g)
        if (m_f.groupActive[g])
            m_work.testedGroups[m_testedGroupCount++] = g;
    makeLegLists();
    startLevels();
    if (m_otherRowTests) {
        m_otherMemo = reinterpret_cast<OtherRulesMemo*>(workingStorage().memo());
        m_memoStamp = workingStorage().newMemoStamp();
    }
    m_work.chunkRow = workingStorage().undecidedChunkFrom(1);
    m_nextEvent = nextEventFrom(0);
    m_selected = gruppRadPlan(GruppRadPlan::Vald);
}

template <bool Hw>
void Enumeration<Hw>::makeLegLists()
{
    for (int L = 1; L <= 7; ++L) {
        for (int h = 1; h <= 15; ++h) {
            const uint8_t g = Rank[L][0][h];
            if (g >= 1 && g <= 4) {
                LegList& l = m_work.legLists[L][g];
                l.numbers32[l.count] = h;
                l.numbers[l.count++] = static_cast<uint8_t>(h);
                l.mask |= static_cast<uint16_t>(1u << h);
            }
        }
    }
}

template <bool Hw>
void Enumeration<Hw>::startLevels()
{
    m_level = workingStorage().take<Level>(7);  // level t is written before it is read
    std::memset(static_cast<void*>(&m_level[0]), 0, sizeof(Level));
    for (int j = 0; j <= 8; ++j)
        m_level[0].snPlane[j] = m_f.snPlane0[j];
    m_level[0].q = 1.0;
    for (int k = 0; k < MaxProducts; ++k)
        m_level[0].product[k] = 1.0;
    const int sumLaneCount = m_f.sumBlocks * SumLanes;
    const int productLaneCount = m_f.productBlocks * ProductLanes;
    m_level[0].sumOpen = m_sumFamily ? (1u << (sumLaneCount / 8)) - 1u : 0u;
    m_level[0].productOpen = m_productFamily ? (uint64_t{1} << (productLaneCount / 2)) - 1u : 0u;
}

template <bool Hw>
int32_t Enumeration<Hw>::nextEventFrom(int32_t count) const
{
    const int32_t nextPoll = m_poll ? (count + PollInterval - 1) / PollInterval * PollInterval : MaxRader;
    return std::min({nextPoll, MaxRader, m_work.chunkRow - 1});
}

template <bool Hw>
bool Enumeration<Hw>::stop(RowEngineOutcome outcome)
{
    m_endResult = failed(outcome, m_accepted);
    return false;
}

// Step 3: level t from level t - 1 and start number n at position t.
template <bool Hw>
void Enumeration<Hw>::advance(int t, int n)
{
    const Level& a = m_level[t - 1];
    Level& b = m_level[t];
    if (m_f.snFamily) {
        // Level t needs the planes of the 7 - t positions still to come; both
        // words of a plane at once.
        const V2l h = load<V2l>(m_f.snHits[t][n].w);
        for (int j = 0; j <= 7 - t; ++j)
            store(b.snPlane[j].w, (load<V2l>(a.snPlane[j].w) & ~h) | (load<V2l>(a.snPlane[j + 1].w) & h));
    }
    if (m_payoutFamily)
        b.q = a.q * m_f.stakeFactor[t][n];
    b.counts = a.counts + (uint64_t{1} << (4 * (n - 1)));
    b.code = a.code | (n << (4 * (7 - t)));
}

// Step 6: position 7 over the state of positions 1..6 in m_level[6] and the
// list in m_work.pos[7]: each family in turn over the start numbers the ones before
// it kept, which is the order of the row test. `kept` starts as the start
// numbers of the list that the tail keeps, or all of them in a group row
// without a tail. False when the run ends (its outcome in m_endResult).
template <bool Hw>
bool Enumeration<Hw>::position7(uint32_t kept)
{
    const Level& n6 = m_level[6];
    const LegList& l7 = *m_work.pos[7];
    if (m_f.snFamily)
        kept = testStartNumbers7<Hw>(m_f, n6, kept, l7.count, m_work.testedGroups, m_testedGroupCount);
    if (m_payoutFamily && kept)
        kept = payoutKept(n6, kept);
    if (m_sumFamily && n6.sumOpen && kept)
        kept = sumsKept(n6, kept);
    if (m_productFamily && n6.productOpen && kept)
        kept = productsKept(n6, kept);
    // A row whose pinned legs do not hold start number 1 ends the run when
    // it reaches this test; the rows before it are accepted.
    bool error = false;
    if (m_otherFamily && kept)
        kept = otherRulesKept(n6, kept, error);
    if (kept && !storeRows(n6.code, l7, kept))
        return false;
    if (error)
        return stop(RowEngineOutcome::Failed);
    return true;
}

// A product rounds monotonically in each factor, so the rows below Qmin are
// those of the smallest factors at position 7 and the rows above Qmax those
// of the greatest: two searches over the ordered factors, with the same
// products.
template <bool Hw>
uint32_t Enumeration<Hw>::payoutKept(const Level& n6, uint32_t kept) const
{
    const double q6 = n6.q;
    const double* factors = m_f.stake7Ascending;
    const int last = m_f.stake7Count - 1;  // a row at position 7 means at least one
    uint32_t removed = 0;
    if (q6 * factors[0] < m_qmin) {
        int lo = 1, hi = last + 1;  // the number of factors below lies in lo..hi
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (q6 * factors[mid] < m_qmin)
                lo = mid + 1;
            else
                hi = mid;
        }
        removed |= m_f.stake7Smallest[lo];
    }
    if (q6 * factors[last] > m_qmax) {
        int lo = 0, hi = last;  // the number of factors not above lies in lo..hi
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (q6 * factors[mid] > m_qmax)
                hi = mid;
            else
                lo = mid + 1;
        }
        removed |= ~uint32_t{m_f.stake7Smallest[lo]};
    }
    return kept & ~removed;
}

template <bool Hw>
uint32_t Enumeration<Hw>::sumsKept(const Level& n6, uint32_t kept) const
{
    for (uint32_t m = kept; m; m &= m - 1) {
        const int n = std::countr_zero(m);
        // Lane k fails when "inside" differs from Krav.
        const int16_t* p = m_f.sumPoints[7][n];
        V8s failing{};
        for (uint32_t o = n6.sumOpen; o; o &= o - 1) {
            const int k = 8 * std::countr_zero(o);
            const V8s pv = load<V8s>(p + k);
            const V8s inside = (load<V8s>(m_work.sumLo + k) <= pv) & (pv <= load<V8s>(m_work.sumHi + k));
            failing |= inside ^ load<V8s>(m_f.sumKravMask + k);
        }
        if (anySet(failing))
            kept &= ~(1u << n);
    }
    return kept;
}

template <bool Hw>
uint32_t Enumeration<Hw>::productsKept(const Level& n6, uint32_t kept) const
{
    for (uint32_t m = kept; m; m &= m - 1) {
        const int n = std::countr_zero(m);
        const double* a = m_f.productFactor[7][n];
        V2l failing{};
        for (uint64_t o = n6.productOpen; o; o &= o - 1) {
            const int k = 2 * std::countr_zero(o);
            const V2d v = load<V2d>(n6.product + k) * load<V2d>(a + k);
            const V2l inside = (load<V2d>(m_f.productLowest + k) <= v) & (v <= load<V2d>(m_f.productHighest + k));
            failing |= inside ^ load<V2l>(m_f.productKravMask + k);
        }
        if (anySet(failing))
            kept &= ~(1u << n);
    }
    return kept;
}

// `error`: a row of `kept` holds no start number 1 in the pinned legs; the
// rows before it are kept.
template <bool Hw>
uint32_t Enumeration<Hw>::otherRulesKept(const Level& n6, uint32_t kept, bool& error)
{
    if (!m_otherRowTests) {
        const uint64_t ones = n6.counts & 0xF;  // start number 1 in positions 1..6
        const uint32_t wrong = ones >= 2 ? 0u : ones == 1 ? kept & ~2u : kept;
        if (wrong) {
            kept &= (1u << std::countr_zero(wrong)) - 1u;
            error = true;
        }
        return kept;
    }
    if ((n6.counts & 0xF) >= 2) {
        // Every row holds start number 1 in the pinned legs: no error. The
        // answer depends on the multiplicities alone, which many states share
        // (the same start numbers in other groups or another order), so it is
        // kept by them.
        const uint64_t a = n6.counts - 2;
        OtherRulesMemo& e = m_otherMemo[(a * 0x9E3779B97F4A7C15ull) >> (64 - OtherMemoBits)];
        if (e.stamp != m_memoStamp || e.counts != a) {
            e.stamp = m_memoStamp;
            e.counts = a;
            e.removed = otherRulesRemoved(m_f, a);
        }
        return kept & ~e.removed;
    }
    for (uint32_t m = kept; m; m &= m - 1) {
        const int n = std::countr_zero(m);
        const RowVerdict v = testOtherRules(m_f, n6.counts + (uint64_t{1} << (4 * (n - 1))));
        if (v == RowVerdict::Error) {
            kept &= (1u << n) - 1u;
            error = true;
            break;
        }
        if (v == RowVerdict::Removed)
            kept &= ~(1u << n);
    }
    return kept;
}

// Step 7: the rows of code6 with the start numbers of `kept` at position 7
// into RadKoder and the code map. False when the run ends at a poll or at
// the end of RadKoder (its outcome in m_endResult).
template <bool Hw>
bool Enumeration<Hw>::storeRows(int32_t code6, const LegList& l7, uint32_t kept)
{
    const bool whole = kept == l7.mask;
    const int32_t count = whole ? l7.count : setBits<Hw>(kept);
    if (m_accepted + count <= m_nextEvent) {
        // No poll and no end of the table among these rows.
        int32_t* out = RadKoder + m_accepted + 1;
        if (whole) {
            const V4i k6 = V4i{} + code6;
            int j = 0;
            for (; j + 4 <= l7.count; j += 4)
                store(out + j, load<V4i>(l7.numbers32 + j) | k6);
            for (; j < l7.count; ++j)
                out[j] = code6 | l7.numbers32[j];
        } else {
            for (uint32_t m = kept; m; m &= m - 1)
                *out++ = code6 | std::countr_zero(m);
        }
        m_accepted += count;
    } else {
        for (uint32_t m = kept; m; m &= m - 1) {
            if (m_accepted == m_nextEvent) {
                if (m_accepted % PollInterval == 0 && m_poll && m_poll(RowEnginePhase::Enumeration, m_accepted))
                    return stop(RowEngineOutcome::Stopped);
                if (m_accepted >= MaxRader)
                    return stop(RowEngineOutcome::Failed);
                if (m_accepted + 1 == m_work.chunkRow)
                    decideChunk(m_f, m_work, m_selected);
                m_nextEvent = nextEventFrom(m_accepted + 1);
            }
            RadKoder[++m_accepted] = code6 | std::countr_zero(m);
        }
    }
    if (m_map.slices)  // group rows that differ at position 7 alone share the slice
        m_map.slices[(code6 - m_map.base) >> 4] |= static_cast<uint16_t>(kept);
    return true;
}

// Step 1: the lists of the group row's positions; a group row some position
// of which holds no marked start number has no row, and a group byte outside
// A..D ends the run as failed.
template <bool Hw>
typename Enumeration<Hw>::Lists Enumeration<Hw>::listsOf(int groupRow)
{
    bool empty = false;
    for (int t = 1; t <= 7; ++t) {
        const int L = m_f.order[t];
        const uint8_t g = gruppRadPlan(L)[groupRow];
        if (g < 1 || g > 4)
            return Lists::NoSuchGroup;
        m_work.pos[t] = &m_work.legLists[L][g];
        if (m_work.pos[t]->count == 0)
            empty = true;
    }
    return empty ? Lists::NoRows : Lists::Rows;
}

// Step 4: the point conditions are decided with the rest bounds of this
// group row's groups, made again from the last position whose group differs
// from the group row they were made for.
template <bool Hw>
void Enumeration<Hw>::updateRestBounds(int groupRow)
{
    if (!m_rest) {
        m_work.rest = workingStorage().take<RestBounds>(1);
        m_work.extremes = workingStorage().take<GroupExtremes>(8 * 4);
        m_rest = m_work.rest;
    }
    int from = 7;
    while (from >= 2 && gruppRadPlan(m_f.order[from])[groupRow] == m_work.restGroups[from])
        --from;
    for (int t = from; t >= 2; --t) {
        const uint8_t g = gruppRadPlan(m_f.order[t])[groupRow];
        GroupExtremes& e = m_work.extremes[4 * t + g - 1];
        if (!m_work.extremesMade[t][g - 1]) {
            groupExtremes(m_f, t, m_work.pos[t]->mask, e);
            m_work.extremesMade[t][g - 1] = true;
        }
        restBoundsFrom(m_f, t, e, *m_work.rest);
        m_work.restGroups[t] = g;
    }
}

// Steps 2 and 3 where no prefix can be decided: every state of positions
// 1..6, as an odometer, and position 7 over each.
template <bool Hw>
bool Enumeration<Hw>::walkEveryRow()
{
    int idx[8] = {};
    for (int t = 1; t <= 6; ++t)
        advance(t, m_work.pos[t]->numbers[0]);
    for (;;) {
        if (!position7(m_work.pos[7]->mask))
            return false;
        // The next prefix: position t steps on, the ones after it start again.
        int t = 6;
        while (t >= 1 && ++idx[t] >= m_work.pos[t]->count) {
            idx[t] = 0;
            --t;
        }
        if (t < 1)
            return true;
        for (int u = t; u < 6; ++u)
            advance(u, m_work.pos[u]->numbers[idx[u]]);
        advance(6, m_work.pos[6]->numbers[idx[6]]);  // the most frequent step, made for its position
    }
}

// Steps 2 to 5: the prefixes of the group row, each skipped whole as soon as
// its rows are decided. A prefix whose rows the start-number test removes
// whatever follows it (a standalone condition whose marks all lie before and
// whose count is forbidden), or a point condition whatever follows it, is
// skipped whole: none of its rows would be accepted or reach another test.
// The point conditions of a group row with few rows at positions 6 and 7 are
// decided for all of them at once with the state of positions 1..4 and each
// start number of position 5 (the tail); positions 5 and 6 then carry no
// points.
template <bool Hw>
bool Enumeration<Hw>::walkPrefixes(int groupRow)
{
    const bool tail = m_pointFamily && tailDecided(*m_work.pos[6], *m_work.pos[7]);
    TailLanes* tt = nullptr;
    if (tail) {
        tt = &m_work.tailLanes[gruppRadPlan(m_f.order[6])[groupRow] - 1][gruppRadPlan(m_f.order[7])[groupRow] - 1];
        if (tt->rows == 0)
            setTailShape(*m_work.pos[6], *m_work.pos[7], *tt);
        m_level[6].sumOpen = 0;
        m_level[6].productOpen = 0;
    }
    int idx[8] = {};
    uint32_t tailRows = 0;         // bit j: the row of lane j is kept
    uint32_t kept = ~uint32_t{0};  // the start numbers of position 7 the tail keeps
    const uint32_t slice = (1u << m_work.pos[7]->count) - 1u;
    for (int t = 1;;) {  // t: the first position whose state is out of date
        int u = t;
        for (; u <= 5; ++u) {
            const int n = m_work.pos[u]->numbers[idx[u]];
            advance(u, n);
            if (tail && u == 4) {
                // The lanes open after position 4 are decided in the tail
                // for each start number of position 5.
                if (advancePoints<true>(m_f, *m_rest, m_level[3], m_level[4], 4, n, m_work.sumLo, m_work.sumHi,
                                        &m_work.openLanes))
                    break;
            } else if (tail && u == 5) {
                tailRows = tailKept(m_f, *tt, m_work.tailStore, m_level[4], n, m_work.openLanes);
                if (tailRows == 0)
                    break;
            } else if (m_pointFamily && advancePoints<false>(m_f, *m_rest, m_level[u - 1], m_level[u], u, n,
                                                             m_work.sumLo, m_work.sumHi, nullptr)) {
                break;
            }
            if (m_f.anySettled && settledForbidden(m_f, m_level[u], u))
                break;
        }
        if (u == 6) {
            // Position 6, the most frequent step, made for its position.
            const int n = m_work.pos[6]->numbers[idx[6]];
            bool onward = true;
            if (tail) {
                kept = tt->startNumbers[(tailRows >> (tt->b * idx[6])) & slice];
                onward = kept != 0;
            }
            if (onward) {
                advance(6, n);
                if (!tail && m_pointFamily &&
                    advancePoints<false>(m_f, *m_rest, m_level[5], m_level[6], 6, n, m_work.sumLo, m_work.sumHi,
                                         nullptr))
                    onward = false;
                else if (m_f.anySettled && settledForbidden(m_f, m_level[6], 6))
                    onward = false;
            }
            if (onward && !position7(m_work.pos[7]->mask & kept))
                return false;
        }
        while (u >= 1 && ++idx[u] >= m_work.pos[u]->count) {
            idx[u] = 0;
            --u;
        }
        if (u < 1)
            return true;
        t = u;
    }
}

template <bool Hw>
bool Enumeration<Hw>::allGroupRows()
{
    for (int i = 1; i <= GruppRadAntal; ++i) {
        if (m_selected[i] != 1)
            continue;
        const Lists lists = listsOf(i);
        if (lists == Lists::NoSuchGroup)
            return stop(RowEngineOutcome::Failed);
        if (lists == Lists::NoRows)
            continue;
        m_work.groupRow = i;
        m_work.acceptedBeforeRow = m_accepted;
        if (m_pointFamily)
            updateRestBounds(i);
        if (!(m_pruning ? walkPrefixes(i) : walkEveryRow()))
            return false;
    }
    return true;
}

// What follows the enumeration: the count stored, and in build mode the
// merge into coupons.
RowEngineResult afterEnumeration(bool build, int32_t accepted, const std::array<int, 8>& order, const CodeMap& map,
                                 const RowEnginePoll& poll)
{
    RaderGodkanda = accepted;
    if (accepted == 0) {
        ByggKuponger = 0;
        if (build) {
            // No coupon system may stay flagged from an earlier build.
            releaseSystem(false);
            return RowEngineResult{RowEngineOutcome::NoRows, 0, 0};
        }
    }
    if (!build)
        return RowEngineResult{RowEngineOutcome::Counted, accepted, 0};
    if (map.slices)
        return buildHorseCouponsFromMap(accepted, order, map, poll);
    return buildHorseCoupons(accepted, order, poll);
}

// Build mode: the accepted rows also laid into a map of code values as one
// 16-bit slice per state of positions 1..6, which the merge reads in order
// instead of sorting the codes; for codes of a narrow range (the pinned legs
// leave a V5 system 2^20 code values, 128 kB of map). The enumeration order
// is the one the preparation finds.
CodeMap codeMapOfMarks()
{
    const std::array<int, 8> order = enumerationOrder();
    int32_t smallest = 0, largest = 0;
    bool everyPositionHolds = true;
    for (int t = 1; t <= 7; ++t) {
        const uint16_t m = possibleNumbers(order[t]);
        everyPositionHolds = everyPositionHolds && m != 0;
        smallest |= std::countr_zero(static_cast<uint32_t>(m) | 0x10000u) << (4 * (7 - t));
        largest |= (std::bit_width(static_cast<uint32_t>(m)) - 1) << (4 * (7 - t));
    }
    if (everyPositionHolds && ((largest - (smallest & ~0xF)) >> 4) < MapSlicesAtMost)
        return codeMapFor(smallest, largest);
    return {};
}

// The preparation and everything the enumeration keeps lie in the working
// storage (WorkingStorage.h), written only as far as the families in use
// need them, so that a first build touches few pages. The map of code values
// is taken first: it stays for the merge when the rest is given back.
template <bool Hw>
SITREL_FORCE_INLINE RowEngineResult runRows(const ConditionSwitches& switches, BuildMode mode,
                                            const RowEnginePoll& poll)
{
    ByggKuponger = static_cast<uint8_t>(mode);
    const bool build = mode == BuildMode::Build;
    WorkingStorage& ws = workingStorage();
    ws.clear();
    const CodeMap map = build ? codeMapOfMarks() : CodeMap{};
    const StackMark afterMap = ws.mark();
    static_assert(std::is_trivially_destructible_v<Preparation> && std::is_trivially_destructible_v<Level> &&
                  std::is_trivially_destructible_v<TailStore>);
    Preparation& f = *new (ws.take<Preparation>(1)) Preparation;  // default-initialised
    prepare(switches, f);
    Workspace workspace;
    Enumeration<Hw> enumeration(f, switches, poll, map, workspace);
    if (!enumeration.allGroupRows())
        return enumeration.endResult();
    const std::array<int, 8> order = f.order;
    ws.release(afterMap);
    return afterEnumeration(build, enumeration.accepted(), order, map, poll);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("popcnt"), noinline)) RowEngineResult runRowsWithPopcount(const ConditionSwitches& switches,
                                                                                BuildMode mode,
                                                                                const RowEnginePoll& poll)
{
    return runRows<true>(switches, mode, poll);
}
#endif

}  // namespace

RowEngineResult runRowEngineWithoutPopcount(const ConditionSwitches& switches, BuildMode mode,
                                            const RowEnginePoll& poll)
{
    return runRows<false>(switches, mode, poll);
}

RowEngineResult runRowEngine(const ConditionSwitches& switches, BuildMode mode, const RowEnginePoll& poll)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (__builtin_cpu_supports("popcnt"))
        return runRowsWithPopcount(switches, mode, poll);
#endif
    return runRowEngineWithoutPopcount(switches, mode, poll);
}

}  // namespace sitrel
