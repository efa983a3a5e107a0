// The row test, family by family: which rows of a small marked system each
// condition keeps. Each case states the kept rows by what the condition means
// for a row of legs 1..5 and, where it is easy to count by hand, their number.

#include "RowEngineFixture.h"

#include <functional>
#include <string>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// Each case carries two expectations that do not depend on each other: the predicate, applied row
// by row, and the hand count. An entry is filled in member order, so a new member in the middle
// would shift the meaning of the entries in the tables below.
struct Case {
    const char* namn;
    std::function<void()> arrange;  // sets the conditions on the 3x3x3x3x3 system
    ConditionSwitches switches;
    std::function<bool(const EngineRow&)> kept;  // the rows that stay
    int antal;                                   // their number, counted by hand (-1: not given)
};

// Looks at legs 1..5 only, so what stands in legs 6 and 7 never adds to the count. Each comparison
// gives 0 or 1, so the row 1, 2, 1, 3, 4 gives 2 for start number 1 and 0 for start number 5.
int countOf(const EngineRow& r, int nr)
{
    int n = 0;
    for (int L = 1; L <= 5; ++L)
        n += r[L] == nr;
    return n;
}

// Builds the expected set by filtering everyRow() through the predicate and then compares it with
// what the engine kept. The system is set up before arrange() because arrange() writes into global
// tables that no case clears afterwards. An ASSERT here leaves only this function, so the loops
// that call it go on with the next case, and the trace names the one that failed.
void runCase(const Case& f)
{
    SCOPED_TRACE(f.namn);
    fiveLegSystem({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    f.arrange();
    const RowEngineResult r = countRows(f.switches);
    ASSERT_EQ(r.outcome, RowEngineOutcome::Counted);
    std::set<EngineRow> vantat;
    for (const EngineRow& rad : everyRow())
        if (f.kept(rad))
            vantat.insert(rad);
    // Checks the predicate, not the engine: a wrongly written lambda shows up here as a size that
    // differs from the hand count.
    if (f.antal >= 0) {
        EXPECT_EQ(static_cast<int>(vantat.size()), f.antal);
    }
    // The number is compared apart from the set because a set drops duplicates: a row accepted
    // twice would leave the set equal but make RaderGodkanda too large.
    EXPECT_EQ(RaderGodkanda, static_cast<int32_t>(vantat.size()));
    EXPECT_EQ(acceptedSet(RaderGodkanda), vantat);
}

// The four switches stand in the order start numbers, points, other rules, payout. Each constant
// turns on one family, so a case can show that a family is off by setting its tables and running
// with another family's constant.
const ConditionSwitches StartNumbersOn{true, false, false, false};
const ConditionSwitches PointsOn{false, true, false, false};
const ConditionSwitches OtherRulesOn{false, false, true, false};
const ConditionSwitches PayoutOn{false, false, false, true};

// A used, active start-number condition with the given marks and forbidden counts.
void startNumberCondition(int c, std::initializer_list<std::pair<int, int>> markeringar,
                          std::initializer_list<int> forbidden)
{
    // The mark table is indexed by leg, start number and condition in that order, while the pairs
    // in the list give leg and start number.
    for (auto [L, nr] : markeringar)
        StartnrVillkorMarkering[L][nr][c] = 1;
    // k is a number of hits, not a leg: forbidding 0 removes the rows that hit none of the marks.
    for (int k : forbidden)
        StartnrVillkorForbjudet[k][c] = 1;
    StartnrVillkorAnvand[c] = 1;
    StartnrVillkorAktiv[c] = 1;
}

// Makes group g active with the given members and bounds. The member table counts groups from 1,
// but the bound texts lie in pairs from index 0: group 1 uses texts 0 and 1, group 3 uses 4 and 5.
// The bounds are passed as text, so cases can try values such as "-1" and "150".
void groupCondition(int g, std::initializer_list<int> memberMask, const char* lagst, const char* hogst)
{
    GruppvillkorAktiv[g] = 1;
    for (int c : memberMask)
        GruppvillkorMedlem[g][c] = 1;
    GruppvillkorGransText[2 * (g - 1)] = lagst;
    GruppvillkorGransText[2 * (g - 1) + 1] = hogst;
}

// Point condition c with points = start number in legs 1..5.
void pointsEqualNumber(int c)
{
    // Legs 6 and 7 are left alone, so with these points alone the sum of a row is the sum of its
    // five start numbers, from 5 for all ones to 15 for all threes.
    for (int L = 1; L <= 5; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            PoangVillkorPoang[L][nr][c] = static_cast<uint8_t>(nr);
}

// With krav 1 the rows whose sum lies in lagst..hogst stay, with krav 0 those rows go; both bounds
// belong to the range. A case that needs another active flag must set it after this call, which
// writes 1.
void sumCondition(int c, int krav, int lagst, int hogst)
{
    PoangVillkorSummaAktiv[c] = 1;
    PoangVillkorSummaKrav[c] = krav;
    PoangVillkorSummaLagst[c] = lagst;
    PoangVillkorSummaHogst[c] = hogst;
}

// A bound is given in two parts, a number and a count of zeros: 1 with 3 zeros means 1000, and 100
// with 12 zeros means 1e14. krav works as for sums, 1 keeping the rows in the range and 0 removing
// them.
void productCondition(int c, int krav, int lagstTal, int lagstNollor, int hogstTal, int hogstNollor)
{
    PoangVillkorProduktAktiv[c] = 1;
    PoangVillkorProduktKrav[c] = krav;
    PoangVillkorProduktLagstTal[c] = lagstTal;
    PoangVillkorProduktLagstNollor[c] = lagstNollor;
    PoangVillkorProduktHogstTal[c] = hogstTal;
    PoangVillkorProduktHogstNollor[c] = hogstNollor;
}

// Multiplies the start numbers themselves, so it matches the engine's product only where the
// points equal the numbers. On the 3x3x3x3x3 system the largest value is 243, far within an int.
int rowProduct(const EngineRow& r)
{
    int p = 1;
    for (int L = 1; L <= 5; ++L)
        p *= r[L];
    return p;
}

// Leaves out points given to other legs; a case that adds such points has to shift its bounds
// instead of relying on this sum.
int rowSum(const EngineRow& r)
{
    int s = 0;
    for (int L = 1; L <= 5; ++L)
        s += r[L];
    return s;
}

auto keepAll = [](const EngineRow&) { return true; };
auto keepNone = [](const EngineRow&) { return false; };

// The system has 3^5 = 243 rows, so fixing one leg leaves 81 and fixing two leaves 27. A
// standalone condition removes the rows whose number of hits is forbidden. In a group, the same
// test only decides whether the member is fulfilled, and the row is judged by how many members
// are.
TEST(RowTestFamilies, StartNumberConditionsAndGroups)
{
    const Case fall[] = {
        {"count 0 forbidden removes the rows without a hit",
         [] {
             // Two of the three numbers in leg 1 and two in leg 2 miss, and the other three legs
             // are free: 2 x 2 x 27 = 108 rows go and 135 stay.
             startNumberCondition(1, {{1, 1}, {2, 1}}, {0});
         },
         StartNumbersOn, [](const EngineRow& r) { return r[1] == 1 || r[2] == 1; }, 243 - 2 * 2 * 27},
        {"count 2 forbidden removes the rows with both hits",
         [] {
             startNumberCondition(1, {{1, 1}, {2, 1}}, {2});
         },
         StartNumbersOn, [](const EngineRow& r) { return !(r[1] == 1 && r[2] == 1); }, 243 - 27},
        {"a forbidden count above the reach takes no part",
         [] {
             // Marks in two legs can give 0, 1 or 2 hits, so no row can have the forbidden 3.
             startNumberCondition(1, {{1, 1}, {2, 1}}, {3});
         },
         StartNumbersOn, keepAll, 243},
        {"a mark on a start number outside the marks does not widen the reach",
         [] {
             // Leg 2 has no start number 9 in this system, so only leg 1 can give a hit and the
             // forbidden count 2 lies out of reach.
             startNumberCondition(1, {{1, 1}, {2, 9}}, {2});
         },
         StartNumbersOn, keepAll, 243},
        {"an inactive condition removes nothing",
         [] {
             startNumberCondition(1, {{1, 1}}, {0});
             // Has to come after the helper, which sets the flag to 1. With the flag still on,
             // only the 81 rows with 1 in leg 1 would stay.
             StartnrVillkorAktiv[1] = 0;
         },
         StartNumbersOn, keepAll, 243},
        {"a forbidden flag other than 1 removes nothing",
         [] {
             startNumberCondition(1, {{1, 1}}, {});
             StartnrVillkorForbjudet[0][1] = 2;
         },
         StartNumbersOn, keepAll, 243},
        {"the switch off leaves every row",
         [] {
             startNumberCondition(1, {{1, 1}}, {0});
         },
         PointsOn, keepAll, 243},
        {"a mark on start number 1 of leg 6 gives every row a hit",
         [] {
             // Leg 6 is outside the five varying legs and holds start number 1, so a row has at
             // least one hit and the forbidden count 0 does not occur.
             startNumberCondition(1, {{6, 1}}, {0});
         },
         StartNumbersOn, keepAll, 243},
        {"the leg-6 hit counts with the others",
         [] {
             // A row has one hit from leg 6 alone, or two when leg 1 is also 1. Forbidding exactly
             // 1 therefore leaves the 81 rows with two hits.
             startNumberCondition(1, {{6, 1}, {1, 1}}, {1});
         },
         StartNumbersOn, [](const EngineRow& r) { return r[1] == 1; }, 81},
        {"group of two, both fulfilled (2..2)",
         [] {
             startNumberCondition(1, {{1, 1}}, {0});
             startNumberCondition(2, {{2, 1}}, {0});
             groupCondition(1, {1, 2}, "2", "2");
         },
         StartNumbersOn, [](const EngineRow& r) { return r[1] == 1 && r[2] == 1; }, 27},
        {"group of two, exactly one fulfilled (1..1)",
         [] {
             // Each condition alone is fulfilled by 81 rows and both by 27, so 81 - 27 = 54 rows
             // fulfil only the first and 54 only the second, together 108.
             startNumberCondition(1, {{1, 1}}, {0});
             startNumberCondition(2, {{2, 1}}, {0});
             groupCondition(2, {1, 2}, "1", "1");
         },
         StartNumbersOn, [](const EngineRow& r) { return (r[1] == 1) != (r[2] == 1); }, 108},
        {"a member is no longer tested alone",
         [] {
             // Tested alone, the condition would leave 81 rows. As a member it only adds 0 or 1 to
             // the group's count, and 0..100 accepts both.
             startNumberCondition(1, {{1, 1}}, {0});
             groupCondition(3, {1}, "0", "100");
         },
         StartNumbersOn, keepAll, 243},
        {"an inactive group leaves its members standalone",
         [] {
             startNumberCondition(1, {{1, 1}}, {0});
             groupCondition(1, {1}, "0", "100");
             GruppvillkorAktiv[1] = 0;
         },
         StartNumbersOn, [](const EngineRow& r) { return r[1] == 1; }, 81},
        {"an active group without members and lowest 0 keeps all", [] { groupCondition(1, {}, "0", "100"); },
         StartNumbersOn, keepAll, 243},
        {"an active group without members and lowest 1 removes all", [] { groupCondition(1, {}, "1", "100"); },
         StartNumbersOn, keepNone, 0},
        {"a member that takes no part is never fulfilled",
         [] {
             // One marked leg gives at most one hit, so the forbidden 5 is out of reach. Alone
             // such a condition would remove nothing, but in a group it does not count as
             // fulfilled, so the count stays 0 and misses the lowest bound 1.
             startNumberCondition(1, {{1, 1}}, {5});
             groupCondition(1, {1}, "1", "100");
         },
         StartNumbersOn, keepNone, 0},
        {"a bound text of 150 as lowest removes every row", [] { groupCondition(1, {}, "150", "100"); }, StartNumbersOn,
         keepNone, 0},
        {"a bound text of 150 as highest bounds nothing",
         [] {
             startNumberCondition(1, {{1, 1}}, {0});
             groupCondition(1, {1}, "0", "150");
         },
         StartNumbersOn, keepAll, 243},
        {"minus one reads as 255", [] { groupCondition(1, {}, "-1", "100"); }, StartNumbersOn, keepNone, 0},
        {"lowest above highest removes every row",
         [] {
             // The count is 0 or 1: 0 is below the lowest and 1 is above the highest, so no row
             // passes.
             startNumberCondition(1, {{1, 1}}, {0});
             groupCondition(1, {1}, "1", "0");
         },
         StartNumbersOn, keepNone, 0},
        {"a group's box with the family switched off does nothing", [] { groupCondition(1, {}, "1", "100"); },
         OtherRulesOn, keepAll, 243},
    };
    for (const Case& f : fall)
        runCase(f);
}

// Sums run from 5 to 15. Only one row has sum 5, one has 15, and five have 14 (a single 2 among
// threes), which gives the hand counts used here.
TEST(RowTestFamilies, PointSums)
{
    const Case fall[] = {
        {"Krav with the default bounds keeps all",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 1, 0, 500);
         },
         PointsOn, keepAll, 243},
        {"Ta bort with the default bounds removes all",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 0, 0, 500);
         },
         PointsOn, keepNone, 0},
        {"Krav 5..5 keeps the row of ones",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 1, 5, 5);
         },
         PointsOn, [](const EngineRow& r) { return rowSum(r) == 5; }, 1},
        {"Ta bort 5..5 removes it",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 0, 5, 5);
         },
         PointsOn, [](const EngineRow& r) { return rowSum(r) != 5; }, 242},
        {"both bounds included",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 1, 14, 15);
         },
         PointsOn, [](const EngineRow& r) { return rowSum(r) >= 14; }, 1 + 5},
        {"lowest above highest under Krav keeps none",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 1, 9, 8);
         },
         PointsOn, keepNone, 0},
        {"a Krav code of 2 removes nothing",
         [] {
             // The range 5..5 tells the codes apart: code 1 would leave 1 row and code 0 would
             // leave 242, so 243 shows that code 2 does neither.
             pointsEqualNumber(1);
             sumCondition(1, 2, 5, 5);
         },
         PointsOn, keepAll, 243},
        {"an aktiv flag other than 1 removes nothing",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 1, 5, 5);
             PoangVillkorSummaAktiv[1] = 2;
         },
         PointsOn, keepAll, 243},
        {"points of the pinned leg count in the sum",
         [] {
             pointsEqualNumber(1);
             // Leg 7 holds start number 1 and adds 10 to each row, so the row of ones reaches 5 +
             // 10 = 15, the only sum allowed.
             PoangVillkorPoang[7][1][1] = 10;
             sumCondition(1, 1, 15, 15);
         },
         PointsOn, [](const EngineRow& r) { return rowSum(r) == 5; }, 1},
        {"two conditions must both hold",
         [] {
             // The first condition allows sums 5 to 7 and the second takes away 5. Sum 6 has 5
             // rows (one 2); sum 7 has 15, ten with two 2s and five with one 3.
             pointsEqualNumber(1);
             sumCondition(1, 1, 0, 7);
             pointsEqualNumber(2);
             sumCondition(2, 0, 5, 5);
         },
         PointsOn, [](const EngineRow& r) { return rowSum(r) <= 7 && rowSum(r) != 5; }, 5 + 15},
        {"the switch off leaves every row",
         [] {
             pointsEqualNumber(1);
             sumCondition(1, 0, 0, 500);
         },
         StartNumbersOn, keepAll, 243},
    };
    for (const Case& f : fall)
        runCase(f);
}

