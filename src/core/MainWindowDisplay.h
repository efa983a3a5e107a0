#pragma once
// What the main window shows of the built system, and the win-chance results,
// as every subsystem's window updates them: a dropped or crossed-out system,
// and the emptying of the win-chance result labels.

#include <functional>

namespace sitrel {

// Empties the result labels of the win-chance window. Until that window is
// built there is nothing to empty; the window sets the work with
// setNollaChansResultat when it is created.
void NollaChansResultat();
void setNollaChansResultat(std::function<void()> work);

// The main window's side of dropping a built system: "x" in LabelKup,
// LabelRadantal and LRaderoreduc, the three price values hidden.
void showSystemDropped();
// Only the three "x", the prices left as they are: a build about to start
// and a toggled forbidden ABCD count show no more than this.
void showSystemCountsCrossed();

}  // namespace sitrel
