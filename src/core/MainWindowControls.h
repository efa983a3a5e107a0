#pragma once
// The main window's controls as the rest of the program sees them. Its labels
// and switches are also the shared display of the system's state, so every
// control is a public member under its own name, and the subsystems' windows
// read and set them through the registry (V65x in core/Windows.h). The three
// procedures of the main window that other windows start and that reach
// above their callers' floors (the recount, the clear of the marks, the
// marking of a leg) are virtual functions here: the main window itself,
// TV65x, which builds these controls, implements them on the top floor
// (app/Huvf.h), and a subsystem's window writes V65x->RaknaRaderInomRamen().
// The builds need nothing above conditions/ and are called directly there
// (conditions/SystemBuild.h).
// A window changes a main-window label one of three ways: a count or mark
// that several windows show, through MarkDisplay (core/MarkDisplay.h); the
// dropped-system state, through core/MainWindowDisplay.h; any other, directly.

#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

namespace sitrel {

class MainWindowControls : public platform::Form {
public:
    // Winners selector of group g (1 A .. 4 D) and count k (0..7).
    platform::Label* vinnare(int g, int k) const
    {
        switch (g) {
        case 1:
            return Avin[k];
        case 2:
            return Bvin[k];
        case 3:
            return Cvin[k];
        case 4:
            return Dvin[k];
        default:
            return nullptr;
        }
    }

    // ---- the main window's procedures that the other windows start ----
    // The recount after a change of the marks or conditions (app/Recount.h).
    virtual void RaknaRaderInomRamen() = 0;
    // The question and the clear of every mark (app/MarkingClear.h).
    virtual void NollaRank() = 0;
    // Marks KlickadMarkering in leg 1..7 (app/Marking.h).
    virtual void markeraRankAvd(int leg) = 0;

    // ---- command rows ----
    platform::Button* Button31 = nullptr;   // "Startlistor"
    platform::Button* Button1 = nullptr;    // "Komma igång"
    platform::Button* Button4 = nullptr;    // "Se kuponger"
    platform::Button* KnHemsida = nullptr;  // the maker's web address
    platform::Button* Button8 = nullptr;    // "Hämta system"
    platform::Button* LATGfil = nullptr;    // "Spara ATG-fil"
    platform::Edit* Namn = nullptr;
    platform::Edit* Datum = nullptr;
    platform::Label* LabelRadantal = nullptr;
    platform::Button* Button3 = nullptr;        // "Pappersk. PDF"
    platform::Button* Button11 = nullptr;       // "Textfil"
    platform::Button* Button9 = nullptr;        // "Spara system"
    platform::Button* Button5 = nullptr;        // "Rätta"
    platform::Button* Berekna = nullptr;        // "Flerkupong"
    platform::Button* Bereknaerader = nullptr;  // "Smart reducering"
    platform::Button* Button2 = nullptr;        // "Fylla i kup."
    platform::Button* Button13 = nullptr;       // "Reserver"
    platform::Label* LabelRes = nullptr;        // reserve mode letter
    platform::Label* ResF = nullptr;            // " ? ", hidden at start
    platform::Label* LabelKup = nullptr;
    platform::Label* LabelVersionskoll = nullptr;

    // ---- rank grid ----
    // R[L][g][n]: leg 1..7, group 1..4 (A..D), start number 1..15; named
    // "R" + leg + group + two-digit start number. Leg 6 is hidden and leg 7
    // lies right of the client area.
    platform::Label* R[8][5][16] = {};
    platform::Button* Button19 = nullptr;  // "Avd 1"
    platform::Button* Button20 = nullptr;  // "Avd 2"
    platform::Button* Button21 = nullptr;  // "Avd 3"
    platform::Button* Button22 = nullptr;  // "Avd 4"
    platform::Button* Button23 = nullptr;  // "Avd 5"
    platform::Button* Button24 = nullptr;  // "Avd 6", hidden
    platform::Button* Button25 = nullptr;  // "Avd 7", right of the client area
    platform::Button* Button10 = nullptr;  // "0"

