/*
 * Carries a mouse press on a rank cell through to the marks and the figures that depend on them. A
 * handler passes its leg to gridMouseDown, which finds the cell, stores it in KlickadMarkering and
 * calls the leg's procedure from a table; all seven procedures end in markeraRankAvd. That one
 * changes the marks, tells the displays and then recounts.
 */
#include "app/Marking.h"

#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/MarkingEngine.h"
#include "core/Windows.h"
#include "groups/AbclistaNej.h"
#include "groups/Vinnare.h"
#include "app/Huvf.h"
#include "app/MarkingClear.h"
#include "app/Recount.h"

namespace sitrel {

using namespace platform;

void markeraRankAvd(int leg)
{
    // Rank is updated first; the repaint works from the old and the pressed
    // group alone, as the displays need nothing else of it.
    const MarkChange ch = markStartNumber(leg, KlickadMarkering);
    // An invalid change is not sent to the displays, yet both recounts below still run.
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
// Entry 0 is null so that a leg number is its own index; nothing checks the leg before the call.
const MarkProcedure MarkProcedures[8] = {nullptr,         MarkeraRankAvd1, MarkeraRankAvd2, MarkeraRankAvd3,
                                         MarkeraRankAvd4, MarkeraRankAvd5, MarkeraRankAvd6, MarkeraRankAvd7};

void gridMouseDown(int leg, Label* sender)
{
    for (int g = 1; g <= 4; ++g) {
        for (int n = 1; n <= 15; ++n) {
            // Cells are matched by address; a label outside this leg's grid leaves
            // KlickadMarkering unchanged and starts no recount.
            if (V65x->R[leg][g][n] == sender) {
                // Group 3 with start number 12 gives 312.
                KlickadMarkering = g * 100 + n;
                MarkProcedures[leg]();
                return;
            }
        }
    }
}

}  // namespace

void mainwindow::R1101MouseDown(Label* sender) { gridMouseDown(1, sender); }
void mainwindow::R2101MouseDown(Label* sender) { gridMouseDown(2, sender); }
void mainwindow::R3101MouseDown(Label* sender) { gridMouseDown(3, sender); }
void mainwindow::R4101MouseDown(Label* sender) { gridMouseDown(4, sender); }
void mainwindow::R5101MouseDown(Label* sender) { gridMouseDown(5, sender); }
void mainwindow::R6101MouseDown(Label* sender) { gridMouseDown(6, sender); }
void mainwindow::R7101MouseDown(Label* sender) { gridMouseDown(7, sender); }

}  // namespace sitrel
