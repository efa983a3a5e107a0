/*
 * Fills the row table with random rows that satisfy the chosen conditions. buildSingleRows copies
 * the global condition tables once into a RowTest, draws a start number per leg, lets
 * RowTest::passes judge the candidate and compares survivors with the rows already kept. Accepted
 * rows go straight into RadTabell and are sorted there when the drawing ends. A copy of the
 * finished rows stays in g_rememberedRows, and a later extending run continues from the table only
 * if it still equals that copy. The percentages must be recomputed before the draw table is built,
 * and the tests prepared before the first draw.
 */
#include "singlerows/SingleRowBuilder.h"

#include "platform/saves/TextFile.h"
#include "platform/system/Random.h"
#include "core/Globals.h"
#include "conditions/BuilderInputs.h"
#include "conditions/GroupBound.h"
#include "conditions/VectorLanes.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/RowDifference.h"
#include "singlerows/SeedCode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace sitrel {

ActiveFamilies secondWindowFamilies;

std::string zeroPercentMessage(int leg)
{
    return "Det är bara nollprocentare i avd. " + std::to_string(leg) + ". Ändra!";
}

std::string cannotExtendMessage(int32_t have, int32_t wanted)
{
    return std::to_string(have) + " rader kan inte utökas till " + std::to_string(wanted) + ".";
}

namespace {

// The rows last stored by a run or a load, legs 1..7 per row.
std::vector<int32_t> g_rememberedRows;

// One candidate: start number and group per leg 1..7.
struct Candidate {
    uint8_t nr[8];
    uint8_t group[8];
};

// A start-number or ABCD condition as the test needs it: per leg the mask of
// marked start numbers (or ticked groups), and per hit count 0..7 the counts
// that remove (or fulfil).
struct CountCondition {
    uint16_t marks[8];
    uint8_t countBits;
    uint8_t groupBits;  // start-number conditions: bit g set = member of active group g
};

// Both bounds belong to the interval: with krav 1 and bounds 20..30 a sum of 30 passes and 31
// removes the row; with krav 0 it is the other way round.
struct SumCondition {
    int32_t krav, low, high;
};

struct ProductCondition {
    int32_t krav;
    double low, high;
};

struct NumberGroup {
    // Members 1 and 3 give 0xF0F, so an AND with the packed counts of a row keeps exactly those
    // two counts.
    uint64_t members;  // nibble n - 1 all ones for a member n
    int lowest, highest;
    bool krav, taBort;
};

// The sum of the nibbles of x; counts of five legs, so no partial sum
// reaches 16.
inline int nibbleSum(uint64_t x) { return static_cast<int>((x * 0x1111111111111111ull) >> 60); }

// The conditions of one list counted side by side: bit k of a word stands
// for the list's k-th condition, and a candidate's hit counts are added leg
// by leg in three bit planes (a count reaches 7 at most).
constexpr int ConditionWords = (MaxVillkor + 63) / 64;

struct CountList {
    int size = 0;
    uint64_t marks[8][16][ConditionWords] = {};  // [leg][value]: conditions that mark the value
    uint64_t at[8][ConditionWords] = {};         // [hits]: conditions whose count bits hold it
    uint64_t members[4][ConditionWords] = {};    // [group]: members of an active group

    // The condition with index 70 lands in word 1, bit 6. The arrays have room for MaxVillkor
    // conditions, a limit prepareConditions keeps by adding each condition number to a list at
    // most once.
    void add(const CountCondition& k)
    {
        const int w = size / 64;
        const uint64_t bit = uint64_t{1} << (size % 64);
        ++size;
        for (int L = 1; L <= 7; ++L)
            for (int v = 0; v < 16; ++v)
                if ((k.marks[L] >> v) & 1)
                    marks[L][v][w] |= bit;
        for (int h = 0; h <= 7; ++h)
            if ((k.countBits >> h) & 1)
                at[h][w] |= bit;
        for (int g = 1; g <= 3; ++g)
            if ((k.groupBits >> g) & 1)
                members[g][w] |= bit;
    }

