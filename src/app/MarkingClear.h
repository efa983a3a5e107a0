#pragma once
// The "0" buttons of the marks and of the "Nej" flags on the main window.

namespace sitrel {

// Asks "Ska vi ta bort alla markeringar i ranken?" and on Yes clears the
// marks of legs 1 to 5 with the winners condition and the start-number
// conditions' marks, recounts and repaints every display of the marks. Also
// run by the start-list window's "Avmarkera alla".
void NollaRank();

namespace mainwindow {

// "0" over the rank grid: runs NollaRank.
void Button10Click();

// "0" under the composition list: asks "Ska vi ta bort alla "Nej" i
// listan?" and on Yes clears every "Nej" and recounts.
void Button7Click();

}  // namespace mainwindow

}  // namespace sitrel
