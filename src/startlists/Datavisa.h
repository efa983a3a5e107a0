#pragma once
// "Startlistor, insatsfördelning och odds": the start lists of the five legs
// side by side, one row per horse with its group boxes, and the commands
// that read start lists, order the rows and choose the columns. The rows of
// legs 6 and 7 exist as well, outside the visible area; so do the order
// buttons and several switches, which the keyboard reaches (Tab, Space).

#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

#include <QFont>
#include <QObject>

#include <memory>

namespace sitrel {

class MarkDisplay;

class TData : public platform::Form {
    Q_OBJECT
public:
    TData();
    ~TData() override;

    void FormCreate();
    void FormActivate();
    void FormShow();
    void FormClose();

    // The refresh of the rows from the start-list tables.
    void UppdateraData();
    void VisaStreckKolumn();
    void VisaKuskKolumn();
    void VisaOddsKolumn();
    void VisaPoangKolumn();
    // The row of EgenOrdning[L][p] to top RadPosition[p], legs first..last;
    // then the order label.
    void placeRows(int firstLeg, int lastLeg);

    void Button23Click();  // "Läs in startlistor"
    void Button25Click();  // "Hur gör man?"
    void Button21Click();  // "Gruppmarkering"
    void Button22Click();  // "Avmarkera alla"
    void Button4Click();   // "ATG"
    void Button1Click();   // "Tillbaka"
    void Button5Click();   // "Egen"
    void Button2Click();   // "Streck"
    void Button3Click();   // "Nr"
    void Button11Click();  // "Poäng"
    void Button17Click();  // "Odds"
    void Button26Click();  // "Växla"
    void CBStreckClick();
    void CBKuskClick();
    void CBOddsClick();
    void CBPoengClick();
    void CBRankClick();
    void CBStartClick();
    void CBStr100Click();
    void CBStartrutaClick();
    void Lavd2Click();

    // Own order, points file, printout and export, pop-ups and propositions
    // (DatavisaCommands.cpp).
    void SparaKnappClick();        // "Spara" (own order)
    void HemtaKnappClick();        // "Hämta" (own order)
    void Button12Click();          // "Hämta" (points file)
    void Button13Click();          // "Skriv ut"
    void Button14Click();          // "Tecken"
    void Button15Click();          // "csv"
    void KavdClick(int leg);       // Kavd1..Kavd7
    void PButtonClick(int leg);    // the "P" buttons
    void LavdClick(int leg);       // Lavd3..Lavd7
    void LegHeaderClick(int leg);  // the headers "Avd 2" .. "Avd 5"
    void FormMouseMove();
    // Radplats from the rows' tops.
    void BeraknaRadplatser();
    // What the leg-2 pop-up's double click does to this window.
    void relayAfterLeg2Popup();

    QFont FontDialog1;                 // the printout's font
    double UtskriftTeckenstorlek = 8;  // its size in points
    platform::FileDialogOptions SaveDialogOrdning;
    platform::FileDialogOptions OpenDialogOrdning;
    platform::FileDialogOptions OpenDialog1;
    platform::FileDialogOptions SaveDialogcsv;

    // Rows [leg 1..7][start number 1..15] and their controls.
    platform::Panel* Row[8][16] = {};
    platform::Label* H[8][16] = {};
    platform::Label* Ps[8][16] = {};
    platform::Label* O[8][16] = {};
    platform::Label* P[8][16] = {};
    platform::Label* Po[8][16] = {};
    platform::Shape* R[8][5][16] = {};  // [leg][group 1..4][start number]
    platform::Label* v[8][16] = {};     // place numbers [leg][place]

    platform::Label* Label22 = nullptr;  // "Avd 1"
    platform::Label* Lavd2 = nullptr;    // "Avd 2"
    platform::Label* Label23 = nullptr;  // "Avd 3"
    platform::Label* Label24 = nullptr;  // "Avd 4"
    platform::Label* Label25 = nullptr;  // "Avd 5"
    platform::Label* LProp[6] = {};      // LProp1..LProp5

    platform::Panel* Panel1 = nullptr;  // the grey panel at the bottom
    platform::Button* Button23 = nullptr;
    platform::Button* Button25 = nullptr;
    platform::CheckBox* CBStartruta = nullptr;
    platform::Button* Button21 = nullptr;
    platform::CheckBox* CBStreck = nullptr;
    platform::CheckBox* CBKusk = nullptr;
    platform::CheckBox* CBOdds = nullptr;
    platform::Button* Button26 = nullptr;
    platform::Label* Maxrader = nullptr;
    platform::Label* Lantalraderutan = nullptr;
    platform::Label* Antalkusar = nullptr;

    // Outside the visible area.
    platform::Button* Button1 = nullptr;   // "Tillbaka"
    platform::Button* Button5 = nullptr;   // "Egen"
    platform::Button* Button2 = nullptr;   // "Streck"
    platform::Button* Button3 = nullptr;   // "Nr"
    platform::Button* Button11 = nullptr;  // "Poäng"
    platform::Button* Button17 = nullptr;  // "Odds"
    platform::Label* Lordning = nullptr;
    platform::CheckBox* CBPoeng = nullptr;
    platform::CheckBox* CBStr100 = nullptr;
    platform::CheckBox* CBRank = nullptr;
    platform::CheckBox* CBStart = nullptr;
    platform::Button* Button12 = nullptr;  // "Hämta" (points file)
    platform::Label* Pfil = nullptr;
    platform::Button* SparaKnapp = nullptr;  // "Spara" (own order)
    platform::Button* HemtaKnapp = nullptr;  // "Hämta" (own order)
    platform::Button* Button13 = nullptr;    // "Skriv ut"
    platform::Button* Button14 = nullptr;    // "Tecken"
    platform::Button* Button15 = nullptr;    // "csv"
    platform::Button* Button4 = nullptr;     // "ATG"
    platform::Button* Button6 = nullptr;     // "Läs in"
    platform::Button* Button22 = nullptr;    // "Avmarkera alla"
    platform::Button* Button20 = nullptr;    // "Uppdatera"
    platform::Button* Knappbana[11] = {};
    platform::Button* Kavd[8] = {};
    platform::Button* PButton[8] = {};  // the "P" buttons of legs 1..7
    platform::Label* Lavd[8] = {};      // Lavd3..Lavd7

private:
    // A press on a row control (any button); part as RowPart.
    void rowPressed(int leg, int nr, int part, int group);
    // A drop on a row control; y is the drop point's height in the control.
    void rowDropped(int leg, int nr, int part, int y);
    void backgroundDropped(int y);
    void buildRows();
    void buildBottomPanel();
    void buildOutsideControls();
    void connectCommands();

    // The rows' display of the marks, registered for the window's life.
    std::unique_ptr<MarkDisplay> m_display;
};

namespace mainwindow {

// "Startlistor", the hidden "Visa data" and "Data" and the track buttons of
// the main window.
void Button31Click();
void ShowDataClick();
void KnBanaClick(int k);

}  // namespace mainwindow

}  // namespace sitrel
