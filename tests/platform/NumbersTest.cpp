// The program's one rounding: halves to the even neighbour, in the precision
// of the value given.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Numbers.h"

namespace sitrel::platform {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double v;
        int rounded;
    };
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                          Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{-2.5001, -3}, Case{7.0, 7}})
        EXPECT_EQ(roundHalfEven(c.v), c.rounded) << c.v;
}

TEST(RoundHalfEven, KeepsWideValuesAndExtendedPrecision)
{
    // A payout bound beyond int.
    EXPECT_EQ(roundHalfEven<int64_t>(1.3e13 / 3), int64_t{4333333333333});
    EXPECT_EQ(roundHalfEven<int64_t>(4503599627370497.0), int64_t{4503599627370497});
    // Just above a half in long double, which double cannot tell from the half.
    const long double justAbove = 2.5L + 0x1p-62L;
    EXPECT_EQ(roundHalfEven(justAbove), 3);
    EXPECT_EQ(roundHalfEven(static_cast<double>(justAbove)), 2);
}

}  // namespace
}  // namespace sitrel::platform
