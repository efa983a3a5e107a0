#pragma once
// Which window manager a window test runs under.
#include <string>

namespace sitrel::test {

// The window managers the tests run under, each under CTest, as SITREL_WM
// names them: kwin is KDE's (kwin_x11), mutter GNOME's (in its X11 mode).
enum class WindowManager { Openbox, Xfwm4, Icewm, Metacity, Kwin, Mutter };

// The window manager SITREL_WM names (openbox, xfwm4, icewm, metacity, kwin
// or mutter; openbox where it names none). Throws on a name it does not know.
WindowManager chosenWindowManager();
const char* nameOf(WindowManager wm);
// Why the chosen window manager cannot run here (its program is on no
// folder of PATH), for the tests to be skipped with; empty where it can.
std::string missingWindowManager();

}  // namespace sitrel::test
