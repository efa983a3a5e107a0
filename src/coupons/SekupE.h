#pragma once
// The horse-coupon viewer; see Sekup.h.

#include "coupons/Sekup.h"

namespace sitrel {

class TKupongerE : public CouponViewerWindow {
    Q_OBJECT
public:
    TKupongerE();
};

// Fills TKupongerE with horse coupon VisadKupong; a row count that does not
// match the coupon's is reported and the number and reserves stay as they were.
void VisaHastkupong();

}  // namespace sitrel
