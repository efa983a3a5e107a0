#include "WmView.h"

#include "support/TestSupport.h"
#include "WindowManager.h"
#include "XServer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <xcb/xcb.h>

namespace sitrel::test {

WmView::WmView()
{
    m_c = xcb_connect(getenv("DISPLAY"), nullptr);
    if (!m_c || xcb_connection_has_error(m_c))
        throw std::runtime_error("cannot connect to the test's X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_root = screen->root;
    m_probe = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_flush(m_c);
}

WmView::~WmView()
{
    if (m_c)
        xcb_disconnect(m_c);
}

unsigned WmView::atom(const char* name) const
{
    static std::map<std::string, unsigned> cache;
    const auto at = cache.find(name);
    if (at != cache.end())
        return at->second;
    return cache[name] = internAtom(m_c, name);
}

namespace {
// The windows' WM_STATE, asked of all at once: NormalState, IconicState,
// WithdrawnState (0), or -1 for none.
std::vector<int> wmStates(xcb_connection_t* c, const std::vector<unsigned>& windows, unsigned wmState)
{
    std::vector<xcb_get_property_cookie_t> asked;
    for (unsigned w : windows)
        asked.push_back(xcb_get_property(c, 0, w, wmState, wmState, 0, 2));
    std::vector<int> out;
    for (const xcb_get_property_cookie_t& cookie : asked) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
        int state = -1;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            state = int(*static_cast<const uint32_t*>(xcb_get_property_value(r)));
        free(r);
        out.push_back(state);
    }
    return out;
}

bool managedState(int state) { return state == int(NormalWmState) || state == int(IconicWmState); }
}  // namespace

// The server's own order of the root's children is the order of the frames
// on the screen; a frame holds the client window somewhere inside (openbox,
// xfwm4 and metacity right inside, icewm inside a container of the frame's),
// the one window there with WM_STATE. A top-level window with WM_STATE
// itself is a client the window manager did not frame. Only the window
// manager's clients (_NET_CLIENT_LIST) count: not its own windows (icewm's
// taskbar has a WM_STATE of its own).
std::vector<unsigned> WmView::stacking() const
{
    const unsigned wmState = atom("WM_STATE");
    const xcb_get_property_cookie_t listed =
        xcb_get_property(m_c, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096);
    const std::vector<unsigned> frames = childrenOf(m_c, {m_root}).front();
    std::vector<unsigned> clients;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(m_c, listed, nullptr)) {
        if (r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            clients.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        free(r);
    }
    // The frames' clients as found before, looked at again.
    std::vector<unsigned> known;
    for (unsigned f : frames)
        if (const auto at = m_clientOf.find(f); at != m_clientOf.end())
            known.push_back(at->second);
    const std::vector<int> knownStates = wmStates(m_c, known, wmState);
    std::map<unsigned, int> stateOf;
    for (std::size_t i = 0; i < known.size(); ++i)
        stateOf[known[i]] = knownStates[i];

    // Where a client of the list is in no frame known, the frames of no
    // client known, or of one that has left, are searched level by level,
    // each level asked of all at once (the toolkit's hidden windows and the
    // window manager's own are such frames too, so not every time).
    const bool allFound = std::all_of(clients.begin(), clients.end(), [&](unsigned c) {
        return std::find(known.begin(), known.end(), c) != known.end() && managedState(stateOf[c]);
    });
    std::map<unsigned, unsigned> frameOfNode;  // a window searched -> its frame
    std::vector<unsigned> level;
    for (unsigned f : frames) {
        const auto at = m_clientOf.find(f);
        if (at != m_clientOf.end() && managedState(stateOf[at->second]))
            continue;
        m_clientOf.erase(f);
        if (!allFound) {
            frameOfNode[f] = f;
            level.push_back(f);
        }
    }
    while (!level.empty()) {
        const std::vector<int> states = wmStates(m_c, level, wmState);
        std::vector<unsigned> open;  // windows of frames still without a client
        for (std::size_t i = 0; i < level.size(); ++i) {
            const unsigned frame = frameOfNode[level[i]];
            if (m_clientOf.count(frame))
                continue;
            if (states[i] >= 0) {
                m_clientOf[frame] = level[i];
                stateOf[level[i]] = states[i];
            } else {
                open.push_back(level[i]);
            }
        }
        const std::vector<std::vector<unsigned>> children = childrenOf(m_c, open);
        level.clear();
        for (std::size_t i = 0; i < open.size(); ++i) {
            const unsigned frame = frameOfNode[open[i]];
            if (m_clientOf.count(frame))
                continue;
            for (unsigned child : children[i]) {
                frameOfNode[child] = frame;
                level.push_back(child);
            }
        }
    }

    std::vector<unsigned> out;
    for (unsigned f : frames) {
        const auto at = m_clientOf.find(f);
        if (at != m_clientOf.end() && managedState(stateOf[at->second]) &&
            std::find(clients.begin(), clients.end(), at->second) != clients.end() &&
            std::find(out.begin(), out.end(), at->second) == out.end())
            out.push_back(at->second);
    }
    // Frames gone: their entries go too.
    for (auto it = m_clientOf.begin(); it != m_clientOf.end();)
        it = std::find(frames.begin(), frames.end(), it->first) == frames.end() ? m_clientOf.erase(it) : std::next(it);
    return out;
}

WmState WmView::state(unsigned window) const
{
    WmState s;
    for (unsigned a : cardinals(m_c, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        s.above |= a == atom("_NET_WM_STATE_ABOVE");
        s.modal |= a == atom("_NET_WM_STATE_MODAL");
        s.hidden |= a == atom("_NET_WM_STATE_HIDDEN");
        s.attention |= a == atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    }
    // ICCCM's urgency hint (WM_HINTS flag 256): a window asks for attention
    // so too, and metacity keeps no request for it in _NET_WM_STATE.
    const std::vector<unsigned> hints = cardinals(m_c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    s.attention |= !hints.empty() && (hints[0] & 256u) != 0;
    const std::vector<unsigned> wm = cardinals(m_c, window, atom("WM_STATE"), atom("WM_STATE"));
    s.iconic = !wm.empty() && wm[0] == IconicWmState;
    const std::vector<unsigned> owner = cardinals(m_c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    s.ofTheGroup = !owner.empty() && owner[0] == m_root;
    const std::vector<unsigned> all = stacking();
    s.managed = std::find(all.begin(), all.end(), window) != all.end();
    return s;
}

unsigned WmView::activeWindow() const
{
    const std::vector<unsigned> a = cardinals(m_c, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return a.empty() ? 0 : a[0];
}

std::vector<unsigned> WmView::frameExtents(unsigned window) const
{
    return cardinals(m_c, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
}

std::vector<std::string> WmView::namesBottomToTop() const
{
    std::vector<std::string> names;
    for (unsigned w : stacking())
        if (const QWidget* widget = widgetOf(w))
            names.push_back(nameOf(widget));
    return names;
}

int WmView::indexOf(const QWidget* window) const
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return -1;
    const std::vector<unsigned> all = stacking();
    const auto at = std::find(all.begin(), all.end(), xid(window));
    return at == all.end() ? -1 : int(at - all.begin());
}

bool WmView::isAbove(const QWidget* upper, const QWidget* lower) const
{
    const int u = indexOf(upper);
    const int l = indexOf(lower);
    return u >= 0 && l >= 0 && u > l;
}

bool WmView::onTop(const QWidget* window) const
{
    const std::vector<unsigned> all = stacking();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (widgetOf(*it))
            return window && window->testAttribute(Qt::WA_WState_Created) && *it == xid(window);
    return false;
}

QRect WmView::frameOf(unsigned window) const
{
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
    QRect r;
    if (at && size) {
        const std::vector<unsigned> e = frameExtents(window);
        const int left = e.size() == 4 ? int(e[0]) : 0;
        const int right = e.size() == 4 ? int(e[1]) : 0;
        const int top = e.size() == 4 ? int(e[2]) : 0;
        const int bottom = e.size() == 4 ? int(e[3]) : 0;
        r = QRect(at->dst_x - left, at->dst_y - top, size->width + left + right, size->height + top + bottom);
    }
    free(at);
    free(size);
    return r;
}

// The top-level window that holds the window (its frame) as the server
// places it: a press anywhere on it goes to the window manager or the
// window, never to a window below. mutter's reaches past the frame it
// draws and names in _NET_FRAME_EXTENTS, by its borders for resizing, and
// mutter takes a press on the pixel just past its edges as one on them:
// the place is grown by that pixel. kwin's (without compositing) is an
// input-only child of the root stacked right over the frame and around it
// (its resize borders past a frame without side borders): counted too.
QRect WmView::topLevelOf(unsigned window) const
{
    const unsigned w = rootChildHolding(m_c, m_root, window);
    const auto placeOf = [this](unsigned id) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, id), nullptr);
        QRect r;
        if (g)
            r = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        free(g);
        return r;
    };
    QRect r = placeOf(w);
    if (r.isEmpty())
        return r;
    const std::vector<unsigned> children = childrenOf(m_c, {m_root}).front();
    const auto at = std::find(children.begin(), children.end(), w);
    if (at != children.end() && at + 1 != children.end()) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, *(at + 1)), nullptr);
        const bool inputOnly = a && a->_class == XCB_WINDOW_CLASS_INPUT_ONLY && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (inputOnly)
            if (const QRect around = placeOf(*(at + 1)); around.contains(r))
                r = around;
    }
    return r.adjusted(-1, -1, 1, 1);
}

