#include "platform/SafeWrite.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LeftoverSweep.h"
#include "platform/RecoveryCopy.h"
#include "platform/SaveLock.h"
#include "platform/SystemReason.h"
#include "platform/WriterIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sitrel::platform {

namespace {

// Whether following the link `link` in the folder `folder` could send a save
// where another user chose: a folder anyone may write whose sticky bit
// keeps others' names (as /tmp) holds links of anyone, and one owned by
// neither this user nor the folder's owner is not followed, whatever the
// machine's own rule for such links says.
bool foreignLink(const struct stat& folder, const struct stat& link)
{
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && link.st_uid != ::geteuid() &&
           link.st_uid != folder.st_uid;
}

// The file a save through path really writes, as an absolute path without
// links: every symbolic link on the way is followed (also one that points
// to a file not yet made), each checked by foreignLink.
std::string resolveLinks(const std::string& path)
{
    SaveSystemCalls& calls = saveSystemCalls();
    std::string done;  // the part walked, without links; "" is the root
    if (path.empty() || path[0] != '/') {
        std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
        if (!cwd)
            throw FileSaveError(path, systemReason(errno));
        done = cwd.get();
        if (done == "/")
            done.clear();
    }
    // The names still to walk, the next one last.
    std::vector<std::string> todo;
    const auto push = [&todo](const std::string& p) {
        std::vector<std::string> parts;
        for (std::size_t at = 0; at <= p.size();) {
            const std::size_t slash = std::min(p.find('/', at), p.size());
            parts.push_back(p.substr(at, slash - at));
            at = slash + 1;
        }
        todo.insert(todo.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    int hops = 0;
    while (!todo.empty()) {
        const std::string name = std::move(todo.back());
        todo.pop_back();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            done.resize(done.empty() ? 0 : done.find_last_of('/'));  // up one folder; the root stays
            continue;
        }
        const std::string next = done + "/" + name;
        struct stat ls {};
        if (calls.fstatat(AT_FDCWD, next.c_str(), &ls, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(ls.st_mode)) {
            done = next;  // no link (or not there yet): taken as it stands
            continue;
        }
        if (++hops > 40)
            throw FileSaveError(path, systemReason(ELOOP));
        struct stat folder {};
        if (calls.fstatat(AT_FDCWD, done.empty() ? "/" : done.c_str(), &folder, 0) != 0)
            throw FileSaveError(path, systemReason(errno));
        if (foreignLink(folder, ls))
            throw FileSaveError(path, kForeignLinkReason);
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(next.c_str(), link.data(), link.size());
        if (n < 0)
            throw FileSaveError(path, systemReason(errno));
        link.resize(static_cast<std::size_t>(n));
        if (!link.empty() && link[0] == '/')
            done.clear();
        push(link);
    }
    return done.empty() ? "/" : done;
}

// A file with more than one name: written in place (through f, which holds
// the save's lock), so that every name keeps seeing the same file. That
// cannot be atomic, so the old and new bytes are first kept in a recovery
// copy beside it (synced), which goes once the new bytes are synced: a save
// killed half-way is undone at the next open of the file or the next save in
// the folder. The new size is reserved once the copy exists, before the
// first byte changes; a failed write puts the old bytes back at once, and a
// save that does not complete gives the reserved space back.
void writeInPlace(const std::string& path, const std::string& target, FdGuard& f, const std::string& bytes)
{
    SaveSystemCalls& calls = saveSystemCalls();
    struct stat st {};
    if (::fstat(f.get(), &st) != 0)
        throw FileSaveError(path, systemReason(errno));
    // Opened for writing only (its permissions let this user write it, not
    // read it): the old bytes cannot be kept, so nothing is changed.
    if ((::fcntl(f.get(), F_GETFL) & O_ACCMODE) == O_WRONLY)
        throw FileSaveError(path, kWriteOnlyReason);
    std::string old(static_cast<std::size_t>(st.st_size), '\0');
    errno = 0;  // a file that ends early sets none
    if (!readAt(f.get(), old.data(), old.size(), 0))
        throw FileSaveError(path, systemReason(errno != 0 ? errno : EIO));
    InPlaceRecovery recovery;
    if (const std::string refused = recovery.keep(folderOf(target), fileNameOf(target), f.get(), st, old, bytes);
        !refused.empty())
        throw FileSaveError(path, refused);
    // Blocks past the old end, reserved or written, go again with a
    // truncation to the old size (also one to the size the file has).
    const auto giveBack = [&] { return ::ftruncate(f.get(), static_cast<off_t>(old.size())) == 0; };
    int err = 0;
    if (bytes.size() > old.size() &&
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
        // The old bytes go back with the plain write; the seam stands for the
        // faults of the new text's write.
        const bool back =
            ::lseek(f.get(), 0, SEEK_SET) == 0 && writeAll(f.get(), old) == 0 && giveBack() && ::fsync(f.get()) == 0;
        // The copy stays unless the old bytes are whole on the disk again.
        if (back)
            recovery.drop();
        throw FileSaveError(path, systemReason(err));
    }
    recovery.drop();
    if (calls.close(f.release()) != 0)
        throw FileSaveError(path, systemReason(errno));
}

// The file now at target, held open under the save's lock; none when there
// is no file yet. A rename by another save may put a new file under the
// name while this one waits: the lock is then taken again on that one.
struct LockedTarget {
    FdGuard file;
    SaveLock lock;
};
LockedTarget lockedTarget(const std::string& path, const std::string& target)
{
    for (int attempt = 0;; ++attempt) {
        LockedTarget held;
        held.file = FdGuard(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (held.file.get() < 0 && errno == EACCES)
            held.file = FdGuard(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (held.file.get() < 0) {
            if (errno == ENOENT)
                return LockedTarget();
            throw FileSaveError(path, systemReason(errno));
        }
        held.lock = lockForSave(held.file.get(), kSaveLockWaitMs);
        if (!held.lock)
            throw FileSaveError(path, kSaveBusyReason);
        struct stat now {};
        struct stat st {};
        if (::fstat(held.file.get(), &st) != 0)
            throw FileSaveError(path, systemReason(errno));
        if (::stat(target.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            return held;
        if (attempt == 20)
            throw FileSaveError(path, kSaveBusyReason);
    }
}

// Writes the bytes to a temporary file beside the target and renames it
// over the target.
void writeBytesSafely(const std::string& path, const std::string& bytes)
{
    SaveSystemCalls& calls = saveSystemCalls();
    const std::string target = resolveLinks(path);
    const std::string folder = folderOf(target);
    // What saves that died here left goes first (a half-written file gets
    // its old bytes back before anything else reads or replaces it).
    clearInterruptedSaves(folder);
    // And one killed while writing the file through its name in another folder.
    restoreThroughNote(target, UINTMAX_MAX);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            throw FileSaveError(path, S_ISDIR(st.st_mode) ? kFolderReason : kNotAFileReason);
        // A file without any write permission is protected by whoever set it
        // so, and the superuser is held to that too.
        if ((st.st_mode & 0222) == 0)
            throw FileSaveError(path, systemReason(EACCES));
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileSaveError(path, systemReason(errno));
    }
    // Held until the new bytes are in place: a second save of the file waits.
    LockedTarget held = exists ? lockedTarget(path, target) : LockedTarget();
    exists = held.file.get() >= 0;
    if (exists && ::fstat(held.file.get(), &st) != 0)
        throw FileSaveError(path, systemReason(errno));
    if (exists && st.st_nlink > 1) {
        writeInPlace(path, target, held.file, bytes);
        return;
    }

    std::string tmp = saveTempPattern(folder);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throw FileSaveError(path, systemReason(errno));

    auto fail = [&](int err) {
        ::close(fd);
        calls.unlink(tmp.c_str());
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
        calls.unlink(tmp.c_str());
        throw FileSaveError(path, systemReason(err));
    }
    if (calls.rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        calls.unlink(tmp.c_str());
        throw FileSaveError(path, systemReason(err));
    }
    syncFolder(folder);
}

}  // namespace

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        bytes += encodeCp1252(line);
        bytes += "\r\n";
    }
    writeBytesSafely(path, bytes);
}

void writeTextFile(const std::string& path, std::string_view utf8Text)
{
    writeBytesSafely(path, encodeCp1252(utf8Text));
}

}  // namespace sitrel::platform
