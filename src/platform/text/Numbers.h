#pragma once
// Numbers: as a player types them and the system's files hold them
// (parseDecimal, parseInteger), and the one rounding of the program
// (roundHalfEven, and roundedQuotient for a quotient of whole numbers). No Qt.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace sitrel::platform {

// A decimal number as a user or a file writes it: decimal comma or point,
// an optional sign and exponent ("12,5", "-0.25", "1,5e3", "2E-2");
// surrounding blanks are allowed. Empty text, thousands separators, two
// separators, and values beyond the range of double give no value.
std::optional<double> parseDecimal(std::string_view text);

// A whole number as the system's edits and files hold one: blanks (spaces)
// before it, an optional sign, then ASCII digits up to the very end of the
// text. Empty text, a sign alone, any other character (a blank after the
// digits too) and a value outside [min, max] give no value.
std::optional<int64_t> parseInteger(std::string_view text, int64_t min = std::numeric_limits<int32_t>::min(),
                                    int64_t max = std::numeric_limits<int32_t>::max());

// To the nearest whole number, a half to the even neighbour (0.5 -> 0,
// 1.5 -> 2, 2.5 -> 2, -2.5 -> -2): every rounding of positions, percentages
// and sums in the program. It is nearbyint under the default rounding mode,
// which nothing in the program changes. Whole is the result's type: int
// unless the value may be larger (roundHalfEven<int64_t>). A long double is
// rounded in its own precision.
template <std::integral Whole = int>
Whole roundHalfEven(double v)
{
    return static_cast<Whole>(std::nearbyint(v));
}
template <std::integral Whole = int>
Whole roundHalfEven(long double v)
{
    return static_cast<Whole>(std::nearbyintl(v));
}

// a / b to the nearest whole number, a half to the even neighbour, exactly
// and for either sign of a and b (b not 0, and not a the least int64_t
// with b -1): the rounding of roundHalfEven for shares of whole numbers,
// such as a stake's percent of its leg, without the detour through double.
int64_t roundedQuotient(int64_t a, int64_t b);

}  // namespace sitrel::platform
