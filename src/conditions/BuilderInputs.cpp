/*
 * Computes each result afresh from the global tables, so a caller that keeps one does not see
 * later changes to them. Stake factors and payout bounds start as zero or inactive and are filled
 * in only where their conditions hold. The product bounds try productBound first and fall back on
 * the double stored in the table.
 */
#include "conditions/BuilderInputs.h"

#include "platform/text/Numbers.h"
#include "core/Globals.h"

#include <algorithm>

namespace sitrel {

int64_t stakeFactor(int64_t stake, int64_t legSum)
{
    if (stake <= 0 || legSum <= 0)
        return 0;
    // A stake of 1 in a leg summing to 400 gives 0.25, which rounds to 0 and is raised to 1, so 0
    // is left to mean no stake.
    return std::max<int64_t>(1, platform::roundedQuotient(stake * 100, legSum));
}

StakeFactors stakeFactors()
{
    StakeFactors f;
    if (StreckFinns != 1)
        return f;
    for (int L = 1; L <= 5; ++L) {
        int64_t sum = 0;
        for (int n = 1; n <= 15; ++n)
            sum += StreckProcent[L][n];
        for (int n = 1; n <= 15; ++n)
            f.of[L][n] = stakeFactor(StreckProcent[L][n], sum);
    }
    return f;
}

PayoutBounds payoutBounds(bool switchedOn)
{
    PayoutBounds b;
    if (!switchedOn || StreckFinns != 1)
        return b;
    const long double k = UtdelningKonstant;
    // The range test also keeps zero out of the division. A higher payout means a smaller Q, so
    // the lowest payout sets the largest Q: were the constant 1,000,000, a lowest payout of 500
    // would give qmax 2,000.
    if (UtdelningLagst >= 1 && UtdelningLagst <= 100000000) {
        b.lowestActive = true;
        b.qmax = static_cast<double>(k / static_cast<long double>(UtdelningLagst));
    }
    if (UtdelningHogst >= 1 && UtdelningHogst <= 99999999) {
        b.highestActive = true;
        b.qmin = static_cast<double>(k / static_cast<long double>(UtdelningHogst));
    }
    return b;
}

std::optional<double> productBound(int32_t number, int32_t zeros)
{
    // Each power of ten is a double, and a whole number of 32 bits times one
    // of them rounds once: below 2^53 (up to 10^6) it is exact.
    switch (zeros) {
    case 0:
        return static_cast<double>(number);
    case 3:
        return static_cast<double>(number) * 1e3;
    case 6:
        return static_cast<double>(number) * 1e6;
    case 9:
        return static_cast<double>(number) * 1e9;
    case 12:
        return static_cast<double>(number) * 1e12;
    default:
        return std::nullopt;
    }
}

double lowestProductBound(int c)
{
    // Number 25 with 3 zeros gives 25,000; with 4 zeros productBound returns nothing and the
    // stored double is used.
    return productBound(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c])
        .value_or(PoangVillkorProduktLagst[c]);
}

double highestProductBound(int c)
{
    return productBound(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c])
        .value_or(PoangVillkorProduktHogst[c]);
}

}  // namespace sitrel
