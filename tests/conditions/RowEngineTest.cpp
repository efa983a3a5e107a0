// The engine around the row test: enumeration order, count mode, the polls
// and the abort, the bound-text error, and the builds that must leave no
// system behind.

#include "support/ZeroSumStakes.h"
#include "RowEngineFixture.h"

#include <string>

using namespace sitrel;
using namespace sitrel::test;

namespace {

const ConditionSwitches NoSwitches{};
const ConditionSwitches StartNumbersOn{true, false, false, false};
const ConditionSwitches OtherRulesOn{false, false, true, false};

// A built coupon system from before, so a later failure can be seen to drop it.
void earlierSystem()
{
    KupongsystemFinns = 1;
    ProcentPerHastGiltig = 1;
    EnkelraderFinns = 0;
    RaderISystemet = 77;
    RaderOreducerat = 77;
}

void expectNoSystem()
{
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    EXPECT_EQ(RaderISystemet, 0);
    EXPECT_EQ(RaderOreducerat, 0);
}

TEST(RowEngine, OrderByTheNumberOfMarkedHorses)
{
    fiveLegSystem({{1, 2, 3}, {1}, {1, 2}, {4, 5, 6, 7}, {1}});
    const auto o = enumerationOrder();
    // Leg 2 and 5 have one horse, then the pinned legs, then 3, 1, 4.
    EXPECT_EQ((std::array<int, 8>{0, 2, 5, 6, 7, 3, 1, 4}), o);
}

TEST(RowEngine, RowsAreAcceptedInGroupRowAndOdometerOrder)
{
    // Leg 1: 1 in A, 2 in B; leg 2: 3 and 4 in A. Group rows by ascending index
    // (leg 7 fastest, so the group of leg 1 is the slowest): A before B in leg 1.
    initialiseTables();
    markStartNumber(1, 2, 2);
    markStartNumber(1, 1, 1);
    markLeg(2, {4, 3});
    for (int L = 3; L <= 5; ++L)
        markStartNumber(L, 1);
    countFrame();
    countRows(NoSwitches);
    ASSERT_EQ(RaderGodkanda, 4);
    const auto rader = rowsOfCodes(4);
    EXPECT_EQ(rader[0][1], 1);
    EXPECT_EQ(rader[0][2], 3);
    EXPECT_EQ(rader[1][1], 1);
    EXPECT_EQ(rader[1][2], 4);
    EXPECT_EQ(rader[2][1], 2);
    EXPECT_EQ(rader[2][2], 3);
    EXPECT_EQ(rader[3][1], 2);
    // Field 1 holds the leg with the fewest horses (leg 3), field 7 the most (leg 2 ties
    // with leg 1 at two and comes after it).
    EXPECT_EQ(RadKoder[1], 0x1111113);
}

TEST(RowEngine, CountModeWithoutSwitchesGivesTheRowsAfterTheGroupConditions)
{
    initialiseTables();
    markLeg(1, {1, 2});
    markLeg(1, {3}, 2);
    markLeg(2, {1, 2}, 1);
    markLeg(2, {3, 4}, 3);
    for (int L = 3; L <= 5; ++L)
        markLeg(L, {1, 2});
    countFrame();
    // Leave out every group row with leg 1 in B (composition "Nej", plane 11).
    uint8_t* p11 = gruppRadPlan(GruppRadPlan::InteNej);
    for (int i = 1; i <= GruppRadAntal; ++i)
        if (gruppRadPlan(1)[i] == 2)
            p11[i] = 0;
    earlierSystem();
    const auto r = countRows(NoSwitches);
    EXPECT_EQ(r.outcome, RowEngineOutcome::Counted);
    EXPECT_EQ(RaderGodkanda, 2 * 4 * 8);
    EXPECT_EQ(ByggKuponger, 0);
    // Count mode leaves the built system as it was.
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(RaderISystemet, 77);
    // Vald is written for every group row.
    int valda = 0;
    for (int i = 1; i <= GruppRadAntal; ++i)
        valda += gruppRadPlan(GruppRadPlan::Vald)[i];
    EXPECT_EQ(valda, 1 * 2 * 1 * 1 * 1);  // legs 1..5 groups: A; A or C; A; A; A
}

TEST(RowEngine, PollAtEvery400thAcceptedRow)
{
    fiveLegSystem(
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}, {1}});
    std::vector<int32_t> vid;
    countRows(NoSwitches, [&](RowEnginePhase s, int32_t n) {
        EXPECT_EQ(s, RowEnginePhase::Enumeration);
        vid.push_back(n);
        return false;
    });
    EXPECT_EQ(RaderGodkanda, 1000);
    EXPECT_EQ(vid, (std::vector<int32_t>{0, 400, 800}));
}

