#pragma once
// The main window's composition list: its heading row and its start texts.

namespace sitrel {

// Writes the heading row of the main window's composition list, the display
// text of every composition into AbcText and " 100 %" into every AbcKvarText.
// Runs once, from the main window's creation; writes no other row of the list.
void FyllABClista();

}  // namespace sitrel
