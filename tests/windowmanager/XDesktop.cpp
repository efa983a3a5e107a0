#include "XDesktop.h"

#include "support/TestSupport.h"
#include "XServer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace sitrel::test {

namespace {
// The window manager of the desktop running in this process (-1: none).
pid_t g_manager = -1;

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
        // Without its animations, as openbox runs without its own: while
        // mutter animates a window coming up or being minimised (about a
        // quarter of a second), it takes a press where the window is, or
        // was, for the window it animates or the one under it, every
        // program's alike (plain X windows show it), and a test's press
        // right after would land by the machine's speed.
        env.push_back("MUTTER_DEBUG_DISABLE_ANIMATIONS=1");
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        args = {"mutter", "--x11", "--sm-disable"};
        break;
    }
    m_manager = startChild(args, env);
    g_manager = m_manager;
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
    g_manager = -1;
    endChild(m_manager);
    endGroup(m_bus);
    endChild(m_server);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

namespace {
// Whether the process is stopped, as /proc tells its state.
bool stopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ...
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && (line[close + 2] == 'T' || line[close + 2] == 't');
}
}  // namespace

WindowManagerHeld::WindowManagerHeld() : m_wm(g_manager)
{
    if (m_wm <= 0 || kill(m_wm, SIGSTOP) != 0)
        return;
    // A signal sent is not yet one taken: held once the process stands.
    m_held = pollUntil([this] { return stopped(m_wm); });
}

WindowManagerHeld::~WindowManagerHeld()
{
    if (m_wm > 0)
        kill(m_wm, SIGCONT);
}

}  // namespace sitrel::test
