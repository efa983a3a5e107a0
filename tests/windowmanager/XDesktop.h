#pragma once
// A desktop of the test's own: a virtual X server (Xvfb) on a free display
// with a real window manager on it (openbox, xfwm4, icewm, metacity, mutter
// or kwin, as SITREL_WM names it), and what the window manager says of the program's
// windows, read from the server and the window manager's properties through
// a connection of the test's own. The window tests of this folder run the
// program's windows here under the xcb platform, where windows have a
// stacking order, a frame and a minimised state, unlike the offscreen one.
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct xcb_connection_t;
class QWidget;

namespace sitrel::test {

// The window managers the tests run under, each under CTest, as SITREL_WM
// names them: kwin is KDE's (kwin_x11), mutter GNOME's (in its X11 mode).
enum class WindowManager { Openbox, Xfwm4, Icewm, Metacity, Kwin, Mutter };

// The window manager SITREL_WM names (openbox, xfwm4, icewm, metacity, kwin
// or mutter; openbox where it names none). Throws on a name it does not know.
WindowManager chosenWindowManager();
const char* nameOf(WindowManager wm);
// Why the chosen window manager cannot run here (its program is on no
// folder of PATH), for the tests to be skipped with; empty where it can.
std::string missingWindowManager();

// Where the window managers' own ways differ, as they do with plain X
// windows of no toolkit (WmViewTest holds each against the running one): for
// a test to expect what the window manager does where a player could not
// get anything else either, never to let pass what the program gets wrong;
// and for the program's fixes, what each window manager does with what it
// asks.
struct WmCapabilities {
    // Minimising a window minimises the windows transient for it too
    // (WM_STATE IconicState on them as well).
    bool minimisesTransientsWithTheirParent = false;
    // Minimising a transient window minimises the window it is transient
    // for, and that one's other transients (openbox: the whole tree).
    bool minimisesTheParentWithATransient = false;
    // Raising a window, by a press or from minimised, brings the windows
    // transient for it up with it in the order they had among themselves,
    // the one raised last on top, and the windows transient for those
    // with them (openbox; the others keep a flat order only).
    bool keepsTheOrderOfKeptWindows = false;
    // A window's request for attention is shown only while another window
    // covers it (metacity drops it from a window on top).
    bool marksAttentionOnlyOnACoveredWindow = false;
    // Every window transient for another can be minimised on its own
    // request (xfwm4 refuses one that has transient windows of its own,
    // icewm one without a minimise button or transient for a transient).
    bool minimisesEveryKeptWindow = false;
    // A window whose minimise function its hints take away
    // (_MOTIF_WM_HINTS, as a window without a minimise button has) is
    // minimised all the same when asked (WM_CHANGE_STATE).
    bool minimisesAWindowWithoutAMinimiseButton = false;
    // A window its program raises (ConfigureRequest, stack mode Above) while
    // another window of the program has the keyboard gets the keyboard too.
    bool givesTheKeyboardToAWindowItsProgramRaises = false;
    // ... and marks it as asking for attention (icewm's
    // RequestFocusOnAppRaise, whose Alt+Tab then goes to such windows first:
    // QuickSwitchToUrgent).
    bool asksAttentionForAWindowItsProgramRaises = false;
    // A window mapped as staying on top (_NET_WM_STATE_ABOVE set before it
    // is mapped) stops staying on top when its program asks
    // (_NET_WM_STATE remove).
    bool takesAWindowOffTheTopWhenItsProgramAsks = false;
    // A program's request that its window ask for attention (_NET_WM_STATE
    // add _NET_WM_STATE_DEMANDS_ATTENTION, or the urgency hint) shows in
    // the window's _NET_WM_STATE; where it does not, the urgency hint is
    // what a taskbar reads (WmState::attention reads both).
    bool showsARequestForAttentionInTheState = false;
};
WmCapabilities capabilities(WindowManager wm);
// The running window manager's (SITREL_WM's).
WmCapabilities capabilities();

class WmView;
// Asks the window manager to minimise a window of the program's that
// another keeps, as its button does: whether it is minimised, waiting for it
// where the window manager minimises every such window, else after one
// round (a window manager that refuses leaves it as it was).
bool minimisedOrRefused(WmView& view, unsigned window);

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

// The X window of a program window as it stands now (Qt makes a window's
// native window anew where its stay-on-top setting changed while hidden;
// QWidget::winId keeps the first one), 0 for a window never made.
unsigned xid(const QWidget* window);

// A window's states as the window manager keeps them.
struct WmState {
    bool above = false;      // _NET_WM_STATE_ABOVE: stays on top
    bool modal = false;      // _NET_WM_STATE_MODAL
    bool hidden = false;     // _NET_WM_STATE_HIDDEN: minimised
    bool iconic = false;     // WM_STATE IconicState
    bool attention = false;  // _NET_WM_STATE_DEMANDS_ATTENTION, or the urgency hint (WM_HINTS)
    bool managed = false;    // framed by the window manager, shown or minimised (in stacking())
};

// Another program on the desktop: a plain window of an X connection of its
// own (no window of the program's group), which takes the keyboard when
// pressed and counts the keys it is given. What it is like besides, set
// before it is mapped:
struct WindowKind {
    std::string name = "Annat program";
    unsigned transientFor = 0;  // WM_TRANSIENT_FOR, as a program's dialog has
    bool noMinimise = false;    // _MOTIF_WM_HINTS without the minimise function
    bool stayOnTop = false;     // _NET_WM_STATE_ABOVE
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

private:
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

}  // namespace sitrel::test
