// The horse-coupon merge and the bookkeeping after it, on fixtures small
// enough to write the coupons out by hand.

#include "coupons/CouponFees.h"
#include "RowEngineFixture.h"

#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

void expectCoupon(int c, std::array<std::initializer_list<int>, 5> ben, int32_t rader)
{
    SCOPED_TRACE(c);
    EXPECT_EQ(RadTabell[0][c], 1);
    for (int L = 1; L <= 5; ++L)
        EXPECT_EQ(RadTabell[L][c], mask(ben[L - 1])) << "leg " << L;
    EXPECT_EQ(RadTabell[6][c], 1);
    EXPECT_EQ(RadTabell[7][c], 1);
    EXPECT_EQ(RaderPerKupong[c], rader);
}

TEST(HorseCoupons, OneRowGivesOneCoupon)
{
    fiveLegSystem({{3}, {1}, {7}, {2}, {15}});
    const auto r = buildRows(ConditionSwitches{true, false, false, false});
    ASSERT_EQ(r.outcome, RowEngineOutcome::Built);
    EXPECT_EQ(AntalKuponger, 1);
    expectCoupon(1, {{{3}, {1}, {7}, {2}, {15}}}, 1);
    EXPECT_EQ(Kupongavgift, 2.0);
    EXPECT_EQ(Totalpris, 3.0);
    EXPECT_EQ(ProcentPerHast[1][3], 100);
    EXPECT_EQ(ProcentPerHast[5][15], 100);
    EXPECT_EQ(ProcentPerHast[6][1], 100);
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(ProcentPerHastGiltig, 1);
    EXPECT_EQ(KupongTyp, 0);
}

TEST(HorseCoupons, TheLegWithMostHorsesMergesFirst)
{
    // Leg 1 {1, 2}, leg 2 {3, 4, 5}; accepted (1,3), (1,4), (2,3). Leg 2 is merged
    // first: {1}x{3,4} and {2}x{3}; leg 1 then merges nothing.
    fiveLegSystem({{1, 2}, {3, 4, 5}, {1}, {1}, {1}});
    // Condition 1: leg 1 nr 2 with leg 2 nr 4 or 5 (two hits) goes.
    StartnrVillkorMarkering[1][2][1] = StartnrVillkorMarkering[2][4][1] = StartnrVillkorMarkering[2][5][1] = 1;
    StartnrVillkorForbjudet[2][1] = 1;
    // Condition 2: leg 2 nr 5 goes.
    StartnrVillkorMarkering[2][5][2] = 1;
    StartnrVillkorForbjudet[1][2] = 1;
    for (int c : {1, 2})
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    const auto r = buildRows(ConditionSwitches{true, false, false, false});
    ASSERT_EQ(r.outcome, RowEngineOutcome::Built);
    EXPECT_EQ(RaderGodkanda, 3);
    ASSERT_EQ(AntalKuponger, 2);
    expectCoupon(1, {{{1}, {3, 4}, {1}, {1}, {1}}}, 2);
    expectCoupon(2, {{{2}, {3}, {1}, {1}, {1}}}, 1);
    EXPECT_EQ(Kupongavgift, 4.0);
    EXPECT_EQ(Totalpris, 7.0);
    EXPECT_EQ(RaderPerHast[1][1], 2);
    EXPECT_EQ(RaderPerHast[1][2], 1);
    EXPECT_EQ(RaderPerHast[2][3], 2);
    EXPECT_EQ(RaderPerHast[2][4], 1);
    EXPECT_EQ(RaderPerHast[6][1], 3);
    EXPECT_EQ(ProcentPerHast[1][1], 67);
    EXPECT_EQ(ProcentPerHast[1][2], 33);
    EXPECT_EQ(ProcentPerHast[2][5], 0);
    EXPECT_EQ(ProcentPerHast[7][1], 100);
    EXPECT_EQ(AntalValdaKuponger, 2);
    EXPECT_EQ(ValdaKuponger[1], 1);
    EXPECT_EQ(ValdaKuponger[2], 2);
    EXPECT_EQ(ValdaKuponger[3], 0);
    EXPECT_EQ(RaderISystemet, 3);
    EXPECT_EQ(RaderOreducerat, 3);
}