TEST(RowEngine, StopAtTheFirstPollCountsNoRow)
{
    fiveLegSystem({{1, 2}, {1, 2}, {1}, {1}, {1}});
    RaderGodkanda = 12345;
    earlierSystem();
    EnkelraderFinns = 1;
    const auto r = countRows(NoSwitches, [](RowEnginePhase, int32_t) { return true; });
    EXPECT_EQ(r.outcome, RowEngineOutcome::Stopped);
    EXPECT_EQ(r.accepted, 0);
    EXPECT_EQ(RaderGodkanda, 12345);  // written only when the enumeration ends
    expectNoSystem();                 // also in count mode
    EXPECT_EQ(EnkelraderFinns, 0);
}

TEST(RowEngine, StopAtAChosenPollKeepsTheRowsAccepted)
{
    fiveLegSystem(
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}, {1}});
    int polls = 0;
    const auto r = buildRows(NoSwitches, [&](RowEnginePhase, int32_t) { return ++polls == 2; });
    EXPECT_EQ(r.outcome, RowEngineOutcome::Stopped);
    EXPECT_EQ(r.accepted, 400);
    // The first 400 rows in odometer order are there.
    const auto rader = rowsOfCodes(400);
    EXPECT_EQ(rader[399][1], 4);
    expectNoSystem();
}

TEST(RowEngine, PollsBetweenTheSortPhases)
{
    // 2,000 rows: one poll after the plain sort; 3,000 rows: five polls around
    // the distribution phases. A stop at the last of them still drops the build.
    struct {
        std::initializer_list<int> ben4;
        int32_t rader;
        int sorteringspoller;
    } fall[] = {{{1, 2}, 2000, 1}, {{1, 2, 3}, 3000, 5}};
    for (auto& f : fall) {
        const std::initializer_list<int> tio = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        fiveLegSystem({tio, tio, tio, f.ben4, {1}});
        int sortering = 0;
        int32_t antal = 0;
        const auto r1 = buildRows(NoSwitches, [&](RowEnginePhase s, int32_t n) {
            if (s == RowEnginePhase::Sorting) {
                ++sortering;
                antal = n;
            }
            return false;
        });
        EXPECT_EQ(r1.outcome, RowEngineOutcome::Built);
        EXPECT_EQ(RaderGodkanda, f.rader);
        EXPECT_EQ(antal, f.rader);
        EXPECT_EQ(sortering, f.sorteringspoller);

        int kvar = f.sorteringspoller;
        const auto r = buildRows(
            NoSwitches, [&](RowEnginePhase s, int32_t) { return s == RowEnginePhase::Sorting && --kvar == 0; });
        EXPECT_EQ(r.outcome, RowEngineOutcome::Stopped);
        EXPECT_EQ(RaderGodkanda, f.rader);  // the enumeration had ended
        expectNoSystem();
    }
}

TEST(RowEngine, BoundTextThatIsNoIntegerStopsAfterTheFirstSteps)
{
    for (const char* text : {"", "abc", "1a", " ", "99999999999"}) {
        SCOPED_TRACE(text);
        fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
        GruppvillkorGransText[3] = text;  // E2H, group 2 not even active
        PoangVillkorProduktHogstNollor[1] = 3;
        PoangVillkorProduktHogstTal[1] = 2;
        gruppRadPlan(GruppRadPlan::Vald)[1] = 0;
        RaderGodkanda = 99;
        EXPECT_THROW(countRows(NoSwitches), InvalidInteger);
        EXPECT_EQ(PoangVillkorProduktHogst[1], 2000.0);     // step 5 ran
        EXPECT_EQ(gruppRadPlan(GruppRadPlan::Vald)[1], 1);  // step 7 ran (row 1 is all A)
        EXPECT_EQ(RaderGodkanda, 99);                       // nothing else
    }
    fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
    GruppvillkorGransText[0] = " +7";
    GruppvillkorGransText[1] = "-0";
    EXPECT_NO_THROW(countRows(NoSwitches));
}

