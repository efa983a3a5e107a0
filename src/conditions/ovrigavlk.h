#pragma once
// "Övriga villkor på startnr": the editor of the other start-number rules.
// Every change goes straight into the tables; there is no confirm or cancel.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class Tovrigavillkor : public platform::Form {
    Q_OBJECT
public:
    Tovrigavillkor();

    // ovrn[nr][k]: "ovrn" + start number + count; counts 6 and 7 hidden.
    platform::Label* ovrn[16][8] = {};
    platform::ScrollBar* Rullist;
    platform::Label* Label160;
    // ovrvlk[nr][c]: "ovrvlk" + start number + column 1..3.
    platform::Label* ovrvlk[16][4] = {};
    platform::SpinEdit* ovrh[4] = {};
    platform::SpinEdit* ovrl[4] = {};
    platform::CheckBox* ovrk[4] = {};
    platform::CheckBox* ovrtb[4] = {};
    platform::Label* LL[8] = {};  // LL1..LL7, LL6 and LL7 hidden
    platform::Label* LU[8] = {};  // LU0..LU7, LU6 and LU7 hidden
    platform::Label* LabelPar;
    platform::CheckBox* park[4] = {};   // par1k..par3k, the third hidden
    platform::CheckBox* partb[4] = {};  // par1tb..par3tb, the third hidden
    platform::Button* Button3;          // "Beräkna radantal"
    platform::Button* Button1;          // "Tillbaka"

    void FormCreate();
    void FormActivate();
    void RullistChange();
    void Button1Click();
    void Button3Click();
    void KasseraSystemetOvriga();

    void ovrnClick(int nr, int k);
    void ovrvlkClick(int nr, int col);
    void ovrhChange(int col);
    void ovrlChange(int col);
    void ovrkClick(int col);
    void ovrtbClick(int col);
    void LLClick(int k);
    void LUClick(int k);
    void parkClick(int N);
    void partbClick(int N);

    // The lika summary for the current flags.
    static QString likaText();

private:
    void visaGrupper();
    void fargaMedlem(int nr, int col);
    void visaGruppAntal();
    void storeGroupFlags(int col);
    void parRegel(int N);
    // Set while the controls are filled from the tables: the handlers of the
    // spin edits and boxes then store nothing.
    bool m_fyller = false;
};

}  // namespace sitrel
