#include "platform/saves/SaveLock.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/SaveHooks.h"
#include "platform/saves/WriterIdentity.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sitrel::platform {

namespace {

constexpr std::string_view SlotPrefix = ".sitrel-lock-";

// An open-file-description lock call over the whole file through the seam
// (F_OFD_SETLK, or F_OFD_GETLK, which fills in the lock in the way);
// interrupted calls are made again.
int lockCall(int fd, int command, short type, struct flock& fl)
{
    fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    int r;
    do
        r = saveSystemCalls().lock(fd, command, &fl);
    while (r != 0 && errno == EINTR);
    return r;
}

bool busy(int err) { return err == EAGAIN || err == EACCES; }

// The write lock of a save slot, without waiting (not through the seam: the
// slot is no step of a save's bytes): 0, or the errno of the failure.
int lockSlot(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int r;
    do
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

enum class FileLock { Taken, ReadersOnly, Writer, None };

// The file's own write lock.
FileLock takeFileLock(int fd)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct flock fl {};
        if (lockCall(fd, F_OFD_SETLK, F_WRLCK, fl) == 0)
            return FileLock::Taken;
        if (!busy(errno))
            return FileLock::None;
        // Held by someone. A read lock is in the way only of write locks:
        // the lock that would keep one out is a write lock, a writer's.
        if (lockCall(fd, F_OFD_GETLK, F_RDLCK, fl) != 0)
            return FileLock::Writer;  // cannot tell: taken for a save's
        if (fl.l_type == F_UNLCK)
            return FileLock::ReadersOnly;
        if (fl.l_type == F_WRLCK)
            return FileLock::Writer;
    }
    return FileLock::Writer;
}

// The files whose save lock a save on this thread holds.
thread_local std::vector<std::pair<dev_t, ino_t>> t_held;

bool heldHere(const struct stat& file)
{
    for (const auto& [device, inode] : t_held)
        if (device == file.st_dev && inode == file.st_ino)
            return true;
    return false;
}

