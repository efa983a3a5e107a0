#pragma once
// What the window manager shows of the desktop, read from the X server,
// and the player's hands on it.
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;
class QWidget;

namespace sitrel::test {

// A window's states as the window manager keeps them.
struct WmState {
    bool above = false;       // _NET_WM_STATE_ABOVE: stays on top
    bool modal = false;       // _NET_WM_STATE_MODAL
    bool hidden = false;      // _NET_WM_STATE_HIDDEN: minimised
    bool iconic = false;      // WM_STATE IconicState
    bool attention = false;   // _NET_WM_STATE_DEMANDS_ATTENTION, or the urgency hint (WM_HINTS)
    bool managed = false;     // framed by the window manager, shown or minimised (in stacking())
    bool ofTheGroup = false;  // WM_TRANSIENT_FOR the root: a window of its program's whole group
};

// The window manager's view of the desktop, and the player's hands on it:
// real presses and keys through the X server (XTEST), so that the window
// manager sees them first, as it sees a player's.
class WmView {
public:
    WmView();
    ~WmView();
    WmView(const WmView&) = delete;
    WmView& operator=(const WmView&) = delete;

    // The managed client windows bottom to top, as the X server stacks
    // their frames (not _NET_CLIENT_LIST_STACKING, which some window
    // managers publish late or leave stale): a window framed by the window
    // manager, shown or minimised (WM_STATE NormalState or IconicState).
    std::vector<unsigned> stacking() const;
    WmState state(unsigned window) const;
    unsigned activeWindow() const;  // _NET_ACTIVE_WINDOW
    // The frame's left, right, top and bottom extents (_NET_FRAME_EXTENTS).
    std::vector<unsigned> frameExtents(unsigned window) const;

    // The program's windows shown, bottom to top, by the window's title,
    // or its class name where it has no title of its own.
    std::vector<std::string> namesBottomToTop() const;
    // Where a program window stands: its index in stacking(), -1 if absent.
    int indexOf(const QWidget* window) const;
    bool isAbove(const QWidget* upper, const QWidget* lower) const;
    // The window is on top of every other window of the program.
    bool onTop(const QWidget* window) const;

    // Presses and releases the left button at a point of the screen.
    void click(int x, int y);
    void click(const QPoint& p) { click(p.x(), p.y()); }
    // The same without running the program's events: the press reaches the
    // window manager and waits in the program's queue, as one made while
    // the program is busy.
    void clickWithoutWaiting(const QPoint& p);
    // Presses at `from`, moves with the button held, releases at `to`.
    void drag(const QPoint& from, const QPoint& to);
    // A point of the window's caption bar, clear of its icon and buttons;
    // each press a little further along it than the one before, so that two
    // presses in a row are never taken for a double press.
    void clickCaption(const QWidget* window);
    // A key with modifiers held, by their X key symbols.
    void key(const std::vector<unsigned>& modifierSyms, unsigned sym);
    // Asks the window manager to minimise the window, as its button does
    // (ICCCM WM_CHANGE_STATE), and to bring it back and activate it, as a
    // taskbar does (_NET_ACTIVE_WINDOW from a pager).
    void minimise(const QWidget* window);
    void restore(const QWidget* window);
    void minimise(unsigned window);
    void restore(unsigned window);
    // Whether the window manager minimises the window when asked: it has a
    // minimise function (_MOTIF_WM_HINTS), or the window manager minimises a
    // window without one too.
    bool minimisable(unsigned window) const;
    // Asks the window manager to close the window, as its close button does.
    void close(unsigned window);
    // A window's frame on the screen, its caption bar included.
    QRect frameOf(unsigned window) const;
    // The part of the window's frame that no window above it covers, nor a
    // window manager's part of such a window that takes presses without a
    // frame drawn there (empty for a window not shown).
    QRegion uncovered(unsigned window) const;
    // The part of the window's caption bar where a press is one on the
    // caption itself, which raises and activates the window: clear of the
    // window manager's buttons. Those that are windows of the frame's own
    // are left out where they lie (icewm's window menu and raise/lower
    // button at the left end, a press on the latter lowering a window on
    // top; its hide, roll-up, minimise and close buttons at the right;
    // xfwm4's likewise); those drawn on the frame itself (metacity's) are
    // kept clear of by leaving out the caption's ends, 40 pixels at the left
    // (the window menu's icon) and 100 at the right.
    QRegion captionBar(unsigned window) const;
    // The middle of the frame's own minimise button on the screen, under
    // openbox (its caption buttons are windows of their own, the iconify
    // button first at the caption's right end in the layouts Debian gives
    // it: iconify, maximise where the window has it, close); none under
    // the others, whose layouts differ (xfwm4 puts shade first, icewm
    // roll-up) or who draw their buttons on the frame.
    std::optional<QPoint> minimiseButton(unsigned window) const;

    // Runs the program's events until every request the program made has
    // reached the window manager and the window manager has done all it was
    // asked before now, and the program has taken in what the window manager
    // did, until nothing changes any more: the stacking, the states, the
    // places and the active window read the same after a whole further round,
    // and the window manager holds no grab of the pointer (as it does after a
    // press while it waits to tell a click from a double click or a drag).
    void settle();
    // Runs the program's events, settling, until done() holds; false after
    // the hang ceiling.
    bool waitUntil(const std::function<bool()>& done);

    // The stacking with names and states, for a failure's message.
    std::string describe() const;
    // The same read from the X server alone, the program's windows by the
    // titles their program set there: for a thread other than the
    // program's, whose windows it does not touch.
    std::string describeFromTheServer() const;

private:
    // The window manager's buttons on the window's caption bar, on the screen.
    std::vector<QRect> captionButtons(unsigned window) const;
    std::string describeNaming(const std::function<std::string(unsigned)>& name) const;
    void wmRoundTrip();
    void programRoundTrip();
    bool pointerGrabbed();
    std::string snapshot() const;
    QRect topLevelOf(unsigned window) const;
    unsigned frameAt(const QPoint& p) const;
    unsigned atom(const char* name) const;

    xcb_connection_t* m_c = nullptr;
    unsigned m_root = 0;
    unsigned m_probe = 0;     // an unmapped window of ours for the round trips
    bool m_dragging = false;  // the test holds the button down (drag)
    int m_captionPresses = 0;
    // The frame pressed last (frameAt) and the time since: the longest
    // double-press time of the window managers tested (openbox, 500 ms, as
    // Debian sets it up), with room to spare.
    static constexpr qint64 DoublePressMs = 600;
    unsigned m_lastFramePressed = 0;
    QElapsedTimer m_sinceFramePressed;
    int m_answersFrameExtents = -1;  // _NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED; -1 not read yet
    // The client window each frame (top-level window) holds, found once.
    mutable std::map<unsigned, unsigned> m_clientOf;
};

// Asks the window manager to minimise a window of the program's that
// another keeps, as its button does: whether it is minimised, waiting for it
// where the window manager minimises every such window, else after one
// round (a window manager that refuses leaves it as it was).
bool minimisedOrRefused(WmView& view, unsigned window);

}  // namespace sitrel::test