    // The conditions whose count bits hold the candidate's hit count.
    void matching(const uint8_t* value, uint64_t out[ConditionWords]) const
    {
        for (int w = 0; w < ConditionWords; ++w) {
            // The ones, twos and fours of 64 separate counters. A condition hit in three legs
            // first sets c0, then carries into c1 and clears c0, then sets c0 again: 1 + 2 = 3.
            uint64_t c0 = 0, c1 = 0, c2 = 0;
            for (int L = 1; L <= 7; ++L) {
                const uint64_t x = marks[L][value[L] & 15][w];
                const uint64_t t0 = c0 & x;
                c0 ^= x;
                // c2 must take its carry from c1 before the next line changes c1. An OR is enough:
                // with seven legs the fours plane receives a carry once at most, at the fourth
                // hit.
                c2 |= c1 & t0;
                c1 ^= t0;
            }
            // For h = 5 the term keeps the conditions with c0 set, c1 clear and c2 set, provided
            // at[5] holds them. Bits beyond size look like a count of 0, but at is zero there, so
            // they never reach the result.
            uint64_t m = 0;
            for (int h = 0; h <= 7; ++h)
                m |= (h & 1 ? c0 : ~c0) & (h & 2 ? c1 : ~c1) & (h & 4 ? c2 : ~c2) & at[h][w];
            out[w] = m;
        }
    }

    bool anyMatching(const uint8_t* value) const
    {
        uint64_t m[ConditionWords];
        matching(value, m);
        uint64_t any = 0;
        for (int w = 0; w < ConditionWords; ++w)
            any |= m[w];
        return any != 0;
    }
};

// The row test's lanes: four sums side by side, or two products.
using namespace lanes;

// Everything of the row test that does not depend on the candidate.
struct RowTest {
    bool vinnare = false, abcd = false, villkor = false, startnr = false, chans = false, ovrigt = false;

    // The fourth group needs no index: its count is 7 minus the other three.
    uint8_t compositionNej[8][8][8] = {};  // [nA][nB][nC]
    CountList abcdConditions;              // in use, some hit count removes
    CountList standalone;                  // active, in no active group, some count removes
    CountList groupMembers;                // active members of active groups; count bits that fulfil
    bool groupTest = false;
    bool groupActive[4] = {false, false, false, false};
    uint8_t groupLow[4] = {0, 0, 0, 0};
    uint8_t groupHigh[4] = {0, 0, 0, 0};

    // The points of the listed conditions by leg and start number, the
    // conditions side by side: [(leg * 16 + nr) * lanes + k], the lanes a
    // whole number of vectors. Per condition the masks (all ones or zero)
    // of whether lying outside its bounds or inside them removes the row;
    // a spare lane removes nothing.
    std::vector<SumCondition> sums;
    std::size_t sumLanes = 0;
    std::vector<int32_t> sumPoints;
    std::vector<int32_t> sumLow, sumHigh, sumFailOutside, sumFailInside;
    std::vector<ProductCondition> products;
    std::size_t productLanes = 0;
    std::vector<double> productFactors;  // a point value of 0 counts as 1
    std::vector<double> productLow, productHigh;
    std::vector<int64_t> productFailOutside, productFailInside;

    // payoutLow switches on the upper limit productMax, payoutHigh the lower limit productMin.
    // Both stay off when preparePayout is not run, as in the second window.
    bool payoutLow = false, payoutHigh = false;
    double productMax = 0, productMin = 0;
    double payoutFactor[6][16] = {};

    bool forbiddenCount[16][8] = {};
    std::vector<NumberGroup> numberGroups;
    // For k from 2 to 6, lika[k] removes a row in which some start number occurs in exactly k of
    // legs 1..5; lika[1] instead removes a row without any repeat.
    bool lika[8] = {};
    bool udda[8] = {};
    // Per N: 1 demands that the repeat rule is met, 2 forbids it, and other values ask nothing.
    TParVal pairs[4] = {0, 0, 0, 0};
    bool anyPair = false;
    bool exactPairs = false;  // the second window: "exactly N" instead of "at least N"

