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
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace sitrel::test {

namespace {
constexpr unsigned IconicWmState = 3;  // ICCCM's IconicState

// The naps of the polling loops, between two looks: at a child process
// that has not ended yet; at the X server and the window manager, not yet
// where a loop waits for them (each look a round trip); and at the
// program's own events while a test's mark goes through them, which asks
// nothing of the server and so naps shorter. A nap only keeps a loop from
// spinning; the loops wait for events, with HangCeilingMs as a ceiling.
constexpr useconds_t ChildPollNapUs = 1000;
constexpr useconds_t ServerPollNapUs = 1000;
constexpr useconds_t EventPollNapUs = 200;

// The environment of this process with `set` put in (NAME=value each).
std::vector<std::string> environmentWith(const std::vector<std::string>& set)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& s) {
            return s.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// A child that ends with this process, however this one ends: a crashed
// test must not leave an X server or a window manager behind. Its output
// goes nowhere; it keeps the descriptors not marked close-on-exec. `env`
// (NAME=value) is put into its environment; `ownGroup` makes it the leader
// of a process group of its own, which takes in what it starts.
pid_t startChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool ownGroup = false)
{
    std::vector<std::string> envCopy = env.empty() ? std::vector<std::string>{} : environmentWith(env);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : envCopy)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (ownGroup)
            setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (env.empty())
            execvp(argv[0], argv.data());
        else
            execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (ownGroup)
        setpgid(pid, pid);  // also here, so that it holds before the child runs
    return pid;
}

// A pipe whose read end stays with this process and whose write end a child
// started next takes with it (and this process closes once it is started).
struct ReadyPipe {
    int readEnd = -1;
    int writeEnd = -1;
    ReadyPipe()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        readEnd = fds[0];
        writeEnd = fds[1];
        fcntl(writeEnd, F_SETFD, 0);
    }
    ~ReadyPipe()
    {
        closeWrite();
        close(readEnd);
    }
    ReadyPipe(const ReadyPipe&) = delete;
    ReadyPipe& operator=(const ReadyPipe&) = delete;
    void closeWrite()
    {
        if (writeEnd >= 0)
            close(writeEnd);
        writeEnd = -1;
    }
    // The first line the child writes; empty if it ends first.
    std::string line()
    {
        closeWrite();
        std::string text;
        char ch = 0;
        while (read(readEnd, &ch, 1) == 1 && ch != '\n')
            text += ch;
        return text;
    }
};

// Asks the processes `target` names (a child, or a process group as
// -leader) to end and reaps them; those that do not end on the request (a
// window manager stuck on its bus or server) are killed after the ceiling
// that catches a hang, so that the test process ends.
void endAndReap(pid_t target)
{
    kill(target, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    bool killed = false;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(target, &status, WNOHANG);
        if (ended < 0 || (ended > 0 && target > 0))
            return;  // all reaped, or not ours to wait for
        if (ended == 0) {
            if (!killed && waited.elapsed() > HangCeilingMs) {
                kill(target, SIGKILL);
                killed = true;
            }
            usleep(ChildPollNapUs);
        }
    }
}

void endChild(pid_t pid)
{
    if (pid > 0)
        endAndReap(pid);
}

// Ends a process group this process started and every process in it,
// including those whose parent ended first (this process takes them in, see
// XDesktop::XDesktop), and reaps them.
void endGroup(pid_t leader)
{
    if (leader > 0)
        endAndReap(-leader);
}

// The root window's child that holds the window: its frame where a window
// manager framed it.
unsigned rootChildHolding(xcb_connection_t* c, unsigned root, unsigned window)
{
    unsigned w = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const unsigned parent = tree ? tree->parent : XCB_NONE;
        free(tree);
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
}  // namespace

namespace {
// openbox's settings with the animation of minimising and bringing back a
// window turned off: it moves the frame on a clock of its own for a while,
// which no property tells the end of. Written into `folder`; none where the
// system has no settings to start from.
std::string quietOpenboxConfig(const std::string& folder)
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
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/rc.xml";
    std::ofstream out(path);
    out << rc;
    return out ? path : std::string();
}

std::string makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0)
        throw std::runtime_error("cannot make " + path);
    return path;
}
}  // namespace

