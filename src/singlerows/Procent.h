#pragma once
// The stake window "Streckfördelning": the public's stakes beside each
// horse's share of the built system's rows, and its help window "Streck och
// Streck-100". Both stake views are filled by VisaStreck and VisaStreck100
// (ReducU.h), which fill the same labels of "Reducera" at the same time.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <memory>

namespace sitrel {

class MarkDisplay;

class TProcent : public platform::Form {
    Q_OBJECT
public:
    TProcent();
    ~TProcent() override;

    platform::Label* s[8][16] = {};    // stakes, leg 7 outside
    platform::Label* o[8][16] = {};    // row shares of the system, leg 7 outside
    platform::Label* ss[8] = {};       // leg sums, row "S:a"
    platform::Shape* Lock[7][3] = {};  // Lock<n>1 over the stakes, Lock<n>2 over the shares
    platform::Shape* Visa[7] = {};     // "Visa avd" toggles 1..6

    platform::Button* Button1 = nullptr;            // "Stäng"
    platform::Button* Button2 = nullptr;            // "Info"
    platform::Button* Button3 = nullptr;            // "Beräkna"
    platform::RadioButton* RadioButton1 = nullptr;  // "Streck"
    platform::RadioButton* RadioButton2 = nullptr;  // "Streck -100"
    platform::CheckBox* CBVinnare = nullptr;
    platform::CheckBox* CBVillkor = nullptr;
    platform::CheckBox* CBABCD = nullptr;
    platform::CheckBox* CBStartnr = nullptr;
    platform::CheckBox* CBChans = nullptr;
    platform::CheckBox* CBovrigt = nullptr;

    void FormActivate();
    void Button3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void VisaMouseDown(int n);

private:
    std::unique_ptr<MarkDisplay> m_display;
};

class TInfoStreck : public platform::Form {
    Q_OBJECT
public:
    TInfoStreck();

    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
};

}  // namespace sitrel
