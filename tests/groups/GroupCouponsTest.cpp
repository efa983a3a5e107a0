#include "coupons/CouponFees.h"
#include "groups/AbcdConditions.h"
#include "groups/GroupCoupons.h"
#include "groups/WinnersCondition.h"
#include "support/TableMarks.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace sitrel::test {
namespace {

const char* const kodNamn[16] = {"",   "A",  "B",  "C",   "D",   "AB",  "AC",  "AD",
                                 "BC", "BD", "CD", "ABC", "ABD", "ACD", "BCD", "ABCD"};

// Coupon c's group sets of legs first..last, e.g. "A B AB AB AB".
std::string coupon(int c, int first = 1, int last = 5)
{
    std::string s;
    for (int L = first; L <= last; ++L) {
        if (L > first)
            s += ' ';
        s += kodNamn[gruppKupongPlan(L)[c]];
    }
    return s;
}

void pressWinners(int g, int k)
{
    VinnareValtAntal = k;
    ASSERT_TRUE(toggleWinnersCount(g).toggled);
    recountWinnersCondition();
}

TEST(GroupCoupons, OnlyGroupAGivesOneCoupon)
{
    freshTables();
    markedSystem({{{}, {0, 2}, {0, 3}, {0, 1}, {0, 4}, {0, 1}}});
    const GroupCouponResult r = buildGroupCoupons();
    EXPECT_EQ(r.outcome, GroupCouponOutcome::Built);
    EXPECT_EQ(r.selectedRows, 1);
    EXPECT_EQ(r.passes, 8);
    ASSERT_EQ(AntalKuponger, 1);
    EXPECT_EQ(coupon(1, 1, 7), "A A A A A A A");
    EXPECT_EQ(RaderPerKupong[1], 24);
    EXPECT_EQ(RaderISystemet, 24);
    EXPECT_EQ(Kupongavgift, 2.0);
    EXPECT_EQ(Totalpris, 26.0);
}

TEST(GroupCoupons, ThirtyTwoRowsMergeIntoOneCouponInEightPasses)
{
    abSystem();
    std::vector<int32_t> shown;
    const GroupCouponResult r = buildGroupCoupons([&](int32_t n) { shown.push_back(n); });
    EXPECT_EQ(r.passes, 8);
    EXPECT_EQ(shown, (std::vector<int32_t>{32, 16, 8, 4, 2, 1, 1, 1}));
    ASSERT_EQ(AntalKuponger, 1);
    EXPECT_EQ(coupon(1, 1, 7), "AB AB AB AB AB A A");
    EXPECT_EQ(RaderPerKupong[1], 32);
    EXPECT_EQ(RaderISystemet, 32);
    EXPECT_EQ(RaderOreducerat, 32);
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(Totalpris, 34.0);
    EXPECT_EQ(gruppKupongPlan(0)[1], 1);
    EXPECT_EQ(gruppKupongPlan(0)[2], 0);
    // Each horse of a played leg holds half the rows; the fixed legs hold all.
    EXPECT_EQ(RaderPerHast[1][1], 16);
    EXPECT_EQ(RaderPerHast[1][2], 16);
    EXPECT_EQ(ProcentPerHast[3][2], 50);
    EXPECT_EQ(RaderPerHast[6][1], 32);
    EXPECT_EQ(ProcentPerHast[7][1], 100);
    EXPECT_EQ(ProcentPerHastGiltig, 1);
}

// Without the composition " 5  0  0  0" the 31 rows give, before the sort,
// A A A A B; A A A B AB; A A B AB AB; A B AB AB AB; B AB AB AB AB with 1, 2,
// 4, 8 and 16 rows; the sort turns the list round. The same rows go by
// "Nej", by forbidding "0" of column B, or by an ABCD condition forbidding
// five A hits in legs 1..5.
TEST(GroupCoupons, WithoutTheAllAFiveCouponsResultWhicheverFamilyRemovesIt)
{
    const std::vector<std::string> want = {"B AB AB AB AB", "A B AB AB AB", "A A B AB AB", "A A A B AB", "A A A A B"};
    for (int family = 0; family < 3; ++family) {
        SCOPED_TRACE(family);
        abSystem();
        if (family == 0) {
            toggleNej(1);
        } else if (family == 1) {
            pressWinners(2, 0);
        } else {
            for (int L = 1; L <= 5; ++L) {
                AbcdVillkorKlickKod = 10 + L;
                toggleAbcdHit(1);
            }
            AbcdVillkorKlickKod = 5;
            toggleAbcdForbidden(1);
            recountAbcdConditions();
        }
        ASSERT_EQ(RaderUtanTillaggsvillkor, 31);
        const GroupCouponResult r = buildGroupCoupons();
        EXPECT_EQ(r.selectedRows, 31);
        EXPECT_EQ(r.passes, 8);
        ASSERT_EQ(AntalKuponger, 5);
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(coupon(c), want[c - 1]) << "coupon " << c;
            EXPECT_EQ(RaderPerKupong[c], 16 >> (c - 1));
        }
        EXPECT_EQ(RaderISystemet, 31);
        EXPECT_EQ(Kupongavgift, 10.0);
        EXPECT_EQ(Totalpris, 41.0);
    }
}

