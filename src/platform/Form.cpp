#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Style.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace sitrel::platform {

namespace {
QSize g_screenOverride;
QRect g_freeAreaOverride;
Form* g_mainForm = nullptr;
Form* g_activeForm = nullptr;
std::vector<Form*> g_modalForms;  // the modal forms running, the innermost last
std::vector<Form*> g_activated;   // the forms by their last activation, the latest last
// Every modal window shown (boxes, dialogs, modal forms), the innermost last.
std::vector<QPointer<QWidget>> g_modalWindows;
// While modal windows run: the program's stay-on-top windows taken out of the
// top layer, and the window the player worked in when the first one opened.
std::vector<QPointer<QWidget>> g_loweredFromTop;
QPointer<QWidget> g_modalOpener;

// The window's hooks run inside Qt's event handling, which must not be
// unwound through: an error in a hook is shown in the program's error box
// here, and the event goes on.
void runHook(const std::function<void()>& hook)
{
    if (!hook)
        return;
    try {
        hook();
    } catch (...) {
        reportCurrentException();
    }
}

// An owned window is a dialog to the platform: X11 window managers are told the
// owner (WM_TRANSIENT_FOR) only for that type, and keep the window above it.
// A form is created so and takes its type when it is shown (fitWindowTypeToOwner).
Qt::WindowFlags windowTypeFor(const QWidget* owner) { return owner ? Qt::Dialog : Qt::Window; }

// A form made without a parent belongs to the main form, once there is one.
QWidget* ownerOf(QWidget* parent) { return parent ? parent : g_mainForm; }
}  // namespace

QSize screenSize()
{
    if (g_screenOverride.isValid() && !g_screenOverride.isEmpty())
        return g_screenOverride;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(800, 600);
}

void setScreenSizeForTests(const QSize& size) { setScreenForTests(size, QRect(QPoint(0, 0), size)); }

void setScreenForTests(const QSize& size, const QRect& freeArea)
{
    g_screenOverride = size;
    g_freeAreaOverride = freeArea;
}

