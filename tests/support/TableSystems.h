#pragma once
// Systems set up straight in the tables, for the tests of what shows, prints,
// saves and grades a system: the marks of the example system (group A only:
// leg 1 {1,4,12}, leg 2 {2}, leg 3 {3,5}, leg 4 {7}, leg 5 {1,2}) and its one
// group coupon, horse coupons, single rows, and the reserve orders as the
// reserve window rebuilds them.
#include "core/Globals.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sitrel::test {

inline void markLeg(int L, int group, std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        Rank[L][0][n] = static_cast<uint8_t>(group);
        Rank[L][group][n] = 1;
        ++Rank[L][group][0];
    }
}

inline void markExampleSystem()
{
    markLeg(1, 1, {1, 4, 12});
    markLeg(2, 1, {2});
    markLeg(3, 1, {3, 5});
    markLeg(4, 1, {7});
    markLeg(5, 1, {1, 2});
}

// Group coupons with the given TGruppKod per leg 1..5 (legs 6 and 7 A), all kept.
inline void setGroupCoupons(const std::vector<std::vector<int>>& codes)
{
    KupongTyp = 1;
    KupongsystemFinns = 1;
    EnkelraderFinns = 0;
    AntalKuponger = static_cast<int32_t>(codes.size());
    AntalValdaKuponger = AntalKuponger;
    for (int c = 1; c <= AntalKuponger; ++c) {
        gruppKupongPlan(0)[c] = 1;
        const std::vector<int>& legs = codes[static_cast<std::size_t>(c - 1)];
        for (int L = 1; L <= 7; ++L)
            gruppKupongPlan(L)[c] = static_cast<uint8_t>(L <= 5 ? legs[static_cast<std::size_t>(L - 1)] : 1);
        KupongMed[c] = 1;
        ValdaKuponger[c] = c;
    }
}

inline int32_t maskOf(std::initializer_list<int> numbers)
{
    int32_t m = 0;
    for (int n : numbers)
        m |= 1 << (n - 1);
    return m;
}

// Horse coupons: per coupon the five legs' start numbers (legs 6 and 7 play 1).
inline void setHorseCoupons(const std::vector<std::vector<std::vector<int>>>& coupons)
{
    KupongTyp = 0;
    KupongsystemFinns = 1;
    EnkelraderFinns = 0;
    AntalKuponger = static_cast<int32_t>(coupons.size());
    AntalValdaKuponger = AntalKuponger;
    for (int c = 1; c <= AntalKuponger; ++c) {
        RadTabell[0][c] = 1;
        for (int L = 1; L <= 7; ++L) {
            int32_t m = 1;
            if (L <= 5) {
                m = 0;
                for (int n : coupons[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(L - 1)])
                    m |= 1 << (n - 1);
            }
            RadTabell[L][c] = m;
        }
        KupongMed[c] = 1;
        ValdaKuponger[c] = c;
    }
}

// Single rows: five start numbers each, legs 6 and 7 on 1.
inline void setSingleRows(const std::vector<std::vector<int>>& rows)
{
    KupongsystemFinns = 0;
    EnkelraderFinns = 1;
    AntalEnkelrader = static_cast<int32_t>(rows.size());
    for (int r = 1; r <= AntalEnkelrader; ++r) {
        RadTabell[0][r] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][r] = L <= 5 ? rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(L - 1)] : 1;
    }
}

// The order the reserve window builds from the marks: groups A, B, C, D,
// then the unmarked start numbers, each ascending.
inline void rebuildReserveOrders()
{
    for (int L = 1; L <= 7; ++L) {
        int k = 1;
        for (int g : {1, 2, 3, 4, 0})
            for (int n = 1; n <= 15; ++n)
                if (Rank[L][0][n] == g)
                    ReservOrdning[L][k++] = static_cast<uint8_t>(n);
    }
}

// The example system as its one group coupon, kept, with the reserve orders
// rebuilt from its marks.
inline void exampleCouponSystem()
{
    markExampleSystem();
    setGroupCoupons({{1, 1, 1, 1, 1}});
    rebuildReserveOrders();
}

}  // namespace sitrel::test
