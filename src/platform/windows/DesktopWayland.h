#pragma once
// The desktop natively on Wayland (Qt's wayland platform). A Wayland
// compositor lets a program state one relation between its windows: a
// window's parent (xdg-shell's set_parent, which Qt writes from the
// window's transient parent as it maps the window), above which the
// compositor keeps it and over which it places it. So every relation the
// window model names goes through the transient parent: a kept window has
// none (a compositor may activate a window's child in place of the window
// pressed), unless it is kept by a box; a box's parent is the box it was
// opened from, else the window the model says it belongs to; the modality
// is Qt's own, and a window a box blocks takes no presses while it runs.
// It decides nothing itself. What Wayland does not offer
// programs is left out there: stay-on-top (the compositor keeps no layer
// for a program), activating a window (the compositor gives the keyboard),
// asking for attention and reading the stacking (it publishes none).
// A parent changed while the window is mapped takes effect at its next
// mapping; meanwhile the compositor hands a window whose parent is unmapped
// to that one's parent, as the model's rule does.

namespace sitrel::platform {

class Desktop;

// Whether the program runs natively on Wayland.
bool onWayland();
// The desktop of the program on Wayland.
Desktop& waylandDesktop();

}  // namespace sitrel::platform
