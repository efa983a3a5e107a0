#include "grading/WinChances.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "conditions/BuilderInputs.h"
#include "conditions/GroupBound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sitrel {

namespace {

constexpr int MaxK = MaxVillkor;
constexpr int Lanes = 16;  // start numbers 1..15 of a leg and one lane spare
using V2d = double __attribute__((vector_size(16)));
using V2l = int64_t __attribute__((vector_size(16)));

// Everything a calculation needs, prepared once; the per-row work is array
// reads and adds over the conditions that take part.
struct Preparation {
    // Legs with more than one marked start number, in leg order; a leg with
    // one is folded into the base row once.
    int varying[8] = {};
    int varyingCount = 0;
    uint8_t numbers[8][16] = {};  // marked start numbers of each leg, ascending
    int numberCount[8] = {};

    // Families 1 to 3 per group pattern (two bits per leg), decided on first use.
    bool groupFamilies = false;
    bool vinnare = false, abcd = false, villkor = false;
    int8_t patternVerdict[1 << 14];  // -1 not yet decided, 0 passes, 1 rejected

    // Start-number conditions: those that stand alone and the members of the
    // ticked groups, active ones only (an inactive member is never fulfilled).
    bool startnr = false;
    int snCount = 0;
    uint8_t snHit[8][16][MaxK] = {};  // 1 when start number n of leg L is marked
    uint8_t snReject[MaxK] = {};      // bit m: a standalone condition with m hits removes
    uint8_t snFulfil[MaxK] = {};      // bit m: a member with m hits is fulfilled
    uint8_t snGroups[MaxK] = {};      // bit g: member of ticked group g
    bool groupOn[4] = {false, false, false, false};
    int groupLowest[4] = {0, 0, 0, 0};
    int groupHighest[4] = {0, 0, 0, 0};

    // Point conditions.
    int sumCount = 0;
    int32_t sumPoints[8][16][MaxK] = {};
    int32_t sumLowest[MaxK] = {}, sumHighest[MaxK] = {};
    bool sumKrav[MaxK] = {};
    int productCount = 0;
    double productPoints[8][16][MaxK] = {};
    double productLowest[MaxK] = {}, productHighest[MaxK] = {};
    bool productKrav[MaxK] = {};
    int64_t productFailsInside[MaxK] = {};  // -1 for a product that fails inside its bounds

    // Payout interval.
    bool payoutLowest = false, payoutHighest = false;
    double qmax = 0, qmin = 0;
    double stake[8][16] = {};  // Streck-100, 0 counting as 1; legs 6 and 7 all 1

    // Other start-number rules, over the counts of legs 1..5 (4 bits each).
    bool ovrigt = false;
    uint8_t forbiddenCount[16] = {};  // bit m: count m of start number n removes
    int numberGroupCount = 0;
    uint64_t numberGroupMask[20] = {};
    int numberGroupLowest[20] = {}, numberGroupHighest[20] = {};
    bool numberGroupKrav[20] = {}, numberGroupTaBort[20] = {};
    uint32_t equalCounts = 0;  // bit k (2..7): some number in exactly k legs removes
    bool noPairRemoves = false;
    uint8_t oddCounts = 0;  // bit k: exactly k odd numbers removes
    TParVal pairs[4] = {0, 0, 0, 0};
    bool anyPair = false;

