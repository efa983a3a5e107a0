#include "platform/SaveLeftovers.h"

#include "platform/CodePage.h"
#include "platform/DataFolder.h"
#include "platform/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/random.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sitrel::platform {

namespace {

// The first line of a recovery copy: the magic and the form, then the
// writer, the folder, the file, the name and the two byte counts. Form 2
// named its writer without the process namespace.
constexpr std::string_view kRecoveryMagic = "SITREL-RESTORE 3 ";
constexpr std::string_view kRecoveryMagicForm2 = "SITREL-RESTORE 2 ";
constexpr std::size_t kMaxHeaderBytes = 4096;
constexpr std::size_t kChunk = 1 << 16;
// Copies are never larger than the largest file the program reads; a sweep
// knows no reader, so it takes this bound.
constexpr std::uintmax_t kLargestRestorable = 64ull * 1024 * 1024;

// The process namespace of a writer that did not say, or of this process
// when it cannot tell: matches no writer.
const std::string kUnknownSpace = "0-0";
// The writer of an older form, which named no namespace: one of this machine
// ran in this namespace as far as that version could tell, and is judged as
// one of ours, as it was then.
const std::string kOlderFormSpace = "older";

struct Writer {
    std::string machine;
    std::string space = kUnknownSpace;  // its process namespace, "<device>-<inode>"
    long pid = 0;
    unsigned long long start = 0;
};

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A run of decimal digits at the front of s, taken off s.
template <class T>
std::optional<T> takeNumber(std::string_view& s)
{
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end == s.data() || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return value;
}

bool takeChar(std::string_view& s, char c)
{
    if (s.empty() || s[0] != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// 32 lower-case hex digits taken off the front of s.
std::optional<std::string> takeMachine(std::string_view& s)
{
    if (s.size() < 32 || !std::all_of(s.begin(), s.begin() + 32, isHex))
        return std::nullopt;
    std::string m(s.substr(0, 32));
    s.remove_prefix(32);
    return m;
}

// The boot-time offset of this process's time namespace in clock ticks
// (/proc/self/timens_offsets; none where the kernel has no such namespaces).
// A process in a time namespace of its own reads every start time shifted by
// it.
long long bootOffsetTicks()
{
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
    if (n <= 0)
        return cached;
    std::string_view s(buffer, static_cast<std::size_t>(n));
    const auto at = s.find("boottime");
    if (at == std::string_view::npos)
        return cached;
    s.remove_prefix(at + 8);
    while (!s.empty() && s[0] == ' ')
        s.remove_prefix(1);
    long long sec = 0;
    long long nsec = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), sec);
    if (ec != std::errc())
        return cached;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    while (!s.empty() && s[0] == ' ')
        s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), nsec);
    const long long hz = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    cached = sec * hz + nsec / (1000000000 / hz);
    return cached;
}

// The start time of a running process in clock ticks since boot as a
// process outside every time namespace reads it (field 22 of
// /proc/<pid>/stat, less this process's own shift), so that a writer and a
// reader in two time namespaces name one process alike; none when there is
// no such process, or only its remains (a zombie).
std::optional<unsigned long long> startTimeOf(long pid)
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
    cached = kUnknownSpace;
    struct stat self {};
    struct stat byId {};
    struct stat ns {};
    const std::string own = "/proc/" + std::to_string(pid);
    if (::stat("/proc/self", &self) == 0 && ::stat(own.c_str(), &byId) == 0 && self.st_dev == byId.st_dev &&
        self.st_ino == byId.st_ino && ::stat("/proc/self/ns/pid", &ns) == 0 && ns.st_ino != 0)
        cached = std::to_string(static_cast<unsigned long long>(ns.st_dev)) + "-" +
                 std::to_string(static_cast<unsigned long long>(ns.st_ino));
    return cached;
}

bool processAlive(long pid, unsigned long long start)
{
    // An offset of a time namespace that is not a whole number of ticks
    // may round the two readings one tick apart.
    const auto s = startTimeOf(pid);
    return s && (*s == start || *s + 1 == start || *s == start + 1);
}

WriterCheck g_writerCheck{&bootId, &processAlive, &processNamespace};

const std::string kUnknownMachine(32, '0');

Writer self()
{
    static long cachedPid = 0;
    static unsigned long long cachedStart = 0;
    const long pid = ::getpid();
    if (cachedPid != pid) {  // the first call, or a child after fork
        cachedPid = pid;
        cachedStart = startTimeOf(pid).value_or(0);
    }
    return {g_writerCheck.machine(), g_writerCheck.processNamespace(), cachedPid, cachedStart};
}

bool dayOld(time_t modified) { return ::time(nullptr) - modified > kForeignLeftoverSeconds; }

// Whether a writer still runs, as far as this process can see.
enum class Liveness {
    Gone,
    Running,
    Unsure,  // of this machine, in another (or an unknown) process namespace
};

