// Numbers as a player types them and the system's files hold them, and the
// program's one rounding: halves to the even neighbour, in the precision of
// the value given, and for a quotient of whole numbers.
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>

using namespace sitrel::platform;

// One comma or point may stand before, between or after the digits, but there must be a digit.
// Blanks around the number are dropped; anything else left over refuses the whole text, so "12kr"
// is not read as 12. "1e400" is beyond double and gives no value rather than infinity.
TEST(Numbers, DecimalReaderTakesCommaPointAndExponent)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12", 12.0},
        {"12,5", 12.5},
        {"12.5", 12.5},
        {"-0,25", -0.25},
        {"+3", 3.0},
        {",5", 0.5},
        {"7.", 7.0},
        {"1,5e3", 1500.0},
        {"2E-2", 0.02},
        {"1e+14", 1e14},
        {"  4,5 ", 4.5},
        {"3.25e11", 3.25e11},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"e5", std::nullopt},
        {"5e", std::nullopt},
        {"abc", std::nullopt},
        {"12kr", std::nullopt},
        {"1e400", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1 000", std::nullopt},
    };
    // The comparison is exact: "2E-2" must give the very double the compiler makes of 0.02.
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

// Without a range of its own the reader keeps to that of a 32-bit int, although it returns
// int64_t: 2147483647 is taken and 2147483648 refused, not wrapped or clamped.
TEST(Numbers, IntegerReaderTakesBlanksInFrontASignAndDigitsWithinTheRange)
{
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"   12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12 ", std::nullopt},   // nothing may follow the digits
        {"\t12", std::nullopt},  // only spaces in front
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three is no digit here
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

// Both bounds belong to the range. At the ends of int64_t the reader must notice overflow while it
// reads, since one past either end has no int64_t form to compare with a bound.
TEST(Numbers, IntegerReaderKeepsToTheRangeItIsGiven)
{
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(parseInteger("99999999999", lo, hi), 99999999999LL);
    EXPECT_EQ(parseInteger("9223372036854775807", lo, hi), hi);
    EXPECT_EQ(parseInteger("-9223372036854775808", lo, hi), lo);
    EXPECT_EQ(parseInteger("9223372036854775808", lo, hi), std::nullopt);
    EXPECT_EQ(parseInteger("-9223372036854775809", lo, hi), std::nullopt);
    EXPECT_EQ(parseInteger("100", 0, 100), 100);
    EXPECT_EQ(parseInteger("101", 0, 100), std::nullopt);
    EXPECT_EQ(parseInteger("-1", 0, 100), std::nullopt);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double v;
        int rounded;
    };
    // 2.4999 and 2.5001 lie just beside a half and go to the nearest number; evenness decides only
    // on the half itself.
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                          Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{-2.5001, -3}, Case{7.0, 7}})
        EXPECT_EQ(roundHalfEven(c.v), c.rounded) << c.v;
}

TEST(RoundHalfEven, KeepsWideValuesAndExtendedPrecision)
{
    // A payout bound beyond int.
    EXPECT_EQ(roundHalfEven<int64_t>(1.3e13 / 3), int64_t{4333333333333});
    // This is 2^52 + 1, where doubles lie 1 apart. Adding 0.5 and cutting off would give
    // 4503599627370498, because the sum itself is rounded to an even neighbour.
    EXPECT_EQ(roundHalfEven<int64_t>(4503599627370497.0), int64_t{4503599627370497});
    // Just above a half in long double, which double cannot tell from the half.
    const long double justAbove = 2.5L + 0x1p-62L;
    // With a 64-bit significand, values from 2 to 4 lie 2^-62 apart, so this is the next one above
    // 2.5. It gives 3 only if the argument is not narrowed to double on the way.
    EXPECT_EQ(roundHalfEven(justAbove), 3);
    // The cast lands on exactly 2.5, a true half, which goes to 2.
    EXPECT_EQ(roundHalfEven(static_cast<double>(justAbove)), 2);
}

TEST(RoundedQuotient, HalvesGoToTheEvenNeighbourForEverySign)
{
    struct Case {
        int64_t a, b, rounded;
    };
    // 25 * 100 / 200 is 12.5 and goes to 12. INT64_MAX / 2 is 2^62 - 0.5, a half whose even
    // neighbour is 2^62. The last two cases lie just below and just above one half: in the last
    // the remainder is 2^62, and doubling it to compare with the divisor would overflow int64_t.
    for (const Case& c : {Case{3, 2, 2},
                          Case{5, 2, 2},
                          Case{7, 2, 4},
                          Case{-3, 2, -2},
                          Case{-5, 2, -2},
                          Case{3, -2, -2},
                          Case{-3, -2, 2},
                          Case{1, 2, 0},
                          Case{-1, 2, 0},
                          Case{2, 3, 1},
                          Case{-2, 3, -1},
                          Case{1, 3, 0},
                          Case{-7, 10, -1},
                          Case{7, -10, -1},
                          Case{0, -5, 0},
                          Case{3000, 60, 50},
                          Case{10 * 100, 7, 143},
                          Case{50 * 100, 200, 25},
                          Case{25 * 100, 200, 12},
                          Case{INT64_MAX, 2, INT64_MAX / 2 + 1},
                          Case{INT64_MAX, INT64_MAX, 1},
                          Case{INT64_MIN, INT64_MAX, -1},
                          Case{INT64_MIN + 1, -2, INT64_MAX / 2 + 1},
                          Case{INT64_MAX / 2, INT64_MAX, 0},
                          Case{INT64_MAX / 2 + 1, INT64_MAX, 1}})
        EXPECT_EQ(roundedQuotient(c.a, c.b), c.rounded) << c.a << " / " << c.b;
}

TEST(RoundedQuotient, AgreesWithTheRoundingOfTheExactQuotient)
{
    // Below 2^40 over below 2^20 the quotient in long double lies on the same
    // side of every half as the exact one, so roundHalfEven of it is the
    // answer.
    std::mt19937_64 rng(61004);
    // The fixed seed gives the same pairs on each run, so a failure can be repeated.
    for (int i = 0; i < 200000; ++i) {
        // From -2^40 to 2^40 - 1. The cast comes before the subtraction, which in unsigned
        // arithmetic would wrap instead of going negative.
        const int64_t a = static_cast<int64_t>(rng() % (uint64_t{1} << 41)) - (int64_t{1} << 40);
        int64_t b = static_cast<int64_t>(rng() % (uint64_t{1} << 21)) - (int64_t{1} << 20);
        // Every third divisor is drawn from -3 to 3; among these, 2 and -2 give a half whenever
        // the dividend is odd.
        if (i % 3 == 0)
            b = static_cast<int64_t>(rng() % 7) - 3;  // small divisors give many halves
        if (b == 0)
            continue;
        // A quotient that is not a half lies at least 1 / (2|b|), so 2^-21 or more, from the
        // nearest one. With a 64-bit significand the division errs by at most 2^-25 here, too
        // little to reach or cross a half.
        const long double q = static_cast<long double>(a) / static_cast<long double>(b);
        // Asserted so that the first disagreement ends the loop instead of being reported for
        // thousands of pairs.
        ASSERT_EQ(roundedQuotient(a, b), roundHalfEven<int64_t>(q)) << a << " / " << b;
    }
}
