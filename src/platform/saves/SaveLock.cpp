#include "platform/saves/SaveLock.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/SaveHooks.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace sitrel::platform {

namespace {

constexpr std::string_view kSlotPrefix = ".sitrel-lock-";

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

// Removes name in folder while it still leads to `was` (not through the
// seam: the slot is no step of a save's bytes).
void removeSlotName(const std::string& path, const struct stat& was)
{
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == was.st_dev && now.st_ino == was.st_ino)
        ::unlink(path.c_str());
}

}  // namespace

SaveLock::SaveLock(SaveLock&& other) noexcept
    : m_slot(std::move(other.m_slot)),
      m_slotPath(std::move(other.m_slotPath)),
      m_slotFile(other.m_slotFile),
      m_taken(other.m_taken)
{
    other.m_taken = false;
    other.m_slotPath.clear();
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_slot = std::move(other.m_slot);
        m_slotPath = std::move(other.m_slotPath);
        m_slotFile = other.m_slotFile;
        m_taken = other.m_taken;
        other.m_taken = false;
        other.m_slotPath.clear();
    }
    return *this;
}

void SaveLock::release()
{
    if (m_slot.get() >= 0)
        removeSlotName(m_slotPath, m_slotFile);
    m_slot = FdGuard();
    m_slotPath.clear();
    m_taken = false;
}

SaveLockNow SaveLock::takeNow(int fd)
{
    release();
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        m_taken = true;  // nothing to key a slot by, nor to wait for
        return SaveLockNow::None;
    }
    // The slot, where the data folder takes one: not in a data folder
    // others may write, and a file there that is not the player's alone is
    // no slot.
    const std::string data = savesDataFolder();
    const std::string slot = data.empty() ? std::string()
                                          : data + "/" + std::string(kSlotPrefix) +
                                                std::to_string(static_cast<unsigned long long>(file.st_dev)) + "-" +
                                                std::to_string(static_cast<unsigned long long>(file.st_ino));
    for (int attempt = 0; !slot.empty() && attempt < 8; ++attempt) {
        FdGuard s(::open(slot.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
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
        if (::stat(slot.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            m_slot = std::move(s);
            m_slotPath = slot;
            m_slotFile = st;
            break;
        }
    }
    switch (takeFileLock(fd)) {
    case FileLock::Writer:
        release();
        return SaveLockNow::Busy;
    case FileLock::None:
        m_taken = true;
        return SaveLockNow::None;
    case FileLock::Taken:
    case FileLock::ReadersOnly:
        break;
    }
    m_taken = true;
    return SaveLockNow::Taken;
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

bool isSlotName(const std::string& name) { return name.rfind(kSlotPrefix, 0) == 0; }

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
    struct stat now {};
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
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
