// The recount of the unreduced system: the frame, the group-row weights, the
// composition list it fills and the "Kvar" shares after the group families.
#include "groups/AbcdConditions.h"
#include "support/TableMarks.h"

#include <vector>

namespace sitrel::test {
namespace {

// One ABCD condition c: tick the letters (10 * group + leg), then forbid the counts.
void abcdCondition(int c, std::initializer_list<int> letters, std::initializer_list<int> forbidden)
{
    for (int code : letters) {
        AbcdVillkorKlickKod = code;
        toggleAbcdHit(c);
        recountAbcdConditions();
    }
    for (int k : forbidden) {
        AbcdVillkorKlickKod = k;
        toggleAbcdForbidden(c);
        recountAbcdConditionsKeepCount();
    }
}

TEST(Recount, ALegWithoutMarksGivesAnEmptyFrame)
{
    freshTables();
    markLeg(1, {0, 2, 1, 0, 0});
    const RecountResult r = recountUnreducedSystem();
    EXPECT_EQ(RaderInomRamen, 0);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
    EXPECT_EQ(r.list.listed, 0);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        ASSERT_EQ(GruppRadVikt[i], 0);
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::IRamen)[i], 0);
    }
}

TEST(Recount, OneHorsePerLegGivesOneRow)
{
    freshTables();
    const RecountResult r = markedSystem({{{}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}});
    EXPECT_EQ(RaderInomRamen, 1);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 1);
    ASSERT_EQ(r.list.listed, 1);
    EXPECT_EQ(r.list.line[1].composition, 1);
    EXPECT_EQ(r.list.line[1].text, " 5  0  0  0");
    EXPECT_EQ(r.list.line[1].rows, "        1");
    EXPECT_EQ(r.list.line[1].kvar, " 100 %");
    EXPECT_EQ(GruppRadVikt[1], 1);
    EXPECT_EQ(countMarkedHorses(), 5);
}

// Leg 1: A 2, B 1; leg 2: A 1, B 3; legs 3..5: A 1. Rows 3 * 4 = 12:
// all A 2 * 1 = 2 (composition 1); B in leg 1 only 1 * 1 plus B in leg 2 only
// 2 * 3 gives 7 (composition 2, " 4  1  0  0"); B in both 1 * 3 = 3
// (composition 5, " 3  2  0  0").
TEST(Recount, WeightsAndListOfAHandCountedSystem)
{
    freshTables();
    KupongsystemFinns = EnkelraderFinns = SystemSparat = 1;
    RaderISystemet = RaderOreducerat = 12;
    const RecountResult r = markedSystem({{{}, {0, 2, 1}, {0, 1, 3}, {0, 1}, {0, 1}, {0, 1}}});
    EXPECT_EQ(RaderInomRamen, 12);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 12);
    EXPECT_EQ(countMarkedHorses(), 10);

    int64_t sum = 0;
    for (int i = 1; i <= GruppRadAntal; ++i) {
        sum += GruppRadVikt[i];
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::IRamen)[i], GruppRadVikt[i] > 0 ? 1 : 0);
    }
    EXPECT_EQ(sum, 12);

    ASSERT_EQ(r.list.listed, 3);
    const int comps[4] = {0, 1, 2, 5};
    const char* rows[4] = {"", "        2", "        7", "        3"};
    for (int line = 1; line <= 3; ++line) {
        EXPECT_EQ(r.list.line[line].composition, comps[line]);
        EXPECT_EQ(AbcListaIndex[line], comps[line]);
        EXPECT_EQ(r.list.line[line].rows, rows[line]);
        EXPECT_EQ(r.list.line[line].kvar, " 100 %");
    }
    EXPECT_EQ(r.list.line[3].text, " 3  2  0  0");
    EXPECT_EQ(AbcRader[2], 7);
    EXPECT_EQ(AbcRader[3], 0);

    // The built system is dropped: flags and counts only.
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(SystemSparat, 0);
    EXPECT_EQ(RaderISystemet, 0);
    EXPECT_EQ(RaderOreducerat, 0);
}

// Legs 1..5 hold one A each and B counts 1, 1, 1, 1, 4: composition 2
// (one B leg) has 1 + 1 + 1 + 1 + 4 = 8 rows.
TEST(Recount, KvarOfSevenAndFiveOfEightRoundHalfToEven)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 4}}});
    ASSERT_EQ(AbcRader[2], 8);

    // B in leg 1 with one hit forbidden: composition 2 keeps 7 of 8 (87.5).
    abcdCondition(1, {21}, {1});
    RecountResult r = recountUnreducedSystem();
    EXPECT_EQ(AbcRaderKvar[2], 7);
    EXPECT_EQ(r.list.line[lineOf(r.list, 2)].kvar, "  88 %");

    // B ticked in legs 2 and 3 too: 5 of 8 (62.5).
    abcdCondition(1, {22, 23}, {});
    r = recountUnreducedSystem();
    EXPECT_EQ(AbcRaderKvar[2], 5);
    EXPECT_EQ(r.list.line[lineOf(r.list, 2)].kvar, "  62 %");
}

