#pragma once
// The paper-coupon window "Fylla i V5 kuponger": ATG's paper coupons filled
// in on an ordinary printer, the fit of the box grid in tenths of a
// millimetre, the test coupon and the settings file "ninstV75.kup"
// (output/PaperCoupon.h, output/CouponSettings.h).

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "output/CouponSettings.h"

#include <QFont>

namespace sitrel {

class TFyllikup : public platform::Form {
    Q_OBJECT
public:
    TFyllikup();
    void FormCreate();  // reads ninstV75.kup
    void FormActivate();
    void FormClose();
    void KnappskrivClick();
    void Button4Click();  // the test coupon
    void KnappsparaClick();
    void Button3Click();  // "Teckensnitt"
    void Button1Click();  // "Skrivare"
    void Button5Click();  // "Välj bana och veckodag"

    // The window's settings as the controls hold them.
    KupongInstallning installning() const;
    void setInstallning(const KupongInstallning& s);
    KupongSort sort() const;

    QFont FontDialogV75;
    uint8_t SparatTal = 1;  // line 16 of the settings file

    platform::SpinEdit* vmarginalK = nullptr;
    platform::SpinEdit* tmarginalK = nullptr;
    platform::SpinEdit* skrivbrK = nullptr;
    platform::SpinEdit* skrivhojdK = nullptr;
    platform::SpinEdit* JusterpS = nullptr;
    platform::SpinEdit* JusterpH = nullptr;
    platform::SpinEdit* VridN = nullptr;
    platform::SpinEdit* strecktjocklekK = nullptr;
    platform::SpinEdit* StrecklengdK = nullptr;
    platform::GroupBox* GroupBox1 = nullptr;
    platform::SpinEdit* Skrivfromkup = nullptr;
    platform::SpinEdit* Skrivtomkup = nullptr;
    platform::CheckBox* Numrerakupong = nullptr;
    platform::CheckBox* Fyllaiinsatsen = nullptr;
    platform::RadioButton* Nykupong = nullptr;
    platform::RadioButton* Kupongmedreserv = nullptr;
    platform::RadioButton* Kupongutanreserv = nullptr;
    platform::Label* LBankod = nullptr;
    platform::Label* Lbana = nullptr;
    platform::Label* Ldag = nullptr;
    platform::Button* Knappskriv = nullptr;
    platform::Button* Button4 = nullptr;
    platform::Button* Knappspara = nullptr;
    platform::Button* Button3 = nullptr;
    platform::Button* Button1 = nullptr;
    platform::Button* Button5 = nullptr;
    platform::Button* Button2 = nullptr;

private:
    void applyFont(const KupongInstallning& s);
};

}  // namespace sitrel
