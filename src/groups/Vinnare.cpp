/*
 * Turns a press on a winners selector into a changed table and a repainted window. The press
 * handlers find the count, drop the built system, leave the count in VinnareValtAntal and call the
 * group's toggle, which flips the table entry, recolours the selector and recounts.
 * NollaVinnareVisning paints without reading the tables.
 */
#include "groups/Vinnare.h"

#include "platform/text/Style.h"
#include "platform/windows/Controls.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/SystemDrop.h"
#include "core/Windows.h"
#include "groups/AbclistaNej.h"
#include "groups/WinnersCondition.h"

namespace sitrel {

using namespace platform;

void paintWinnersSelector(int g, int k)
{
    Label* s = V65x->vinnare(g, k);
    switch (winnersSelectorState(g, k)) {
    case SelectorState::Impossible:
        s->setColor(clWhite);
        s->setFontColor(clSilver);
        break;
    case SelectorState::Allowed:
        s->setFontColor(clBlack);
        s->setColor(clLime);
        break;
    case SelectorState::Forbidden:
        s->setFontColor(clBlack);
        s->setColor(clRed);
        break;
    }
}

namespace {

using Toggle = void (*)();
// Indexed by the group number 1 to 4; entry 0 is null and must not be called.
const Toggle Toggles[5] = {nullptr, VaxlaVinnareA, VaxlaVinnareB, VaxlaVinnareC, VaxlaVinnareD};

void selectorMouseDown(int g, Label* sender)
{
    // The sender is matched by pointer against the group's eight selectors. One that belongs to
    // another group leaves k at -1, and the press is ignored.
    int k = -1;
    for (int i = 0; i <= 7; ++i)
        if (V65x->vinnare(g, i) == sender)
            k = i;
    if (k < 0)
        return;
    // The built system goes even when the count cannot be chosen.
    showSystemDropped();
    dropBuiltSystem();
    // The toggles take no argument and read the count from this global, so it must be set before
    // the call.
    VinnareValtAntal = k;
    Toggles[g]();
}

void toggleGroup(int g)
{
    const WinnersToggle t = toggleWinnersCount(g);
    // A toggle changes only the background: a selectable selector already
    // has black text.
    if (t.toggled)
        V65x->vinnare(g, VinnareValtAntal)->setColor(t.allowed ? clLime : clRed);
    // The recount runs even when the toggle was refused.
    RaknaVinnareVillkor();
}

}  // namespace

void mainwindow::Avin7MouseDown(Label* sender) { selectorMouseDown(1, sender); }
void mainwindow::Bvin7MouseDown(Label* sender) { selectorMouseDown(2, sender); }
void mainwindow::Cvin7MouseDown(Label* sender) { selectorMouseDown(3, sender); }
void mainwindow::Dvin7MouseDown(Label* sender) { selectorMouseDown(4, sender); }

void VaxlaVinnareA() { toggleGroup(1); }
void VaxlaVinnareB() { toggleGroup(2); }
void VaxlaVinnareC() { toggleGroup(3); }
void VaxlaVinnareD() { toggleGroup(4); }

void RaknaVinnareVillkor()
{
    const CompositionListUpdate list = recountWinnersCondition();
    showSystemDropped();
    showCompositionCounts(list);
}

void NollaVinnareVisning()
{
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            Label* s = V65x->vinnare(g, k);
            s->setColor(clWhite);
            s->setFontColor(clSilver);
        }
}

}  // namespace sitrel
