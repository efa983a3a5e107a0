#include "XDesktop.h"

#include "support/TestSupport.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace sitrel::test {

namespace {
constexpr unsigned kIconicState = 3;  // ICCCM's IconicState

// A child that ends with this process, however this one ends: a crashed
// test must not leave an X server or a window manager behind.
pid_t startChild(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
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
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

unsigned internAtom(xcb_connection_t* c, const char* name)
{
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
        if (waited.elapsed() > kHangCeilingMs)
            return false;
        usleep(1000);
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
}  // namespace

namespace {
// The window manager's own settings with the animation of minimising and
// bringing back a window turned off: it moves the frame on a clock of its own
// for a while, which no property tells the end of. Written into a folder of
// its own (`dir`); none where the system has no settings to start from.
std::string quietConfig(std::string& dir)
{
    std::ifstream in("/etc/xdg/openbox/rc.xml");
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    std::string rc = text.str();
    const std::string on = "<animateIconify>yes</animateIconify>";
    if (const auto at = rc.find(on); at != std::string::npos)
        rc.replace(at, on.size(), "<animateIconify>no</animateIconify>");
    char folder[] = "/tmp/sitrel-openbox-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    dir = folder;
    const std::string path = dir + "/rc.xml";
    std::ofstream out(path);
    out << rc;
    return out ? path : std::string();
}
}  // namespace

unsigned xid(const QWidget* window)
{
    const QWindow* native = window ? window->windowHandle() : nullptr;
    return native && native->handle() ? unsigned(native->winId()) : 0;
}

XDesktop::XDesktop()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // -displayfd: the server takes the first free display and writes its number
    // once it takes connections, so tests running side by side never meet.
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    const pid_t server = fork();
    if (server < 0)
        throw std::runtime_error("fork failed");
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    m_server = server;
    close(fds[1]);
    std::string number;
    char ch = 0;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        endChild(m_server);
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    }
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    std::vector<std::string> manager{"openbox", "--sm-disable"};
    const std::string config = quietConfig(m_configDir);
    if (!config.empty()) {
        manager.push_back("--config-file");
        manager.push_back(config);
    }
    m_manager = startChild(manager);
    // The window manager is there once it names its check window on the root.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c))
        throw std::runtime_error("cannot connect to the test's X server");
    const unsigned root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const unsigned check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const bool up = pollUntil([&] {
        int status = 0;
        if (waitpid(m_manager, &status, WNOHANG) == m_manager)
            throw std::runtime_error("openbox ended at start (is the package openbox installed?)");
        return !cardinals(c, root, check, XCB_ATOM_WINDOW).empty();
    });
    xcb_disconnect(c);
    if (!up)
        throw std::runtime_error("openbox did not start");
}

XDesktop::~XDesktop()
{
    endChild(m_manager);
    endChild(m_server);
    if (!m_configDir.empty()) {
        unlink((m_configDir + "/rc.xml").c_str());
        rmdir(m_configDir.c_str());
    }
}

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

std::vector<unsigned> WmView::stacking() const
{
    return cardinals(m_c, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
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
    const std::vector<unsigned> wm = cardinals(m_c, window, atom("WM_STATE"), atom("WM_STATE"));
    s.iconic = !wm.empty() && wm[0] == kIconicState;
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

void WmView::click(int x, int y)
{
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
}

void WmView::drag(const QPoint& from, const QPoint& to)
{
    const int fromX = from.x();
    const int fromY = from.y();
    const int toX = to.x();
    const int toY = to.y();
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(fromX), int16_t(fromY), 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
    // In steps, as a hand moves: the window manager starts a move only past
    // its drag threshold.
    for (int step = 1; step <= 4; ++step)
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            int16_t(fromX + (toX - fromX) * step / 4), int16_t(fromY + (toY - fromY) * step / 4), 0);
    xcb_flush(m_c);
    settle();
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
}

void WmView::clickCaption(const QWidget* window)
{
    const std::vector<unsigned> e = frameExtents(xid(window));
    const int top = e.size() == 4 ? int(e[2]) : 20;
    const QRect g = window->geometry();
    click(g.x() + 40, g.y() - top / 2);
}

void WmView::key(const std::vector<unsigned>& modifierSyms, unsigned sym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, uint8_t(first), uint8_t(count)), nullptr);
    if (!map)
        return;
    const auto* syms = xcb_get_keyboard_mapping_keysyms(map);
    const auto codeOf = [&](unsigned s) -> uint8_t {
        for (int i = 0; i < count * map->keysyms_per_keycode; ++i)
            if (syms[i] == s)
                return uint8_t(first + i / map->keysyms_per_keycode);
        return 0;
    };
    std::vector<uint8_t> mods;
    for (unsigned m : modifierSyms)
        mods.push_back(codeOf(m));
    const uint8_t code = codeOf(sym);
    free(map);
    for (uint8_t m : mods)
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, m, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
}

