// The group-level families: "Nej" on the composition list, the winners per
// group and the ABCD conditions, each with the recount that follows an edit.

#include "groups/AbcdConditions.h"
#include "groups/WinnersCondition.h"
#include "support/TableMarks.h"

#include <vector>

namespace sitrel::test {
namespace {

// Drives the reduction of a marked system directly through the global tables. A test marks a
// system, makes a press through a toggle function, and reads back the rows left, the list lines
// and the row planes. The "Nej" functions update the number of rows left themselves, whereas the
// winners and ABCD toggles are followed here by a separate recount call. Those two families take
// the pressed count or cell from a global, which has to be set before the call. This helper copies
// a plane, slot 0 included, so that a later recount cannot alter the figures kept for comparison.
std::vector<uint8_t> plane(int p)
{
    const uint8_t* q = gruppRadPlan(p);
    return std::vector<uint8_t>(q, q + GruppRadAntal + 1);
}

// ---- "Nej" ----

TEST(Nej, ClickingTwiceRestoresEverything)
{
    freshTables();
    markedSystem({{{}, {0, 2, 1}, {0, 1, 3}, {0, 1}, {0, 1}, {0, 1}}});
    const std::vector<uint8_t> before = plane(GruppRadPlan::InteNej);
    // Leg 1 has 2 A and 1 B, leg 2 has 1 A and 3 B, the others one A each: 3 * 4 = 12 rows. One B
    // leg gives 1 * 1 rows with B in leg 1 and 2 * 3 with B in leg 2, 7 together.
    ASSERT_EQ(AbcListaIndex[2], 2);  // line 2 is " 4  1  0  0" with 7 rows

    // Both flags are raised by hand so that the test can see the toggle lower them: a built system
    // and the percentages per horse no longer hold once a composition is removed.
    KupongsystemFinns = 1;
    ProcentPerHastGiltig = 1;
    NejToggle t = toggleNej(2);
    EXPECT_TRUE(t.nej);
    EXPECT_EQ(t.composition, 2);
    EXPECT_EQ(t.kvarCell, "  Nej ");
    EXPECT_EQ(AbcNej[2], 1);
    EXPECT_EQ(nejPanelText(), "1 Nej");
    EXPECT_EQ(RaderUtanTillaggsvillkor, 12 - 7);
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    // The plane holds 0 exactly at the group rows whose composition is number 2, so no other
    // composition is touched.
    for (int i = 1; i <= GruppRadAntal; ++i)
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::InteNej)[i], gruppRadPlan(GruppRadPlan::Fordelning)[i] == 2 ? 0 : 1);

    t = toggleNej(2);
    EXPECT_FALSE(t.nej);
    EXPECT_EQ(t.kvarCell, " 100 %");
    EXPECT_EQ(RaderUtanTillaggsvillkor, 12);
    EXPECT_EQ(AbcNejAntal, 0);
    EXPECT_EQ(nejPanelText(), "0 Nej");
    EXPECT_EQ(plane(GruppRadPlan::InteNej), before);
}

TEST(Nej, AllAOnlyRemovesTheRowsWonByAEverywhere)
{
    freshTables();
    markedSystem({{{}, {0, 2, 1}, {0, 3, 2}, {0, 1, 1}, {0, 2, 1}, {0, 1, 1}}});
    ASSERT_EQ(RaderInomRamen, 3 * 5 * 2 * 3 * 2);
    ASSERT_EQ(AbcListaIndex[1], 1);
    toggleNej(1);
    // The frame has 180 rows. Those with an A horse in all five legs number 2 * 3 * 1 * 2 * 1 =
    // 12, which leaves 168.
    EXPECT_EQ(RaderUtanTillaggsvillkor, RaderInomRamen - 2 * 3 * 1 * 2 * 1);
}

TEST(Nej, TakingNejAwayShowsTheShareLeftByTheOtherFamilies)
{
    abSystem();
    toggleNej(2);  // " 4  1  0  0": 5 rows
    // Forbid "1" of column B meanwhile: the same composition loses all its rows.
    VinnareValtAntal = 1;
    // Argument 2 is column B, and the count comes from VinnareValtAntal. The composition with one
    // B leg is the only one this forbids.
    toggleWinnersCount(2);
    const CompositionListUpdate u = recountWinnersCondition();
    // "Nej" takes precedence over the share in the cell, so the loss to the winners condition
    // shows only when "Nej" is taken away below.
    EXPECT_EQ(u.line[2].kvar, "  Nej ");
    const NejToggle t = toggleNej(2);
    EXPECT_EQ(t.kvarCell, "   0 %");
    EXPECT_EQ(AbcRaderKvar[2], 0);
}