WindowManager chosenWindowManager()
{
    const char* name = std::getenv("SITREL_WM");
    if (!name || !*name)
        return WindowManager::Openbox;
    for (WindowManager wm : {WindowManager::Openbox, WindowManager::Xfwm4, WindowManager::Icewm,
                             WindowManager::Metacity, WindowManager::Kwin, WindowManager::Mutter})
        if (std::strcmp(name, nameOf(wm)) == 0)
            return wm;
    throw std::runtime_error(std::string("SITREL_WM names no window manager the tests know: ") + name +
                             " (openbox, xfwm4, icewm, metacity, kwin or mutter)");
}

const char* nameOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Openbox:
        return "openbox";
    case WindowManager::Xfwm4:
        return "xfwm4";
    case WindowManager::Icewm:
        return "icewm";
    case WindowManager::Metacity:
        return "metacity";
    case WindowManager::Kwin:
        return "kwin";
    case WindowManager::Mutter:
        return "mutter";
    }
    return "?";
}

namespace {
// The program that is the window manager, and the package that holds it.
std::pair<std::string, std::string> programOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Kwin:
        return {"kwin_x11", "kwin-x11"};
    default:
        return {nameOf(wm), nameOf(wm)};
    }
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}
}  // namespace

std::string missingWindowManager()
{
    const auto [program, package] = programOf(chosenWindowManager());
    if (onPath(program))
        return {};
    return "SITREL_WM=" + std::string(nameOf(chosenWindowManager())) + " needs " + program +
           ", which is not installed (package " + package + ")";
}

// As WmViewTest finds them with plain windows: all four minimise a window's
// transient windows with it and bring them back with it; icewm alone brings
// them back from minimised in the reverse of their order (the one on top
// last now lowest), while on a press all four keep it. icewm alone refuses
// to minimise a window without the minimise function, and keeps a window
// that was mapped staying on top there whatever its program asks later. All
// four raise a window its program raises while it has the keyboard; xfwm4
// alone gives it the keyboard as well, icewm alone marks it as asking for
// attention. metacity keeps neither a program's request for attention nor
// the urgency hint in _NET_WM_STATE.
// kwin (no compositing) as the first four where not set below (a press on
// a window transient for another restacks the others of its kind its own
// way). mutter keeps transient windows in their order as openbox does,
// refuses to minimise a window without the minimise function as icewm
// does and keeps no request for attention in _NET_WM_STATE, as metacity. The values of
// kwin and mutter that no test of WmViewTest holds are as the program tests
// found them.
WmCapabilities capabilities(WindowManager wm)
{
    WmCapabilities c;
    c.minimisesTransientsWithTheirParent = true;
    c.minimisesTheParentWithATransient = wm == WindowManager::Openbox;
    c.keepsTheOrderOfKeptWindows = wm == WindowManager::Openbox;
    c.marksAttentionOnlyOnACoveredWindow = wm == WindowManager::Metacity;
    c.minimisesEveryKeptWindow = wm == WindowManager::Openbox || wm == WindowManager::Metacity;
    c.minimisesAWindowWithoutAMinimiseButton = wm != WindowManager::Icewm;
    c.givesTheKeyboardToAWindowItsProgramRaises = wm == WindowManager::Xfwm4;
    c.asksAttentionForAWindowItsProgramRaises = wm == WindowManager::Icewm;
    c.takesAWindowOffTheTopWhenItsProgramAsks = wm != WindowManager::Icewm;
    c.showsARequestForAttentionInTheState = wm != WindowManager::Metacity;
    switch (wm) {
    case WindowManager::Kwin:
        c.minimisesEveryKeptWindow = true;
        break;
    case WindowManager::Mutter:
        c.keepsTheOrderOfKeptWindows = true;
        c.marksAttentionOnlyOnACoveredWindow = true;
        c.minimisesEveryKeptWindow = false;
        c.minimisesAWindowWithoutAMinimiseButton = false;
        c.showsARequestForAttentionInTheState = false;
        break;
    default:
        break;
    }
    return c;
}

WmCapabilities capabilities() { return capabilities(chosenWindowManager()); }

bool minimisedOrRefused(WmView& view, unsigned window)
{
    view.minimise(window);
    if (capabilities().minimisesEveryKeptWindow)
        return view.waitUntil([&] { return view.state(window).iconic; });
    view.settle();
    return view.state(window).iconic;
}

unsigned xid(const QWidget* window)
{
    const QWindow* native = window ? window->windowHandle() : nullptr;
    return native && native->handle() ? unsigned(native->winId()) : 0;
}