QRegion WmView::uncovered(unsigned window) const
{
    const std::vector<unsigned> all = stacking();
    const auto at = std::find(all.begin(), all.end(), window);
    if (at == all.end() || state(window).iconic)
        return {};
    QRegion region(frameOf(window));
    for (auto above = at + 1; above != all.end(); ++above)
        if (!state(*above).iconic)
            region -= QRegion(frameOf(*above)).united(topLevelOf(*above));
    return region;
}

std::vector<QRect> WmView::captionButtons(unsigned window) const
{
    const std::vector<unsigned> e = frameExtents(window);
    const int top = e.size() == 4 ? int(e[2]) : 0;
    const QRect frame = frameOf(window);
    std::vector<QRect> buttons;
    if (top <= 0)
        return buttons;
    const QRect band(frame.left(), frame.top(), frame.width(), top);
    const unsigned frameWindow = rootChildHolding(m_c, m_root, window);
    // Its windows at every depth but the client's own, each level asked of
    // all at once: a button is one shown within the caption bar, no wider
    // than twice the bar's height.
    std::vector<unsigned> level{frameWindow};
    while (!level.empty()) {
        std::vector<unsigned> next;
        for (const std::vector<unsigned>& children : childrenOf(m_c, level))
            for (unsigned child : children)
                if (child != window)
                    next.push_back(child);
        std::vector<xcb_get_window_attributes_cookie_t> shown;
        std::vector<xcb_get_geometry_cookie_t> sizes;
        std::vector<xcb_translate_coordinates_cookie_t> places;
        for (unsigned w : next) {
            shown.push_back(xcb_get_window_attributes(m_c, w));
            sizes.push_back(xcb_get_geometry(m_c, w));
            places.push_back(xcb_translate_coordinates(m_c, w, m_root, 0, 0));
        }
        for (std::size_t i = 0; i < next.size(); ++i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(m_c, shown[i], nullptr);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, sizes[i], nullptr);
            xcb_translate_coordinates_reply_t* p = xcb_translate_coordinates_reply(m_c, places[i], nullptr);
            if (a && g && p && a->map_state == XCB_MAP_STATE_VIEWABLE) {
                const QRect r(p->dst_x, p->dst_y, g->width, g->height);
                if (r.intersects(band) && r.width() <= 2 * top && r.height() <= top && r.width() > 1 && r.height() > 1)
                    buttons.push_back(r);
            }
            free(a);
            free(g);
            free(p);
        }
        level = std::move(next);
    }
    return buttons;
}

