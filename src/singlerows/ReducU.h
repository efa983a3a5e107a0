#pragma once
// "Smart reducering": the window "Reducera" where the player sets each
// horse's points, chooses the condition families, the row count and the row
// difference, and builds a system of single rows. Also the displays of the
// stake and row-share labels that it shares with the stake window.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <cstdint>
#include <memory>

namespace sitrel {

class MarkDisplay;

class TReduceraF : public platform::Form {
    Q_OBJECT
public:
    TReduceraF();
    ~TReduceraF() override;

    // Per leg 1..7 and start number 1..15: row share of the coupon system,
    // points, share of the single rows, stake.
    platform::Label* o[8][16] = {};
    platform::Edit* p[8][16] = {};
    platform::Label* r[8][16] = {};
    platform::Label* s[8][16] = {};
    platform::Label* ss[8] = {};
    // Lock<L>1..3: covers over the s, o and r columns of leg L (1..6).
    platform::Shape* Lock[7][4] = {};

    platform::Button* Button1 = nullptr;   // "Stäng"
    platform::Button* Button2 = nullptr;   // "Överför till poäng", hidden beside the stakes
    platform::Button* Button3 = nullptr;   // "Beräkna"
    platform::Button* Button4 = nullptr;   // "Överför till poäng"
    platform::Button* Button5 = nullptr;   // "Se raderna"
    platform::Button* Button6 = nullptr;   // "Info", hidden
    platform::Button* Button7 = nullptr;   // "R-kod"
    platform::Button* Button8 = nullptr;   // "Utdelningsintervall", hidden
    platform::Button* Button9 = nullptr;   // "Läs in"
    platform::Button* Button22 = nullptr;  // "Insatsförd. till poäng"
    platform::Button* Konstrueraknapp = nullptr;
    platform::Button* KnAvbryt = nullptr;
    platform::Button* Minskakn = nullptr;
    platform::CheckBox* CheckBox[8] = {};  // "Visa avd" 1..7
    platform::CheckBox* CBVinnare = nullptr;
    platform::CheckBox* CBVillkor = nullptr;
    platform::CheckBox* CBovrigt = nullptr;
    platform::CheckBox* CBABCD = nullptr;
    platform::CheckBox* CBStartnr = nullptr;
    platform::CheckBox* CBChans = nullptr;
    platform::SpinEdit* Ecvnr = nullptr;
    platform::Edit* Ecvnrkomm = nullptr;
    platform::RadioButton* RBNytt = nullptr;
    platform::RadioButton* RadioButton4 = nullptr;  // "Utöka till ..."
    platform::Edit* Editradantal = nullptr;
    platform::Label* LRader = nullptr;
    platform::RadioButton* RBSkillnad[6] = {};      // 1..5
    platform::RadioButton* RadioButton1 = nullptr;  // "Streck", hidden
    platform::RadioButton* RadioButton2 = nullptr;  // "Streck -100", hidden

    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button22Click();
    void EcvnrChange();
    void PoangExit(int L, int nr);
    void CheckBoxClick(int N);
    void EditradantalChange();
    void EditradantalExit();
    void KonstrueraknappClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void MinskaknClick();

private:
    std::unique_ptr<MarkDisplay> m_display;
};

// The end of a single-row run on the main window: with V >= 1 rows the row
// count, "enkelrader" and the stake without fee and total; with none the
// dropped system.
void showBuiltSingleRows(int32_t V);

// The single rows' share of each horse into r11..r715 (and EnkelradProcent);
// nothing without rows.
void VisaReduceratProcent();
// The stake labels and leg sums of this window and of the stake window.
void VisaStreck();
// The radio pairs "Streck" / "Streck -100" of both windows set from Streck100Vald.
void showStakeChoice();
void VisaStreck100();
// ProcentPerHast padded into o11..o715 (the loader's refresh and "Beräkna").
void VisaProcentPerHastIReduceraF();
// The loader's refresh of the row shares: ProcentPerHast padded into
// o11..o715 of this window, then of the stake window.
void VisaOreduceratProcent();

namespace mainwindow {

// The hidden main-window button "Utdelningsintervall": with stakes in legs
// 1..5 it ticks CBUtdelning and shows the payout window.
void UtdelningsintervallClick();

}  // namespace mainwindow

}  // namespace sitrel