TEST(Nej, NejOnAllMarksEveryListedCompositionOnce)
{
    abSystem();
    toggleNej(3);
    const int listed = listedCompositionCount();
    ASSERT_EQ(listed, 6);  // 0 to 5 B winners
    KupongsystemFinns = 1;
    const NejAll all = nejOnAll();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
    EXPECT_EQ(AbcNejAntal, 6);
    EXPECT_EQ(nejPanelText(), "6 Nej");
    EXPECT_EQ(KupongsystemFinns, 0);
    for (int r = 1; r <= listed; ++r)
        EXPECT_EQ(all.lineSet[r], r != 3) << r;
    EXPECT_FALSE(all.lineSet[7]);

    // Again: nothing more to mark, yet the built system goes.
    KupongsystemFinns = 1;
    const NejAll again = nejOnAll();
    for (int r = 1; r <= AbcAntal; ++r)
        EXPECT_FALSE(again.lineSet[r]);
    EXPECT_EQ(AbcNejAntal, 6);
    EXPECT_EQ(KupongsystemFinns, 0);

    clearAllNej();
    recountUnreducedSystem();
    EXPECT_EQ(AbcNejAntal, 0);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 32);
}

TEST(Nej, CompositionTextsOfTheGameSumToFive)
{
    freshTables();
    // These are the compositions with both fixed legs in A, so the four figures shown must add up
    // to the five played legs.
    for (int k = 1; k <= 56; ++k)
        EXPECT_TRUE(compositionTextSumsToFive(k)) << k;
    // 4 + 0 + 2 + 0 is 6, so the check fails; an empty text has no figures to add and must fail as
    // well.
    AbcText[3] = " 4  0  2  0";
    EXPECT_FALSE(compositionTextSumsToFive(3));
    AbcText[3] = "";
    EXPECT_FALSE(compositionTextSumsToFive(3));
}

// ---- winners per group ----

TEST(Winners, ForbiddingNoBWinnerLeavesThirtyOneRows)
{
    abSystem();
    VinnareValtAntal = 0;
    const WinnersToggle t = toggleWinnersCount(2);
    EXPECT_TRUE(t.toggled);
    EXPECT_FALSE(t.allowed);
    EXPECT_EQ(winnersSelectorState(2, 0), SelectorState::Forbidden);
    ProcentPerHastGiltig = 1;
    CompositionListUpdate u = recountWinnersCondition();
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    // Only the row with A in all five legs has no B winner, so 32 - 1 rows are left. Its
    // composition stays listed with 0 %, because the list follows the frame and not the rows left.
    EXPECT_EQ(RaderUtanTillaggsvillkor, 31);
    ASSERT_EQ(u.listed, 6);
    EXPECT_EQ(u.line[1].composition, 1);
    EXPECT_EQ(u.line[1].rows, "        1");
    EXPECT_EQ(u.line[1].kvar, "   0 %");
    for (int r = 2; r <= 6; ++r)
        EXPECT_EQ(u.line[r].kvar, " 100 %") << r;

    VinnareValtAntal = 0;
    EXPECT_TRUE(toggleWinnersCount(2).allowed);
    u = recountWinnersCondition();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 32);
    EXPECT_EQ(u.line[1].kvar, " 100 %");
}

TEST(Winners, BeforeAnyMarkAPressChangesNothingButTheSystem)
{
    freshTables();
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            VinnareValtAntal = k;
            // With nothing marked every count is impossible, and a press on an impossible count is
            // refused.
            EXPECT_FALSE(toggleWinnersCount(g).toggled);
            EXPECT_EQ(winnersSelectorState(g, k), SelectorState::Impossible);
        }
    KupongsystemFinns = 1;
    recountWinnersCondition();
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
}

