#pragma once
// The window "ATG-fil": the track's bank code, the race day and the range of
// coupons for the operator's coupon file, and the writing of that file and
// its companion. The text and the names come from output/AtgFile.h.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "output/AtgFile.h"

#include <array>

namespace sitrel {

class TATGFilform : public platform::Form {
    Q_OBJECT
public:
    TATGFilform();

    // Creation work: the race day today in the short date format, the bank
    // code text "1", the move on wide screens.
    void FormCreate();
    // Every activation: the count of coupons or rows and the spin ranges.
    void FormActivate();

    void Button1Click();  // "Spara filen"
    void Button2Click();  // "Tillbaka"
    void Button3Click();  // hidden: the Nordic bank codes
    void Button4Click();  // hidden: the Swedish and international bank codes
    // Asks for the name and writes the file (and the companion file).
    void SkrivAtgFil(const AtgFileRequest& request);

    // ---- tracks ----
    platform::Panel* PanelBana = nullptr;
    // The track radio buttons in the order of AtgTracks; each is also
    // reachable by name, "RadioButton" and its code without a leading zero.
    std::array<platform::RadioButton*, 33> trackButtons = {};
    platform::Edit* Edit2 = nullptr;  // the bank code, "05" at start
    platform::Button* Button3 = nullptr;
    platform::Button* Button4 = nullptr;

    // ---- the file ----
    platform::Panel* PanelFil = nullptr;
    platform::Label* Label2 = nullptr;
    platform::RadioButton* RadioButton1 = nullptr;  // all coupons
    platform::Label* labelalla = nullptr;
    platform::RadioButton* RadioButton2 = nullptr;  // a range
    platform::SpinEdit* SpinEdit1 = nullptr;
    platform::SpinEdit* SpinEdit2 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::Label* Label8 = nullptr;
    platform::Label* Label5 = nullptr;
    platform::Label* Label7 = nullptr;
    platform::Edit* Edit1 = nullptr;  // the race day as typed
    platform::Button* Button1 = nullptr;
    platform::CheckBox* CBAndroid = nullptr;  // hidden
    platform::Button* Button2 = nullptr;

    // ---- the game, below the client area ----
    platform::Panel* PanelSpel = nullptr;
    platform::RadioButton* RBV5 = nullptr;
    platform::RadioButton* RBV4 = nullptr;
};

}  // namespace sitrel