namespace {
// The part of the screen a window may take (without the desktop's panels);
// with a screen given by a test, its free area.
QRect availableArea(const QWidget* window)
{
    if (g_screenOverride.isValid() && !g_screenOverride.isEmpty())
        return g_freeAreaOverride;
    QScreen* s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

// What happens to the system's windows beside the activation rule, for every
// window alike, whatever the window manager does:
// - A press or release of a mouse button on a form raises the modeless
//   windows it owns over it, before the press is handled: a window manager
//   raises the window pressed, also one already active, and keeps nothing
//   above it that it does not know as its owned window (see ownerKeepsAbove).
//   So does a part of the active form coming into sight, as when its frame
//   was pressed.
// - A modal window is never minimised: its opener waits for it, and a window
//   manager that minimises it takes its owner along (a minimise button it
//   draws whatever the window asks for). It is brought back at once, and the
//   owner with it.
// - A modal window (a message box, a file, font or printer dialog, a modal
//   form), whichever window opens it, comes up above every window of the
//   program, stay-on-top ones included, and stays there while it runs, but no
//   higher: another program's window pressed comes above it, a press on a
//   window of the program brings it back on top (see liftModal). Opened while
//   another program has the keyboard, it leaves the keyboard there and asks
//   for attention. When the last one closes, the program's windows are put
//   back in their order and the window it was opened from (or, minimised or
//   closed meanwhile, the window used last still in sight) has the keyboard
//   again, on top of the others, where the box had it.
// The desktop as the X server tells it (nothing where the platform is not X11).
xcb_connection_t* x11()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The window that has the keyboard on the desktop, as the window manager
// says (_NET_ACTIVE_WINDOW); 0 where it names none.
xcb_window_t activeOnTheDesktop()
{
    xcb_connection_t* c = x11();
    if (!c)
        return 0;
    xcb_window_t active = 0;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), atomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return active;
}

// Asks the window manager to give the window the keyboard (_NET_ACTIVE_WINDOW,
// EWMH): as a program asks for its own windows, or, where the player's own
// action moves the keyboard (the box the player answered is gone and the
// window it came from takes over), as a request of the player's, which the
// window manager's guard against programs taking the keyboard lets through.
enum class Asker { Program = 1, Player = 2 };

void activateOnTheDesktop(xcb_window_t window, Asker asker = Asker::Program)
{
    xcb_connection_t* c = x11();
    if (!c || !window)
        return;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atomNamed(c, "_NET_ACTIVE_WINDOW");
    e.data.data32[0] = uint32_t(asker);
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// Asks the window manager to show that the window asks for attention
// (_NET_WM_STATE_DEMANDS_ATTENTION, EWMH); the toolkit's own request is
// skipped where it believes it made it already.
void askAttentionOnTheDesktop(const QWidget* w)
{
    xcb_connection_t* c = x11();
    const QWindow* native = w->windowHandle();
    if (!c || !native || !native->handle())
        return;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(native->winId());
    e.type = atomNamed(c, "_NET_WM_STATE");
    e.data.data32[0] = 1;  // add
    e.data.data32[1] = atomNamed(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    e.data.data32[3] = 1;  // from a program
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

bool isOurs(xcb_window_t window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->windowHandle() && w->windowHandle()->handle() &&
            xcb_window_t(w->windowHandle()->winId()) == window)
            return true;
    return false;
}

// Whether a window of the program has the keyboard, as the X server has
// it now: the toolkit learns that the program lost the keyboard only a while
// later, and the window manager tells of a change only after it.
xcb_window_t focusOnTheServer(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : xcb_window_t(XCB_NONE);
    std::free(r);
    return focus;
}

bool keyboardIsOurs()
{
    xcb_connection_t* c = x11();
    return c ? isOurs(focusOnTheServer(c)) : QApplication::activeWindow() != nullptr;
}

// Whether the window has the keyboard now (see keyboardIsOurs).
bool hasTheKeyboard(const QWidget* w)
{
    xcb_connection_t* c = x11();
    if (!c)
        return w->isActiveWindow();
    const QWindow* native = w->windowHandle();
    return native && native->handle() && focusOnTheServer(c) == xcb_window_t(native->winId());
}

// The window of another program that has the keyboard (the window manager's
// active window), 0 where none does or the program has it.
xcb_window_t keyboardElsewhere()
{
    if (!x11() || keyboardIsOurs())
        return 0;
    const xcb_window_t active = activeOnTheDesktop();
    return active && !isOurs(active) ? active : 0;
}

// A window opened while the program handles a press or a key of the
// player's is one the player asked for, with the keyboard: also a file dialog
// after a question the player answered, while the window manager may have
// given the keyboard to another program's window for a moment.
bool programHasTheKeyboard()
{
    if (handlingPlayerInput())
        return true;
    return x11() ? keyboardElsewhere() == 0 : QApplication::activeWindow() != nullptr;
}

std::vector<Form*> keptBy(const Form* keeper);

class WindowKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Sent before the window is mapped: what the window manager
            // reads at the mapping is set here.
            if (watched->isWidgetType() && !event->spontaneous()) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && w->isModal())
                    liftModal(w);
                else if (w->isWindow() && !g_modalWindows.empty())
                    takeOutOfTopLayer(w, false);
            }
            break;
        case QEvent::Hide:
            if (watched->isWidgetType() && !event->spontaneous())
                if (auto* w = static_cast<QWidget*>(watched); w->isWindow())
                    lowerModal(w);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A press reaches the native window first, then the control
            // under it: the native window's copy is taken, once a press.
            if (watched->isWindowType())
                if (Form* f = formOf(static_cast<QWindow*>(watched)))
                    f->raiseOwnWindows();
            break;
        case QEvent::Expose:
            // A press on the frame goes to the window manager alone; raised
            // over its windows, the active form sees parts of itself exposed
            // that they covered (where no compositor keeps every window
            // whole, the usual desktop of a small machine). While a modal
            // window runs and has the keyboard, a window of the program
            // pressed is raised by the window manager with the modal window
            // above it: its own windows, and the program's stay-on-top ones,
            // go back above it (the modal window stays on top of them all).
            if (watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
                if (m_asksAttention && m_asksAttention->windowHandle() == watched)
                    askAttention(m_asksAttention);
                Form* f = formOf(static_cast<QWindow*>(watched));
                if (!f || !f->isVisible())
                    break;
                if (g_modalWindows.empty()) {
                    if (f == Form::activeForm() && hasTheKeyboard(f))
                        f->raiseOwnWindows();
                } else if (modalHasTheKeyboard()) {
                    f->raiseOwnWindows();
                    for (const QPointer<QWidget>& p : g_loweredFromTop)
                        if (p && p->isVisible() && !p->isMinimized())
                            p->raise();
                }
            }
            break;
        case QEvent::WindowStateChange:
            if (watched->isWidgetType())
                keepModalInSight(static_cast<QWidget*>(watched));
            break;
        case QEvent::WindowDeactivate:
            if (watched->isWidgetType())
                askAttention(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window manager keeps a window above the windows it is transient
    // for. A window transient for the whole program (for the root window,
    // as X11 programs name their window group) lies above every window of
    // the program: a press on any of them raises it with them and gives it
    // the keyboard, and it sits in the layer of the program's highest
    // window. So the modal window is made the program's, and the program's
    // stay-on-top windows leave the top layer while it runs: the modal window
    // lies above them and no higher, and another program's window pressed
    // comes above it. Opened while another modal window runs, it is that
    // one's transient, above it.
    static void liftModal(QWidget* w)
    {
        std::erase_if(g_modalWindows, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
        QWidget* inner = nullptr;
        for (const QPointer<QWidget>& p : g_modalWindows)
            if (p->isVisible())
                inner = p;
        const bool programActive = programHasTheKeyboard();
        const xcb_window_t elsewhere = programActive ? 0 : keyboardElsewhere();
        if (!inner) {
            // The window the player works in (not a modal window just gone).
            QWidget* active = QApplication::activeWindow();
            if (!active || !active->isVisible() || active->isModal())
                active = Form::activeForm();
            g_modalOpener = active;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != w)
                    takeOutOfTopLayer(t, programActive);
        }
        takeOutOfTopLayer(w, false);
        g_modalWindows.emplace_back(w);
        QWindow* native = w->windowHandle();
        if (!native)
            return;
        native->setTransientParent(inner ? inner->windowHandle() : programGroup());
        // Opened while another program has the keyboard, the window leaves it
        // there and asks for attention. The toolkit asks the window manager
        // to activate every modal window as it is mapped; that first
        // activation is handed back to the window that had the keyboard.
        if (!programActive) {
            m_keyboardElsewhere = elsewhere;
            m_handsBack = elsewhere ? w : nullptr;
            m_asksAttention = w;
        }
    }

    // A modal window opened while another program had the keyboard asks
    // for attention whenever it is shown without the keyboard, until it
    // closes. The toolkit asks the window manager to activate a modal window
    // as it is mapped: the keyboard the window first gets goes back to the
    // window that had it (told by the X server itself, before the toolkit
    // and the window manager tell of it).
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_FOCUS_IN:
            focusCame(reinterpret_cast<const xcb_focus_in_event_t*>(e));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->atom == stackingAtom())
                askOrder();
            else if (p->window == m_mark && p->state == XCB_PROPERTY_NEW_VALUE)
                markAnswered();
            break;
        }
        default:
            break;
        }
        return false;
    }

    void focusCame(const xcb_focus_in_event_t* in)
    {
        if (!m_handsBack)
            return;
        QWindow* native = m_handsBack->windowHandle();
        if (!native || !native->handle() || in->event != xcb_window_t(native->winId()) ||
            in->detail == XCB_NOTIFY_DETAIL_POINTER ||
            (in->mode != XCB_NOTIFY_MODE_NORMAL && in->mode != XCB_NOTIFY_MODE_WHILE_GRABBED))
            return;
        m_handsBack = nullptr;
        activateOnTheDesktop(m_keyboardElsewhere);
    }

    // The window manager raises a window pressed, its caption too, without
    // the program's knowing where nothing of it comes into sight; and it
    // raises a window of the program pressed while a modal window runs,
    // which the program is told nothing of. So whenever the window manager's
    // stacking changes while the program has the keyboard, the program's
    // order is checked: a window under a window it keeps has them raised
    // again (in the order the main window keeps its own), and the
    // stay-on-top windows taken out of the top layer go back over the
    // others. The stacking is read only once the window manager has handled
    // every request of the program made before: it answers a request for a
    // frame's extents in turn (for a window of the program's own, never
    // shown), and an order read before would undo raises on their way.
    void askOrder()
    {
        m_orderWanted = true;
        if (!m_markOut)
            sendMark();
    }

    void sendMark()
    {
        xcb_connection_t* c = x11();
        if (!c)
            return;
        if (!m_mark) {
            m_mark = xcb_generate_id(c);
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, m_mark, rootWindow(c), -10, -10, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        }
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = m_mark;
        e.type = atomNamed(c, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
        m_markOut = true;
    }

    void markAnswered()
    {
        m_markOut = false;
        if (!m_orderWanted)
            return;
        m_orderWanted = false;
        keepOrder();
    }

    void keepOrder()
    {
        xcb_connection_t* c = x11();
        if (!c || !keyboardIsOurs())
            return;
        std::vector<xcb_window_t> stacking;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, rootWindow(c), stackingAtom(), XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            stacking.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        const auto place = [&](const QWidget* w) {
            const QWindow* native = w->windowHandle();
            if (!native || !native->handle())
                return -1;
            const auto at = std::find(stacking.begin(), stacking.end(), xcb_window_t(native->winId()));
            return at == stacking.end() ? -1 : int(at - stacking.begin());
        };
        // The windows of the program's group, which the window manager stacks
        // as the program asks (no box and no window it keeps above another).
        const auto ordinary = [](const QWidget* w) {
            return w->isVisible() && !w->isMinimized() && !w->isModal() && w->windowType() == Qt::Window;
        };
        std::vector<Form*> outOfOrder;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* keeper = qobject_cast<Form*>(t);
            if (!keeper || !ordinary(keeper))
                continue;
            const int at = place(keeper);
            const std::vector<Form*> kept = keptBy(keeper);
            if (std::any_of(kept.begin(), kept.end(), [&](const Form* f) { return place(f) < at; }))
                outOfOrder.push_back(keeper);
        }
        Form* main = Form::mainForm();
        if (!outOfOrder.empty() && main && ordinary(main))
            main->raiseOwnWindows();
        else
            for (Form* keeper : outOfOrder)
                keeper->raiseOwnWindows();
        int highest = -1;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (ordinary(t) && std::none_of(g_loweredFromTop.begin(), g_loweredFromTop.end(),
                                            [t](const QPointer<QWidget>& p) { return p == t; }))
                highest = std::max(highest, place(t));
        for (const QPointer<QWidget>& p : g_loweredFromTop)
            if (p && ordinary(p) && (!outOfOrder.empty() || place(p) < highest))
                p->raise();
    }

    static xcb_atom_t stackingAtom()
    {
        static const xcb_atom_t stacking =
            x11() ? atomNamed(x11(), "_NET_CLIENT_LIST_STACKING") : xcb_atom_t(XCB_ATOM_NONE);
        return stacking;
    }

    xcb_window_t m_mark = 0;  // never shown: the window manager's answers come to it
    bool m_markOut = false;
    bool m_orderWanted = false;

    static void askAttention(QWidget* w)
    {
        if (w == m_asksAttention && w->isVisible() && !keyboardIsOurs())
            askAttentionOnTheDesktop(w);
    }

    // A stay-on-top window shown goes to the layer of the other windows
    // while a modal window runs; raised over them where the program has the
    // keyboard (the window manager puts it under the window that has it).
    static void takeOutOfTopLayer(QWidget* w, bool raise)
    {
        QWindow* native = w->windowHandle();
        if (!w->isVisible() || !native || !native->flags().testFlag(Qt::WindowStaysOnTopHint) ||
            native->flags().testFlag(Qt::X11BypassWindowManagerHint) || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup)
            return;
        native->setFlags(native->flags() & ~Qt::WindowStaysOnTopHint);
        g_loweredFromTop.emplace_back(w);
        if (raise && !w->isMinimized())
            w->raise();
    }

    static bool modalHasTheKeyboard()
    {
        return std::any_of(g_modalWindows.begin(), g_modalWindows.end(),
                           [](const QPointer<QWidget>& p) { return p && hasTheKeyboard(p); });
    }

    static void lowerModal(QWidget* w)
    {
        const auto at = std::find_if(g_modalWindows.begin(), g_modalWindows.end(),
                                     [w](const QPointer<QWidget>& p) { return p == w; });
        if (at == g_modalWindows.end())
            return;
        // Closed while it had the keyboard (answered by the player, mostly):
        // the keyboard stays in the program. The window manager would give
        // it to the window that had it before, another program's window the
        // player pressed while the box ran too, though that lies under the
        // program's windows now; and it takes the program's own request for
        // one of a program stealing the keyboard from there.
        const bool hadTheKeyboard = QApplication::activeWindow() == w || handlingPlayerInput();
        g_modalWindows.erase(at);
        std::erase_if(g_modalWindows, [](const QPointer<QWidget>& p) { return p.isNull() || !p->isVisible(); });
        if (!g_modalWindows.empty() && hadTheKeyboard)
            giveTheKeyboardForThePlayer(g_modalWindows.back());
        if (m_handsBack == w)
            m_handsBack = nullptr;
        if (m_asksAttention == w)
            m_asksAttention = nullptr;
        // As the window's own settings have it again, for a form shown later
        // as a modeless window.
        if (QWindow* native = w->windowHandle()) {
            QWidget* parent = w->parentWidget();
            native->setTransientParent(parent ? parent->window()->windowHandle() : nullptr);
        }
        if (!g_modalWindows.empty())
            return;
        for (const QPointer<QWidget>& p : g_loweredFromTop)
            if (p && p->windowHandle())
                p->windowHandle()->setFlags(p->windowFlags());
        g_loweredFromTop.clear();
        releaseProgramGroup();
        // A press on a window of the program while the modal one ran raised
        // that window over its own windows: they go back above it. The
        // window it was opened from has the keyboard again, on top of the
        // others (the window manager would give the keyboard to whichever
        // window had it last, another program's too).
        Form* main = Form::mainForm();
        if (main && main->isVisible())
            main->raiseOwnWindows();
        QWidget* opener = g_modalOpener;
        g_modalOpener = nullptr;
        const auto usable = [w](const QWidget* o) { return o && o != w && o->isVisible() && !o->isMinimized(); };
        // The opener minimised or closed while the box ran: the window of the
        // program used last that is still in sight, if the box had the
        // keyboard to give back.
        if (!usable(opener) && hadTheKeyboard)
            for (auto it = g_activated.rbegin(); it != g_activated.rend() && !usable(opener); ++it)
                if (!(*it)->isModal())
                    opener = *it;
        if (!usable(opener))
            return;
        if (opener != main) {
            opener->raise();
            if (auto* f = qobject_cast<Form*>(opener))
                f->raiseOwnWindows();
        }
        opener->activateWindow();
        if (hadTheKeyboard)
            giveTheKeyboardForThePlayer(opener);
    }

    static void giveTheKeyboardForThePlayer(const QWidget* w)
    {
        if (const QWindow* native = w->windowHandle(); native && native->handle())
            activateOnTheDesktop(xcb_window_t(native->winId()), Asker::Player);
    }

    // The root window, as a window the modal one can be transient for, made
    // while modal windows run (none where the platform is not X11).
    static QWindow* programGroup()
    {
        if (m_programGroup)
            return m_programGroup;
        xcb_connection_t* c = x11();
        if (!c)
            return nullptr;
        m_programGroup = QWindow::fromWinId(WId(rootWindow(c)));
        return m_programGroup;
    }

    static void releaseProgramGroup()
    {
        delete m_programGroup;
        m_programGroup = nullptr;
    }

    static inline QPointer<QWindow> m_programGroup;
    static inline QPointer<QWidget> m_handsBack;
    static inline QPointer<QWidget> m_asksAttention;
    static inline xcb_window_t m_keyboardElsewhere = 0;

    static Form* formOf(const QWindow* window)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                return qobject_cast<Form*>(w);
        return nullptr;
    }

    static void keepModalInSight(QWidget* w)
    {
        if (!w->isWindow() || !w->isModal() || !w->isMinimized())
            return;
        // After the window manager's change has been taken in.
        QTimer::singleShot(0, w, [w] {
            if (w->isVisible() && w->isModal() && w->isMinimized())
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        });
    }
};