// With points equal to the start numbers, products run from 1 to 243. Points of 0 are left out of
// the product as if they were 1, so a condition without points gives product 1 for each row.
TEST(RowTestFamilies, PointProducts)
{
    const Case fall[] = {
        {"all points 0: product 1, Krav 1..100e12 keeps all", [] { productCondition(1, 1, 1, 0, 100, 12); }, PointsOn,
         keepAll, 243},
        {"all points 0: product 1, lowest 2 keeps none", [] { productCondition(1, 1, 2, 0, 100, 12); }, PointsOn,
         keepNone, 0},
        {"Krav 8..8: three 2s and two 1s",
         [] {
             // With the numbers 1, 2 and 3 only 2 x 2 x 2 makes 8, and the three legs holding a 2
             // can be chosen in 10 ways.
             pointsEqualNumber(1);
             productCondition(1, 1, 8, 0, 8, 0);
         },
         PointsOn, [](const EngineRow& r) { return rowProduct(r) == 8; }, 10},
        {"Ta bort 8..8",
         [] {
             pointsEqualNumber(1);
             productCondition(1, 0, 8, 0, 8, 0);
         },
         PointsOn, [](const EngineRow& r) { return rowProduct(r) != 8; }, 233},
        {"3 zeros: 0 x 1000 .. 1 x 1000 under Ta bort removes all",
         [] {
             // The range is 0 to 1000, which covers all products up to 243, so removing what lies
             // inside it empties the result.
             pointsEqualNumber(1);
             productCondition(1, 0, 0, 3, 1, 3);
         },
         PointsOn, keepNone, 0},
        {"a zero point counts as 1",
         [] {
             // Only the row of threes has product 243. With leg 1 counting as 1 it stops at 81, so
             // the bound 243..243 is met by no row.
             pointsEqualNumber(1);
             PoangVillkorPoang[1][3][1] = 0;  // leg 1, start number 3 counts as 1
             productCondition(1, 1, 243, 0, 243, 0);
         },
         PointsOn, keepNone, 0},
        {"an unknown zeros value keeps the earlier bound",
         [] {
             // 5 is not an accepted zeros value, so the highest bound is not computed from 9 and
             // the 4 set directly stays in force. Products up to 4: one row gives 1, five give 2,
             // ten give 4 and five give 3, together 21.
             pointsEqualNumber(1);
             productCondition(1, 1, 1, 0, 9, 5);
             PoangVillkorProduktHogst[1] = 4;
         },
         PointsOn, [](const EngineRow& r) { return rowProduct(r) <= 4; }, 1 + 5 + 10 + 5},
        {"a Krav code of 3 removes nothing",
         [] {
             pointsEqualNumber(1);
             productCondition(1, 3, 8, 0, 8, 0);
         },
         PointsOn, keepAll, 243},
    };
    for (const Case& f : fall)
        runCase(f);
}

