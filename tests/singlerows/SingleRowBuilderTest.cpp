/*
 * Exercises the single-row builder end to end: a test fills the global system tables, calls
 * build() with settings and a row count, then compares the returned outcome, row count and
 * candidate count with what the tables hold afterwards. Because the tables, the random state and
 * the stop setting are globals, results depend on the order of calls, and a second build in a test
 * starts from what the first one left. Expected rows come from a fixed list, from an earlier run
 * with the same seed, or from a brute-force walk over every possible row. Runs that might not
 * reach their count get a candidate limit, so they end as Stopped rather than continuing without
 * end.
 */
#include "platform/system/Random.h"
#include "platform/windows/Poll.h"
#include "conditions/RowEngine.h"
#include "singlerows/SingleRowBuilder.h"
#include "singlerows/SingleRowFixture.h"
#include "support/ZeroSumStakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// The stop setting is global to the process, so it is cleared both before and after a test. A
// failed ASSERT leaves the test body early, and without the clearing in TearDown a later test
// could inherit a stop.
struct SingleRowBuilderTest : ::testing::Test {
    void SetUp() override
    {
        platform::setStopAtPollForTests(0);
        fourHorseSystem();
    }
    void TearDown() override { platform::setStopAtPollForTests(0); }
};

}  // namespace

TEST_F(SingleRowBuilderTest, SeedCode765GivesTheTenKnownRows)
{
    // Raised beforehand so that the check for 0 further down proves that a successful build clears
    // it.
    KupongsystemFinns = 1;
    const auto res = build(seeded(), 10);
    EXPECT_EQ(res.outcome, SingleRowOutcome::Built);
    EXPECT_EQ(res.rows, 10);
    std::vector<Row> expected;
    for (const char* t : {"1-4-2-1-3", "2-2-3-3-2", "3-1-2-4-4", "3-4-2-4-4", "3-4-4-2-4", "4-1-3-2-1", "4-1-4-4-2",
                          "4-3-1-4-4", "4-4-3-3-3", "4-4-4-3-1"})
        expected.push_back(rowOf(t));
    EXPECT_EQ(builtRows(), expected);
    EXPECT_EQ(AntalEnkelrader, 10);
    EXPECT_EQ(EnkelraderOnskade, 10);
    EXPECT_EQ(EnkelraderFinns, 1);
    EXPECT_EQ(KupongsystemFinns, 0);
    // The code packs the seven legs as hexadecimal digits with leg 1 highest. Row 1-4-2-1-3 with
    // legs 6 and 7 pinned to 1 gives 0x1421311. Strictly rising codes show both that the table is
    // sorted and that no row occurs twice.
    for (int32_t j = 1; j <= 10; ++j) {
        EXPECT_EQ(RadTabell[0][j], 1);
        EXPECT_EQ(RadTabell[6][j], 1);
        EXPECT_EQ(RadTabell[7][j], 1);
        int32_t code = 0;
        for (int L = 1; L <= 7; ++L)
            code = code * 16 + RadTabell[L][j];
        EXPECT_EQ(RadKoder[j], code);
        if (j > 1) {
            EXPECT_LT(RadKoder[j - 1], RadKoder[j]);
        }
    }
    EXPECT_EQ(HastProcent[1][1], 10);
    EXPECT_EQ(HastProcent[1][4], 40);
    // Leg 6 has a single pinned start number, which therefore carries the whole 100 per cent.
    EXPECT_EQ(HastProcent[6][1], 100);
    EXPECT_EQ(AvdPoangSumma[7], 1);
}

// Covers the two ways a run can start: a coded run gives the same rows every time, while a
// "Normal" run takes the random state as it finds it.
TEST_F(SingleRowBuilderTest, SameCodeRepeatsNormalContinues)
{
    build(seeded(), 10);
    const auto first = builtRows();
    build(seeded(), 10);
    EXPECT_EQ(builtRows(), first);

    SingleRowSettings normal = seeded();
    normal.normal = true;
    // Seeding by hand puts the random state where the coded run begins. Without this line the
    // normal run would continue from the end of the previous build and the comparison below would
    // not hold.
    setRandomSeed(765);
    build(normal, 10);
    EXPECT_EQ(builtRows(), first);  // "Normal" from the same state draws the same
    build(normal, 10);
    EXPECT_NE(builtRows(), first);  // and goes on from where it stopped
}