    bool passes(const Candidate& r) const;
};

// A family can only reject, so a row passes when no test objects, and the first objection ends the
// work. The verdict depends on the candidate, the prepared tables and VinnareTillaten, which is
// read directly from the globals.
bool RowTest::passes(const Candidate& r) const
{
    int n[5] = {0, 0, 0, 0, 0};
    for (int L = 1; L <= 7; ++L)
        ++n[r.group[L]];
    // A start number of a candidate is always marked, so n[0] stays 0.

    if (vinnare && (VinnareTillaten[n[1]][1] == 0 || VinnareTillaten[n[2]][2] == 0 || VinnareTillaten[n[3]][3] == 0 ||
                    VinnareTillaten[n[4]][4] == 0))
        return false;
    if (abcd && compositionNej[n[1]][n[2]][n[3]])
        return false;
    if (villkor && abcdConditions.anyMatching(r.group))
        return false;
    if (startnr) {
        if (standalone.anyMatching(r.nr))
            return false;
        if (groupTest) {
            uint64_t fulfilled[ConditionWords];
            groupMembers.matching(r.nr, fulfilled);
            for (int g = 1; g <= 3; ++g) {
                if (!groupActive[g])
                    continue;
                // Counts the group's fulfilled conditions; one that belongs to two active groups
                // counts in both.
                int count = 0;
                for (int w = 0; w < ConditionWords; ++w)
                    count += std::popcount(fulfilled[w] & groupMembers.members[g][w]);
                if (count < groupLow[g] || count > groupHigh[g])
                    return false;
            }
        }
    }
    if (chans) {
        const int32_t* sp[8];
        for (int L = 1; L <= 7; ++L)
            sp[L] = sumPoints.data() + (L * 16 + r.nr[L]) * sumLanes;
        // Failures of all lanes gather here and are read once after the loop. Without sum
        // conditions the loop does not run, and the zero vector lets the row go on.
        V4i sumFail = {};
        for (std::size_t k = 0; k < sumLanes; k += 4) {
            const V4i sum = load<V4i>(sp[1] + k) + load<V4i>(sp[2] + k) + load<V4i>(sp[3] + k) + load<V4i>(sp[4] + k) +
                            load<V4i>(sp[5] + k) + load<V4i>(sp[6] + k) + load<V4i>(sp[7] + k);
            const V4i outside = mask((sum > load<V4i>(&sumHigh[k])) | (sum < load<V4i>(&sumLow[k])));
            // Picks, per lane, the mask for the side on which the sum fell. With krav 0, bounds
            // 20..30 and a sum of 25, outside is 0, so the all-ones sumFailInside comes through
            // and the row is removed.
            sumFail |= (outside & load<V4i>(&sumFailOutside[k])) | (~outside & load<V4i>(&sumFailInside[k]));
        }
        if (sumFail[0] | sumFail[1] | sumFail[2] | sumFail[3])
            return false;
        const double* pp[8];
        for (int L = 1; L <= 7; ++L)
            pp[L] = productFactors.data() + (L * 16 + r.nr[L]) * productLanes;
        V2l productFail = {};
        for (std::size_t k = 0; k < productLanes; k += 2) {
            // Multiplied leg by leg, as the rounding of the double must be.
            V2d product = load<V2d>(pp[1] + k);
            for (int L = 2; L <= 7; ++L)
                product *= load<V2d>(pp[L] + k);
            const V2l outside = mask((product > load<V2d>(&productHigh[k])) | (product < load<V2d>(&productLow[k])));
            productFail |=
                (outside & load<V2l>(&productFailOutside[k])) | (~outside & load<V2l>(&productFailInside[k]));
        }
        if (productFail[0] | productFail[1])
            return false;
    }
    if (payoutLow || payoutHigh) {
        double q = 1.0;
        for (int L = 1; L <= 5; ++L)
            q *= payoutFactor[L][r.nr[L]];
        if ((payoutHigh && q < productMin) || (payoutLow && q > productMax))
            return false;
    }
    if (ovrigt) {
        int count[16] = {};
        uint64_t counts = 0;  // nibble nr - 1: the count of nr
        for (int L = 1; L <= 5; ++L) {
            ++count[r.nr[L]];
            // Legs with 3, 3, 7, 9 and 12 leave 2 in nibble 2 and 1 in nibbles 6, 8 and 11. Five
            // legs cannot overflow a nibble, and the & 15 keeps the shift below 64.
            counts += uint64_t{1} << (4 * ((r.nr[L] - 1) & 15));
        }
        for (int nr = 1; nr <= 15; ++nr)
            if (forbiddenCount[nr][count[nr]])
                return false;
        for (const auto& g : numberGroups) {
            // For the members 3 and 7, a row of 3, 3, 7, 9 and 12 gives 2 + 1 = 3: repeats count
            // once per leg.
            const int m = nibbleSum(counts & g.members);
            const bool outside = m > g.highest || m < g.lowest;
            if ((g.krav && outside) || (g.taBort && !outside))
                return false;
        }
        int seen = 0;  // bit k: some start number in exactly k legs
        int paired = 0;
        int odd = 0;
        // paired counts start numbers, not legs: 3, 3, 7, 7, 9 gives paired 2 and odd 5, with bits
        // 0, 1 and 2 in seen, while 3, 3, 3, 8, 10 gives paired 1 and odd 3.
        for (int nr = 1; nr <= 15; ++nr) {
            seen |= 1 << count[nr];
            paired += count[nr] >= 2;
            if (nr & 1)
                odd += count[nr];
        }
        for (int k = 6; k >= 2; --k)
            if (lika[k] && ((seen >> k) & 1))
                return false;
        if (lika[1] && paired == 0)
            return false;
        if (udda[odd])
            return false;
        if (anyPair)
            for (int N = 1; N <= 3; ++N) {
                // With paired at 2, the rule for N = 1 is met in the "at least" reading but not in
                // the exact one, so pairs[1] == 1 keeps the row in the first case and drops it in
                // the second.
                const bool hit = exactPairs ? paired == N : paired >= N;
                if ((pairs[N] == 1 && !hit) || (pairs[N] == 2 && hit))
                    return false;
            }
    }
    return true;
}

// Step 1.6: the payout factors and bounds.
void preparePayout(bool utdelning, RowTest& t)
{
    const StakeFactors stakes = stakeFactors();
    for (int L = 1; L <= 5; ++L)
        for (int nr = 0; nr <= 15; ++nr)  // a factor of 0 counts as 1
            t.payoutFactor[L][nr] = stakes.of[L][nr] == 0 ? 1.0 : static_cast<double>(stakes.of[L][nr]);
    const PayoutBounds bounds = payoutBounds(utdelning);
    t.payoutLow = bounds.lowestActive;
    t.productMax = bounds.qmax;
    t.payoutHigh = bounds.highestActive;
    t.productMin = bounds.qmin;
}

// Step 1.14 and the tables of the other families.
void prepareConditions(RowTest& t)
{
    // Just the triples with a sum of at most 7 are filled; passes cannot ask for another, since a
    // row has seven legs.
    for (int a = 0; a <= 7; ++a)
        for (int b = 0; a + b <= 7; ++b)
            for (int c = 0; a + b + c <= 7; ++c)
                t.compositionNej[a][b][c] = AbcNej[abcFordelningIndex(a, b, c)] == 1;

    for (int c = 1; c <= MaxVillkor; ++c) {
        if (AbcdVillkorTraff[0][0][c] == 0)
            continue;
        CountCondition k{};
        // A hit count marked as impossible does not become a removing count, even when it is also
        // forbidden.
        for (int h = 0; h <= 7; ++h)
            if (AbcdVillkorOmojligt[h][c] == 0 && AbcdVillkorForbjudet[h][c] == 1)
                k.countBits |= static_cast<uint8_t>(1u << h);
        // Without a removing count the condition could not reject any row, so it is left out of
        // the list.
        if (k.countBits == 0)
            continue;
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] == 1)
                    k.marks[L] |= static_cast<uint16_t>(1u << g);
        t.abcdConditions.add(k);
    }

    // These flags must stand before the condition loop below, which uses them to decide who judges
    // a condition.
    for (int g = 1; g <= 3; ++g) {
        t.groupActive[g] = GruppvillkorAktiv[g] != 0;
        t.groupTest = t.groupTest || t.groupActive[g];
    }
    for (int g = 1; g <= 3; ++g) {
        // Bounds are fetched for inactive groups too. An exception here leaves the rows and row
        // counts as they were, because the builder prepares the conditions before its first draw.
        const GroupBounds b = groupBounds(g);
        t.groupLow[g] = b.lowest;
        t.groupHigh[g] = b.highest;
    }
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAktiv[c] != 1)
            continue;
        CountCondition k{};
        for (int g = 1; g <= 3; ++g)
            if (t.groupActive[g] && GruppvillkorMedlem[g][c] != 0)
                k.groupBits |= static_cast<uint8_t>(1u << g);
        for (int L = 1; L <= 7; ++L)
            for (int nr = 1; nr <= 15; ++nr)
                if (StartnrVillkorMarkering[L][nr][c] == 1)
                    k.marks[L] |= static_cast<uint16_t>(1u << nr);
        // Membership in an active group replaces the condition's own verdict: it then just adds to
        // the group's count. If every group it belongs to is inactive, it is judged alone.
        if (k.groupBits == 0) {
            for (int h = 0; h <= 7; ++h)
                if (StartnrVillkorOmojligt[h][c] == 0 && StartnrVillkorForbjudet[h][c] == 1)
                    k.countBits |= static_cast<uint8_t>(1u << h);
            if (k.countBits != 0)
                t.standalone.add(k);
        } else {
            // The opposite choice to the one above. With all counts possible and 0 and 1
            // forbidden, a lone condition gets bits 0 and 1, which remove, and a member gets bits
            // 2..7, which fulfil.
            for (int h = 0; h <= 7; ++h)
                if (StartnrVillkorOmojligt[h][c] == 0 && StartnrVillkorForbjudet[h][c] == 0)
                    k.countBits |= static_cast<uint8_t>(1u << h);
            t.groupMembers.add(k);
        }
    }

    // The position in these lists is the lane, the value is the condition number. t.sums and
    // t.products are pushed in step with them, so the loops below can pair each lane with its
    // bounds.
    std::vector<int> sumOf, productOf;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (PoangVillkorAktiv[c] != 1)
            continue;
        if (PoangVillkorSummaAktiv[c] == 1) {
            sumOf.push_back(c);
            t.sums.push_back({PoangVillkorSummaKrav[c], PoangVillkorSummaLagst[c], PoangVillkorSummaHogst[c]});
        }
        if (PoangVillkorProduktAktiv[c] == 1) {
            productOf.push_back(c);
            t.products.push_back({PoangVillkorProduktKrav[c], lowestProductBound(c), highestProductBound(c)});
        }
    }
    // Rounded up to whole vectors: five sums take 8 lanes, three products take 4.
    t.sumLanes = (sumOf.size() + 3) / 4 * 4;
    t.productLanes = (productOf.size() + 1) / 2 * 2;
    // The start values 0 and 1.0 remain in the spare lanes, which passes reads along with the used
    // ones.
    t.sumPoints.assign(8 * 16 * t.sumLanes, 0);
    t.productFactors.assign(8 * 16 * t.productLanes, 1.0);
    for (int L = 1; L <= 7; ++L)
        for (int nr = 0; nr <= 15; ++nr) {
            for (std::size_t k = 0; k < sumOf.size(); ++k)
                t.sumPoints[(L * 16 + nr) * t.sumLanes + k] = PoangVillkorPoang[L][nr][sumOf[k]];
            for (std::size_t k = 0; k < productOf.size(); ++k) {
                const uint8_t v = PoangVillkorPoang[L][nr][productOf[k]];
                t.productFactors[(L * 16 + nr) * t.productLanes + k] = v == 0 ? 1.0 : static_cast<double>(v);
            }
        }
    // A condition removes the row when its Krav equals "outside" (1 or 0);
    // any other Krav removes none.
    t.sumLow.assign(t.sumLanes, 0);
    t.sumHigh.assign(t.sumLanes, 0);
    t.sumFailOutside.assign(t.sumLanes, 0);
    t.sumFailInside.assign(t.sumLanes, 0);
    for (std::size_t k = 0; k < t.sums.size(); ++k) {
        t.sumLow[k] = t.sums[k].low;
        t.sumHigh[k] = t.sums[k].high;
        t.sumFailOutside[k] = t.sums[k].krav == 1 ? -1 : 0;
        t.sumFailInside[k] = t.sums[k].krav == 0 ? -1 : 0;
    }
    t.productLow.assign(t.productLanes, 0.0);
    t.productHigh.assign(t.productLanes, 0.0);
    t.productFailOutside.assign(t.productLanes, 0);
    t.productFailInside.assign(t.productLanes, 0);
    for (std::size_t k = 0; k < t.products.size(); ++k) {
        t.productLow[k] = t.products[k].low;
        t.productHigh[k] = t.products[k].high;
        t.productFailOutside[k] = t.products[k].krav == 1 ? -1 : 0;
        t.productFailInside[k] = t.products[k].krav == 0 ? -1 : 0;
    }

    for (int nr = 1; nr <= 15; ++nr)
        for (int m = 0; m <= 7; ++m)
            t.forbiddenCount[nr][m] = OvrigaForbjudetAntal[nr][m] == 1;
    for (int g = 1; g <= 20; ++g) {
        // A group with neither switch could reject nothing and is skipped. With both set it
        // rejects every row once ovrigt is on: outside the bounds through krav, inside them
        // through taBort.
        if (OvrigaGruppKrav[g] != 1 && OvrigaGruppTaBort[g] != 1)
            continue;
        NumberGroup ng{};
        for (int nr = 1; nr <= 15; ++nr)
            if (OvrigaGruppMedlem[nr][g] == 1)
                ng.members |= uint64_t{0xF} << (4 * (nr - 1));
        ng.lowest = OvrigaGruppLagst[g];
        ng.highest = OvrigaGruppHogst[g];
        ng.krav = OvrigaGruppKrav[g] == 1;
        ng.taBort = OvrigaGruppTaBort[g] == 1;
        t.numberGroups.push_back(ng);
    }
    for (int k = 1; k <= 7; ++k)
        t.lika[k] = OvrigaLika[k] == 1;
    for (int k = 0; k <= 7; ++k)
        t.udda[k] = OvrigaUdda[k] == 1;
}

