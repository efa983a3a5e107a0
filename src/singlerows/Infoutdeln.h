#pragma once
// The payout-interval window "Utdelningsintervall": the lowest and highest
// estimated payout a row of the system may have.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TInfoutd : public platform::Form {
    Q_OBJECT
public:
    TInfoutd();

    platform::Edit* Edit1 = nullptr;           // lowest payout
    platform::Edit* Edit2 = nullptr;           // highest payout
    platform::Button* Button1 = nullptr;       // "Tillbaka"
    platform::CheckBox* CBUtdAktiv = nullptr;  // hidden, read by nothing

    void Edit1Change();
    void Edit2Change();

private:
    void payoutChange(platform::Edit* edit, int32_t& value);
    bool m_inChange = false;
};

}  // namespace sitrel