namespace {
void sendToRoot(xcb_connection_t* c, unsigned root, unsigned window, unsigned type, std::vector<unsigned> data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    data.resize(5);
    for (int i = 0; i < 5; ++i)
        e.data.data32[i] = data[i];
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}
}  // namespace

void WmView::minimise(const QWidget* window) { minimise(xid(window)); }
void WmView::restore(const QWidget* window) { restore(xid(window)); }

void WmView::minimise(unsigned window)
{
    sendToRoot(m_c, m_root, window, atom("WM_CHANGE_STATE"), {kIconicState});
    settle();
}

void WmView::restore(unsigned window)
{
    // Source 2: a pager or taskbar, which the window manager always obeys.
    sendToRoot(m_c, m_root, window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
    settle();
}

void WmView::close(unsigned window)
{
    sendToRoot(m_c, m_root, window, atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2});
    settle();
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

QRegion WmView::uncovered(unsigned window) const
{
    const std::vector<unsigned> all = stacking();
    const auto at = std::find(all.begin(), all.end(), window);
    if (at == all.end() || state(window).iconic)
        return {};
    QRegion region(frameOf(window));
    for (auto above = at + 1; above != all.end(); ++above)
        if (!state(*above).iconic)
            region -= frameOf(*above);
    return region;
}

OtherProgram::OtherProgram(const QRect& area) : m_area(area)
{
    m_c = xcb_connect(getenv("DISPLAY"), nullptr);
    if (!m_c || xcb_connection_has_error(m_c))
        throw std::runtime_error("cannot connect to the test's X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const std::string name = "Annat program";
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(name.size()), name.c_str());
    const char wmClass[] = "annat\0Annat";
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(sizeof wmClass), wmClass);
    // ICCCM WM_HINTS: the input hint set, so the window takes the keyboard.
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // WM_NORMAL_HINTS with a position and size of the user's (placed where
    // asked) and a fixed size (a double press on its caption maximises no
    // window of fixed size).
    const auto w = uint32_t(area.width());
    const auto h = uint32_t(area.height());
    const uint32_t normal[18] = {1 | 2 | 16 | 32, uint32_t(area.x()), uint32_t(area.y()), w, h, w, h, w, h};
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        normal);
    xcb_map_window(m_c, m_window);
    xcb_flush(m_c);
}

OtherProgram::~OtherProgram()
{
    if (m_c)
        xcb_disconnect(m_c);
}

void OtherProgram::raise()
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_c);
}

int OtherProgram::keysTyped()
{
    // What reached the server before now has been sent to this connection.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
            ++m_keys;
        free(e);
    }
    return m_keys;
}

// The window manager handles its events in order: once it has answered a
// request for the frame extents of our unmapped probe, it has done all that
// reached the server before.
// A request that reaches the window manager while it is still starting may
// go unanswered: it is asked again now and then, and any answer comes after
// all that reached the server before it.
void WmView::wmRoundTrip()
{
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
        if (waited.elapsed() > kHangCeilingMs)
            throw std::runtime_error("the program does not take in its events");
        QCoreApplication::processEvents();
        if (watch->seen < mark)
            usleep(200);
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

void WmView::settle()
{
    std::string before;
    int same = 0;
    QElapsedTimer waited;
    waited.start();
    while (same < 2 && waited.elapsed() < kHangCeilingMs) {
        QCoreApplication::processEvents();
        programRoundTrip();
        wmRoundTrip();
        programRoundTrip();
        QCoreApplication::processEvents();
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
        if (waited.elapsed() > kHangCeilingMs)
            return false;
        QCoreApplication::processEvents();
        programRoundTrip();
        wmRoundTrip();
        usleep(1000);
    }
}

std::string WmView::describe() const
{
    std::ostringstream s;
    s << "stacking, bottom to top:";
    const unsigned active = activeWindow();
    for (unsigned w : stacking()) {
        const QWidget* widget = widgetOf(w);
        const WmState st = state(w);
        s << "\n  " << (widget ? nameOf(widget) : otherName(m_c, w)) << (st.above ? " [stays on top]" : "")
          << (st.modal ? " [modal]" : "") << (st.iconic ? " [minimised]" : "")
          << (st.attention ? " [asks for attention]" : "") << (w == active ? " [active]" : "");
    }
    return s.str();
}

}  // namespace sitrel::test