// countRows turns number and zeros into the doubles that the product test uses. Condition 50 has
// valid parts, 99999 x 10^3 and 7 x 10^12; condition 51 has an invalid zeros value beside a preset
// double; condition 1 is left at its start values.
TEST(RowTestFamilies, ProductBoundsAreWrittenForEachCondition)
{
    fiveLegSystem({{1}, {1}, {1}, {1}, {1}});
    PoangVillkorProduktHogstTal[50] = 99999;
    PoangVillkorProduktHogstNollor[50] = 3;
    PoangVillkorProduktLagstTal[50] = 7;
    PoangVillkorProduktLagstNollor[50] = 12;
    PoangVillkorProduktHogstTal[51] = 5;
    PoangVillkorProduktHogstNollor[51] = 7;  // not a zeros value: the double stays
    PoangVillkorProduktHogst[51] = 123.5;
    countRows(ConditionSwitches{});  // the doubles are rewritten even with no switch on
    // Exact comparison works on these doubles: the whole numbers are below 2^53 and 123.5 has an
    // exact binary form, so no tolerance is needed.
    EXPECT_EQ(PoangVillkorProduktHogst[50], 99999000.0);
    EXPECT_EQ(PoangVillkorProduktLagst[50], 7e12);
    EXPECT_EQ(PoangVillkorProduktHogst[51], 123.5);
    EXPECT_EQ(PoangVillkorProduktHogst[1], 1e14);
    EXPECT_EQ(PoangVillkorProduktLagst[1], 1.0);
}