    // The leg enumerated innermost (the last with more than one marked
    // number, else leg 7), one lane per marked number in ascending order, so
    // that a row's tests against its parent's state run over all of the
    // leg's numbers at once. Lanes past the count repeat lane 0.
    int leafLeg = 7;
    int leafCount = 0;
    uint8_t leafNumber[Lanes] = {};
    uint8_t leafHit[MaxK][Lanes] = {};
    int32_t leafSum[MaxK][Lanes] = {};  // 0 in legs 6 and 7, whose points no sum holds
    double leafProduct[MaxK][Lanes] = {};
    double leafStake[Lanes] = {};
    double leafPoints[Lanes] = {};
};

// The state of a row's first legs.
struct Level {
    int32_t sum[MaxK];
    double product[MaxK];
    uint8_t hits[MaxK];
    double q;
    double w;
    uint64_t counts;
    int correct;
    int pattern;
};

constexpr uint64_t NibbleOnes = 0x1111111111111111ull;
constexpr uint64_t OddNibbles = 0x0F0F0F0F0F0F0F0Full;  // start numbers 1, 3, 5, ..., 15

inline int nibbleSum(uint64_t x)
{
    // Counts come from five legs, so no partial sum reaches 16.
    return static_cast<int>((x * NibbleOnes) >> 60);
}

bool groupFamiliesReject(const Preparation& f, int pattern)
{
    int group[8];
    int inGroup[5] = {0, 0, 0, 0, 0};
    for (int L = 1; L <= 7; ++L) {
        group[L] = ((pattern >> (2 * (7 - L))) & 3) + 1;
        ++inGroup[group[L]];
    }
    if (f.vinnare)
        for (int g = 1; g <= 4; ++g)
            if (VinnareTillaten[inGroup[g]][g] == 0)
                return true;
    if (f.abcd && AbcNej[abcFordelningIndex(inGroup[1], inGroup[2], inGroup[3])] == 1)
        return true;
    if (f.villkor) {
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (AbcdVillkorTraff[0][0][c] == 0)
                continue;
            int h = 0;
            for (int L = 1; L <= 7; ++L)
                h += AbcdVillkorTraff[L][group[L]][c] == 1 ? 1 : 0;
            if (AbcdVillkorOmojligt[h][c] == 0 && AbcdVillkorForbjudet[h][c] == 1)
                return true;
        }
    }
    return false;
}

void prepareStartNumbers(const ChanceFamilies& boxes, Preparation& f)
{
    // Memberships only of the groups ticked here; the bounds as the row
    // engine reads them, each kept as one byte.
    bool member[4][MaxVillkor + 1] = {};
    for (int g = 1; g <= 3; ++g) {
        f.groupOn[g] = boxes.grupp[g];
        if (f.groupOn[g])
            for (int c = 1; c <= MaxVillkor; ++c)
                member[g][c] = GruppvillkorMedlem[g][c] != 0;
        const GroupBounds b = groupBounds(g);
        f.groupLowest[g] = b.lowest;
        f.groupHighest[g] = b.highest;
    }
    f.startnr = boxes.startnr;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAktiv[c] != 1)
            continue;
        const int k = f.snCount++;
        for (int m = 0; m <= 7; ++m) {
            if (StartnrVillkorOmojligt[m][c] != 0)
                continue;
            if (StartnrVillkorForbjudet[m][c] == 1)
                f.snReject[k] |= static_cast<uint8_t>(1u << m);
            else
                f.snFulfil[k] |= static_cast<uint8_t>(1u << m);
        }
        for (int g = 1; g <= 3; ++g)
            if (member[g][c])
                f.snGroups[k] |= static_cast<uint8_t>(1u << g);
        if (f.snGroups[k] != 0)
            f.snReject[k] = 0;  // a member does not stand alone
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                f.snHit[L][n][k] = StartnrVillkorMarkering[L][n][c] == 1 ? 1 : 0;
    }
}

void preparePoints(const ChanceFamilies& boxes, Preparation& f)
{
    if (!boxes.chans)
        return;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (PoangVillkorAktiv[c] != 1)
            continue;
        if (PoangVillkorSummaAktiv[c] == 1 && (PoangVillkorSummaKrav[c] == 0 || PoangVillkorSummaKrav[c] == 1)) {
            const int k = f.sumCount++;
            f.sumLowest[k] = PoangVillkorSummaLagst[c];
            f.sumHighest[k] = PoangVillkorSummaHogst[c];
            f.sumKrav[k] = PoangVillkorSummaKrav[c] == 1;
            for (int L = 1; L <= 5; ++L)
                for (int n = 1; n <= 15; ++n)
                    f.sumPoints[L][n][k] = PoangVillkorPoang[L][n][c];
        }
        if (PoangVillkorProduktAktiv[c] == 1 && (PoangVillkorProduktKrav[c] == 0 || PoangVillkorProduktKrav[c] == 1)) {
            const int k = f.productCount++;
            f.productLowest[k] = lowestProductBound(c);
            f.productHighest[k] = highestProductBound(c);
            f.productKrav[k] = PoangVillkorProduktKrav[c] == 1;
            f.productFailsInside[k] = f.productKrav[k] ? 0 : -1;
            for (int L = 1; L <= 7; ++L)
                for (int n = 1; n <= 15; ++n) {
                    const uint8_t p = PoangVillkorPoang[L][n][c];
                    f.productPoints[L][n][k] = p == 0 ? 1.0 : static_cast<double>(p);
                }
        }
    }
}

