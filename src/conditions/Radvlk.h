#pragma once
// "Villkor på startnummer": the editor of the 100 start-number conditions,
// two at a time side by side. Panel 1 shows condition ScrollBar1.Position,
// panel 2 the next one. The editor keeps no tables of its own; it edits the
// condition tables of Globals.h and paints them.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TRadvillkor : public platform::Form {
    Q_OBJECT
public:
    TRadvillkor();

    void FormCreate();
    void FormActivate();
    void FormClose();
    void ScrollBar1Change();
    void NollaradvlkClick();
    void Edit1Change();
    void Edit2Change();
    void Button1Click();  // "Kopiera", panel 1
    void Button5Click();  // "Kopiera", panel 2
    void Button4Click();  // "Klistra in", panel 1
    void Button6Click();  // "Klistra in", panel 2
    void Button7Click();  // "Radera", panel 1
    void Button8Click();  // "Radera", panel 2
    void aktiv1Click();
    void aktiv2Click();
    void Button3Click();  // "Beräkna radantal"
    void Button9Click();  // "Gruppvillkor"
    void Button2Click();  // "Tillbaka"

    // The press of any mark label; sender is the label pressed.
    void v1a11MouseDown(platform::Label* sender);
    void VaxlaStartnrMarkeringPanel1();
    void VaxlaStartnrMarkeringPanel2();
    // The click of count label v<panel><k>.
    void vClick(int panel, int k);

    // Panels: condition ScrollBar1.Position (1) and Position + 1 (2).
    int villkorIPanel(int panel) const;

    // Mark labels v<p>a<leg><nr>: panel 1..2, leg 1..7, start number 1..15.
    platform::Label* va[3][8][16] = {};
    // Count labels v<p><k>: panel 1..2, count 0..7.
    platform::Label* vAntal[3][8] = {};
    // Leg headings of each panel, legs 1..7.
    platform::Label* avdRubrik[3][8] = {};

    platform::Label* Vnr1 = nullptr;
    platform::Label* Vnr2 = nullptr;
    platform::CheckBox* aktiv1 = nullptr;
    platform::CheckBox* aktiv2 = nullptr;
    platform::Label* Label3 = nullptr;  // "aktiv"
    platform::Label* Label4 = nullptr;  // "aktiv"
    platform::Edit* Edit1 = nullptr;
    platform::Edit* Edit2 = nullptr;
    platform::Label* Label1 = nullptr;  // "Kommentar"
    platform::Label* Label2 = nullptr;  // "Kommentar"

    platform::Button* Nollaradvlk = nullptr;  // "0"
    platform::Label* Vlkrubrik = nullptr;
    platform::Label* Laktiva = nullptr;
    platform::ScrollBar* ScrollBar1 = nullptr;
    platform::Button* Button7 = nullptr;  // "Radera", panel 1
    platform::Button* Button1 = nullptr;  // "Kopiera", panel 1
    platform::Button* Button4 = nullptr;  // "Klistra in", panel 1
    platform::Button* Button8 = nullptr;  // "Radera", panel 2
    platform::Button* Button5 = nullptr;  // "Kopiera", panel 2
    platform::Button* Button6 = nullptr;  // "Klistra in", panel 2
    platform::Button* Button9 = nullptr;  // "Gruppvillkor"
    platform::Button* Button3 = nullptr;  // "Beräkna radantal"
    platform::Button* Button2 = nullptr;  // "Tillbaka"

    platform::Label* Label17 = nullptr;  // "Förbjudet antal"
    platform::Label* Label21 = nullptr;  // " Tillåtet antal "
    platform::Label* Label16 = nullptr;  // help, line 1
    platform::Label* Label22 = nullptr;  // help, line 2

private:
    void kopiera(int panel);
    void klistraIn(int panel);
    void radera(int panel);
    void aktivClick(int panel);
    void kommentarChange(int panel);
    platform::CheckBox* aktivRuta(int panel) const { return panel == 1 ? aktiv1 : aktiv2; }
    platform::Edit* kommentarRuta(int panel) const { return panel == 1 ? Edit1 : Edit2; }
};

// Paints both panels from the tables: Vnr1, Vnr2, the two comments and the
// background of the 210 mark labels.
void VisaStartnrVillkor();
// The used flag, the impossible counts and the count labels of the condition
// in panel 1 / panel 2.
void RaknaStartnrVillkorPanel1();
void RaknaStartnrVillkorPanel2();
// The active count into Laktiva and TV65x.Lsnvlk; refreshes the group
// conditions' boxes while that window is open.
void RaknaAktivaStartnrVillkor();
// Drops the built system after an edit of a condition: "x" in the three
// count labels of the main window, the price values hidden, the system flags
// and row counts 0. Single rows stay.
void KasseraSystemet();

}  // namespace sitrel
