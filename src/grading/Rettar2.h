#pragma once
// The grading window "Rätta": the winners, the scratched horses, the
// operator's reserve order and the payouts are entered here after the races;
// "Rätta" grades the system against them and shows the result, which can be
// printed, saved as a result file or followed into the next leg.

#include "platform/windows/ControlFactory.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

#include <QFont>

namespace sitrel {

class TRetta2 : public platform::Form {
    Q_OBJECT
public:
    TRetta2();

    void FormCreate();
    void FormActivate();
    void FormClose();

    // Winner marks rr[L][n] and scratched horses st[L][n], legs 1..7.
    platform::Label* rr[8][16] = {};
    platform::Label* st[8][16] = {};
    // The reserve order, Turo[L][p].
    platform::Label* Turo[8][16] = {};

    platform::Button* Button1 = nullptr;     // "Rätta"
    platform::Button* Knappnesta = nullptr;  // "Nästa avd"
    platform::Button* Button5 = nullptr;     // "Skrivare"
    platform::Button* Button4 = nullptr;     // "Teckensnitt"
    platform::Button* Button3 = nullptr;     // "Skriv"
    platform::Button* Button9 = nullptr;     // "Spara omgången"
    platform::Button* Button8 = nullptr;     // "Ekonomi"
    platform::Button* Button7 = nullptr;     // "Textfil"
    platform::Button* Button6 = nullptr;     // "Info"
    platform::Button* Button2 = nullptr;     // "Tillbaka"

    platform::Label* Reservin = nullptr;
    platform::Label* Visaantal = nullptr;
    platform::Panel* Panel1 = nullptr;
    platform::Panel* Panel2 = nullptr;
    // Rows with k correct legs, N[k] = N<k>rett (k = 0..7).
    platform::Label* N[8] = {};
    platform::Label*& N7rett = N[7];
    platform::Label*& N6rett = N[6];
    platform::Label*& N5rett = N[5];
    platform::Edit* Utd[8] = {};  // Utd5Edit, Utd6Edit, Utd7Edit at [5..7]
    platform::Edit*& Utd5Edit = Utd[5];
    platform::Edit* Vinst[8] = {};  // Vinst5Edit..Vinst7Edit at [5..7]
    platform::Edit* VinstSummaEdit = nullptr;
    platform::Label* Vinstnr1 = nullptr;

    platform::StringGrid* Rettlista = nullptr;
    platform::Panel* Vinster = nullptr;
    platform::Label* Vinstgrp[5] = {};
    platform::Label* Vinstnr[5] = {};  // [1] is Vinstnr1
    platform::Label* Vinstrad[5] = {};
    platform::ScrollBar* ScrollBar1 = nullptr;

    QFont FontDialogV75res;
    platform::FileDialogOptions SaveDialog1;

    // The click bytes: leg, start number, group colour of the next toggle.
    uint8_t RettaAvd = 0;
    uint8_t RettaNr = 0;
    uint8_t RettaGrupp = 0;

    void VisaRattRad();
    void ValjVinnare();
    void VaxlaRattRad();
    void VaxlaRattRadChans();
    void VaxlaStruken();
    void NollaVinst();
    void NollaRattning();
    void VisaVinstrader();

    void Button1Click();  // "Rätta"
    void Button3Click();  // "Skriv"
    void Button4Click();  // "Teckensnitt"
    void Button5Click();  // "Skrivare"
    void Button7Click();  // "Textfil"
    void Button9Click();  // "Spara omgången"
    void UtdEditExit(int k);

private:
    void buildEntryGrids(const platform::ControlFactory& f);
    void buildResultPanels(const platform::ControlFactory& f);
    void buildButtons(const platform::ControlFactory& f);
    void showTurordning(int L);
};

namespace mainwindow {

// The main window's "Rätta": prepares the coupon grid and the winner marks
// and shows the grading window, or says that there is no system to grade.
void RattaHuvudfonster();

}  // namespace mainwindow

}  // namespace sitrel
