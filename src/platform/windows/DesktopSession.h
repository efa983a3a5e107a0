#pragma once
// Which Qt platform the program takes, decided from the environment before
// the toolkit starts: the caller's own choice (QT_QPA_PLATFORM) stands; where
// there is an X display (DISPLAY), an X server's or a Wayland session's
// XWayland, the X display, with Qt's Wayland platform as the fallback where
// the X display cannot be opened; natively on Wayland (WAYLAND_DISPLAY) only
// where there is no X display. With neither, there is no desktop to show a
// window on: the program says so in Swedish and ends before the toolkit
// starts (Qt would abort).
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
