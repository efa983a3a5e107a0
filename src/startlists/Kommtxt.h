#pragma once
// "Kommentar": a note pad whose text the player saves to and loads from a
// comment file (*.kom), in a font of the player's choice that "inst.kmo" in
// the data folder remembers.

#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "startlists/CommentFile.h"

#include <QObject>

namespace sitrel {

class TKommentar : public platform::Form {
    Q_OBJECT
public:
    TKommentar();

    void FormCreate();
    void Button3Click();     // "Rensa"
    void Button2Click();     // "Hämta"
    void SparaKnappClick();  // "Spara"
    void Button1Click();     // "Ändra teckensnitt"
    void Button4Click();     // "Tillbaka"

    // The font the font dialog holds; the memo shows it.
    CommentFont FontDialogMemo;
    void applyMemoFont();

    platform::Memo* Memo1 = nullptr;
    platform::Button* Button3 = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* SparaKnapp = nullptr;
    platform::Button* Button1 = nullptr;
    platform::Button* Button4 = nullptr;
    platform::FileDialogOptions OpenDialog1;
    platform::FileDialogOptions SaveDialog1;
};

}  // namespace sitrel
