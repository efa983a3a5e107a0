#pragma once
// "Beräkna enkelrader": the second window that builds a system of single
// rows. The player types a win chance 0..100 for every horse of the seven
// legs, looks at them as draw percentages, fills them from a point condition
// or the stake file, and builds single rows under the families ticked here.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "singlerows/Streckforeduc.h"

#include <cstdint>

namespace sitrel {

class TReducerader : public platform::Form {
    Q_OBJECT
public:
    TReducerader();

    platform::Label* Label30 = nullptr;  // the instruction line
    platform::Button* KnInmatning = nullptr;
    platform::Button* KnProcent = nullptr;
    platform::Button* Button4 = nullptr;  // "Visa streckfördelningen i det oreducerade systemet"
    platform::Button* KnNoll = nullptr;
    platform::Button* KnEtt = nullptr;
    platform::Edit* p[8][16] = {};       // the chances, [leg][start number]
    platform::Label* LSumma = nullptr;   // "S:a"
    platform::Label* LSummaAvd[8] = {};  // LSumma1..7
    SpreadGrid percent;                  // Panel1 with L11..L715 and LProc1..7
    platform::SpinEdit* Ecvnr = nullptr;
    platform::Button* Button1 = nullptr;  // "Läs in"
    platform::Edit* Ecvnrkomm = nullptr;
    platform::Label* Label31 = nullptr;   // the stake file's heading
    platform::Button* Button3 = nullptr;  // "Läs in streckfördelningen"
    platform::Button* Button2 = nullptr;  // "Se raderna"
    platform::Button* Kn1 = nullptr;      // "Tillbaka"
    platform::Button* Button5 = nullptr;  // "Systemets streckfördelning"
    platform::CheckBox* CBVinnare = nullptr;
    platform::CheckBox* CBVillkor = nullptr;
    platform::CheckBox* CBABCD = nullptr;
    platform::CheckBox* CBStartnr = nullptr;
    platform::CheckBox* CBChans = nullptr;
    platform::CheckBox* CBOvrigt = nullptr;
    platform::RadioButton* RBSkillnad[6] = {};  // 1..5
    platform::RadioButton* RBNytt = nullptr;
    platform::RadioButton* RadioButton6 = nullptr;  // "Utöka till ..."
    platform::Edit* Editradantal = nullptr;
    platform::Label* LKlaraRader = nullptr;
    platform::Label* LRader = nullptr;
    platform::Button* KnAvbryt = nullptr;
    platform::Button* KnRKod = nullptr;
    platform::Button* KnKonstruera = nullptr;

    // Centred on the screen and 55 pixels lower.
    void FormCreate();
    void FormActivate();
    void ChanceChange(int L, int nr);
    void ChanceExit(int L, int nr);
    void KnNollClick();
    void KnEttClick();
    void Button1Click();
    void EcvnrChange();
    void KnProcentClick();
    void Button2Click();
    void EditradantalChange();
    void EditradantalExit();
    void KnKonstrueraClick();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // Every chance edit set to its chance in HastPoang, in plain decimal; an
    // edit whose text changes runs its change handling.
    void showChances();
    // The chance colour rule on every edit.
    void colourChances();

private:
    void colourChance(int L, int nr);
};

// Back to the chance-input view: the percent panel hidden, "Visa procent"
// enabled, "Inmatning" disabled, "0" and "1" shown, the "S:a" head yellow.
void VisaChansinmatning();

}  // namespace sitrel
