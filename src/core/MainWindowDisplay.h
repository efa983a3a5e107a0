#pragma once
// What the main window shows of the built system as every subsystem's
// window updates it: a dropped or crossed-out system.

namespace sitrel {

// The main window's side of dropping a built system: "x" in LabelKup,
// LabelRadantal and LRaderoreduc, the three price values hidden.
void showSystemDropped();
// Only the three "x", the prices left as they are: a build about to start
// and a toggled forbidden ABCD count show no more than this. The one place
// every drop of the built system passes: it tells every MarkDisplay
// (systemCrossedOut).
void showSystemCountsCrossed();

}  // namespace sitrel
