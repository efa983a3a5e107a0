#pragma once
// The coupon fee and the coupon bookkeeping that both builders (the row
// engine and the group-coupon builder) leave behind, and that the coupon list
// reads. Only the tables: no Qt, no builder.

#include <cstdint>

namespace sitrel {

// What both builders, and the coupon viewers, show when the bookkeeping would
// overflow or a table bound would be crossed.
inline constexpr const char* TextTooManyCoupons = "Över 5 500 kuponger.  AVBRYT!";
inline constexpr const char* TextSomethingWentWrong = "Något blev FEL!   AVBRYT!";

// The coupon fee of a coupon with `rader` rows, in kronor.
int32_t kupongavgiftForRader(int32_t rader);

// The bookkeeping both builders leave after building n coupons: KupongMed 1
// for coupons 1..n unless BehallKupongMed kept the old flags, 0 above n;
// BehallKupongMed 0; every one of the AntalKuponger coupons chosen
// (AntalValdaKuponger, ValdaKuponger).
void keepBuiltCoupons(int32_t n);

// Sum of the fees of coupons 1..n by RaderPerKupong.
int64_t feesOfCoupons(int32_t n);

}  // namespace sitrel
