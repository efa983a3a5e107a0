#pragma once
// The X protocol's small asks shared by the test desktop's parts, each on
// a connection the caller gives.
#include <functional>
#include <string>
#include <vector>

struct xcb_connection_t;
class QWidget;

namespace sitrel::test {

constexpr unsigned NormalWmState = 1;  // ICCCM's NormalState
constexpr unsigned IconicWmState = 3;  // ICCCM's IconicState

// The naps of the polling loops, between two looks: at a child process
// that has not ended yet; at the X server and the window manager, not yet
// where a loop waits for them (each look a round trip); and at the
// program's own events while a test's mark goes through them, which asks
// nothing of the server and so naps shorter. A nap only keeps a loop from
// spinning; the loops wait for events, with HangCeilingMs as a ceiling.
constexpr unsigned ChildPollNapUs = 1000;
constexpr unsigned ServerPollNapUs = 1000;
constexpr unsigned EventPollNapUs = 200;

// The root window's child that holds the window: its frame where a window
// manager framed it.
unsigned rootChildHolding(xcb_connection_t* c, unsigned root, unsigned window);
// A property's 32-bit values (none where it is absent or of another form).
std::vector<unsigned> cardinals(xcb_connection_t* c, unsigned window, unsigned property, unsigned type);
unsigned internAtom(xcb_connection_t* c, const char* name);
// Waits, polling the server, until done() holds; false after the ceiling.
bool pollUntil(const std::function<bool()>& done);
// The X window of a program window as it stands now (Qt makes a window's
// native window anew where its stay-on-top setting changed while hidden;
// QWidget::winId keeps the first one), 0 for a window never made.
unsigned xid(const QWidget* window);
// The program's top-level window of an X window, if it is one.
const QWidget* widgetOf(unsigned window);
// A program window's title, or its class name where it has none.
std::string nameOf(const QWidget* w);
// The title of another program's window (WM_NAME), or "?".
std::string otherName(xcb_connection_t* c, unsigned window);
// A client message to the root, as EWMH and ICCCM send requests to the
// window manager.
void sendToRoot(xcb_connection_t* c, unsigned root, unsigned window, unsigned type, std::vector<unsigned> data);
// The windows' children bottom to top, asked of all at once (none for a
// window gone).
std::vector<std::vector<unsigned>> childrenOf(xcb_connection_t* c, const std::vector<unsigned>& windows);

}  // namespace sitrel::test