// Without both " 5  0  0  0" ("Nej") and five B winners (forbidden) 30 rows
// remain. Worked by hand: eight coupons, before the sort A A A A B (1),
// A A A B AB (2), A A B AB AB (4), A B AB AB AB (8), B A AB AB AB (8),
// B B A AB AB (4), B B B A AB (2), B B B B A (1); the exchange sort moves
// them to the order below.
TEST(GroupCoupons, MixedFamiliesByHand)
{
    abSystem();
    toggleNej(1);
    pressWinners(2, 5);
    ASSERT_EQ(RaderUtanTillaggsvillkor, 30);
    const GroupCouponResult r = buildGroupCoupons();
    EXPECT_EQ(r.passes, 8);
    ASSERT_EQ(AntalKuponger, 8);
    const char* want[9] = {"",           "A B AB AB AB", "B A AB AB AB", "A A B AB AB", "B B A AB AB",
                           "A A A B AB", "B B B A AB",   "A A A A B",    "B B B B A"};
    const int32_t rows[9] = {0, 8, 8, 4, 4, 2, 2, 1, 1};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(coupon(c), want[c]) << "coupon " << c;
        EXPECT_EQ(RaderPerKupong[c], rows[c]) << "coupon " << c;
    }
    EXPECT_EQ(Totalpris, 30.0 + 16.0);
}

TEST(GroupCoupons, ThreeGroupsInEveryLegMergeIntoOneCoupon)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}}});
    buildGroupCoupons();
    ASSERT_EQ(AntalKuponger, 1);
    EXPECT_EQ(coupon(1), "ABC ABC ABC ABC ABC");
    EXPECT_EQ(RaderPerKupong[1], 243);
    EXPECT_EQ(Totalpris, 243.0 + 8.0);
}

TEST(GroupCoupons, ExchangeSortKeepsItsOwnOrderForEqualRows)
{
    struct Case {
        std::vector<int32_t> rows;
        std::vector<uint32_t> order;
    };
    for (const Case& c : {Case{{5, 3, 5, 3}, {1, 3, 2, 4}}, Case{{2, 1, 2, 3}, {4, 3, 1, 2}},
                          Case{{1, 2, 4, 8, 8, 4, 2, 1}, {4, 5, 3, 6, 2, 7, 1, 8}}}) {
        const int n = static_cast<int>(c.rows.size());
        std::vector<int32_t> rows(n + 1);
        std::vector<uint32_t> id(n + 1);
        for (int i = 1; i <= n; ++i) {
            rows[i] = c.rows[i - 1];
            id[i] = static_cast<uint32_t>(i);
        }
        exchangeSortByRows(rows.data(), id.data(), n);
        EXPECT_EQ(std::vector<uint32_t>(id.begin() + 1, id.end()), c.order);
    }
}

// Long lists as the row engine's merge makes them (up to 5,500 coupons, few
// or many distinct row counts, ascending runs that exchange at every place)
// against the exchanges written out one comparison at a time.
TEST(GroupCoupons, ExchangeSortOfLongListsMakesEveryExchangeOfThePlainLoops)
{
    std::mt19937 rng(5500);
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int prov = 0; prov < 40; ++prov) {
        SCOPED_TRACE(prov);
        const int n = prov < 4 ? prov : u(2, 5500);
        const int olika = u(1, 4) == 1 ? n + 1 : u(1, 200);
        std::vector<int32_t> rows(n + 1);
        for (int i = 1; i <= n; ++i)
            rows[i] = 1 + u(0, olika - 1) * u(1, 3);
        if (prov % 5 == 0)
            std::sort(rows.begin() + 1, rows.end());  // every later place holds more rows
        std::vector<uint32_t> id(n + 1);
        for (int i = 0; i <= n; ++i)
            id[i] = static_cast<uint32_t>(i);
        std::vector<int32_t> plainRows = rows;
        std::vector<uint32_t> plainId = id;
        for (int p = 1; p < n; ++p)
            for (int q = p + 1; q <= n; ++q)
                if (plainRows[q] > plainRows[p]) {
                    std::swap(plainRows[p], plainRows[q]);
                    std::swap(plainId[p], plainId[q]);
                }
        exchangeSortByRows(rows.data(), id.data(), n);
        ASSERT_EQ(rows, plainRows);
        ASSERT_EQ(id, plainId);
    }
}

