/*
 * Changes the keep flags of a built system's coupons and derives the rest from them. Each change
 * edits KupongMed and then calls recountKeptCoupons, which rebuilds the kept list, the rows, the
 * percentage, the fees and the total in the shared tables. couponListTexts only reads those
 * tables, so it must run after a recount. Coupons are numbered from 1, and a 0 in ValdaKuponger
 * marks an unused place. A range removal also leaves marks in AngraKupong for a later undo.
 */
#include "coupons/CouponList.h"

#include "platform/text/Numbers.h"
// The one fee table of the program; both builders price their coupons by it.
#include "coupons/CouponFees.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sitrel {

int32_t ReduceraKupong = 1;
uint8_t AngraKupong[MaxKuponger + 1];

void setCouponListStartValues()
{
    ReduceraKupong = 1;
    std::memset(AngraKupong, 0, sizeof AngraKupong);
}

namespace {

bool validCoupon(int32_t c) { return c >= 1 && c <= AntalKuponger && c <= MaxKuponger; }

// Held within the table size, so a loop from 1 to this count stays inside the arrays.
int32_t couponCount() { return std::clamp<int32_t>(AntalKuponger, 0, MaxKuponger); }

}  // namespace

bool couponListExists() { return KupongsystemFinns == 1 && AntalKuponger > 0; }

int32_t keptCouponCount()
{
    return KupongsystemFinns == 1 ? std::clamp<int32_t>(AntalValdaKuponger, 0, MaxKuponger) : 0;
}

int32_t reductionPercent(int32_t keptRows, int32_t rowsBefore)
{
    if (rowsBefore <= 0)
        return 0;
    // Widened before multiplying, since keptRows * 100 can pass the 32-bit range. 7 of 8 rows kept
    // is 87.5, and the remaining 12.5 rounds to the even 12.
    const double kept = static_cast<double>(static_cast<int64_t>(keptRows) * 100) / rowsBefore;
    return platform::roundHalfEven(100.0 - kept);
}

void recountKeptCoupons()
{
    const int32_t count = couponCount();
    int64_t rows = 0;
    int32_t n = 0;
    for (int32_t c = 1; c <= count; ++c)
        if (KupongMed[c] == 1) {
            // n never passes c, so the list is packed without gaps, in rising coupon order.
            ValdaKuponger[++n] = c;
            rows += RaderPerKupong[c];
        }
    RaderISystemet = static_cast<int32_t>(rows);
    AntalValdaKuponger = n;
    for (int32_t j = n + 1; j <= count; ++j)
        ValdaKuponger[j] = 0;
    SystemReducerat = RaderISystemet < RaderOreducerat ? 1 : 0;
    Reduceringsgrad = reductionPercent(RaderISystemet, RaderOreducerat);

    int64_t fees = 0;
    for (int32_t c = 1; c <= count; ++c)
        if (KupongMed[c] == 1)
            fees += kupongavgiftForRader(RaderPerKupong[c]);
    Kupongavgift = static_cast<double>(fees);
    // Each row costs one krona: 200 rows on a single coupon with a fee of 7 make 207.
    Totalpris = RaderISystemet + Kupongavgift;
}

std::string percentText(int32_t percent) { return std::to_string(percent) + " %"; }

std::string kronorText(double kronor)
{
    const double whole = std::trunc(kronor);
    std::string text = std::to_string(static_cast<int64_t>(whole));
    if (kronor - whole > 0)
        text += ",50";
    return text;
}

CouponListTexts couponListTexts()
{
    return {std::to_string(RaderISystemet), std::to_string(AntalValdaKuponger), percentText(Reduceringsgrad),
            kronorText(Kupongavgift), kronorText(Totalpris)};
}

bool toggleCoupon(int32_t c)
{
    if (!couponListExists() || !validCoupon(c))
        return false;
    KupongMed[c] = KupongMed[c] == 1 ? 0 : 1;
    recountKeptCoupons();
    return true;
}

bool removeCouponRange(int32_t from, int32_t to, int32_t step)
{
    // What "Ångra" puts back is forgotten first, also by a range that then
    // turns out to take nothing out.
    std::memset(AngraKupong, 0, sizeof AngraKupong);
    if (!couponListExists() || AntalValdaKuponger <= 0)
        return false;
    // from and to are positions in the kept list, not coupon numbers, so they are bounded by its
    // length before ValdaKuponger is read.
    const int32_t kept = std::min(AntalValdaKuponger, couponCount());
    from = std::clamp(from, 1, kept);
    to = std::clamp(to, 1, kept);
    step = std::clamp(step, 1, 3);
    const int32_t first = ValdaKuponger[from];
    const int32_t last = ValdaKuponger[to];
    if (first > last || !validCoupon(first))
        return false;

    KupongMed[first] = 0;
    AngraKupong[first] = 1;
    int32_t k = 0;
    // Only coupons still kept are counted. With 2, 3, 5, 7, 8 and 9 kept, positions 1 to 6 and
    // step 2, coupon 2 goes above, then 5 and 8 here.
    for (int32_t c = first + 1; c <= last; ++c)
        if (KupongMed[c] == 1 && ++k == step) {
            KupongMed[c] = 0;
            AngraKupong[c] = 1;
            k = 0;
        }
    recountKeptCoupons();
    return true;
}

bool undoRangeRemoval()
{
    if (!couponListExists())
        return false;
    const int32_t count = couponCount();
    for (int32_t c = 1; c <= count; ++c)
        if (AngraKupong[c] == 1)
            KupongMed[c] = 1;
    recountKeptCoupons();
    return true;
}

bool restoreAllCoupons()
{
    if (!couponListExists())
        return false;
    const int32_t count = couponCount();
    for (int32_t c = 1; c <= count; ++c)
        KupongMed[c] = 1;
    recountKeptCoupons();
    return true;
}

bool keepUpToRows(int32_t maxRows)
{
    if (!couponListExists())
        return false;
    const int64_t m = std::clamp(maxRows, 0, std::max(RaderISystemet, 0));
    const int32_t count = couponCount();
    int64_t sum = 0;
    for (int32_t c = 1; c <= count; ++c) {
        if (KupongMed[c] != 1)
            continue;
        // With coupons of 40, 30 and 20 rows and a limit of 60, the 40 stays, the 30 would make 70
        // and goes, and the 20 fills the sum to 60.
        if (sum + RaderPerKupong[c] > m)
            KupongMed[c] = 0;
        else
            sum += RaderPerKupong[c];
    }
    recountKeptCoupons();
    return true;
}

int32_t stepReduceraCoupon(int32_t current, int32_t count, int32_t step, bool up)
{
    // A count of 0 blocks a step up. From 95 of 100, a step of 10 is cut to 100.
    if (up)
        return current >= count ? current : std::min(current + step, count);
    return current <= 1 ? current : std::max(current - step, 1);
}

std::string keepButtonText(int32_t c)
{
    return validCoupon(c) && KupongMed[c] == 1 ? "Ta bort kupongen" : "Lägg till kupongen";
}

}  // namespace sitrel
