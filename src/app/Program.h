#pragma once
// The program's start: everything main does before the message loop, also
// the start the tests make of the whole program.

namespace sitrel {

// Everything the program does before its message loop: the start values of
// every table, the windows in their order, the main window shown.
void startProgram();

}  // namespace sitrel
