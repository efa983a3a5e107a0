// The coupon file's reserve choice against the reference rule's cases.
#include <gtest/gtest.h>

#include "OutputFixture.h"
#include "output/ReserveChoice.h"

using namespace sitrel;
using namespace sitrel::test;

namespace {

using ReserveChoiceTest = OutputTest;

PlayedSet setOf(std::initializer_list<int> numbers)
{
    return static_cast<PlayedSet>(maskOf(numbers));
}

// Number n sits at bit n - 1, so n = 7 clears 0x40 and leaves 0x7FBF. Keep n within 1..15; n = 0
// would shift by a negative count.
PlayedSet allBut(int n)
{
    return static_cast<PlayedSet>(0x7FFF & ~(1 << (n - 1)));
}

void expectChoice(const ReserveChoice& r, int antal, int r1, int r2)
{
    EXPECT_EQ(r.Antal, antal);
    EXPECT_EQ(r.R1, r1);
    EXPECT_EQ(r.R2, r2);
}

TEST_F(ReserveChoiceTest, NoReservesAndUnknownMode)
{
    for (int L = 1; L <= 7; ++L)
        expectChoice(couponFileReserves(L, setOf({1, 2})), 0, 0, 0);
    // A mode outside the named codes must also give zero reserves.
    ReservLage = 7;
    expectChoice(couponFileReserves(1, setOf({1})), 0, 0, 0);
}

TEST_F(ReserveChoiceTest, FixedReservesAsSet)
{
    ReservLage = ReservLageKod::FastaReserver;
    // A zero slot is skipped and the other number moves up to R1, so {0, 5} gives count 1 with 5
    // first. Equal numbers are kept as set: {6, 6} still counts 2.
    const struct {
        uint8_t f1, f2;
        int antal, r1, r2;
    } cases[] = {{0, 5, 1, 5, 0}, {4, 0, 1, 4, 0}, {0, 0, 0, 0, 0}, {3, 9, 2, 3, 9}, {6, 6, 2, 6, 6}};
    for (const auto& c : cases) {
        FastaReserver[2][1] = c.f1;
        FastaReserver[2][2] = c.f2;
        SCOPED_TRACE(std::to_string(c.f1) + "," + std::to_string(c.f2));
        expectChoice(couponFileReserves(2, setOf({3})), c.antal, c.r1, c.r2);
    }
}

TEST_F(ReserveChoiceTest, ChosenOrder)
{
    ReservLage = ReservLageKod::ValdOrdning;
    expectChoice(couponFileReserves(1, setOf({1, 2, 3})), 2, 4, 5);
    // With too few unplayed numbers the choice fills up from the end of the order. A full leg
    // gives 14 and 15; with 7 free it gives 7, then 15; with 15 free, 15 comes twice.
    expectChoice(couponFileReserves(1, 0x7FFF), 2, 14, 15);
    expectChoice(couponFileReserves(1, allBut(7)), 2, 7, 15);
    expectChoice(couponFileReserves(1, allBut(15)), 2, 15, 15);
}

TEST_F(ReserveChoiceTest, NextLowerFollowsThePlaceInTheOrder)
{
    ReservLage = ReservLageKod::NarmastLagre;
    // The search starts after the last played place: 3 and 8 played gives 9 and 10. Near the end
    // it turns back, so 14 played gives 15, then 14.
    expectChoice(couponFileReserves(1, setOf({3, 8})), 2, 9, 10);
    expectChoice(couponFileReserves(1, setOf({13})), 2, 14, 15);
    expectChoice(couponFileReserves(1, setOf({14})), 2, 15, 14);
    expectChoice(couponFileReserves(1, setOf({15})), 2, 14, 15);
    expectChoice(couponFileReserves(1, setOf({1})), 2, 2, 3);
    expectChoice(couponFileReserves(1, 0), 2, 1, 2);
    // Number 5 stands first here, so its followers are 1 and 2. A choice by number instead of by
    // place would give 6 and 7.
    const uint8_t order[16] = {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int k = 1; k <= 15; ++k)
        ReservOrdning[3][k] = order[k];
    expectChoice(couponFileReserves(3, setOf({5})), 2, 1, 2);
}

TEST_F(ReserveChoiceTest, DamagedOrderReadsNothingOutsideTheLeg)
{
    ReservLage = ReservLageKod::ValdOrdning;
    // Places 1..3 hold 200, which is no start number, and the rest hold 0 except place 10. Just
    // the 6 there can be used, so R2 stays 0 while the count is still 2.
    for (int k = 1; k <= 15; ++k)
        ReservOrdning[4][k] = k <= 3 ? 200 : 0;
    ReservOrdning[4][10] = 6;
    expectChoice(couponFileReserves(4, setOf({1})), 2, 6, 0);
}

}  // namespace
