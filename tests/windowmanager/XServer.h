#pragma once
// The X protocol's small asks shared by the test desktop's parts, each on
// a connection the caller gives.
#include <functional>
#include <string>
#include <vector>

struct xcb_connection_t;
class QWidget;

namespace sitrel::test {

constexpr unsigned kNormalState = 1;  // ICCCM's NormalState
constexpr unsigned kIconicState = 3;  // ICCCM's IconicState

// The nap between two looks while a test waits on another process (the X
// server, the window manager, a child ending): short beside any step a
// window manager takes, and long enough that the wait leaves the cores to
// the processes it waits on.
constexpr unsigned kPollNapUs = 1000;
// The nap between two passes over the program's events while a mark of the
// test is on its way through them (WmView::programRoundTrip): the toolkit
// reads the X connection in a thread of its own and hands events over a
// little later, sooner than the window manager takes a step.
constexpr unsigned kEventNapUs = 200;

// The root window's child that holds the window: its frame where a window
// manager framed it.
unsigned rootChildHolding(xcb_connection_t* c, unsigned root, unsigned window);
// A property's 32-bit values (none where it is absent or of another form).
std::vector<unsigned> cardinals(xcb_connection_t* c, unsigned window, unsigned property, unsigned type);
unsigned internAtom(xcb_connection_t* c, const char* name);
// Waits, polling the server, until done() holds; false after the ceiling.
bool pollUntil(const std::function<bool()>& done);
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
