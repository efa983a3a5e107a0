/*
 * Counts how many rows of a built system have 0 to 7 correct legs, row by row for single rows and
 * by multiplying per-leg counts for coupons. gradeSystem chooses between the two, stores the
 * result in Rattning and KlassVinst and, when the winners so far allow it, sets NestaAvd and
 * BastaKlass. RaknaNestaAvd builds on those two, so a grading has to come first; it counts again
 * with a trial winner and leaves Rattning alone. Both ways take replacements for scratched horses
 * from the same candidate list and read the global tables directly, so these must not change
 * during a count.
 */
#include "grading/Grading.h"

#include "groups/GroupCoupons.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace sitrel {

TRattning Rattning;
uint8_t ChansRattRad[8] = {};
int32_t ChansRadantal = 100;

void setGradingStartValues()
{
    // Over a megabyte: made again in place, never built on the stack.
    std::destroy_at(&Rattning);
    // Constructing anew runs the member initialisers, which bring ForstaVisadRad back to 1;
    // filling with zeros would not.
    std::construct_at(&Rattning);
    std::memset(ChansRattRad, 0, sizeof ChansRattRad);
    ChansRadantal = 100;
}

namespace {

bool isStartNumber(int v) { return v >= 1 && v <= 15; }

// Keeps every row index inside RadRatt, which has MaxRader entries, even if the global count is
// negative or too large.
int clampedRows() { return std::clamp<int32_t>(AntalEnkelrader, 0, MaxRader); }
int clampedCoupons() { return std::clamp<int32_t>(AntalValdaKuponger, 0, MaxKuponger); }

// The start numbers a group code stands for in leg L under the current marks.
std::array<StartNumberSet, 16> groupCodeSets(int L)
{
    std::array<StartNumberSet, 16> sets{};
    for (int code = 1; code <= 15; ++code) {
        // Bit g - 1 stands for group g: the bits 0101 select groups 1 and 3, and so every start
        // number marked 1 or 3. A mark of 0 belongs to no group.
        const unsigned groups = groupSetOfCode(static_cast<TGruppKod>(code));
        StartNumberSet s = 0;
        for (int n = 1; n <= 15; ++n) {
            const int g = Rank[L].rad[0][n];
            if (g >= 1 && g <= 4 && (groups & (1u << (g - 1))) != 0)
                s |= startNumberBit(n);
        }
        sets[static_cast<std::size_t>(code)] = s;
    }
    return sets;
}

// The played set of every leg of a coupon, with the group-code sets worked
// out once per grading.
class CouponSets {
public:
    CouponSets()
    {
        // The marks are captured here, so an object must be made after the last change of marks
        // and not kept across one.
        if (KupongTyp == 1)
            for (int L = 1; L <= 7; ++L)
                m_group[static_cast<std::size_t>(L)] = groupCodeSets(L);
    }
    StartNumberSet operator()(int32_t coupon, int L) const
    {
        // An empty set gives 0 correct and 0 wrong in the leg, which makes every class of the
        // coupon 0, so a bad coupon number adds no rows.
        if (coupon < 1 || coupon > MaxKuponger)
            return 0;
        if (KupongTyp == 1) {
            const int code = gruppKupongPlan(L)[coupon];
            return code >= 1 && code <= 15 ? m_group[static_cast<std::size_t>(L)][static_cast<std::size_t>(code)] : 0;
        }
        // Here a table entry is a set of start numbers held as bits, whereas countSingleRows reads
        // the same table as one start number per row.
        return static_cast<StartNumberSet>(RadTabell[L][coupon] & AllStartNumbers);
    }

private:
    std::array<std::array<StartNumberSet, 16>, 8> m_group{};
};

std::array<int64_t, 8> couponClasses(const CouponSets& sets, int32_t coupon, const uint8_t winners[8], int count,
                                     ScratchedEntry rule, bool& reserveUsed)
{
    std::array<int, 8> correct{};
    std::array<int, 8> wrong{};
    for (int L = 1; L <= 7; ++L) {
        const CouponLeg leg = gradeCouponLeg(L, sets(coupon, L), winners[L], count, rule);
        // The flag is only ever switched on, so one variable can gather the answer over all legs
        // and coupons.
        reserveUsed = reserveUsed || leg.scratched;
        correct[static_cast<std::size_t>(L)] = leg.correct;
        wrong[static_cast<std::size_t>(L)] = leg.horses - leg.correct;
    }
    return classCounts(correct, wrong);
}

}  // namespace