void keepWindowsOnce()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* keeper = new WindowKeeper(qApp);
    qApp->installEventFilter(keeper);
    if (x11())
        qApp->installNativeEventFilter(keeper);
}

// The screen Qt would take for a window not yet shown: the one under its centre.
QScreen* startScreen(const QWidget* window)
{
    if (QScreen* s = QGuiApplication::screenAt(window->geometry().center()))
        return s;
    return QGuiApplication::primaryScreen();
}
}  // namespace

Form::Form(const QString& className, int clientWidth, int clientHeight, QWidget* parent)
    : QWidget(ownerOf(parent), windowTypeFor(ownerOf(parent)) | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    keepWindowsOnce();
    setObjectName(className);
    // The screen the window starts on, fixed now: until the window is shown,
    // every font a control gets would otherwise look the screen up anew.
    setScreen(startScreen(this));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));

    // The client area sits straight on the window; a scroll area is put
    // between them only for a window that can get scroll bars.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("__formClient"));
    m_client->setFixedSize(clientWidth, clientHeight);
    setFormColor(clWindowColor);

    // A screen smaller than the 800 x 600 the windows are laid out for gets scroll bars.
    const QSize screen = screenSize();
    setScrollBarsVisible(screen.width() < 800, screen.height() < 600);
}