TEST(RowTestFamilies, LargeProductsIncludeTheBound)
{
    // 100 points in every leg: the product 1e10 equals the bound 10000 x 10^6.
    fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
    // 100^5 = 1e10 does not fit in 32 bits, so this also covers products beyond the int range.
    // Lowest and highest are the same value, which means that only exact equality passes.
    for (int L = 1; L <= 5; ++L)
        PoangVillkorPoang[L][1][1] = 100;
    // Start number 2 gives 99 x 100^4 = 9.9e9, just under the bound, so that row must go.
    PoangVillkorPoang[1][2][1] = 99;
    productCondition(1, 1, 10000, 6, 10000, 6);
    countRows(PointsOn);
    // An ASSERT and not an EXPECT, because the next line indexes the first accepted row, which has
    // to exist.
    ASSERT_EQ(RaderGodkanda, 1);
    EXPECT_EQ(rowsOfCodes(1)[0][1], 1);
}

// Stakes: legs 1..5 with 50, 30 and 20 % on start numbers 1, 2, 3.
void stakes503020()
{
    // The payout bounds remove rows only when this flag is set; a case below clears it again to
    // show that. The stakes in a leg add up to 100, so each works unchanged as its own percentage.
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L) {
        StreckProcent[L][1] = 50;
        StreckProcent[L][2] = 30;
        StreckProcent[L][3] = 20;
    }
}

