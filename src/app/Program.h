#pragma once
// The program's start: everything main does before the message loop, also
// the start the tests make of the whole program.

namespace sitrel {

// Everything the program does before its message loop: the start values of
// every table, the windows in their order, the main window shown.
void startProgram();

// Undoes startProgram for a test process that starts the program again: the
// version check stopped and its answer dropped, every window destroyed and
// its reference cleared, every program-wide table at its start value, so
// that the next startProgram begins where a fresh process begins. The
// program itself never ends so: its windows live until it ends.
void endProgramForTests();

}  // namespace sitrel
