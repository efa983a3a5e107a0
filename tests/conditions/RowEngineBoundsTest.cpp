// Bounds, roundings and orders of the row engine and the coupon merge that
// decide results: the payout bounds at the ends of their ranges, a number
// group bounded from below only, the percent per horse at exact halves, the
// sort of many codes and the place of a merged coupon. Expected values are
// worked by hand in the comments.

#include "RowEngineFixture.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

std::set<int> startNumbersOfLeg1()
{
    std::set<int> s;
    for (const EngineRow& r : rowsOfCodes(RaderGodkanda))
        s.insert(r[1]);
    return s;
}

TEST(RowEngineBounds, ValidRangesOfThePayoutBounds)
{
    // Leg 1 stakes 66, 33, 1 (sum 100): factors 66, 33, 1. Leg 2 stakes 50, 50
    // with only start number 1 marked: factor 50. Legs 3..5 stakes 1 and 99 with
    // start number 1 marked: factor 1. Q of the three rows: 3300, 1650, 50,
    // estimated payouts 98,484,848 kr, 196,969,697 kr and 6,500,000,000 kr.
    auto arrange = [] {
        fiveLegSystem({{1, 2, 3}, {1}, {1}, {1}, {1}});
        StreckFinns = 1;
        StreckProcent[1][1] = 66;
        StreckProcent[1][2] = 33;
        StreckProcent[1][3] = 1;
        StreckProcent[2][1] = 50;
        StreckProcent[2][2] = 50;
        for (int L = 3; L <= 5; ++L) {
            StreckProcent[L][1] = 1;
            StreckProcent[L][2] = 99;
        }
    };
    struct {
        int32_t lagst, hogst;
        std::set<int> behallna;
    } fall[] = {
        // A lowest bound of 100,000,000 is still active: Qmax = 3250 removes Q 3300.
        {100000000, 100000000, {2, 3}},
        // 100,000,001 is outside 1..100,000,000: no lower bound.
        {100000001, 100000000, {1, 2, 3}},
        // A highest bound of 99,999,999 is active: Qmin = 3250.0000325 removes Q 1650 and 50.
        {0, 99999999, {1}},
        // A highest bound of 0 is outside 1..99,999,999: no upper bound.
        {0, 0, {1, 2, 3}},
    };
    for (auto& f : fall) {
        arrange();
        UtdelningLagst = f.lagst;
        UtdelningHogst = f.hogst;
        const auto r = countRows(ConditionSwitches{false, false, false, true});
        ASSERT_EQ(r.outcome, RowEngineOutcome::Counted);
        EXPECT_EQ(startNumbersOfLeg1(), f.behallna) << f.lagst << ".." << f.hogst;
    }
}

TEST(RowEngineBounds, PointSumBoundsBeyondSixteenBitsDoNotWrap)
{
    // A stored system may carry any 32-bit sum bound. Krav -65,436..65,636
    // holds every row sum (0..1,785); cut to 16 bits both bounds would read
    // as 100 and remove both rows, whose sums are 50 and 150.
    fiveLegSystem({{1, 2}, {1}, {1}, {1}, {1}});
    PoangVillkorSummaAktiv[1] = 1;
    PoangVillkorSummaKrav[1] = 1;
    PoangVillkorSummaLagst[1] = -65436;
    PoangVillkorSummaHogst[1] = 65636;
    PoangVillkorPoang[1][1][1] = 50;
    PoangVillkorPoang[1][2][1] = 150;
    const auto r = countRows(ConditionSwitches{false, true, false, false});
    ASSERT_EQ(r.outcome, RowEngineOutcome::Counted);
    EXPECT_EQ(startNumbersOfLeg1(), (std::set<int>{1, 2}));
}

