/*
 * Checks the reduction of a built coupon system: which coupons are kept, and the rows, fees, total
 * price and percentage that follow from them. Tests build a system from a list of row counts, then
 * take coupons out or put them back one by one, by a row ceiling or by a range of positions. The
 * in/out flags in KupongMed decide the outcome; ValdaKuponger, the kept count and the prices are
 * recounted from them. AngraKupong marks what the latest range took out, and undo reads it.
 * Coupons and kept positions both count from 1.
 */
#include "CouponsFixture.h"

namespace sitrel::test {
namespace {

using V = std::vector<int32_t>;

struct Expected {
    int32_t rows;
    double fees;
    double total;
    const char* percent;
};

// Checks the globals and the texts made from them together, so a recount that updates one and not
// the other fails. The fees are doubles compared exactly, which works because the expected sums
// are whole numbers.
void expectPrice(const Expected& e)
{
    EXPECT_EQ(RaderISystemet, e.rows);
    EXPECT_EQ(Kupongavgift, e.fees);
    EXPECT_EQ(Totalpris, e.total);
    EXPECT_EQ(percentText(Reduceringsgrad), e.percent);
    const CouponListTexts t = couponListTexts();
    EXPECT_EQ(t.keptRows, std::to_string(e.rows));
    EXPECT_EQ(t.fees, std::to_string(static_cast<int>(e.fees)));
    EXPECT_EQ(t.total, std::to_string(static_cast<int>(e.total)));
    EXPECT_EQ(t.percent, e.percent);
}

TEST_F(CouponsTest, AllKeptAfterABuildIsUnreduced)
{
    // Fees by size are 25 + 10 + 4 + 2 = 41, and each row costs 1, so the total is 1195 + 41 =
    // 1236.
    builtCoupons({751, 300, 96, 48});
    expectPrice({1195, 41, 1236, "0 %"});
    EXPECT_EQ(AntalValdaKuponger, 4);
    EXPECT_EQ(keptList(), (V{1, 2, 3, 4}));
    EXPECT_EQ(SystemReducerat, 0);
    EXPECT_EQ(couponListTexts().keptCoupons, "4");
}

TEST_F(CouponsTest, TakingTheLargestCouponOutRecountsRowsFeesAndPercent)
{
    builtCoupons({751, 300, 96, 48});
    ASSERT_TRUE(toggleCoupon(1));
    // 1195 - 751 = 444 rows and 41 - 25 = 16 in fees; 444 of 1195 is 37.2 % kept, so 63 % is gone.
    expectPrice({444, 16, 460, "63 %"});
    EXPECT_EQ(keptList(), (V{2, 3, 4}));
    // The kept list closes up: three coupons fill entries 1 to 3 and the freed fourth entry is
    // zeroed.
    EXPECT_EQ(ValdaKuponger[4], 0);
    EXPECT_EQ(SystemReducerat, 1);
    EXPECT_EQ(keepButtonText(1), "Lägg till kupongen");
    EXPECT_EQ(keepButtonText(2), "Ta bort kupongen");

    ASSERT_TRUE(toggleCoupon(1));
    expectPrice({1195, 41, 1236, "0 %"});
    EXPECT_EQ(SystemReducerat, 0);
}

TEST_F(CouponsTest, MaximumRowsIsAFirstFitPassInCouponOrder)
{
    builtCoupons({751, 300, 96, 48});
    // 751 is over 400 and goes; 300 and 96 fit, making 396; 48 would make 444 and goes.
    ASSERT_TRUE(keepUpToRows(400));
    expectPrice({396, 14, 410, "67 %"});
    EXPECT_EQ(takenOut(), (V{1, 4}));

    builtCoupons({100, 80, 60, 20});
    // 100 fits, 80 would make 180 and 60 would make 160, so both go, but 20 still fits and gives
    // 120. The pass continues after a coupon that doesn't fit and doesn't look for a fuller
    // combination, such as 80 + 60 = 140.
    ASSERT_TRUE(keepUpToRows(150));
    EXPECT_EQ(RaderISystemet, 120);
    EXPECT_EQ(keptList(), (V{1, 4}));
}

TEST_F(CouponsTest, MaximumRowsKeepsCouponsAlreadyOutOutAndIsClampedToItsBounds)
{
    builtCoupons({100, 80, 60, 20});
    toggleCoupon(4);
    ASSERT_TRUE(keepUpToRows(1000000));  // above the bound RaderISystemet: nothing more goes
    EXPECT_EQ(takenOut(), (V{4}));

    ASSERT_TRUE(keepUpToRows(-7));  // below 0: read as 0
    EXPECT_EQ(AntalValdaKuponger, 0);
    EXPECT_EQ(RaderISystemet, 0);
    EXPECT_EQ(couponListTexts().total, "0");
    EXPECT_EQ(couponListTexts().percent, "100 %");
}

TEST(ReductionPercent, RoundsHalvesToEven)
{
    // Seven of eight kept removes 12.5 %, which rounds to the even 12; one of eight removes 87.5
    // %, which rounds to the even 88. With no rows before the reduction the result is 0, so there
    // is no division by zero.
    struct Case {
        int32_t kept, before, percent;
    };
    for (const Case& c : {Case{7, 8, 12}, Case{1, 8, 88}, Case{8, 8, 0}, Case{0, 8, 100}, Case{444, 1195, 63},
                          Case{396, 1195, 67}, Case{5, 0, 0}, Case{0, 0, 0}})
        EXPECT_EQ(reductionPercent(c.kept, c.before), c.percent) << c.kept << "/" << c.before;
}

TEST_F(CouponsTest, EightRowsWithSevenOrOneKept)
{
    builtCoupons({4, 2, 1, 1});
    toggleCoupon(4);
    EXPECT_EQ(couponListTexts().percent, "12 %");
    // Coupons 1 and 2 (4 and 2 rows) exceed the ceiling, coupon 3 fits with its single row, and
    // coupon 4 stays out from the toggle.
    keepUpToRows(1);
    EXPECT_EQ(RaderISystemet, 1);
    EXPECT_EQ(couponListTexts().percent, "88 %");
}

TEST_F(CouponsTest, FeeBandsAreInclusiveAtTheirTops)
{
    struct Case {
        int32_t rows, fee;
    };
    // Both sides of a boundary are tried where it matters: 50 rows cost 2 and 51 cost 4, 750 cost
    // 23 and 751 cost 25. Above 750 the fee stays at 25 however many rows the coupon has.
    for (const Case& c : {Case{1, 2},    Case{50, 2},   Case{51, 4},   Case{100, 4},     Case{101, 5},  Case{150, 5},
                          Case{151, 7},  Case{200, 7},  Case{250, 8},  Case{300, 10},    Case{350, 11}, Case{400, 13},
                          Case{450, 14}, Case{500, 16}, Case{550, 17}, Case{600, 19},    Case{650, 20}, Case{700, 22},
                          Case{701, 23}, Case{750, 23}, Case{751, 25}, Case{1000000, 25}}) {
        builtCoupons({c.rows});
        EXPECT_EQ(Kupongavgift, c.fee) << c.rows;
        EXPECT_EQ(Totalpris, c.rows + c.fee) << c.rows;
    }
}

TEST_F(CouponsTest, FeesOfFiftyFiftyOneSevenFiftyAndSevenFiftyOneRows)
{
    builtCoupons({751, 750, 51, 50});
    expectPrice({1602, 25 + 23 + 4 + 2, 1602 + 54, "0 %"});
    EXPECT_EQ(couponListTexts().fees, "54");
}

TEST(KronorText, ShowsFiftyOreOnlyWhenAFractionRemains)
{
    EXPECT_EQ(kronorText(0), "0");
    EXPECT_EQ(kronorText(1236), "1236");
    EXPECT_EQ(kronorText(12.5), "12,50");
    // The fraction isn't printed as it stands: 0.25 also comes out as ",50".
    EXPECT_EQ(kronorText(12.25), "12,50");
}

TEST_F(CouponsTest, RangeRemovalTakesEveryStepOfKeptCoupons)
{
    struct Case {
        int32_t step;
        V out;
    };
    // The first position of the range always goes, then every step-th after it: step 3 over 2..9
    // takes 2, 5 and 8.
    for (const Case& c : {Case{1, {2, 3, 4, 5, 6, 7, 8, 9}}, Case{2, {2, 4, 6, 8}}, Case{3, {2, 5, 8}}}) {
        tenCoupons();
        ASSERT_TRUE(removeCouponRange(2, 9, c.step));
        EXPECT_EQ(takenOut(), c.out) << "step " << c.step;
        for (int32_t k : c.out)
            EXPECT_EQ(AngraKupong[k], 1);
        EXPECT_EQ(RaderISystemet, 10 * (10 - static_cast<int32_t>(c.out.size())));
    }
}

TEST_F(CouponsTest, VarannanCountsOnlyTheKeptCoupons)
{
    tenCoupons();
    toggleCoupon(3);
    toggleCoupon(7);
    // With 3 and 7 out, kept positions 2..7 hold coupons 2, 4, 5, 6, 8 and 9; every second one is
    // 2, 5 and 8.
    ASSERT_TRUE(removeCouponRange(2, 7, 2));
    EXPECT_EQ(takenOut(), (V{2, 3, 5, 7, 8}));
    EXPECT_EQ(AngraKupong[2] + AngraKupong[5] + AngraKupong[8], 3);
    // Coupons taken out by hand get no undo mark, so an undo leaves them out.
    EXPECT_EQ(AngraKupong[3] + AngraKupong[7], 0);
    // The range spin edits' preset after the recount: the last kept position.
    EXPECT_EQ(AntalValdaKuponger, 5);
}

TEST_F(CouponsTest, AReversedRangeTakesNothingOutButEmptiesTheUndo)
{
    // The undo list is emptied first; only then does the range turn out to
    // be reversed, so an undo afterwards puts nothing back.
    tenCoupons();
    ASSERT_TRUE(removeCouponRange(9, 10, 1));
    EXPECT_FALSE(removeCouponRange(5, 3, 1));
    EXPECT_EQ(takenOut(), (V{9, 10}));
    EXPECT_EQ(AngraKupong[9] + AngraKupong[10], 0);
    // Undo reports success even with an empty undo list; the unchanged coupons on the next line
    // are what show that nothing came back.
    ASSERT_TRUE(undoRangeRemoval());
    EXPECT_EQ(takenOut(), (V{9, 10}));
}

TEST_F(CouponsTest, ARangeRemovalWithNothingKeptEmptiesTheUndo)
{
    tenCoupons();
    ASSERT_TRUE(removeCouponRange(1, 10, 1));
    EXPECT_EQ(AntalValdaKuponger, 0);
    EXPECT_FALSE(removeCouponRange(1, 1, 1));
    ASSERT_TRUE(undoRangeRemoval());
    EXPECT_EQ(AntalValdaKuponger, 0) << "the undo list was emptied before the range was found empty";
}

TEST_F(CouponsTest, RangePositionsAreClampedToTheKeptList)
{
    tenCoupons();
    // Positions 0 and 99 are pulled in to 1 and 10, so the whole list goes.
    ASSERT_TRUE(removeCouponRange(0, 99, 1));
    EXPECT_EQ(AntalValdaKuponger, 0);
    EXPECT_FALSE(removeCouponRange(1, 1, 1));  // nothing kept
    ASSERT_TRUE(restoreAllCoupons());
    EXPECT_EQ(AntalValdaKuponger, 10);
    EXPECT_EQ(RaderISystemet, 100);
    ASSERT_TRUE(removeCouponRange(4, 4, 7));  // a step above 3 is read as 3
    EXPECT_EQ(takenOut(), (V{4}));
}

TEST_F(CouponsTest, UndoPutsBackExactlyWhatTheLastRangeTookOut)
{
    tenCoupons();
    toggleCoupon(4);
    toggleCoupon(4);  // out and back in before the range
    toggleCoupon(9);
    // Coupon 9 is already out but lies beyond position 6, so positions and coupon numbers still
    // agree here.
    ASSERT_TRUE(removeCouponRange(2, 6, 2));  // kept positions 2..6 are coupons 2..6
    EXPECT_EQ(takenOut(), (V{2, 4, 6, 9}));
    ASSERT_TRUE(undoRangeRemoval());
    EXPECT_EQ(takenOut(), (V{9}));
    ASSERT_TRUE(undoRangeRemoval());  // a second press changes nothing more
    EXPECT_EQ(takenOut(), (V{9}));
}

TEST_F(CouponsTest, ADroppedSystemIsNoCouponList)
{
    builtCoupons({751, 300, 96, 48});
    toggleCoupon(2);
    KupongsystemFinns = 0;
    // The in/out flags survive the drop, so each operation has to refuse on the missing system
    // itself and leave those flags untouched.
    RaderISystemet = RaderOreducerat = 0;  // as the drop leaves them
    const uint8_t before[4] = {KupongMed[1], KupongMed[2], KupongMed[3], KupongMed[4]};
    EXPECT_FALSE(toggleCoupon(1));
    EXPECT_FALSE(removeCouponRange(1, 3, 1));
    EXPECT_FALSE(undoRangeRemoval());
    EXPECT_FALSE(restoreAllCoupons());
    EXPECT_FALSE(keepUpToRows(100));
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(KupongMed[c], before[c - 1]);
    EXPECT_EQ(RaderISystemet, 0);
}

TEST_F(CouponsTest, ToggleOutsideTheListDoesNothing)
{
    tenCoupons();
    EXPECT_FALSE(toggleCoupon(0));
    EXPECT_FALSE(toggleCoupon(11));
    EXPECT_TRUE(takenOut().empty());
    // A number past the end reads as a coupon that is not kept.
    EXPECT_EQ(keepButtonText(11), "Lägg till kupongen");
}

TEST_F(CouponsTest, RecountAfterALoadFollowsTheLoadedFlags)
{
    builtCoupons({751, 300, 96, 48});
    KupongMed[1] = 0;
    KupongMed[3] = 0;
    ValdaKuponger[3] = 3;  // stale entries the recount clears
    // Only the flags are trusted as input: coupons 2 and 4 give 300 + 48 = 348 rows and 10 + 2 =
    // 12 in fees, and list entries past the second are cleared.
    recountKeptCoupons();
    EXPECT_EQ(keptList(), (V{2, 4}));
    EXPECT_EQ(ValdaKuponger[3], 0);
    EXPECT_EQ(ValdaKuponger[4], 0);
    EXPECT_EQ(RaderISystemet, 348);
    EXPECT_EQ(Kupongavgift, 12);
}

TEST(ReduceraNavigation, StepsStopAtTheEndsAndDoNothingBeyondThem)
{
    // Results stay within 1..count: 7 down 10 gives 1, and 1 up 1000 of 300 gives 300. With no
    // coupons the position stays at 1 in both directions instead of falling to 0.
    struct Case {
        int32_t current, count, step;
        bool up;
        int32_t result;
    };
    for (const Case& c : {Case{1, 300, 1000, true, 300}, Case{7, 300, 10, false, 1}, Case{300, 300, 1, true, 300},
                          Case{1, 300, 1, false, 1}, Case{299, 300, 1, true, 300}, Case{250, 300, 100, false, 150},
                          Case{5, 300, 100, true, 105}, Case{1, 0, 10, true, 1}, Case{1, 0, 10, false, 1}})
        EXPECT_EQ(stepReduceraCoupon(c.current, c.count, c.step, c.up), c.result)
            << c.current << (c.up ? " up " : " down ") << c.step;
}

}  // namespace
}  // namespace sitrel::test
