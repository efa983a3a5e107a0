/*
 * Fills the horse-coupon viewer from the globals VisadKupong and VisadKupongPlats; the shared base
 * class runs VisaHastkupong after each step.
 */
#include "coupons/SekupE.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponFees.h"
#include "coupons/CouponView.h"

namespace sitrel {

using platform::qs;

// With no letter column the start numbers begin at 54 and may run to 354, just short of the
// reserves at 362.
TKupongerE::TKupongerE() : CouponViewerWindow(QStringLiteral("TKupongerE"), 54, 300, [] { VisaHastkupong(); }) {}

void VisaHastkupong()
{
    if (!KupongerE)
        return;
    TKupongerE& w = *KupongerE;
    // Coupon number 0 means there is nothing to show.
    if (VisadKupong == 0) {
        w.visaIngenKupong();
        return;
    }
    const ViewedCoupon v = viewHorseCoupon(VisadKupong);
    for (int L = 1; L <= 7; ++L)
        w.Startnr[L]->setText(qs(v.legs[L].numbers));
    w.antalraderikup->setText(qs(v.rowLine));
    if (!v.rowsMatch) {
        // The number and the reserves keep the previous coupon's texts.
        platform::showError(qs(TextSomethingWentWrong));
        return;
    }
    w.Kupongnummer->setText(qs(couponNumberText(VisadKupongPlats, AntalValdaKuponger)));
    for (int L = 1; L <= 7; ++L)
        w.Reservnr[L]->setText(qs(v.legs[L].reserve));
}

}  // namespace sitrel
