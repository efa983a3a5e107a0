// The win-chance calculation against figures worked out by hand.
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "conditions/RowEngine.h"
#include "grading/GradingTexts.h"
#include "grading/WinChances.h"
#include "support/TableMarks.h"
#include "support/ZeroSumStakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace sitrel;

namespace {

class WinChances : public ::testing::Test {
protected:
    // Legs 1..5: horses 1 and 2 in A with 60 and 40 points; the correct row
    // 1-1-1-1-1. The 32 rows weigh 100^5 in all, the correct one 60^5.
    void SetUp() override
    {
        test::freshTables();
        for (int L = 1; L <= 5; ++L) {
            ASSERT_TRUE(markStartNumber(L, 101).valid);
            ASSERT_TRUE(markStartNumber(L, 102).valid);
            HastPoang[L][1] = 60;
            HastPoang[L][2] = 40;
        }
        for (int L = 1; L <= 5; ++L)
            correct[L] = 1;
        KlassUtdelning[6] = 1000;
        platform::setStopAtPollForTests(0);
    }
    void TearDown() override { platform::setStopAtPollForTests(0); }

    ChanceRun run(bool mainPayout = false)
    {
        EXPECT_EQ(checkCorrectRow(correct), ChanceCheck::Ok);
        return runWinChances(correct, boxes, mainPayout, [](int32_t) { return false; });
    }

