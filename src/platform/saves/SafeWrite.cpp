#include "platform/saves/SafeWrite.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/SaveLock.h"
#include "platform/saves/WriterIdentity.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sitrel::platform {

namespace {

// The reason of a save that may not make a file in its folder (the file
// itself may be writable): the folder is named, and what the player can do.
// The data folder is no folder the player chooses: there the player is told
// to take it back (one made by a start as root, say).
std::string folderNotWritable(int dir, const std::string& folder)
{
    struct stat st {};
    struct stat data {};
    const std::string dataFolder = absoluteDataFolder();
    if (!dataFolder.empty() && ::fstat(dir, &st) == 0 && ::stat(dataFolder.c_str(), &data) == 0 &&
        st.st_dev == data.st_dev && st.st_ino == data.st_ino)
        return "Du får inte skapa filer i programmets datamapp " + folder +
               ", där programmet sparar sina inställningar. Gör dig till mappens ägare och ge dig rätt att skriva i "
               "den (det kan kräva administratörsrätt), så sparas de som vanligt igen.";
    return "Du får inte skapa filer i mappen " + folder +
           ", och filen sparas genom en ny fil där som sedan får filens namn. Spara i en annan mapp, eller skaffa "
           "rätt att skriva i mappen.";
}

// What bears the file's name in its folder now, opened as a path only
// without following a link (none where nothing does), and what it is, as
// it was opened (looked at through the seam). A link there was put under the
// name after the walk looked at it (the walk follows links): it stops the
// save, told by whose the very link opened is (another user's as such, the
// player's own as a change by another save).
struct Named {
    FdGuard at;
    struct stat st {};
};
Named lookAtName(const std::string& path, int dir, const char* name)
{
    SaveSystemCalls& calls = saveSystemCalls();
    Named n;
    n.at = FdGuard(calls.openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (n.at.get() < 0) {
        if (errno == ENOENT)
            return n;
        throw FileSaveError(path, systemReason(errno));
    }
    if (calls.fstatat(n.at.get(), "", &n.st, AT_EMPTY_PATH) != 0)
        throw FileSaveError(path, systemReason(errno));
    if (S_ISLNK(n.st.st_mode))
        throw FileSaveError(path, isPlayersOrRoots(n.st) ? ChangedReason : ForeignLinkReason);
    return n;
}

// The name in /proc of what the descriptor holds: opened, it leads to that
// very file, whatever was done to its names meanwhile.
std::string procName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The file looked at, opened for writing (and for reading, where its
// permissions let): through its name in /proc; where there is no /proc, by
// its name again, without following a link, and only while that leads to
// the file looked at.
FdGuard openLookedAt(const std::string& path, const Named& looked, int dir, const char* name)
{
    SaveSystemCalls& calls = saveSystemCalls();
    const std::string self = procName(looked.at.get());
    const bool proc = ::access("/proc/self/fd", F_OK) == 0;
    const auto open = [&](int flags) {
        return FdGuard(proc ? calls.openat(AT_FDCWD, self.c_str(), flags)
                            : calls.openat(dir, name, flags | O_NOFOLLOW));
    };
    FdGuard f = open(O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (f.get() < 0 && errno == EACCES)
        f = open(O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.get() < 0)
        throw FileSaveError(path, systemReason(errno));
    struct stat st {};
    if (::fstat(f.get(), &st) != 0)
        throw FileSaveError(path, systemReason(errno));
    if (st.st_dev != looked.st.st_dev || st.st_ino != looked.st.st_ino)
        throw FileSaveError(path, ChangedReason);
    return f;
}

// A file with more than one name: written in place (through f, which holds
// the save's lock), so that every name keeps seeing the same file. That
// cannot be atomic, so the old and new bytes are first kept in a recovery
// copy beside it (synced), which goes once the new bytes are synced: a save
// killed half-way is undone at the next open of the file or the next save in
// the folder. The new size is reserved once the copy exists, before the
// first byte changes; a failed write puts the old bytes back at once from
// the copy, and a save that does not complete gives the reserved space back.
void writeInPlace(const std::string& path, const WalkedPath& w, FdGuard& f, std::string_view bytes)
{
    SaveSystemCalls& calls = saveSystemCalls();
    struct stat st {};
    if (::fstat(f.get(), &st) != 0)
        throw FileSaveError(path, systemReason(errno));
    // Opened for writing only (its permissions let this user write it, not
    // read it): the old bytes cannot be kept, so nothing is changed.
    if ((::fcntl(f.get(), F_GETFL) & O_ACCMODE) == O_WRONLY)
        throw FileSaveError(path, WriteOnlyReason);
    // The old bytes are read from the file as the copy is written.
    const auto readOld = [&](char* out, std::size_t size, std::uintmax_t at) -> std::string {
        errno = 0;  // a file that ends early sets none
        if (readAt(f.get(), out, size, static_cast<off_t>(at)))
            return {};
        // Shorter than it was a moment ago: another program saves it (a
        // save of another user, or of a copy with a data folder of its own,
        // while a reader's lock keeps the file's own lock from both).
        return errno != 0 ? systemReason(errno) : std::string(ChangedReason);
    };
    const auto oldSize = static_cast<off_t>(st.st_size);
    InPlaceRecovery recovery;
    if (const std::string refused = recovery.keep(w.folder.get(), w.folderPath, w.name, f.get(), st, readOld, bytes);
        !refused.empty())
        throw FileSaveError(path, refused);
    // Blocks past the old end, reserved or written, go again with a
    // truncation to the old size (also one to the size the file has).
    const auto giveBack = [&] { return ::ftruncate(f.get(), oldSize) == 0; };
    int err = 0;
    if (bytes.size() > static_cast<std::size_t>(oldSize) &&
        calls.fallocate(f.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        err = errno;
        // Not a byte of the file changed: what the reservation took goes
        // back, and the copy is not needed.
        giveBack();
        recovery.drop();
        throw FileSaveError(path, systemReason(err));
    }
    if (::lseek(f.get(), 0, SEEK_SET) != 0)
        err = errno;
    if (err == 0)
        err = writeAll(f.get(), bytes, calls.write);
    if (err == 0 && ::ftruncate(f.get(), static_cast<off_t>(bytes.size())) != 0)
        err = errno;
    if (err == 0 && calls.fsync(f.get()) != 0)
        err = errno;
    if (err != 0) {
        // The copy stays unless the old bytes are whole on the disk again.
        if (recovery.putOldBack(f.get()))
            recovery.drop();
        throw FileSaveError(path, systemReason(err));
    }
    recovery.drop();
    if (calls.close(f.release()) != 0)
        throw FileSaveError(path, systemReason(errno));
}

// The file now at the walked name, held open under the save's lock; none
// when there is no file yet. A rename by another save may put a new file
// under the name while this one waits: the lock is then taken again on that
// one.
struct LockedTarget {
    FdGuard file;
    SaveLock lock;
};
LockedTarget lockedTarget(const std::string& path, const WalkedPath& w)
{
    const int dir = w.folder.get();
    const char* name = w.name.c_str();
    for (int attempt = 0;; ++attempt) {
        LockedTarget held;
        const Named looked = lookAtName(path, dir, name);
        if (looked.at.get() < 0)
            return LockedTarget();
        if (!S_ISREG(looked.st.st_mode))
            throw FileSaveError(path, S_ISDIR(looked.st.st_mode) ? FolderReason : NotAFileReason);
        held.file = openLookedAt(path, looked, dir, name);
        held.lock = lockForSave(held.file.get(), SaveLockWaitMs);
        if (!held.lock)
            throw FileSaveError(path, SaveBusyReason);
        struct stat now {};
        struct stat st {};
        if (::fstat(held.file.get(), &st) != 0)
            throw FileSaveError(path, systemReason(errno));
        if (::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            return held;
        if (attempt == 20)
            throw FileSaveError(path, SaveBusyReason);
    }
}

// Writes the bytes to a temporary file beside the target and renames it
// over the target, every step within the folder the walk of the path held.
void writeBytesSafely(const std::string& path, std::string_view bytes)
{
    SaveSystemCalls& calls = saveSystemCalls();
    WalkedPath w;
    try {
        w = walkPath(path);
    } catch (const WalkRefused& refused) {
        throw FileSaveError(path, refused.reason);
    }
    const int dir = w.folder.get();
    const char* name = w.name.c_str();
    // What saves that died here left goes first (a half-written file gets
    // its old bytes back before anything else reads or replaces it).
    clearInterruptedSavesAt(dir, w.folderPath);
    // What bears the name is looked at once, and judged as it was opened: a
    // link put there after the walk, or a file swapped for one after this
    // look, is never followed.
    const Named looked = lookAtName(path, dir, name);
    struct stat st = looked.st;
    bool exists = looked.at.get() >= 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            throw FileSaveError(path, S_ISDIR(st.st_mode) ? FolderReason : NotAFileReason);
        // A file without any write permission is protected by whoever set it
        // so, and the superuser is held to that too.
        if ((st.st_mode & 0222) == 0)
            throw FileSaveError(path, systemReason(EACCES));
        const bool proc = ::access("/proc/self/fd", F_OK) == 0;
        if ((proc ? ::faccessat(AT_FDCWD, procName(looked.at.get()).c_str(), W_OK, AT_EACCESS)
                  : ::faccessat(dir, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW)) != 0)
            throw FileSaveError(path, systemReason(errno));
    }
    // Held until the new bytes are in place: a second save of the file waits.
    LockedTarget held = exists ? lockedTarget(path, w) : LockedTarget();
    exists = held.file.get() >= 0;
    // A save of the file killed here or through its name in another folder:
    // its old bytes go back now that no other save of it runs (a copy whose
    // save ran while this one waited is that save's, and gone with it). A
    // copy not used, of which the player has been told, goes once this save
    // is done.
    PassedCopies passed;
    if (exists)
        restoreInterruptedSaveAt(dir, w.folderPath, w.name, w.target(), UINTMAX_MAX, &passed);
    if (exists && ::fstat(held.file.get(), &st) != 0)
        throw FileSaveError(path, systemReason(errno));
    // A second name in a folder others may write may be another user's way
    // to a file of the player's elsewhere (where the machine lets anyone link
    // any file): such a file is replaced by a new one under this name, never
    // written in place.
    struct stat folder {};
    const bool folderLooked = calls.fstatat(dir, "", &folder, AT_EMPTY_PATH) == 0;
    if (exists && st.st_nlink > 1 && folderLooked && !othersMayWrite(dir, folder)) {
        // Written in place, two saves that both go on beside a reader's lock
        // would mix their bytes: one that cannot be sure that no other runs
        // is refused.
        if (!held.lock.sure())
            throw FileSaveError(path, UnsureReason);
        writeInPlace(path, w, held.file, bytes);
        passed.end();
        return;
    }

    std::string tmp = saveTempName();
    const int fd = createUniqueAt(dir, tmp);
    if (fd < 0)
        throw FileSaveError(path, errno == EACCES ? folderNotWritable(dir, w.folderPath) : systemReason(errno));

    auto fail = [&](int err) {
        ::close(fd);
        calls.unlinkat(dir, tmp.c_str(), 0);
        throw FileSaveError(path, systemReason(err));
    };

    // A replaced file keeps its permissions and, where the user may set it,
    // its owner; a new one gets the usual ones.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)::fchown(fd, st.st_uid, st.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    if (const int err = writeAll(fd, bytes, calls.write); err != 0)
        fail(err);
    if (calls.fsync(fd) != 0)
        fail(errno);
    if (calls.close(fd) != 0) {
        const int err = errno;
        calls.unlinkat(dir, tmp.c_str(), 0);
        throw FileSaveError(path, systemReason(err));
    }
    if (calls.renameat(dir, tmp.c_str(), dir, name) != 0) {
        const int err = errno;
        calls.unlinkat(dir, tmp.c_str(), 0);
        // In a folder that keeps others' names (its sticky bit, as /tmp), only
        // a file's owner may replace it.
        if (err == EPERM && exists && st.st_uid != ::geteuid() && folderLooked && (folder.st_mode & S_ISVTX) != 0)
            throw FileSaveError(path, OthersFileReason);
        throw FileSaveError(path, systemReason(err));
    }
    syncFolderFd(dir);
    passed.end();
}

}  // namespace

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        appendCp1252(bytes, line);
        bytes += "\r\n";
    }
    writeBytesSafely(path, bytes);
}

void writeTextFile(const std::string& path, std::string_view utf8Text)
{
    // Plain ASCII is its own code-page form: written as it stands, without
    // a copy of the whole text.
    if (isAscii(utf8Text))
        writeBytesSafely(path, utf8Text);
    else
        writeBytesSafely(path, encodeCp1252(utf8Text));
}

bool throughForeignLink(const std::string& path)
{
    try {
        walkPath(path);
    } catch (const WalkRefused& refused) {
        return refused.reason == ForeignLinkReason;
    }
    return false;
}

}  // namespace sitrel::platform
