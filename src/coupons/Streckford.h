#pragma once
// The row-spread window "Streckfördelning": the rows of the built system per
// leg and start number, before or after the coupon reduction, as counts or
// percentages, and its printout (coupons/RowSpread.h).

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QFont>

namespace sitrel {

class TStreckf : public platform::Form {
    Q_OBJECT
public:
    TStreckf();
    void FormCreate();
    void FormActivate();
    void KnForeClick();
    void KnEfterClick();
    void KnVexlaClick();
    void Button5Click();  // "Skriv"
    void Button2Click();  // "Teckensnitt"

    void VisaAntalFore();
    void VisaAntalEfter();
    void VisaProcentFore();
    void VisaProcentEfter();

    uint8_t VisarFore = 0;
    uint8_t VisarAntal = 0;
    uint8_t EfterBeraknad = 0;
    QFont FontDialogStreck;

    platform::Label* Label1 = nullptr;
    platform::Label* L[8][16] = {};
    platform::Button* Button5 = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* KnFore = nullptr;
    platform::Button* KnEfter = nullptr;
    platform::Button* KnVexla = nullptr;
    platform::Button* Button1 = nullptr;

private:
    void fill(bool fore, bool antal);
};

}  // namespace sitrel