TEST(RowEngine, BuildWithoutAnAcceptedRowLeavesNoSystem)
{
    // An earlier build is still flagged (the group-condition window drops nothing);
    // a build that accepts no row must not leave it standing.
    fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
    GruppvillkorAktiv[1] = 1;
    GruppvillkorGransText[0] = "1";
    earlierSystem();
    const auto r = buildRows(StartNumbersOn);
    EXPECT_EQ(r.outcome, RowEngineOutcome::NoRows);
    EXPECT_EQ(RaderGodkanda, 0);
    EXPECT_EQ(ByggKuponger, 0);
    expectNoSystem();
}

TEST(RowEngine, PinnedLegsWithoutNumber1FailTheOtherRules)
{
    // A loaded file may mark start number 2 in leg 6; the other rules count
    // start number 1 of legs 6 and 7 away and would index below their table.
    // The rows come as leg 3 = 1, 4 and leg 6 = 1, 2; the last one (4, 2)
    // holds start number 1 in leg 7 alone and ends the run, in both modes,
    // with no rule ticked and with a rule that tests every row.
    for (const bool medRegel : {false, true}) {
        for (const bool bygg : {true, false}) {
            SCOPED_TRACE(testing::Message() << "rule " << medRegel << " build " << bygg);
            fiveLegSystem({{2}, {3}, {1, 4}, {5}, {6}});
            markStartNumber(6, 2);
            countFrame();
            OvrigaForbjudetAntal[15][3] = medRegel ? 1 : 0;  // no row holds 15 at all
            earlierSystem();
            const auto r = bygg ? buildRows(OtherRulesOn) : countRows(OtherRulesOn);
            EXPECT_EQ(r.outcome, RowEngineOutcome::Failed);
            EXPECT_EQ(r.accepted, 3);
            const auto rader = rowsOfCodes(3);
            EXPECT_EQ(rader[0][3] * 10 + rader[0][6], 11);
            EXPECT_EQ(rader[1][3] * 10 + rader[1][6], 12);
            EXPECT_EQ(rader[2][3] * 10 + rader[2][6], 41);
            expectNoSystem();
            EXPECT_EQ(EnkelraderFinns, 0);
        }
    }
    // Without the other rules the same marks build normally.
    const auto r2 = buildRows(StartNumbersOn);
    EXPECT_EQ(r2.outcome, RowEngineOutcome::Built);
    EXPECT_EQ(RaderGodkanda, 4);
}

TEST(RowEngine, MoreRowsThanTheTablesHoldIsAnError)
{
    // Legs 6 and 7 with fifteen start numbers each (only from a damaged file):
    // far more rows than RadKoder holds.
    initialiseTables();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            if (!(L >= 6 && n == 1))
                markStartNumber(L, n);
    countFrame();
    earlierSystem();
    const auto r = countRows(NoSwitches);
    EXPECT_EQ(r.outcome, RowEngineOutcome::Failed);
    EXPECT_EQ(r.accepted, MaxRader);
    expectNoSystem();
}

// A leg whose stakes sum to 0 or less has no stake factors, as in the
// single-row builders and the win chances.
TEST(RowEngine, ALegWhoseStakesSumToZeroHasNoStakeFactors)
{
    for (const ZeroSumStakes& c : ZeroSumStakeCases) {
        SCOPED_TRACE(c.leg1);
        fiveLegSystem({{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}});
        setZeroSumStakes(c);
        const auto all = countRows(NoSwitches);
        EXPECT_EQ(all.outcome, RowEngineOutcome::Counted);
        EXPECT_EQ(all.accepted, 32);
        const auto r = countRows({false, false, false, true});
        EXPECT_EQ(r.outcome, RowEngineOutcome::Counted);
        EXPECT_EQ(r.accepted, keptByZeroSumPayout(c));
        for (const EngineRow& row : rowsOfCodes(r.accepted))
            EXPECT_FALSE(removedByZeroSumPayout(c, row));
    }
}

