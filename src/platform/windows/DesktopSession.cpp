#include "platform/windows/DesktopSession.h"

namespace sitrel::platform {

const char* const NoDesktopText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Ingen sådan finns här (en textkonsol eller ssh utan skärm). Starta programmet från skrivbordet.\n";

const char* const DesktopNotReachedText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Den som anges här kunde inte öppnas. Starta programmet från skrivbordet.\n";

DesktopChoice chooseDesktop(const std::function<const char*(const char*)>& env)
{
    const auto set = [&env](const char* name) {
        const char* value = env(name);
        return value && *value;
    };
    if (set("QT_QPA_PLATFORM"))
        return {true, {}};
    const bool wayland = set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET");
    const bool x = set("DISPLAY");
    // Where the session runs an XWayland (DISPLAY set, as GNOME's, KDE's and
    // sway's sessions set it), the program goes through it: the X window
    // manager of the desktop (mutter, kwin, or the compositor's own) keeps
    // the window rules there (a stay-on-top window, boxes above every window
    // of the program, a kept window above its keeper), which the Wayland
    // protocol cannot state. Natively only where there is no X display, with
    // Qt's wayland platform as the fallback where X cannot be opened.
    if (x)
        return {true, wayland ? "xcb;wayland" : "xcb"};
    if (wayland)
        return {true, "wayland"};
    return {false, {}};
}

}  // namespace sitrel::platform
