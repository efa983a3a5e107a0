#pragma once
// "Startlistor, streck och odds": the six-leg teletext start list. It
// fetches page 574 into the start-list file of the data folder, reads that
// file into the start-list tables, shows the list as text, prints it, and
// saves and loads it as a "*.slc" file.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QString>

namespace sitrel {

class TATG : public platform::Form {
    Q_OBJECT
public:
    TATG();

    platform::Label* Rubrikbana;
    platform::Label* Rubriktid;
    platform::Label* Rubrikodds;
    platform::Label* Rubrikstreck;
    platform::Memo* Memo1;
    platform::CheckBox* CBProp;  // hidden
    platform::Button* Button9;   // "Info"
    platform::Button* Button2;   // "Hämta "
    platform::Button* Button3;   // "Läs in senast hämtade"
    platform::Button* Button6;   // "Skrivare"
    platform::Button* Button7;   // "Teckensnitt"
    platform::Button* Button1;   // "Skriv"
    platform::Button* Button8;   // "Tillbaka"
    platform::Button* Button4;   // "Spara aktuell data"
    platform::Button* Button5;   // "Läs in sparad data"
    platform::Button* Button10;  // hidden "Info", no action

    // 1 while the current fetch has not failed.
    uint8_t HamtningOk = 0;
    // The point size of the print font.
    double Utskriftsstorlek = 0;
    // The file dialogs remember the last name.
    QString SaveDialog1FileName;
    QString OpenDialog1FileName;

    void FormCreate();
    void Button2Click();  // fetch page 574
    void Button4Click();  // save a *.slc
    void Button5Click();  // load a *.slc
    void Button1Click();  // print
    void Button7Click();  // print font
    void Button6Click();  // printer setup

    // Shows the tables' list in the memo (both readers).
    void visaLista(bool sparad);
};

// Reads the latest fetched start list ("StartlistaV65.txt", else its
// ".bak") into legs 1..6 of the start-list tables and shows it. A list that
// cannot be read changes no table; true when one was read. Connected to the
// teletext window's "Läs in senast hämtade" and the start-list window's
// "Läs in".
bool LasStartlistaFil();

}  // namespace sitrel
