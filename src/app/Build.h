#pragma once
// The main window's build buttons: "Flerkupong", which starts the build
// (conditions/SystemBuild.h), "Smart reducering"'s entrance questions, and
// the system name and date edits.

namespace sitrel {

namespace mainwindow {

// "Flerkupong": refuses without a mark in every leg, else BeraknaSystem.
void BereknaClick();

// "Smart reducering": the question before coupons are dropped, the refusal
// without marks, then the single-row window ReduceraF shown modeless.
void BereknaeraderClick();

// The change events of Namn and Datum: the text, cut to 50 characters, into
// SystemNamn and SystemDatum.
void NamnChange();
void DatumChange();

}  // namespace mainwindow

}  // namespace sitrel