TEST(RowEngineBounds, ProductBoundsPast2To53BesideTheRowsProducts)
{
    // A product past 2^53 rounds once, at its last factor. The engine decides
    // the last two legs of a row in whole numbers, dividing a condition's
    // bounds by the product of the legs before them. Each case: two rows
    // (leg 5 on start number 1 or 2, every other leg on start number 1, leg
    // 5 walked last and leg 7 before it) whose products lie beyond 2^53, and
    // a Krav bound at or beside a row's product where the quotient taken in
    // doubles falls on the wrong side of a whole number, one case for each
    // side it can fall on for each bound. A row is kept exactly when its
    // product, formed factor by factor in doubles as the row test forms it,
    // lies within the bounds.
    struct {
        int ben[5];   // points of legs 1, 2, 3, 4 and 6
        int ben7;     // points of leg 7
        int ben5[2];  // points of leg 5, start numbers 1 and 2
        double grans;
        bool lagst;  // the bound is the lowest (else the highest)
    } fall[] = {
        {{249, 245, 217, 254, 167}, 187, {243, 166}, 2.5516625121332732e16, true},
        {{161, 237, 167, 153, 239}, 241, {244, 203}, 1.139969168069968e16, true},
        {{241, 231, 182, 197, 241}, 237, {191, 173}, 1.972323404671019e16, false},
        {{187, 237, 229, 207, 189}, 197, {167, 186}, 1.3062920441459426e16, false},
    };
    for (const auto& f : fall) {
        fiveLegSystem({{1}, {1}, {1}, {1}, {1, 2}});
        const int ben[8] = {0, f.ben[0], f.ben[1], f.ben[2], f.ben[3], 0, f.ben[4], f.ben7};
        for (int L : {1, 2, 3, 4, 6, 7})
            PoangVillkorPoang[L][1][1] = static_cast<uint8_t>(ben[L]);
        PoangVillkorPoang[5][1][1] = static_cast<uint8_t>(f.ben5[0]);
        PoangVillkorPoang[5][2][1] = static_cast<uint8_t>(f.ben5[1]);
        PoangVillkorProduktAktiv[1] = 1;
        PoangVillkorProduktKrav[1] = 1;
        PoangVillkorProduktLagstNollor[1] = PoangVillkorProduktHogstNollor[1] = 7;  // the doubles as they stand
        PoangVillkorProduktLagst[1] = f.lagst ? f.grans : 1.0;
        PoangVillkorProduktHogst[1] = f.lagst ? 1e18 : f.grans;
        std::set<int> vantade;
        for (int n = 1; n <= 2; ++n) {
            double p = 1.0;
            for (int L : {1, 2, 3, 4, 6, 7})
                p *= ben[L];
            p *= f.ben5[n - 1];
            ASSERT_GT(p, 9007199254740992.0);
            if (PoangVillkorProduktLagst[1] <= p && p <= PoangVillkorProduktHogst[1])
                vantade.insert(n);
        }
        ASSERT_EQ(countRows(ConditionSwitches{false, true, false, false}).outcome, RowEngineOutcome::Counted);
        std::set<int> behallna;
        for (const EngineRow& r : rowsOfCodes(RaderGodkanda))
            behallna.insert(r[5]);
        EXPECT_EQ(behallna, vantade) << f.grans;
    }
}