Form::~Form()
{
    if (g_mainForm == this)
        g_mainForm = nullptr;
    if (g_activeForm == this)
        g_activeForm = nullptr;
    std::erase(g_modalForms, this);
    std::erase(g_activated, this);
}

void Form::setFormColor(const QColor& color)
{
    // Every layer between the frame and the controls shows the colour, so no
    // other colour shows through at the edges or behind scroll bars.
    QList<QWidget*> layers{this, m_client};
    if (m_scroll)
        layers << m_scroll << m_scroll->viewport();
    for (QWidget* w : layers) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, color);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

QColor Form::formColor() const { return m_client->palette().color(QPalette::Window); }

int Form::clientWidth() const { return m_client->width(); }
int Form::clientHeight() const { return m_client->height(); }

void Form::updateWindowSize()
{
    const QSize room = roomOnScreen();
    int w = m_client->width();
    int h = m_client->height();
    // With its bars shown the window, frame and all, fits the screen and scrolls.
    if (m_horizontalBar)
        w = std::min(w, room.width());
    if (m_verticalBar)
        h = std::min(h, room.height());
    if (m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(w, h);
    } else {
        setFixedSize(w, h);
    }
    if (m_scroll)
        m_scroll->setGeometry(0, 0, width(), height());
}

void Form::ensureScrollArea()
{
    if (m_scroll)
        return;
    const QColor color = formColor();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("__formScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is no control of the window: it scrolls by its bars and
    // the wheel, and the focus goes past it to the window's first control.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setGeometry(rect());
    m_scroll->setWidget(m_client);
    setFormColor(color);
    m_scroll->show();
}

void Form::setScrollBarsVisible(bool horizontal, bool vertical)
{
    m_horizontalBar = horizontal;
    m_verticalBar = vertical;
    if (!m_scroll && !horizontal && !vertical && !m_resizable) {
        updateWindowSize();
        return;
    }
    ensureScrollArea();
    // A resizable frame shows a bar whenever it has become too small.
    const Qt::ScrollBarPolicy otherwise = m_resizable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_scroll->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : otherwise);
    m_scroll->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : otherwise);
    // A touch pan scrolls only a window that can have bars. Without them the
    // pan gesture would do nothing, yet every event to every control of the
    // window would still pass the gesture filter.
    if (horizontal || vertical || m_resizable)
        m_scroll->viewport()->grabGesture(Qt::PanGesture);
    else
        m_scroll->viewport()->ungrabGesture(Qt::PanGesture);
    updateWindowSize();
}

