#pragma once
// The two coupon viewers ("Se kupongerna"): one kept coupon at a time, per
// leg the start numbers played and the reserves of the current settings, and
// the row count. TKuponger shows group coupons (with their group letters),
// TKupongerE (SekupE.h) horse coupons. Both step through the kept coupons
// with four spin buttons of 1, 10, 100 and 1000.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <functional>

namespace sitrel {

// What the two viewers share: the controls and the step buttons.
class CouponViewerWindow : public platform::Form {
    Q_OBJECT
public:
    platform::Label* Label7 = nullptr;  // "Kupong"
    platform::Label* Label5 = nullptr;  // "nummer"
    platform::Label* Label6 = nullptr;  // "+1 +10  +100  +1000"
    platform::SpinButton* SpinButton1 = nullptr;
    platform::SpinButton* SpinButton2 = nullptr;
    platform::SpinButton* SpinButton3 = nullptr;
    platform::SpinButton* SpinButton4 = nullptr;
    platform::Label* Kupongnummer = nullptr;
    platform::Label* Label8 = nullptr;  // "Avd"
    platform::Label* Label1 = nullptr;  // "Startnr"
    platform::Label* Label3 = nullptr;  // "Reserv"
    // Row headings "1" .. "7" (Label10 .. Label16); rows 6 and 7 hidden.
    platform::Label* Avd[8] = {};
    platform::Label* Startnr[8] = {};
    platform::Label* Reservnr[8] = {};
    platform::Label* antalraderikup = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
    platform::Button* Button2 = nullptr;  // "Streckfördelning"

    // The nothing-to-show texts.
    virtual void visaIngenKupong();

protected:
    // startnrLeft and startnrWidth place the start-number column; the
    // window's fill procedure redraws after each step.
    CouponViewerWindow(const QString& className, int startnrLeft, int startnrWidth, std::function<void()> fill);

private:
    void step(int size, bool up);
    std::function<void()> m_fill;
};

class TKuponger : public CouponViewerWindow {
    Q_OBJECT
public:
    TKuponger();
    platform::Label* Label2 = nullptr;  // "ABCD"
    platform::Label* ABC[8] = {};
    void visaIngenKupong() override;
};

// Fills TKuponger with group coupon VisadKupong; a row count that does not
// match the coupon's is reported after everything is shown.
void VisaGruppkupong();

}  // namespace sitrel