// The range test has to come first, since it keeps c from indexing outside Strukna.
bool validCandidate(int L, int c) { return isStartNumber(c) && Strukna[L][c] == 0; }

StartNumberSet scratchedSet(int L)
{
    StartNumberSet s = 0;
    for (int n = 1; n <= 15; ++n)
        if (Strukna[L][n] != 0)
            s |= startNumberBit(n);
    return s;
}

Kandidater gradingCandidates(int L, StartNumberSet S)
{
    Kandidater k{};
    if (L < 1 || L > 7)
        return k;
    // The shared rule gives its reserves first; a reserve that is no start
    // number would be no candidate anyway.
    const TReservVal r = ValjReserver(L, S);
    k[0] = r.R1;
    k[1] = r.R2;
    // Places 1 to 15 land at indexes 2 to 16. gradeCouponLeg relies on this when it tests for i >=
    // 2, and a limit of 10 candidates therefore reaches place 8.
    for (int p = 1; p <= 15; ++p)
        k[static_cast<std::size_t>(p + 1)] = Turordning[L][p];
    return k;
}

uint8_t singleRowHorse(int L, int h, int count)
{
    if (!isStartNumber(h))
        return 0;
    if (Strukna[L][h] == 0)
        return static_cast<uint8_t>(h);
    const Kandidater k = gradingCandidates(L, startNumberBit(h));
    for (int i = 0; i < std::min(count, KandidatAntal); ++i)
        if (validCandidate(L, k[static_cast<std::size_t>(i)]))
            return k[static_cast<std::size_t>(i)];
    return 0;
}

CouponLeg gradeCouponLeg(int L, StartNumberSet played, int winner, int candidateCount, ScratchedEntry rule)
{
    CouponLeg leg;
    played &= AllStartNumbers;
    leg.horses = std::popcount(static_cast<unsigned>(played));
    const StartNumberSet scratched = static_cast<StartNumberSet>(played & scratchedSet(L));
    if (scratched == 0) {
        leg.correct = plays(played, winner) ? 1 : 0;
        return leg;
    }
    leg.scratched = true;
    int entries[16] = {};
    for (int n = 1; n <= 15; ++n)
        if (plays(played, n))
            entries[n] = 1;
    Kandidater k = gradingCandidates(L, played);
    const int count = std::clamp(candidateCount, 0, KandidatAntal);
    for (int i = 0; i < count; ++i) {
        uint8_t& c = k[static_cast<std::size_t>(i)];
        // Only the reserve order's entries give way to horses already played;
        // R1 and R2 may double a played horse.
        if (!validCandidate(L, c) || (i >= 2 && plays(played, c)))
            c = 0;
    }
    // Scratched horses take candidates in rising start number, and next never goes back, so each
    // place in the list serves once. Say 2, 5 and 9 are played, 5 and 9 are scratched, and R1 is 2
    // and R2 is 7: 5 gives way to 2 and 9 to 7. With Moves, horse 2 then has two entries, so if it
    // wins the leg has 2 correct and 3 - 2 = 1 wrong.
    int next = 0;
    for (int n = 1; n <= 15; ++n) {
        if (!plays(scratched, n))
            continue;
        while (next < count && k[static_cast<std::size_t>(next)] == 0)
            ++next;
        // Once the candidates run out, the remaining scratched horses keep their own entries.
        if (next >= count)
            break;
        ++entries[k[static_cast<std::size_t>(next++)]];
        if (rule == ScratchedEntry::Moves)
            --entries[n];
    }
    // A winner of 0 means the leg is undecided, and nothing in it counts as correct.
    leg.correct = isStartNumber(winner) ? entries[winner] : 0;
    return leg;
}

