#pragma once
// The creation of the 69 windows, in their order, with their creation work.
// The references they are reached by are the registry in core/Windows.h.

#include <functional>

namespace sitrel {

// Creates the main window with its creation work. The other windows come
// later, each in its turn, made by makeTheOtherWindowsAfterTheFirstFrame, or
// all at once where a reference to one is read before its turn, or before
// the first press or key of the player's is handled. Each reference is set
// before the window's creation work runs, since that work may reach the
// window through it.
void createMainWindow();

// Once the main window (created, and shown after this call) has drawn its
// first frame, makes the other windows in their order, one an event pass.
void makeTheOtherWindowsAfterTheFirstFrame();

// Makes every window not made yet, in their order, now.
void makeEveryWindow();

// Whether the 69 windows are all made.
bool everyWindowMade();

// Destroys every window of the program (every form there is) and clears the
// references: what a test process does before it starts the program anew.
void destroyWindows();

// Runs a window's creation work. An error in it is reported by the default
// handler and start-up goes on; the window keeps what the work had set.
void runCreationWork(const std::function<void()>& work);

}  // namespace sitrel
