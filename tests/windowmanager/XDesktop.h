#pragma once
// A desktop of the test's own: a virtual X server (Xvfb) on a free display
// with a real window manager on it (openbox, xfwm4, icewm, metacity, mutter
// or kwin, as SITREL_WM names it), and what the window manager says of the program's
// windows, read from the server and the window manager's properties through
// a connection of the test's own. The window tests of this folder run the
// program's windows here under the xcb platform, where windows have a
// stacking order, a frame and a minimised state, unlike the offscreen one.
#include "OtherProgram.h"
#include "WindowManager.h"
#include "WmCapabilities.h"
#include "WmView.h"
#include "XServer.h"

#include <string>
#include <sys/types.h>

namespace sitrel::test {

// The X server and the window manager, started in the constructor and ended
// in the destructor once the window manager manages windows; DISPLAY and
// QT_QPA_PLATFORM=xcb name them for the application made afterwards. The
// window manager runs with a home, settings, cache and runtime folder made
// for the run (removed after) and, where it wants a session bus, a bus of
// its own; the test process itself stays off every bus.
class XDesktop {
public:
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 1024;
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

private:
    void start();
    void end();
    void startBus();
    void startManager();
    void waitUntilManaging(const std::string& display);

    WindowManager m_wm;
    pid_t m_server = -1;
    pid_t m_manager = -1;
    pid_t m_bus = -1;          // the session bus, leader of its process group
    std::string m_busAddress;  // where it listens
    std::string m_root;        // the folders made for the run
};

// The running desktop's window manager held still (stopped) while this
// stands: the X server queues what reaches it meanwhile, and it takes all
// of it in once let on. Held once its process has stopped, so that nothing
// the test does after it reaches the window manager before it is let on.
class WindowManagerHeld {
public:
    WindowManagerHeld();
    ~WindowManagerHeld();
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;
    // False where there is no window manager of the test's desktop, or it
    // could not be stopped.
    bool held() const { return m_held; }

private:
    pid_t m_wm = -1;
    bool m_held = false;
};

}  // namespace sitrel::test