// Row j takes seven places from (j - 1) * 7, leg 1 first. Plane 0 is left out, so a change there
// goes unnoticed when rows are compared. A negative count gives an empty list.
std::vector<int32_t> rowsOfTable(int32_t count)
{
    std::vector<int32_t> rows;
    rows.reserve(static_cast<std::size_t>(std::max(count, 0)) * 7);
    for (int32_t j = 1; j <= count; ++j)
        for (int L = 1; L <= 7; ++L)
            rows.push_back(RadTabell[L][j]);
    return rows;
}

}  // namespace

// The clamp keeps the copying within the table. A count outside the range is still not taken as
// stored later, because singleRowsStillStored tests the range itself.
void rememberSingleRows() { g_rememberedRows = rowsOfTable(std::clamp(AntalEnkelrader, 0, MaxRader)); }

void setSingleRowBuilderStartValues()
{
    secondWindowFamilies = ActiveFamilies{};
    g_rememberedRows = {};
}

// The range check must come first, since rowsOfTable reads RadTabell up to the count; the size
// check then spares the copy when the count has changed. A count of 0 with nothing remembered
// answers true.
bool singleRowsStillStored()
{
    return AntalEnkelrader >= 0 && AntalEnkelrader <= MaxRader &&
           g_rememberedRows.size() == static_cast<std::size_t>(AntalEnkelrader) * 7 &&
           g_rememberedRows == rowsOfTable(AntalEnkelrader);
}