// The count passed when extending is the wanted total, not the number to add: 15 after 10 means
// five more rows. Both start modes must reach the set that a single run for 15 gives.
TEST_F(SingleRowBuilderTest, ExtendingTenToFifteenEqualsFifteenNew)
{
    build(seeded(), 15);
    const auto fifteen = builtRows();

    for (bool normal : {false, true}) {
        build(seeded(), 10);
        SingleRowSettings extend = seeded();
        extend.nytt = false;
        extend.normal = normal;
        const auto res = build(extend, 15);
        EXPECT_EQ(res.outcome, SingleRowOutcome::Built);
        EXPECT_EQ(res.rows, 15);
        EXPECT_EQ(builtRows(), fifteen) << "normal " << normal;
    }
}

// Extending relies on the table still holding the rows as they were built. Once entries have been
// replaced by masks, the ten old rows must not be carried over, so the result has to equal a fresh
// seeded run for 15.
TEST_F(SingleRowBuilderTest, ExtendingAfterCouponsOverwroteTheTableStartsFromNoRows)
{
    build(seeded(), 15);
    const auto fifteen = builtRows();
    build(seeded(), 10);
    // A horse-coupon merge writes masks over the entries.
    RadTabell[1][1] = 0x000F;
    RadTabell[2][1] = 0x7FFF;
    SingleRowSettings extend = seeded();
    extend.nytt = false;
    const auto res = build(extend, 15);
    EXPECT_EQ(res.rows, 15);
    EXPECT_EQ(builtRows(), fifteen);
}

// The stop is polled once per candidate, so stopping at poll k means exactly k candidates were
// drawn. The follow-up builds with the same seed then bracket the stopped set from both sides.
TEST_F(SingleRowBuilderTest, StopKeepsExactlyTheRowsAcceptedBeforeIt)
{
    // RD 2 so that some candidates are refused and the stop can fall between acceptances.
    SingleRowSettings s = seeded(2);
    for (int k : {1, 7, 23, 60}) {
        platform::setStopAtPollForTests(k);
        const auto res = build(s, 500, platform::stopPoll());
        // Cleared before the comparison builds so that the global setting cannot cut them short
        // too.
        platform::setStopAtPollForTests(0);
        ASSERT_EQ(res.outcome, SingleRowOutcome::Stopped) << k;
        EXPECT_EQ(res.candidates, k);
        const auto stopped = builtRows();
        // Holds even for k = 1, since the first candidate has no earlier row to differ from and no
        // condition is switched on.
        ASSERT_GE(res.rows, 1);
        // The wanted count is lowered from the 500 asked for to the number actually reached.
        EXPECT_EQ(EnkelraderOnskade, res.rows);
        EXPECT_EQ(EnkelraderFinns, 1);

        // The same run asked for exactly that many rows gets them within k
        // candidates; asked for one more it needs more than k.
        const auto same = build(s, res.rows);
        EXPECT_EQ(builtRows(), stopped) << k;
        // Fewer than k is possible, because the last candidates before the stop may all have been
        // refused.
        EXPECT_LE(same.candidates, k);
        // If one more row could be had within k candidates, the stopped run would have lost an
        // accepted row.
        const auto more = build(s, res.rows + 1);
        EXPECT_GT(more.candidates, k);
    }
}

