#pragma once
// Building the system from the main window: "Flerkupong" and the dispatch
// to the two builders, the window side of both builders (the labels, buttons
// and boxes they show), "Smart reducering"'s entrance questions, and the
// system name and date edits.

namespace sitrel {

// "Flerkupong": refuses without a mark in every leg, else BeraknaSystem.
void BereknaClick();
// Asks before single rows are dropped, prepares the labels and builds.
void BeraknaSystem();
// Runs the row engine when any of the four condition switches is ticked,
// else the group-coupon builder, and shows RaderISystemet.
void KonstrueraSystem();

// The row engine with its window side, in the mode of ByggKuponger (1 build,
// 0 count): wait cursor, the count shown at each poll, a left click stops;
// afterwards the labels, buttons and boxes of its outcome.
void ReduceraRader();
// The group-coupon builder with its window side.
void KonstrueraGruppkuponger();

// "Smart reducering": the question before coupons are dropped, the refusal
// without marks, then the single-row window ReduceraF shown modeless.
void BereknaeraderClick();

// The change events of Namn and Datum: the text, cut to 50 characters, into
// SystemNamn and SystemDatum.
void NamnChange();
void DatumChange();

}  // namespace sitrel
