#pragma once
// A fresh table state and a built coupon list of given coupon sizes, as a
// build leaves it: every coupon kept, the kept list 1..n, the rows before the
// reduction equal to the rows of all coupons.

#include "core/Globals.h"
#include "coupons/CouponList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace sitrel::test {

class CouponsTest : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

inline void builtCoupons(std::initializer_list<int32_t> rowsPerCoupon)
{
    int32_t n = 0;
    int32_t rows = 0;
    for (int32_t r : rowsPerCoupon) {
        ++n;
        RaderPerKupong[n] = r;
        KupongMed[n] = 1;
        rows += r;
    }
    AntalKuponger = n;
    KupongsystemFinns = 1;
    KupongTyp = 0;
    RaderOreducerat = rows;
    recountKeptCoupons();
}

// Ten coupons of ten rows each.
inline void tenCoupons() { builtCoupons({10, 10, 10, 10, 10, 10, 10, 10, 10, 10}); }

inline std::vector<int32_t> keptList()
{
    return std::vector<int32_t>(ValdaKuponger + 1, ValdaKuponger + 1 + AntalValdaKuponger);
}

inline std::vector<int32_t> takenOut()
{
    std::vector<int32_t> out;
    for (int32_t c = 1; c <= AntalKuponger; ++c)
        if (KupongMed[c] != 1)
            out.push_back(c);
    return out;
}

}  // namespace sitrel::test
