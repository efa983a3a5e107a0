#include <limits>

// Several counts and percentages are computed in 80-bit extended precision
// and must round exactly as that type does.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit extended type");
