#pragma once
// The desktop of the X server: the one adapter that speaks to it, stating
// the relations of the program's windows through the standard hints
// (WM_TRANSIENT_FOR, the window type, _NET_WM_STATE, _NET_ACTIVE_WINDOW) and
// reading who has the keyboard and what the window manager holds. Offscreen,
// with no X server, the toolkit's own view stands in.
namespace sitrel::platform {

class Desktop;

// The desktop of the program on the X server (or offscreen).
Desktop& x11Desktop();

// How many times so far the desktop has looked whether the window manager
// let a window go (Desktop::afterLetGo), so that a test can wait for its
// looks rather than for time.
unsigned letGoLooksForTests();

}  // namespace sitrel::platform
