/*
 * Small blocking helpers over an xcb connection that the caller opens and keeps: they read
 * properties and the window tree, send requests to the root, and map X window ids to this
 * program's widgets and back. Replies are copied into plain values and freed here, so callers own
 * no xcb memory. A failed query mostly shows as an empty or zero result, not as an error.
 */
#include "XServer.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace sitrel::test {

// The root window's child that holds the window: its frame where a window
// manager framed it.
unsigned rootChildHolding(xcb_connection_t* c, unsigned root, unsigned window)
{
    unsigned w = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const unsigned parent = tree ? tree->parent : XCB_NONE;
        free(tree);
        // With a client 30 inside 20 inside frame 10 under the root, the climb ends at 10. A
        // failed query counts as no parent, so the last window reached is returned.
        if (parent == root || parent == XCB_NONE)
            return w;
        w = parent;
    }
}

std::vector<unsigned> cardinals(xcb_connection_t* c, unsigned window, unsigned property, unsigned type)
{
    std::vector<unsigned> out;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    if (!r)
        return out;
    if (r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        // The length is in bytes: 8 bytes give two values. A property of another type comes back
        // with no value, so the list stays empty.
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

unsigned internAtom(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create a name not yet known, so an atom can be fetched before the
    // window manager first uses it.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const unsigned a = r ? r->atom : 0;
    free(r);
    return a;
}

// Waits, polling the server, until done() holds; false after the ceiling.
bool pollUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        // Checked only after a look has failed, so done() runs at least once; a done() that blocks
        // is not cut short.
        if (waited.elapsed() > HangCeilingMs)
            return false;
        usleep(ServerPollNapUs);
    }
    return true;
}

const QWidget* widgetOf(unsigned window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && xid(w) == window)
            return w;
    return nullptr;
}

std::string nameOf(const QWidget* w)
{
    const QString title = w->windowTitle();
    return (title.isEmpty() ? w->objectName() : title).toStdString();
}

// The title of another program's window (WM_NAME), or "?".
std::string otherName(xcb_connection_t* c, unsigned window)
{
    std::string name;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
    if (r && r->format == 8)
        name.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    free(r);
    return name.empty() ? "?" : name;
}

void sendToRoot(xcb_connection_t* c, unsigned root, unsigned window, unsigned type, std::vector<unsigned> data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    // Missing values become 0 and extra ones are dropped: {3} is sent as 3, 0, 0, 0, 0.
    data.resize(5);
    for (int i = 0; i < 5; ++i)
        e.data.data32[i] = data[i];
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// The windows' children bottom to top, asked of all at once (none for a
// window gone).
std::vector<std::vector<unsigned>> childrenOf(xcb_connection_t* c, const std::vector<unsigned>& windows)
{
    // All requests go out before the first reply is awaited, which saves a round trip per window.
    // Entry i answers windows[i], so a failed query still adds an empty list.
    std::vector<xcb_query_tree_cookie_t> asked;
    for (unsigned w : windows)
        asked.push_back(xcb_query_tree(c, w));
    std::vector<std::vector<unsigned>> out;
    for (const xcb_query_tree_cookie_t& cookie : asked) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, cookie, nullptr);
        std::vector<unsigned> children;
        if (r) {
            const xcb_window_t* v = xcb_query_tree_children(r);
            children.assign(v, v + xcb_query_tree_children_length(r));
        }
        free(r);
        out.push_back(std::move(children));
    }
    return out;
}

unsigned xid(const QWidget* window)
{
    const QWindow* native = window ? window->windowHandle() : nullptr;
    // The handle is checked first because QWindow::winId would create the native window.
    return native && native->handle() ? unsigned(native->winId()) : 0;
}

}  // namespace sitrel::test