// Works in three stages: set up and refuse, draw, then sort and store. A refusal comes before the
// builder changes any row or count, but the recomputed percentages and, outside the second window,
// the pinned legs remain. The draw loop ends on the wanted count or on the poll's stop, so with
// conditions that no row meets it runs until the poll answers.
SingleRowResult buildSingleRows(const SingleRowSettings& settings, const platform::PollFn& poll,
                                const std::function<void(int32_t)>& showCount)
{
    SingleRowResult result;
    auto test = std::make_unique<RowTest>();
    RowTest& t = *test;
    const bool second = settings.variant == SingleRowVariant::SecondWindow;
    t.exactPairs = second;

    for (int N = 1; N <= 3; ++N) {
        t.pairs[N] = OvrigaPar[N];
        t.anyPair = t.anyPair || OvrigaPar[N] != 0;
    }
    // Must come before the first randomBelow, or a run with a code would not repeat its rows.
    seedForConstruction(settings.normal);
    RaknaHastProcent();
    t.vinnare = settings.vinnare;
    t.abcd = settings.abcd;
    t.villkor = settings.villkor;
    t.startnr = settings.startnr;
    t.chans = settings.chans;
    t.ovrigt = settings.ovrigt;
    if (!second) {
        preparePayout(settings.utdelning, t);
        // Pinning has to follow RaknaHastProcent, which would overwrite it. With 100 on start
        // number 1, pick holds 1 for all 100 draws in these legs, whatever the other entries are.
        for (int L = 6; L <= 7; ++L) {
            HastPoang[L][1] = 1;
            HastProcent[L][1] = 100;
            AvdPoangSumma[L] = 1;
        }
    }
    // A later leg replaces an earlier one: with legs 2 and 4 empty, the message names leg 4.
    int emptyLeg = 0;
    for (int L = 1; L <= 7; ++L) {
        int sum = 0;
        for (int nr = 1; nr <= 15; ++nr)
            sum += HastProcent[L][nr];
        if (sum == 0)
            emptyLeg = L;
    }
    if (emptyLeg != 0) {
        result.outcome = SingleRowOutcome::ZeroPercentLeg;
        result.message = zeroPercentMessage(emptyLeg);
        return result;
    }

    const int radskillnad = std::clamp(settings.radskillnad, 1, 5);
    // Legs that two kept rows may have alike, out of all seven: a difference of 2 allows 5, which
    // for pinned rows means legs 6 and 7 plus three of the first five.
    const int maxLikaAvd = 7 - radskillnad;

    // The draw table as a lookup by the draw 0..99: the first horse whose
    // cumulative percentage is above it.
    uint8_t pick[8][100];
    for (int L = 1; L <= 7; ++L) {
        int cumulative = 0;
        // Runs on from horse to horse: with 30, 0 and 70 per cent on numbers 1, 2 and 3, draws
        // 0..29 give 1 and 30..99 give 3. The stop at 100 keeps the writes inside pick if the
        // percentages add up to more.
        int z = 0;
        for (int nr = 1; nr <= 15; ++nr) {
            if (HastProcent[L][nr] == 0)
                continue;
            cumulative += HastProcent[L][nr];
            for (; z < cumulative && z < 100; ++z)
                pick[L][z] = static_cast<uint8_t>(nr);
        }
    }

    // A coupon merge since the last run or load wrote over the rows: start
    // from none instead of extending coupon masks.
    const int32_t existing = settings.nytt ? 0 : (singleRowsStillStored() ? AntalEnkelrader : 0);
    int32_t v = existing;
    // Extending needs a strictly higher count: with 50 rows, asking for 50 is refused and 51 adds
    // one. Tested before the check below, so extending 0 rows to 0 is also answered as
    // CannotExtend.
    if (!settings.nytt && EnkelraderOnskade <= existing) {
        result.outcome = SingleRowOutcome::CannotExtend;
        result.message = cannotExtendMessage(existing, EnkelraderOnskade);
        return result;
    }
    // Asking for more than the limit is answered in the same way as asking for none.
    if (EnkelraderOnskade <= 0 || EnkelraderOnskade > MaxEnkelrader) {
        result.outcome = SingleRowOutcome::NoCountAsked;
        result.message = TextRadantal;
        return result;
    }
    const int32_t wanted = EnkelraderOnskade;
    if (showCount)
        showCount(v);

    prepareConditions(t);

    const bool useIndex = settings.differenceCheck == RowDifferenceCheck::Index;
    std::unique_ptr<RowDifferenceIndex> index;
    if (useIndex) {
        // Rows kept from before must be in the index ahead of the first draw, or an extension
        // could accept rows too close to them.
        index = std::make_unique<RowDifferenceIndex>(radskillnad);
        int32_t row[8];
        for (int32_t j = 1; j <= v; ++j) {
            for (int L = 1; L <= 7; ++L)
                row[L] = RadTabell[L][j];
            index->add(row);
        }
    }

    Candidate r{};
    bool done = false;
    while (!done) {
        for (int L = 1; L <= 7; ++L) {
            // Each leg takes one random number, the pinned ones too, in leg order. Changing the
            // number or order of these calls changes which rows a given code produces.
            r.nr[L] = pick[L][randomBelow(100)];
            r.group[L] = Rank[L][0][r.nr[L]];
        }
        ++result.candidates;
        if (t.passes(r)) {
            // The index is asked just for candidates with 1 in both legs 6 and 7; others, which
            // the second window can draw, are scanned against the v rows kept so far.
            const bool close =
                useIndex && r.nr[6] == 1 && r.nr[7] == 1 ? index->tooClose(r.nr) : tooCloseByScan(r.nr, v, maxLikaAvd);
            if (!close) {
                // The row enters the table, and the index if used, at once, so that the next
                // candidate is already measured against it.
                ++v;
                int32_t row[8];
                for (int L = 1; L <= 7; ++L)
                    row[L] = RadTabell[L][v] = r.nr[L];
                if (useIndex)
                    index->add(row);
                if (showCount && (second || v % 100 == 0))
                    showCount(v);
                // The refusals above ensure that v starts below wanted, and it grows by one at a
                // time, so equality cannot be jumped over.
                if (v == wanted)
                    done = true;
            }
        }
        // The poll is called after the last accepted row as well, but the test of done keeps a
        // finished run from being reported as Stopped.
        if (poll && poll() && !done) {
            done = true;
            result.outcome = SingleRowOutcome::Stopped;
        }
    }

    // A stopped run lowers the wish to what was reached: after 40 of 100 rows both counts read 40.
    EnkelraderOnskade = v;
    AntalEnkelrader = v;
    EnkelraderFinns = v >= 1 ? 1 : 0;
    if (v >= 1)
        KupongsystemFinns = 0;
    std::vector<TRadKod> codes(static_cast<std::size_t>(v));
    for (int32_t j = 1; j <= v; ++j) {
        TRadKod code = 0;
        // Leg 1 ends up in the highest nibble, so sorting by code orders rows by leg 1, then leg 2
        // and so on. The row 1, 2, 3, 4, 5, 1, 1 becomes 0x1234511.
        for (int L = 1; L <= 7; ++L)
            code = code * 16 + (RadTabell[L][j] & 0xF);
        codes[static_cast<std::size_t>(j - 1)] = code;
    }
    std::sort(codes.begin(), codes.end());
    for (int32_t j = 1; j <= v; ++j) {
        const TRadKod code = codes[static_cast<std::size_t>(j - 1)];
        RadKoder[j] = code;
        RadTabell[0][j] = 1;
        // Reverses the packing: leg 1 comes from a shift of 24 bits, leg 7 from none.
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][j] = (code >> (4 * (7 - L))) & 0xF;
    }
    // Has to follow the sorted write and the new AntalEnkelrader. A copy in draw order would
    // generally differ from the table, and the next extension would then start from no rows.
    rememberSingleRows();
    result.rows = v;
    return result;
}

}  // namespace sitrel
