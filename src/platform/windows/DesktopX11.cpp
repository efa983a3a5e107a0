#include "platform/windows/DesktopX11.h"

#include "platform/windows/Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace sitrel::platform {

namespace {
unsigned g_letGoLooks = 0;  // the looks whether a window was let go, so far

xcb_connection_t* x11()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    static std::map<std::string, xcb_atom_t> known;
    if (const auto at = known.find(name); at != known.end())
        return at->second;
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    if (a != XCB_ATOM_NONE)
        known.emplace(name, a);
    return a;
}

// The native window as it stands now (the toolkit makes it anew where a
// window's stay-on-top setting changed while hidden), 0 for none.
xcb_window_t nativeOf(const QWidget* w)
{
    const QWindow* native = w ? w->windowHandle() : nullptr;
    return native && native->handle() ? xcb_window_t(native->winId()) : 0;
}

void sendToRoot(xcb_connection_t* c, xcb_window_t window, const char* type, uint32_t d0, uint32_t d1 = 0,
                uint32_t d2 = 0, uint32_t d3 = 0)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atomNamed(c, type);
    e.data.data32[0] = d0;
    e.data.data32[1] = d1;
    e.data.data32[2] = d2;
    e.data.data32[3] = d3;
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

bool isOurs(xcb_window_t window)
{
    if (!window)
        return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && nativeOf(w) == window)
            return true;
    return false;
}

xcb_window_t focusOnTheServer(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : xcb_window_t(XCB_NONE);
    std::free(r);
    return focus;
}

// The window's ICCCM state as the window manager keeps it (WM_STATE: 1
// normal, 3 iconic), 0 where it holds none or has withdrawn the window.
constexpr uint32_t IconicState = 3;
uint32_t wmStateOf(xcb_connection_t* c, xcb_window_t id)
{
    const xcb_atom_t wmState = atomNamed(c, "WM_STATE");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 1), nullptr);
    const uint32_t state =
        r && xcb_get_property_value_length(r) >= 4 ? *static_cast<const uint32_t*>(xcb_get_property_value(r)) : 0;
    std::free(r);
    return state;
}

bool iconic(xcb_connection_t* c, xcb_window_t id) { return wmStateOf(c, id) == IconicState; }

// The window the window manager names active (_NET_ACTIVE_WINDOW), 0 for none.
xcb_window_t activeOnTheDesktop(xcb_connection_t* c)
{
    xcb_window_t active = 0;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), atomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return active;
}

// The child of the root that holds the window (its frame, or the window
// itself where nothing frames it), 0 where the server does not know it.
xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    // A frame lies a few levels under the root at most (reparenting window
    // managers add one or two).
    for (int level = 0; window && level < 8; ++level) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        const xcb_window_t parent = r ? r->parent : xcb_window_t(XCB_NONE);
        std::free(r);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

struct Rect {
    int x, y, w, h;
};

