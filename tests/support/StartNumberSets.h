#pragma once
// Sets of start numbers (coupons/Reserves.h) written as lists, for the tests
// of reserves, coupon files and grading.

#include "coupons/Reserves.h"

#include <vector>

namespace sitrel::test {

inline StartNumberSet setOf(const std::vector<int>& numbers)
{
    StartNumberSet s = 0;
    for (int n : numbers)
        s |= startNumberBit(n);
    return s;
}

// Every start number 1..15 but n.
inline StartNumberSet allBut(int n) { return static_cast<StartNumberSet>(AllStartNumbers & ~startNumberBit(n)); }

}  // namespace sitrel::test
