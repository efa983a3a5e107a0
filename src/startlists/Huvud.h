#pragma once
// "Hämta startlistor till Sitrel V75": the seven-leg fetch of pages 573 and
// 572 into "startlistaV75.txt" in the data folder. No control of the system
// opens it.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    TForm1();

    platform::Label* Label3;
    platform::Label* Label4;
    platform::Button* Button2;  // "Hämta V75"
    platform::Button* Button3;  // "Info"
    platform::Button* Button1;  // "Stäng"
    platform::Label* Label11;   // progress, then title and date
    platform::Label* Label6;
    platform::Label* Label7;
    platform::Label* Labellista;  // status line, hidden

    void Button2Click();
};

}  // namespace sitrel