// A counts 5, 2, 1, 1, 1 and B counts 1, 1, 3, 3, 1 in legs 1..5. Composition
// 5 (" 3  2  0  0", B in two legs) has 200 rows: B in legs {1,2} 1, {1,3} 6,
// {1,4} 6, {1,5} 2, {2,3} 15, {2,4} 15, {2,5} 5, {3,4} 90, {3,5} 30, {4,5} 30.
// Forbidding one hit on B in leg 3 removes 6 + 15 + 90 + 30 = 141 and keeps 59.
TEST(Recount, FiftyNineOfTwoHundredShowsTheTwoRoundingOrders)
{
    freshTables();
    markedSystem({{{}, {0, 5, 1}, {0, 2, 1}, {0, 1, 3}, {0, 1, 3}, {0, 1, 1}}});
    ASSERT_EQ(AbcRader[5], 200);
    abcdCondition(1, {23}, {1});
    RecountResult r = recountUnreducedSystem();
    const int line = lineOf(r.list, 5);
    ASSERT_GT(line, 0);
    EXPECT_EQ(AbcRaderKvar[5], 59);
    EXPECT_EQ(r.list.line[line].rows, "      200");
    EXPECT_EQ(r.list.line[line].kvar, "  29 %");  // quotient first: 29.4999...

    // Taking "Nej" away computes the product first: exactly 29.5, to even 30.
    toggleNej(line);
    const NejToggle back = toggleNej(line);
    EXPECT_FALSE(back.nej);
    EXPECT_EQ(back.kvarCell, "  30 %");
    EXPECT_EQ(AbcRaderKvar[5], 59);

    // The next recount shows the quotient-first value again.
    r = recountUnreducedSystem();
    EXPECT_EQ(r.list.line[line].kvar, "  29 %");
}

TEST(Recount, ImpossibleWinnersCountsFollowTheLegsOfEachGroup)
{
    freshTables();
    // A in legs 1..3 (5 legs with the fixed ones), B in legs 1 and 2, no C or D.
    const RecountResult r = markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1}, {0, 0, 0, 0, 0}, {0, 0}}});
    (void)r;
    // Legs 4 and 5 are empty, but the impossible counts do not depend on rows.
    struct Expect {
        int g;
        std::array<int, 8> omojlig;
    };
    for (const Expect& e : {Expect{1, {0, 0, 0, 0, 0, 0, 1, 1}}, Expect{2, {0, 0, 0, 1, 1, 1, 1, 1}},
                            Expect{3, {1, 1, 1, 1, 1, 1, 1, 1}}, Expect{4, {1, 1, 1, 1, 1, 1, 1, 1}}})
        for (int k = 0; k <= 7; ++k)
            EXPECT_EQ(VinnareOmojlig[k][e.g], e.omojlig[k]) << "group " << e.g << " count " << k;

    // From the start state (all 1) exactly A 0..5 and B 0..2 changed, in that order.
    ASSERT_EQ(r.changedSelectors, 9);
    const SelectorChange want[9] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 0}, {2, 1}, {2, 2}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(r.changed[i].group, want[i].group);
        EXPECT_EQ(r.changed[i].count, want[i].count);
    }
    EXPECT_TRUE(r.repaintAvin2);
    EXPECT_EQ(winnersSelectorState(1, 2), SelectorState::Allowed);
}