// A writer of this machine and process namespace (or of an older form, which
// named none) is looked up by its process id and start time; what one of
// another machine left is taken as running until it is a day old. One of
// this machine in another namespace is not ours to look up: a save in place
// holds its file's lock while its copy exists, which the caller may ask.
Liveness writerState(const Writer& w, time_t modified)
{
    const std::string here = g_writerCheck.machine();
    const std::string space = g_writerCheck.processNamespace();
    if (w.machine == here && here != kUnknownMachine) {
        if (space != kUnknownSpace && (w.space == space || w.space == kOlderFormSpace))
            return g_writerCheck.alive(w.pid, w.start) ? Liveness::Running : Liveness::Gone;
        return Liveness::Unsure;
    }
    return dayOld(modified) ? Liveness::Gone : Liveness::Running;
}

// May what this writer left (a temporary, which holds no lock) be cleared
// now? One whose process this one cannot look up only once it is a day old.
bool writerGone(const Writer& w, time_t modified)
{
    const Liveness l = writerState(w, modified);
    return l == Liveness::Gone || (l == Liveness::Unsure && dayOld(modified));
}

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

// The writer of ".sitrel-save-<machine>-<namespace>-<pid>-<start>-XXXXXX",
// or of the form before it, ".sitrel-save-<machine>-<pid>-<start>-XXXXXX",
// which named no namespace.
std::optional<Writer> writerOfTemp(std::string_view name)
{
    if (name.substr(0, kSaveTempPrefix.size()) != kSaveTempPrefix)
        return std::nullopt;
    name.remove_prefix(kSaveTempPrefix.size());
    auto machine = takeMachine(name);
    if (!machine || !takeChar(name, '-'))
        return std::nullopt;
    std::string space = kOlderFormSpace;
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

// A temporary of an older version: ".sitrel-save-XXXXXX" or
// ".sitrel-save-<pid>-<start>-XXXXXX", which name no machine.
bool isOlderTemp(std::string_view name)
{
    if (name.substr(0, kSaveTempPrefix.size()) != kSaveTempPrefix || name.size() < kSaveTempPrefix.size() + 6)
        return false;
    const std::string_view rest = name.substr(kSaveTempPrefix.size());
    if (rest.size() == 6)
        return std::all_of(rest.begin(), rest.end(), isAlnum);
    std::string_view s = rest;
    return takeNumber<long>(s) && takeChar(s, '-') && takeNumber<unsigned long long>(s) && takeChar(s, '-') &&
           s.size() == 6 && std::all_of(s.begin(), s.end(), isAlnum);
}

// An entry of ours: a plain file (not a link) owned by this user.
bool isOwnPlainFile(int dirFd, const char* name, struct stat& st)
{
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Whether an open file is one of ours that nobody else reaches: a plain file
// of this user with no other name (a second link could be another user's,
// in a shared folder, through which that user writes it).
bool isOwnOnlyFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Removes name from the folder dirFd when it still names the file `was`: in
// a folder others may write, the name may have been given to another file
// meanwhile.
void removeIfSame(int dirFd, const std::string& name, const struct stat& was)
{
    struct stat now {};
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == was.st_dev &&
        now.st_ino == was.st_ino)
        saveSystemCalls().unlinkat(dirFd, name.c_str(), 0);
}

void syncFolderFd(int dirFd)
{
    if (dirFd >= 0)
        saveSystemCalls().fsync(dirFd);  // makes a rename or removal last; a failure here loses nothing
}

std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (!isHex(hex[i]) || !isHex(hex[i + 1]))
            return std::nullopt;
        auto v = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out += static_cast<char>(v(hex[i]) * 16 + v(hex[i + 1]));
    }
    return out;
}

// The birth time of an open file where the file system keeps one; {0, 0}
// where it does not.
std::pair<long long, unsigned> birthOf(int fd)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return {sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
    return {0, 0};
}

// What a recovery copy says of itself.
struct Header {
    Writer writer;
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    dev_t device = 0;
    ino_t inode = 0;
    long long birthSec = 0;
    unsigned birthNsec = 0;
    std::uintmax_t oldCount = 0;
    std::uintmax_t newCount = 0;
    std::string name;
    std::size_t size = 0;  // of the line, with its line end
};