TEST(RowEngineBounds, NumberGroupWithOnlyALowerBoundTakesPart)
{
    // Högst at its start value 7 but Lägst above 0: the group takes part.
    // 3^5 rows on start numbers 1..3; 32 have no 1 in a real leg, 80 exactly one.
    struct {
        bool krav;
        int lagst;
        int antal;
    } fall[] = {
        {false, 1, 32},            // Ta bort 1..7: every row with a 1 goes
        {true, 2, 243 - 32 - 80},  // Krav 2..7: at least two real legs on 1
    };
    for (auto& f : fall) {
        fiveLegSystem({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
        OvrigaGruppMedlem[1][6] = 1;
        (f.krav ? OvrigaGruppKrav : OvrigaGruppTaBort)[6] = 1;
        OvrigaGruppLagst[6] = static_cast<uint8_t>(f.lagst);
        ASSERT_EQ(OvrigaGruppHogst[6], 7);
        countRows(ConditionSwitches{false, false, true, false});
        EXPECT_EQ(RaderGodkanda, f.antal) << (f.krav ? "Krav" : "Ta bort");
    }
}

TEST(RowEngineBounds, PercentPerHorseRoundsHalfToEven)
{
    // Rows (leg 1, leg 2): 1 with 1..5, 2 with 1..3. Two coupons, {1} x {1..5}
    // and {2} x {1, 2, 3}; 8 rows. Leg 1: 5/8 = 62.5 % -> 62, 3/8 = 37.5 % -> 38.
    // Leg 2: start numbers 1..3 two rows each (25 %), 4 and 5 one row (12.5 % -> 12).
    initialiseTables();
    const int32_t koder[] = {code({1, 1, 1, 1, 1, 1, 1}), code({1, 2, 1, 1, 1, 1, 1}), code({1, 3, 1, 1, 1, 1, 1}),
                             code({1, 4, 1, 1, 1, 1, 1}), code({1, 5, 1, 1, 1, 1, 1}), code({2, 1, 1, 1, 1, 1, 1}),
                             code({2, 2, 1, 1, 1, 1, 1}), code({2, 3, 1, 1, 1, 1, 1})};
    for (int j = 0; j < 8; ++j)
        RadKoder[j + 1] = koder[j];
    ASSERT_EQ(buildHorseCoupons(8, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    ASSERT_EQ(AntalKuponger, 2);
    EXPECT_EQ(RaderPerHast[1][1], 5);
    EXPECT_EQ(RaderPerHast[1][2], 3);
    EXPECT_EQ(ProcentPerHast[1][1], 62);
    EXPECT_EQ(ProcentPerHast[1][2], 38);
    EXPECT_EQ(ProcentPerHast[2][1], 25);
    EXPECT_EQ(ProcentPerHast[2][4], 12);
    EXPECT_EQ(ProcentPerHast[2][5], 12);
    EXPECT_EQ(ProcentPerHast[6][1], 100);
    EXPECT_EQ(ProcentPerHastGiltig, 1);
}

TEST(RowEngineBounds, ManyCodesSortAscending)
{
    // 15 x 15 x 14 = 3,150 codes, above the plain-sort limit, given in
    // descending order: after the build RadKoder holds them ascending, and the
    // rows, being the whole product, merge into one coupon.
    initialiseTables();
    std::vector<int32_t> koder;
    for (int a = 1; a <= 15; ++a)
        for (int b = 1; b <= 15; ++b)
            for (int c = 1; c <= 14; ++c)
                koder.push_back(code({a, b, c, 1, 1, 1, 1}));
    std::vector<int32_t> fallande = koder;
    std::sort(fallande.rbegin(), fallande.rend());
    const int32_t n = static_cast<int32_t>(koder.size());
    for (int32_t j = 0; j < n; ++j)
        RadKoder[j + 1] = fallande[static_cast<size_t>(j)];
    ASSERT_EQ(buildHorseCoupons(n, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    EXPECT_TRUE(std::equal(koder.begin(), koder.end(), RadKoder + 1));
    ASSERT_EQ(AntalKuponger, 1);
    EXPECT_EQ(RadTabell[1][1], 0x7FFF);
    EXPECT_EQ(RadTabell[3][1], 0x3FFF);
    EXPECT_EQ(RaderPerKupong[1], 3150);
}

TEST(RowEngineBounds, MergedEntryStandsAtItsFirstMembersPlace)
{
    // Rows (leg 1, leg 2): (1, 5), (2, 3), (3, 5), (4, 3). Leg 1 merges last:
    // the group with leg 2 on 5 comes first (its first member is row 1), although
    // its mask (bit 4) is larger than the other group's (bit 2). Both coupons
    // have two rows, so the exchange keeps them in this order.
    initialiseTables();
    RadKoder[1] = code({1, 5, 1, 1, 1, 1, 1});
    RadKoder[2] = code({2, 3, 1, 1, 1, 1, 1});
    RadKoder[3] = code({3, 5, 1, 1, 1, 1, 1});
    RadKoder[4] = code({4, 3, 1, 1, 1, 1, 1});
    ASSERT_EQ(buildHorseCoupons(4, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    ASSERT_EQ(AntalKuponger, 2);
    EXPECT_EQ(RadTabell[1][1], mask({1, 3}));
    EXPECT_EQ(RadTabell[2][1], mask({5}));
    EXPECT_EQ(RadTabell[1][2], mask({2, 4}));
    EXPECT_EQ(RadTabell[2][2], mask({3}));
}

}  // namespace