// Count 1 of group A takes the flag of count 2 after count 0 took that of
// count 1. With the two fixed legs on A that changes nothing; it shows when A
// is marked in exactly one of the seven legs, as in a stored system whose
// legs 6 and 7 hold their horse in group B.
TEST(Recount, AMarkedInOneLegOfSevenMakesCountOneImpossible)
{
    freshTables();
    for (int L = 6; L <= 7; ++L) {
        Rank[L] = TRankAvd{};
        Rank[L].Grupp(1) = 2;
        Rank[L].Med(2, 1) = 1;
        Rank[L].Antal(2) = 1;
    }
    markedSystem({{{}, {0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    const std::array<int, 8> wantA = {0, 1, 1, 1, 1, 1, 1, 1};
    const std::array<int, 8> wantB = {0, 0, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(VinnareOmojlig[k][1], wantA[k]) << "A count " << k;
        EXPECT_EQ(VinnareOmojlig[k][2], wantB[k]) << "B count " << k;
    }
}

TEST(Recount, NoPlayedAWinnerBecomesImpossibleWithoutAMarks)
{
    freshTables();
    markedSystem({{{}, {0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    VinnareValtAntal = 2;
    toggleWinnersCount(1);  // forbid "0" of column A
    ASSERT_EQ(VinnareTillaten[2][1], 0);

    markStartNumber(1, 101);  // the last A of legs 1..5 goes
    markStartNumber(1, 201);
    const RecountResult r = recountUnreducedSystem();
    EXPECT_TRUE(r.repaintAvin2);
    EXPECT_EQ(VinnareOmojlig[2][1], 1);
    EXPECT_EQ(winnersSelectorState(1, 2), SelectorState::Impossible);
    EXPECT_EQ(VinnareTillaten[2][1], 0);  // kept, shown again once an A comes back

    VinnareValtAntal = 2;
    EXPECT_FALSE(toggleWinnersCount(1).toggled);

    markStartNumber(3, 105);
    recountUnreducedSystem();
    EXPECT_EQ(winnersSelectorState(1, 2), SelectorState::Forbidden);
}

TEST(Recount, AGroupThatLosesItsLastHorseGetsCountZeroBack)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}});
    ASSERT_EQ(winnersSelectorState(2, 0), SelectorState::Allowed);
    VinnareValtAntal = 0;
    ASSERT_TRUE(toggleWinnersCount(2).toggled);  // forbid no B winner
    recountWinnersCondition();
    ASSERT_EQ(RaderUtanTillaggsvillkor, 1);  // only the row with B in leg 1 is left

    ProcentPerHastGiltig = 1;
    markStartNumber(1, 202);  // unmark the only B
    const RecountResult r = recountUnreducedSystem();
    EXPECT_TRUE(r.winnersToggleCalled[2]);
    EXPECT_TRUE(r.winnersToggle[2].toggled);
    EXPECT_TRUE(r.winnersToggle[2].allowed);
    EXPECT_FALSE(r.winnersToggleCalled[1]);
    EXPECT_EQ(VinnareTillaten[0][2], 1);
    EXPECT_EQ(winnersSelectorState(2, 0), SelectorState::Impossible);
    // The toggle's own recount cleared the row shares first.
    EXPECT_FALSE(r.clearRowShareLabels);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 1);
}

TEST(Recount, RowSharesOfTheDroppedSystemAreCleared)
{
    freshTables();
    ProcentPerHastGiltig = 1;
    const RecountResult r = markedSystem({{{}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}});
    // markedSystem marks first and recounts once at the end.
    EXPECT_TRUE(r.clearRowShareLabels);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
}

}  // namespace
}  // namespace sitrel::test

namespace sitrel::test {
namespace {

TEST(Clearing, ClearingTheMarksKeepsNejAbcdAndTheFixedLegs)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    VinnareValtAntal = 0;
    toggleWinnersCount(2);
    recountWinnersCondition();
    toggleNej(1);
    StartnrVillkorMarkering[3][4][9] = 1;
    StartnrVillkorForbjudet[2][9] = 1;
    StartnrVillkorOmojligt[2][9] = 0;
    StartnrVillkorAnvand[9] = 1;
    StartnrVillkorAnvandAntal = 1;
    StartnrVillkorAktiv[9] = 1;
    AntalEnkelrader = 40;
    const std::vector<uint8_t> nejPlane(gruppRadPlan(11), gruppRadPlan(11) + GruppRadAntal + 1);

    clearMarksBeforeRecount();
    recountUnreducedSystem();
    clearMarksAfterRecount();

    EXPECT_EQ(RaderInomRamen, 0);
    EXPECT_EQ(countMarkedHorses(), 0);
    EXPECT_EQ(Rank[6][0][1], 1);
    EXPECT_EQ(Rank[7][1][0], 1);
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k)
            EXPECT_EQ(VinnareTillaten[k][g], 1);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::VinnareOK)[i], 1);
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::IRamen)[i], 0);
    }
    EXPECT_EQ(std::vector<uint8_t>(gruppRadPlan(11), gruppRadPlan(11) + GruppRadAntal + 1), nejPlane);
    EXPECT_EQ(AbcNej[1], 1);
    EXPECT_EQ(StartnrVillkorMarkering[3][4][9], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[2][9], 0);
    EXPECT_EQ(StartnrVillkorOmojligt[2][9], 1);
    EXPECT_EQ(StartnrVillkorAnvandAntal, 0);
    EXPECT_EQ(StartnrVillkorAktiv[9], 1);
    EXPECT_EQ(AntalEnkelrader, 0);
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(ReservNyAvd[L], 1);
}

TEST(Clearing, NejFlagsCanBeLaidBackOnThePlane)
{
    freshTables();
    AbcNej[2] = 1;
    AbcNej[56] = 1;
    applyNejFlagsToPlane();
    for (int i = 1; i <= GruppRadAntal; ++i) {
        const int c = gruppRadPlan(GruppRadPlan::Fordelning)[i];
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::InteNej)[i], (c == 2 || c == 56) ? 0 : 1);
    }
}

}  // namespace
}  // namespace sitrel::test