TEST_F(SingleRowBuilderTest, StopBeforeAnyRowLeavesNoSet)
{
    build(seeded(), 10);
    // A "Ta bort" number group without members removes every row.
    OvrigaGruppTaBort[1] = 1;
    // A group without members is found in 0 legs of any row. The range 0 to 7 includes that count,
    // so the removal applies to every candidate and the run can end only through the stop.
    OvrigaGruppLagst[1] = 0;
    OvrigaGruppHogst[1] = 7;
    SingleRowSettings s = seeded();
    s.ovrigt = true;
    // Raised to show the contrast with a successful build, which clears it: a run that ends
    // without rows leaves it alone.
    KupongsystemFinns = 1;
    const auto res = build(s, 10, stopAt(50));
    EXPECT_EQ(res.outcome, SingleRowOutcome::Stopped);
    EXPECT_EQ(res.candidates, 50);
    EXPECT_EQ(res.rows, 0);
    EXPECT_EQ(AntalEnkelrader, 0);
    EXPECT_EQ(EnkelraderOnskade, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(KupongsystemFinns, 1);  // left to the window, as with the labels
}

// Three refusals are provoked after a good build of ten rows. Each must report its own outcome and
// message, and the ten rows must still be in place at the end.
TEST_F(SingleRowBuilderTest, RefusalsGiveTheirMessagesAndDrawNothing)
{
    build(seeded(), 10);
    const auto ten = builtRows();

    SingleRowSettings extend = seeded();
    extend.nytt = false;
    // Extending needs a total above the present count, so 10 to 10 is refused although the rows
    // themselves are intact.
    auto res = build(extend, 10);
    EXPECT_EQ(res.outcome, SingleRowOutcome::CannotExtend);
    EXPECT_EQ(res.message, "10 rader kan inte utökas till 10.");
    EXPECT_EQ(res.candidates, 0);

    res = build(seeded(), 0);
    EXPECT_EQ(res.outcome, SingleRowOutcome::NoCountAsked);
    EXPECT_EQ(res.message, "Radantal?");

    // Legs 3 and 5 both lose all their points, yet the message names leg 5 alone: with several
    // such legs the last one is reported.
    for (int n = 1; n <= 4; ++n) {
        HastPoang[3][n] = 0;
        HastPoang[5][n] = 0;
    }
    // Cleared so that the later check for 100 proves the percentages were worked out again before
    // the run was refused.
    HastProcent[6][1] = 0;
    res = build(seeded(), 20);
    EXPECT_EQ(res.outcome, SingleRowOutcome::ZeroPercentLeg);
    EXPECT_EQ(res.message, "Det är bara nollprocentare i avd. 5. Ändra!");
    EXPECT_EQ(HastProcent[6][1], 100);  // the pinned legs are set all the same
    EXPECT_EQ(HastProcent[3][1], 0);

    EXPECT_EQ(builtRows(), ten);
    EXPECT_EQ(AntalEnkelrader, 10);
    EXPECT_EQ(EnkelraderFinns, 1);
}

// The bound texts must be converted before anything is drawn or stored. A conversion left until
// the first candidate would already have moved the seed when the exception came.
TEST_F(SingleRowBuilderTest, BoundTextThatIsNoNumberEndsTheRunBeforeTheFirstDraw)
{
    GruppvillkorGransText[3] = "";
    const uint32_t seedBefore = SlumpFro;
    SingleRowSettings s;  // "Normal": the seed would move with the first draw
    // buildSingleRows takes no row count as an argument, so the wanted number is placed in the
    // global before this direct call.
    EnkelraderOnskade = 10;
    EXPECT_THROW(buildSingleRows(s, {}, {}), InvalidInteger);
    EXPECT_EQ(SlumpFro, seedBefore);
    EXPECT_EQ(AntalEnkelrader, 0);
}

// The progress callback gets 0 before the first row and then each full hundred. The final 250 is
// not a multiple of 100 and so is not reported.
TEST_F(SingleRowBuilderTest, CountIsShownAtTheStartAndAtEveryHundred)
{
    markLegs({1, 2, 3, 4, 5, 6}, [](int) { return 10; });
    std::vector<int32_t> shown;
    build(seeded(), 250, {}, [&](int32_t v) { shown.push_back(v); });
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 100, 200}));
}

// Row difference 5 means that any two rows differ in all five open legs, so a start number can be
// used once per leg. Leg 2 has three drawable horses, which caps the set at three rows however
// many are asked for.
TEST_F(SingleRowBuilderTest, RowDifferenceFiveStopsAtTheSmallestLeg)
{
    markLegs({1, 2, 3, 4, 5, 6}, [](int) { return 10; });
    // Three drawable horses in leg 2: 25, 25 and 50 per cent, nothing left for 4..6.
    HastPoang[2][3] = 20;
    for (int n = 4; n <= 6; ++n)
        HastPoang[2][n] = 0;
    // Ten rows cannot be reached here, so the limit of 5,000 candidates is what ends the run.
    const auto res = build(seeded(5), 10, stopAt(5000));
    EXPECT_EQ(res.outcome, SingleRowOutcome::Stopped);
    EXPECT_EQ(res.rows, 3);
    const auto rows = builtRows();
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            for (int L = 1; L <= 5; ++L)
                EXPECT_NE(rows[i][L], rows[j][L]);
}

