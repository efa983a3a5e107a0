#pragma once
// The winners-per-group selectors of the main window: their press handlers,
// the four toggles and the winners recount as the window shows them. The
// table work is in groups/WinnersCondition.h.

namespace sitrel {

namespace platform {
class Label;
}

// Paints the selector of group g (1..4) and count k (0..7) by its state:
// not selectable white with silver text, allowed lime, forbidden red (both
// with black text).
void paintWinnersSelector(int g, int k);

namespace mainwindow {

// Press handlers, one per group, bound to the group's eight selectors: drop
// the built system, store the pressed selector's count in VinnareValtAntal
// and call the group's toggle.
void Avin7MouseDown(platform::Label* sender);
void Bvin7MouseDown(platform::Label* sender);
void Cvin7MouseDown(platform::Label* sender);
void Dvin7MouseDown(platform::Label* sender);

}  // namespace mainwindow

// Toggle the count in VinnareValtAntal for the group unless it is not
// selectable (then nothing of the table or the selector changes), then run
// RaknaVinnareVillkor.
void VaxlaVinnareA();
void VaxlaVinnareB();
void VaxlaVinnareC();
void VaxlaVinnareD();

// Drops the built system, rewrites plane 10 and shows the rows left by the
// group-level families and the "Rader" and "Kvar" columns of the list.
void RaknaVinnareVillkor();

// All 32 selectors white with silver text; no table changes.
void NollaVinnareVisning();

}  // namespace sitrel
