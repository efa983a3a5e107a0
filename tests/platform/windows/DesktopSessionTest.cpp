// The platform the program takes, from the environment it is started in:
// wherever there is an X display (an X session, or a Wayland session's
// XWayland, whatever the desktop) the X display first, Qt's Wayland platform
// the fallback; natively on Wayland only without an X display; the caller's
// own choice stands; with no desktop at all, none.
#include "platform/windows/DesktopSession.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace sitrel::platform;

namespace {

struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool desktop;
    const char* platform;
};

TEST(DesktopSession, TheSessionDecidesThePlatformAndNoDesktopIsSaid)
{
    const Case cases[] = {
        {"Wayland session with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "xcb;wayland"},
        {"Wayland session without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, "wayland"},
        {"KDE's Wayland session",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         true,
         "xcb;wayland"},
        {"KDE's Wayland session without XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         true,
         "wayland"},
        {"sway's session",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}, {"XDG_CURRENT_DESKTOP", "sway"}},
         true,
         "xcb;wayland"},
        {"GNOME's Wayland session",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}},
         true,
         "xcb;wayland"},
        {"GNOME's Wayland session, named among others",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:gnome"}},
         true,
         "xcb;wayland"},
        {"GNOME's Wayland session without XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}},
         true,
         "wayland"},
        {"Wayland socket handed over", {{"WAYLAND_SOCKET", "5"}}, true, "wayland"},
        {"X session", {{"DISPLAY", ":0"}}, true, "xcb"},
        {"X session, Wayland named empty", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}, true, "xcb"},
        {"the caller's choice", {{"QT_QPA_PLATFORM", "offscreen"}}, true, ""},
        {"the caller's choice of the native path in a Wayland session",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         true,
         ""},
        {"the caller's choice in a Wayland session",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         true,
         ""},
        {"no desktop", {}, false, ""},
        {"no desktop, names empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopChoice choice = chooseDesktop([&c](const char* name) -> const char* {
            const auto at = c.env.find(name);
            return at == c.env.end() ? nullptr : at->second.c_str();
        });
        EXPECT_EQ(choice.desktop, c.desktop);
        EXPECT_EQ(choice.platform, c.platform);
    }
}

}  // namespace
