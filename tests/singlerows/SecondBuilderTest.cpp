// The builder of "Beräkna enkelrader" against the one of "Smart reducering":
// the same rows where they agree, and each of their differences.
#include "platform/windows/Poll.h"
#include "singlerows/SingleRowBuilder.h"
#include "singlerows/SingleRowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

SingleRowSettings second(int radskillnad = 1)
{
    // Only the variant differs from the first builder's settings, so with equal tables a
    // difference in the rows comes from the builder.
    SingleRowSettings s = seeded(radskillnad);
    s.variant = SingleRowVariant::SecondWindow;
    return s;
}

// Start numbers that occur in two or more of legs 1..5.
int repeated(const Row& r)
{
    int p = 0;
    // The comparison adds 0 or 1, so a number held by three legs counts once: 1-1-1-2-3 gives 1.
    // The search starts at index 1 because the legs are numbered from 1.
    for (int n = 1; n <= 15; ++n)
        p += std::count(r.begin() + 1, r.end(), n) >= 2;
    return p;
}

struct SecondBuilderTest : ::testing::Test {
    void SetUp() override
    {
        fourHorseSystem();
        // The chances of the pinned legs, as "1" in the window sets them.
        HastPoang[6][1] = HastPoang[7][1] = 1;
    }
};

}  // namespace

TEST_F(SecondBuilderTest, WithoutItsDifferencesItDrawsTheSameRows)
{
    build(seeded(2), 60);
    const auto first = builtRows();
    // The second build must start from the same tables as the first, so the system and the points
    // of legs 6 and 7 are set up again as in SetUp.
    fourHorseSystem();
    HastPoang[6][1] = HastPoang[7][1] = 1;
    const auto res = build(second(2), 60);
    EXPECT_EQ(res.outcome, SingleRowOutcome::Built);
    EXPECT_EQ(builtRows(), first);
    EXPECT_EQ(EnkelraderFinns, 1);
    for (int32_t j = 1; j <= 60; ++j) {
        EXPECT_EQ(RadTabell[6][j], 1);
        EXPECT_EQ(RadTabell[7][j], 1);
    }
}

// Legs 1..5 hold at most two repeated start numbers, so only "1 par" tells
// "exactly" from "at least".
TEST_F(SecondBuilderTest, PairRulesAskForExactlyN)
{
    struct Case {
        int rule;
        TParVal value;
        bool (*firstHolds)(int p);
        bool (*secondHolds)(int p);
        int firstWitness, secondWitness;  // a repeat count some row of each builder has
    };
    // Value 1 demands the rule and value 2 forbids it. A row such as 1-1-2-2-3, with two repeats,
    // passes rule 1 demanded in the first builder but not in the second; with rule 1 forbidden it
    // is the other way round. Rule 3 forbidden takes nothing out, since five legs cannot hold
    // three pairs.
    const std::vector<Case> cases = {
        {1, 1, [](int p) { return p >= 1; }, [](int p) { return p == 1; }, 2, 1},
        {1, 2, [](int p) { return p == 0; }, [](int p) { return p != 1; }, 0, 2},
        {2, 1, [](int p) { return p == 2; }, [](int p) { return p == 2; }, 2, 2},
        {3, 2, [](int) { return true; }, [](int) { return true; }, 1, 1},
    };
    for (const auto& c : cases) {
        std::vector<Row> rows[2];
        for (int builder = 0; builder < 2; ++builder) {
            // Six horses, so that five legs can hold five different start numbers.
            markLegs({1, 2, 3, 4, 5, 6}, [](int n) { return 10 + n; });
            HastPoang[6][1] = HastPoang[7][1] = 1;
            // One rule at a time may be in force: rule 1 still forbidden while rule 2 is demanded
            // would leave the first builder no row to accept.
            OvrigaPar[c.rule] = c.value;
            SingleRowSettings s = builder == 0 ? seeded() : second();
            s.ovrigt = true;
            const auto res = build(s, 150, stopAt(200000));
            // A build cut short by the stop must fail here, because the checks over its rows below
            // would pass on an empty list.
            ASSERT_EQ(res.rows, 150) << "rule " << c.rule << " builder " << builder;
            rows[builder] = builtRows();
        }
        for (const auto& r : rows[0])
            EXPECT_TRUE(c.firstHolds(repeated(r))) << "rule " << c.rule << " first";
        for (const auto& r : rows[1])
            EXPECT_TRUE(c.secondHolds(repeated(r))) << "rule " << c.rule << " second";
        for (int builder = 0; builder < 2; ++builder) {
            const int witness = builder == 0 ? c.firstWitness : c.secondWitness;
            // The loops above would also pass for a builder that is too strict. Finding a row with
            // the witness count shows that the builder does let such rows through.
            EXPECT_TRUE(std::any_of(rows[builder].begin(), rows[builder].end(),
                                    [&](const Row& r) { return repeated(r) == witness; }))
                << "rule " << c.rule << " builder " << builder;
        }
    }
    // The seeded rows the Part names: 1-1-2-2-3 has two repeats, 1-1-2-3-4 one.
    EXPECT_EQ(repeated(rowOf("1-1-2-2-3")), 2);
    EXPECT_EQ(repeated(rowOf("1-1-2-3-4")), 1);
}