TEST(HorseCoupons, AllRowsGiveTheMarksAsOneCoupon)
{
    fiveLegSystem({{1, 4, 9}, {2, 3}, {1, 2, 3, 4, 5, 6, 7}, {11}, {12, 15}});
    AbcSparadeTal[5] = 9;
    const auto r = buildRows(ConditionSwitches{false, true, false, false});
    ASSERT_EQ(r.outcome, RowEngineOutcome::Built);
    ASSERT_EQ(AntalKuponger, 1);
    expectCoupon(1, {{{1, 4, 9}, {2, 3}, {1, 2, 3, 4, 5, 6, 7}, {11}, {12, 15}}}, 3 * 2 * 7 * 2);
    EXPECT_EQ(AbcSparadeTal[5], 0);
    EXPECT_EQ(RaderPerHast[3][4], 12);
    EXPECT_EQ(ProcentPerHast[3][4], 14);  // 100/7 = 14.29
    EXPECT_EQ(ProcentPerHast[1][9], 33);
}

TEST(HorseCoupons, RowsThatDifferInOneOrTwoLegs)
{
    struct {
        std::vector<int32_t> koder;
        int kuponger;
    } fall[] = {
        {{code({1, 1, 1, 1, 1, 1, 1}), code({1, 2, 1, 1, 1, 1, 1})}, 1},
        {{code({1, 1, 1, 1, 1, 1, 1}), code({2, 2, 1, 1, 1, 1, 1})}, 2},
        {{code({3, 1, 1, 1, 1, 1, 1}), code({1, 1, 1, 1, 1, 1, 1}), code({2, 1, 1, 1, 1, 1, 1})}, 1},
    };
    for (auto& f : fall) {
        initialiseTables();
        for (size_t j = 0; j < f.koder.size(); ++j)
            RadKoder[j + 1] = f.koder[j];
        const auto r = buildHorseCoupons(static_cast<int32_t>(f.koder.size()), IdentityOrder, {});
        EXPECT_EQ(r.outcome, RowEngineOutcome::Built);
        EXPECT_EQ(AntalKuponger, f.kuponger);
    }
}