// Each family on its own keeps exactly the rows of its plain reading (none
// broken, none good removed), and without it some row does not hold.
TEST_F(SingleRowBuilderTest, EachFamilyKeepsExactlyItsRows)
{
    // One condition family under test. The set function switches it on and fills its tables; holds
    // states the same rule directly on legs 1 to 5, independently of the builder. Index 0 of a Row
    // is no leg, which is why the predicates start at begin() + 1.
    struct Case {
        const char* name;
        std::function<void(SingleRowSettings&)> set;
        std::function<bool(const Row&)> holds;
        int horses = 4;  // start numbers 1 to horses marked in every leg
    };
    // 1, 2 in A; 3, 4 (and 5) in B.
    auto groupOf = [](int n) { return n <= 2 ? 1 : 2; };
    const std::vector<Case> cases = {
        {"Vinnare: two A legs (the pinned ones only) removed",
         [](SingleRowSettings& s) {
             s.vinnare = true;
             // The count covers all seven legs and the two pinned legs are in A. A count of 2
             // therefore means that none of legs 1 to 5 is an A.
             VinnareTillaten[2][1] = 0;
         },
         [](const Row& r) { return std::any_of(r.begin() + 1, r.end(), [](int n) { return n <= 2; }); }},
        {"ABCD-listan: all seven in A is Nej",
         [](SingleRowSettings& s) {
             s.abcd = true;
             // The pinned legs contribute two of the seven A's, so the rule strikes exactly the
             // rows whose five open legs are all A.
             AbcNej[abcFordelningIndex(7, 0, 0)] = 1;
         },
         [](const Row& r) { return std::any_of(r.begin() + 1, r.end(), [](int n) { return n > 2; }); }},
        {"Villkor: no A in legs 1..3 is forbidden",
         [](SingleRowSettings& s) {
             s.villkor = true;
             for (int L = 1; L <= 3; ++L)
                 AbcdVillkorTraff[L][1][1] = 1;
             AbcdVillkorTraff[0][0][1] = 3;
             // Three marked legs can give 0 to 3 hits. Every count is first opened as possible,
             // and then 0 alone is forbidden, so one A in legs 1 to 3 is enough to keep a row.
             for (int h = 0; h <= 3; ++h)
                 AbcdVillkorOmojligt[h][1] = 0;
             AbcdVillkorForbjudet[0][1] = 1;
         },
         [](const Row& r) { return r[1] <= 2 || r[2] <= 2 || r[3] <= 2; }},
        {"Startnummer: start number 1 in both legs 1 and 2 forbidden",
         [](SingleRowSettings& s) {
             s.startnr = true;
             StartnrVillkorAktiv[1] = 1;
             StartnrVillkorMarkering[1][1][1] = StartnrVillkorMarkering[2][1][1] = 1;
             for (int h = 0; h <= 2; ++h)
                 StartnrVillkorOmojligt[h][1] = 0;
             // The first index is the number of hits. Two hits means start number 1 in both marked
             // legs; one hit is still allowed.
             StartnrVillkorForbjudet[2][1] = 1;
         },
         [](const Row& r) { return !(r[1] == 1 && r[2] == 1); }},
        {"Startnummer: group 1 wants its one member fulfilled",
         [](SingleRowSettings& s) {
             s.startnr = true;
             StartnrVillkorAktiv[1] = 1;
             StartnrVillkorMarkering[3][4][1] = 1;
             for (int h = 0; h <= 1; ++h)
                 StartnrVillkorOmojligt[h][1] = 0;
             StartnrVillkorForbjudet[0][1] = 1;  // fulfilled only with start number 4 in leg 3
             GruppvillkorAktiv[1] = 1;
             GruppvillkorMedlem[1][1] = 1;
             // From a std::string: GCC 12 warns falsely (-Wrestrict) on the char* assignment here.
             GruppvillkorGransText[0] = std::string("1");
         },
         [](const Row& r) { return r[3] == 4; }},
        {"Startnummer: group 1 wants exactly one of its two members fulfilled, both bounds on that count",
         [](SingleRowSettings& s) {
             s.startnr = true;
             for (int c = 1; c <= 2; ++c) {
                 StartnrVillkorAktiv[c] = 1;
                 StartnrVillkorMarkering[2 + c][4][c] = 1;  // leg 3, then leg 4
                 for (int h = 0; h <= 1; ++h)
                     StartnrVillkorOmojligt[h][c] = 0;
                 StartnrVillkorForbjudet[0][c] = 1;  // fulfilled only with start number 4 there
                 GruppvillkorMedlem[1][c] = 1;
             }
             GruppvillkorAktiv[1] = 1;
             // The bound texts lie in pairs, lower then upper. With 1 in both, a row fulfilling
             // one member passes, while a row with start number 4 in both leg 3 and leg 4 counts 2
             // and is removed.
             GruppvillkorGransText[0] = std::string("1");
             GruppvillkorGransText[1] = std::string("1");
         },
         [](const Row& r) { return (r[3] == 4) != (r[4] == 4); }},
        {"Startnummer: start number 1 in four or five of the legs forbidden",
         [](SingleRowSettings& s) {
             s.startnr = true;
             StartnrVillkorAktiv[1] = 1;
             for (int L = 1; L <= 5; ++L)
                 StartnrVillkorMarkering[L][1][1] = 1;
             for (int h = 0; h <= 5; ++h)
                 StartnrVillkorOmojligt[h][1] = 0;
             // With five marked legs the hit count runs to 5, so both 4 and 5 have to be forbidden
             // to cover "four or more".
             StartnrVillkorForbjudet[4][1] = StartnrVillkorForbjudet[5][1] = 1;
         },
         [](const Row& r) { return std::count(r.begin() + 1, r.end(), 1) < 4; }},
        {"Startnummer: each group counts only its own members",
         [](SingleRowSettings& s) {
             s.startnr = true;
             for (int c = 1; c <= 2; ++c) {
                 StartnrVillkorAktiv[c] = 1;
                 StartnrVillkorMarkering[2 + c][4][c] = 1;  // leg 3, then leg 4
                 for (int h = 0; h <= 1; ++h)
                     StartnrVillkorOmojligt[h][c] = 0;
                 StartnrVillkorForbjudet[0][c] = 1;  // fulfilled only with start number 4 there
                 // Condition c belongs to group c alone. If group 1 also counted condition 2, a
                 // row with 4 in leg 4 but not in leg 3 would wrongly pass, and a row with 4 in
                 // both would count 2 and wrongly be removed.
                 GruppvillkorMedlem[c][c] = 1;
                 GruppvillkorAktiv[c] = 1;
             }
             GruppvillkorGransText[0] = std::string("1");  // group 1: its member, exactly
             GruppvillkorGransText[1] = std::string("1");
             GruppvillkorGransText[2] = std::string("0");  // group 2: anything
             GruppvillkorGransText[3] = std::string("7");
         },
         [](const Row& r) { return r[3] == 4; }},
        {"Poängvillkor: point sum 12 to 14 removed",
         [](SingleRowSettings& s) {
             s.chans = true;
             PoangVillkorAktiv[1] = 1;
             PoangVillkorSummaAktiv[1] = 1;
             // Krav 0 turns the range into a removal: sums from 12 to 14 go and those outside
             // stay. With Krav 1 the same range is demanded instead, as a later case checks.
             PoangVillkorSummaKrav[1] = 0;
             PoangVillkorSummaLagst[1] = 12;
             PoangVillkorSummaHogst[1] = 14;
             // Points equal to the start number make a row's point sum the plain sum of its start
             // numbers, which the predicate can compute by itself.
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(n);
         },
         [](const Row& r) {
             const int sum = r[1] + r[2] + r[3] + r[4] + r[5];
             return sum < 12 || sum > 14;
         }},
        {"Poängvillkor: the fifth of five sums and the third of three products decide",
         [](SingleRowSettings& s) {
             s.chans = true;
             for (int c = 1; c <= 5; ++c) {
                 PoangVillkorAktiv[c] = 1;
                 PoangVillkorSummaAktiv[c] = 1;
                 PoangVillkorSummaKrav[c] = 1;
                 PoangVillkorSummaLagst[c] = 0;
                 // The largest possible sum is 5 x 4 = 20, so the first four conditions let every
                 // row through. A builder that skipped the fifth would keep sums above 9 and fail
                 // the case.
                 PoangVillkorSummaHogst[c] = c == 5 ? 9 : 1000;
                 PoangVillkorProduktAktiv[c] = c <= 3 ? 1 : 0;
                 PoangVillkorProduktKrav[c] = 1;
                 // Products 1 and 2 accept everything from 1 upward; the third alone removes
                 // products below 4.
                 PoangVillkorProduktLagstTal[c] = c == 3 ? 4 : 1;
                 PoangVillkorProduktLagstNollor[c] = 0;
                 // A product bound is a number followed by a count of zeros: 1 with 6 zeros is
                 // 1,000,000, far above the largest product, 4 x 4 x 4 x 4 x 4 = 1,024.
                 PoangVillkorProduktHogstTal[c] = 1;
                 PoangVillkorProduktHogstNollor[c] = 6;
                 for (int L = 1; L <= 5; ++L)
                     for (int n = 1; n <= 4; ++n)
                         PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(n);
             }
         },
         [](const Row& r) { return r[1] + r[2] + r[3] + r[4] + r[5] <= 9 && r[1] * r[2] * r[3] * r[4] * r[5] >= 4; }},
        {"Poängvillkor: point sum at most 8",
         [](SingleRowSettings& s) {
             s.chans = true;
             PoangVillkorAktiv[1] = 1;
             PoangVillkorSummaAktiv[1] = 1;
             PoangVillkorSummaKrav[1] = 1;
             PoangVillkorSummaLagst[1] = 0;
             // The smallest sum is 5, so the allowed sums are 5 to 8, which leaves 56 of the 1,024
             // rows.
             PoangVillkorSummaHogst[1] = 8;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(n);
         },
         [](const Row& r) { return r[1] + r[2] + r[3] + r[4] + r[5] <= 8; }},
        {"Poängvillkor: point sum 12 to 14 demanded",
         [](SingleRowSettings& s) {
             s.chans = true;
             PoangVillkorAktiv[1] = 1;
             PoangVillkorSummaAktiv[1] = 1;
             PoangVillkorSummaKrav[1] = 1;
             PoangVillkorSummaLagst[1] = 12;
             PoangVillkorSummaHogst[1] = 14;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(n);
         },
         [](const Row& r) {
             const int sum = r[1] + r[2] + r[3] + r[4] + r[5];
             return sum >= 12 && sum <= 14;
         }},
        {"Poängvillkor: point product at most 24 demanded",
         [](SingleRowSettings& s) {
             s.chans = true;
             PoangVillkorAktiv[1] = 1;
             PoangVillkorProduktAktiv[1] = 1;
             PoangVillkorProduktKrav[1] = 1;
             PoangVillkorProduktLagstTal[1] = 1;
             PoangVillkorProduktLagstNollor[1] = 0;
             PoangVillkorProduktHogstTal[1] = 24;
             PoangVillkorProduktHogstNollor[1] = 0;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(n);
         },
         [](const Row& r) { return r[1] * r[2] * r[3] * r[4] * r[5] <= 24; }},
        {"Poängvillkor: point product 16 or more removed",
         [](SingleRowSettings& s) {
             s.chans = true;
             PoangVillkorAktiv[1] = 1;
             PoangVillkorProduktAktiv[1] = 1;
             PoangVillkorProduktKrav[1] = 0;
             // No upper bound is set in this case, and the expected rows treat the range as open
             // upward: every product from 16 to 1,024 is removed.
             PoangVillkorProduktLagstTal[1] = 16;
             PoangVillkorProduktLagstNollor[1] = 0;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(n);
         },
         [](const Row& r) { return r[1] * r[2] * r[3] * r[4] * r[5] < 16; }},
        {"Övrigt: a start number in exactly two legs removed",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             // The index is the number of legs sharing a start number, counted over legs 1 to 5.
             // The pinned legs do not count: 4-4-4-4-4 is kept although legs 6 and 7 both hold
             // start number 1.
             OvrigaLika[2] = 1;
         },
         [](const Row& r) {
             for (int n = 1; n <= 4; ++n)
                 if (std::count(r.begin() + 1, r.end(), n) == 2)
                     return false;
             return true;
         }},
        {"Övrigt: three or more odd legs removed",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             // Only legs 1 to 5 count here as well. Row 2-2-2-2-1 has one odd leg and stays, even
             // though the two pinned legs are odd.
             for (int k = 3; k <= 5; ++k)
                 OvrigaUdda[k] = 1;
         },
         [](const Row& r) { return std::count_if(r.begin() + 1, r.end(), [](int n) { return n % 2 == 1; }) < 3; }},
        {"Övrigt: rows with no start number in two legs or more removed (five horses a leg)",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             // Index 1 stands for rows where no number is repeated. Four horses over five legs
             // force a repeat, so the rule would remove nothing; with five horses it removes 5! =
             // 120 of the 3,125 rows.
             OvrigaLika[1] = 1;
         },
         [](const Row& r) { return std::set<int>(r.begin() + 1, r.end()).size() < 5; }, 5},
        {"Övrigt: start number 3 in exactly one leg forbidden",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             // The first index is the start number and the second the number of legs it appears
             // in, so rows without a 3 and rows with two or more are kept.
             OvrigaForbjudetAntal[3][1] = 1;
         },
         [](const Row& r) { return std::count(r.begin() + 1, r.end(), 3) != 1; }},
        {"Övrigt: number group of 1 and 2 demanded in 2 to 3 legs",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             OvrigaGruppMedlem[1][1] = OvrigaGruppMedlem[2][1] = 1;
             // Krav demands that the count of member legs lies in the range, whereas TaBort in the
             // next case removes the rows whose count lies in it.
             OvrigaGruppKrav[1] = 1;
             OvrigaGruppLagst[1] = 2;
             OvrigaGruppHogst[1] = 3;
         },
         [](const Row& r) {
             const auto n = std::count_if(r.begin() + 1, r.end(), [](int v) { return v <= 2; });
             return n >= 2 && n <= 3;
         }},
        {"Övrigt: number group of 4 removed in 1 to 2 legs",
         [](SingleRowSettings& s) {
             s.ovrigt = true;
             OvrigaGruppMedlem[4][3] = 1;
             OvrigaGruppTaBort[3] = 1;
             OvrigaGruppLagst[3] = 1;
             OvrigaGruppHogst[3] = 2;
         },
         [](const Row& r) {
             const auto n = std::count(r.begin() + 1, r.end(), 4);
             return n < 1 || n > 2;
         }},
        {"Utdelning: estimated payout above 812,500 kr removed, the rows of exactly 812,500 kept",
         [](SingleRowSettings& s) {
             s.utdelning = true;
             StreckFinns = 1;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     StreckProcent[L][n] = 10 * n;
             UtdelningHogst = 812500;  // 3.25e11 / (10 x 10 x 10 x 20 x 20)
         },
         [](const Row& r) {
             double q = 1;
             for (int L = 1; L <= 5; ++L)
                 q *= 10 * r[L];
             // The products are whole numbers that a double holds exactly, and 3.25e11 / 400,000
             // comes out as exactly 812,500. A row such as 1-1-1-2-2 therefore sits on the bound
             // itself and is kept.
             return 3.25e11 / q <= 812500;
         }},
        {"Utdelning: estimated payout below 812,500 kr removed, the rows of exactly 812,500 kept",
         [](SingleRowSettings& s) {
             s.utdelning = true;
             StreckFinns = 1;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 4; ++n)
                     StreckProcent[L][n] = 10 * n;
             // With these percentages the payout is 3,250,000 divided by the product of the start
             // numbers. The bound keeps products up to 4, which is 26 of the 1,024 rows.
             UtdelningLagst = 812500;
         },
         [](const Row& r) {
             double q = 1;
             for (int L = 1; L <= 5; ++L)
                 q *= 10 * r[L];
             return 3.25e11 / q >= 812500;
         }},
    };
    for (const auto& c : cases) {
        // Clears the tables the previous case filled; otherwise its conditions would still be
        // there when a later case switches on the same family.
        initialiseTables();
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= c.horses; ++n) {
                // The mark combines group and start number: horse 1 becomes 101 in A and horse 3
                // becomes 203 in B.
                markStartNumber(L, groupOf(n) * 100 + n);
                HastPoang[L][n] = 25;
            }
        SingleRowSettings s = seeded();
        const auto free = build(s, 200);
        const auto freeRows = builtRows();
        // Guards the case itself: if the run without the family already satisfied the rule, a
        // builder that ignored the family could go unnoticed.
        EXPECT_FALSE(std::all_of(freeRows.begin(), freeRows.end(), c.holds)) << c.name;

        c.set(s);
        // The plain reading of the family over every row of the system
        // (1,024 of four horses a leg).
        std::set<Row> plain;
        int all = 1;
        for (int L = 1; L <= 5; ++L)
            all *= c.horses;
        // Reads i as a five-digit number in base c.horses, with leg 1 as the lowest digit. For
        // four horses, i = 6 gives 3-2-1-1-1.
        for (int i = 0; i < all; ++i) {
            Row r{};
            for (int L = 1, rest = i; L <= 5; ++L, rest /= c.horses)
                r[L] = 1 + rest % c.horses;
            if (c.holds(r))
                plain.insert(r);
        }
        ASSERT_LT(plain.size(), static_cast<std::size_t>(all)) << c.name;
        // With row difference 1 every row the family lets through can be
        // drawn, so asking for exactly that many must end with all of them.
        const auto res = build(s, static_cast<int32_t>(plain.size()), stopAt(400000));
        EXPECT_EQ(res.outcome, SingleRowOutcome::Built) << c.name;
        const auto rows = builtRows();
        EXPECT_EQ(std::set<Row>(rows.begin(), rows.end()), plain) << c.name;
    }
}