    uint8_t correct[8] = {};
    ChanceFamilies boxes;
};

TEST_F(WinChances, FiguresOfTheFiveLegSystemWorkedOutByHand)
{
    const ChanceRun r = run();
    EXPECT_EQ(r.outcome, ChanceOutcome::Done);
    EXPECT_EQ(r.accepted, 32);
    EXPECT_DOUBLE_EQ(r.U, 1e10);
    EXPECT_DOUBLE_EQ(r.W6, 7.776e8);
    EXPECT_DOUBLE_EQ(r.W5, 5 * 60.0 * 60 * 60 * 60 * 40);
    EXPECT_EQ(r.W7, 0);

    ChanceTexts t = chanceTexts(r, KlassUtdelning, 100);
    EXPECT_EQ(t.ch6, "8");
    EXPECT_EQ(t.verde6, "7776");
    EXPECT_EQ(t.sumverde, "7776");
    EXPECT_EQ(t.procent, " 7776 % ");
    EXPECT_EQ(t.verde5, "0");
    EXPECT_EQ(t.ch5, "26");  // 100 * 0.2592

    EXPECT_EQ(chanceTexts(r, KlassUtdelning, 10).ch6, "1");            // 0.7776: 1 / E rounds to 1
    EXPECT_EQ(chanceTexts(r, KlassUtdelning, 5).ch6, "1 chans på 3");  // 0.3888

    // A "5 rätt" payout from the grading window lies in class 5 here: the
    // rows with four of five correct.
    KlassUtdelning[5] = 12345;
    t = chanceTexts(r, KlassUtdelning, 100);
    EXPECT_EQ(t.verde5, "319982");
    EXPECT_EQ(t.sumverde, "327758");
    EXPECT_EQ(t.procent, " 327758 % ");
}

TEST_F(WinChances, EvenPointsGiveTheProductOfTheShares)
{
    for (int L = 1; L <= 5; ++L)
        HastPoang[L][1] = HastPoang[L][2] = 50;
    const ChanceTexts t = chanceTexts(run(), KlassUtdelning, 100);
    EXPECT_EQ(t.ch6, "3");  // 100 / 32
    EXPECT_EQ(t.verde6, "3125");
}

TEST_F(WinChances, CorrectRowOutsideTheMarksIsNeverEnumerated)
{
    correct[3] = 7;
    const ChanceTexts t = chanceTexts(run(), KlassUtdelning, 100);
    EXPECT_EQ(t.ch6, "0");
    EXPECT_EQ(t.verde6, "0");
}

TEST_F(WinChances, GuardsRefuseBeforeAnythingIsCounted)
{
    uint8_t incomplete[8] = {0, 1, 1, 0, 1, 1, 0, 0};
    EXPECT_EQ(checkCorrectRow(incomplete), ChanceCheck::RadenInteKomplett);
    EXPECT_EQ(incomplete[6], 1);
    EXPECT_EQ(incomplete[7], 1);

    // Every horse of leg 2 without points, marked or not.
    for (int n = 1; n <= 15; ++n)
        HastPoang[2][n] = 0;
    EXPECT_EQ(checkCorrectRow(correct), ChanceCheck::BaraNollpoangare);
    HastPoang[2][9] = 1;  // an unmarked horse with points is enough
    EXPECT_EQ(checkCorrectRow(correct), ChanceCheck::Ok);

    // A leg with no marked horse.
    ASSERT_TRUE(markStartNumber(4, 101).valid);
    ASSERT_TRUE(markStartNumber(4, 102).valid);
    ASSERT_EQ(Rank[4][1][0], 0);
    int polls = 0;
    const ChanceRun r = runWinChances(correct, boxes, false, [&](int32_t) { return ++polls, false; });
    EXPECT_EQ(r.outcome, ChanceOutcome::AngeHelaRaden);
    EXPECT_EQ(polls, 0);
}

TEST_F(WinChances, PayoutBoxWithoutStakesIsReported)
{
    StreckFinns = 0;
    EXPECT_TRUE(payoutNeedsStakes(true));
    EXPECT_FALSE(payoutNeedsStakes(false));
    StreckFinns = 1;
    EXPECT_FALSE(payoutNeedsStakes(true));
}

TEST_F(WinChances, NoWeightGivesZerosEverywhere)
{
    // Both marked horses of leg 1 without points (an unmarked one has some).
    HastPoang[1][1] = HastPoang[1][2] = 0;
    HastPoang[1][3] = 10;
    KlassUtdelning[5] = 500;
    ChanceRun r = run();
    EXPECT_EQ(r.accepted, 32);
    EXPECT_EQ(r.U, 0);
    const ChanceTexts t = chanceTexts(r, KlassUtdelning, 100);
    for (const std::string* s : {&t.ch5, &t.ch6, &t.ch7, &t.verde5, &t.verde6, &t.verde7, &t.sumverde})
        EXPECT_EQ(*s, "0");
    EXPECT_EQ(t.procent, " 0 % ");

    // No row passing at all ends the same way.
    HastPoang[1][1] = 60;
    HastPoang[1][2] = 40;
    OvrigaPar[3] = 1;  // "3 par" Krav: a five-leg row has at most two pairs
    boxes.ovrigt = true;
    r = run();
    EXPECT_EQ(r.accepted, 0);
    EXPECT_EQ(chanceTexts(r, KlassUtdelning, 100).procent, " 0 % ");
}

TEST_F(WinChances, StopsAtTheChosenPollWithTheCountSoFar)
{
    platform::setStopAtPollForTests(7);
    const ChanceRun r = runWinChances(correct, boxes, false, [](int32_t) { return platform::pollStop(); });
    EXPECT_EQ(r.outcome, ChanceOutcome::Stopped);
    EXPECT_EQ(r.accepted, 7);  // every row passes; the poll follows each row
    EXPECT_EQ(platform::pollCountForTests(), 7);
}

TEST_F(WinChances, CompositionMarkedNejCountsOnlyWhileItsBoxIsTicked)
{
    // All five legs in A plus the pinned legs: composition 7,0,0,0.
    AbcNej[abcFordelningIndex(7, 0, 0)] = 1;
    EXPECT_EQ(run().accepted, 0);
    boxes.abcd = false;
    EXPECT_EQ(run().accepted, 32);
}

TEST_F(WinChances, WinnersAndAbcdConditionsFollowTheirBoxes)
{
    VinnareTillaten[7][1] = 0;  // seven legs in A forbidden
    EXPECT_EQ(run().accepted, 0);
    boxes.vinnare = false;
    EXPECT_EQ(run().accepted, 32);

    // An ABCD condition on group A of legs 1..3 forbidding 3 hits.
    test::abcdCondition(1, 1, {1, 2, 3}, {3});
    EXPECT_EQ(run().accepted, 0);
    boxes.villkor = false;
    EXPECT_EQ(run().accepted, 32);
}

// Condition 1 marks horse 1 of leg 1 and forbids one hit; the impossible
// counts are those above the one leg it marks.
void startNumberCondition()
{
    StartnrVillkorAktiv[1] = 1;
    StartnrVillkorMarkering[1][1][1] = 1;
    for (int m = 0; m <= 7; ++m)
        StartnrVillkorOmojligt[m][1] = m >= 2 ? 1 : 0;
    StartnrVillkorForbjudet[1][1] = 1;
}

TEST_F(WinChances, StartNumberConditionStandsAloneOrCountsInItsGroup)
{
    startNumberCondition();
    boxes.startnr = true;
    EXPECT_EQ(run().accepted, 16);  // alone: leg 1 holds horse 2

    // A member of group 1 ticked here no longer stands alone.
    GruppvillkorMedlem[1][1] = 1;
    boxes.grupp[1] = true;
    EXPECT_EQ(run().accepted, 32);  // bounds 0..100
    GruppvillkorGransText[0] = "1";
    EXPECT_EQ(run().accepted, 16);  // one fulfilled member: horse 2 in leg 1

    // The group's box unticked here: its membership is not read.
    boxes.grupp[1] = false;
    EXPECT_EQ(run().accepted, 16);
    StartnrVillkorAktiv[1] = 0;
    EXPECT_EQ(run().accepted, 32);

    boxes.startnr = false;
    GruppvillkorGransText[3] = "x";
    EXPECT_THROW(run(), InvalidInteger);  // every bound is read, as the row engine does
}

// The rows are enumerated with the last leg that has a choice innermost: a
// hit in that leg, in a single leg after it, and in a system of one row
// counts alike.
TEST_F(WinChances, HitsCountInEveryLegWhicheverIsEnumeratedLast)
{
    for (int L = 4; L <= 5; ++L)
        ASSERT_TRUE(markStartNumber(L, 102).valid);  // horse 1 alone
    boxes.startnr = true;
    StartnrVillkorAktiv[1] = 1;
    for (int L = 1; L <= 3; ++L)
        StartnrVillkorMarkering[L][2][1] = 1;
    StartnrVillkorMarkering[5][1][1] = 1;
    for (int m = 0; m <= 7; ++m)
        StartnrVillkorOmojligt[m][1] = 0;
    StartnrVillkorForbjudet[3][1] = 1;  // leg 5's horse 1 and two horses 2 in legs 1..3
    ChanceRun r = run();
    EXPECT_EQ(r.accepted, 5);
    EXPECT_DOUBLE_EQ(r.U, (1e6 - 3 * 60.0 * 40 * 40) * 3600);
    EXPECT_DOUBLE_EQ(r.W6, 60.0 * 60 * 60 * 60 * 60);
    EXPECT_DOUBLE_EQ(r.W5, 3 * 60.0 * 60 * 40 * 3600);

    for (int L = 1; L <= 3; ++L)
        ASSERT_TRUE(markStartNumber(L, 102).valid);
    StartnrVillkorForbjudet[1][1] = 1;  // the one row 1-1-1-1-1 has one hit
    EXPECT_EQ(run().accepted, 0);
    StartnrVillkorMarkering[7][1][1] = 1;  // and one more in leg 7
    r = run();
    EXPECT_EQ(r.accepted, 1);
    EXPECT_DOUBLE_EQ(r.W6, 60.0 * 60 * 60 * 60 * 60);
}

TEST_F(WinChances, PointSumAndProductTests)
{
    boxes.chans = true;
    PoangVillkorAktiv[1] = 1;
    PoangVillkorSummaAktiv[1] = 1;
    PoangVillkorSummaKrav[1] = 1;
    PoangVillkorSummaLagst[1] = 0;
    PoangVillkorSummaHogst[1] = 2;
    for (int L = 1; L <= 5; ++L)
        PoangVillkorPoang[L][1][1] = 1;
    EXPECT_EQ(run().accepted, 16);  // at most two legs with horse 1: 1 + 5 + 10
    PoangVillkorSummaKrav[1] = 0;   // Ta bort
    EXPECT_EQ(run().accepted, 16);

    PoangVillkorSummaAktiv[1] = 0;
    PoangVillkorProduktAktiv[1] = 1;
    PoangVillkorProduktKrav[1] = 1;
    for (int L = 1; L <= 5; ++L)
        PoangVillkorPoang[L][2][1] = 2;  // 0 counts as 1 in legs 6 and 7
    PoangVillkorProduktLagstTal[1] = 4;
    PoangVillkorProduktLagstNollor[1] = 0;
    PoangVillkorProduktHogstTal[1] = 8;
    PoangVillkorProduktHogstNollor[1] = 0;
    EXPECT_EQ(run().accepted, 20);  // two or three horses 2: 10 + 10
    PoangVillkorProduktHogstTal[1] = 1;
    PoangVillkorProduktHogstNollor[1] = 3;  // 1000
    EXPECT_EQ(run().accepted, 26);          // 4..1000: two to five horses 2
    boxes.chans = false;
    EXPECT_EQ(run().accepted, 32);
}

TEST_F(WinChances, PayoutIntervalNeedsBothSwitches)
{
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L) {
        StreckProcent[L][1] = 30;  // 30 / 50 of the leg: 60 %
        StreckProcent[L][2] = 20;
    }
    UtdelningLagst = 1000;  // a q of 60^a * 40^(5-a) at most 3.25e8: a <= 2
    boxes.utdelning = true;
    EXPECT_EQ(run(false).accepted, 32);
    EXPECT_EQ(run(true).accepted, 16);
    boxes.utdelning = false;
    EXPECT_EQ(run(true).accepted, 32);
}

