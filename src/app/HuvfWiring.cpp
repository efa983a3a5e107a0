// Every control of the main window connected to what it runs, in one place,
// so that "what does this button do?" is answered here: each line names the
// handler its subsystem exports, or the window it opens. A handler is named
// after its control and event (Button14Click runs on a click of Button14),
// and other windows have controls and handlers of the same names; the main
// window's live in namespace mainwindow, so that a search for
// mainwindow::Button14Click lands here and not on another window's member.
// The ABCD strips' scroll bar runs VisaAbcdVillkorRader itself, the one
// procedure the system-file load calls too. The main window's constructor
// runs this once, after its controls are built.
#include "platform/system/Shell.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Guarded.h"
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

// A window the button opens, made first where it is not yet; where there is
// none (a main window made alone), the press is passed over.
template <typename W>
void openModal(const WindowRef<W>& window)
{
    if (W* w = window)
        w->showModal();
}
template <typename W>
void openModeless(const WindowRef<W>& window)
{
    if (W* w = window)
        w->showModeless();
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
        {Allanej, [] { mainwindow::AllanejClick(); }},
        {Button10, [] { mainwindow::Button10Click(); }},
        {Button7, [] { mainwindow::Button7Click(); }},
        // The additional conditions (conditions/, app/HuvfSwitches.h).
        {Button14, [] { mainwindow::Button14Click(); }},
        {Button16, [] { mainwindow::Button16Click(); }},
        {Button17, [] { mainwindow::Button17Click(); }},
        // The builds (app/Build.h) and the ABCD conditions' "0" (groups/).
        {Berekna, [] { mainwindow::BereknaClick(); }},
        {Bereknaerader, [] { mainwindow::BereknaeraderClick(); }},
        {Button12, [] { mainwindow::Button12Click(); }},
        // The coupons (coupons/, app/HuvfCoupons.h).
        {KnReducera, [] { openModal(Reducera); }},
        {Button4, [] { mainwindow::SeKupongerClick(); }},
        {Button13, [] { openModal(Reserver); }},
        // The coupon XML file, the text report, the printout and the paper
        // coupons (output/).
        {LATGfil, [] { openModeless(ATGFilform); }},
        {Button11, [] { openModeless(Textfil); }},
        {Button3, [] { openModal(Skriva); }},
        {Button2, [] { openModal(Fyllikup); }},
        // The start lists (startlists/).
        {Button31, [] { mainwindow::Button31Click(); }},
        {Button26, [] { mainwindow::ShowDataClick(); }},
        {Button15, [] { mainwindow::ShowDataClick(); }},
        {Button24, [] { openModeless(Startlista6); }},
        {Button25, [] { openModeless(Startlista7); }},
        {Button18, [] { openModal(ATG); }},
        // The hidden payout-interval and stake-window buttons (singlerows/).
        {Button29, [] { mainwindow::UtdelningsintervallClick(); }},
        {Button28, [] { openModeless(Procent); }},
        // Saving and loading the system (systemfile/).
        {Button9, [] { mainwindow::Button9Click(); }},
        {Button8, [] { mainwindow::Button8Click(); }},
        // Grading and the hidden win-chance buttons (grading/).
        {Button5, [] { mainwindow::RattaHuvudfonster(); }},
        {Button27, [] { mainwindow::Button27Click(); }},
        {Button33, [] { mainwindow::Button27Click(); }},
        {Button38, [] { mainwindow::Button27Click(); }},
        {Button39, [] { mainwindow::Button27Click(); }},
        {Button40, [] { mainwindow::Button27Click(); }},
        {Button41, [] { mainwindow::Button27Click(); }},
        {Button42, [] { mainwindow::Button27Click(); }},
        {Button45, [] { mainwindow::Button27Click(); }},
        {Button46, [] { mainwindow::Button27Click(); }},
        {Button47, [] { mainwindow::Button27Click(); }},
        {Button48, [] { mainwindow::Button27Click(); }},
    };
    for (const Press& p : presses)
        connectGuarded(p.button, &QPushButton::clicked, this, p.run);
    // The track buttons, shown by the teletext update (startlists/).
    for (int k = 1; k <= 10; ++k)
        connectGuarded(KnBana[k], &QPushButton::clicked, this, [k] { mainwindow::KnBanaClick(k); });

    // The rank grid: a press with any mouse button on a cell of leg L marks
    // it through that leg's handler (app/Marking.h).
    using LabelPress = void (*)(Label*);
    const LabelPress grid[8] = {nullptr,
                                mainwindow::R1101MouseDown,
                                mainwindow::R2101MouseDown,
                                mainwindow::R3101MouseDown,
                                mainwindow::R4101MouseDown,
                                mainwindow::R5101MouseDown,
                                mainwindow::R6101MouseDown,
                                mainwindow::R7101MouseDown};
    for (int L = 1; L <= 7; ++L)
        for (int g = 1; g <= 4; ++g)
            for (int n = 1; n <= 15; ++n) {
                Label* cell = R[L][g][n];
                const LabelPress h = grid[L];
                connectGuarded(cell, &Label::pressed, cell, [h, cell](Qt::MouseButton) { h(cell); });
            }
    // The winners selectors of groups A..D (groups/Vinnare.h).
    const LabelPress winners[5] = {nullptr, mainwindow::Avin7MouseDown, mainwindow::Bvin7MouseDown,
                                   mainwindow::Cvin7MouseDown, mainwindow::Dvin7MouseDown};
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            Label* selector = vinnare(g, k);
            const LabelPress h = winners[g];
            connectGuarded(selector, &Label::pressed, selector, [h, selector](Qt::MouseButton) { h(selector); });
        }
    // The composition list's "Nej" flags (groups/AbclistaNej.h).
    connectGuarded(ABClista, &StringGrid::pressed, ABClista, &mainwindow::ABClistaMouseDown);

    // The three condition switches drop the built system (app/HuvfSwitches.h).
    for (CheckBox* box : {VlkstartnrJA, VlkvinstchJA, Vlkovrigt})
        connectGuarded(box, &QCheckBox::toggled, this, [] { mainwindow::KasseraSystemVidBrytare(); });
    // The system's name and date (app/Build.h).
    connectGuarded(Namn, &Edit::changed, this, [] { mainwindow::NamnChange(); });
    connectGuarded(Datum, &Edit::changed, this, [] { mainwindow::DatumChange(); });

    // The ABCD-condition strips: the scroll bar, the hit letters and the hit
    // counts of the four display rows (groups/AbcdRows.h).
    connectGuarded(RullistV, &ScrollBar::changed, this, [] { VisaAbcdVillkorRader(); });
    for (int r = 1; r <= 4; ++r) {
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                connectGuarded(V[r][L][g], &Label::pressed, this,
                               [r, L, g](Qt::MouseButton) { mainwindow::hitLetterPressed(r, L, g); });
        for (int k = 0; k <= 7; ++k)
            connectGuarded(VAntal[r][k], &Label::pressed, this,
                           [r, k](Qt::MouseButton) { mainwindow::hitCountPressed(r, k); });
    }

    // The three signal shapes, red and lime in turn (startlists/Startl.h).
    for (Shape* shape : {Signalstreck, Signalodds, Signalhest})
        connectGuarded(shape, &Shape::pressed, this, [shape](Qt::MouseButton) { mainwindow::SignalMouseDown(shape); });
}

}  // namespace sitrel
