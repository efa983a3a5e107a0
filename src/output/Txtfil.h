#pragma once
// The window "Textfil": the system as plain text in a read-only memo, for a
// range of coupons or single rows at a time; saved as a .txt file, any .txt
// file read into the memo, the text copied. Its help window "Information om
// textfilen". The lines come from output/TextReport.h.

#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

#include <cstdint>

namespace sitrel {

class TTextfil : public platform::Form {
    Q_OBJECT
public:
    TTextfil();

    void FormCreate();
    // Every activation: captions, memo and range for the system as it is now.
    void FormActivate();
    // The range edits: a value outside 0..the list size keeps the previous one.
    void EditKnrChange();
    void EditKnr2Change();

    void Button1Click();  // "Visa"
    void FyllTextfil();
    void SparaClick();    // "Spara"
    void Button2Click();  // "Hämta"
    void Button4Click();  // "Kopiera all text"
    void Button5Click();  // "Kopiera märkt text"
    void Button6Click();  // "Ändra teckensnitt"
    void Button7Click();  // "Info"
    void Button3Click();  // "Tillbaka"

    platform::Memo* MemoTextfil = nullptr;
    platform::Label* Label1 = nullptr;  // "Kupongnummer" / "Radnummer"
    platform::Edit* EditKnr = nullptr;
    platform::Edit* EditKnr2 = nullptr;
    platform::Label* Label4 = nullptr;  // "(totalt <n> kuponger)"
    platform::Button* Button1 = nullptr;
    platform::CheckBox* Endastkuponger = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* Spara = nullptr;
    platform::Button* Button4 = nullptr;
    platform::Button* Button5 = nullptr;
    platform::Button* Button6 = nullptr;
    platform::Button* Button7 = nullptr;
    platform::Button* Button3 = nullptr;

    platform::FileDialogOptions SaveDialog1;
    platform::FileDialogOptions OpenDialog1;

private:
    // Shows a range value in its edit without running the edit's handler.
    static void showValue(platform::Edit* edit, int32_t value);
};

// The help window of the text report.
class TtxtInfo : public platform::Form {
    Q_OBJECT
public:
    TtxtInfo();

    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
};

// The range of the report, as the edits show it.
extern int32_t TextfilFran;
extern int32_t TextfilTill;
// Sets the range to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setTextFileRangeStartValues();

}  // namespace sitrel