std::optional<Header> parseHeader(std::string_view s)
{
    const auto end = s.find('\n');
    const bool form2 = s.substr(0, kRecoveryMagicForm2.size()) == kRecoveryMagicForm2;
    if (end == std::string_view::npos || (!form2 && s.substr(0, kRecoveryMagic.size()) != kRecoveryMagic))
        return std::nullopt;
    Header h;
    h.size = end + 1;
    std::string_view l = s.substr(kRecoveryMagic.size(), end - kRecoveryMagic.size());
    auto machine = takeMachine(l);
    if (!machine || !takeChar(l, ' '))
        return std::nullopt;
    h.writer.machine = std::move(*machine);
    if (form2) {
        h.writer.space = kOlderFormSpace;
    } else {
        // "<device> <inode>" of the writer's process namespace.
        const auto device = takeNumber<unsigned long long>(l);
        if (!device || !takeChar(l, ' '))
            return std::nullopt;
        const auto inode = takeNumber<unsigned long long>(l);
        if (!inode || !takeChar(l, ' '))
            return std::nullopt;
        h.writer.space = std::to_string(*device) + "-" + std::to_string(*inode);
    }
    const auto pid = takeNumber<long>(l);
    if (!pid || !takeChar(l, ' '))
        return std::nullopt;
    const auto start = takeNumber<unsigned long long>(l);
    if (!start || !takeChar(l, ' '))
        return std::nullopt;
    h.writer.pid = *pid;
    h.writer.start = *start;
    unsigned long long n[8];
    for (auto& v : n) {
        const auto got = takeNumber<unsigned long long>(l);
        if (!got || !takeChar(l, ' '))
            return std::nullopt;
        v = *got;
    }
    h.folderDevice = static_cast<dev_t>(n[0]);
    h.folderInode = static_cast<ino_t>(n[1]);
    h.device = static_cast<dev_t>(n[2]);
    h.inode = static_cast<ino_t>(n[3]);
    h.birthSec = static_cast<long long>(n[4]);
    h.birthNsec = static_cast<unsigned>(n[5]);
    h.oldCount = n[6];
    h.newCount = n[7];
    auto name = bytesOfHex(l);
    if (!name || name->empty() || name->size() > 255 || name->find('/') != std::string::npos || *name == "." ||
        *name == ".." || name->find('\0') != std::string::npos)
        return std::nullopt;
    h.name = std::move(*name);
    return h;
}

std::string headerLine(const Writer& w, const struct stat& folder, const struct stat& file,
                       std::pair<long long, unsigned> birth, std::size_t oldCount, std::size_t newCount,
                       const std::string& name)
{
    std::string h(kRecoveryMagic);
    std::string space = w.space;
    if (const auto dash = space.find('-'); dash != std::string::npos)
        space[dash] = ' ';
    h += w.machine + " " + space + " " + std::to_string(w.pid) + " " + std::to_string(w.start);
    for (const unsigned long long v :
         {static_cast<unsigned long long>(folder.st_dev), static_cast<unsigned long long>(folder.st_ino),
          static_cast<unsigned long long>(file.st_dev), static_cast<unsigned long long>(file.st_ino),
          static_cast<unsigned long long>(birth.first), static_cast<unsigned long long>(birth.second),
          static_cast<unsigned long long>(oldCount), static_cast<unsigned long long>(newCount)})
        h += " " + std::to_string(v);
    return h + " " + hexOf(name) + "\n";
}

// Reads exactly size bytes at offset; false on a short read or an error.
bool readAt(int fd, char* out, std::size_t size, off_t at)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

LeftoverNotice g_notice = nullptr;
SaveWaitHooks g_waitHooks{};
thread_local LeftoverNoticeCatch* g_catch = nullptr;

// Whether the player has not yet been told of this copy in this run.
bool firstTelling(const std::string& folder, const std::string& copy)
{
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    return told.insert(folder + "/" + copy).second;
}

// A name from a folder, a copy's header or a note as a box may quote it:
// cleaned like any text from outside (a path may be long; it is kept whole
// up to the longest a path can be).
std::string quoted(std::string_view name) { return boundedOutsideText(name, 4096); }

// A notice goes to a caller that catches them (each time it reads), or else
// once per copy and file in this run to the receiver.
void notify(const std::string& file, const std::string& copy, const std::string& text, bool halfWritten)
{
    if (g_catch) {
        g_catch->add(text, halfWritten);
        return;
    }
    if (firstTelling(file, copy) && g_notice)
        g_notice(text);
}

// How the player ends a notice that would come again at every start.
constexpr std::string_view kHowToEnd = " Ta bort kopian när dess innehåll inte längre behövs, så nämns den inte mer.";

// Tells the player that the copy was left.
void tellLeft(const std::string& folder, const std::string& copy, const std::string& file)
{
    notify(folder, copy,
           "Återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) + " hör till filen " + quoted(file) +
               " men stämmer inte med filen som den är nu, så den har lämnats kvar orörd." + std::string(kHowToEnd),
           false);
}

