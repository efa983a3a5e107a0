#include "platform/SaveLeftovers.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

#include "platform/TextFile.h"

namespace sitrel::platform {

namespace {

constexpr std::string_view kRecoveryPrefix = ".sitrel-restore-";
// The first line of a recovery copy: the magic, the writer and the number of
// old bytes that follow.
constexpr std::string_view kRecoveryMagic = "SITREL-RESTORE ";

struct Writer {
    long pid = 0;
    unsigned long long start = 0;
};

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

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

// The start time of a running process in clock ticks since boot (field 22
// of /proc/<pid>/stat); none when there is no such process, or only its
// remains (a zombie).
std::optional<unsigned long long> startTimeOf(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FdCloser f{::open(path, O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0)
        return std::nullopt;
    char buffer[4096];
    ssize_t n;
    do
        n = ::read(f.fd, buffer, sizeof buffer);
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

Writer self()
{
    static Writer cached;
    const long pid = ::getpid();
    if (cached.pid != pid)  // the first call, or a child after fork
        cached = {pid, startTimeOf(pid).value_or(0)};
    return cached;
}

bool isAlive(const Writer& w)
{
    const auto start = startTimeOf(w.pid);
    return start && *start == w.start;
}

// ".sitrel-save-XXXXXX", the form of older versions, which names no writer.
bool isUnnamedTemp(std::string_view name)
{
    if (name.size() != kSaveTempPrefix.size() + 6 || name.substr(0, kSaveTempPrefix.size()) != kSaveTempPrefix)
        return false;
    for (const char c : name.substr(kSaveTempPrefix.size()))
        if (!isAlnum(c))
            return false;
    return true;
}

// The writer of ".sitrel-save-<pid>-<start>-XXXXXX".
std::optional<Writer> writerOfTemp(std::string_view name)
{
    if (name.substr(0, kSaveTempPrefix.size()) != kSaveTempPrefix)
        return std::nullopt;
    name.remove_prefix(kSaveTempPrefix.size());
    const auto pid = takeNumber<long>(name);
    if (!pid || !takeChar(name, '-'))
        return std::nullopt;
    const auto start = takeNumber<unsigned long long>(name);
    if (!start || !takeChar(name, '-') || name.size() != 6)
        return std::nullopt;
    for (const char c : name)
        if (!isAlnum(c))
            return std::nullopt;
    return Writer{*pid, *start};
}

struct RecoveryId {
    dev_t device;
    ino_t inode;
};

// The file of ".sitrel-restore-<device>-<inode>".
std::optional<RecoveryId> fileOfRecovery(std::string_view name)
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
    return RecoveryId{static_cast<dev_t>(*device), static_cast<ino_t>(*inode)};
}

// An entry of ours: a plain file (not a link) owned by this user.
bool isOwnPlainFile(int dirFd, const char* name, struct stat& st)
{
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

int writeAllPlain(int fd, std::string_view bytes, off_t at)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void syncFolderFd(int dirFd)
{
    if (dirFd >= 0)
        ::fsync(dirFd);
}

// The first line of a recovery copy, "SITREL-RESTORE <pid> <start> <count>",
// and the old bytes after it; valid when the line is whole and the count
// matches.
struct RecoveryHeader {
    bool valid = false;
    Writer writer;
    std::string_view old;
};

RecoveryHeader readHeader(std::string_view copy)
{
    RecoveryHeader h;
    const auto end = copy.find('\n');
    if (end == std::string_view::npos || copy.substr(0, kRecoveryMagic.size()) != kRecoveryMagic)
        return h;
    std::string_view line = copy.substr(kRecoveryMagic.size(), end - kRecoveryMagic.size());
    h.old = copy.substr(end + 1);
    const auto pid = takeNumber<long>(line);
    if (!pid || !takeChar(line, ' '))
        return h;
    const auto start = takeNumber<unsigned long long>(line);
    if (!start || !takeChar(line, ' '))
        return h;
    const auto count = takeNumber<unsigned long long>(line);
    h.writer = {*pid, *start};
    h.valid = count && line.empty() && *count == h.old.size();
    return h;
}

enum class WriteBack { Done, Kept };

// Writes the recovery copy `recoveryName` back into `targetName` (both in
// the folder dirFd), which must still be the file the copy was made of, and
// removes the copy. A copy that is damaged or whose file is gone is removed
// alone; one whose writer still runs stays.
WriteBack writeBack(int dirFd, const char* targetName, const char* recoveryName, const RecoveryId& id)
{
    struct stat rs {};
    if (!isOwnPlainFile(dirFd, recoveryName, rs))
        return WriteBack::Kept;
    std::string copy;
    {
        FdCloser r{::openat(dirFd, recoveryName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        if (r.fd < 0)
            return WriteBack::Kept;
        copy.resize(static_cast<std::size_t>(rs.st_size));
        std::size_t got = 0;
        while (got < copy.size()) {
            const ssize_t n = ::pread(r.fd, copy.data() + got, copy.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return WriteBack::Kept;
            got += static_cast<std::size_t>(n);
        }
    }
    const RecoveryHeader h = readHeader(copy);
    if (h.valid && isAlive(h.writer))
        return WriteBack::Kept;  // a save in progress
    // A copy that is not whole was not made by a save (those name it only
    // once it is whole), and one whose file is gone has nothing to go back
    // into: either is removed alone.
    if (h.valid && targetName) {
        FdCloser t{::openat(dirFd, targetName, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        struct stat ts {};
        if (t.fd < 0 || ::fstat(t.fd, &ts) != 0 || !S_ISREG(ts.st_mode) || ts.st_dev != id.device ||
            ts.st_ino != id.inode)
            return WriteBack::Kept;  // tried again at the next open or save
        if (writeAllPlain(t.fd, h.old, 0) != 0 || ::ftruncate(t.fd, static_cast<off_t>(h.old.size())) != 0 ||
            ::fsync(t.fd) != 0)
            return WriteBack::Kept;
        ::unlinkat(dirFd, recoveryName, 0);
        syncFolderFd(dirFd);
        return WriteBack::Done;
    }
    ::unlinkat(dirFd, recoveryName, 0);
    syncFolderFd(dirFd);
    return WriteBack::Kept;
}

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
    FdCloser d{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    syncFolderFd(d.fd);  // makes a rename or removal last; a failure here loses nothing
}

std::string saveTempPattern(const std::string& folder)
{
    const Writer me = self();
    return folder + "/" + std::string(kSaveTempPrefix) + std::to_string(me.pid) + "-" + std::to_string(me.start) +
           "-XXXXXX";
}

std::string recoveryCopyName(dev_t device, ino_t inode)
{
    return std::string(kRecoveryPrefix) + std::to_string(static_cast<unsigned long long>(device)) + "-" +
           std::to_string(static_cast<unsigned long long>(inode));
}

void clearInterruptedSaves(const std::string& folder)
{
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> d(::opendir(folder.c_str()));
    if (!d)
        return;
    const int dirFd = ::dirfd(d.get());
    struct Entry {
        std::string name;
        ino_t inode;
    };
    std::vector<Entry> entries;
    while (const dirent* e = ::readdir(d.get()))
        entries.push_back({e->d_name, e->d_ino});

    const time_t now = ::time(nullptr);
    for (const Entry& e : entries) {
        struct stat st {};
        if (isUnnamedTemp(e.name)) {
            // No writer to ask: one an hour old belongs to no save still running.
            if (isOwnPlainFile(dirFd, e.name.c_str(), st) && now - st.st_mtime > 3600)
                ::unlinkat(dirFd, e.name.c_str(), 0);
        } else if (const auto writer = writerOfTemp(e.name)) {
            if (isOwnPlainFile(dirFd, e.name.c_str(), st) && !isAlive(*writer))
                ::unlinkat(dirFd, e.name.c_str(), 0);
        }
    }
    for (const Entry& e : entries) {
        const auto id = fileOfRecovery(e.name);
        if (!id)
            continue;
        const char* target = nullptr;
        for (const Entry& t : entries) {
            struct stat ts {};
            if (t.inode == id->inode && ::fstatat(dirFd, t.name.c_str(), &ts, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(ts.st_mode) && ts.st_dev == id->device && ts.st_ino == id->inode) {
                target = t.name.c_str();
                break;
            }
        }
        writeBack(dirFd, target, e.name.c_str(), *id);
    }
}

void restoreInterruptedSave(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return;
    const std::string file = real.get();
    FdCloser d{::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0)
        return;
    const std::string name = recoveryCopyName(st.st_dev, st.st_ino);
    struct stat rs {};
    if (::fstatat(d.fd, name.c_str(), &rs, AT_SYMLINK_NOFOLLOW) != 0)
        return;  // the usual case: nothing to do
    writeBack(d.fd, file.c_str() + file.find_last_of('/') + 1, name.c_str(), {st.st_dev, st.st_ino});
}

int InPlaceRecovery::keep(const std::string& folder, const struct stat& st, std::string_view oldBytes)
{
    std::string tmp = saveTempPattern(folder);
    const int fd = ::mkstemp(tmp.data());  // only the user may read it, like a file of 0600
    if (fd < 0)
        return errno;
    const Writer me = self();
    const std::string header = std::string(kRecoveryMagic) + std::to_string(me.pid) + " " + std::to_string(me.start) +
                               " " + std::to_string(oldBytes.size()) + "\n";
    int err = writeAllPlain(fd, header, 0);
    if (err == 0)
        err = writeAllPlain(fd, oldBytes, static_cast<off_t>(header.size()));
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    const std::string path = folder + "/" + recoveryCopyName(st.st_dev, st.st_ino);
    // Only a whole copy gets its name: a copy under that name is complete.
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return err;
    }
    syncFolder(folder);
    m_folder = folder;
    m_path = path;
    return 0;
}

void InPlaceRecovery::drop()
{
    if (m_path.empty())
        return;
    ::unlink(m_path.c_str());
    syncFolder(m_folder);
    m_path.clear();
}

}  // namespace sitrel::platform
