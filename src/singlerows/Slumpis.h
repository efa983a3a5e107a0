#pragma once
// The seed-code window "Slump": "Normal" or "Med rättningskod" and the code.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TSlump : public platform::Form {
    Q_OBJECT
public:
    TSlump();

    platform::RadioButton* KnappNormal = nullptr;   // "Normal"
    platform::RadioButton* RadioButton2 = nullptr;  // "Med rättningskod"
    platform::Edit* slumpedit = nullptr;
    platform::Button* Button1 = nullptr;  // "Återgå"

    void slumpeditChange();

private:
    bool m_inChange = false;
};

}  // namespace sitrel
