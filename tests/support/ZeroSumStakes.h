#pragma once
// A leg whose stakes sum to 0 or less has no stake factors in any of the
// three builders (row engine, single-row builders, win chances): each of its
// start numbers counts as one without stake. The one table of cases their
// tests share, on a five-leg system of start numbers 1 and 2.

#include "core/Globals.h"

#include <cstdint>

namespace sitrel::test {

struct ZeroSumStakes {
    const char* leg1;
    int32_t stake1, stake2;  // leg 1's stakes of start numbers 1 and 2
    bool leg1HasFactors;
};

inline const ZeroSumStakes ZeroSumStakeCases[] = {
    {"no stakes", 0, 0, false},
    {"stakes summing to 0", 5, -5, false},
    {"stakes summing below 0", 10, -30, false},
    {"factors 50 and 50", 50, 50, true},
};

// Leg 1 with the case's stakes; legs 2..5 with the factors 75 and 25, and
// 100 and none; the lower payout bound 6,500 kr, so Q at most 5e7.
inline void setZeroSumStakes(const ZeroSumStakes& c)
{
    StreckFinns = 1;
    StreckProcent[1][1] = c.stake1;
    StreckProcent[1][2] = c.stake2;
    StreckProcent[2][1] = 75;
    StreckProcent[2][2] = 25;
    for (int L = 3; L <= 5; ++L) {
        StreckProcent[L][1] = 100;
        StreckProcent[L][2] = 0;
    }
    UtdelningLagst = 6500;
}

// Whether the payout removes the row (start numbers by leg, 1..5): Q =
// 7.5e7 with start number 1 in legs 2..5 and factors of 1 in leg 1; with
// leg 1's factors of 50 every row with start number 1 in legs 3..5 lies
// above 5e7.
template <typename Row>
bool removedByZeroSumPayout(const ZeroSumStakes& c, const Row& r)
{
    return (c.leg1HasFactors || r[2] == 1) && r[3] == 1 && r[4] == 1 && r[5] == 1;
}

// Of the 32 rows, those the payout keeps.
inline int32_t keptByZeroSumPayout(const ZeroSumStakes& c) { return c.leg1HasFactors ? 28 : 30; }

}  // namespace sitrel::test
