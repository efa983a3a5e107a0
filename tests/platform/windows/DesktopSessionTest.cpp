// The platform the program takes, from the environment it is started in: in
// a Wayland session Qt's Wayland platform natively (XWayland's X display the
// fallback), in GNOME's XWayland first, else the X display; the caller's own
// choice stands; with no desktop at all, none.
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
        {"Wayland session with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, "wayland;xcb"},
        {"Wayland session without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, "wayland"},
        {"KDE's Wayland session",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         true,
         "wayland;xcb"},
        {"GNOME's Wayland session",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}},
         true,
         "xcb;wayland"},
        {"GNOME's Wayland session, named among others",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:gnome"}},
         true,
         "xcb;wayland"},
        {"GNOME Classic's Wayland session",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"}},
         true,
         "xcb;wayland"},
        {"GNOME's Wayland session without XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}},
         true,
         "wayland"},
        {"a desktop whose name only holds GNOME's",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "NotGNOME"}},
         true,
         "wayland;xcb"},
        {"Wayland socket handed over", {{"WAYLAND_SOCKET", "5"}}, true, "wayland"},
        {"X session", {{"DISPLAY", ":0"}}, true, "xcb"},
        {"X session, Wayland named empty", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}, true, "xcb"},
        {"the caller's choice", {{"QT_QPA_PLATFORM", "offscreen"}}, true, ""},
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
