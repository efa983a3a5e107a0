#pragma once
// The win-chance window "Vinstchans och vinstchansvärde med reducerat
// system": a correct row clicked into its grid (or copied from the grading
// window), the families the rows are tested against, the payouts and the
// system's row count; "Beräkna" enumerates the marked system and shows the
// expected number of winning rows and the value of one row.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <cstdint>
#include <memory>

namespace sitrel {

class MarkDisplay;

class TChans : public platform::Form {
    Q_OBJECT
public:
    TChans();
    ~TChans() override;

    // ---- correct row ----
    // Correct-row marks rr[L][n] ("rr" + leg + two-digit start number);
    // legs 6 and 7 exist hidden.
    platform::Label* rr[8][16] = {};
    // The leg, start number and group the next VaxlaChansRad toggles.
    uint8_t ChansAvd = 0;
    uint8_t ChansNr = 0;
    uint8_t ChansGrupp = 0;

    // ---- " Räkna med " ----
    platform::CheckBox* CBVinnare = nullptr;
    platform::CheckBox* CBVillkor = nullptr;
    platform::CheckBox* CBABCD = nullptr;
    platform::CheckBox* CBStartnr = nullptr;
    platform::CheckBox* CBChans = nullptr;
    platform::CheckBox* CBUtdelning = nullptr;
    platform::CheckBox* CBOvrigt = nullptr;
    platform::CheckBox* cba[4] = {};  // cba1..cba3

    // ---- results ----
    // "Systemets radantal:": the row count the chances are worked out for.
    platform::Edit* EditNRader = nullptr;
    // Payout edits Utd5Edit..Utd7Edit at [5..7]; only Utd6Edit ("5 rätt") is shown.
    platform::Edit* Utd[8] = {};
    // Results Lch5..Lch7 and Lverde5..Lverde7 at [5..7], and their sum.
    platform::Label* Lch[8] = {};
    platform::Label* Lverde[8] = {};
    platform::Label* Lsumverde = nullptr;
    platform::Label* Lprocentavinsats = nullptr;
    platform::Label* Label9 = nullptr;  // rows that passed

    platform::Button* Button2 = nullptr;   // "Beräkna"
    platform::Button* KnAvbryt = nullptr;  // "Avbryt": shown while a calculation runs
    platform::Button* Button1 = nullptr;   // "Stäng"

    // NollaChansResultat: Lch7, Lch6, Lch5, Lverde7, Lverde6, Lverde5 and
    // Lsumverde emptied, nothing else.
    void NollaChansResultat();

    // Handlers.
    void FormShow();
    void Button2Click();
    void UtdEditExit(int k);
    void EditNRaderExit();
    void VaxlaChansVinnare();
    void VaxlaChansRad();

private:
    // Takes the single-row count that the builders and the loader send.
    std::unique_ptr<MarkDisplay> m_display;

    void buildCorrectRow();
    void buildFamilies();
    void buildResults();
};

// The two-digit name of a mark label: "rr" + leg + "01".."15".
QString markLabelName(const QString& prefix, int L, int n);

namespace mainwindow {

// The main window's hidden "Chans" buttons (Button27, Button33, Button38 to
// Button42, Button45 to Button48): one handler, which shows this window.
void Button27Click();

}  // namespace mainwindow

// The toggle of one mark label, shared by the grading window and the
// win-chance window: a marked label becomes white and empty; an empty one
// shows the start number on the colour of group byte g (another value than
// 0..4 leaves the colour as it is). A leg outside 1..7 or a number outside
// 1..15 changes nothing.
void toggleMark(platform::Label* const (&labels)[8][16], int L, int n, int g);

}  // namespace sitrel
