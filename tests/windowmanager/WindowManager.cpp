/*
 * Turns the SITREL_WM environment variable into a window manager and looks for its program on
 * PATH. The spellings in nameOf serve both ways: chosenWindowManager matches the variable against
 * them, and programOf falls back on them for program and package. Nothing is cached, so each call
 * reads the environment again.
 */
#include "WindowManager.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace sitrel::test {

WindowManager chosenWindowManager()
{
    const char* name = std::getenv("SITREL_WM");
    if (!name || !*name)
        return WindowManager::Openbox;
    // The match is exact, case included, so Openbox is refused; an enumerator left out of this
    // list is refused too, even if nameOf spells it.
    for (WindowManager wm : {WindowManager::Openbox, WindowManager::Xfwm4, WindowManager::Icewm,
                             WindowManager::Metacity, WindowManager::Kwin, WindowManager::Mutter})
        if (std::strcmp(name, nameOf(wm)) == 0)
            return wm;
    throw std::runtime_error(std::string("SITREL_WM names no window manager the tests know: ") + name +
                             " (openbox, xfwm4, icewm, metacity, kwin or mutter)");
}

const char* nameOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Openbox:
        return "openbox";
    case WindowManager::Xfwm4:
        return "xfwm4";
    case WindowManager::Icewm:
        return "icewm";
    case WindowManager::Metacity:
        return "metacity";
    case WindowManager::Kwin:
        return "kwin";
    case WindowManager::Mutter:
        return "mutter";
    }
    return "?";
}

namespace {
// The program that is the window manager, and the package that holds it.
std::pair<std::string, std::string> programOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Kwin:
        return {"kwin_x11", "kwin-x11"};
    default:
        return {nameOf(wm), nameOf(wm)};
    }
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    // From a::b come a, an empty entry and b; unskipped, the empty one would look for /openbox in
    // the root folder.
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}
}  // namespace

std::string missingWindowManager()
{
    // An unknown name throws here instead of becoming a reason to skip.
    const auto [program, package] = programOf(chosenWindowManager());
    if (onPath(program))
        return {};
    return "SITREL_WM=" + std::string(nameOf(chosenWindowManager())) + " needs " + program +
           ", which is not installed (package " + package + ")";
}

}  // namespace sitrel::test
