#pragma once
// Which Qt platform the program takes, decided from the environment before
// the toolkit starts: the caller's own choice (QT_QPA_PLATFORM) stands; in a
// Wayland session (WAYLAND_DISPLAY) Qt's Wayland platform, natively, with
// the X display of its XWayland as the fallback where that platform cannot
// start (qt6-wayland missing), but in GNOME's session (XDG_CURRENT_DESKTOP)
// XWayland first, where mutter keeps the X rules and natively places a box
// at the screen's corner; else the X display (DISPLAY). With neither,
// there is no desktop to show a window on: the program says so in Swedish
// and ends before the toolkit starts (Qt would abort).
#include <functional>
#include <string>

namespace sitrel::platform {

struct DesktopChoice {
    bool desktop = false;  // false: no desktop session at all
    // The platform plugins to try in turn ("wayland;xcb"), for Qt's
    // -platform argument; empty where the caller chose one already.
    std::string platform;
};

// `env` reads an environment variable (nullptr where unset), as std::getenv.
DesktopChoice chooseDesktop(const std::function<const char*(const char*)>& env);

// What the program says, on its standard error, where there is no desktop,
// and where the one named cannot be opened.
extern const char* const NoDesktopText;
extern const char* const DesktopNotReachedText;

}  // namespace sitrel::platform
