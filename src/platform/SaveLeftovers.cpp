#include "platform/SaveLeftovers.h"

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
// writer, the folder, the file, the name and the two byte counts.
constexpr std::string_view kRecoveryMagic = "SITREL-RESTORE 2 ";
constexpr std::size_t kMaxHeaderBytes = 4096;
constexpr std::size_t kChunk = 1 << 16;
// Copies are never larger than the largest file the program reads; a sweep
// knows no reader, so it takes this bound.
constexpr std::uintmax_t kLargestRestorable = 64ull * 1024 * 1024;

struct Writer {
    std::string machine;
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

// The start time of a running process in clock ticks since boot (field 22
// of /proc/<pid>/stat); none when there is no such process, or only its
// remains (a zombie).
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
    return takeNumber<unsigned long long>(s);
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

bool processAlive(long pid, unsigned long long start)
{
    const auto s = startTimeOf(pid);
    return s && *s == start;
}

WriterCheck g_writerCheck{&bootId, &processAlive};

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
    return {g_writerCheck.machine(), cachedPid, cachedStart};
}

// May what this writer left be cleared now? A writer of this machine when it
// is gone; one of another machine (or of a machine that cannot tell) only
// once its file is a day old.
bool writerGone(const Writer& w, time_t modified)
{
    const std::string here = g_writerCheck.machine();
    if (w.machine == here && here != kUnknownMachine)
        return !g_writerCheck.alive(w.pid, w.start);
    return ::time(nullptr) - modified > kForeignLeftoverSeconds;
}