TEST_F(SecondBuilderTest, ThreePairsDemandedRejectsEveryRow)
{
    // Three different repeated numbers need six legs, so no row can qualify and only the stop ends
    // the build.
    OvrigaPar[3] = 1;
    SingleRowSettings s = second();
    s.ovrigt = true;
    const auto res = build(s, 10, stopAt(5000));
    EXPECT_EQ(res.outcome, SingleRowOutcome::Stopped);
    EXPECT_EQ(res.rows, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
}

TEST_F(SecondBuilderTest, PinnedLegsAreDrawnByTheirChances)
{
    // With both pinned legs at zero the message names leg 7; leg 6 is named only once leg 7 has
    // points.
    HastPoang[6][1] = 0;
    HastPoang[7][1] = 0;
    auto res = build(second(), 10);
    EXPECT_EQ(res.outcome, SingleRowOutcome::ZeroPercentLeg);
    EXPECT_EQ(res.message, "Det är bara nollprocentare i avd. 7. Ändra!");
    EXPECT_EQ(HastPoang[7][1], 0);  // not pinned
    EXPECT_EQ(HastProcent[7][1], 0);

    HastPoang[7][1] = 40;
    // The total is there for the check at the end that the build leaves it alone. Leg 6 gets its
    // points below without a total and still builds.
    AvdPoangSumma[7] = 40;
    res = build(second(), 10);
    EXPECT_EQ(res.message, "Det är bara nollprocentare i avd. 6. Ändra!");

    HastPoang[6][1] = 3;
    res = build(second(), 10);
    EXPECT_EQ(res.outcome, SingleRowOutcome::Built);
    EXPECT_EQ(HastPoang[6][1], 3);
    EXPECT_EQ(HastPoang[7][1], 40);
    EXPECT_EQ(AvdPoangSumma[7], 40);
    EXPECT_EQ(HastProcent[6][1], 100);
}

TEST_F(SecondBuilderTest, PayoutIntervalIsNotRead)
{
    StreckFinns = 1;
    // The shares are 10, 20, 30 and 40 in each leg, 100 together.
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 4; ++n)
            StreckProcent[L][n] = 10 * n;
    UtdelningHogst = 100000;
    SingleRowSettings on = second();
    on.utdelning = true;
    build(on, 80);
    const auto withBounds = builtRows();
    build(second(), 80);
    EXPECT_EQ(builtRows(), withBounds);
    // The first builder takes rows out under the same bounds.
    SingleRowSettings first = seeded();
    first.utdelning = true;
    build(first, 80);
    // Without this check the equality above could simply mean that the bounds caught no row.
    EXPECT_NE(builtRows(), withBounds);
}

TEST_F(SecondBuilderTest, CountIsReportedAfterEveryAcceptedRow)
{
    std::vector<int32_t> shown;
    build(second(), 120, {}, [&](int32_t v) { shown.push_back(v); });
    // The count 0 is reported before the first row, so 120 rows give 121 reports.
    ASSERT_EQ(shown.size(), 121u);
    for (int32_t v = 0; v <= 120; ++v)
        EXPECT_EQ(shown[static_cast<size_t>(v)], v);
}

TEST_F(SecondBuilderTest, StopBeforeAnyRowLeavesNoSetAsTheFirstBuilderDoes)
{
    // Ten rows are built first, so that the zeros at the end show a cleared set and not just the
    // starting state.
    build(second(), 10);
    OvrigaGruppTaBort[1] = 1;
    // The interval 0 to 7 covers each count that seven legs can give, so no row gets through while
    // the rule is on.
    OvrigaGruppLagst[1] = 0;
    OvrigaGruppHogst[1] = 7;
    SingleRowSettings s = second();
    s.ovrigt = true;
    // Set after the first build, so that the value checked at the end has been through the stopped
    // build alone. That build clears the single-row flag but not this one.
    KupongsystemFinns = 1;
    const auto res = build(s, 10, stopAt(30));
    EXPECT_EQ(res.outcome, SingleRowOutcome::Stopped);
    EXPECT_EQ(res.rows, 0);
    EXPECT_EQ(AntalEnkelrader, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(KupongsystemFinns, 1);
}
