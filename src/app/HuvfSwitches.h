#pragma once
// The main window's condition switches and the "Startnummer" button. Each of
// the three switches "aktiv" (start-number conditions, point conditions,
// other start-number rules) drops the built system on every change of its
// state, so that the next build uses the switches as they stand.

namespace sitrel {

namespace mainwindow {

// Drops the built system after a change of a condition switch: the row
// shares, the coupon system, the single rows, the saved flag and the row
// counts become invalid, "x" goes into the three count labels and the three
// price values are hidden.
void KasseraSystemVidBrytare();

// "Startnummer": ticks VlkstartnrJA when it is unticked (which drops the
// built system through the switch), then shows the start-number editor.
void Button16Click();

// "Övrigt" (hidden): the same for Vlkovrigt and the other start-number rules.
void Button17Click();

}  // namespace mainwindow

}  // namespace sitrel