// The writer of ".sitrel-save-<machine>-<pid>-<start>-XXXXXX".
std::optional<Writer> writerOfTemp(std::string_view name)
{
    if (name.substr(0, kSaveTempPrefix.size()) != kSaveTempPrefix)
        return std::nullopt;
    name.remove_prefix(kSaveTempPrefix.size());
    auto machine = takeMachine(name);
    if (!machine || !takeChar(name, '-'))
        return std::nullopt;
    const auto pid = takeNumber<long>(name);
    if (!pid || !takeChar(name, '-'))
        return std::nullopt;
    const auto start = takeNumber<unsigned long long>(name);
    if (!start || !takeChar(name, '-') || name.size() != 6 || !std::all_of(name.begin(), name.end(), isAlnum))
        return std::nullopt;
    return Writer{std::move(*machine), *pid, *start};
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
    if (end == std::string_view::npos || s.substr(0, kRecoveryMagic.size()) != kRecoveryMagic)
        return std::nullopt;
    Header h;
    h.size = end + 1;
    std::string_view l = s.substr(kRecoveryMagic.size(), end - kRecoveryMagic.size());
    auto machine = takeMachine(l);
    if (!machine || !takeChar(l, ' '))
        return std::nullopt;
    h.writer.machine = std::move(*machine);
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
    h += w.machine + " " + std::to_string(w.pid) + " " + std::to_string(w.start);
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

// Whether the player has not yet been told of this copy in this run.
bool firstTelling(const std::string& folder, const std::string& copy)
{
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    return told.insert(folder + "/" + copy).second;
}

// Tells the player once per copy (and run) that it was left.
void tellLeft(const std::string& folder, const std::string& copy, const std::string& file)
{
    if (!firstTelling(folder, copy))
        return;
    if (g_notice)
        g_notice("Återställningskopian " + copy + " i mappen " + folder + " hör till filen " + file +
                 " men stämmer inte med filen som den är nu, så den har lämnats kvar orörd.");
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
    if (!firstTelling(folder, copy))
        return;
    if (g_notice)
        g_notice("Återställningskopian " + folder + "/" + copy +
                 " är gjord av en äldre version av programmet och anger inte vilken fil den hör till, så den har "
                 "lämnats kvar orörd.");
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

// One recovery copy in the folder dirFd (at folderPath): written back into
// its file, dropped when the file is whole, or left. `only`, when set, is
// the file being opened: copies of other files are not looked at then.
void handleCopy(int dirFd, const struct stat& folder, const std::string& folderPath, const std::string& copyName,
                std::uintmax_t maxBytes, const struct stat* only)
{
    struct stat cs {};
    if (!isOwnPlainFile(dirFd, copyName.c_str(), cs))
        return;
    FdGuard c(::openat(dirFd, copyName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (c.get() < 0)
        return;
    std::string head(std::min<std::size_t>(kMaxHeaderBytes, static_cast<std::size_t>(cs.st_size)), '\0');
    if (!readAt(c.get(), head.data(), head.size(), 0))
        return;
    const std::optional<Header> h = parseHeader(head);
    if (!h) {
        // Not a copy this version made: nothing to match it with, so it
        // stays. One of an older version is told of at the sweep, or when
        // the file its name points at is opened.
        const auto older = olderCopyName(copyName);
        if (older && (!only || (older->device == static_cast<unsigned long long>(only->st_dev) &&
                                older->inode == static_cast<unsigned long long>(only->st_ino))))
            tellOlderLeft(folderPath, copyName);
        return;
    }
    if (only && !(h->device == only->st_dev && h->inode == only->st_ino)) {
        // A copy of another file, unless it names the opened file's name.
        return;
    }
    if (!writerGone(h->writer, cs.st_mtime))
        return;  // a save still running
    const std::string copyPath = folderPath + "/" + copyName;
    const bool whole = h->oldCount <= kLargestRestorable && h->newCount <= kLargestRestorable &&
                       static_cast<std::uintmax_t>(cs.st_size) == h->size + h->oldCount + h->newCount;
    if (!whole || h->oldCount > maxBytes || folder.st_dev != h->folderDevice || folder.st_ino != h->folderInode) {
        tellLeft(folderPath, copyName, h->name);
        return;
    }
    FdGuard t(::openat(dirFd, h->name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (t.get() < 0 && errno != ENOENT && errno != ELOOP)
        return;  // not writable now (its permissions, the disk): tried again later
    struct stat ts {};
    if (t.get() < 0 || ::fstat(t.get(), &ts) != 0 || !S_ISREG(ts.st_mode) || ts.st_dev != h->device ||
        ts.st_ino != h->inode || birthOf(t.get()) != std::make_pair(h->birthSec, h->birthNsec)) {
        tellLeft(folderPath, copyName, h->name);
        return;
    }
    if (!lockForSave(t.get(), 0))
        return;  // another save of the file runs now
    switch (stateOf(t.get(), c.get(), *h)) {
    case State::Foreign:
        tellLeft(folderPath, copyName, h->name);
        return;
    case State::Mixed:
        if (!writeOldBack(t.get(), c.get(), *h))
            return;  // tried again at the next open or save
        break;
    case State::Old:
    case State::New:
        // Whole already; its bytes go to the disk before the copy goes.
        if (saveSystemCalls().fsync(t.get()) != 0)
            return;
        break;
    }
    saveSystemCalls().unlink(copyPath.c_str());
    syncFolderFd(dirFd);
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

std::string saveTempPattern(const std::string& folder)
{
    const Writer me = self();
    return folder + "/" + std::string(kSaveTempPrefix) + me.machine + "-" + std::to_string(me.pid) + "-" +
           std::to_string(me.start) + "-XXXXXX";
}

bool lockForSave(int fd, int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return true;  // a file system without locks: nothing to wait for
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
                saveSystemCalls().unlink((folder + "/" + n).c_str());
        } else if (isOlderTemp(n)) {
            if (isOwnPlainFile(dirFd, n.c_str(), st) && writerGone(Writer{}, st.st_mtime))
                saveSystemCalls().unlink((folder + "/" + n).c_str());
        }
    }
    for (const std::string& n : names)
        if (isCopyName(n))
            handleCopy(dirFd, fst, folder, n, kLargestRestorable, nullptr);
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
            handleCopy(dirFd, fst, folder, n, maxBytes, &st);
}

int InPlaceRecovery::keep(const std::string& folder, const std::string& name, int fileFd, const struct stat& st,
                          std::string_view oldBytes, std::string_view newBytes)
{
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0)
        return errno;
    std::string tmp = saveTempPattern(folder);
    const int fd = ::mkstemp(tmp.data());  // only the user may read it, like a file of 0600
    if (fd < 0)
        return errno;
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
        return err;
    syncFolder(folder);
    m_folder = folder;
    m_path = path;
    return 0;
}

void InPlaceRecovery::drop()
{
    if (m_path.empty())
        return;
    saveSystemCalls().unlink(m_path.c_str());
    syncFolder(m_folder);
    m_path.clear();
}

}  // namespace sitrel::platform
