/*
 * Prices coupons from a step table over their row counts, and resets the keep flags and the kept
 * list after a build.
 */
#include "coupons/CouponFees.h"

#include "core/Globals.h"

namespace sitrel {

int32_t kupongavgiftForRader(int32_t rader)
{
    static constexpr int32_t avgift[15] = {2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20, 22, 23};
    if (rader > 750)
        return 25;
    if (rader <= 50)
        return 2;
    // One step per 50 rows: 51 gives index 1 and 4 kronor, 750 gives index 14 and 23 kronor.
    return avgift[(rader - 1) / 50];
}

void keepBuiltCoupons(int32_t n)
{
    if (BehallKupongMed == 0)
        for (int32_t c = 1; c <= n; ++c)
            KupongMed[c] = 1;
    // Used up here: one setting spares the old flags through one build.
    BehallKupongMed = 0;
    for (int32_t c = n + 1; c <= MaxKuponger; ++c)
        KupongMed[c] = 0;
    AntalValdaKuponger = AntalKuponger;
    for (int32_t j = 1; j <= MaxKuponger; ++j)
        ValdaKuponger[j] = j <= AntalValdaKuponger ? j : 0;
}

int64_t feesOfCoupons(int32_t n)
{
    int64_t avgift = 0;
    for (int32_t c = 1; c <= n; ++c)
        avgift += kupongavgiftForRader(RaderPerKupong[c]);
    return avgift;
}

}  // namespace sitrel
