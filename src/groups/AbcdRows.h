#pragma once
// The ABCD-condition strips of the main window: the four display rows, the
// scroll bar that chooses the conditions shown, the presses on hit letters
// and hit counts, the recounts that follow an edit, and the "0" button that
// clears every condition.

namespace sitrel {

// Paints the numbers, the 112 hit letters and the 32 hit counts of the four
// display rows from the condition tables (RullistV chooses the conditions).
void VisaAbcdVillkorRader();

// The toggles of display row 1..4; they read AbcdVillkorKlickKod.
void VaxlaAbcdVillkorTraffRad1();
void VaxlaAbcdVillkorTraffRad2();
void VaxlaAbcdVillkorTraffRad3();
void VaxlaAbcdVillkorTraffRad4();
void VaxlaAbcdVillkorForbjudetRad1();
void VaxlaAbcdVillkorForbjudetRad2();
void VaxlaAbcdVillkorForbjudetRad3();
void VaxlaAbcdVillkorForbjudetRad4();

// The recount after a changed hit letter, and after a changed count.
void RaknaAbcdVillkor();
void RaknaAbcdVillkorUtanAntal();

// Every letter and count of the four rows white with silver text.
void NollaAbcdVillkorRader();

namespace mainwindow {

// The "0" button of the ABCD panel: the question, then the clear.
void Button12Click();

// A press on hit letter g (1 A .. 4 D) of leg L in display row r, and on
// hit count k (0..7) of display row r: the toggle of that row.
void hitLetterPressed(int r, int L, int g);
void hitCountPressed(int r, int k);

}  // namespace mainwindow

}  // namespace sitrel