// The slot's name of the file in the data folder.
std::string slotNameOf(const struct stat& file)
{
    return std::string(SlotPrefix) + std::to_string(static_cast<unsigned long long>(file.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(file.st_ino));
}

// The data folder where it takes slots (the player's alone), open as a path
// only; none otherwise.
FdGuard slotFolder()
{
    DataFolderLook data = savesDataFolder();
    return std::move(data.opened);
}

// ---- the mark of a save on the file itself ----

// The marks are extended attributes in the user's space, named "user" and
// a temporary's name (platform/saves/WriterIdentity.h).
constexpr std::string_view MarkSpace = "user";
constexpr std::size_t MarkLetters = 6;

// Whether a name is a save's mark; the writer it names.
std::optional<Writer> writerOfMark(std::string_view name)
{
    if (name.substr(0, MarkSpace.size()) != MarkSpace)
        return std::nullopt;
    return writerOfTemp(name.substr(MarkSpace.size()));
}

// Marks the file open as fd as being saved by this process: the mark's
// name, or empty where the file takes no mark.
std::string markFile(int fd)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = std::string(MarkSpace) + saveTempName();
    unsigned char random[MarkLetters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return {};
    for (std::size_t i = 0; i < MarkLetters; ++i)
        name[name.size() - MarkLetters + i] = Letters[random[i] % (sizeof Letters - 1)];
    return saveSystemCalls().fsetxattr(fd, name.c_str(), "", 0, XATTR_CREATE) == 0 ? name : std::string();
}

// The names of the open file's extended attributes (none where they cannot
// be listed).
std::vector<std::string> attributesOf(int fd)
{
    std::vector<std::string> names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return names;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t n = ::flistxattr(fd, list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue;  // one more was set meanwhile
        if (n < 0)
            return names;
        list.resize(static_cast<std::size_t>(n));
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = std::min(list.find('\0', at), list.size());
            names.emplace_back(list.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
    return names;
}

// Whether the open file bears the mark of another save (not `own`) that may
// still run. A mark whose writer is gone is removed: one of this machine and
// namespace once its process is gone, another's once the file has not
// changed for a day.
bool markedByAnother(int fd, const std::string& own)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    bool marked = false;
    for (const std::string& name : attributesOf(fd)) {
        const std::optional<Writer> writer = writerOfMark(name);
        if (!writer || name == own)
            continue;
        if (writerGone(*writer, st.st_ctime))
            ::fremovexattr(fd, name.c_str());
        else
            marked = true;
    }
    return marked;
}

// Removes name in the folder open as dirFd while it still leads to `was`.
// Only the slot's holder removes its name, so nothing can take it between
// the look and the removal; both are made in the folder the slot was opened
// in, so a folder put in its place meanwhile, with another save's slot of
// the same name, keeps that slot. The look goes through the seam, where a
// test acts between the two; the removal does not (the slot is no step of a
// save's bytes).
void removeSlotName(int dirFd, const std::string& name, const struct stat& was)
{
    struct stat now {};
    if (saveSystemCalls().fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == was.st_dev &&
        now.st_ino == was.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
}

}  // namespace

SaveLock::SaveLock(SaveLock&& other) noexcept
    : m_marked(std::move(other.m_marked)),
      m_mark(std::move(other.m_mark)),
      m_unsure(other.m_unsure),
      m_slot(std::move(other.m_slot)),
      m_slotFolder(std::move(other.m_slotFolder)),
      m_slotName(std::move(other.m_slotName)),
      m_slotFile(other.m_slotFile),
      m_taken(other.m_taken),
      m_held(other.m_held),
      m_device(other.m_device),
      m_inode(other.m_inode)
{
    other.m_taken = false;
    other.m_held = false;
    other.m_slotName.clear();
    other.m_mark.clear();
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_marked = std::move(other.m_marked);
        m_mark = std::move(other.m_mark);
        m_unsure = other.m_unsure;
        m_slot = std::move(other.m_slot);
        m_slotFolder = std::move(other.m_slotFolder);
        m_slotName = std::move(other.m_slotName);
        m_slotFile = other.m_slotFile;
        m_taken = other.m_taken;
        m_held = other.m_held;
        m_device = other.m_device;
        m_inode = other.m_inode;
        other.m_taken = false;
        other.m_held = false;
        other.m_slotName.clear();
        other.m_mark.clear();
    }
    return *this;
}

void SaveLock::release()
{
    if (!m_mark.empty() && m_marked.get() >= 0)
        ::fremovexattr(m_marked.get(), m_mark.c_str());
    m_marked = FdGuard();
    m_mark.clear();
    m_unsure = false;
    if (m_slot.get() >= 0 && m_slotFolder.get() >= 0)
        removeSlotName(m_slotFolder.get(), m_slotName, m_slotFile);
    m_slot = FdGuard();
    m_slotFolder = FdGuard();
    m_slotName.clear();
    m_taken = false;
    if (m_held) {
        const auto it = std::find(t_held.begin(), t_held.end(), std::make_pair(m_device, m_inode));
        if (it != t_held.end())
            t_held.erase(it);
        m_held = false;
    }
}

SaveLockNow SaveLock::takeNow(int fd)
{
    release();
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        m_taken = true;  // nothing to key a slot by, nor to wait for
        return SaveLockNow::None;
    }
    if (heldHere(file)) {
        m_taken = true;  // a save on this thread holds it: nothing more to take
        return SaveLockNow::Taken;
    }
    // The slot, where the data folder takes one: not in a data folder
    // others may write, and a file there that is not the player's alone is
    // no slot. It is opened, and later removed, within the data folder as
    // this lock opened it.
    const std::string slotName = slotNameOf(file);
    FdGuard folder = slotFolder();
    for (int attempt = 0; folder.get() >= 0 && attempt < 8; ++attempt) {
        FdGuard s(
            ::openat(folder.get(), slotName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
        struct stat st {};
        if (s.get() < 0 || ::fstat(s.get(), &st) != 0 || !isOwnOnlyFile(st))
            break;
        if (const int err = lockSlot(s.get()); err != 0) {
            if (busy(err))
                return SaveLockNow::Busy;
            break;  // a data folder without locks: no slot
        }
        // Its last holder removed the name before it let go: a slot taken
        // after that is no longer the one the name leads to.
        struct stat now {};
        if (::fstatat(folder.get(), slotName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino) {
            m_slot = std::move(s);
            m_slotFolder = std::move(folder);
            m_slotName = slotName;
            m_slotFile = st;
            break;
        }
    }
    const FileLock takenFile = takeFileLock(fd);
    switch (takenFile) {
    case FileLock::Writer:
        release();
        return SaveLockNow::Busy;
    case FileLock::Taken:
        // A save kept from the file's lock by a reader's marks the file.
        if (markedByAnother(fd, {})) {
            release();
            return SaveLockNow::Busy;
        }
        break;
    case FileLock::ReadersOnly: {
        // Only readers hold locks on it: the mark first, then the look for a
        // writer's lock and for other marks, so that of two saves at once at
        // least one sees the other.
        m_mark = markFile(fd);
        if (m_mark.empty()) {
            m_unsure = true;
            break;
        }
        m_marked = FdGuard(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
        struct flock fl {};
        if (m_marked.get() < 0 || (lockCall(fd, F_OFD_GETLK, F_RDLCK, fl) == 0 && fl.l_type == F_WRLCK) ||
            markedByAnother(fd, m_mark)) {
            if (m_marked.get() < 0)
                ::fremovexattr(fd, m_mark.c_str());
            release();
            return SaveLockNow::Busy;
        }
        break;
    }
    case FileLock::None:
        break;
    }
    m_taken = true;
    m_held = true;
    m_device = file.st_dev;
    m_inode = file.st_ino;
    t_held.emplace_back(m_device, m_inode);
    return takenFile == FileLock::None ? SaveLockNow::None : SaveLockNow::Taken;
}

bool saveRuns(int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0 || heldHere(file))
        return false;
    if (const FdGuard folder = slotFolder(); folder.get() >= 0) {
        FdGuard s(::openat(folder.get(), slotNameOf(file).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {};
        struct flock fl {};
        if (s.get() >= 0 && ::fstat(s.get(), &st) == 0 && isOwnOnlyFile(st) &&
            lockCall(s.get(), F_OFD_GETLK, F_WRLCK, fl) == 0 && fl.l_type != F_UNLCK)
            return true;
    }
    struct flock fl {};
    return (lockCall(fd, F_OFD_GETLK, F_RDLCK, fl) == 0 && fl.l_type == F_WRLCK) || markedByAnother(fd, {});
}

SaveLock lockForSave(int fd, int waitMs)
{
    const SaveHooks& hooks = saveHooks();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool waiting = false;
    SaveLock lock;
    for (;;) {
        if (lock.takeNow(fd) != SaveLockNow::Busy)
            break;  // taken, or a file system without locks: nothing to wait for
        if (std::chrono::steady_clock::now() >= until)
            break;
        // The input is held once for the whole wait, and let go at its end.
        if (!waiting && hooks.waitBegins)
            hooks.waitBegins();
        waiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (hooks.waitStep && hooks.waitStep())
            break;  // the player asked to stop waiting
    }
    if (waiting && hooks.waitEnds)
        hooks.waitEnds(static_cast<bool>(lock));
    return lock;
}

bool isSlotName(const std::string& name) { return name.rfind(SlotPrefix, 0) == 0; }

void sweepSlot(int dirFd, const std::string& name)
{
    struct stat named {};
    if (!isOwnPlainFile(dirFd, name.c_str(), named))
        return;
    FdGuard slot(::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (slot.get() < 0 || ::fstat(slot.get(), &st) != 0 || st.st_dev != named.st_dev || st.st_ino != named.st_ino ||
        !isOwnOnlyFile(st) || lockSlot(slot.get()) != 0)
        return;  // not a slot of the player's alone, or a running save holds it (or the folder keeps no locks)
    // Its name goes while this sweep holds it, as a save lets go of its slot:
    // a save that opened it meanwhile finds the name gone once it has the
    // lock, and takes a new one.
    removeSlotName(dirFd, name, st);
}

void lockCopy(int fd)
{
    // Where the file system keeps no locks, a copy of a writer this process
    // cannot look up waits its day instead (copyLockOf says None).
    struct flock fl {};
    lockCall(fd, F_OFD_SETLK, F_WRLCK, fl);
}

CopyLock copyLockOf(int fd)
{
    // A read lock is kept out by the write lock only: whether it would be
    // says whether the copy's save holds its lock.
    struct flock fl {};
    if (lockCall(fd, F_OFD_GETLK, F_RDLCK, fl) != 0)
        return CopyLock::None;
    return fl.l_type == F_UNLCK ? CopyLock::Free : CopyLock::Held;
}

}  // namespace sitrel::platform
