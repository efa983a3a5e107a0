#pragma once
// Another program's window beside the program's.
#include <QRect>

#include <string>

struct xcb_connection_t;

namespace sitrel::test {

// Another program on the desktop: a plain window of an X connection of its
// own (no window of the program's group), which takes the keyboard when
// pressed and counts the keys it is given. What it is like besides, set
// before it is mapped:
struct WindowKind {
    std::string name = "Annat program";
    unsigned transientFor = 0;  // WM_TRANSIENT_FOR, as a program's dialog has
    bool noMinimise = false;    // _MOTIF_WM_HINTS without the minimise function
    bool stayOnTop = false;     // _NET_WM_STATE_ABOVE
    // Typed a normal window (_NET_WM_WINDOW_TYPE_NORMAL), as the program
    // types the windows it keeps above another: transient and untyped, a
    // window is a dialog, which mutter offers no minimise for.
    bool normalType = false;
};

class OtherProgram {
public:
    explicit OtherProgram(const QRect& area, const WindowKind& kind = {});
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    unsigned id() const { return m_window; }
    const QRect& area() const { return m_area; }
    // The keys typed into the window so far.
    int keysTyped();
    // Asks the window manager, as the program does, to keep the window on
    // top or not (_NET_WM_STATE_ABOVE), or to show that it asks for
    // attention (_NET_WM_STATE_DEMANDS_ATTENTION).
    void setStayOnTop(bool onTop);
    void askForAttention();

private:
    void sendState(bool add, const char* state);

    xcb_connection_t* m_c = nullptr;
    unsigned m_window = 0;
    QRect m_area;
    int m_keys = 0;
};

}  // namespace sitrel::test