void preparePayout(const ChanceFamilies& boxes, bool mainPayoutSwitch, Preparation& f)
{
    const StakeFactors stakes = stakeFactors();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            f.stake[L][n] = stakes.of[L][n] == 0 ? 1.0 : static_cast<double>(stakes.of[L][n]);
    const PayoutBounds bounds = payoutBounds(mainPayoutSwitch && boxes.utdelning);
    f.payoutLowest = bounds.lowestActive;
    f.qmax = bounds.qmax;
    f.payoutHighest = bounds.highestActive;
    f.qmin = bounds.qmin;
}

void prepareOtherRules(const ChanceFamilies& boxes, Preparation& f)
{
    f.ovrigt = boxes.ovrigt;
    for (int n = 1; n <= 15; ++n)
        for (int m = 0; m <= 7; ++m)
            if (OvrigaForbjudetAntal[n][m] == 1)
                f.forbiddenCount[n] |= static_cast<uint8_t>(1u << m);
    for (int g = 1; g <= 20; ++g) {
        const bool krav = OvrigaGruppKrav[g] == 1;
        const bool taBort = OvrigaGruppTaBort[g] == 1;
        if (!krav && !taBort)
            continue;
        const int k = f.numberGroupCount++;
        for (int n = 1; n <= 15; ++n)
            if (OvrigaGruppMedlem[n][g] == 1)
                f.numberGroupMask[k] |= uint64_t{0xF} << (4 * (n - 1));
        f.numberGroupLowest[k] = OvrigaGruppLagst[g];
        f.numberGroupHighest[k] = OvrigaGruppHogst[g];
        f.numberGroupKrav[k] = krav;
        f.numberGroupTaBort[k] = taBort;
    }
    for (int k = 2; k <= 7; ++k)
        if (OvrigaLika[k] == 1)
            f.equalCounts |= 1u << k;
    f.noPairRemoves = OvrigaLika[1] == 1;
    for (int k = 0; k <= 7; ++k)
        if (OvrigaUdda[k] == 1)
            f.oddCounts |= static_cast<uint8_t>(1u << k);
    for (int r = 1; r <= 3; ++r) {
        f.pairs[r] = OvrigaPar[r];
        f.anyPair = f.anyPair || OvrigaPar[r] != 0;
    }
}

// The state after adding start number n of leg L to `from`.
inline void addLeg(const Preparation& f, const Level& from, int L, int n, Level& to)
{
    const bool fiveLegs = L <= 5;
    for (int k = 0; k < f.snCount; ++k)
        to.hits[k] = static_cast<uint8_t>(from.hits[k] + f.snHit[L][n][k]);
    if (fiveLegs)
        for (int k = 0; k < f.sumCount; ++k)
            to.sum[k] = from.sum[k] + f.sumPoints[L][n][k];
    else
        for (int k = 0; k < f.sumCount; ++k)
            to.sum[k] = from.sum[k];
    for (int k = 0; k < f.productCount; ++k)
        to.product[k] = from.product[k] * f.productPoints[L][n][k];
    to.q = from.q * f.stake[L][n];
    to.w = from.w * HastPoang[L][n];
    to.counts = from.counts + (fiveLegs ? uint64_t{1} << (4 * (n - 1)) : 0);
    to.correct = from.correct;
    to.pattern = from.pattern | ((Rank[L][0][n] - 1) << (2 * (7 - L)));
}

