/*
 * Checks how the fifteen reserve labels of a leg move between slots, are rebuilt from marks and
 * are stored as an order of start numbers. ReservPlats holds the slot of each label, and
 * storeReserveOrder turns those slots into ReservOrdning, which lists the numbers by slot. A drag
 * therefore shows in the stored order after a store, and the drags take their positions from
 * reserveSlotGeometry.
 */
#include "core/MarkingEngine.h"
#include "coupons/ReserveSettings.h"
#include "CouponsFixture.h"

#include <vector>

namespace sitrel::test {
namespace {

// The start numbers of leg L in slot order, as the close stores them.
std::vector<int> storedOrder(int L)
{
    // Stores first, as a drag alone is not yet in ReservOrdning. Slots count from 1, so the copy
    // runs from entry 1 through 15.
    storeReserveOrder();
    return std::vector<int>(ReservOrdning[L] + 1, ReservOrdning[L] + 16);
}

TEST(ReserveSlots, CentredInTheRowAndElevenEighthsOfALabelApart)
{
    const ReserveSlots s = reserveSlotGeometry();
    EXPECT_EQ(s.DragJustering, 73);
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(s.PlatsX[k], 89 + 22 * (k - 1)) << k;
    EXPECT_EQ(s.PlatsX[15], 397);
    // Slot numbers outside 1 to 15 are drawn to the nearest end: 0 to slot 1 at 89, 99 to slot 15
    // at 397.
    EXPECT_EQ(slotLeft(s, 0), 89);
    EXPECT_EQ(slotLeft(s, 99), 397);
}

TEST_F(CouponsTest, ADragLandsInTheSlotUnderItAndTheOthersCloseUp)
{
    const ReserveSlots s = reserveSlotGeometry();
    struct Case {
        int from;
        int32_t x;
        int to;
        std::vector<int> order;
    };
    // Slots lie 22 apart from 89. At 100 a label is midway between slots 1 and 2 and lands in 2;
    // 160 is nearest to slot 4 at 155. Positions beyond the row, -40 and 412, end in slots 1 and
    // 15.
    const Case cases[] = {
        {5, 100, 2, {1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {2, 160, 4, {1, 3, 4, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {3, 140, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {9, -40, 1, {9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}},
        {4, 412, 15, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4}},
        {15, 89, 1, {15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        // Undoes the previous case, since a drag starts from the slots the last one left.
        initialiseTables();
        // Label k stands in slot k; drag the one in slot c.from.
        EXPECT_EQ(moveReserveLabel(1, c.from, c.x, s), c.to) << c.from << " at " << c.x;
        EXPECT_EQ(storedOrder(1), c.order) << c.from << " at " << c.x;
        EXPECT_EQ(storedOrder(2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    }
}

TEST_F(CouponsTest, RepeatedDragsKeepEveryLegAPermutation)
{
    const ReserveSlots s = reserveSlotGeometry();
    const std::pair<int, int32_t> drags[] = {{3, 300}, {7, 95}, {15, 200}, {1, 412}, {8, 150}, {12, 0}};
    for (auto [k, x] : drags)
        moveReserveLabel(4, k, x, s);
    std::vector<int> seen(16, 0);
    // Counts how often each slot is used; at() throws if a slot lies above 15.
    for (int k = 1; k <= 15; ++k)
        ++seen.at(ReservPlats[4][k]);
    for (int slot = 1; slot <= 15; ++slot)
        EXPECT_EQ(seen[slot], 1) << slot;
}

TEST_F(CouponsTest, ALegIsRebuiltInGroupOrderFromItsMarks)
{
    for (int code : {103, 107, 201, 412})  // A: 3, 7; B: 1; D: 12
        ASSERT_TRUE(markStartNumber(3, code).valid);
    rebuildReserveLeg(3);
    // Marked numbers come first, group by group, then the unmarked ones in rising order.
    EXPECT_EQ(storedOrder(3), (std::vector<int>{3, 7, 1, 12, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15}));
    // The rebuild also returns label k to slot k; the order lies in the numbers the labels carry.
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(ReservPlats[3][k], k);
}

TEST_F(CouponsTest, ActivationRebuildsOnlyTheLegsWhoseMarksChanged)
{
    const ReserveSlots s = reserveSlotGeometry();
    // Uses up the start-up rebuild, so that the next call reacts to the new mark alone.
    ASSERT_TRUE(prepareReserveLegs().rebuilt[1]);  // every leg at start-up
    moveReserveLabel(1, 5, 100, s);
    moveReserveLabel(2, 5, 100, s);
    ASSERT_TRUE(markStartNumber(2, 209).valid);  // sets ReservNyAvd[2]
    ReservAterstall = 1;

    const ReserveActivation a = prepareReserveLegs();
    EXPECT_TRUE(a.placeAll);
    EXPECT_FALSE(a.rebuilt[1]);
    EXPECT_TRUE(a.rebuilt[2]);
    EXPECT_EQ(ReservAterstall, 0);
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(ReservNyAvd[L], 0) << L;
    EXPECT_EQ(storedOrder(1)[1], 5);  // leg 1 keeps its arranged order
    // The mark on 9 puts it first, and the earlier drag of label 5 in this leg is gone.
    EXPECT_EQ(storedOrder(2), (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
}

TEST_F(CouponsTest, DamagedSlotsNeitherMoveNorStoreOutsideTheLeg)
{
    const ReserveSlots s = reserveSlotGeometry();
    EXPECT_EQ(moveReserveLabel(0, 1, 100, s), 0);
    EXPECT_EQ(moveReserveLabel(1, 16, 100, s), 0);
    // 0 and 40 lie outside slots 1 to 15, so the store skips these two labels, and entries 3 and 4
    // keep their initial numbers.
    ReservPlats[5][3] = 0;
    ReservPlats[5][4] = 40;
    storeReserveOrder();
    EXPECT_EQ(ReservOrdning[5][3], 3);  // left as it was
    EXPECT_EQ(ReservOrdning[5][4], 4);
}

}  // namespace
}  // namespace sitrel::test
