#pragma once
// The builds of the system with their window side: the row engine and the
// group-coupon builder each under the wait cursor, the main window's labels
// at each poll and afterwards, the buttons and boxes of each outcome, and the
// build "Flerkupong" and the single-row windows start. They reach nothing
// above this floor (the main window's controls through V65x, the engines
// below), so the condition editors' count buttons, the system-file load and
// the single-row windows call them directly.

#include "conditions/RowEngine.h"

namespace sitrel {

// The four condition switches of the main window (VlkstartnrJA,
// VlkvinstchJA, Vlkovrigt, CBUtdelning) as they stand: the one place that
// reads them, for the builds, the windows that mirror them and the save. A
// change of a switch is made by ticking the control, so its handlers run.
ConditionSwitches conditionSwitches();

// Asks before single rows are dropped, prepares the labels and builds.
void BeraknaSystem();
// Runs the row engine when any of the four condition switches is ticked,
// else the group-coupon builder, and shows RaderISystemet.
void KonstrueraSystem();

// The row engine with its window side, in the given mode: wait cursor, the
// count shown at each poll, a left click stops; afterwards the labels,
// buttons and boxes of its outcome.
void ReduceraRader(BuildMode mode);
// The group-coupon builder with its window side.
void KonstrueraGruppkuponger();

}  // namespace sitrel