std::array<int64_t, 8> classCounts(const std::array<int, 8>& correct, const std::array<int, 8>& wrong)
{
    // The product over the legs of (wrong + correct x): the coefficient of
    // x^k sums, over every set of k legs, correct there times wrong elsewhere.
    std::array<int64_t, 8> p{};
    p[0] = 1;
    for (std::size_t L = 1; L <= 7; ++L) {
        const int64_t r = correct[L];
        const int64_t w = wrong[L];
        // Runs downwards because p is updated in place and p[k - 1] must still hold the value from
        // before this leg; p[0] comes last for the same reason. Two legs with 1 correct and 2
        // wrong each turn 1 into 2, 1 and then 4, 4, 1, together the 3 * 3 = 9 rows.
        for (std::size_t k = L; k >= 1; --k)
            p[k] = p[k] * w + p[k - 1] * r;
        p[0] *= w;
    }
    return p;
}

bool gradingPossible() { return KupongsystemFinns == 1 || EnkelraderFinns == 1; }

std::optional<int> nextLegOfWinners(const uint8_t winners[8])
{
    int m = 0;
    // Winners in legs 1 and 2 give 3, and no winners at all give 1. Winners in legs 1 and 3 leave
    // a gap and give nothing, as do five winners. Legs 6 and 7 are not looked at.
    for (int L = 1; L <= 5 && m == 0; ++L)
        if (winners[L] == 0)
            m = L;
    if (m == 0)
        return std::nullopt;
    for (int L = m + 1; L <= 5; ++L)
        if (winners[L] != 0)
            return std::nullopt;
    return m;
}

SingleRowCount countSingleRows(const uint8_t winners[8], int count, uint8_t* perRow)
{
    SingleRowCount result;
    const int rows = clampedRows();
    // What a row's value in each leg is worth: 1 when the horse it stands for
    // (after any replacement) is the winner. Values that are no start number
    // look up entry 0, which is worth nothing.
    uint8_t hit[8][16] = {};
    bool scratchedPlayed[8][16] = {};
    for (int L = 1; L <= 7; ++L)
        for (int h = 1; h <= 15; ++h) {
            const uint8_t horse = singleRowHorse(L, h, count);
            // Without the test for 0, a scratched horse with no valid candidate, which also yields
            // 0, would count as correct in an undecided leg.
            hit[L][h] = winners[L] != 0 && horse == winners[L] ? 1 : 0;
            scratchedPlayed[L][h] = Strukna[L][h] != 0;
        }
    std::vector<uint8_t> own;
    uint8_t* classes = perRow;
    if (!classes) {
        own.assign(static_cast<std::size_t>(rows), 0);
        classes = own.data();
    } else {
        // Entries beyond the current row count are not cleared and may hold an earlier grading, so
        // a reader must stop at that count.
        std::fill(classes, classes + rows, uint8_t{0});
    }
    bool anyScratched = false;
    for (int L = 1; L <= 7; ++L) {
        // Rows count from 1 in the table and from 0 in classes, hence the shift.
        const int32_t* plane = RadTabell[L] + 1;
        const uint8_t* legHit = hit[L];
        bool scratchedInLeg = false;
        for (int n = 1; n <= 15; ++n)
            scratchedInLeg = scratchedInLeg || scratchedPlayed[L][n];
        // Only a leg with scratched horses needs the flag checked for each row; the counting is
        // the same in both loops.
        if (scratchedInLeg) {
            for (int i = 0; i < rows; ++i) {
                // As an unsigned value a negative entry becomes very large, so the single
                // comparison with 16 catches both ends.
                const uint32_t v = static_cast<uint32_t>(plane[i]);
                const uint32_t idx = v < 16 ? v : 0;
                classes[i] = static_cast<uint8_t>(classes[i] + legHit[idx]);
                anyScratched = anyScratched || scratchedPlayed[L][idx];
            }
        } else {
            for (int i = 0; i < rows; ++i) {
                const uint32_t v = static_cast<uint32_t>(plane[i]);
                classes[i] = static_cast<uint8_t>(classes[i] + legHit[v < 16 ? v : 0]);
            }
        }
    }
    // Seven legs add at most 1 each, so a row's class stays within the eight entries.
    for (int i = 0; i < rows; ++i)
        ++result.classes[classes[i]];
    result.reserveUsed = anyScratched;
    return result;
}

std::array<int64_t, 8> countCouponClasses(const uint8_t winners[8], int count, ScratchedEntry rule)
{
    std::array<int64_t, 8> total{};
    const CouponSets sets;
    bool reserveUsed = false;
    for (int j = 1; j <= clampedCoupons(); ++j) {
        const auto c = couponClasses(sets, ValdaKuponger[j], winners, count, rule, reserveUsed);
        for (std::size_t k = 0; k < 8; ++k)
            total[k] += c[k];
    }
    return total;
}