// Where a child of the root lies, where it is viewable and not one the
// window manager passes over (a menu, a tool tip).
std::optional<Rect> placeOf(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect &&
                       a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    std::free(a);
    if (!shown)
        return std::nullopt;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    std::optional<Rect> r;
    if (g)
        r = Rect{g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
    std::free(g);
    return r;
}

// The window's type (_NET_WM_WINDOW_TYPE), written over the toolkit's: a
// window it makes transient it types a dialog; told it is a normal window,
// the window manager keeps it above the window it is transient for and
// still gives it every caption button and a task bar entry of its own.
void sayWindowType(QWidget* w, const char* type)
{
    xcb_connection_t* c = x11();
    const xcb_window_t id = nativeOf(w);
    if (!c || !id)
        return;
    const xcb_atom_t kind = atomNamed(c, type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atomNamed(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &kind);
    xcb_flush(c);
}

// The legacy layer hint (_WIN_LAYER) beside the standard above state: a
// window manager that keeps a window mapped stay-on-top in its top layer
// whatever the standard state says later (icewm) obeys this one.
constexpr uint32_t NormalLayer = 4;
// The source of a request to activate a window (_NET_ACTIVE_WINDOW): a
// program's own (EWMH: 1 an application, 2 a pager).
constexpr uint32_t FromTheProgram = 1;
constexpr uint32_t OnTopLayer = 6;

class SystemDesktop : public Desktop, public QObject, public QAbstractNativeEventFilter {
public:
    void keepAbove(QWidget* window, QWidget* keeper) override
    {
        if (!keeper->testAttribute(Qt::WA_WState_Created))
            keeper->winId();  // its native window, so that ours can name it
        if (!window->testAttribute(Qt::WA_WState_Created))
            window->winId();
        QWindow* mine = window->windowHandle();
        QWindow* theirs = keeper->windowHandle();
        if (mine && theirs && mine->transientParent() != theirs)
            mine->setTransientParent(theirs);
        // Kept by a modal window (used beside it): a dialog of that one, the
        // one kind of window transient for a modal window that every window
        // manager keeps above it (metacity and mutter keep a modal window
        // over a normal window transient for it).
        if (keeper->isModal()) {
            m_kept.erase(window);
            sayWindowType(window, "_NET_WM_WINDOW_TYPE_DIALOG");
            return;
        }
        m_kept.insert_or_assign(window, QPointer<QWidget>(window));
        sayWindowType(window, "_NET_WM_WINDOW_TYPE_NORMAL");
    }

    void keepAboveAgain(QWidget* window, QWidget* keeper, std::function<void()> mapped) override
    {
        keepAbove(window, keeper);
        // The toolkit writes the relation when it maps the window: one
        // shown already is withdrawn and, once the window manager has let
        // it go, mapped again with the new one (as the toolkit hides and
        // shows a window, ICCCM 4.1.4), since not every window manager reads
        // a change of it while the window is mapped or minimised (icewm).
        // Mapped again before the window manager let it go, it may stay
        // unmapped (icewm, with a window just brought back from the task bar).
        xcb_connection_t* c = x11();
        const xcb_window_t id = nativeOf(window);
        const xcb_window_t to = nativeOf(keeper);
        const bool shown = window->isVisible() && !window->isMinimized();
        if (!c || !id || !to) {
            if (shown && mapped)
                mapped();
            return;
        }
        if (shown) {
            xcb_unmap_window(c, id);
            xcb_unmap_notify_event_t e{};
            e.response_type = XCB_UNMAP_NOTIFY;
            e.event = rootWindow(c);
            e.window = id;
            e.from_configure = 0;
            xcb_send_event(c, 0, rootWindow(c),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&e));
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &to);
        xcb_flush(c);
        if (shown)
            mapWhenLetGo(window, id, std::move(mapped));
    }

    void keepAboveTheProgram(QWidget* box, QWidget* outerBox, QWidget*) override
    {
        m_kept.erase(box);
        if (!box->testAttribute(Qt::WA_WState_Created))
            box->winId();
        QWindow* native = box->windowHandle();
        if (!native)
            return;
        // Without the modal state, which the toolkit writes as it maps the
        // box: kwin minimises and brings back every window of the program
        // with a modal window of it, also the windows the player minimised.
        // The window manager reads the box's hints once they are written
        // over, as the toolkit's show ends (letTheServerGo).
        if (xcb_connection_t* c = x11(); c && nativeOf(box)) {
            watchOnce();
            m_unmodal = box;
            m_unmodalId = nativeOf(box);
            holdTheServerForTheShow(c);
        }
        if (outerBox && outerBox->windowHandle()) {
            native->setTransientParent(outerBox->windowHandle());
            return;
        }
        // A window transient for the root window is one of the whole
        // program (its group): the window manager keeps it above every
        // window of the program, in the layer of the program's highest one.
        native->setTransientParent(programGroup());
    }

    void boxClosed(QWidget* box) override
    {
        if (m_aside == box)
            endAside();
        if (m_asksAttention == box)
            m_asksAttention = nullptr;
        if (QWindow* native = box->windowHandle()) {
            QWidget* parent = box->parentWidget();
            native->setTransientParent(parent ? parent->window()->windowHandle() : nullptr);
        }
        bool running = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            running = running || (w != box && w->isVisible() && w->isModal());
        if (!running)
            releaseProgramGroup();
    }

    void afterLetGo(QWidget* box, std::function<void()> then) override
    {
        xcb_connection_t* c = x11();
        const xcb_window_t id = c ? nativeOf(box) : 0;
        if (!id) {
            if (then)
                then();
            return;
        }
        // The box itself may be gone by then.
        whenLetGo(qApp, id, std::move(then));
    }

    void setStaysOnTop(QWidget* window, bool on) override
    {
        QWindow* native = window->windowHandle();
        if (!native)
            return;
        const Qt::WindowFlags flags = native->flags();
        if (flags.testFlag(Qt::WindowStaysOnTopHint) != on)
            native->setFlags(on ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
        // A new set of flags has the toolkit write the window's type anew.
        if (const auto at = m_kept.find(window); at != m_kept.end() && at->second)
            sayWindowType(window, "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_connection_t* c = x11();
        const xcb_window_t id = nativeOf(window);
        if (!c || !id)
            return;
        const uint32_t layer = on ? OnTopLayer : NormalLayer;
        if (window->isVisible()) {
            sendToRoot(c, id, "_WIN_LAYER", layer, XCB_CURRENT_TIME);
            // The standard state too, where the flags stood as asked already.
            sendToRoot(c, id, "_NET_WM_STATE", on ? 1 : 0, atomNamed(c, "_NET_WM_STATE_ABOVE"), 0, 1);
        } else
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atomNamed(c, "_WIN_LAYER"), XCB_ATOM_CARDINAL, 32, 1,
                                &layer);
        xcb_flush(c);
    }

    void openWithoutTheKeyboard(QWidget* box) override
    {
        xcb_connection_t* c = x11();
        if (!c)
            return;
        m_asksAttention = box;
        watchOnce();
        const xcb_window_t id = nativeOf(box);
        if (!id)
            return;
        // The toolkit writes its own hints as it maps the box (the modal
        // state, and the user time on a window of its own, which the window
        // managers do not all read for a box of the whole program): the
        // window manager reads the box's hints only once this adapter has
        // written them over, as the toolkit's show ends (ShowToParent).
        if (m_aside)
            endAside();
        m_aside = box;
        m_asideId = id;
        m_asideStage = Aside::Showing;
        holdTheServerForTheShow(c);
    }

    // The server held from a box's show until the toolkit's show ends, so
    // that the window manager reads the box's hints as this adapter writes
    // them over the toolkit's; whatever comes of the show, it is let go at
    // once after it.
    void holdTheServerForTheShow(xcb_connection_t* c)
    {
        if (m_serverHeld)
            return;
        m_serverHeld = true;
        xcb_grab_server(c);
        xcb_flush(c);
        QTimer::singleShot(0, qApp, [this] { letTheServerGo(); });
    }

    // The modal state taken off the box's hints.
    void dropModalState(xcb_connection_t* c, xcb_window_t id)
    {
        const xcb_atom_t stateAtom = atomNamed(c, "_NET_WM_STATE");
        std::vector<xcb_atom_t> states;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 64), nullptr);
        if (r && r->format == 32) {
            const auto* at = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            states.assign(at, at + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        const xcb_atom_t modal = atomNamed(c, "_NET_WM_STATE_MODAL");
        if (std::find(states.begin(), states.end(), modal) == states.end())
            return;
        std::erase(states, modal);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
    }

    bool mappedForGood(const QWidget* box) const override
    {
        return box && (box != m_aside.data() || m_asideStage == Aside::MappedAgain);
    }

    void giveTheKeyboard(QWidget* window) override
    {
        xcb_connection_t* c = x11();
        const xcb_window_t id = nativeOf(window);
        if (!c || !id) {
            window->activateWindow();
            return;
        }
        sendToRoot(c, id, "_NET_ACTIVE_WINDOW", FromTheProgram, XCB_CURRENT_TIME);
    }

    bool programHasTheKeyboard() const override
    {
        xcb_connection_t* c = x11();
        if (!c)
            return QApplication::activeWindow() != nullptr;
        if (isOurs(focusOnTheServer(c)))
            return true;
        const xcb_window_t active = activeOnTheDesktop(c);
        return !active || isOurs(active);
    }

    bool hasTheKeyboard(const QWidget* window) const override
    {
        xcb_connection_t* c = x11();
        if (!c)
            return window->isActiveWindow();
        const xcb_window_t id = nativeOf(window);
        return id && focusOnTheServer(c) == id;
    }

    bool onTheScreen(const QWidget* window) const override
    {
        xcb_connection_t* c = x11();
        const xcb_window_t id = c ? nativeOf(window) : 0;
        if (!id)
            return window->isVisible() && !window->isMinimized();
        // Asked of the server: a window the window manager minimised is
        // iconic there at once (ICCCM WM_STATE), and most window managers
        // unmap it too; mutter keeps a minimised window mapped, under the
        // windows in sight.
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable && !iconic(c, id);
    }

    std::optional<std::vector<const QWidget*>> windowsOver(const QWidget* window) const override
    {
        xcb_connection_t* c = x11();
        const xcb_window_t id = c ? nativeOf(window) : 0;
        if (!id)
            return std::nullopt;
        const xcb_window_t root = rootWindow(c);
        // The frames of the program's windows (a window the window manager
        // frames is a child of its frame, a child of the root).
        std::map<xcb_window_t, const QWidget*> frames;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created))
                if (const xcb_window_t f = frameOf(c, root, nativeOf(w)))
                    frames.emplace(f, w);
        const xcb_window_t mine = frameOf(c, root, id);
        xcb_query_tree_reply_t* tree = mine ? xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr) : nullptr;
        if (!tree)
            return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        int at = 0;
        while (at < count && children[at] != mine)
            ++at;
        std::optional<std::vector<const QWidget*>> over;
        const std::optional<Rect> own = at < count ? placeOf(c, mine) : std::nullopt;
        if (own) {
            over.emplace();
            for (int i = at + 1; i < count; ++i) {
                const std::optional<Rect> r = placeOf(c, children[i]);
                if (!r || r->x >= own->x + own->w || own->x >= r->x + r->w || r->y >= own->y + own->h ||
                    own->y >= r->y + r->h)
                    continue;
                const auto frame = frames.find(children[i]);
                // (A window of the program mutter keeps mapped minimised is
                // not in sight.)
                if (frame != frames.end() && iconic(c, nativeOf(frame->second)))
                    continue;
                over->push_back(frame == frames.end() ? nullptr : frame->second);
            }
        }
        std::free(tree);
        return over;
    }