// Both bounds belong to the range. Swapping one 1 for a 2 in the row of ones already lifts the
// payout from 1040 to about 1733, so a highest bound of 1040 isolates that single row.
TEST(RowTestFamilies, PayoutRange)
{
    // The row of ones has Q = 50^5, estimated payout 3.25e11 / 50^5 = 1040 kr;
    // the row of threes Q = 20^5, payout 101,562.5 kr. Every other row lies between.
    auto ettor = [](const EngineRow& r) { return countOf(r, 1) == 5; };
    auto treor = [](const EngineRow& r) { return countOf(r, 3) == 5; };
    const Case fall[] = {
        {"highest 1040 keeps the row at 1040 exactly",
         [] {
             stakes503020();
             UtdelningHogst = 1040;
         },
         PayoutOn, ettor, 1},
        {"highest 1039 keeps none",
         [] {
             stakes503020();
             UtdelningHogst = 1039;
         },
         PayoutOn, keepNone, 0},
        {"lowest 101562 keeps the row at 101562.5",
         [] {
             // The payout is compared with its fraction kept: 101562.5 passes a lowest bound of
             // 101562 but fails 101563. The next lower payout is far below, so only the row of
             // threes is left.
             stakes503020();
             UtdelningLagst = 101562;
         },
         PayoutOn, treor, 1},
        {"lowest 101563 keeps none",
         [] {
             stakes503020();
             UtdelningLagst = 101563;
         },
         PayoutOn, keepNone, 0},
        {"highest 100,000,000 and lowest 0 are off",
         [] {
             stakes503020();
             UtdelningHogst = 100000000;
             UtdelningLagst = 0;
         },
         PayoutOn, keepAll, 243},
        {"no stakes: nothing removed",
         [] {
             // With stakes present, highest 1039 would remove all rows, as an earlier case shows;
             // clearing the flag afterwards turns the whole test off.
             stakes503020();
             StreckFinns = 0;
             UtdelningHogst = 1039;
         },
         PayoutOn, keepAll, 243},
        {"switch off: nothing removed",
         [] {
             stakes503020();
             UtdelningHogst = 1039;
         },
         StartNumbersOn, keepAll, 243},
    };
    for (const Case& f : fall)
        runCase(f);
}