QRegion WmView::captionBar(unsigned window) const
{
    const std::vector<unsigned> e = frameExtents(window);
    const int top = e.size() == 4 ? int(e[2]) : 0;
    const QRect frame = frameOf(window);
    if (top <= 0 || frame.width() <= 140)
        return {};
    const QRect band(frame.left(), frame.top(), frame.width(), top);
    QRegion bar(band.adjusted(40, 0, -100, 0));
    for (const QRect& button : captionButtons(window))
        bar -= button;
    return bar;
}

std::optional<QPoint> WmView::minimiseButton(unsigned window) const
{
    if (chosenWindowManager() != WindowManager::Openbox)
        return std::nullopt;
    // The buttons at the caption's right end, left to right.
    const QRect frame = frameOf(window);
    std::vector<QRect> right;
    for (const QRect& b : captionButtons(window))
        if (b.left() > frame.center().x())
            right.push_back(b);
    if (right.size() < 2)
        return std::nullopt;
    std::sort(right.begin(), right.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    // A button of its own: not the title's part between buttons.
    for (std::size_t i = 1; i < right.size(); ++i)
        if (right[i].left() - right[i - 1].right() > 2 * right[i].width())
            return std::nullopt;
    return right.front().center();
}

// The window manager handles its events in order: once it has answered a
// request for the frame extents of our unmapped probe, it has done all that
// reached the server before.
// A request that reaches the window manager while it is still starting may
// go unanswered: it is asked again now and then, and any answer comes after
// all that reached the server before it.
//
// kwin names no such request in _NET_SUPPORTED and leaves it unanswered: it
// is asked instead, as the owner of the window manager's selection (WM_S0),
// for the forms it gives the selection in (ICCCM's TARGETS), which it
// writes on the probe in the same order (the TIMESTAMP it leaves unwritten).
void WmView::wmRoundTrip()
{
    if (m_answersFrameExtents < 0) {
        const std::vector<unsigned> supported = cardinals(m_c, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
        m_answersFrameExtents = std::count(supported.begin(), supported.end(), atom("_NET_REQUEST_FRAME_EXTENTS"));
    }
    if (m_answersFrameExtents == 0) {
        const unsigned answer = atom("_SITREL_TEST_ROUND_TRIP");
        xcb_delete_property(m_c, m_probe, answer);
        int polls = 0;
        if (!pollUntil([&] {
                if (polls++ % 500 == 0)
                    xcb_convert_selection(m_c, m_probe, atom("WM_S0"), atom("TARGETS"), answer, XCB_CURRENT_TIME);
                // The owner's notice that it wrote the answer (SelectionNotify) is not needed.
                while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
                    free(e);
                return !cardinals(m_c, m_probe, answer, XCB_ATOM_ATOM).empty();
            }))
            throw std::runtime_error("the window manager does not answer");
        return;
    }
    const unsigned extents = atom("_NET_FRAME_EXTENTS");
    xcb_delete_property(m_c, m_probe, extents);
    int polls = 0;
    if (!pollUntil([&] {
            if (polls++ % 500 == 0)
                sendToRoot(m_c, m_root, m_probe, atom("_NET_REQUEST_FRAME_EXTENTS"), {});
            return !cardinals(m_c, m_probe, extents, XCB_ATOM_CARDINAL).empty();
        }))
        throw std::runtime_error("the window manager does not answer");
}

// What the program asked of the server has reached it, and what the server
// sent the program before now is in the program's hands.
namespace {
// The marks the program has taken in (see WmView::programRoundTrip), seen in
// the events of its X connection before the toolkit handles them.
class MarkWatch : public QAbstractNativeEventFilter {
public:
    explicit MarkWatch(unsigned type) : m_type(type) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type != m_type)
            return false;
        seen = std::max(seen, m->data.data32[0]);
        return true;  // the test's own, not the program's
    }
    uint32_t seen = 0;

private:
    unsigned m_type;
};

// A window the program's X connection made, for a mark to reach it.
unsigned programWindow()
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && !(w->flags() & Qt::ForeignWindow))
            return unsigned(w->winId());
    return 0;
}
}  // namespace