// A leg whose stakes sum to 0 or less has no stake factors, as in the row
// engine and the single-row builders.
TEST_F(WinChances, ALegWhoseStakesSumToZeroHasNoStakeFactors)
{
    boxes.utdelning = true;
    for (const test::ZeroSumStakes& c : test::ZeroSumStakeCases) {
        SCOPED_TRACE(c.leg1);
        test::setZeroSumStakes(c);
        EXPECT_EQ(run(true).accepted, test::keptByZeroSumPayout(c));
    }
}

TEST_F(WinChances, OtherRulesCountLegsOneToFiveOnly)
{
    // Five distinct numbers: 1-2-3-4-5 has no pair although legs 6 and 7 hold 1.
    test::freshTables();
    for (int L = 1; L <= 5; ++L) {
        ASSERT_TRUE(markStartNumber(L, 100 + L).valid);
        HastPoang[L][L] = 10;
    }
    for (int L = 1; L <= 5; ++L)
        correct[L] = static_cast<uint8_t>(L);
    boxes.ovrigt = true;
    OvrigaLika[1] = 1;  // rows without a pair removed
    EXPECT_EQ(run().accepted, 0);
    OvrigaLika[1] = 0;
    OvrigaPar[1] = 2;  // "1 par" Ta bort
    EXPECT_EQ(run().accepted, 1);
}