// The bounds are chosen so that rounding a half the other way would change which start numbers
// stay. The constant 3250 comes from 3.25e11 divided by 100^4 for the four legs at 100 %.
TEST(RowTestFamilies, StakeFactorsRoundHalfToEven)
{
    // Leg 1: stakes 1, 3, 4 (sum 8) give 12.5 -> 12, 37.5 -> 38, 50; legs 2..5 one
    // horse at 100 %. The payout of a row is 3250 / factor of leg 1.
    auto arrange = [] {
        fiveLegSystem({{1, 2, 3}, {1}, {1}, {1}, {1}});
        StreckFinns = 1;
        StreckProcent[1][1] = 1;
        StreckProcent[1][2] = 3;
        StreckProcent[1][3] = 4;
        for (int L = 2; L <= 5; ++L)
            StreckProcent[L][1] = 100;
    };
    struct {
        int32_t lagst, hogst;
        std::set<int> behallna;  // start numbers of leg 1
    } fall[] = {
        {0, 85, {3}},           // 3250/38 = 85.5 > 85: factor 38 goes
        {0, 86, {2, 3}},        // 85.5 <= 86: factor 38 stays (37 would not)
        {270, 100000000, {1}},  // 3250/12 = 270.8 >= 270 (13 would give 250)
        {271, 100000000, {}},
    };
    for (auto& f : fall) {
        // The system is set up anew on each pass, and the bounds are set after that so the setup
        // cannot overwrite them.
        arrange();
        UtdelningLagst = f.lagst;
        UtdelningHogst = f.hogst;
        countRows(PayoutOn);
        std::set<int> fatt;
        // Legs 2..5 have one horse each, so a row is identified by its start number in leg 1 and a
        // set of those numbers is enough.
        for (const EngineRow& r : rowsOfCodes(RaderGodkanda))
            fatt.insert(r[1]);
        EXPECT_EQ(fatt, f.behallna) << f.lagst << ".." << f.hogst;
    }
}

// A factor of 0 would mean a division by zero in the payout, so the horse counts with 1 instead.
// Its row pays 3250 and the other row 32.5, which lets a highest bound of 3250 keep both and 3249
// keep only start number 1.
TEST(RowTestFamilies, HorseWithoutStakeCountsAsOnePercent)
{
    fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
    StreckFinns = 1;
    StreckProcent[1][1] = 100;  // start number 2 has no stake: factor 1
    StreckProcent[1][2] = 0;
    for (int L = 2; L <= 5; ++L)
        StreckProcent[L][1] = 100;
    UtdelningHogst = 3250;  // 3.25e11 / (1 x 100^4) = 3250
    countRows(PayoutOn);
    EXPECT_EQ(RaderGodkanda, 2);
    // Only the bound changes between the two counts; system and stakes stay as they were.
    UtdelningHogst = 3249;
    countRows(PayoutOn);
    ASSERT_EQ(RaderGodkanda, 1);
    EXPECT_EQ(rowsOfCodes(1)[0][1], 1);
}

