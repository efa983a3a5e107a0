#pragma once
// "Poängvillkor": the editor of the 100 point conditions, one at a time,
// with its point fills and the points file.
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TChansvillkor : public platform::Form {
    Q_OBJECT
public:
    TChansvillkor();

    platform::Button* Button12;     // "Info"
    platform::Button* Nollaradvlk;  // "0"
    platform::Label* LVnr;
    platform::Label* Laktiva;
    platform::ScrollBar* ScrollBar1;
    platform::Label* LegRubrik[8] = {};   // Label20..Label25: "1".."6"
    platform::Label* NrVanster[16] = {};  // Label74..Label88
    platform::Label* NrHoger[16] = {};    // Label89..Label103
    // vch[L][n]: "vch" + leg + start number.
    platform::SpinEdit* vch[8][16] = {};
    platform::Label* LabelS[8] = {};  // LabelS1..LabelS7
    platform::Label* Label48;         // "S:a"
    platform::Label* Label1;          // "S:a"
    platform::Label* Label178;
    platform::Label* Label179;
    platform::Label* Label183;
    platform::Label* Label184;
    platform::Button* Button1;  // "Radera"
    platform::Button* Button8;  // "Kopiera"
    platform::Button* Button9;  // "Klistra in"
    platform::Button* KnappAngra;
    platform::Button* KnappS100;

    // The row product
    platform::Panel* Panel2;
    platform::Label* Label45;
    platform::CheckBox* CBProduktaktiv;
    platform::Label* Label47;
    platform::Label* Label37;
    platform::Label* L[8] = {};   // L1..L7: the product legs
    platform::Label* Lp[7] = {};  // L1p..L6p: the dots
    platform::Label* Label19;
    platform::Label* Label36;
    platform::Edit* Editmax;
    platform::Panel* Panel3;
    platform::RadioButton* Hnollor[5] = {};  // 0, 3, 6, 9, 12
    platform::Label* Label17;
    platform::Edit* Editmin;
    platform::Panel* Panel4;
    platform::RadioButton* Lnollor[5] = {};
    platform::Label* ProduktstatusK;
    platform::Label* ProduktstatusT;
    platform::Button* Button11;  // "Växla"

    // The row sum
    platform::Panel* Panel1;
    platform::Label* Label44;
    platform::CheckBox* CBSummaaktiv;
    platform::Label* Label46;
    platform::Label* Label14;
    platform::Label* Label12;
    platform::SpinEdit* SEMin;
    platform::Label* Label42;
    platform::Label* Label13;
    platform::SpinEdit* SEMax;
    platform::Label* SummastatusK;
    platform::Label* SummastatusT;
    platform::Button* Button10;  // "Växla"
    platform::Label* Label10;
    platform::Label* Legstaverde;
    platform::Label* Label15;
    platform::Label* Hogstaverde;

    platform::Label* Label11;
    platform::Edit* Edit1;           // the comment
    platform::Button* Button6;       // "Spara villkoret"
    platform::Button* Button7;       // "Läs in sparat villkor"
    platform::Button* Button15;      // "Rank"
    platform::Button* Button17;      // "Nr"
    platform::Button* Button3;       // "Antal rader"
    platform::Button* Button2;       // "Tillbaka"
    platform::Button* Button5;       // "Insatsfördelningen"
    platform::Button* Button16;      // "Streck - 100", hidden
    platform::Button* Button4;       // "Hämta streckfördeln. från ATG", hidden
    platform::Button* Button18;      // "Utdelning", hidden
    platform::Button* Button14;      // "Ordning", outside the window
    platform::Button* KnappProdukt;  // "Begränsa produkten", outside the window
    platform::Label* Labellegstakr;  // payout, hidden, outside the window
    platform::Shape* Shape1;

    platform::FileDialogOptions SaveDialog1;
    platform::FileDialogOptions OpenDialog1;

    // 1 only while a scroll loads another condition into the controls.
    uint8_t PoangVillkorByts = 0;

    void FormCreate();
    void FormActivate();
    void FormClose();

    void VisaPoangvillkorRubrik();
    void VisaPoangvillkor();
    void FargaRankPoangvillkor();
    void VisaPoangvillkorSummor();
    void KasseraSystemetPoang();
    void VisaProduktUtdelning();

    void ScrollBar1Change();
    void vchChange(int leg, int nr);
    void SEMaxChange();
    void SEMinChange();
    void EditmaxChange();
    void EditminChange();
    void HnollorClick(int nollor);
    void LnollorClick(int nollor);
    void CBSummaaktivClick();
    void CBProduktaktivClick();
    void Button10Click();
    void Button11Click();
    void Edit1Change();
    void NollaradvlkClick();
    void Button1Click();
    void Button8Click();
    void Button9Click();
    void Button3Click();
    void Button2Click();
    void Button12Click();
    void Button14Click();
    void Button18Click();

    // The points file and the fills.
    void Button6Click();
    void Button7Click();
    void Button5Click();
    void Button15Click();
    void Button17Click();
    void KnappS100Click();
    void KnappAngraClick();
    void Button16Click();
    void Button4Click();

private:
    void faltFarg(int leg, int nr, int p);
    void visaLegSummor(int fromLeg, int toLeg);
    // Stores new points of legs from..to through the point fields, then the
    // common end of a fill with its comment.
    void fyllPoang(const int32_t poang[8][16], int fromLeg, int toLeg);
    void fyllningensSlut(const QString& kommentar);
    void valjNollor(platform::RadioButton* const radios[5], int nollor);
};

namespace mainwindow {

// The main window's "Poängvillkor": ticks its switch when unticked, then
// shows the editor.
void Button14Click();

}  // namespace mainwindow

}  // namespace sitrel