GradingOutcome gradeSystem()
{
    GradingOutcome out;
    TRattning& r = Rattning;
    std::fill(std::begin(r.AntalRatt), std::end(r.AntalRatt), int64_t{0});
    std::array<int64_t, 8> classes{};
    // Single rows take precedence when both kinds of system exist.
    if (EnkelraderFinns == 1) {
        const SingleRowCount s = countSingleRows(RattRad, EnkelradKandidater, r.RadRatt);
        classes = s.classes;
        out.reserveUsed = s.reserveUsed;
        r.VinstRader = static_cast<int32_t>(classes[5] + classes[6] + classes[7]);
    } else {
        // The whole array is cleared, so positions beyond a now smaller number of coupons keep no
        // old hits.
        for (TKupongRatt& k : r.KupongRatt)
            k = TKupongRatt{};
        const CouponSets sets;
        for (int j = 1; j <= clampedCoupons(); ++j) {
            const auto c =
                couponClasses(sets, ValdaKuponger[j], RattRad, KandidatAntal, ScratchedEntry::Moves, out.reserveUsed);
            for (std::size_t k = 0; k < 8; ++k)
                classes[k] += c[k];
            TKupongRatt& kr = r.KupongRatt[j];
            for (int k = 5; k <= 7; ++k) {
                // Fits in 32 bits: a coupon has at most 15 to the power of 7 = 170,859,375 rows.
                kr.Klass[k] = static_cast<int32_t>(c[static_cast<std::size_t>(k)]);
                if (kr.Klass[k] > 0)
                    kr.Klass[8] = 1;
            }
            if (c[5] == 1)
                out.singleTopCoupon = j;
        }
        r.VinstKuponger = 0;
        for (int j = 1; j <= clampedCoupons(); ++j)
            if (r.KupongRatt[j].Klass[8] == 1)
                ++r.VinstKuponger;
    }
    // The order is reversed, so class 7 goes to entry 0 and class 5 to entry 2. This must be done
    // before rowsWithCorrect is used below, as that reads AntalRatt.
    for (int k = 0; k <= 7; ++k)
        r.AntalRatt[7 - k] = classes[static_cast<std::size_t>(k)];

    Rattad = 1;
    for (int k = 5; k <= 7; ++k)
        KlassVinst[k] = int64_t{KlassUtdelning[k]} * rowsWithCorrect(k);

    // With winners in legs 1 to 3 and no row better than 2 correct, NestaAvd becomes 4 and
    // BastaKlass 2. Otherwise both keep their former values, and nextLegFound tells the cases
    // apart.
    if (const std::optional<int> next = nextLegOfWinners(RattRad)) {
        NestaAvd = static_cast<uint8_t>(*next);
        BastaKlass = 0;
        for (int k = 5; k >= 1; --k)
            if (rowsWithCorrect(k) > 0) {
                BastaKlass = static_cast<uint8_t>(k);
                break;
            }
        out.nextLegFound = true;
    }
    return out;
}

int64_t RaknaNestaAvd(int nestaHast)
{
    uint8_t winners[8];
    std::copy(std::begin(RattRad), std::end(RattRad), winners);
    // The trial winner goes into a copy, so RattRad stays as entered. An invalid number leaves the
    // leg undecided.
    if (NestaAvd >= 1 && NestaAvd <= 7)
        winners[NestaAvd] = static_cast<uint8_t>(isStartNumber(nestaHast) ? nestaHast : 0);
    const std::size_t wanted = std::min<std::size_t>(BastaKlass + 1u, 7u);
    if (EnkelraderFinns == 1)
        return countSingleRows(winners, EnkelradKandidater, nullptr).classes[wanted];
    // Ten candidates and Stays differ from the 17 and Moves of gradeSystem, so for coupons with
    // scratched horses this count need not match a later grading.
    return countCouponClasses(winners, EnkelradKandidater, ScratchedEntry::Stays)[wanted];
}

int32_t winningSingleRowCount() { return Rattning.VinstRader; }

}  // namespace sitrel
