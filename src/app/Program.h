#pragma once

namespace sitrel {

// Everything the program does before its message loop: the start values of
// every table, the windows in their order, the main window shown.
void startProgram();

}  // namespace sitrel
