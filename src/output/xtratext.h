#pragma once
// The window "Egen text": a free text for the printout of the system, its
// column width and font, the comments of the conditions appended to it, and
// the two files in the data folder that keep it (output/OwnText.h). The
// printout prints Memo1's lines as displayed in FontDialogMemo's font.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "output/OwnText.h"

#include <QFont>

namespace sitrel {

class TEgentext : public platform::Form {
    Q_OBJECT
public:
    TEgentext();

    // Creation work: the memo takes the block's font and is centred; scroll
    // bars on a small screen, the move on a wide one.
    void FormCreate();

    void SpinButton1DownClick();  // narrower
    void SpinButton1UpClick();    // wider
    void KopieraClick();
    void KlistraClick();
    void Button1Click();  // "Klistra in kommentarer"
    void TeckenClick();
    void RaderaClick();
    void LesainClick();  // "Läs in"
    void SparaClick();
    void TillbakaClick();

    // The block's font as the font dialog holds it, and as a font to draw with.
    OwnTextFont FontDialogMemo;
    QFont memoFont() const;
    // What a width read from the settings file may be.
    OwnTextLimits widthLimits() const;

    platform::Label* Label1 = nullptr;  // "Spaltbredd"
    platform::Button* SpinButton1Up = nullptr;
    platform::Button* SpinButton1Down = nullptr;
    platform::Memo* Memo1 = nullptr;
    platform::Button* Kopiera = nullptr;
    platform::Button* Klistra = nullptr;
    platform::Button* Button1 = nullptr;
    platform::Button* Tecken = nullptr;
    platform::Button* Radera = nullptr;
    platform::Button* Lesain = nullptr;
    platform::Button* Spara = nullptr;
    platform::Button* Tillbaka = nullptr;

private:
    // The memo at this width, centred in the window.
    void setMemoWidth(int width);
};

}  // namespace sitrel