// What the program asked of the server has reached it; and every event the
// server sent the program before now has been handled: a mark sent to a
// window of the program after all else comes back through its events (the
// toolkit reads events in a thread of its own and hands them over a while
// later, so a round trip alone does not tell they were handled).
void WmView::programRoundTrip()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* c = x11->connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const unsigned target = programWindow();
    if (!target)
        return;
    static MarkWatch* watch = nullptr;
    if (!watch) {
        watch = new MarkWatch(atom("_SITREL_TEST_MARK"));
        qApp->installNativeEventFilter(watch);
    }
    static uint32_t marks = 0;
    const uint32_t mark = ++marks;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = target;
    e.type = atom("_SITREL_TEST_MARK");
    e.data.data32[0] = mark;
    xcb_send_event(m_c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(m_c);
    QElapsedTimer waited;
    waited.start();
    while (watch->seen < mark) {
        if (waited.elapsed() > HangCeilingMs)
            throw std::runtime_error("the program does not take in its events");
        QCoreApplication::processEvents();
        if (watch->seen < mark)
            usleep(EventPollNapUs);
    }
}

std::string WmView::snapshot() const
{
    std::ostringstream s;
    for (unsigned w : stacking()) {
        const WmState st = state(w);
        const QRect f = frameOf(w);
        s << w << (st.above ? "a" : "") << (st.hidden ? "h" : "") << (st.iconic ? "i" : "") << (st.modal ? "m" : "")
          << (st.attention ? "!" : "") << '@' << f.x() << ',' << f.y() << ' ';
    }
    s << '/' << activeWindow();
    return s.str();
}

