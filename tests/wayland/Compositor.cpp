#include "Compositor.h"

#include <QLibraryInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sitrel::test {

namespace {
constexpr const char* SocketName = "sitrel-wayland";
constexpr int StartCeilingMs = 60000;  // catches a hang only
constexpr int StartPollNapMs = 5;      // between two looks at a child starting

std::string g_xDisplay;

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// Whether the compositor listens on the socket.
bool listening(const std::string& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

// A child that ends with this process; its output goes nowhere, and it
// keeps the descriptors not marked close-on-exec. `env` (NAME=value) is put
// into its environment, `unset` taken out.
pid_t startChild(std::vector<std::string> args, const std::vector<std::string>& env,
                 const std::vector<std::string>& unset)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    for (const std::string& u : unset)
        unsetenv(u.c_str());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Whether the child has ended (reaped then).
bool ended(pid_t& pid)
{
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return true;
    }
    return false;
}
}  // namespace

const std::string& Compositor::xDisplay() { return g_xDisplay; }

Compositor::Compositor()
{
    if (!onPath("weston")) {
        m_failure = "No Wayland compositor here: weston is not installed (Debian package weston).";
        return;
    }
    if (!onPath("Xvfb")) {
        m_failure = "No X server for weston's seat: Xvfb is not installed (Debian package xvfb).";
        return;
    }
    const std::filesystem::path plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
    if (!std::filesystem::exists(plugins / "platforms" / "libqwayland-generic.so")) {
        m_failure = "Qt's Wayland platform is not installed (Debian package qt6-wayland).";
        return;
    }
    char runtime[] = "/tmp/sitrel-wayland-XXXXXX";
    if (!mkdtemp(runtime)) {
        m_failure = "No runtime folder for the compositor: " + std::string(std::strerror(errno));
        return;
    }
    m_runtime = runtime;
    start();
}

void Compositor::start()
{
    // -displayfd: the server takes the first free display and writes its
    // number once it takes connections, so tests side by side never meet.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        m_failure = "pipe failed";
        return;
    }
    fcntl(ready[1], F_SETFD, 0);
    // A margin of the X screen around weston's window, where the pointer
    // is off weston's screen (Seat.h).
    const std::string size =
        std::to_string(ScreenWidth + OffScreen) + "x" + std::to_string(ScreenHeight + OffScreen) + "x24";
    m_xServer = startChild(
        {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", size, "-nolisten", "tcp", "-noreset"}, {}, {});
    close(ready[1]);
    std::string number;
    char ch = 0;
    while (read(ready[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(ready[0]);
    if (number.empty()) {
        m_failure = "Xvfb did not start here.";
        return;
    }
    g_xDisplay = ":" + number;

    // No animation: weston fades the whole screen in as it starts, under a
    // curtain that takes the presses meanwhile, and fades a closed window
    // out; what the test reads is the scene as it stays.
    const std::string config = m_runtime + "/weston.ini";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        std::fputs("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n", f);
        std::fclose(f);
    }
    // Its output window as large as the X screen, at its corner: a point of
    // the X screen is the same point of weston's.
    m_weston = startChild({"weston", "--backend=x11-backend.so", "--use-pixman", "--config=" + config, "--idle-time=0",
                           "--width=" + std::to_string(ScreenWidth), "--height=" + std::to_string(ScreenHeight),
                           std::string("--socket=") + SocketName, "--debug"},
                          {"XDG_RUNTIME_DIR=" + m_runtime, "DISPLAY=" + g_xDisplay}, {"WAYLAND_DISPLAY"});
    const std::string socketPath = m_runtime + "/" + SocketName;
    const auto start = std::chrono::steady_clock::now();
    while (!listening(socketPath)) {
        if (ended(m_weston)) {
            m_failure = "weston's X backend did not start here (it ended at once).";
            return;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(StartCeilingMs)) {
            m_failure = "weston did not open its socket within a minute.";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(StartPollNapMs));
    }
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", SocketName, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
}

Compositor::~Compositor()
{
    endChild(m_weston);
    endChild(m_xServer);
    if (!m_runtime.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
    }
}

}  // namespace sitrel::test