TEST(GroupCoupons, FeeBandTopsAreInclusive)
{
    struct Case {
        int32_t rows, fee;
    };
    for (const Case& c : {Case{1, 2}, Case{50, 2}, Case{51, 4}, Case{100, 4}, Case{101, 5}, Case{400, 13},
                          Case{401, 14}, Case{700, 22}, Case{701, 23}, Case{750, 23}, Case{751, 25}, Case{759375, 25}})
        EXPECT_EQ(kupongavgiftForRader(c.rows), c.fee) << c.rows;
}

TEST(GroupCoupons, PriceOfOneCouponAtTheBandEdges)
{
    struct Case {
        std::array<int, 6> a;
        int32_t rows;
        double fee;
    };
    for (const Case& c : {Case{{0, 5, 10, 1, 1, 1}, 50, 2}, Case{{0, 13, 4, 1, 1, 1}, 52, 4},
                          Case{{0, 15, 10, 5, 1, 1}, 750, 23}, Case{{0, 12, 9, 7, 1, 1}, 756, 25}}) {
        freshTables();
        for (int L = 1; L <= 5; ++L)
            markLeg(L, {0, c.a[L]});
        recountUnreducedSystem();
        buildGroupCoupons();
        ASSERT_EQ(AntalKuponger, 1);
        EXPECT_EQ(RaderPerKupong[1], c.rows);
        EXPECT_EQ(Kupongavgift, c.fee);
        EXPECT_EQ(Totalpris, c.rows + c.fee);
    }
}

// The most coupons any selection of group rows can give. The first pass
// merges every group row into the one coupon of its groups in legs 1..6 of
// the build order, so no build ends with more than 4^6 = 4,096 coupons and
// the 5,500 of the bookkeeping tables cannot be passed. A stored system with
// all four groups in all seven legs, keeping only the group rows whose group
// numbers sum to a multiple of 4, reaches 4,096: two such rows never differ
// in one leg only, so nothing merges, and the whole system must be built.
TEST(GroupCoupons, TheLargestPossibleSystemIsBuilt)
{
    freshTables();
    for (int L = 1; L <= 7; ++L) {
        Rank[L] = TRankAvd{};
        for (int g = 1; g <= 4; ++g) {
            Rank[L].Grupp(g) = static_cast<uint8_t>(g);  // start number g in group g
            Rank[L].Med(g, g) = 1;
            Rank[L].Antal(g) = 1;
        }
    }
    for (int i = 1; i <= GruppRadAntal; ++i) {
        int sum = 0;
        for (int L = 1; L <= 7; ++L)
            sum += gruppRadPlan(L)[i];
        gruppRadPlan(GruppRadPlan::IRamen)[i] = sum % 4 == 0 ? 1 : 0;
    }
    RaderUtanTillaggsvillkor = 4096;

    const GroupCouponResult r = buildGroupCoupons();
    EXPECT_EQ(r.outcome, GroupCouponOutcome::Built);
    EXPECT_EQ(r.selectedRows, 4096);
    ASSERT_EQ(AntalKuponger, 4096);
    EXPECT_EQ(RaderPerKupong[4096], 1);
    EXPECT_EQ(KupongMed[4096], 1);
    EXPECT_EQ(KupongMed[4097], 0);
    EXPECT_EQ(AntalValdaKuponger, 4096);
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(Kupongavgift, 4096 * 2.0);
    EXPECT_EQ(Totalpris, 4096 * 3.0);
}

TEST(GroupCoupons, NoSelectedRowBuildsNothing)
{
    abSystem();
    nejOnAll();
    ASSERT_EQ(RaderUtanTillaggsvillkor, 0);
    const GroupCouponResult r = buildGroupCoupons();
    EXPECT_EQ(r.outcome, GroupCouponOutcome::NoRows);
    EXPECT_EQ(AntalKuponger, 0);
    EXPECT_EQ(AntalValdaKuponger, 0);
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(KupongMed[1], 0);
    EXPECT_EQ(Kupongavgift, 0.0);
    EXPECT_EQ(Totalpris, 0.0);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
}