bool otherRulesReject(const Preparation& f, uint64_t counts)
{
    for (int n = 1; n <= 15; ++n) {
        const int m = static_cast<int>((counts >> (4 * (n - 1))) & 0xF);
        if ((f.forbiddenCount[n] >> m) & 1)
            return true;
    }
    for (int i = 0; i < f.numberGroupCount; ++i) {
        const int t = nibbleSum(counts & f.numberGroupMask[i]);
        const bool inside = f.numberGroupLowest[i] <= t && t <= f.numberGroupHighest[i];
        if ((f.numberGroupKrav[i] && !inside) || (f.numberGroupTaBort[i] && inside))
            return true;
    }
    uint32_t present = 0;
    int pairCount = 0;
    for (int n = 0; n < 15; ++n) {
        const int m = static_cast<int>((counts >> (4 * n)) & 0xF);
        present |= 1u << m;
        pairCount += m >= 2 ? 1 : 0;
    }
    if (present & f.equalCounts)
        return true;
    if (f.noPairRemoves && pairCount == 0)
        return true;
    if (f.oddCounts && ((f.oddCounts >> nibbleSum(counts & OddNibbles)) & 1))
        return true;
    if (f.anyPair) {
        for (int r = 1; r <= 3; ++r) {
            if (f.pairs[r] == 1 && pairCount <= 3 && pairCount != r)
                return true;
            if (f.pairs[r] == 2 && pairCount == r)
                return true;
        }
    }
    return false;
}

void prepareLeaf(Preparation& f)
{
    const int L = f.leafLeg;
    f.leafCount = f.numberCount[L];
    for (int j = 0; j < Lanes; ++j) {
        const int n = f.numbers[L][j < f.leafCount ? j : 0];
        f.leafNumber[j] = static_cast<uint8_t>(n);
        for (int k = 0; k < f.snCount; ++k)
            f.leafHit[k][j] = f.snHit[L][n][k];
        for (int k = 0; k < f.sumCount; ++k)
            f.leafSum[k][j] = L <= 5 ? f.sumPoints[L][n][k] : 0;
        for (int k = 0; k < f.productCount; ++k)
            f.leafProduct[k][j] = f.productPoints[L][n][k];
        f.leafStake[j] = f.stake[L][n];
        f.leafPoints[j] = HastPoang[L][n];
    }
}

// The start-number, point-sum and point-product tests of the rows that add
// each of the leaf leg's numbers to `parent`: fails[j] is 1 when the row of
// lane j fails one. A condition's count of hits is m in the parent and m or
// m + 1 in the row, so its two verdicts are read once for all lanes.
void leafFailures(const Preparation& f, const Level& parent, uint8_t fails[Lanes])
{
    uint8_t hitFail[Lanes] = {};
    if (f.startnr) {
        uint8_t fulfilled[4][Lanes] = {};
        for (int k = 0; k < f.snCount; ++k) {
            const int m = parent.hits[k];
            const uint8_t r0 = (f.snReject[k] >> m) & 1;
            const uint8_t rd = r0 ^ ((f.snReject[k] >> (m + 1)) & 1);
            for (int j = 0; j < Lanes; ++j)
                hitFail[j] |= r0 ^ (f.leafHit[k][j] & rd);
            if (f.snGroups[k] == 0)
                continue;
            const uint8_t o0 = (f.snFulfil[k] >> m) & 1;
            const uint8_t od = o0 ^ ((f.snFulfil[k] >> (m + 1)) & 1);
            for (int g = 1; g <= 3; ++g)
                if ((f.snGroups[k] >> g) & 1)
                    for (int j = 0; j < Lanes; ++j)
                        fulfilled[g][j] += o0 ^ (f.leafHit[k][j] & od);
        }
        for (int g = 1; g <= 3; ++g)
            if (f.groupOn[g])
                for (int j = 0; j < Lanes; ++j)
                    hitFail[j] |= fulfilled[g][j] < f.groupLowest[g] || fulfilled[g][j] > f.groupHighest[g];
    }
    int32_t sumFail[Lanes] = {};
    for (int k = 0; k < f.sumCount; ++k) {
        const int32_t s0 = parent.sum[k];
        const int32_t lowest = f.sumLowest[k], highest = f.sumHighest[k];
        const int32_t krav = f.sumKrav[k] ? 1 : 0;
        for (int j = 0; j < Lanes; ++j) {
            const int32_t s = s0 + f.leafSum[k][j];
            sumFail[j] |= static_cast<int32_t>((s > highest) | (s < lowest)) == krav;
        }
    }
    // Two lanes of doubles side by side, as vectors: the compiler leaves a
    // loop of double comparisons scalar.
    V2l productFail[Lanes / 2] = {};
    for (int v = 0; v < Lanes / 2; ++v) {
        V2l fail = {};
        for (int k = 0; k < f.productCount; ++k) {
            V2d p;
            std::memcpy(&p, &f.leafProduct[k][2 * v], sizeof p);
            p *= parent.product[k];
            const V2l inside = V2l{} + f.productFailsInside[k];
            fail |= ((p > f.productHighest[k]) | (p < f.productLowest[k])) ^ inside;
        }
        productFail[v] = fail;
    }
    int64_t productLanes[Lanes];
    std::memcpy(productLanes, productFail, sizeof productLanes);
    for (int j = 0; j < Lanes; ++j)
        fails[j] = static_cast<uint8_t>(hitFail[j] | (sumFail[j] != 0) | (productLanes[j] != 0));
}

