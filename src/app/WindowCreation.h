#pragma once
// The creation of the 69 windows, in their order, with their creation work.
// The references they are reached by are the registry in core/Windows.h.

#include <functional>

namespace sitrel {

// Creates the 69 windows in their order. Each reference is set before the
// window's creation work runs, since that work may reach the window through it.
void createWindows();

// Destroys every window of the program (every form there is) and clears the
// references: what a test process does before it starts the program anew.
void destroyWindows();

// Runs a window's creation work. An error in it is reported by the default
// handler and start-up goes on; the window keeps what the work had set.
void runCreationWork(const std::function<void()>& work);

}  // namespace sitrel
