#include "platform/windows/DesktopSession.h"

#include <cctype>
#include <string>

namespace sitrel::platform {

const char* const NoDesktopText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Ingen sådan finns här (en textkonsol eller ssh utan skärm). Starta programmet från skrivbordet.\n";

const char* const DesktopNotReachedText =
    "Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session "
    "(WAYLAND_DISPLAY).\n"
    "Den som anges här kunde inte öppnas. Starta programmet från skrivbordet.\n";

namespace {
// Whether XDG_CURRENT_DESKTOP (a list split by colons, "ubuntu:GNOME")
// names GNOME, whose compositor is mutter.
bool gnomeSession(const char* desktops)
{
    std::string rest = desktops ? desktops : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string name = rest.substr(0, colon);
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == "gnome" || name.starts_with("gnome-"))
            return true;
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return false;
}
}  // namespace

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
    // Natively, mutter places a window of Qt's (which cannot name itself a
    // dialog there) by its first-fit rule, at the screen's corner, not over
    // its parent; through its XWayland mutter is a whole X window manager,
    // under which the X rules hold. Every other compositor natively.
    if (wayland && x && gnomeSession(env("XDG_CURRENT_DESKTOP")))
        return {true, "xcb;wayland"};
    if (wayland)
        return {true, x ? "wayland;xcb" : "wayland"};
    if (x)
        return {true, "xcb"};
    return {false, {}};
}

}  // namespace sitrel::platform
