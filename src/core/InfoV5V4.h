#pragma once
// "Spel på V4": how the system is used for the V4 game.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TV5V4 : public platform::Form {
    Q_OBJECT
public:
    TV5V4();

    platform::Memo* Info;
    platform::Button* Button1;  // "Tillbaka"

    void Button1Click();
};

}  // namespace sitrel
