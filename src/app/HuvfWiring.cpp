// Every control of the main window connected to what it runs, in one place,
// so that "what does this button do?" is answered here: each line names the
// handler its subsystem exports, or the window it opens. The main window's
// constructor runs this once, after its controls are built.
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "platform/Utf8.h"
#include "core/Aboutb.h"
#include "core/Info.h"
#include "core/InfoV5V4.h"
#include "core/Settings.h"
#include "core/Suddafil.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "groups/AbcdRows.h"
#include "groups/AbclistaNej.h"
#include "groups/Vinnare.h"
#include "conditions/CVillkor.h"
#include "conditions/ovrigavlk.h"
#include "startlists/ATGData.h"
#include "startlists/Datavisa.h"
#include "startlists/Startl.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "output/ATGfilin.h"
#include "output/Fyllakup.h"
#include "output/Skrivaut.h"
#include "output/Txtfil.h"
#include "systemfile/SystemFile.h"
#include "grading/Chans.h"
#include "grading/Rettar2.h"
#include "app/Build.h"
#include "app/Huvf.h"
#include "app/HuvfCoupons.h"
#include "app/HuvfSwitches.h"
#include "app/Marking.h"
#include "app/MarkingClear.h"

#include <QObject>
#include <QString>

namespace sitrel {

using namespace platform;

namespace {

// A window the button opens; a window not yet created is passed over.
template <typename W>
void openModal(W* window)
{
    if (window)
        window->showModal();
}
template <typename W>
void openModeless(W* window)
{
    if (window)
        window->showModeless();
}

}  // namespace

void TV65x::connectControls()
{
    struct Press {
        Button* button;
        void (*run)();
    };
    const Press presses[] = {
        // Help, the web site, deleting saved files, V5/V4 and about (core/).
        {Button1, [] { openModal(Information); }},
        // The shell's result is not looked at.
        {KnHemsida, [] { openUrl(qs(settings::webAddress())); }},
        // "Radera", right of the client area: the file controls linked first.
        {Button6,
         [] {
             KopplaRaderaFonster();
             openModal(Radera);
         }},
        {Button30, [] { openModeless(V5V4); }},
        {CKnapp, [] { openModeless(AboutBox); }},
        // The marks: "Nej på alla" and the two "0" (app/, groups/).
        {Allanej, [] { AllanejClick(); }},
        {Button10, [] { Button10Click(); }},
        {Button7, [] { Button7Click(); }},
        // The additional conditions (conditions/, app/HuvfSwitches.h).
        {Button14, [] { Button14Click(); }},
        {Button16, [] { Button16Click(); }},
        {Button17, [] { Button17Click(); }},
        // The builds (app/Build.h) and the ABCD conditions' "0" (groups/).
        {Berekna, [] { BereknaClick(); }},
        {Bereknaerader, [] { BereknaeraderClick(); }},
        {Button12, [] { Button12Click(); }},
        // The coupons (coupons/, app/HuvfCoupons.h).
        {KnReducera, [] { openModal(Reducera); }},
        {Button4, [] { SeKupongerClick(); }},
        {Button13, [] { openModal(Reserver); }},
        // The coupon XML file, the text report, the printout and the paper
        // coupons (output/).
        {LATGfil, [] { openModeless(ATGFilform); }},
        {Button11, [] { openModeless(Textfil); }},
        {Button3, [] { openModal(Skriva); }},
        {Button2, [] { openModal(Fyllikup); }},
        // The start lists (startlists/).
        {Button31, [] { Button31Click(); }},
        {Button26, [] { ShowDataClick(); }},
        {Button15, [] { ShowDataClick(); }},
        {Button24, [] { openModeless(Startlista6); }},
        {Button25, [] { openModeless(Startlista7); }},
        {Button18, [] { openModal(ATG); }},
        // The hidden payout-interval and stake-window buttons (singlerows/).
        {Button29, [] { UtdelningsintervallClick(); }},
        {Button28, [] { openModeless(Procent); }},
        // Saving and loading the system (systemfile/).
        {Button9, [] { Button9Click(); }},
        {Button8, [] { Button8Click(); }},
        // Grading and the hidden win-chance buttons (grading/).
        {Button5, [] { RattaHuvudfonster(); }},
        {Button27, [] { Button27Click(); }},
        {Button33, [] { Button27Click(); }},
        {Button38, [] { Button27Click(); }},
        {Button39, [] { Button27Click(); }},
        {Button40, [] { Button27Click(); }},
        {Button41, [] { Button27Click(); }},
        {Button42, [] { Button27Click(); }},
        {Button45, [] { Button27Click(); }},
        {Button46, [] { Button27Click(); }},
        {Button47, [] { Button27Click(); }},
        {Button48, [] { Button27Click(); }},
    };
    for (const Press& p : presses)
        connectGuarded(p.button, &QPushButton::clicked, this, p.run);
    // The track buttons, shown by the teletext update (startlists/).
    for (int k = 1; k <= 10; ++k)
        connectGuarded(KnBana[k], &QPushButton::clicked, this, [k] { KnBanaClick(k); });

    // The rank grid: a press with any mouse button on a cell of leg L marks
    // it through that leg's handler (app/Marking.h).
    using LabelPress = void (*)(Label*);
    const LabelPress grid[8] = {nullptr,        R1101MouseDown, R2101MouseDown, R3101MouseDown,
                                R4101MouseDown, R5101MouseDown, R6101MouseDown, R7101MouseDown};
    for (int L = 1; L <= 7; ++L)
        for (int g = 1; g <= 4; ++g)
            for (int n = 1; n <= 15; ++n) {
                Label* cell = R[L][g][n];
                const LabelPress h = grid[L];
                connectGuarded(cell, &Label::pressed, cell, [h, cell](Qt::MouseButton) { h(cell); });
            }
    // The winners selectors of groups A..D (groups/Vinnare.h).
    const LabelPress winners[5] = {nullptr, Avin7MouseDown, Bvin7MouseDown, Cvin7MouseDown, Dvin7MouseDown};
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            Label* selector = vinnare(g, k);
            const LabelPress h = winners[g];
            connectGuarded(selector, &Label::pressed, selector, [h, selector](Qt::MouseButton) { h(selector); });
        }
    // The composition list's "Nej" flags (groups/AbclistaNej.h).
    connectGuarded(ABClista, &StringGrid::pressed, ABClista, &ABClistaMouseDown);

