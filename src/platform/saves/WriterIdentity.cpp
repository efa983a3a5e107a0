#include "platform/saves/WriterIdentity.h"

#include "platform/saves/FileIo.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/SaveHooks.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sitrel::platform {

namespace {

using fields::isAlnum;
using fields::isHex;
using fields::takeChar;
using fields::takeMachine;
using fields::takeNumber;

// The boot-time offset of this process's time namespace in clock ticks, read
// from the text of /proc/self/timens_offsets ("boottime <sec> <nsec>", the
// seconds signed, the nanoseconds from 0 to 999999999); 0 where it names none.
long long offsetTicksOf(std::string_view s)
{
    const auto at = s.find("boottime");
    if (at == std::string_view::npos)
        return 0;
    s.remove_prefix(at + 8);
    while (!s.empty() && s[0] == ' ')
        s.remove_prefix(1);
    long long sec = 0;
    long long nsec = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), sec);
    if (ec != std::errc())
        return 0;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    while (!s.empty() && s[0] == ' ')
        s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), nsec);
    const long long hz = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    return sec * hz + nsec / (1000000000 / hz);
}

// The boot-time offset of this process's time namespace in clock ticks
// (none where the kernel has no such namespaces, or a test's stand-in). A
// process in a time namespace of its own reads every start time shifted by
// it.
long long bootOffsetTicks()
{
    if (const auto offsets = saveHooks().timeOffsets)
        return offsetTicksOf(offsets());
    static long cachedPid = 0;
    static long long cached = 0;
    const long pid = ::getpid();
    if (cachedPid == pid)
        return cached;
    cachedPid = pid;
    cached = 0;
    FdGuard f(::open("/proc/self/timens_offsets", O_RDONLY | O_CLOEXEC));
    char buffer[256];
    const ssize_t n = f.get() < 0 ? -1 : ::read(f.get(), buffer, sizeof buffer);
    if (n > 0)
        cached = offsetTicksOf(std::string_view(buffer, static_cast<std::size_t>(n)));
    return cached;
}

}  // namespace