// Four coupons in merge order with rows a, b, c, d: leg 1 keeps them apart and
// in order, leg 2 gives the rows, leg 3 stops coupons 1 and 3 from merging.
void fourCoupons(int a, int b, int c, int d)
{
    initialiseTables();
    int32_t n = 0;
    const int rader[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k)
        for (int s = 1; s <= rader[k]; ++s)
            RadKoder[++n] = code({k + 1, s, k + 1, 1, 1, 1, 1});
    ASSERT_EQ(buildHorseCoupons(n, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    ASSERT_EQ(AntalKuponger, 4);
}

TEST(HorseCoupons, CouponOrderAfterTheExchangeSort)
{
    fourCoupons(5, 3, 5, 3);
    // first 5, second 5, first 3, second 3
    EXPECT_EQ(RadTabell[1][1], mask({1}));
    EXPECT_EQ(RadTabell[1][2], mask({3}));
    EXPECT_EQ(RadTabell[1][3], mask({2}));
    EXPECT_EQ(RadTabell[1][4], mask({4}));

    fourCoupons(2, 1, 2, 3);
    // 3, 2 (the third), 2 (the first), 1
    EXPECT_EQ(RadTabell[1][1], mask({4}));
    EXPECT_EQ(RadTabell[1][2], mask({3}));
    EXPECT_EQ(RadTabell[1][3], mask({1}));
    EXPECT_EQ(RadTabell[1][4], mask({2}));
    EXPECT_EQ(RaderPerKupong[1], 3);
    EXPECT_EQ(RaderPerKupong[4], 1);
    EXPECT_EQ(RadTabell[2][1], mask({1, 2, 3}));
}

TEST(HorseCoupons, CouponFees)
{
    struct {
        int32_t rader, avgift;
    } fall[] = {{1, 2},
                {50, 2},
                {51, 4},
                {100, 4},
                {101, 5},
                {400, 13},
                {401, 14},
                {700, 22},
                {701, 23},
                {750, 23},
                {751, 25},
                {759375, 25},
                // one row inside each band between the tops above
                {175, 7},
                {225, 8},
                {275, 10},
                {325, 11},
                {475, 16},
                {525, 17},
                {575, 19},
                {625, 20},
                {675, 22}};
    for (auto& f : fall)
        EXPECT_EQ(kupongavgiftForRader(f.rader), f.avgift) << f.rader;
}

TEST(HorseCoupons, KeepingCouponsKeepsTheFlags)
{
    fourCoupons(1, 1, 1, 1);
    // A loader's stored flags: coupon 2 left out, stray flags beyond the coupons.
    KupongMed[2] = 0;
    KupongMed[5] = 1;
    KupongMed[4000] = 1;
    BehallKupongMed = 1;
    ASSERT_EQ(buildHorseCoupons(4, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    EXPECT_EQ(KupongMed[1], 1);
    EXPECT_EQ(KupongMed[2], 0);
    EXPECT_EQ(KupongMed[5], 0);
    EXPECT_EQ(KupongMed[4000], 0);
    EXPECT_EQ(BehallKupongMed, 0);
    EXPECT_EQ(AntalValdaKuponger, 4);  // the list names every coupon until the loader recounts
    EXPECT_EQ(ValdaKuponger[2], 2);

    // Without the keep request every coupon is played.
    ASSERT_EQ(buildHorseCoupons(4, IdentityOrder, {}).outcome, RowEngineOutcome::Built);
    EXPECT_EQ(KupongMed[2], 1);
}

// n single rows of which no two agree in six of the seven legs: a check digit in
// leg 5 over legs 1..4 (a Latin hypercube), so no stage merges anything.
void unmergeableCodes(int32_t n)
{
    int32_t j = 0;
    for (int a = 0; a < 15 && j < n; ++a)
        for (int b = 0; b < 15 && j < n; ++b)
            for (int c = 0; c < 15 && j < n; ++c)
                for (int d = 0; d < 15 && j < n; ++d)
                    RadKoder[++j] = code({a + 1, b + 1, c + 1, d + 1, (a + b + c + d) % 15 + 1, 1, 1});
}

TEST(HorseCoupons, LimitAt5500Coupons)
{
    initialiseTables();
    unmergeableCodes(5500);
    auto r = buildHorseCoupons(5500, IdentityOrder, {});
    ASSERT_EQ(r.outcome, RowEngineOutcome::Built);
    EXPECT_EQ(AntalKuponger, 5500);
    EXPECT_EQ(KupongMed[5500], 1);
    EXPECT_EQ(ValdaKuponger[5500], 5500);
    EXPECT_EQ(Kupongavgift, 11000.0);
    // Equal rows: the exchange never swaps, the coupons stay in code order.
    EXPECT_EQ(RadTabell[1][1], 1);
    EXPECT_EQ(RadTabell[5][1], 1);
    EXPECT_EQ(RadTabell[4][2], 2);

    unmergeableCodes(5501);
    r = buildHorseCoupons(5501, IdentityOrder, {});
    EXPECT_EQ(r.outcome, RowEngineOutcome::TooManyCoupons);
    EXPECT_EQ(r.coupons, 5501);
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(AntalKuponger, 5500);  // the bookkeeping keeps what it held
    EXPECT_STREQ(TextTooManyCoupons, "Över 5 500 kuponger.  AVBRYT!");
}

TEST(HorseCoupons, InvalidCodesGiveAnError)
{
    for (int32_t felkod : {0, -5, 0x10000000, code({1, 1, 1, 0, 1, 1, 1})}) {
        initialiseTables();
        KupongsystemFinns = 1;
        RadKoder[1] = code({1, 1, 1, 1, 1, 1, 1});
        RadKoder[2] = felkod;
        EXPECT_EQ(buildHorseCoupons(2, IdentityOrder, {}).outcome, RowEngineOutcome::Failed) << felkod;
        EXPECT_EQ(KupongsystemFinns, 0);
    }
    EXPECT_STREQ(TextSomethingWentWrong, "Något blev FEL!   AVBRYT!");
}

}  // namespace