// A copy of an older version is named ".sitrel-restore-<device>-<inode>" and
// holds no more than that to match it with a file, so it is never written
// back; the player is told where it lies.
struct OlderCopyName {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
std::optional<OlderCopyName> olderCopyName(std::string_view name)
{
    if (name.substr(0, kRecoveryPrefix.size()) != kRecoveryPrefix)
        return std::nullopt;
    name.remove_prefix(kRecoveryPrefix.size());
    const auto device = takeNumber<unsigned long long>(name);
    if (!device || !takeChar(name, '-'))
        return std::nullopt;
    const auto inode = takeNumber<unsigned long long>(name);
    if (!inode || !name.empty())
        return std::nullopt;
    return OlderCopyName{*device, *inode};
}

void tellOlderLeft(const std::string& folder, const std::string& copy)
{
    notify(folder, copy,
           "Återställningskopian " + quoted(folder + "/" + copy) +
               " är gjord av en äldre version av programmet och anger inte vilken fil den hör till, så den har "
               "lämnats kvar orörd." +
               std::string(kHowToEnd),
           false);
}

enum class State { Old, New, Mixed, Foreign };

// Which state the file is in, compared byte for byte with the copy's old and
// new bytes: each byte of a write that stopped half-way is old or new (or a
// zero of reserved space past the old end), and its size lies between the
// two counts.
State stateOf(int fileFd, int copyFd, const Header& h)
{
    struct stat fs {};
    if (::fstat(fileFd, &fs) != 0)
        return State::Foreign;
    const auto size = static_cast<std::uintmax_t>(fs.st_size);
    if (size < std::min(h.oldCount, h.newCount) || size > std::max(h.oldCount, h.newCount))
        return State::Foreign;
    bool old = size == h.oldCount;
    bool neu = size == h.newCount;
    std::vector<char> f(kChunk), o(kChunk), n(kChunk);
    for (std::uintmax_t at = 0; at < size; at += kChunk) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uintmax_t>(kChunk, size - at));
        if (!readAt(fileFd, f.data(), len, static_cast<off_t>(at)))
            return State::Foreign;
        const std::size_t oldLen =
            at < h.oldCount ? static_cast<std::size_t>(std::min<std::uintmax_t>(len, h.oldCount - at)) : 0;
        const std::size_t newLen =
            at < h.newCount ? static_cast<std::size_t>(std::min<std::uintmax_t>(len, h.newCount - at)) : 0;
        if (oldLen && !readAt(copyFd, o.data(), oldLen, static_cast<off_t>(h.size + at)))
            return State::Foreign;
        if (newLen && !readAt(copyFd, n.data(), newLen, static_cast<off_t>(h.size + h.oldCount + at)))
            return State::Foreign;
        for (std::size_t i = 0; i < len; ++i) {
            const bool isOld = i < oldLen && f[i] == o[i];
            const bool isNew = i < newLen && f[i] == n[i];
            old = old && isOld;
            neu = neu && isNew;
            if (!isOld && !isNew && !(i >= oldLen && f[i] == 0))
                return State::Foreign;
        }
    }
    return old ? State::Old : neu ? State::New : State::Mixed;
}

// Writes the copy's old bytes back over the file, synced.
bool writeOldBack(int fileFd, int copyFd, const Header& h)
{
    if (::lseek(fileFd, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(kChunk);
    for (std::uintmax_t at = 0; at < h.oldCount; at += kChunk) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uintmax_t>(kChunk, h.oldCount - at));
        if (!readAt(copyFd, buffer.data(), len, static_cast<off_t>(h.size + at)) ||
            writeAll(fileFd, std::string_view(buffer.data(), len)) != 0)
            return false;
    }
    return ::ftruncate(fileFd, static_cast<off_t>(h.oldCount)) == 0 && saveSystemCalls().fsync(fileFd) == 0;
}

// A save killed after its reservation and before its first byte (or with
// its last new byte written but not its size) leaves its file whole but
// holding room past its end: a truncation to its own size gives it back.
void giveBackReserved(int fileFd)
{
    struct stat st {};
    if (::fstat(fileFd, &st) != 0 || st.st_blksize <= 0)
        return;
    const auto block = static_cast<unsigned long long>(st.st_blksize);
    const auto needed = (static_cast<unsigned long long>(st.st_size) + block - 1) / block * block;
    if (static_cast<unsigned long long>(st.st_blocks) * 512 > needed)
        (void)::ftruncate(fileFd, st.st_size);
}

// Tells the player that the file opened as `file` is half-written and which
// copy holds its old bytes.
void tellHalfWritten(const std::string& file, const std::string& copyPath)
{
    notify(file, copyPath,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i " +
               "återställningskopian " + quoted(copyPath) + ".",
           true);
}

// Tells the player that the file opened as `file` may be half-written: a
// note says that a save of it kept its old bytes in a copy, in a folder that
// cannot be reached now (renamed, gone or not readable).
void tellUnreachable(const std::string& file, const std::string& folder, const std::string& copy)
{
    notify(file, folder + "/" + copy,
           "Filen " + quoted(file) + " kan vara ofullständigt sparad. Dess tidigare innehåll finns i " +
               "återställningskopian " + quoted(copy) + " i mappen " + quoted(folder) + ", som inte kan nås nu.",
           true);
}

