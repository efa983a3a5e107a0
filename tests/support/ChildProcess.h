#pragma once
// Child processes for the saves' tests: a writer that stays alive, another
// program's save that holds a file's lock, a piece of work whose report
// comes back through a pipe, a process held to the
// file permissions as a player is, and processes in a PID or time namespace
// of their own, as a sandboxed or container-run copy of the program runs.
// Each is ordered by events (a pipe, the child's exit), never by sleeps.
#include "platform/saves/SaveLock.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sitrel::test {

// Waits until fd can be read (or is closed), at most the hang ceiling.
inline bool waitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, sitrel::test::HangCeilingMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

// A child that runs `work` and then waits to be killed: a writer that is alive.
template <class Work>
pid_t liveChild(Work work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        work();
        (void)::write(pipeFds[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    char c;
    (void)::read(pipeFds[0], &c, 1);
    ::close(pipeFds[0]);
    return child;
}

// Kills a child and waits for its end. A child that was never started (an
// id of 0 or less) is left alone: kill(-1) would reach every process of the
// user.
inline void endChild(pid_t child)
{
    if (child <= 0)
        return;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Another program whose save holds the save lock of the file at path until
// the child is ended (endChild): the file's own write lock, held through its
// descriptor, which every save waits for. The slot of this data folder is
// let go at once, as a copy of the program with a data folder of its own
// holds none here, so a killed holder leaves no slot behind. -1 when the
// lock could not be taken (the child has ended then).
inline pid_t heldSaveLock(const std::string& path)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0 || !sitrel::platform::lockForSave(fd, 0))
            ::_exit(1);
        (void)::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const bool taken = child > 0 && waitReadable(ready[0]) && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (!taken && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return taken ? child : -1;
}

// Waits for a child's end: its exit status, or -1 when it was killed.
inline int exitOf(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that ends with work()'s value.
template <class Work>
pid_t startHere(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    return child;
}

// Runs work() in a child process and hands back what it wrote to out.
template <class Work>
std::string inChild(Work work)
{
    int p[2];
    if (::pipe(p) != 0)
        return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(p[0]);
        const std::string report = work();
        (void)::write(p[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(p[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(p[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(p[0]);
    ::waitpid(child, nullptr, 0);
    return out;
}

// This process without the right to pass over file permissions (which the
// superuser has, and any process in a user namespace it made): a file's mode
// then holds for it as for a player.
inline bool dropPermissionOverride()
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &head, data) != 0)
        return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &head, data) == 0;
}

// ---- a process in a namespace of its own ----

inline constexpr int NoNamespace = 77;  // the machine does not allow one

// Why a test that needs a namespace of its own is skipped: the privilege.
inline constexpr const char* NoPidNamespace =
    "needs a PID namespace of its own: CAP_SYS_ADMIN, or user namespaces open to unprivileged users, neither of "
    "which this machine gives";
inline constexpr const char* NoTimeNamespace =
    "needs a time namespace of its own (Linux 5.6 or later): CAP_SYS_ADMIN, or user namespaces open to "
    "unprivileged users, neither of which this machine gives";

inline bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Unshares the namespaces in flags; where this user may not, within a user
// namespace of its own that maps the user to itself (files keep their
// owner). False where neither is allowed.
inline bool enterNamespaces(int flags)
{
    if (::unshare(flags) == 0)
        return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    return ::unshare(CLONE_NEWUSER | flags) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// Starts work() in a process of a new PID namespace with its own /proc, as
// a sandboxed or container-run copy of the program runs; the process ends
// with work()'s value, or NoNamespace where that is refused.
template <class Work>
pid_t startInOwnPidNamespace(Work work)
{
    const pid_t outer = ::fork();
    if (outer == 0) {
        if (!enterNamespaces(CLONE_NEWPID | CLONE_NEWNS) ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(NoNamespace);
        const pid_t inner = ::fork();
        if (inner == 0) {
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
                ::_exit(NoNamespace);
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    return outer;
}

// Starts work() in a process of a new time namespace whose boot-time clock
// runs a day and a bit ahead, to the half second (it shares the PID
// namespace), as
// "unshare --time --boottime" starts a program; the process ends with
// work()'s value, or NoNamespace where that is refused.
template <class Work>
pid_t startInOwnTimeNamespace(Work work)
{
    const pid_t outer = ::fork();
    if (outer == 0) {
        if (!enterNamespaces(CLONE_NEWTIME) ||
            !writeProcFile("/proc/self/timens_offsets", "boottime 90061 500000000\nmonotonic 90061 0\n"))
            ::_exit(NoNamespace);
        const pid_t inner = ::fork();  // the first process in the namespace
        if (inner == 0)
            ::_exit(work());
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    return outer;
}

}  // namespace sitrel::test