    // ---- additional conditions ----
    platform::Button* Button16 = nullptr;  // "Startnummer"
    platform::CheckBox* VlkstartnrJA = nullptr;
    platform::Label* Lsnvlk = nullptr;
    platform::Button* Button14 = nullptr;  // "Poängvillkor"
    platform::CheckBox* VlkvinstchJA = nullptr;
    platform::Label* Lvchvlk = nullptr;
    platform::Button* Button17 = nullptr;  // "Övrigt", hidden
    platform::CheckBox* Vlkovrigt = nullptr;
    platform::Button* Button29 = nullptr;  // "Utdelningsintervall", hidden, below the area
    platform::CheckBox* CBUtdelning = nullptr;

    // ---- counts and price ----
    platform::Label* Pris1 = nullptr;
    platform::Label* Prisrader = nullptr;
    platform::Label* Pris3 = nullptr;
    platform::Label* Prisavg = nullptr;
    platform::Label* Pris4 = nullptr;
    platform::Label* Pristot = nullptr;
    platform::Label* Maxrader = nullptr;
    platform::Label* Lantalraderutan = nullptr;
    platform::Label* LRaderoreduc = nullptr;
    platform::Label* LReducgrad = nullptr;
    platform::Label* Antalkusar = nullptr;
    platform::Label* Label2 = nullptr;  // "häst" / "hästar"

    // ---- winners per group: Avin[k] .. Dvin[k], count k 0..7 ----
    platform::Label* Avin[8] = {};
    platform::Label* Bvin[8] = {};
    platform::Label* Cvin[8] = {};
    platform::Label* Dvin[8] = {};

    // ---- ABCD conditions ----
    platform::Label* Labelantalvlk = nullptr;
    platform::ScrollBar* RullistV = nullptr;
    platform::Button* Button12 = nullptr;  // "0"
    platform::Label* Vnr[5] = {};          // display rows 1..4
    // Hit letters V[r][L][g]: display row 1..4, leg 1..7, group 1..4, named
    // "V" + row + leg + letter ("V23C").
    platform::Label* V[5][8][5] = {};
    // Hit-count labels VAntal[r][k]: display row 1..4, count 0..7, named
    // "V" + row + count ("V35").
    platform::Label* VAntal[5][8] = {};

    // ---- composition list ----
    platform::StringGrid* ABClista = nullptr;
    platform::Button* Allanej = nullptr;  // "Nej på alla"
    platform::Panel* NejPanel = nullptr;
    platform::Button* Button7 = nullptr;  // "0"

    // ---- controls the mouse cannot reach ----
    platform::Button* Button6 = nullptr;     // "Radera", right of the area
    platform::Button* KnReducera = nullptr;  // "Reducera kuponger", right of the area, disabled
    platform::Button* Button18 = nullptr;    // "Startlistor", hidden
    platform::Button* Button26 = nullptr;    // "Visa data", hidden
    platform::Button* Button15 = nullptr;    // "Data", hidden
    platform::Button* Button27 = nullptr;    // "Chans", hidden
    platform::Button* Button33 = nullptr;    // "V5", hidden
    platform::Button* Button38 = nullptr;    // hidden, as Button27
    platform::Button* Button39 = nullptr;
    platform::Button* Button40 = nullptr;
    platform::Button* Button41 = nullptr;
    platform::Button* Button42 = nullptr;
    platform::Button* Button45 = nullptr;
    platform::Button* Button46 = nullptr;
    platform::Button* Button47 = nullptr;
    platform::Button* Button48 = nullptr;
    platform::Button* Button28 = nullptr;  // "%", hidden
    platform::Button* Button30 = nullptr;  // "V5 / V4", hidden
    platform::Button* CKnapp = nullptr;    // "©", hidden
    platform::Button* KnBana[11] = {};     // KnBana1..KnBana10, hidden until the teletext update
    platform::Label* LVeljbana = nullptr;  // "Välj bana!", hidden
    platform::Shape* Signalhest = nullptr;
    platform::Shape* Signalstreck = nullptr;
    platform::Shape* Signalodds = nullptr;

    // ---- file dialogs ----
    platform::FileDialogOptions OpenDialogRank;
    platform::FileDialogOptions SaveDialogRank;
    platform::FileDialogOptions SaveDialogFil;

protected:
    MainWindowControls(const QString& className, int clientWidth, int clientHeight)
        : Form(className, clientWidth, clientHeight)
    {}
};

}  // namespace sitrel
