/*
 * Exercises the coupon viewers' logic without a window: the texts they show, the view built for
 * one coupon, and the arithmetic of their step buttons. The tests on shared state first write
 * marks or number masks into the global tables, then call builtCoupons for the row counts and the
 * kept list, and then ask for a view. That order matters, because builtCoupons also sets KupongTyp
 * to 0.
 */
#include "core/MarkingEngine.h"
#include "coupons/CouponView.h"
#include "CouponsFixture.h"

namespace sitrel::test {
namespace {

// One bit per group letter, so A | C is 5 and sets combine with a plain OR.
constexpr unsigned A = 1, B = 2, C = 4, D = 8;

// The code is the group times 100 plus the number: group 3 with number 9 gives 309. A failed
// ASSERT leaves this helper but not the test that called it.
void mark(int L, int group, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        ASSERT_TRUE(markStartNumber(L, group * 100 + n).valid);
}

TEST(CouponViewTexts, NumberAndRowCountLines)
{
    EXPECT_EQ(couponNumberText(3, 25), "Kupong 3 av 25");
    // The flag adds the leading blank.
    EXPECT_EQ(rowCountText({3, 2, 4, 1, 2}, 48, true), " 3 x 2 x 4 x 1 x 2 = 48 rader");
    EXPECT_EQ(rowCountText({3, 2, 4, 1, 2}, 48, false), "3 x 2 x 4 x 1 x 2 = 48 rader");
    EXPECT_EQ(rowCountText({3, 1, 2, 1, 2}, 12, true), " 3 x 1 x 2 x 1 x 2 = 12 rader");
    // One row takes the singular "rad", and so does zero rows below.
    EXPECT_EQ(rowCountText({1, 1, 1, 1, 1}, 1, true), " 1 x 1 x 1 x 1 x 1 = 1 rad");
    EXPECT_EQ(rowCountText({2, 1, 1, 1, 1}, 2, false), "2 x 1 x 1 x 1 x 1 = 2 rader");
    EXPECT_EQ(rowCountText({0, 1, 1, 1, 1}, 0, false), "0 x 1 x 1 x 1 x 1 = 0 rad");
}

TEST(CouponViewTexts, GroupLettersKeepTheirColumns)
{
    struct Case {
        unsigned bits;
        const char* text;
    };
    // A missing letter before the last one leaves a blank in its column, so D alone has three
    // blanks before it. Nothing is padded after the last letter.
    for (const Case& c : {Case{A, "A"}, Case{D, "   D"}, Case{A | C, "A C"}, Case{B | D, " B D"},
                          Case{A | B | C | D, "ABCD"}, Case{B | C, " BC"}, Case{0, ""}})
        EXPECT_EQ(groupLettersText(c.bits), c.text) << c.bits;
}

TEST_F(CouponsTest, GroupCouponShowsTheMarkedNumbersOfItsGroups)
{
    mark(1, 1, {3, 7});
    mark(1, 3, {9});
    mark(1, 2, {1});  // B is not in the coupon's set
    for (int L = 2; L <= 5; ++L)
        mark(L, 1, {L});
    builtCoupons({3});
    // Must follow builtCoupons, which resets the type to 0.
    KupongTyp = 1;
    ReservLage = ReservLageKod::ValdOrdning;

    // Indexed by leg from 1, so entry 0 is a filler.
    const std::array<unsigned, 8> bits{0, A | C, A, A, A, A, A, A};
    const ViewedCoupon v = viewGroupCoupon(1, bits);
    EXPECT_EQ(v.legs[1].letters, "A C");
    EXPECT_EQ(v.legs[1].numbers, " 3 7 9");
    EXPECT_EQ(v.legs[1].count, 3);
    // The first two numbers not on the coupon. Number 1 is marked for B, but B is not played here,
    // so it can still be a reserve.
    EXPECT_EQ(v.legs[1].reserve, "1,  2");
    EXPECT_EQ(v.legs[2].numbers, " 2");
    EXPECT_EQ(v.legs[6].numbers, " 1");  // the pinned leg
    EXPECT_EQ(v.rows, 3);
    EXPECT_EQ(v.rowLine, " 3 x 1 x 1 x 1 x 1 = 3 rader");
    EXPECT_TRUE(v.rowsMatch);

    // The legs still multiply to 3, which no longer equals the stored count of 4.
    RaderPerKupong[1] = 4;
    EXPECT_FALSE(viewGroupCoupon(1, bits).rowsMatch);
}

TEST_F(CouponsTest, HorseCouponShowsItsMasksJoinedByCommas)
{
    const std::array<std::initializer_list<int>, 8> legs{
        std::initializer_list<int>{}, {1, 4, 12}, {2}, {1, 2}, {5}, {3, 9}, {1}, {1}};
    // Number n is bit n - 1, so 1, 4 and 12 give 1 + 8 + 2048 = 2057.
    for (int L = 1; L <= 7; ++L)
        for (int n : legs[L])
            RadTabell[L][1] |= 1 << (n - 1);
    builtCoupons({12});
    ReservLage = ReservLageKod::ValdOrdning;

    const ViewedCoupon v = viewHorseCoupon(1);
    EXPECT_EQ(v.legs[1].numbers, "1, 4, 12");
    EXPECT_EQ(v.legs[3].numbers, "1, 2");
    EXPECT_EQ(v.legs[1].reserve, "2, 3");
    EXPECT_EQ(v.legs[3].reserve, "3, 4");
    EXPECT_EQ(v.rowLine, "3 x 1 x 2 x 1 x 2 = 12 rader");
    EXPECT_TRUE(v.rowsMatch);

    // Legs 6 and 7 count in the horse viewer's product.
    RadTabell[6][1] |= 1 << 1;
    // A second number in leg 6 doubles the product from 12 to 24, while the stored count stays 12.
    const ViewedCoupon w = viewHorseCoupon(1);
    EXPECT_EQ(w.rows, 24);
    EXPECT_FALSE(w.rowsMatch);
}

TEST_F(CouponsTest, SeKupongerStartsAtTheFirstKeptCoupon)
{
    tenCoupons();
    // With coupon 1 out, the kept list is 2 to 10: position 1 holds coupon 2 and position 9 coupon
    // 10.
    toggleCoupon(1);
    startCouponViewing();
    EXPECT_EQ(VisadKupongPlats, 1);
    EXPECT_EQ(VisadKupong, 2);
    showViewerPosition(9);
    EXPECT_EQ(VisadKupong, 10);
    showViewerPosition(10);  // past the kept list
    EXPECT_EQ(VisadKupong, 0);
    showViewerPosition(0);
    EXPECT_EQ(VisadKupong, 0);
}

TEST_F(CouponsTest, ADroppedSystemLeavesTheViewersNothingToStepOver)
{
    tenCoupons();
    KupongsystemFinns = 0;
    EXPECT_EQ(viewerCouponCount(), 0);
    startCouponViewing();
    EXPECT_EQ(VisadKupong, 0);
    showViewerPosition(5);
    EXPECT_EQ(VisadKupong, 0);
}

TEST(ViewerNavigation, StepsOfTheFourSpinButtons)
{
    struct Case {
        int32_t p, n, step;
        bool up;
        std::optional<int32_t> result;
    };
    // Steps of ten and more stop at the ends: 16 + 10 is cut to 25. A step of one at an end gives
    // no result, whereas 1 less 10 gives 1. With no coupons the upper end is 0, so a large step up
    // gives 0.
    const Case cases[] = {
        {20, 25, 10, true, 25},
        {25, 25, 100, false, 1},
        {1, 25, 1, false, std::nullopt},
        {25, 25, 1, true, std::nullopt},
        {24, 25, 1, true, 25},
        {2, 25, 1, false, 1},
        {15, 25, 10, true, 25},
        {14, 25, 10, true, 24},
        {16, 25, 10, true, 25},
        {11, 25, 10, false, 1},
        {12, 25, 10, false, 2},
        {4901, 5000, 100, true, 5000},
        {4900, 5000, 100, true, 5000},
        {4899, 5000, 100, true, 4999},
        {10, 25, 10, false, 1},
        {1, 25, 10, false, 1},
        {1, 5000, 1000, true, 1001},
        {2500, 5000, 1000, false, 1500},
        {1, 0, 10, true, 0},
        {1, 0, 1000, true, 0},
        {1, 0, 1, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepViewerPosition(c.p, c.n, c.step, c.up), c.result)
            << c.p << "/" << c.n << (c.up ? " up " : " down ") << c.step;
}

}  // namespace
}  // namespace sitrel::test
