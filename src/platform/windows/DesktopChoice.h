#pragma once
// The desktop the program's windows are on, chosen by the platform Qt runs
// on: natively on Wayland the desktop that states Wayland's one relation
// (DesktopWayland.h), else the X server's (DesktopX11.h), which offscreen
// stands in with the toolkit's own view. Tests of the window rules give a
// desktop of their own and read what was asked of it.
namespace sitrel::platform {

class Desktop;

// The desktop the program's windows are on.
Desktop& desktop();
// A desktop of a test's own; nullptr gives the real one back.
void setDesktopForTests(Desktop* desktop);

}  // namespace sitrel::platform