// The tests of the row of `parent` and the leaf leg's lane j that
// leafFailures leaves: the group families, the payout and the other rules.
bool leafRowPasses(Preparation& f, const Level& parent, int j, int n)
{
    const int L = f.leafLeg;
    if (f.groupFamilies) {
        const int pattern = parent.pattern | ((Rank[L][0][n] - 1) << (2 * (7 - L)));
        int8_t& v = f.patternVerdict[pattern];
        if (v < 0)
            v = groupFamiliesReject(f, pattern) ? 1 : 0;
        if (v)
            return false;
    }
    const double q = parent.q * f.leafStake[j];
    if (f.payoutHighest && f.qmin > q)
        return false;
    if (f.payoutLowest && q > f.qmax)
        return false;
    const uint64_t counts = parent.counts + (L <= 5 ? uint64_t{1} << (4 * (n - 1)) : 0);
    return !(f.ovrigt && otherRulesReject(f, counts));
}

}  // namespace

ChanceCheck checkCorrectRow(uint8_t correct[8])
{
    correct[6] = 1;
    correct[7] = 1;
    for (int L = 1; L <= 7; ++L)
        if (correct[L] == 0)
            return ChanceCheck::RadenInteKomplett;
    for (int L = 1; L <= 7; ++L) {
        bool anyPoints = false;
        for (int n = 1; n <= 15; ++n)
            anyPoints = anyPoints || HastPoang[L][n] != 0;
        if (!anyPoints)
            return ChanceCheck::BaraNollpoangare;
    }
    return ChanceCheck::Ok;
}

bool payoutNeedsStakes(bool windowPayoutBox) { return windowPayoutBox && StreckFinns != 1; }