    // The three condition switches drop the built system (app/HuvfSwitches.h).
    for (CheckBox* box : {VlkstartnrJA, VlkvinstchJA, Vlkovrigt})
        connectGuarded(box, &QCheckBox::toggled, this, [] { KasseraSystemVidBrytare(); });
    // The system's name and date (app/Build.h).
    connectGuarded(Namn, &Edit::changed, this, [] { NamnChange(); });
    connectGuarded(Datum, &Edit::changed, this, [] { DatumChange(); });

    // The ABCD-condition strips: the scroll bar, the hit letters and the hit
    // counts of the four display rows (groups/AbcdRows.h).
    connectGuarded(RullistV, &ScrollBar::changed, this, [] { VisaAbcdVillkorRader(); });
    for (int r = 1; r <= 4; ++r) {
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                connectGuarded(V[r][L][g], &Label::pressed, this,
                               [r, L, g](Qt::MouseButton) { hitLetterPressed(r, L, g); });
        for (int k = 0; k <= 7; ++k)
            connectGuarded(VAntal[r][k], &Label::pressed, this, [r, k](Qt::MouseButton) { hitCountPressed(r, k); });
    }

    // The three signal shapes, red and lime in turn (startlists/Startl.h).
    for (Shape* shape : {Signalstreck, Signalodds, Signalhest})
        connectGuarded(shape, &Shape::pressed, this, [shape](Qt::MouseButton) { SignalMouseDown(shape); });
}

}  // namespace sitrel
