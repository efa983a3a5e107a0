#pragma once
// A Wayland compositor of the test process's own, with a seat a hand uses:
// weston's desktop shell on its X backend, drawn into a window of a virtual
// X server (Xvfb) of its own, which it takes the pointer and the keyboard
// from. The program's windows go to weston natively (QT_QPA_PLATFORM=wayland,
// no X display for the program); the test presses and types on the X server
// (Seat.h), which weston passes on to the window under the pointer and to
// the window with the keyboard, as it does a player's hand. weston runs with
// its debug protocol, through which the test reads its scene graph
// (Scene.h): what lies where on the screen, and over what. Both end with the
// test process.
#include <string>
#include <sys/types.h>

namespace sitrel::test {

class Compositor {
public:
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 1024;
    // How far the X screen reaches past weston's window, right and down.
    static constexpr int OffScreen = 16;
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Why no compositor started (empty where one runs).
    const std::string& failure() const { return m_failure; }
    // The X server that weston's window and seat are on (":N").
    static const std::string& xDisplay();

private:
    void start();
    pid_t m_xServer = -1;
    pid_t m_weston = -1;
    std::string m_runtime;
    std::string m_failure;
};

}  // namespace sitrel::test
