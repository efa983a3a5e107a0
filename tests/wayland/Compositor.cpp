#include "Compositor.h"

#include <QLibraryInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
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
}  // namespace

Compositor::Compositor()
{
    if (!onPath("weston")) {
        m_failure = "No Wayland compositor here: weston is not installed (Debian package weston).";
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
    const std::string runtimeSetting = "XDG_RUNTIME_DIR=" + m_runtime;
    const pid_t pid = fork();
    if (pid < 0) {
        m_failure = "fork failed";
        return;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        putenv(const_cast<char*>(runtimeSetting.c_str()));
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const std::string socketArg = std::string("--socket=") + SocketName;
        execlp("weston", "weston", "--backend=headless-backend.so", "--no-config", "--idle-time=0", "--width=1280",
               "--height=1024", socketArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    m_pid = pid;
    const std::string socketPath = m_runtime + "/" + SocketName;
    const auto start = std::chrono::steady_clock::now();
    while (!listening(socketPath)) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_failure = "weston's headless backend did not start here (it ended at once).";
            return;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(StartCeilingMs)) {
            m_failure = "weston did not open its socket within a minute.";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", SocketName, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
}

Compositor::~Compositor()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_runtime.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
    }
}

}  // namespace sitrel::test
