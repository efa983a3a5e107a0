#pragma once
// The coupon-reduction window ("Reducera kuponger"): the result labels every
// coupon build writes, and the player's ways of taking coupons out of the
// system and putting them back (one coupon, a range with a step, a maximum
// number of rows, undo of the last range, restore of all). Its help window
// "Om reducering" is here too.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TReducera : public platform::Form {
    Q_OBJECT
public:
    TReducera();

    void FormActivate();
    // The caption of KnTB for the coupon shown.
    void VisaKupongKnapp();

    platform::Label* LKupongerforereduc = nullptr;
    platform::Label* LRaderforereduc = nullptr;
    platform::Label* LKupongerefterreduc = nullptr;
    platform::Label* LRaderefterreduc = nullptr;
    platform::Label* LReducprocent = nullptr;

    platform::Button* Button1 = nullptr;  // "Tillbaka"
    platform::Button* Button2 = nullptr;  // "Info"
    platform::Button* Button3 = nullptr;  // "Streckfördelning"
    platform::SpinEdit* SMaxrader = nullptr;
    platform::Button* Button6 = nullptr;  // "OK" of the maximum rows
    platform::SpinEdit* SValjbortfrom = nullptr;
    platform::SpinEdit* SValjborttom = nullptr;
    platform::RadioButton* RBAlla = nullptr;
    platform::RadioButton* RB2 = nullptr;
    platform::RadioButton* RB3 = nullptr;
    platform::Button* Button4 = nullptr;  // "OK" of the range
    platform::Button* KAngra = nullptr;   // "Ångra"
    platform::Label* LKupongnr = nullptr;
    platform::Label* LAntalrader = nullptr;
    // Steps of 1, 10, 100 and 1000.
    platform::SpinButton* SpinButton5 = nullptr;
    platform::SpinButton* SpinButton4 = nullptr;
    platform::SpinButton* SpinButton3 = nullptr;
    platform::SpinButton* SpinButton2 = nullptr;
    platform::Button* KnTB = nullptr;
    platform::Button* Button5 = nullptr;  // "Ta bort all reducering"

private:
    void KnTBClick();
    void Button4Click();
    void KAngraClick();
    void Button5Click();
    void Button6Click();
    void navigate(int step, bool up);
    void showCoupon();
};

// "Om reducering": a fixed help text on what taking coupons out means.
class TReducinfo : public platform::Form {
    Q_OBJECT
public:
    TReducinfo();
    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
};

// The lines of the help text.
QStringList ReducinfoText();

// What a completed build writes into the five labels: RaderOreducerat,
// RaderISystemet, AntalKuponger, AntalValdaKuponger and "0 %".
void VisaByggdaKupongerIReducera();

// The recount after a change of the keep flags (or a load): the kept-coupon
// list and the price, then the after-reduction labels and range bounds of
// the reduction window and the count, percent and price labels of the main
// window.
void RaknaKupongerOchPris();

}  // namespace sitrel