TEST(GroupCoupons, StoredKeepFlagsSurviveWhenAskedFor)
{
    abSystem();
    toggleNej(1);
    KupongMed[2] = 0;
    KupongMed[3] = 1;
    BehallKupongMed = 1;
    buildGroupCoupons();
    EXPECT_EQ(KupongMed[2], 0);
    EXPECT_EQ(KupongMed[3], 1);
    EXPECT_EQ(KupongMed[6], 0);
    EXPECT_EQ(BehallKupongMed, 0);
    EXPECT_EQ(AntalValdaKuponger, 5);  // the list is rebuilt from the flags by the caller

    buildGroupCoupons();  // a build from the main window keeps every coupon
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(KupongMed[c], 1);
    EXPECT_EQ(ValdaKuponger[5], 5);
    EXPECT_EQ(ValdaKuponger[6], 0);
}

TEST(GroupCoupons, BuildOrderPutsFewGroupsFirst)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 1, 1, 1}, {0, 1}}});
    const std::array<int, 8> order = groupBuildOrder();
    EXPECT_EQ(std::vector<int>(order.begin() + 1, order.end()), (std::vector<int>{2, 5, 6, 7, 3, 1, 4}));
}

// Random systems with every family: the coupons cover exactly the selected
// group rows, once each, with their rows; no two coupons could still merge.
TEST(GroupCoupons, CouponsCoverTheSelectedRowsExactlyOnce)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        freshTables();
        for (int L = 1; L <= 5; ++L) {
            std::array<int, 5> counts{};
            for (int g = 1; g <= 4; ++g)
                counts[g] = static_cast<int>(rng() % 3);
            if (counts[1] + counts[2] + counts[3] + counts[4] == 0)
                counts[1 + rng() % 4] = 1;
            markLeg(L, counts);
        }
        recountUnreducedSystem();
        for (int i = 0; i < 3; ++i) {
            VinnareValtAntal = static_cast<int32_t>(2 + rng() % 6);
            toggleWinnersCount(1 + static_cast<int>(rng() % 4));
        }
        recountWinnersCondition();
        const int listed = listedCompositionCount();
        for (int i = 0; i < 2 && listed > 1; ++i)
            toggleNej(1 + static_cast<int>(rng() % listed));
        AbcdVillkorKlickKod = static_cast<int32_t>(10 * (1 + rng() % 4) + 1 + rng() % 5);
        toggleAbcdHit(1);
        AbcdVillkorKlickKod = 1;
        toggleAbcdForbidden(1);
        recountAbcdConditions();

        const GroupCouponResult r = buildGroupCoupons();
        std::set<int> selected;
        for (int i = 1; i <= GruppRadAntal; ++i) {
            const bool pass = gruppRadPlan(9)[i] && gruppRadPlan(10)[i] && gruppRadPlan(11)[i] && gruppRadPlan(12)[i];
            ASSERT_EQ(gruppRadPlan(GruppRadPlan::Vald)[i], pass ? 1 : 0);
            if (pass)
                selected.insert(i);
        }
        ASSERT_EQ(r.selectedRows, static_cast<int>(selected.size()));

        std::multiset<int> covered;
        int64_t rows = 0;
        for (int c = 1; c <= AntalKuponger; ++c) {
            if (c > 1) {
                EXPECT_GE(RaderPerKupong[c - 1], RaderPerKupong[c]);
            }
            rows += RaderPerKupong[c];
            // Expand the coupon into its group rows: index - 1 is the groups in base 4.
            std::vector<int> idx = {1};
            for (int L = 1; L <= 7; ++L) {
                const unsigned set = groupSetOfCode(gruppKupongPlan(L)[c]);
                ASSERT_NE(set, 0u);
                std::vector<int> next;
                for (int base : idx)
                    for (int g = 1; g <= 4; ++g)
                        if (set & (1u << (g - 1)))
                            next.push_back(base + (g - 1) * (1 << (2 * (7 - L))));
                idx = next;
            }
            covered.insert(idx.begin(), idx.end());
            for (int d = c + 1; d <= AntalKuponger; ++d) {
                int differ = 0;
                for (int L = 1; L <= 7; ++L)
                    differ += gruppKupongPlan(L)[c] != gruppKupongPlan(L)[d];
                EXPECT_NE(differ, 1) << "coupons " << c << " and " << d << " could still merge";
            }
        }
        EXPECT_EQ(covered, std::multiset<int>(selected.begin(), selected.end()));
        EXPECT_EQ(rows, RaderUtanTillaggsvillkor);
        if (AntalKuponger > 0) {
            EXPECT_EQ(RaderISystemet, RaderUtanTillaggsvillkor);
            for (int L = 1; L <= 7; ++L) {
                int64_t perLeg = 0;
                for (int h = 1; h <= 15; ++h)
                    perLeg += RaderPerHast[L][h];
                EXPECT_EQ(perLeg, RaderISystemet);
            }
        }
    }
}

}  // namespace
}  // namespace sitrel::test