XDesktop::XDesktop() : m_wm(chosenWindowManager())
{
    // What the session bus starts (the window manager's settings service)
    // outlives the bus for a moment: taken in by this process, it is reaped
    // here, not left to linger.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    char folder[] = "/tmp/sitrel-wm-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    m_root = folder;
    try {
        start();
    } catch (...) {
        end();
        throw;
    }
}

void XDesktop::start()
{
    // -displayfd: the server takes the first free display and writes its number
    // once it takes connections, so tests running side by side never meet.
    const std::string size = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    std::string number;
    {
        ReadyPipe ready;
        m_server = startChild({"Xvfb", "-displayfd", std::to_string(ready.writeEnd), "-screen", "0", size, "-nolisten",
                               "tcp", "-noreset"});
        number = ready.line();
    }
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    startManager();
    waitUntilManaging(display);
}

// The session bus, for the window manager alone: xfwm4 keeps its settings in
// a service on it; a window manager without one would start a bus of its own
// that outlives the test. Listens in the run's folder.
void XDesktop::startBus()
{
    const std::string address = "unix:path=" + m_root + "/runtime/bus";
    ReadyPipe ready;
    m_bus = startChild({"dbus-daemon", "--session", "--nofork", "--address=" + address,
                        "--print-address=" + std::to_string(ready.writeEnd)},
                       {}, true);
    m_busAddress = ready.line();
    if (m_busAddress.empty())
        throw std::runtime_error("dbus-daemon did not start (is the package dbus-daemon installed?)");
}

void XDesktop::startManager()
{
    const std::string home = makeFolder(m_root + "/home");
    const std::string config = makeFolder(m_root + "/config");
    const std::string cache = makeFolder(m_root + "/cache");
    const std::string runtime = makeFolder(m_root + "/runtime");
    std::vector<std::string> env{"HOME=" + home, "XDG_CONFIG_HOME=" + config, "XDG_CACHE_HOME=" + cache,
                                 "XDG_RUNTIME_DIR=" + runtime,
                                 // No accessibility bus: the toolkit of xfwm4 and metacity would start one.
                                 "NO_AT_BRIDGE=1"};
    std::vector<std::string> args;
    switch (m_wm) {
    case WindowManager::Openbox:
        args = {"openbox", "--sm-disable"};
        if (const std::string rc = quietOpenboxConfig(config + "/openbox"); !rc.empty()) {
            args.push_back("--config-file");
            args.push_back(rc);
        }
        break;
    case WindowManager::Xfwm4:
        startBus();
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        args = {"xfwm4", "--compositor=off", "--sm-client-disable"};
        break;
    case WindowManager::Icewm:
        // Its preferences from a folder of the run's, which holds none: the
        // system's as they come.
        env.push_back("ICEWM_PRIVCFG=" + makeFolder(config + "/icewm"));
        args = {"icewm"};
        break;
    case WindowManager::Metacity:
        startBus();
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        // Its settings as the system gives them, kept in memory (no settings
        // service to start and end).
        env.push_back("GSETTINGS_BACKEND=memory");
        args = {"metacity", "--sm-disable", "--compositor=none"};
        break;
    case WindowManager::Kwin:
        // Its global shortcuts service (kglobalaccel) is started on the bus.
        // Without compositing, as the others run: no OpenGL under Xvfb.
        startBus();
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        env.push_back("KWIN_COMPOSE=N");
        args = {"kwin_x11"};
        break;
    case WindowManager::Mutter:
        // Always a compositing manager under X: drawn by the server's
        // software OpenGL.
        startBus();
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        env.push_back("GSETTINGS_BACKEND=memory");
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        args = {"mutter", "--x11", "--sm-disable"};
        break;
    }
    m_manager = startChild(args, env);
}

// The window manager manages windows once it names its check window on the
// root and frames a window mapped after that.
void XDesktop::waitUntilManaging(const std::string& display)
{
    const std::string name = nameOf(m_wm);
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c))
        throw std::runtime_error("cannot connect to the test's X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const unsigned root = screen->root;
    const auto alive = [&] {
        int status = 0;
        if (waitpid(m_manager, &status, WNOHANG) == m_manager) {
            m_manager = -1;
            throw std::runtime_error(name + " ended at start (is the package " + name + " installed?)");
        }
    };
    const unsigned check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    if (!pollUntil([&] {
            alive();
            return !cardinals(c, root, check, XCB_ATOM_WINDOW).empty();
        }))
        throw std::runtime_error(name + " did not start");

    const unsigned window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 40, 30, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const unsigned wmState = internAtom(c, "WM_STATE");
    // openbox names its check window before it takes requests to map a
    // window: one that reaches it then is dropped, so the window is asked
    // for again now and then until it is framed.
    int polls = 0;
    const bool framed = pollUntil([&] {
        alive();
        if (polls++ % 100 == 0) {
            xcb_map_window(c, window);
            xcb_flush(c);
        }
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        const bool reparented = tree && tree->parent != root;
        free(tree);
        return reparented && !cardinals(c, window, wmState, wmState).empty();
    });
    xcb_destroy_window(c, window);
    xcb_disconnect(c);
    if (!framed)
        throw std::runtime_error(name + " does not frame a window");
}