// Whether another client holds the pointer: a grab of our own that the
// server refuses says so; one it grants is let go at once.
bool WmView::pointerGrabbed()
{
    xcb_grab_pointer_reply_t* r =
        xcb_grab_pointer_reply(m_c,
                               xcb_grab_pointer(m_c, 0, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                                XCB_NONE, XCB_CURRENT_TIME),
                               nullptr);
    const bool grabbed = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (r && r->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    free(r);
    return grabbed;
}

void WmView::settle()
{
    std::string before;
    int same = 0;
    QElapsedTimer waited;
    waited.start();
    while (same < 2 && waited.elapsed() < HangCeilingMs) {
        QCoreApplication::processEvents();
        programRoundTrip();
        wmRoundTrip();
        programRoundTrip();
        QCoreApplication::processEvents();
        // A window manager that holds the pointer after a press (to tell a
        // click from a double click or a drag) acts once it lets go.
        if (!m_dragging && pointerGrabbed()) {
            same = 0;
            usleep(ServerPollNapUs);
            continue;
        }
        const std::string now = snapshot();
        same = now == before ? same + 1 : 0;
        before = now;
    }
}

bool WmView::waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Taken only when it still holds once all is settled.
        if (done()) {
            settle();
            if (done())
                return true;
        }
        if (waited.elapsed() > HangCeilingMs)
            return false;
        QCoreApplication::processEvents();
        programRoundTrip();
        wmRoundTrip();
        usleep(ServerPollNapUs);
    }
}

std::string WmView::describe() const
{
    return describeNaming([this](unsigned w) {
        const QWidget* widget = widgetOf(w);
        return widget ? nameOf(widget) : otherName(m_c, w);
    });
}

std::string WmView::describeFromTheServer() const
{
    return describeNaming([this](unsigned w) {
        // The title as its program set it (_NET_WM_NAME, else WM_NAME).
        for (const unsigned property : {atom("_NET_WM_NAME"), unsigned(XCB_ATOM_WM_NAME)}) {
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            std::string name;
            if (r && r->format == 8)
                name.assign(static_cast<const char*>(xcb_get_property_value(r)),
                            size_t(xcb_get_property_value_length(r)));
            free(r);
            if (!name.empty())
                return name;
        }
        return std::string("?");
    });
}

std::string WmView::describeNaming(const std::function<std::string(unsigned)>& name) const
{
    std::ostringstream s;
    s << "stacking under " << nameOf(chosenWindowManager()) << ", bottom to top:";
    const unsigned active = activeWindow();
    const unsigned dialogType = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    for (unsigned w : stacking()) {
        const WmState st = state(w);
        const std::vector<unsigned> types = cardinals(m_c, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        const std::vector<unsigned> owner = cardinals(m_c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        const bool transient = !owner.empty() && owner[0] != 0;
        const bool dialog = transient || std::find(types.begin(), types.end(), dialogType) != types.end();
        std::string ownerName;
        if (transient)
            ownerName = owner[0] == m_root ? "the root" : name(owner[0]);
        s << "\n  " << name(w) << (dialog ? " [dialog]" : "") << (transient ? " [transient for " + ownerName + "]" : "")
          << (st.above ? " [stays on top]" : "") << (st.modal ? " [modal]" : "") << (st.iconic ? " [minimised]" : "")
          << (st.attention ? " [asks for attention]" : "") << (w == active ? " [active]" : "");
        const QRect f = frameOf(w);
        if (f.isValid())
            s << " " << f.width() << "x" << f.height() << "+" << f.x() << "+" << f.y();
    }
    return s.str();
}

}  // namespace sitrel::test
