#pragma once
// Marking a start number: the seven marking procedures, one per leg, and the
// main window's seven rank-grid handlers that call them. The caller sets
// KlickadMarkering to group * 100 + start number first.

namespace sitrel {

namespace platform {
class Label;
}

// Mark, move or unmark the start number of KlickadMarkering in the leg:
// repaint it in every window that shows the marks, update Rank, then
// RaknaRaderInomRamen and RaknaMarkeradeHastar.
void MarkeraRankAvd1();
void MarkeraRankAvd2();
void MarkeraRankAvd3();
void MarkeraRankAvd4();
void MarkeraRankAvd5();
void MarkeraRankAvd6();
void MarkeraRankAvd7();

// The procedure of leg L (1..7).
void markeraRankAvd(int leg);

namespace mainwindow {

// Grid handlers of the main window, one per leg, bound to the press of any
// mouse button on the leg's 60 cells: KlickadMarkering := g * 100 + n of the
// pressed cell, then the leg's marking procedure.
void R1101MouseDown(platform::Label* sender);
void R2101MouseDown(platform::Label* sender);
void R3101MouseDown(platform::Label* sender);
void R4101MouseDown(platform::Label* sender);
void R5101MouseDown(platform::Label* sender);
void R6101MouseDown(platform::Label* sender);
void R7101MouseDown(platform::Label* sender);

}  // namespace mainwindow

}  // namespace sitrel
