// What the row engine, the single-row builders and the win chances read from
// the tables by one rule: the stake factors, the payout interval's bounds on
// Q, and the point conditions' product bounds.

#include "core/Globals.h"
#include "conditions/BuilderInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace sitrel;

namespace {

TEST(BuilderInputs, StakeFactorRoundsHalvesToEvenAndRaisesZeroToOne)
{
    struct Case {
        int64_t stake, legSum, factor;
    };
    for (const Case& c : {Case{50, 100, 50}, Case{7, 15, 47}, Case{3, 200, 2}, Case{5, 200, 2}, Case{1, 200, 1},
                          Case{1, 300, 1}, Case{100, 100, 100}, Case{0, 100, 0}, Case{-5, 100, 0},
                          // A leg with no distribution to scale by: no factor at all.
                          Case{5, 0, 0}, Case{10, -20, 0}, Case{0, 0, 0}})
        EXPECT_EQ(stakeFactor(c.stake, c.legSum), c.factor) << c.stake << " of " << c.legSum;
}

TEST(BuilderInputs, StakeFactorsOfLegsOneToFiveWhileStakesAreThere)
{
    initialiseTables();
    StreckProcent[1][3] = 30;
    StreckProcent[1][4] = 10;
    StreckProcent[2][1] = 5;
    StreckProcent[2][2] = -5;   // summing to 0
    StreckProcent[6][1] = 100;  // the pinned legs have no stakes
    StreckFinns = 1;
    StakeFactors f = stakeFactors();
    EXPECT_EQ(f.of[1][3], 75);
    EXPECT_EQ(f.of[1][4], 25);
    EXPECT_EQ(f.of[1][1], 0);
    EXPECT_EQ(f.of[2][1], 0);
    EXPECT_EQ(f.of[6][1], 0);
    StreckFinns = 0;
    f = stakeFactors();
    EXPECT_EQ(f.of[1][3], 0);
}

TEST(BuilderInputs, PayoutBoundsInExtendedPrecisionWhenSwitchedOnWithStakes)
{
    initialiseTables();
    StreckFinns = 1;
    UtdelningLagst = 2511;
    UtdelningHogst = 99999999;
    PayoutBounds b = payoutBounds(true);
    EXPECT_TRUE(b.lowestActive);
    EXPECT_TRUE(b.highestActive);
    // 3.25e11 / 2511 rounds to another double through long double than
    // straight in double; the bound is the one of extended precision.
    EXPECT_EQ(b.qmax, static_cast<double>(3.25e11L / 2511.0L));
    EXPECT_NE(b.qmax, 3.25e11 / 2511.0);
    EXPECT_EQ(b.qmin, static_cast<double>(3.25e11L / 99999999.0L));

    struct Case {
        int32_t lowest, highest;
        bool lowestActive, highestActive;
    };
    for (const Case& c :
         {Case{0, 100000000, false, false}, Case{1, 1, true, true}, Case{100000000, 100000000, true, false},
          Case{100000001, 99999999, false, true}, Case{-1, 0, false, false}}) {
        UtdelningLagst = c.lowest;
        UtdelningHogst = c.highest;
        b = payoutBounds(true);
        EXPECT_EQ(b.lowestActive, c.lowestActive) << c.lowest;
        EXPECT_EQ(b.highestActive, c.highestActive) << c.highest;
    }
    UtdelningLagst = UtdelningHogst = 1000;
    EXPECT_FALSE(payoutBounds(false).lowestActive);
    StreckFinns = 0;
    EXPECT_FALSE(payoutBounds(true).lowestActive);
    EXPECT_FALSE(payoutBounds(true).highestActive);
}

TEST(BuilderInputs, ProductBoundIsTheWholeNumberTimesItsPowerOfTen)
{
    struct Case {
        int32_t number, zeros;
        std::optional<double> bound;
    };
    for (const Case& c : {Case{1, 0, 1.0}, Case{100, 12, 1e14}, Case{99999, 3, 99999000.0}, Case{-5, 3, -5000.0},
                          Case{99999, 12, 99999.0 * 1e12}, Case{123456, 6, 123456e6}, Case{7, 9, 7e9},
                          // Past 32 bits at 3 zeros, as a file not written by the editor may hold.
                          Case{3000000, 3, 3e9}, Case{2147483647, 3, 2147483647e3},
                          Case{-2147483647 - 1, 3, -2147483648e3}, Case{2000000000, 12, 2e21},
                          // A count of zeros the editor does not offer.
                          Case{7, 7, std::nullopt}, Case{1, -3, std::nullopt}, Case{1, 2, std::nullopt}})
        EXPECT_EQ(productBound(c.number, c.zeros), c.bound) << c.number << " x 10^" << c.zeros;
}

TEST(BuilderInputs, ProductBoundOfAnotherCountOfZerosIsTheDoubleTheTableHolds)
{
    initialiseTables();
    PoangVillkorProduktLagstTal[4] = 12;
    PoangVillkorProduktLagstNollor[4] = 3;
    PoangVillkorProduktHogstTal[4] = 12;
    PoangVillkorProduktHogstNollor[4] = 7;
    PoangVillkorProduktLagst[4] = 5.5;
    PoangVillkorProduktHogst[4] = 6.5;
    EXPECT_EQ(lowestProductBound(4), 12000.0);
    EXPECT_EQ(highestProductBound(4), 6.5);
}

}  // namespace