// Whether the file at openedAs is the very file of the copy (device, inode
// and birth time) and holds part old, part new bytes of it.
bool isHalfWritten(const std::string& openedAs, int copyFd, const Header& h)
{
    FdGuard f(::open(openedAs.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    return f.get() >= 0 && ::fstat(f.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == h.device &&
           st.st_ino == h.inode && birthOf(f.get()) == std::make_pair(h.birthSec, h.birthNsec) &&
           stateOf(f.get(), copyFd, h) == State::Mixed;
}

void forgetEntry(const Header& h, const std::string& copyName);

// What became of a recovery copy that was looked at.
enum class CopyOutcome {
    NotOurs,  // no copy this version made, or a copy of another file
    Kept,     // its save still runs, or it cannot be dealt with now: tried again later
    Left,     // it matches no file as it is now: it stays, and the player is told
    Used,     // written back, or its file is whole: removed
};

// Whether another save holds the file's lock now; None where the file system
// keeps no locks.
enum class LockNow { Taken, Busy, None };
LockNow lockNow(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int r;
    do
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return LockNow::Taken;
    return errno == EAGAIN || errno == EACCES ? LockNow::Busy : LockNow::None;
}

// One recovery copy in the folder dirFd (at folderPath): written back into
// its file, dropped when the file is whole, or left. `only`, when set, is
// the file being opened: copies of other files are not looked at then.
// `openedAs`, when set, is the name through which that file is opened: a
// half-written file there whose old bytes cannot be put back now is told of.
CopyOutcome handleCopy(int dirFd, const struct stat& folder, const std::string& folderPath, const std::string& copyName,
                       std::uintmax_t maxBytes, const struct stat* only, const std::string* openedAs = nullptr)
{
    // Decided on what was opened: the very file the name showed, ours alone.
    struct stat named {};
    if (!isOwnPlainFile(dirFd, copyName.c_str(), named))
        return CopyOutcome::NotOurs;
    FdGuard c(saveSystemCalls().openat(dirFd, copyName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (c.get() < 0)
        return CopyOutcome::Kept;
    struct stat cs {};
    if (::fstat(c.get(), &cs) != 0 || cs.st_dev != named.st_dev || cs.st_ino != named.st_ino || !isOwnOnlyFile(cs))
        return CopyOutcome::NotOurs;
    std::string head(std::min<std::size_t>(kMaxHeaderBytes, static_cast<std::size_t>(cs.st_size)), '\0');
    if (!readAt(c.get(), head.data(), head.size(), 0))
        return CopyOutcome::Kept;
    const std::optional<Header> h = parseHeader(head);
    if (!h) {
        // Not a copy this version made: nothing to match it with, so it
        // stays. One of an older version is told of at the sweep, or when
        // the file its name points at is opened.
        const auto older = olderCopyName(copyName);
        if (older && (!only || (older->device == static_cast<unsigned long long>(only->st_dev) &&
                                older->inode == static_cast<unsigned long long>(only->st_ino))))
            tellOlderLeft(folderPath, copyName);
        return CopyOutcome::NotOurs;
    }
    if (only && !(h->device == only->st_dev && h->inode == only->st_ino)) {
        // A copy of another file, unless it names the opened file's name.
        return CopyOutcome::NotOurs;
    }
    const std::string copyPath = folderPath + "/" + copyName;
    // Its old bytes do not go back now: a file being opened that shows part
    // of its new bytes is told of first.
    const auto kept = [&] {
        if (openedAs && isHalfWritten(*openedAs, c.get(), *h))
            tellHalfWritten(*openedAs, copyPath);
        return CopyOutcome::Kept;
    };
    // It matches no file it may be written into: it stays, and the player is
    // told (where the file opened is half-written, of that).
    const auto left = [&] {
        if (openedAs && isHalfWritten(*openedAs, c.get(), *h))
            tellHalfWritten(*openedAs, copyPath);
        else
            tellLeft(folderPath, copyName, h->name);
        return CopyOutcome::Left;
    };
    const Liveness writer = writerState(h->writer, cs.st_mtime);
    if (writer == Liveness::Running)
        return kept();  // a save still running
    const bool whole = h->oldCount <= kLargestRestorable && h->newCount <= kLargestRestorable &&
                       static_cast<std::uintmax_t>(cs.st_size) == h->size + h->oldCount + h->newCount;
    if (!whole || folder.st_dev != h->folderDevice || folder.st_ino != h->folderInode)
        return left();
    if (h->oldCount > maxBytes)
        return kept();  // more than this reader takes: the next save in the folder puts it back
    FdGuard t(::openat(dirFd, h->name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (t.get() < 0 && errno != ENOENT && errno != ELOOP)
        return kept();  // not writable now (its permissions, the disk): tried again later
    struct stat ts {};
    if (t.get() < 0 || ::fstat(t.get(), &ts) != 0 || !S_ISREG(ts.st_mode) || ts.st_dev != h->device ||
        ts.st_ino != h->inode || birthOf(t.get()) != std::make_pair(h->birthSec, h->birthNsec)) {
        // Its own folder no longer leads to the file: the copy is never
        // written through another name.
        return left();
    }
    // The save that kept the copy held the file's lock until the copy went:
    // another save of the file runs now, or, where the writer could not be
    // looked up, the lock shows whether it still runs.
    switch (lockNow(t.get())) {
    case LockNow::Busy:
        return kept();
    case LockNow::None:
        if (writer == Liveness::Unsure && !dayOld(cs.st_mtime))
            return kept();
        break;
    case LockNow::Taken:
        break;
    }
    switch (stateOf(t.get(), c.get(), *h)) {
    case State::Foreign:
        return left();
    case State::Mixed:
        if (!writeOldBack(t.get(), c.get(), *h))
            return kept();  // tried again at the next open or save
        break;
    case State::Old:
    case State::New:
        // Whole already; its bytes go to the disk before the copy goes.
        giveBackReserved(t.get());
        if (saveSystemCalls().fsync(t.get()) != 0)
            return kept();
        break;
    }
    removeIfSame(dirFd, copyName, cs);
    syncFolderFd(dirFd);
    forgetEntry(*h, copyName);
    return CopyOutcome::Used;
}

struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
};

std::vector<std::string> namesIn(DIR* d)
{
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        names.emplace_back(e->d_name);
    return names;
}

bool isCopyName(const std::string& n) { return n.rfind(kRecoveryPrefix, 0) == 0; }

// ---- where a copy lies, for a file opened through a name in another folder ----
//
// An in-place save notes its copy in the data folder under the file's
// device, inode and birth time: ".sitrel-copy-<device>-<inode>-<sec>-<nsec>",
// one line "SITREL-COPY 1 <computer> <device> <inode> <sec> <nsec> <folder>
// <copy>" (folder and copy name in hex). The entry only points: whether the
// copy is written back is decided by the copy's own checks, in its folder.

constexpr std::string_view kEntryPrefix = ".sitrel-copy-";
constexpr std::string_view kEntryMagic = "SITREL-COPY 1 ";
// The line holds a folder path of up to 4,096 bytes in hex and little more.
constexpr std::size_t kMaxEntryBytes = 3 * 4096;

struct FileKey {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long birthSec = 0;
    unsigned long long birthNsec = 0;
    bool operator==(const FileKey&) const = default;
};

struct Entry {
    std::string computer;
    FileKey key;
    std::string folder;  // absolute
    std::string copy;    // the copy's name in it
};

FileKey keyOf(const struct stat& st, std::pair<long long, unsigned> birth)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(birth.first), birth.second};
}

// This computer across boots (/etc/machine-id), or this boot where it has
// none: an entry of a computer that shares the data folder points at
// folders as that computer sees them, so it is not followed here.
const std::string& computerId()
{
    static const std::string id = [] {
        std::string out;
        FdGuard f(::open("/etc/machine-id", O_RDONLY | O_CLOEXEC));
        char buffer[64];
        const ssize_t n = f.get() < 0 ? -1 : ::read(f.get(), buffer, sizeof buffer);
        for (ssize_t i = 0; i < n && out.size() < 32 && isHex(buffer[i]); ++i)
            out += buffer[i];
        return out.size() == 32 ? out : bootId();
    }();
    return id;
}

// The data folder without its closing "/"; empty when there is none to name.
std::string dataFolder()
{
    std::string d = dataFolderPath();
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d.empty() || d[0] != '/' ? std::string() : d;
}

std::string entryName(const FileKey& k)
{
    return std::string(kEntryPrefix) + std::to_string(k.device) + "-" + std::to_string(k.inode) + "-" +
           std::to_string(k.birthSec) + "-" + std::to_string(k.birthNsec);
}

std::optional<Entry> parseEntry(std::string_view s)
{
    if (s.size() > kMaxEntryBytes || s.empty() || s.back() != '\n' || s.substr(0, kEntryMagic.size()) != kEntryMagic)
        return std::nullopt;
    std::string_view l = s.substr(kEntryMagic.size(), s.size() - kEntryMagic.size() - 1);
    Entry e;
    auto computer = takeMachine(l);
    if (!computer || !takeChar(l, ' '))
        return std::nullopt;
    e.computer = std::move(*computer);
    for (unsigned long long* v : {&e.key.device, &e.key.inode, &e.key.birthSec, &e.key.birthNsec}) {
        const auto got = takeNumber<unsigned long long>(l);
        if (!got || !takeChar(l, ' '))
            return std::nullopt;
        *v = *got;
    }
    const auto blank = l.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    auto folder = bytesOfHex(l.substr(0, blank));
    auto copy = bytesOfHex(l.substr(blank + 1));
    if (!folder || folder->empty() || (*folder)[0] != '/' || folder->size() > 4096 ||
        folder->find('\0') != std::string::npos)
        return std::nullopt;
    if (!copy || copy->size() > 255 || copy->rfind(kRecoveryPrefix, 0) != 0 || copy->find('/') != std::string::npos ||
        copy->find('\0') != std::string::npos)
        return std::nullopt;
    e.folder = std::move(*folder);
    e.copy = std::move(*copy);
    return e;
}

// The entry at path when it is a plain file of this user with no other name
// within its bound, of this computer; none otherwise.
std::optional<Entry> readEntry(const std::string& path)
{
    FdGuard f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !isOwnOnlyFile(st) ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxEntryBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (!readAt(f.get(), bytes.data(), bytes.size(), 0))
        return std::nullopt;
    std::optional<Entry> e = parseEntry(bytes);
    if (!e || e->computer != computerId())
        return std::nullopt;
    return e;
}

void removeEntry(const std::string& path)
{
    saveSystemCalls().unlink(path.c_str());
    syncFolder(folderOf(path));
}

// Notes where the copy of the file lies, the way a save writes (a synced
// temporary renamed over the entry). The entry's path in `path`, and 0; or
// the errno of the failure where the data folder is missing or cannot be
// written.
int writeEntry(const FileKey& key, const std::string& folder, const std::string& copy, std::string& path)
{
    const std::string data = dataFolder();
    if (data.empty())
        return ENOENT;
    const std::string line = std::string(kEntryMagic) + computerId() + " " + std::to_string(key.device) + " " +
                             std::to_string(key.inode) + " " + std::to_string(key.birthSec) + " " +
                             std::to_string(key.birthNsec) + " " + hexOf(folder) + " " + hexOf(copy) + "\n";
    std::string tmp = saveTempPattern(data);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return errno;
    // Its bytes are written with the plain write, like a copy's.
    SaveSystemCalls& calls = saveSystemCalls();
    int err = writeAll(fd, line);
    if (err == 0 && calls.fsync(fd) != 0)
        err = errno;
    if (calls.close(fd) != 0 && err == 0)
        err = errno;
    const std::string entry = data + "/" + entryName(key);
    if (err == 0 && calls.rename(tmp.c_str(), entry.c_str()) != 0)
        err = errno;
    if (err != 0) {
        calls.unlink(tmp.c_str());
        return err;
    }
    syncFolder(data);
    path = entry;
    return 0;
}

// Whether every name of the open file lies in folder: a copy beside it is
// then found whichever name opens it, without a note.
bool allNamesIn(const std::string& folder, int fileFd)
{
    struct stat st {};
    std::unique_ptr<DIR, CloseDir> d(::opendir(folder.c_str()));
    if (!d || ::fstat(fileFd, &st) != 0)
        return false;
    const int dirFd = ::dirfd(d.get());
    nlink_t found = 0;
    while (const dirent* e = ::readdir(d.get())) {
        struct stat named {};
        if (e->d_ino == st.st_ino && ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            ++found;
    }
    return found >= st.st_nlink;
}

// The copy has been used: its entry, when it still points at it, goes.
void forgetEntry(const Header& h, const std::string& copyName)
{
    const std::string data = dataFolder();
    if (data.empty())
        return;
    const std::string path =
        data + "/" +
        entryName({static_cast<unsigned long long>(h.device), static_cast<unsigned long long>(h.inode),
                   static_cast<unsigned long long>(h.birthSec), h.birthNsec});
    if (const auto e = readEntry(path); e && e->copy == copyName)
        removeEntry(path);
}

// Looks at the copy an entry points at. An entry whose copy is gone, or
// which points at no copy of its file, goes. One whose folder cannot be
// reached (renamed, removed, not readable, not mounted) stays, since the
// copy may lie there still: the file opened through another name is told of,
// and a later save of the file in place replaces the note.
void followEntry(const Entry& e, const std::string& entryPath, std::uintmax_t maxBytes, const struct stat* only,
                 const std::string* openedAs)
{
    const auto unreachable = [&] {
        if (openedAs)
            tellUnreachable(*openedAs, e.folder, e.copy);
    };
    std::unique_ptr<DIR, CloseDir> d(::opendir(e.folder.c_str()));
    if (!d)
        return unreachable();
    const int dirFd = ::dirfd(d.get());
    struct stat fst {};
    struct stat cs {};
    if (::fstat(dirFd, &fst) != 0)
        return unreachable();
    if (::fstatat(dirFd, e.copy.c_str(), &cs, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            removeEntry(entryPath);
        else
            unreachable();
        return;
    }
    if (handleCopy(dirFd, fst, e.folder, e.copy, maxBytes, only, openedAs) == CopyOutcome::NotOurs)
        removeEntry(entryPath);
}

bool isEntryName(const std::string& n) { return n.rfind(kEntryPrefix, 0) == 0; }

}  // namespace

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void syncFolder(const std::string& folder)
{
    FdGuard d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    syncFolderFd(d.get());
}

WriterCheck& writerCheck() { return g_writerCheck; }

void setLeftoverNotice(LeftoverNotice receiver) { g_notice = receiver; }

LeftoverNoticeCatch::LeftoverNoticeCatch() : m_outer(g_catch) { g_catch = this; }

LeftoverNoticeCatch::~LeftoverNoticeCatch() { g_catch = m_outer; }

void LeftoverNoticeCatch::add(const std::string& text, bool halfWritten)
{
    m_texts.push_back(text);
    if (halfWritten)
        m_halfWritten.push_back(text);
}

std::string saveTempPattern(const std::string& folder)
{
    const Writer me = self();
    return folder + "/" + std::string(kSaveTempPrefix) + me.machine + "-" + me.space + "-" + std::to_string(me.pid) +
           "-" + std::to_string(me.start) + "-XXXXXX";
}

void setSaveWaitHooks(const SaveWaitHooks& hooks) { g_waitHooks = hooks; }

bool lockForSave(int fd, int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool waiting = false;
    bool locked = false;
    for (;;) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0 || (errno != EAGAIN && errno != EACCES && errno != EINTR)) {
            locked = true;  // taken, or a file system without locks: nothing to wait for
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        if (!waiting && g_waitHooks.begin)
            g_waitHooks.begin();
        waiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (g_waitHooks.step && g_waitHooks.step())
            break;  // the player asked to stop waiting
    }
    if (waiting && g_waitHooks.end)
        g_waitHooks.end(locked);
    return locked;
}

void clearInterruptedSaves(const std::string& folder)
{
    std::unique_ptr<DIR, CloseDir> d(::opendir(folder.c_str()));
    if (!d)
        return;
    const int dirFd = ::dirfd(d.get());
    struct stat fst {};
    if (::fstat(dirFd, &fst) != 0)
        return;
    const std::vector<std::string> names = namesIn(d.get());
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
    for (const std::string& n : names)
        if (isCopyName(n))
            handleCopy(dirFd, fst, folder, n, kLargestRestorable, nullptr);
    // The data folder's entries lead to copies anywhere: the sweep there at
    // start-up clears what saves killed in any folder left.
    for (const std::string& n : names) {
        if (!isEntryName(n))
            continue;
        const std::string path = folder + "/" + n;
        if (const auto e = readEntry(path); e && path.substr(path.find_last_of('/') + 1) == entryName(e->key))
            followEntry(*e, path, kLargestRestorable, nullptr, nullptr);
    }
}

void restoreInterruptedSave(const std::string& path, std::uintmax_t maxBytes)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return;
    const std::string folder = folderOf(real.get());
    std::unique_ptr<DIR, CloseDir> d(::opendir(folder.c_str()));
    if (!d)
        return;
    const int dirFd = ::dirfd(d.get());
    struct stat fst {};
    if (::fstat(dirFd, &fst) != 0)
        return;
    // The usual case costs one pass over the names: no copy, nothing to do.
    for (const std::string& n : namesIn(d.get()))
        if (isCopyName(n))
            handleCopy(dirFd, fst, folder, n, maxBytes, &st, &path);
    restoreThroughEntry(path, maxBytes);
}

void restoreThroughEntry(const std::string& path, std::uintmax_t maxBytes)
{
    FdGuard f(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const std::string data = dataFolder();
    if (data.empty())
        return;
    const FileKey key = keyOf(st, birthOf(f.get()));
    const std::string entry = data + "/" + entryName(key);
    // The usual case costs one failed open: no entry, nothing to do.
    if (const auto e = readEntry(entry); e && e->key == key)
        followEntry(*e, entry, maxBytes, &st, &path);
}

std::string InPlaceRecovery::keep(const std::string& folder, const std::string& name, int fileFd, const struct stat& st,
                                  std::string_view oldBytes, std::string_view newBytes)
{
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0)
        return systemReason(errno);
    std::string tmp = saveTempPattern(folder);
    const int fd = ::mkstemp(tmp.data());  // only the user may read it, like a file of 0600
    if (fd < 0)
        return systemReason(errno);
    const std::string header = headerLine(self(), fst, st, birthOf(fileFd), oldBytes.size(), newBytes.size(), name);
    int err = writeAll(fd, header);
    if (err == 0)
        err = writeAll(fd, oldBytes);
    if (err == 0)
        err = writeAll(fd, newBytes);
    if (err == 0 && saveSystemCalls().fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // Only a whole copy gets its name, one nobody can guess or take first:
    // a name already there is never replaced.
    std::string path;
    for (int attempt = 0; err == 0 && path.empty(); ++attempt) {
        unsigned char random[16];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            err = errno ? errno : EIO;
            break;
        }
        const std::string candidate = folder + "/" + std::string(kRecoveryPrefix) +
                                      std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
                                      std::to_string(static_cast<unsigned long long>(st.st_ino)) + "-" +
                                      hexOf(std::string_view(reinterpret_cast<const char*>(random), sizeof random));
        if (saveSystemCalls().link(tmp.c_str(), candidate.c_str()) == 0)
            path = candidate;
        else if (errno != EEXIST || attempt == 8)
            err = errno;
    }
    saveSystemCalls().unlink(tmp.c_str());
    if (err != 0)
        return systemReason(err);
    syncFolder(folder);
    m_folder = folder;
    m_path = path;
    // Found from any name of the file, in any folder. Where the note cannot
    // be written and the file has a name in another folder, a save killed
    // half-way would show the file half-written through that name without a
    // word: the save is refused before a byte changes.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    const int noteErr =
        real ? writeEntry(keyOf(st, birthOf(fileFd)), real.get(), path.substr(path.find_last_of('/') + 1), m_entry)
             : errno;
    if (noteErr != 0 && !allNamesIn(folder, fileFd)) {
        drop();
        return std::string(kNoNoteReason) + " " + systemReason(noteErr);
    }
    return {};
}

void InPlaceRecovery::drop()
{
    if (m_path.empty())
        return;
    saveSystemCalls().unlink(m_path.c_str());
    syncFolder(m_folder);
    m_path.clear();
    if (!m_entry.empty())
        removeEntry(m_entry);
    m_entry.clear();
}

}  // namespace sitrel::platform