// Each run writes the product bounds from their whole numbers and zeros, and
// tests the rows against them: a bound past 32 bits at 3 zeros is the whole
// number times 1,000, not what 32 bits would wrap it to. Every row's product
// is 1 here.
TEST(RowEngine, ProductBoundsAreWrittenFromTheirWholeNumbersAndZeros)
{
    struct Case {
        int32_t number, zeros;
        double bound;
        int32_t accepted;  // under Krav from 1 to the bound
    };
    for (const Case& c : {Case{100, 12, 1e14, 32}, Case{3000000, 3, 3e9, 32}, Case{2147483647, 3, 2147483647e3, 32},
                          Case{-1, 3, -1000.0, 0}, Case{7, 7, 5e20, 32}}) {
        SCOPED_TRACE(c.number);
        fiveLegSystem({{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}});
        PoangVillkorProduktAktiv[1] = 1;
        PoangVillkorProduktKrav[1] = 1;
        PoangVillkorProduktLagstTal[1] = 1;
        PoangVillkorProduktLagstNollor[1] = 0;
        PoangVillkorProduktHogstTal[1] = c.number;
        PoangVillkorProduktHogstNollor[1] = c.zeros;
        PoangVillkorProduktHogst[1] = 5e20;  // kept for a count of zeros the editor does not offer
        const auto r = countRows({false, true, false, false});
        EXPECT_EQ(PoangVillkorProduktHogst[1], c.bound);
        EXPECT_EQ(PoangVillkorProduktLagst[1], 1.0);
        EXPECT_EQ(r.accepted, c.accepted);
    }
}

TEST(RowEngine, OddTableValuesDoNotCrash)
{
    // Values no editor writes, as a damaged file could bring them: every
    // family on, nothing read outside its table.
    fiveLegSystem({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    Rank[1][0][9] = 7;  // a group byte no marking writes
    for (int c = 1; c <= MaxVillkor; ++c) {
        for (int L = 0; L <= 7; ++L)
            for (int n = 0; n <= 15; ++n) {
                StartnrVillkorMarkering[L][n][c] = static_cast<uint8_t>((c + L + n) % 3);
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(255 - c - n);
            }
        for (int k = 0; k <= 7; ++k)
            StartnrVillkorForbjudet[k][c] = static_cast<uint8_t>((c * k) % 4);
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = c % 3;
        PoangVillkorProduktKrav[c] = c % 3;
        PoangVillkorSummaLagst[c] = -2147483647 - 1;
        PoangVillkorSummaHogst[c] = 2147483647;
        PoangVillkorProduktHogstTal[c] = 2147483647;
        PoangVillkorProduktHogstNollor[c] = c % 13;
        GruppvillkorMedlem[1 + c % 3][c] = 1;
    }
    GruppvillkorAktiv[1] = GruppvillkorAktiv[2] = GruppvillkorAktiv[3] = 1;
    GruppvillkorGransText[0] = "999";
    for (int n = 1; n <= 15; ++n)
        for (int m = 0; m <= 7; ++m)
            OvrigaForbjudetAntal[n][m] = static_cast<uint8_t>(m == 7 ? 1 : 3);
    for (int g = 1; g <= 20; ++g) {
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppLagst[g] = 255;
        OvrigaGruppHogst[g] = 255;
    }
    OvrigaLika[7] = 1;
    OvrigaUdda[7] = 1;
    OvrigaPar[1] = -1;
    StreckFinns = 1;
    StreckProcent[1][1] = 2147483647;
    UtdelningLagst = 1;
    UtdelningHogst = 1;
    const auto r = buildRows(ConditionSwitches{true, true, true, true});
    EXPECT_NE(r.outcome, RowEngineOutcome::Failed);
}

}  // namespace