TEST(Winners, ForbiddingEveryPlayedBCountLeavesNoRow)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 0, 2}, {0, 1, 1}, {0, 2, 1}, {0, 0, 1}}});
    // Legs 2 and 5 have B horses only, so a row has two to five B winners. The presses on 0 and 1
    // are accepted all the same, but match no row.
    for (int k = 0; k <= 5; ++k) {
        VinnareValtAntal = k;
        ASSERT_TRUE(toggleWinnersCount(2).toggled) << k;
    }
    const CompositionListUpdate u = recountWinnersCondition();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
    for (int r = 1; r <= u.listed; ++r)
        EXPECT_EQ(u.line[r].kvar, "   0 %");
}

TEST(Winners, ColumnAZeroCountsTheFixedLegs)
{
    abSystem();
    // Column A counts legs 6 and 7 too, so its lowest count is 2 where the other columns begin at
    // 0.
    VinnareValtAntal = 2;  // "0" in column A: A wins only legs 6 and 7
    toggleWinnersCount(1);
    recountWinnersCondition();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 31);
    // The removed row is B in all five played legs.
    EXPECT_EQ(AbcRaderKvar[abcFordelningIndex(2, 5, 0)], 0);
    // Group row 1 is A in every leg and has seven A winners, so this condition must keep it.
    EXPECT_EQ(gruppRadPlan(GruppRadPlan::VinnareOK)[1], 1);
}

// ---- ABCD conditions ----

void pressLetter(int c, int group, int leg)
{
    // A letter press is coded as ten times the group plus the leg: 23 is group B in leg 3.
    AbcdVillkorKlickKod = 10 * group + leg;
    toggleAbcdHit(c);
}

TEST(Abcd, OneTickMakesTheConditionUsedAndUntickingEndsIt)
{
    abSystem();
    AbcdVillkorKlickKod = 11;
    AbcdHitToggle t = toggleAbcdHit(1);
    EXPECT_TRUE(t.ticked);
    EXPECT_EQ(t.legsInUse, 1);
    // Code 11 lands on index 0 for both leg and group, while the condition number is counted from
    // 1.
    EXPECT_EQ(AbcdVillkorTraff[0][0][1], 1);
    // One leg in use makes 0 and 1 hits possible. Counts 2 to 7 were impossible before and remain
    // so, hence no change is reported for them.
    EXPECT_EQ(t.countChanged, (std::array<bool, 8>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(abcdCountState(1, 0), SelectorState::Allowed);
    EXPECT_EQ(abcdCountState(1, 1), SelectorState::Allowed);
    EXPECT_EQ(abcdCountState(1, 2), SelectorState::Impossible);
    AbcdRecount r = recountAbcdConditions();
    EXPECT_TRUE(r.countChanged);
    EXPECT_EQ(abcdCountText(), "Villkor, 1 st");

    // A second group in the same leg changes no count.
    AbcdVillkorKlickKod = 21;
    // A leg has one winner and can give one hit at most, however many of its groups are ticked.
    // legsInUse therefore counts legs, not ticks.
    t = toggleAbcdHit(1);
    EXPECT_EQ(t.legsInUse, 1);
    EXPECT_EQ(t.countChanged, (std::array<bool, 8>{}));
    EXPECT_FALSE(recountAbcdConditions().countChanged);

    // B goes first: the tick on A still keeps leg 1 in use, so only the second press ends the
    // condition.
    AbcdVillkorKlickKod = 21;
    toggleAbcdHit(1);
    AbcdVillkorKlickKod = 11;
    t = toggleAbcdHit(1);
    EXPECT_FALSE(t.ticked);
    EXPECT_EQ(t.legsInUse, 0);
    EXPECT_EQ(t.countChanged, (std::array<bool, 8>{true, true, false, false, false, false, false, false}));
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(abcdCountState(1, k), SelectorState::Impossible);
    r = recountAbcdConditions();
    EXPECT_TRUE(r.countChanged);
    EXPECT_EQ(abcdCountText(), "Villkor, 0 st");
}

TEST(Abcd, FiveAHitsForbiddenRemovesTheAllARowsAndComesBack)
{
    freshTables();
    markedSystem({{{}, {0, 2, 1}, {0, 3, 2}, {0, 1, 1}, {0, 2, 1}, {0, 1, 1}}});
    for (int L = 1; L <= 5; ++L)
        pressLetter(1, 1, L);
    recountAbcdConditions();
    // For a forbidden count the same global holds the bare number of hits, here 5, without the
    // group and leg coding.
    AbcdVillkorKlickKod = 5;
    KupongsystemFinns = 1;
    EXPECT_TRUE(toggleAbcdForbidden(1));
    EXPECT_EQ(KupongsystemFinns, 0);
    // Forbidding a count alters no tick, so the number of conditions in use stands and the recount
    // that keeps it is enough.
    recountAbcdConditionsKeepCount();
    EXPECT_EQ(RaderUtanTillaggsvillkor, RaderInomRamen - 2 * 3 * 1 * 2 * 1);
    EXPECT_EQ(gruppRadPlan(GruppRadPlan::AbcdVillkorOK)[1], 0);

    AbcdVillkorKlickKod = 5;
    EXPECT_FALSE(toggleAbcdForbidden(1));
    recountAbcdConditionsKeepCount();
    EXPECT_EQ(RaderUtanTillaggsvillkor, RaderInomRamen);
}

TEST(Abcd, EveryPossibleCountForbiddenRemovesEveryRow)
{
    abSystem();
    pressLetter(1, 2, 3);
    pressLetter(1, 1, 4);
    recountAbcdConditions();
    // Ticks in two legs allow 0, 1 or 2 hits. With all three forbidden no row can pass, whatever
    // it holds in legs 3 and 4.
    for (int k = 0; k <= 2; ++k) {
        AbcdVillkorKlickKod = k;
        toggleAbcdForbidden(1);
    }
    toggleNej(2);
    const CompositionListUpdate u = recountAbcdConditionsKeepCount();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
    for (int r = 1; r <= u.listed; ++r)
        EXPECT_EQ(u.line[r].kvar, r == 2 ? "  Nej " : "   0 %") << r;
}

TEST(Abcd, AConditionWithoutTicksRemovesNothing)
{
    // Condition 7 has no tick. Every row would have zero hits in it, so a recount that read its
    // forbidden counts would remove the whole system; an unused condition must be skipped.
    abSystem();
    for (int k = 0; k <= 7; ++k) {
        AbcdVillkorKlickKod = k;
        toggleAbcdForbidden(7);
    }
    recountAbcdConditionsKeepCount();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 32);
}

TEST(Abcd, TwoConditionsBothApply)
{
    abSystem();
    // Condition 1: B ticked in legs 1..5, five hits forbidden (all B).
    // Condition 2: A ticked in legs 1..5, five hits forbidden (all A).
    for (int L = 1; L <= 5; ++L) {
        pressLetter(1, 2, L);
        pressLetter(2, 1, L);
    }
    for (int c = 1; c <= 2; ++c) {
        AbcdVillkorKlickKod = 5;
        toggleAbcdForbidden(c);
    }
    // One recount after all the presses is enough. Each condition removes a different row, all B
    // and all A, which leaves 32 - 2 = 30.
    const AbcdRecount r = recountAbcdConditions();
    EXPECT_EQ(AbcdVillkorAntal, 2);
    EXPECT_TRUE(r.countChanged);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 30);
}