void Form::setResizable(bool on)
{
    m_resizable = on;
    setScrollBarsVisible(m_horizontalBar, m_verticalBar);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scroll)
        m_scroll->setGeometry(rect());
}

bool Form::horizontalScrollBarVisible() const { return m_horizontalBar; }
bool Form::verticalScrollBarVisible() const { return m_verticalBar; }

void Form::setDesignPosition(int left, int top) { move(left, top); }

void Form::moveForWideScreen()
{
    const QSize s = screenSize();
    if (s.width() <= 800)
        return;
    const double half = s.width() / 2.0;
    move(x() + roundHalfEven(half - 400), y() + roundHalfEven(0.75 * half - 300));
}

void Form::moveForWideScreenByHeight()
{
    const QSize s = screenSize();
    if (s.width() <= 800)
        return;
    move(x() + roundHalfEven(s.width() / 2.0 - 400), y() + roundHalfEven(s.height() / 2.0 - 300));
}

void Form::setStayOnTop(bool on)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();  // changing flags hides a window
}

void Form::setBorderIcons(MinimizeButton minimize, FrameHint frame, MaximizeButton maximize)
{
    Qt::WindowFlags flags = frame == FrameHint::ToolCaption
                                ? Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                : windowFlags();
    if (maximize == MaximizeButton::Add)
        flags |= Qt::WindowMaximizeButtonHint;
    else
        flags &= ~Qt::WindowMaximizeButtonHint;
    if (minimize == MinimizeButton::Remove)
        flags &= ~Qt::WindowMinimizeButtonHint;
    else if (minimize == MinimizeButton::Add)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame == FrameHint::FixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    else if (frame == FrameHint::TitleAndClose)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

bool Form::stayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Form::setBorderlessToolWindow(bool on)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, on);
    setWindowFlag(Qt::Tool, on);
    if (!on)
        setWindowFlags(windowFlags() | windowTypeFor(parentWidget()));
    if (visible)
        show();  // changing flags hides a window
}