// A start number stands in exactly k of the five legs in C(5,k) x 2^(5-k) rows: 32, 80, 80, 40, 10
// and 1 for k = 0 to 5. The hand counts for forbidden numbers come from this.
TEST(RowTestFamilies, OtherRules)
{
    const Case fall[] = {
        {"start values remove nothing", [] {}, OtherRulesOn, keepAll, 243},
        {"start number 1 in exactly two real legs removed", [] { OvrigaForbjudetAntal[1][2] = 1; }, OtherRulesOn,
         [](const EngineRow& r) { return countOf(r, 1) != 2; }, 243 - 80},
        {"start number 1 in four legs removed", [] { OvrigaForbjudetAntal[1][4] = 1; }, OtherRulesOn,
         [](const EngineRow& r) { return countOf(r, 1) != 4; }, 233},
        {"count 0 removes the rows without the number", [] { OvrigaForbjudetAntal[2][0] = 1; }, OtherRulesOn,
         [](const EngineRow& r) { return countOf(r, 2) > 0; }, 211},
        {"counts 6 and 7 never remove",
         [] {
             // Only legs 1..5 count for this rule, so a start number can occur at most five times,
             // even though legs 6 and 7 hold start number 1.
             OvrigaForbjudetAntal[1][6] = 1;
             OvrigaForbjudetAntal[1][7] = 1;
         },
         OtherRulesOn, keepAll, 243},
        {"Ta bort with Högst 7 takes no part",
         [] {
             OvrigaGruppMedlem[1][1] = OvrigaGruppMedlem[2][1] = 1;
             OvrigaGruppTaBort[1] = 1;
         },
         OtherRulesOn, keepAll, 243},
        {"Ta bort with Högst 5 removes all",
         [] {
             OvrigaGruppMedlem[1][1] = OvrigaGruppMedlem[2][1] = 1;
             OvrigaGruppTaBort[1] = 1;
             // Here 0..5 takes in all possible counts, so Ta bort removes all rows. The case
             // before leaves Högst unset and the group then takes no part, so this one value
             // decides between nothing and everything.
             OvrigaGruppHogst[1] = 5;
         },
         OtherRulesOn, keepNone, 0},
        {"Krav 0..5 removes nothing",
         [] {
             OvrigaGruppMedlem[1][1] = 1;
             OvrigaGruppKrav[1] = 1;
             OvrigaGruppHogst[1] = 5;
         },
         OtherRulesOn, keepAll, 243},
        {"Krav 3..5 on {1, 2}",
         [] {
             // Members are indexed by start number first and group second. Three, four or five
             // legs with a 1 or a 2 give 10 x 8 = 80, 5 x 16 = 80 and 32 rows.
             OvrigaGruppMedlem[1][4] = OvrigaGruppMedlem[2][4] = 1;
             OvrigaGruppKrav[4] = 1;
             OvrigaGruppLagst[4] = 3;
             OvrigaGruppHogst[4] = 5;
         },
         OtherRulesOn, [](const EngineRow& r) { return countOf(r, 1) + countOf(r, 2) >= 3; }, 80 + 80 + 32},
        {"Krav with Lägst above Högst removes all",
         [] {
             // No count lies in 3..2. Krav needs a count inside the range and so removes all rows,
             // while Ta bort in the next case finds none to remove.
             OvrigaGruppMedlem[3][20] = 1;
             OvrigaGruppKrav[20] = 1;
             OvrigaGruppLagst[20] = 3;
             OvrigaGruppHogst[20] = 2;
         },
         OtherRulesOn, keepNone, 0},
        {"Ta bort with Lägst above Högst removes none",
         [] {
             OvrigaGruppMedlem[3][20] = 1;
             OvrigaGruppTaBort[20] = 1;
             OvrigaGruppLagst[20] = 3;
             OvrigaGruppHogst[20] = 2;
         },
         OtherRulesOn, keepAll, 243},
        {"a group without members removes nothing",
         [] {
             // Counting no members as 0 would miss the range 4..5 and remove all rows; the group
             // is skipped instead.
             OvrigaGruppKrav[2] = 1;
             OvrigaGruppLagst[2] = 4;
             OvrigaGruppHogst[2] = 5;
         },
         OtherRulesOn, keepAll, 243},
        {"both flags remove every row",
         [] {
             // The range 0..5 holds for each row, so Krav alone would keep them all; Ta bort still
             // removes them, since a row must pass both flags.
             OvrigaGruppMedlem[3][2] = 1;
             OvrigaGruppKrav[2] = OvrigaGruppTaBort[2] = 1;
             OvrigaGruppHogst[2] = 5;
         },
         OtherRulesOn, keepNone, 0},
        {"odd 0 removes the rows with no odd number", [] { OvrigaUdda[0] = 1; }, OtherRulesOn,
         [](const EngineRow& r) { return countOf(r, 2) != 5; }, 242},
        {"odd 5 removes the rows of odd numbers only", [] { OvrigaUdda[5] = 1; }, OtherRulesOn,
         [](const EngineRow& r) { return countOf(r, 2) != 0; }, 243 - 32},
        {"odd 6 and 7 never remove", [] { OvrigaUdda[6] = OvrigaUdda[7] = 1; }, OtherRulesOn, keepAll, 243},
        {"rule 3 Krav removes all", [] { OvrigaPar[3] = 1; }, OtherRulesOn, keepNone, 0},
        {"rule 3 Ta bort removes none", [] { OvrigaPar[3] = 2; }, OtherRulesOn, keepAll, 243},
        {"rule 2 Ta bort removes the rows with two pairs", [] { OvrigaPar[2] = 2; }, OtherRulesOn,
         [](const EngineRow& r) {
             // A number in two or more legs counts as one pair, also when it stands in three or
             // five. Five legs hold at most two pairs, which is why rule 3 under Krav removes
             // everything and under Ta bort nothing.
             int par = 0;
             for (int n = 1; n <= 3; ++n)
                 par += countOf(r, n) >= 2;
             return par < 2;
         },
         -1},
        {"equal 3 removes the rows with a number in exactly three legs", [] { OvrigaLika[3] = 1; }, OtherRulesOn,
         [](const EngineRow& r) {
             // Two numbers cannot both stand in three of five legs, so the rows can be added
             // without overlap: 3 numbers x 10 choices of legs x 4 fillings of the other two = 120
             // removed.
             for (int n = 1; n <= 3; ++n)
                 if (countOf(r, n) == 3)
                     return false;
             return true;
         },
         243 - 3 * 10 * 4},
        {"a pair code of 5 removes nothing", [] { OvrigaPar[1] = 5; }, OtherRulesOn, keepAll, 243},
        {"the switch off leaves every row", [] { OvrigaPar[3] = 1; }, PayoutOn, keepAll, 243},
    };
    for (const Case& f : fall)
        runCase(f);
}

