/*
 * Judges from environment variables alone, read through the caller's lookup, whether a desktop can
 * be tried and which Qt platforms to name; no display is opened here.
 */
#include "platform/DesktopSession.h"

namespace sitrel::platform {

const char* const kNoDesktopText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Ingen sådan finns här (en textkonsol eller ssh utan skärm). Starta programmet från skrivbordet.\n";

const char* const kDesktopNotReachedText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Den som anges här kunde inte öppnas. Starta programmet från skrivbordet.\n";

DesktopChoice chooseDesktop(const std::function<const char*(const char*)>& env)
{
    const auto set = [&env](const char* name) {
        const char* value = env(name);
        return value && *value;
    };
    // A platform already set is left to Qt, even where no display variable is set.
    if (set("QT_QPA_PLATFORM"))
        return {true, {}};
    const bool wayland = set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET");
    const bool x = set("DISPLAY");
    // With both present, Wayland is listed first and X11 second.
    if (wayland)
        return {true, x ? "wayland;xcb" : "wayland"};
    if (x)
        return {true, "xcb"};
    return {false, {}};
}

}  // namespace sitrel::platform
