#pragma once
// Small systems laid straight into the tables for the grading tests: a group
// or horse coupon by the start numbers of each leg, single rows, winners and
// scratched horses.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "coupons/Reserves.h"
#include "grading/Grading.h"
#include "support/StartNumberSets.h"
#include "support/TableMarks.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sitrel::test {

using LegSets = std::array<std::vector<int>, 6>;  // legs 1..5 at [1..5]

// One kept group coupon playing group A in every leg, the horses of each
// leg 1..5 marked in A.
inline void groupCouponOfA(const LegSets& legs)
{
    for (int L = 1; L <= 5; ++L)
        for (int n : legs[static_cast<std::size_t>(L)])
            ASSERT_TRUE(markStartNumber(L, 100 + n).valid);
    KupongTyp = 1;
    for (int L = 1; L <= 7; ++L)
        gruppKupongPlan(L)[1] = 1;
    gruppKupongPlan(0)[1] = 1;
    AntalKuponger = AntalValdaKuponger = 1;
    ValdaKuponger[1] = 1;
    KupongMed[1] = 1;
    int rows = 1;
    for (int L = 1; L <= 5; ++L)
        rows *= static_cast<int>(legs[static_cast<std::size_t>(L)].size());
    RaderISystemet = RaderPerKupong[1] = rows;
    KupongsystemFinns = 1;
    EnkelraderFinns = 0;
}

// Kept horse coupons 1..n, each given by its leg sets (legs 6 and 7 play 1).
inline void horseCoupons(const std::vector<LegSets>& coupons)
{
    KupongTyp = 0;
    RaderISystemet = 0;
    for (std::size_t c = 0; c < coupons.size(); ++c) {
        const int k = static_cast<int>(c) + 1;
        RadTabell[0][k] = 1;
        int rows = 1;
        for (int L = 1; L <= 5; ++L) {
            RadTabell[L][k] = setOf(coupons[c][static_cast<std::size_t>(L)]);
            rows *= static_cast<int>(coupons[c][static_cast<std::size_t>(L)].size());
        }
        RadTabell[6][k] = RadTabell[7][k] = 1;
        ValdaKuponger[k] = k;
        KupongMed[k] = 1;
        RaderPerKupong[k] = rows;
        RaderISystemet += rows;
    }
    AntalKuponger = AntalValdaKuponger = static_cast<int32_t>(coupons.size());
    KupongsystemFinns = 1;
    EnkelraderFinns = 0;
}

// Single rows, each its start numbers of legs 1..5 (legs 6 and 7 hold 1).
inline void singleRows(const std::vector<std::array<int, 5>>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        RadTabell[0][k] = 1;
        for (int L = 1; L <= 5; ++L)
            RadTabell[L][k] = rows[i][static_cast<std::size_t>(L - 1)];
        RadTabell[6][k] = RadTabell[7][k] = 1;
    }
    AntalEnkelrader = static_cast<int32_t>(rows.size());
    EnkelraderFinns = 1;
    KupongsystemFinns = 0;
}

inline void winners(std::array<int, 5> w)
{
    for (int L = 1; L <= 5; ++L)
        RattRad[L] = static_cast<uint8_t>(w[static_cast<std::size_t>(L - 1)]);
}

inline void scratch(int L, int n) { Strukna[L][n] = 1; }

class GradingTest : public ::testing::Test {
protected:
    void SetUp() override { freshTables(); }
};

}  // namespace sitrel::test
