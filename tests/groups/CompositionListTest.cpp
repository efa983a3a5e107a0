// The texts of the composition list and the rounding of its "Kvar" share.
#include "groups/CompositionList.h"

#include <gtest/gtest.h>

namespace sitrel::test {
namespace {

// Compares cell texts character by character, since the blanks that pad them are part of the
// expected result, and checks the share of rows left under both orders of calculation, quotient
// first and product first.
TEST(CompositionTexts, CellsHaveTheirFixedWidths)
{
    struct Case {
        int32_t rows;
        const char* text;
    };
    for (const Case& c : {Case{1, "        1"}, Case{12, "       12"}, Case{1296, "     1296"},
                          Case{759375, "   759375"}, Case{170859375, "170859375"}})
        EXPECT_EQ(rowsText(c.rows), c.text);
    EXPECT_EQ(kvarPercentText(100), " 100 %");
    EXPECT_EQ(kvarPercentText(87), "  87 %");
    EXPECT_EQ(kvarPercentText(10), "  10 %");
    EXPECT_EQ(kvarPercentText(5), "   5 %");
    EXPECT_EQ(kvarPercentText(0), "   0 %");
}

TEST(CompositionTexts, CompositionTextsCountThePlayedLegs)
{
    // The two legs fixed in A are left out of the text: index 1 stands for 7 A legs and reads 5.
    // Indexes 1 to 56 cover the C(8,3) = 56 ways to spread five legs over four groups; from 57 on
    // the figures add up to more than five.
    EXPECT_EQ(compositionText(1), " 5  0  0  0");
    EXPECT_EQ(compositionText(2), " 4  1  0  0");
    EXPECT_EQ(compositionText(5), " 3  2  0  0");
    EXPECT_EQ(compositionText(56), " 0  0  0  5");
    EXPECT_EQ(compositionText(57), " 0  6  0  0");
    EXPECT_EQ(compositionText(120), " 0  0  0  7");
}

TEST(KvarPercent, HalvesGoToEvenAndTheTwoOrdersDifferAtOneHalf)
{
    struct Case {
        int64_t kvar, rows;
        int quotientFirst, productFirst;
    };
    // 87.5 goes up to 88, while 62.5 and 2.5 go down to 62 and 2. 999 of 1000 gives 100, so a full
    // percentage does not prove that no row was removed.
    for (const Case& c : {Case{7, 8, 88, 88}, Case{5, 8, 62, 62}, Case{1, 3, 33, 33}, Case{999, 1000, 100, 100},
                          Case{0, 5, 0, 0}, Case{1, 40, 2, 2},
                          // 59/200 is 0.295 only approximately in binary: the quotient
                          // first lands just below 29.5, the product first exactly on it.
                          Case{59, 200, 29, 30}, Case{118, 400, 29, 30}}) {
        EXPECT_EQ(kvarPercentQuotientFirst(c.kvar, c.rows), c.quotientFirst) << c.kvar << "/" << c.rows;
        EXPECT_EQ(kvarPercentProductFirst(c.kvar, c.rows), c.productFirst) << c.kvar << "/" << c.rows;
    }
}

}  // namespace
}  // namespace sitrel::test