// A leg whose stakes sum to 0 or less has no stake factors, as in the row
// engine and the win chances. Asked for exactly the rows that pass, the
// builder must draw them all.
TEST_F(SingleRowBuilderTest, ALegWhoseStakesSumToZeroHasNoStakeFactors)
{
    for (const ZeroSumStakes& c : ZeroSumStakeCases) {
        SCOPED_TRACE(c.leg1);
        markLegs({1, 2}, [](int) { return 50; });
        setZeroSumStakes(c);
        SingleRowSettings s = seeded();
        s.utdelning = true;
        std::set<Row> passing;
        // Two horses a leg give 32 rows, one per value of i, with bit L - 1 choosing between start
        // numbers 1 and 2. For i = 5 the row is 2-1-2-1-1.
        for (int i = 0; i < 32; ++i) {
            Row r{};
            for (int L = 1; L <= 5; ++L)
                r[L] = 1 + ((i >> (L - 1)) & 1);
            if (!removedByZeroSumPayout(c, r))
                passing.insert(r);
        }
        // Checks the two shared helpers against each other first, so that a faulty expectation is
        // not mistaken for a builder fault.
        ASSERT_EQ(static_cast<int32_t>(passing.size()), keptByZeroSumPayout(c));
        const auto res = build(s, static_cast<int32_t>(passing.size()), stopAt(400000));
        EXPECT_EQ(res.outcome, SingleRowOutcome::Built);
        const auto rows = builtRows();
        EXPECT_EQ(std::set<Row>(rows.begin(), rows.end()), passing);
    }
}