// Field 22 of /proc/<pid>/stat, less this process's own shift.
std::optional<unsigned long long> processStartTime(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FdGuard f(::open(path, O_RDONLY | O_CLOEXEC));
    if (f.get() < 0)
        return std::nullopt;
    char buffer[4096];
    ssize_t n;
    do
        n = ::read(f.get(), buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return std::nullopt;
    std::string_view s(buffer, static_cast<std::size_t>(n));
    // The command name in field 2 may hold blanks and parentheses: the
    // fields are counted from the last ')'.
    const auto paren = s.rfind(')');
    if (paren == std::string_view::npos || paren + 2 >= s.size())
        return std::nullopt;
    s.remove_prefix(paren + 2);
    if (s[0] == 'Z' || s[0] == 'X')
        return std::nullopt;
    for (int field = 3; field < 22; ++field) {
        const auto blank = s.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        s.remove_prefix(blank + 1);
    }
    const auto shifted = takeNumber<unsigned long long>(s);
    if (!shifted)
        return std::nullopt;
    const long long start = static_cast<long long>(*shifted) - bootOffsetTicks();
    return static_cast<unsigned long long>(std::max(0ll, start));
}

namespace {

// The process namespace this process runs in, as the kernel names it: the
// device and inode of /proc/self/ns/pid. Process ids and start times are
// those of /proc, so it is only told when /proc is this namespace's own (a
// sandbox that keeps the outer /proc would show another namespace's
// processes under our ids); otherwise, and where the kernel does not say,
// the namespace is unknown and every writer counts as another machine's.
std::string processNamespace()
{
    static long cachedPid = 0;
    static std::string cached;
    const long pid = ::getpid();
    if (cachedPid == pid)
        return cached;
    cachedPid = pid;
    cached = UnknownSpace;
    struct stat self {};
    struct stat byId {};
    struct stat ns {};
    const std::string own = "/proc/" + std::to_string(pid);
    const auto look = saveSystemCalls().fstatat;
    if (look(AT_FDCWD, "/proc/self", &self, 0) == 0 && look(AT_FDCWD, own.c_str(), &byId, 0) == 0 &&
        self.st_dev == byId.st_dev && self.st_ino == byId.st_ino && look(AT_FDCWD, "/proc/self/ns/pid", &ns, 0) == 0 &&
        ns.st_ino != 0)
        cached = std::to_string(static_cast<unsigned long long>(ns.st_dev)) + "-" +
                 std::to_string(static_cast<unsigned long long>(ns.st_ino));
    return cached;
}

bool processAlive(long pid, unsigned long long start)
{
    // An offset of a time namespace that is not a whole number of ticks
    // may round the two readings one tick apart.
    const auto s = processStartTime(pid);
    return s && (*s == start || *s + 1 == start || *s == start + 1);
}

const std::string UnknownMachine(32, '0');

// A process namespace "<device>-<inode>" taken off the front of s.
std::optional<std::string> takeSpace(std::string_view& s)
{
    const auto device = takeNumber<unsigned long long>(s);
    if (!device || !takeChar(s, '-'))
        return std::nullopt;
    const auto inode = takeNumber<unsigned long long>(s);
    if (!inode)
        return std::nullopt;
    return std::to_string(*device) + "-" + std::to_string(*inode);
}

}  // namespace

// This boot of this machine: the kernel's boot id without its dashes. A
// machine that does not tell gets zeros, which match no writer: everything
// is then left to the age rule.
std::string bootId()
{
    static const std::string id = [] {
        std::string out;
        FdGuard f(::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
        char buffer[64];
        const ssize_t n = f.get() < 0 ? -1 : ::read(f.get(), buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (isHex(c))
                out += c;
            else if (c >= 'A' && c <= 'F')
                out += static_cast<char>(c - 'A' + 'a');
        }
        return out.size() == 32 ? out : std::string(32, '0');
    }();
    return id;
}

std::string thisMachine()
{
    const auto machine = saveHooks().machine;
    return machine ? machine() : bootId();
}

std::string thisProcessNamespace()
{
    const auto space = saveHooks().processNamespace;
    return space ? space() : processNamespace();
}

Writer thisWriter()
{
    static long cachedPid = 0;
    static unsigned long long cachedStart = 0;
    const long pid = ::getpid();
    if (cachedPid != pid) {  // the first call, or a child after fork
        cachedPid = pid;
        cachedStart = processStartTime(pid).value_or(0);
    }
    return {thisMachine(), thisProcessNamespace(), cachedPid, cachedStart};
}

bool dayOld(time_t modified) { return ::time(nullptr) - modified > ForeignLeftoverSeconds; }

Liveness writerState(const Writer& w, time_t modified)
{
    const std::string here = thisMachine();
    const std::string space = thisProcessNamespace();
    if (w.machine == here && here != UnknownMachine) {
        if (space != UnknownSpace && (w.space == space || w.space == OlderFormSpace)) {
            const auto runs = saveHooks().writerRuns;
            return (runs ? runs(w.pid, w.start) : processAlive(w.pid, w.start)) ? Liveness::Running : Liveness::Gone;
        }
        return Liveness::Unsure;
    }
    return dayOld(modified) ? Liveness::Gone : Liveness::Running;
}

bool writerGone(const Writer& w, time_t modified)
{
    const Liveness l = writerState(w, modified);
    return l == Liveness::Gone || (l == Liveness::Unsure && dayOld(modified));
}

std::string saveTempPattern(const std::string& folder) { return folder + "/" + saveTempName(); }

std::string saveTempName()
{
    const Writer me = thisWriter();
    return std::string(SaveTempPrefix) + me.machine + "-" + me.space + "-" + std::to_string(me.pid) + "-" +
           std::to_string(me.start) + "-XXXXXX";
}

std::optional<Writer> writerOfTemp(std::string_view name)
{
    if (name.substr(0, SaveTempPrefix.size()) != SaveTempPrefix)
        return std::nullopt;
    name.remove_prefix(SaveTempPrefix.size());
    auto machine = takeMachine(name);
    if (!machine || !takeChar(name, '-'))
        return std::nullopt;
    std::string space(OlderFormSpace);
    {
        std::string_view rest = name;
        auto named = takeSpace(rest);
        // The namespace is followed by two more numbers; the older form has
        // only the id and the start time before the six random characters.
        std::string_view probe = rest;
        if (named && takeChar(probe, '-') && takeNumber<long>(probe) && takeChar(probe, '-') &&
            takeNumber<unsigned long long>(probe) && takeChar(probe, '-')) {
            space = std::move(*named);
            name = rest.substr(1);
        }
    }
    const auto pid = takeNumber<long>(name);
    if (!pid || !takeChar(name, '-'))
        return std::nullopt;
    const auto start = takeNumber<unsigned long long>(name);
    if (!start || !takeChar(name, '-') || name.size() != 6 || !std::all_of(name.begin(), name.end(), isAlnum))
        return std::nullopt;
    return Writer{std::move(*machine), std::move(space), *pid, *start};
}

bool isOlderTemp(std::string_view name)
{
    if (name.substr(0, SaveTempPrefix.size()) != SaveTempPrefix || name.size() < SaveTempPrefix.size() + 6)
        return false;
    const std::string_view rest = name.substr(SaveTempPrefix.size());
    if (rest.size() == 6)
        return std::all_of(rest.begin(), rest.end(), isAlnum);
    std::string_view s = rest;
    return takeNumber<long>(s) && takeChar(s, '-') && takeNumber<unsigned long long>(s) && takeChar(s, '-') &&
           s.size() == 6 && std::all_of(s.begin(), s.end(), isAlnum);
}

void removeDeadWritersTemporaries(int dirFd, const std::vector<std::string>& names)
{
    for (const std::string& n : names) {
        struct stat st {};
        if (const auto writer = writerOfTemp(n)) {
            if (isOwnPlainFile(dirFd, n.c_str(), st) && writerGone(*writer, st.st_mtime))
                removeIfSame(dirFd, n, st);
        } else if (isOlderTemp(n)) {
            if (isOwnPlainFile(dirFd, n.c_str(), st) && writerGone(Writer{}, st.st_mtime))
                removeIfSame(dirFd, n, st);
        }
    }
}

}  // namespace sitrel::platform