XDesktop::~XDesktop() { end(); }

void XDesktop::end()
{
    endChild(m_manager);
    endGroup(m_bus);
    endChild(m_server);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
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

namespace {
constexpr unsigned NormalWmState = 1;  // ICCCM's NormalState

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

// The windows' children bottom to top, asked of all at once (none for a
// window gone).
std::vector<std::vector<unsigned>> childrenOf(xcb_connection_t* c, const std::vector<unsigned>& windows)
{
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
    clickWithoutWaiting(QPoint(x, y));
    settle();
}

// The window manager's frame a point of the screen lies on, outside the
// window it frames (its caption, borders and buttons): 0 on a window's
// own area, on the root or on a window the window manager does not frame.
unsigned WmView::frameAt(const QPoint& p) const
{
    for (unsigned window : stacking()) {
        if (state(window).iconic)
            continue;
        const unsigned frame = rootChildHolding(m_c, m_root, window);
        if (frame == window || !topLevelOf(window).contains(p))
            continue;
        // The topmost top-level holding the point is the one pressed.
        bool covered = false;
        const std::vector<unsigned> all = stacking();
        for (auto above = std::find(all.begin(), all.end(), window) + 1; above != all.end(); ++above)
            covered = covered || (!state(*above).iconic && topLevelOf(*above).contains(p));
        if (covered)
            continue;
        const std::vector<unsigned> e = frameExtents(window);
        QRect client = frameOf(window);
        if (e.size() == 4)
            client.adjust(int(e[0]), int(e[2]), -int(e[1]), -int(e[3]));
        return client.contains(p) ? 0 : frame;
    }
    return 0;
}

void WmView::clickWithoutWaiting(const QPoint& p)
{
    // Two presses on one frame within the window manager's double-press
    // time are a double press to it (metacity and icewm tell one by time
    // and place, openbox by time alone), also with presses on windows'
    // own areas in between, which the window manager does not count: a
    // press that would make one waits that time out, as a player's hand
    // does between two presses.
    if (const unsigned frame = frameAt(p)) {
        if (frame == m_lastFramePressed) {
            const qint64 left = DoublePressMs - m_sinceFramePressed.elapsed();
            if (left > 0)
                usleep(useconds_t(left) * 1000);
        }
        m_lastFramePressed = frame;
        m_sinceFramePressed.start();
    }
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the X server has taken the press in when this returns.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void WmView::drag(const QPoint& from, const QPoint& to)
{
    const int fromX = from.x();
    const int fromY = from.y();
    const int toX = to.x();
    const int toY = to.y();
    // The window manager holds the pointer while the button is down: that
    // grab is the drag's own, not one to wait out.
    m_dragging = true;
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
    m_dragging = false;
    settle();
}

// The free part of the caption runs from 40 pixels in from the frame's left
// (the window menu's icon) to 100 from its right (the buttons); each press
// lands 24 pixels further along than the one before, round again at the
// free part's end, on the first such spot that no window covers and no
// button of the window manager's takes (captionBar): further apart than any
// window manager's double-press distance (xfwm4, icewm and metacity tell a
// double press by time and place; openbox by time alone).
void WmView::clickCaption(const QWidget* window)
{
    const unsigned id = xid(window);
    const std::vector<unsigned> e = frameExtents(id);
    const int top = e.size() == 4 ? int(e[2]) : 20;
    const QRect frame = frameOf(id);
    const QRegion seen = uncovered(id) & captionBar(id);
    const int left = frame.left() + std::min(40, frame.width() / 2);
    const int room = std::max(1, frame.width() - 140);
    const int first = m_captionPresses++ * 24;
    QPoint spot(left + first % room, frame.top() + top / 2);
    for (int step = 0; step < room / 24 + 1; ++step) {
        const QPoint p(left + (first + step * 24) % room, spot.y());
        if (seen.contains(p)) {
            spot = p;
            break;
        }
    }
    click(spot);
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
    sendToRoot(m_c, m_root, window, atom("WM_CHANGE_STATE"), {IconicWmState});
    settle();
}

void WmView::restore(unsigned window)
{
    // Source 2: a pager or taskbar, which the window manager always obeys.
    sendToRoot(m_c, m_root, window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
    settle();
}

bool WmView::minimisable(unsigned window) const
{
    if (capabilities().minimisesAWindowWithoutAMinimiseButton)
        return true;
    // Motif's hints: flags, functions, ...; functions count where flag 1 is
    // set, and name the functions taken away where their own bit 1 is set.
    const std::vector<unsigned> motif = cardinals(m_c, window, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"));
    if (motif.size() < 2 || !(motif[0] & 1u))
        return true;
    const bool minimise = motif[1] & 8u;
    return (motif[1] & 1u) ? !minimise : minimise;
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

QRegion WmView::captionBar(unsigned window) const
{
    const std::vector<unsigned> e = frameExtents(window);
    const int top = e.size() == 4 ? int(e[2]) : 0;
    const QRect frame = frameOf(window);
    if (top <= 0 || frame.width() <= 140)
        return {};
    const QRect band(frame.left(), frame.top(), frame.width(), top);
    QRegion bar(band.adjusted(40, 0, -100, 0));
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
                if (r.intersects(band) && r.width() <= 2 * top && r.height() <= top)
                    bar -= r;
            }
            free(a);
            free(g);
            free(p);
        }
        level = std::move(next);
    }
    return bar;
}

OtherProgram::OtherProgram(const QRect& area, const WindowKind& kind) : m_area(area)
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
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(kind.name.size()), kind.name.c_str());
    if (kind.transientFor)
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &kind.transientFor);
    if (kind.noMinimise) {
        // Flags: functions and decorations given. Functions: resize, move,
        // maximise, close. Decorations: border, resize handles, title, menu,
        // maximise button.
        const uint32_t motif[5] = {1 | 2, 2 | 4 | 16 | 32, 2 | 4 | 8 | 16 | 64, 0, 0};
        const unsigned type = internAtom(m_c, "_MOTIF_WM_HINTS");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, type, type, 32, 5, motif);
    }
    if (kind.stayOnTop) {
        const uint32_t above = internAtom(m_c, "_NET_WM_STATE_ABOVE");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, internAtom(m_c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            1, &above);
    }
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