bool Form::borderlessToolWindow() const
{
    return windowFlags().testFlag(Qt::FramelessWindowHint) && (windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

void Form::setClientSize(int clientWidth, int clientHeight)
{
    m_client->setFixedSize(clientWidth, clientHeight);
    updateWindowSize();
}

QMargins Form::frameMarginsNow() const
{
    const auto marginsOf = [](const QWidget* w) {
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    // What the toolkit tells of the frame of a window the window manager
    // has not framed (again, after the window was hidden) may be no frame:
    // a margin below zero.
    const auto framed = [](const QMargins& m) {
        return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    };
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (testAttribute(Qt::WA_WState_Created) && frameGeometry() != geometry())
        if (const QMargins own = marginsOf(this); framed(own))
            return own;
    // Not framed yet: the frame the main window has.
    const Form* main = g_mainForm;
    if (main && main != this && main->isVisible())
        if (const QMargins theirs = marginsOf(main); framed(theirs))
            return theirs;
    return {};
}

QSize Form::roomOnScreen() const
{
    const QRect area = availableArea(this);
    const QMargins m = frameMarginsNow();
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void Form::applyPositionOnShow()
{
    Form* main = g_mainForm;
    const QMargins m = frameMarginsNow();
    const int w = width() + m.left() + m.right();
    const int h = height() + m.top() + m.bottom();
    const QRect area = availableArea(this);
    int nx = x();
    int ny = y();
    if (m_position == Position::MainFormCenter && main && main != this) {
        const QRect mg = main->frameGeometry();
        nx = mg.x() + (mg.width() - w) / 2;
        ny = mg.y() + (mg.height() - h) / 2;
    } else if (m_position == Position::MainFormCenter || m_position == Position::ScreenCenter) {
        nx = area.x() + (area.width() - w) / 2;
        ny = area.y() + (area.height() - h) / 2;
    } else {
        return;
    }
    move(std::max(nx, area.x()), std::max(ny, area.y()));
}

// The whole frame on the screen: a window larger than the room there scrolls
// (it gets the bar it lacked), and one that reaches over an edge moves in.
void Form::fitFrameIntoScreen()
{
    if (!isVisible() || isMinimized())
        return;
    const QSize room = roomOnScreen();
    const bool tooWide = width() > room.width();
    const bool tooHigh = height() > room.height();
    if (tooWide || tooHigh)
        setScrollBarsVisible(m_horizontalBar || tooWide, m_verticalBar || tooHigh);
    const QRect area = availableArea(this);
    const QRect f = geometry().marginsAdded(frameMarginsNow());
    const int nx = std::max(area.left(), std::min(f.x(), area.right() + 1 - f.width()));
    const int ny = std::max(area.top(), std::min(f.y(), area.bottom() + 1 - f.height()));
    if (nx != f.x() || ny != f.y())
        move(nx, ny);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The frame is known once the window manager has framed the window and
    // shows it: the placement is done again with it.
    if (watched == m_framedWindow && event->type() == QEvent::Expose && m_placePending && isVisible() &&
        m_framedWindow->isExposed()) {
        m_placePending = false;
        applyPositionOnShow();
        fitFrameIntoScreen();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* Form::owner() const
{
    if (m_modalOpener)
        return m_modalOpener;
    QWidget* parent = parentWidget();
    return parent ? parent->window() : nullptr;
}

// The window manager reads the owner when the window is mapped, so the native
// window is made, with its owner, just before the first show.
void Form::setNativeOwner()
{
    QWidget* o = owner();
    if (!o)
        return;
    if (!o->testAttribute(Qt::WA_WState_Created))
        o->winId();  // its native window, so that ours can name it
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    QWindow* mine = windowHandle();
    QWindow* theirs = o->windowHandle();
    if (mine && theirs && mine->transientParent() != theirs)
        mine->setTransientParent(theirs);
}

void Form::fitWindowTypeToOwner()
{
    const Qt::WindowFlags flags = windowFlags();
    const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
    if (type != Qt::Dialog && type != Qt::Window)
        return;  // a borderless tool window keeps its type
    const Qt::WindowFlags wanted = ownerKeepsAbove() ? Qt::Dialog : Qt::Window;
    if (type != wanted)
        setWindowFlags((flags & ~Qt::WindowType_Mask) | wanted);
}

bool Form::ownerKeepsAbove() const
{
    if (!owner())
        return false;
    // Beside a modal window that runs, a window is used while the modal one
    // is above every other window of the program: the window manager keeps
    // it above that one.
    if (const auto* modalOwner = qobject_cast<const Form*>(owner()); modalOwner && modalOwner->isModalShowing())
        return true;
    // A window manager minimises a window that it keeps above its owner
    // together with the owner (and all the owner's other windows), and it
    // draws a minimise button on a dialog too, whatever the window asks for.
    // So every window is a window of its own while it runs modeless, which
    // minimises alone and which its owner raises over itself (raiseOwnWindows);
    // a modal one stays above its opener.
    return m_modalOpener != nullptr;
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        fitWindowTypeToOwner();
        applyPositionOnShow();
        setNativeOwner();
        m_placePending = true;
    }
    QWidget::setVisible(visible);
}

void Form::showModeless()
{
    // Opened from another modeless window (a button of its own), the window
    // stays above that one (raiseOwnWindows); opened from its owner or a
    // modal window, its owner keeps it. Never a window of its own openers.
    // The window the player works in is the one the window manager made
    // active, whatever the handler opened before this one.
    Form* by = qobject_cast<Form*>(QApplication::activeWindow());
    if (by == this || by == owner() || (by && (!by->isVisible() || by->isModalShowing() || by->ownerKeepsAbove())))
        by = nullptr;
    for (const Form* f = by; f; f = f->m_opener)
        if (f == this) {
            by = nullptr;
            break;
        }
    m_opener = by;
    // A minimised window comes back from the button that opens it.
    if (windowState().testFlag(Qt::WindowMinimized))
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // The window opened last is the one its owner keeps on top from now on,
    // also before the window manager tells it is active (a window brought
    // back from its minimised state is not shown anew), with its own windows
    // above it.
    std::erase(g_activated, this);
    g_activated.push_back(this);
    raise();
    raiseOwnWindows();
    activateWindow();
}

int Form::showModal()
{
    if (isVisible())
        throw std::runtime_error("Cannot make a visible window modal");
    m_modalResult = 0;
    // Opened from a modal form, the new one belongs to it; else to the window
    // the player is working in.
    QWidget* opener = g_mainForm != this ? g_mainForm : nullptr;
    if (!g_modalForms.empty())
        opener = g_modalForms.back();
    else if (g_activeForm && g_activeForm != this && g_activeForm->isVisible())
        opener = g_activeForm;
    // Opened while another program has the keyboard, the window leaves it
    // there (the window manager shows it asking for attention).
    const bool programActive = programHasTheKeyboard();
    struct Running {
        Form* form;
        Running(Form* f, QWidget* opener) : form(f)
        {
            form->m_modalOpener = opener;
            g_modalForms.push_back(form);
            form->setWindowModality(Qt::ApplicationModal);
        }
        ~Running()
        {
            form->m_modalLoop = nullptr;
            form->setWindowModality(Qt::NonModal);
            std::erase(g_modalForms, form);
            form->m_modalOpener = nullptr;
            if (QWindow* mine = form->windowHandle()) {
                QWidget* o = form->owner();
                mine->setTransientParent(o ? o->windowHandle() : nullptr);
            }
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(this, opener);
    show();
    if (programActive) {
        raise();
        activateWindow();
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    return m_modalResult;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (result != 0 && m_modalLoop && isVisible()) {
        if (!closeForm())
            m_modalResult = 0;
    }
}

bool Form::closeForm() { return close(); }

void Form::activateByRule()
{
    if (g_activeForm == this)
        return;
    g_activeForm = this;
    std::erase(g_activated, this);
    g_activated.push_back(this);
    runHook(onActivate);
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow* native = windowHandle(); native && native != m_framedWindow) {
        native->installEventFilter(this);
        m_framedWindow = native;
    }
    fitFrameIntoScreen();
    if (g_activeForm != this)
        m_previousActive = g_activeForm;
    runHook(onShow);
    // Shown means active: the activation handler runs whatever the window manager does.
    g_activeForm = nullptr;
    activateByRule();
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    runHook(onHide);
    if (m_modalLoop)
        m_modalLoop->exit(0);
    if (g_activeForm == this) {
        // The window that was active before this one takes over, else the main window.
        g_activeForm = nullptr;
        Form* next = m_previousActive;
        if (!next || !next->isVisible())
            next = g_mainForm;
        if (next && next != this && next->isVisible()) {
            next->activateWindow();
            next->activateByRule();
        }
    }
    m_previousActive = nullptr;
}

void Form::closeEvent(QCloseEvent* event)
{
    // A close query that fails keeps the window open.
    bool mayClose = false;
    runHook([&] { mayClose = !onCloseQuery || onCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    runHook(onClose);
    event->accept();
    if (this == g_mainForm) {
        // Ends the message loop without asking the other windows.
        QCoreApplication::exit(0);
    }
}

bool Form::event(QEvent* event)
{
    // The window with the keyboard lies on top of the program's windows, its
    // own windows above it: also where the window manager gave it the
    // keyboard without raising it (when the window that had it closed or
    // was minimised).
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        activateByRule();
        // The toolkit may tell of an activation the keyboard has already
        // left: nothing is raised over the program that has it now.
        if (hasTheKeyboard(this)) {
            raise();
            raiseOwnWindows();
        }
    }
    return QWidget::event(event);
}

Form* Form::keeper() const
{
    if (m_opener && m_opener->isVisible() && !m_opener->isMinimized())
        return m_opener;
    return qobject_cast<Form*>(owner());
}

namespace {
// The shown, unminimised modeless windows that the window keeps above itself.
std::vector<Form*> keptBy(const Form* keeper)
{
    std::vector<Form*> kept;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<Form*>(w);
        if (!f || f == keeper || !f->isVisible() || f->isMinimized() || f->keeper() != keeper || f->ownerKeepsAbove() ||
            f->windowType() != Qt::Window)
            continue;
        kept.push_back(f);
    }
    return kept;
}

// When the window, or a window it keeps (in turn), was last active; -1 if
// none of them ever was.
std::ptrdiff_t lastUse(const Form* f)
{
    const auto at = std::find(g_activated.begin(), g_activated.end(), f);
    std::ptrdiff_t last = at == g_activated.end() ? -1 : at - g_activated.begin();
    for (const Form* k : keptBy(f))
        last = std::max(last, lastUse(k));
    return last;
}
}  // namespace

// A modeless window is not kept above its owner by the window manager (see
// ownerKeepsAbove), so the owner keeps it above itself: when the owner
// becomes active and at every press on it, its shown, unminimised windows of
// that kind are raised over it again, without taking the focus, each of
// them with the windows it opened above it, in turn (keeper). The one used
// last goes on top, a window counted as used when a window it keeps was: so
// the window the player used last is on top after a press on the owner.
void Form::raiseOwnWindows()
{
    std::vector<Form*> own = keptBy(this);
    std::vector<std::pair<std::ptrdiff_t, Form*>> byUse;
    for (Form* f : own)
        byUse.emplace_back(lastUse(f), f);
    // Never used yet: below those that were.
    std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [use, f] : byUse) {
        f->raise();
        f->raiseOwnWindows();
    }
}

void Form::setMainForm(Form* form) { g_mainForm = form; }
Form* Form::mainForm() { return g_mainForm; }
Form* Form::activeForm() { return g_activeForm; }

}  // namespace sitrel::platform