TEST(Abcd, RowsCellOfALargerComposition)
{
    freshTables();
    // 6 * 6 * 6 * 6 rows for the all-A composition, one horse in leg 5.
    markedSystem({{{}, {0, 6, 1}, {0, 6, 1}, {0, 6, 1}, {0, 6, 1}, {0, 1, 1}}});
    // No count is forbidden, so the tick removes nothing; the all-A line must show 6 * 6 * 6 * 6 *
    // 1 = 1296, padded to nine characters and without a thousands separator.
    pressLetter(1, 3, 1);
    const AbcdRecount r = recountAbcdConditions();
    EXPECT_EQ(r.list.line[1].rows, "     1296");
}

TEST(Abcd, ClearingEveryConditionRestoresTheStartState)
{
    abSystem();
    for (int L = 1; L <= 5; ++L)
        pressLetter(4, 1, L);
    AbcdVillkorKlickKod = 5;
    toggleAbcdForbidden(4);
    recountAbcdConditions();
    ASSERT_EQ(RaderUtanTillaggsvillkor, 31);
    clearAbcdConditions();
    EXPECT_EQ(AbcdVillkorAntal, 0);
    EXPECT_EQ(abcdCountText(), "Villkor, 0 st");
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(abcdCountState(4, k), SelectorState::Impossible);
    // Clearing empties the conditions; the rows left are read after this recount, which brings
    // back the row lost to condition 4.
    recountUnreducedSystem();
    EXPECT_EQ(RaderUtanTillaggsvillkor, 32);
}

}  // namespace
}  // namespace sitrel::test