void OtherProgram::sendState(bool add, const char* state)
{
    const unsigned root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // Source 1: a program's own request.
    sendToRoot(m_c, root, m_window, internAtom(m_c, "_NET_WM_STATE"), {add ? 1u : 0u, internAtom(m_c, state), 0, 1});
    // Handed to the window manager before anything the test asks after it.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void OtherProgram::setStayOnTop(bool onTop) { sendState(onTop, "_NET_WM_STATE_ABOVE"); }

void OtherProgram::askForAttention() { sendState(true, "_NET_WM_STATE_DEMANDS_ATTENTION"); }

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
    std::ostringstream s;
    s << "stacking under " << nameOf(chosenWindowManager()) << ", bottom to top:";
    const unsigned active = activeWindow();
    const unsigned dialogType = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    for (unsigned w : stacking()) {
        const QWidget* widget = widgetOf(w);
        const WmState st = state(w);
        const std::vector<unsigned> types = cardinals(m_c, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        const std::vector<unsigned> owner = cardinals(m_c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        const bool transient = !owner.empty() && owner[0] != 0;
        const bool dialog = transient || std::find(types.begin(), types.end(), dialogType) != types.end();
        std::string ownerName;
        if (transient) {
            const QWidget* o = widgetOf(owner[0]);
            ownerName = o ? nameOf(o) : owner[0] == m_root ? "the root" : otherName(m_c, owner[0]);
        }
        s << "\n  " << (widget ? nameOf(widget) : otherName(m_c, w)) << (dialog ? " [dialog]" : "")
          << (transient ? " [transient for " + ownerName + "]" : "") << (st.above ? " [stays on top]" : "")
          << (st.modal ? " [modal]" : "") << (st.iconic ? " [minimised]" : "")
          << (st.attention ? " [asks for attention]" : "") << (w == active ? " [active]" : "");
    }
    return s.str();
}

}  // namespace sitrel::test