TEST_F(WinChances, PairRulesKeepOrRemoveExactCounts)
{
    boxes.ovrigt = true;
    // Rows of horses 1 and 2: one pair when a number lies in 2..5 legs and the
    // other in at most one; two pairs otherwise. One pair: a = 0, 1, 4, 5 ones: 1+5+5+1.
    OvrigaPar[1] = 1;
    EXPECT_EQ(run().accepted, 12);
    OvrigaPar[1] = 2;
    EXPECT_EQ(run().accepted, 20);
    OvrigaPar[1] = 0;

    // A number group with Krav as the only one, whatever its number.
    OvrigaGruppKrav[17] = 1;
    OvrigaGruppMedlem[1][17] = 1;
    OvrigaGruppLagst[17] = 5;
    OvrigaGruppHogst[17] = 5;
    EXPECT_EQ(run().accepted, 1);
}

TEST_F(WinChances, LargestPayoutDoesNotOverflow)
{
    KlassUtdelning[6] = ChansUtdelningHogst;
    const ChanceTexts t = chanceTexts(run(), KlassUtdelning, 100);
    EXPECT_EQ(t.verde6, "777600000");  // 100,000,000 kr * 100 * 0.07776
}

TEST(WinChanceTexts, ExpectedCounts)
{
    const struct {
        double e;
        const char* text;
    } cases[] = {
        {0.5, "1 chans på 2"},
        {0.8, "1"},
        {2.5, "2"},
        {3.5, "4"},
        {0, "0"},
        {0.3888, "1 chans på 3"},
        {0.7776, "1"},
        {1e-6, "1 chans på 1000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expectedCountText(c.e), c.text) << c.e;
}

TEST(WinChanceTexts, PayoutBoxesAndRowCount)
{
    EXPECT_EQ(rightAligned(0), "       0");
    EXPECT_EQ(rightAligned(1234), "    1234");
    EXPECT_EQ(rightAligned(100000000), "100000000");
    for (const char* bad : {"100000001", "-5", "tio", ""})
        EXPECT_EQ(payoutFromText(bad, 77), 77) << bad;
    EXPECT_EQ(payoutFromText("1234", 77), 1234);
    EXPECT_EQ(payoutFromText("   0", 77), 0);
    for (const char* bad : {"0", "1000001", "x"})
        EXPECT_EQ(radantalFromText(bad, 100), 100) << bad;
    EXPECT_EQ(radantalFromText("1000000", 100), 1000000);
}

}  // namespace
