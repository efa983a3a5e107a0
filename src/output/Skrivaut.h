#pragma once
// The printout window "Skriva ut systemet på papper": which sections go on
// paper, the range of coupons or rows, margins, line spacing, the print font,
// the printer and the copies, kept in "ninst.pap" (output/PrintSettings.h);
// "Skriv" runs the printout (output/Printout.h).

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "output/Printout.h"

#include <QFont>

namespace sitrel {

class TSkriva : public platform::Form {
    Q_OBJECT
public:
    TSkriva();
    void FormCreate();  // reads ninst.pap
    void FormActivate();
    void FormClose();
    void Button1Click();  // "Teckensnitt"
    void Button2Click();  // "Skriv"
    void Button3Click();  // "Skrivare"
    void Button5Click();  // "Lägg till egen text"
    void SparaKnappClick();

    // The stored settings as the window and the printer hold them, and back.
    SkrivInstallning installning() const;
    void setInstallning(const SkrivInstallning& s, bool sizeRead);
    // The choices of a print job.
    UtskriftVal utskriftVal() const;

    QFont FontDialog1;
    double Teckenstorlek = 10;

    platform::CheckBox* Kollarank = nullptr;
    platform::CheckBox* Kollavinnare = nullptr;
    platform::CheckBox* Kollavillkor = nullptr;
    platform::CheckBox* Kollastartnr = nullptr;
    platform::CheckBox* Kollapoeng = nullptr;
    platform::CheckBox* Kollaovrigt = nullptr;
    platform::CheckBox* Kollachanser = nullptr;
    platform::CheckBox* Kollaprocenten = nullptr;
    platform::CheckBox* Kollaavskrifter = nullptr;
    platform::CheckBox* Kollatext = nullptr;
    platform::RadioButton* KnappAllaKup = nullptr;
    platform::RadioButton* KnappValdaKup = nullptr;
    platform::SpinEdit* FromkupEdit = nullptr;
    platform::SpinEdit* TomkupEdit = nullptr;
    platform::Label* LabelNKup = nullptr;
    platform::SpinEdit* tmarginal = nullptr;
    platform::SpinEdit* bmarginal = nullptr;
    platform::SpinEdit* vmarginal = nullptr;
    platform::SpinEdit* hmarginal = nullptr;
    platform::RadioButton* extrastortavstand = nullptr;
    platform::RadioButton* stortavstand = nullptr;
    platform::RadioButton* normalavstand = nullptr;
    platform::RadioButton* litetavstand = nullptr;
    platform::SpinEdit* NKopiorEdit = nullptr;
    platform::Label* LabelPdf = nullptr;
    platform::Button* Button3 = nullptr;
    platform::Button* Button1 = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* Button4 = nullptr;
    platform::Button* SparaKnapp = nullptr;
    platform::Button* Button5 = nullptr;

private:
    void showPdfHint();
    QFont m_hintFont;
};

}  // namespace sitrel
