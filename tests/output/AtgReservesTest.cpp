// The coupon file's reserves: the shared reserve rule in the cases the file
// meets, and the file's coupons taking exactly that rule.
#include "coupons/Reserves.h"
#include "output/AtgFile.h"
#include "support/StartNumberSets.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::test;

namespace {

using AtgReservesTest = OutputTest;

// An unused reserve is expected as 0, so a lone reserve always stands in R1. A failure is reported
// at the lines in here, which is why callers in loops add a trace.
void expectChoice(const TReservVal& r, int antal, int r1, int r2)
{
    EXPECT_EQ(r.Antal, antal);
    EXPECT_EQ(r.R1, r1);
    EXPECT_EQ(r.R2, r2);
}

TEST_F(AtgReservesTest, NoReservesAndUnknownMode)
{
    for (int L = 1; L <= 7; ++L)
        expectChoice(ValjReserver(L, setOf({1, 2})), 0, 0, 0);
    // A mode outside the known ones gives no reserves, just like the mode without them.
    ReservLage = 7;
    expectChoice(ValjReserver(1, setOf({1})), 0, 0, 0);
}

TEST_F(AtgReservesTest, FixedReservesAsSet)
{
    ReservLage = ReservLageKod::FastaReserver;
    const struct {
        // A lone second value moves up to R1, and a pair of equal values is kept as two. In the
        // case 3 and 9 the reserve 3 is also the marked horse.
        uint8_t f1, f2;
        int antal, r1, r2;
    } cases[] = {{0, 5, 1, 5, 0}, {4, 0, 1, 4, 0}, {0, 0, 0, 0, 0}, {3, 9, 2, 3, 9}, {6, 6, 2, 6, 6}};
    for (const auto& c : cases) {
        FastaReserver[2][1] = c.f1;
        FastaReserver[2][2] = c.f2;
        SCOPED_TRACE(std::to_string(c.f1) + "," + std::to_string(c.f2));
        expectChoice(ValjReserver(2, setOf({3})), c.antal, c.r1, c.r2);
    }
}

TEST_F(AtgReservesTest, ChosenOrder)
{
    ReservLage = ReservLageKod::ValdOrdning;
    expectChoice(ValjReserver(1, setOf({1, 2, 3})), 2, 4, 5);
    // When too few numbers are free, the slots fall back to 14 and 15. With only 7 free it takes
    // R1 and R2 stays 15; with only 15 free, both slots show 15.
    expectChoice(ValjReserver(1, 0x7FFF), 2, 14, 15);
    expectChoice(ValjReserver(1, allBut(7)), 2, 7, 15);
    expectChoice(ValjReserver(1, allBut(15)), 2, 15, 15);
}

TEST_F(AtgReservesTest, NextLowerFollowsThePlaceInTheOrder)
{
    ReservLage = ReservLageKod::NarmastLagre;
    expectChoice(ValjReserver(1, setOf({3, 8})), 2, 9, 10);
    expectChoice(ValjReserver(1, setOf({13})), 2, 14, 15);
    // Only 15 comes after 14, so R2 turns back to 14 even though it is marked.
    expectChoice(ValjReserver(1, setOf({14})), 2, 15, 14);
    expectChoice(ValjReserver(1, setOf({15})), 2, 14, 15);
    expectChoice(ValjReserver(1, setOf({1})), 2, 2, 3);
    expectChoice(ValjReserver(1, 0), 2, 1, 2);
    const uint8_t order[16] = {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int k = 1; k <= 15; ++k)
        ReservOrdning[3][k] = order[k];
    // Start number 5 stands first in this order, so the numbers in the next two places, 1 and 2,
    // follow it; counting by number would give 6 and 7.
    expectChoice(ValjReserver(3, setOf({5})), 2, 1, 2);
}

TEST_F(AtgReservesTest, DamagedOrderReadsNothingOutsideTheLeg)
{
    ReservLage = ReservLageKod::ValdOrdning;
    for (int k = 1; k <= 15; ++k)
        ReservOrdning[4][k] = k <= 3 ? 200 : 0;
    ReservOrdning[4][10] = 6;
    // Only the one start number found is a reserve; the damaged fallback
    // slot gives none (the file writes r1 alone either way).
    expectChoice(ValjReserver(4, setOf({1})), 1, 6, 0);
}

TEST_F(AtgReservesTest, TheFilesCouponsTakeTheSharedRule)
{
    exampleCouponSystem();
    for (TReservLage mode : {ReservLageKod::IngaReserver, ReservLageKod::ValdOrdning, ReservLageKod::FastaReserver,
                             ReservLageKod::NarmastLagre}) {
        // Set before the coupon is filled, because the fill and the direct call below both read
        // this global.
        ReservLage = mode;
        FastaReserver[2][1] = 9;
        const AtgCoupon k = fillAtgCoupon(1);
        bool any = false;
        for (int L = 1; L <= 7; ++L) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " leg " + std::to_string(L));
            const TReservVal r = ValjReserver(L, k.marks[L]);
            expectChoice(k.reserves[L], r.Antal, r.R1, r.R2);
            // Reserves in the pinned legs 6 and 7 are still filled in and compared, but do not
            // count towards reservesWritten.
            any = any || (L <= 5 && r.Antal > 0);
        }
        EXPECT_EQ(k.reservesWritten, any);
    }
}

}  // namespace