ChanceRun runWinChances(const uint8_t correct[8], const ChanceFamilies& boxes, bool mainPayoutSwitch,
                        const ChancePoll& poll)
{
    auto fp = std::make_unique<Preparation>();
    Preparation& f = *fp;
    preparePayout(boxes, mainPayoutSwitch, f);
    prepareOtherRules(boxes, f);
    prepareStartNumbers(boxes, f);
    preparePoints(boxes, f);
    f.vinnare = boxes.vinnare;
    f.abcd = boxes.abcd;
    f.villkor = boxes.villkor;
    f.groupFamilies = f.vinnare || f.abcd || f.villkor;
    std::fill(std::begin(f.patternVerdict), std::end(f.patternVerdict), int8_t{-1});

    ChanceRun run;
    for (int L = 1; L <= 7; ++L) {
        for (int n = 1; n <= 15; ++n)
            if (Rank[L][0][n] >= 1 && Rank[L][0][n] <= 4)
                f.numbers[L][f.numberCount[L]++] = static_cast<uint8_t>(n);
        if (f.numberCount[L] == 0) {
            run.outcome = ChanceOutcome::AngeHelaRaden;
            return run;
        }
    }

    // The leaf leg is enumerated innermost: the last with more than one
    // marked number, else leg 7.
    for (int L = 1; L <= 7; ++L)
        if (f.numberCount[L] > 1)
            f.varying[f.varyingCount++] = L;
    f.leafLeg = f.varyingCount > 0 ? f.varying[f.varyingCount - 1] : 7;
    const int depth = f.varyingCount > 0 ? f.varyingCount - 1 : 0;
    prepareLeaf(f);

    // The base row: every other leg with a single marked number already added.
    auto levels = std::make_unique<Level[]>(8);
    Level& base = levels[0];
    std::fill(std::begin(base.sum), std::end(base.sum), 0);
    std::fill(std::begin(base.product), std::end(base.product), 1.0);
    std::fill(std::begin(base.hits), std::end(base.hits), uint8_t{0});
    base.q = 1.0;
    base.w = 1.0;
    base.counts = 0;
    base.correct = 0;
    base.pattern = 0;
    for (int L = 1; L <= 7; ++L) {
        if (f.numberCount[L] > 1 || L == f.leafLeg)
            continue;
        const int n = f.numbers[L][0];
        Level next;
        addLeg(f, base, L, n, next);
        next.correct = base.correct + (L <= 5 && correct[L] == n ? 1 : 0);
        base = next;
    }

    int index[8] = {};
    auto fillFrom = [&](int p) {
        for (int i = p; i < depth; ++i) {
            const int L = f.varying[i];
            const int n = f.numbers[L][index[i]];
            addLeg(f, levels[i], L, n, levels[i + 1]);
            levels[i + 1].correct = levels[i].correct + (L <= 5 && correct[L] == n ? 1 : 0);
        }
    };
    fillFrom(0);
    const int L = f.leafLeg;
    uint8_t fails[Lanes];
    for (;;) {
        const Level& parent = levels[depth];
        leafFailures(f, parent, fails);
        for (int j = 0; j < f.leafCount; ++j) {
            const int n = f.leafNumber[j];
            if (!fails[j] && leafRowPasses(f, parent, j, n)) {
                const double w = parent.w * f.leafPoints[j];
                const int rowCorrect = parent.correct + (L <= 5 && correct[L] == n ? 1 : 0);
                ++run.accepted;
                run.U += w;
                if (rowCorrect == 5)
                    run.W6 += w;
                else if (rowCorrect == 4)
                    run.W5 += w;
            }
            if (poll && poll(run.accepted)) {
                run.outcome = ChanceOutcome::Stopped;
                return run;
            }
        }
        int p = depth - 1;
        while (p >= 0 && ++index[p] == f.numberCount[f.varying[p]])
            index[p--] = 0;
        if (p < 0)
            break;
        fillFrom(p);
    }
    return run;
}

std::string roundedText(double v)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v));
    std::string s(buf);
    return s == "-0" ? std::string("0") : s;
}

std::string expectedCountText(double e)
{
    if (e > 0 && e < 1) {
        const std::string r = roundedText(1 / e);
        return r == "1" ? r : "1 chans på " + r;
    }
    return roundedText(e);
}

ChanceTexts chanceTexts(const ChanceRun& run, const int32_t payouts[9], int32_t n)
{
    ChanceTexts t;
    if (!(run.U > 0)) {
        // No weight passed: nothing can be won.
        t.ch5 = t.ch6 = t.ch7 = t.verde5 = t.verde6 = t.verde7 = t.sumverde = "0";
        t.procent = " 0 % ";
        return t;
    }
    const double v7 = static_cast<double>(payouts[7]) * 100.0 * run.W7 / run.U;
    const double v6 = static_cast<double>(payouts[6]) * 100.0 * run.W6 / run.U;
    const double v5 = static_cast<double>(payouts[5]) * 100.0 * run.W5 / run.U;
    const double s = v7 + v6 + v5;
    t.verde7 = roundedText(v7);
    t.verde6 = roundedText(v6);
    t.verde5 = roundedText(v5);
    t.sumverde = roundedText(s);
    t.procent = " " + roundedText(s) + " % ";
    t.ch7 = expectedCountText(n * run.W7 / run.U);
    t.ch6 = expectedCountText(n * run.W6 / run.U);
    t.ch5 = expectedCountText(n * run.W5 / run.U);
    return t;
}

int32_t payoutFromText(std::string_view text, int32_t previous)
{
    const auto v = platform::parseInteger(text, 0, ChansUtdelningHogst);
    return v ? static_cast<int32_t>(*v) : previous;
}

int32_t radantalFromText(std::string_view text, int32_t previous)
{
    const auto v = platform::parseInteger(text, ChansRadantalLagst, ChansRadantalHogst);
    return v ? static_cast<int32_t>(*v) : previous;
}

}  // namespace sitrel