TEST(RowTestFamilies, OtherRulesLikaAndPairsOnFiveDifferentNumbers)
{
    // Five start numbers per leg: 3125 rows, 120 of them with five different numbers.
    auto arrange = [] {
        fiveLegSystem({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}});
    };
    arrange();
    // Flag 1 removes only the rows where no number repeats. A row such as 1, 1, 2, 3, 4 stays,
    // although three of its numbers stand in a single leg.
    OvrigaLika[1] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 3125 - 120);

    arrange();
    OvrigaPar[1] = 2;  // rule 1 Ta bort keeps exactly the rows with five different numbers
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 120);

    arrange();
    OvrigaLika[1] = OvrigaLika[2] = OvrigaLika[3] = OvrigaLika[4] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 5);  // all five equal
    // Added on top of flags 1 to 4 without a new setup, so the five rows that were left now go as
    // well.
    OvrigaLika[5] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 0);

    // The row 1, 2, 1, 3, 4: start number 1 twice, one pair, three odd legs.
    fiveLegSystem({{1}, {2}, {1}, {3}, {4}});
    OvrigaForbjudetAntal[1][2] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 0);
    // The single-row system is not rebuilt between these checks, so each flag is put back to 0
    // before the next is set; otherwise the earlier rule would go on removing the row and hide the
    // result.
    OvrigaForbjudetAntal[1][2] = 0;
    OvrigaPar[2] = 1;  // fewer than two pairs removed
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 0);
    OvrigaPar[2] = 0;
    OvrigaUdda[3] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 0);
    OvrigaUdda[3] = 0;
    // The row has three odd legs, so forbidding four must leave it. This also shows that the flags
    // set earlier no longer act.
    OvrigaUdda[4] = 1;
    countRows(OtherRulesOn);
    EXPECT_EQ(RaderGodkanda, 1);
}

TEST(RowTestFamilies, FamiliesActTogether)
{
    // A row must pass every family that is switched on.
    fiveLegSystem({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    // Each condition removes rows the others would keep. What passes all three has 1 in leg 1 and
    // a 3 in one of the other legs, with the remaining legs all 1 (4 rows) or holding one 2 (12
    // rows).
    startNumberCondition(1, {{1, 1}}, {0});  // leg 1 must be 1
    pointsEqualNumber(1);
    sumCondition(1, 1, 0, 8);        // sum at most 8
    OvrigaForbjudetAntal[3][0] = 1;  // a 3 somewhere
    countRows(ConditionSwitches{true, true, true, false});
    std::set<EngineRow> vantat;
    for (const EngineRow& r : everyRow())
        if (r[1] == 1 && rowSum(r) <= 8 && countOf(r, 3) > 0)
            vantat.insert(r);
    EXPECT_EQ(acceptedSet(RaderGodkanda), vantat);
    // Two empty sets would compare equal, so this makes sure the comparison above was made on real
    // rows.
    EXPECT_FALSE(vantat.empty());
}

}  // namespace
