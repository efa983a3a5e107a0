#include "app/Marking.h"

#include <QObject>

#include "core/Globals.h"
#include "app/Huvf.h"
#include "core/MarkDisplay.h"
#include "app/MarkDisplayHuvf.h"
#include "app/MarkingClear.h"
#include "core/MarkingEngine.h"
#include "app/Recount.h"
#include "core/Windows.h"
#include "groups/AbclistaNej.h"
#include "groups/Vinnare.h"
#include "platform/Guarded.h"

namespace sitrel {

using namespace platform;

void markeraRankAvd(int leg)
{
    // Rank is updated first; the repaint works from the old and the pressed
    // group alone, as the displays need nothing else of it.
    const MarkChange ch = markStartNumber(leg, KlickadMarkering);
    if (ch.valid)
        notifyMarkDisplays(&MarkDisplay::startNumberPressed, ch.leg, ch.startNumber, ch.oldGroup, ch.pressedGroup);
    RaknaRaderInomRamen();
    RaknaMarkeradeHastar();
}

void MarkeraRankAvd1() { markeraRankAvd(1); }
void MarkeraRankAvd2() { markeraRankAvd(2); }
void MarkeraRankAvd3() { markeraRankAvd(3); }
void MarkeraRankAvd4() { markeraRankAvd(4); }
void MarkeraRankAvd5() { markeraRankAvd(5); }
void MarkeraRankAvd6() { markeraRankAvd(6); }
void MarkeraRankAvd7() { markeraRankAvd(7); }

namespace {

using MarkProcedure = void (*)();
const MarkProcedure kMarkProcedures[8] = {nullptr,         MarkeraRankAvd1, MarkeraRankAvd2, MarkeraRankAvd3,
                                          MarkeraRankAvd4, MarkeraRankAvd5, MarkeraRankAvd6, MarkeraRankAvd7};

void gridMouseDown(int leg, Label* sender)
{
    for (int g = 1; g <= 4; ++g) {
        for (int n = 1; n <= 15; ++n) {
            if (V65x->R[leg][g][n] == sender) {
                KlickadMarkering = g * 100 + n;
                kMarkProcedures[leg]();
                return;
            }
        }
    }
}

}  // namespace

void R1101MouseDown(Label* sender) { gridMouseDown(1, sender); }
void R2101MouseDown(Label* sender) { gridMouseDown(2, sender); }
void R3101MouseDown(Label* sender) { gridMouseDown(3, sender); }
void R4101MouseDown(Label* sender) { gridMouseDown(4, sender); }
void R5101MouseDown(Label* sender) { gridMouseDown(5, sender); }
void R6101MouseDown(Label* sender) { gridMouseDown(6, sender); }
void R7101MouseDown(Label* sender) { gridMouseDown(7, sender); }

void connectMarkingControls(TV65x& w)
{
    // The main window lives for the whole run; its display goes with it.
    auto* display = new HuvfMarkDisplay(w);
    registerMarkDisplay(display);
    QObject::connect(&w, &QObject::destroyed, platform::guarded([display] {
        unregisterMarkDisplay(display);
        delete display;
    }));

    using Handler = void (*)(Label*);
    const Handler grid[8] = {nullptr,        R1101MouseDown, R2101MouseDown, R3101MouseDown,
                             R4101MouseDown, R5101MouseDown, R6101MouseDown, R7101MouseDown};
    for (int L = 1; L <= 7; ++L)
        for (int g = 1; g <= 4; ++g)
            for (int n = 1; n <= 15; ++n) {
                Label* cell = w.R[L][g][n];
                const Handler h = grid[L];
                platform::connectGuarded(cell, &Label::pressed, cell, [h, cell](Qt::MouseButton) { h(cell); });
            }

    const Handler winners[5] = {nullptr, Avin7MouseDown, Bvin7MouseDown, Cvin7MouseDown, Dvin7MouseDown};
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            Label* selector = w.vinnare(g, k);
            const Handler h = winners[g];
            platform::connectGuarded(selector, &Label::pressed, selector,
                                     [h, selector](Qt::MouseButton) { h(selector); });
        }

    platform::connectGuarded(w.ABClista, &StringGrid::pressed, w.ABClista, &ABClistaMouseDown);
    platform::connectGuarded(w.Allanej, &QPushButton::clicked, w.Allanej, [] { AllanejClick(); });
    platform::connectGuarded(w.Button10, &QPushButton::clicked, w.Button10, [] { Button10Click(); });
    platform::connectGuarded(w.Button7, &QPushButton::clicked, w.Button7, [] { Button7Click(); });
}

}  // namespace sitrel
