// Rules of the group system that decide results but are easy to get subtly
// wrong: how the per-horse shares of a group-coupon system are rounded, and
// that the pinned legs 6 and 7 score ABCD hits like the played legs.

#include "groups/AbcdConditions.h"
#include "groups/GroupCoupons.h"
#include "support/TableMarks.h"

namespace sitrel::test {
namespace {

// Eight A horses in leg 1, one horse in legs 2..5: one coupon of 8 rows, and
// each horse of leg 1 holds 1 of the 8 rows, 12.5 %, which rounds to the even
// 12 (rounding halves up would give 13).
TEST(GroupCouponShares, ExactHalfRoundsToEven)
{
    freshTables();
    markedSystem({{{}, {0, 8}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}});
    buildGroupCoupons();
    ASSERT_EQ(AntalKuponger, 1);
    ASSERT_EQ(RaderPerKupong[1], 8);
    for (int h = 1; h <= 8; ++h) {
        EXPECT_EQ(RaderPerHast[1][h], 1) << h;
        EXPECT_EQ(ProcentPerHast[1][h], 12) << h;
    }
    EXPECT_EQ(ProcentPerHast[1][9], 0);
    EXPECT_EQ(ProcentPerHast[2][1], 100);
    EXPECT_EQ(ProcentPerHastGiltig, 1);
}

// A and B with one horse each in legs 1..5, the composition with five A
// winners set to "Nej": 31 rows in five coupons (16, 8, 4, 2 and 1 rows).
// In every played leg the A horse holds 8 + 4 + 2 + 1 = 15 rows and the B
// horse 16: 1500 / 31 = 48.39 gives 48 and 1600 / 31 = 51.61 gives 52 (not
// the 51 of a cut-off quotient).
TEST(GroupCouponShares, UnevenSharesRoundToTheNearest)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    toggleNej(1);
    buildGroupCoupons();
    ASSERT_EQ(AntalKuponger, 5);
    ASSERT_EQ(RaderISystemet, 31);
    for (int L = 1; L <= 5; ++L) {
        SCOPED_TRACE(L);
        EXPECT_EQ(RaderPerHast[L][1], 15);
        EXPECT_EQ(RaderPerHast[L][2], 16);
        EXPECT_EQ(ProcentPerHast[L][1], 48);
        EXPECT_EQ(ProcentPerHast[L][2], 52);
    }
    EXPECT_EQ(RaderPerHast[6][1], 31);
    EXPECT_EQ(ProcentPerHast[7][1], 100);
}

// A condition that ticks A in leg 1 and A in the pinned leg 6 (as a loaded
// file may) and forbids one hit. Every group row in the frame has A in leg 6,
// so its hits are 1 plus one when leg 1 is A: the rows with B in leg 1 go.
// Row 1 (A everywhere) has two hits and stays; row 4097 (B in leg 1, A
// elsewhere) has one hit, from leg 6 alone, and goes.
TEST(AbcdPinnedLegs, PinnedLegsScoreHitsLikeThePlayedLegs)
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
    AbcdVillkorKlickKod = 11;
    toggleAbcdHit(1);
    AbcdVillkorKlickKod = 16;
    const AbcdHitToggle t = toggleAbcdHit(1);
    EXPECT_EQ(t.legsInUse, 2);
    EXPECT_EQ(abcdCountState(1, 2), SelectorState::Allowed);
    EXPECT_EQ(abcdCountState(1, 3), SelectorState::Impossible);
    recountAbcdConditions();
    AbcdVillkorKlickKod = 1;
    ASSERT_TRUE(toggleAbcdForbidden(1));
    recountAbcdConditionsKeepCount();

    const uint8_t* ok = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    EXPECT_EQ(ok[1], 1);
    EXPECT_EQ(ok[4097], 0);
    EXPECT_EQ(RaderUtanTillaggsvillkor, 16);
}

}  // namespace
}  // namespace sitrel::test
