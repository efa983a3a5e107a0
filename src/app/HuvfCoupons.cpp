/*
 * Opens the single-row list or one of two coupon viewers, chosen by global state at the moment of
 * the click.
 */
#include "app/HuvfCoupons.h"

#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponView.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "coupons/Sekup.h"
#include "coupons/SekupE.h"
#include "singlerows/Seenkelrad.h"
#include "app/Huvf.h"

namespace sitrel {

void VisaEnkelraderna() { showSingleRowList(); }

void mainwindow::SeKupongerClick()
{
    if (EnkelraderFinns == 1) {
        VisaEnkelraderna();
        return;
    }
    // Viewing is started and the viewer filled before showModal, which holds control until the
    // window closes.
    startCouponViewing();
    if (KupongTyp == 1) {
        VisaGruppkupong();
        if (Kuponger)
            Kuponger->showModal();
    } else {
        VisaHastkupong();
        if (KupongerE)
            KupongerE->showModal();
    }
}

}  // namespace sitrel