// The index decides as the comparison with every accepted row: the same
// rows for every row difference, from no rows and extended, also over old
// rows whose legs 6 and 7 or start numbers are out of the ordinary.
TEST_F(SingleRowBuilderTest, IndexDecidesAsThePlainScan)
{
    for (int rd = 1; rd <= 5; ++rd) {
        for (int code : {765, -3, 4242}) {
            std::vector<Row> byMode[2];
            int64_t candidates[2] = {0, 0};
            // Each mode rebuilds the same starting state from scratch, including the seed code, so
            // the way the row difference is checked is the only thing that varies between the two
            // runs.
            for (int mode = 0; mode < 2; ++mode) {
                markLegs({1, 2, 3, 4, 5, 6, 7, 8}, [](int n) { return 5 + 3 * n; });
                // Without points this horse cannot be drawn, which leaves seven drawable in leg 4.
                // At row difference 5 a fresh run can then hold at most seven rows, so the
                // candidate limit has to end it.
                HastPoang[4][2] = 0;
                Rattningskod = code;
                SingleRowSettings s = seeded(rd);
                s.differenceCheck = mode == 0 ? RowDifferenceCheck::Index : RowDifferenceCheck::PlainScan;
                auto res = build(s, 150, stopAt(3000));
                candidates[mode] += res.candidates;

                // Old rows of every kind in front, then extended.
                const int32_t n = AntalEnkelrader;
                // The first three rows have legs 6 and 7 other than 1 and 1, and the last holds
                // start numbers 0 and 99. An index that assumed ordinary values would decide
                // differently from the plain scan here.
                const int32_t odd[4][7] = {
                    {1, 2, 3, 4, 5, 2, 1}, {2, 3, 4, 5, 6, 1, 3}, {8, 8, 8, 8, 8, 4, 4}, {0, 99, 3, 3, 3, 1, 1}};
                for (int i = 0; i < 4; ++i)
                    for (int L = 1; L <= 7; ++L)
                        RadTabell[L][n + 1 + i] = odd[i][L - 1];
                AntalEnkelrader = n + 4;
                // Registers the hand-altered table as the present rows. Without it the extension
                // would find the table changed and start from no rows, as after a coupon merge,
                // and the odd rows would go untested.
                rememberSingleRows();
                s.nytt = false;
                s.normal = true;
                res = build(s, n + 4 + 200, stopAt(4000));
                candidates[mode] += res.candidates;
                byMode[mode] = builtRows();
            }
            EXPECT_EQ(byMode[0], byMode[1]) << "rd " << rd << " code " << code;
            // Equal candidate totals show that the two modes also needed the same number of draws,
            // which the final rows alone would not reveal.
            EXPECT_EQ(candidates[0], candidates[1]);
            // More than the four handwritten rows must remain, so the comparison above cannot pass
            // on an empty or trivial set.
            EXPECT_GT(byMode[0].size(), 4u);
        }
    }
}