protected:
    // A box opened while another program had the keyboard asks for
    // attention whenever it is shown without the keyboard, until it closes.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent && m_serverHeld &&
            ((m_aside && watched == m_aside.data() && m_asideStage == Aside::Showing) ||
             (m_unmodal && watched == m_unmodal.data())))
            letTheServerGo();
        if (!m_asksAttention)
            return false;
        if ((event->type() == QEvent::Expose && watched == m_asksAttention->windowHandle()) ||
            (event->type() == QEvent::WindowDeactivate && watched == m_asksAttention.data()))
            askAttention();
        return false;
    }

    // The toolkit asks the window manager to activate every modal window
    // as it is mapped (_NET_ACTIVE_WINDOW, as the map is told), which every
    // window manager but kwin grants whatever the box's user time says. A
    // box opened while another program has the keyboard is withdrawn as it
    // is first mapped, before the toolkit's request goes out, so that the
    // request names a window the window manager lets go, and mapped again
    // once it is let go (see openWithoutTheKeyboard).
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            letGoSaid(reinterpret_cast<const xcb_property_notify_event_t*>(e));
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && m_aside &&
            reinterpret_cast<const xcb_map_notify_event_t*>(e)->window == m_asideId)
            asideMapped();
        return false;
    }

private:
    // Runs `then` once the window manager has let the window go (see
    // managed()), or after a ceiling where it never says; not where
    // `context` is gone. A change the window manager makes (letGoSaid) has
    // the look taken at once, so that what follows the let-go comes in the
    // order of the X server's events, not a timer's.
    void whenLetGo(QObject* context, xcb_window_t id, std::function<void()> then)
    {
        constexpr int LookEveryMs = 5;
        constexpr int CeilingMs = 1000;
        watchOnce();
        auto* timer = new QTimer(context);
        timer->setInterval(LookEveryMs);
        timer->setProperty(LetGoOf, uint(id));
        m_waitingForLetGo.emplace_back(timer);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(timer, &QTimer::timeout, context, [timer, id, waited, then = std::move(then)] {
            ++g_letGoLooks;
            xcb_connection_t* c = x11();
            if (c && waited.elapsed() < CeilingMs && managed(c, id)) {
                timer->setInterval(LookEveryMs);
                return;
            }
            timer->stop();
            timer->setProperty(LetGoOf, QVariant());
            timer->deleteLater();
            if (then)
                then();
        });
        timer->start();
    }

    void letGoSaid(const xcb_property_notify_event_t* e)
    {
        std::erase_if(m_waitingForLetGo,
                      [](const QPointer<QTimer>& t) { return !t || !t->property(LetGoOf).isValid(); });
        if (m_waitingForLetGo.empty())
            return;
        xcb_connection_t* c = x11();
        if (!c)
            return;
        // The window's own WM_STATE, or the window manager's list of its
        // clients (where the toolkit destroyed the window already).
        const bool clients = e->window == rootWindow(c) && e->atom == atomNamed(c, "_NET_CLIENT_LIST");
        if (!clients && e->atom != atomNamed(c, "WM_STATE"))
            return;
        for (const QPointer<QTimer>& t : m_waitingForLetGo)
            if (clients || t->property(LetGoOf).toUInt() == e->window)
                t->start(0);
    }

    // Maps the withdrawn window once the window manager has let it go; not
    // where the program hid it meanwhile.
    void mapWhenLetGo(QWidget* window, xcb_window_t id, std::function<void()> mapped)
    {
        whenLetGo(window, id, [window, id, mapped = std::move(mapped)] {
            xcb_connection_t* c = x11();
            if (!c || nativeOf(window) != id || !window->isVisible())
                return;
            // The window manager let the states it kept go with the window
            // (icewm deletes them): the above state stated anew, as the
            // toolkit states it at a mapping. (The legacy layer hint is not:
            // every window manager, icewm too, reads the above state at a
            // mapping, whatever that hint says.)
            const bool onTop =
                window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            const xcb_atom_t above = atomNamed(c, "_NET_WM_STATE_ABOVE");
            if (onTop)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atomNamed(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                                    &above);
            else
                xcb_delete_property(c, id, atomNamed(c, "_NET_WM_STATE"));
            xcb_map_window(c, id);
            xcb_flush(c);
            if (mapped)
                mapped();
        });
    }

    // Whether the window manager still holds the window: its ICCCM WM_STATE
    // normal or iconic, or, for a window the toolkit destroyed already
    // (which has no WM_STATE to read), still among the window manager's
    // clients (_NET_CLIENT_LIST).
    static bool managed(xcb_connection_t* c, xcb_window_t id) { return wmStateOf(c, id) != 0 || listedAsClient(c, id); }

    static bool listedAsClient(xcb_connection_t* c, xcb_window_t id)
    {
        constexpr uint32_t MostClients = 4096;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, rootWindow(c), atomNamed(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, MostClients),
            nullptr);
        bool listed = false;
        if (r && r->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / 4;
            listed = std::find(ids, ids + n, id) != ids + n;
        }
        std::free(r);
        return listed;
    }

    // The hints a box opened without the keyboard is mapped with: a user
    // time of 0 on the box itself (EWMH: not to be activated as it is
    // mapped; the toolkit's own user-time window set aside), no modal state
    // (xfwm4 gives the keyboard to a window mapped modal whatever its user
    // time) and asking for attention from the start.
    void writeAsideHints(xcb_connection_t* c, xcb_window_t id)
    {
        const xcb_atom_t timeWindow = atomNamed(c, "_NET_WM_USER_TIME_WINDOW");
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, timeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            m_toolkitsUserTimeWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        std::free(r);
        xcb_delete_property(c, id, timeWindow);
        const uint32_t never = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atomNamed(c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                            &never);
        const xcb_atom_t stateAtom = atomNamed(c, "_NET_WM_STATE");
        std::vector<xcb_atom_t> states;
        r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 64), nullptr);
        if (r && r->format == 32) {
            const auto* at = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            states.assign(at, at + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        const xcb_atom_t attention = atomNamed(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
        std::erase_if(states, [&](xcb_atom_t a) { return a == atomNamed(c, "_NET_WM_STATE_MODAL") || a == attention; });
        states.push_back(attention);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
    }

    // The toolkit has shown the box: its hints written over, the server
    // let go, and the window manager maps the box.
    void letTheServerGo()
    {
        xcb_connection_t* c = x11();
        if (!c || !m_serverHeld)
            return;
        m_serverHeld = false;
        if (m_unmodal && nativeOf(m_unmodal) == m_unmodalId)
            dropModalState(c, m_unmodalId);
        m_unmodal = nullptr;
        if (m_aside && m_asideStage == Aside::Showing && nativeOf(m_aside) == m_asideId)
            writeAsideHints(c, m_asideId);
        xcb_ungrab_server(c);
        xcb_flush(c);
    }

    void asideMapped()
    {
        xcb_connection_t* c = x11();
        if (!c)
            return;
        if (m_asideStage == Aside::MappedAgain) {
            // Held for good: the toolkit's user time counts from now on.
            endAside();
            return;
        }
        if (m_asideStage != Aside::Showing)
            return;
        // Withdrawn before the toolkit, told of this mapping next, asks to
        // activate the box: its request reaches a window let go.
        m_asideStage = Aside::Withdrawn;
        const xcb_window_t id = m_asideId;
        xcb_unmap_window(c, id);
        xcb_unmap_notify_event_t e{};
        e.response_type = XCB_UNMAP_NOTIFY;
        e.event = rootWindow(c);
        e.window = id;
        xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
        QWidget* box = m_aside;
        whenLetGo(box, id, [this, box, id] {
            xcb_connection_t* conn = x11();
            if (!conn || m_aside != box || nativeOf(box) != id || !box->isVisible())
                return;
            m_asideStage = Aside::MappedAgain;
            writeAsideHints(conn, id);
            xcb_map_window(conn, id);
            xcb_flush(conn);
        });
    }

    // The box's own user-time window named again, so that the window
    // manager reads the player's presses in it from now on.
    void endAside()
    {
        xcb_connection_t* c = x11();
        if (c && m_asideId && m_toolkitsUserTimeWindow && m_aside && nativeOf(m_aside) == m_asideId) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_asideId, atomNamed(c, "_NET_WM_USER_TIME_WINDOW"),
                                XCB_ATOM_WINDOW, 32, 1, &m_toolkitsUserTimeWindow);
            xcb_delete_property(c, m_asideId, atomNamed(c, "_NET_WM_USER_TIME"));
            xcb_flush(c);
        }
        m_aside = nullptr;
        m_asideId = 0;
        m_toolkitsUserTimeWindow = 0;
    }

    void watchOnce()
    {
        if (m_watching || !qApp)
            return;
        m_watching = true;
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    void askAttention()
    {
        xcb_connection_t* c = x11();
        const xcb_window_t id = nativeOf(m_asksAttention);
        if (!c || !id || !m_asksAttention->isVisible() || programHasTheKeyboard())
            return;
        sendToRoot(c, id, "_NET_WM_STATE", 1, atomNamed(c, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0, 1);
    }

    // The root window, as a window the box can be transient for, made while
    // boxes run (none where the platform is not X11).
    QWindow* programGroup()
    {
        if (m_programGroup)
            return m_programGroup;
        xcb_connection_t* c = x11();
        if (!c)
            return nullptr;
        m_programGroup = QWindow::fromWinId(WId(rootWindow(c)));
        return m_programGroup;
    }

    void releaseProgramGroup()
    {
        delete m_programGroup;
        m_programGroup = nullptr;
    }

    std::map<QWidget*, QPointer<QWidget>> m_kept;  // the windows made transient as normal windows
    QPointer<QWindow> m_programGroup;
    QPointer<QWidget> m_asksAttention;
    // The box opened while another program has the keyboard, mapped aside
    // from the toolkit's request (openWithoutTheKeyboard): shown by the
    // toolkit with the server held, withdrawn at its first mapping, mapped
    // again by the adapter, and mapped for good.
    enum class Aside { Showing, Withdrawn, MappedAgain };
    QPointer<QWidget> m_aside;
    xcb_window_t m_asideId = 0;
    Aside m_asideStage = Aside::Showing;
    bool m_serverHeld = false;
    // The box whose modal state is taken off as the toolkit's show ends.
    QPointer<QWidget> m_unmodal;
    xcb_window_t m_unmodalId = 0;
    xcb_window_t m_toolkitsUserTimeWindow = 0;
    bool m_watching = false;
    static constexpr const char* LetGoOf = "sitrelLetGoOf";  // the window a timer waits for
    std::vector<QPointer<QTimer>> m_waitingForLetGo;
};

}  // namespace

Desktop& x11Desktop()
{
    static SystemDesktop* system = new SystemDesktop;  // lives as long as the program
    return *system;
}

unsigned letGoLooksForTests() { return g_letGoLooks; }

}  // namespace sitrel::platform
