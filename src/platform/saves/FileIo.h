#pragma once
// What every file job of the platform shares: the errors a read or a save
// reports, one descriptor guard, one write-all loop and one read at an
// offset, the looks at a file in a folder others may write (whose it is, and
// whether its name still leads to it when it goes), and the system calls of
// the safe writer and its recovery copies as a seam, so that tests can make
// each of them fail or record their order.

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace sitrel::platform {

// An error whose text is carried whole with its length: a text quoted from a
// file may hold a NUL byte, at which what() would end. Show text(), not what().
class TextError : public std::runtime_error {
public:
    explicit TextError(std::string text) : std::runtime_error(text), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A file could not be written. The text is "Filen <path> kunde inte sparas."
// followed by the system's reason.
class FileSaveError : public TextError {
public:
    FileSaveError(const std::string& path, const std::string& reason);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A file could not be opened or read, or is larger than its format allows.
// The text is "Filen <path> kunde inte läsas." followed by the reason.
class FileReadError : public TextError {
public:
    FileReadError(const std::string& path, const std::string& reason);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Closes a descriptor on every way out unless released.
class FdGuard {
public:
    explicit FdGuard(int fd = -1) : m_fd(fd) {}
    ~FdGuard();
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    FdGuard(FdGuard&& other) noexcept : m_fd(other.release()) {}
    FdGuard& operator=(FdGuard&& other) noexcept;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Writes all bytes at the descriptor's position with `write` (the plain
// system call unless given): 0, or the errno of the failure. A write that
// stops without an error counts as an input/output error rather than
// looping for ever.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
int writeAll(int fd, std::string_view bytes, WriteCall write = nullptr);

// Reads exactly size bytes at offset at (through the seam's pread); false on
// a short read (errno then 0) or an error.
bool readAt(int fd, char* out, std::size_t size, off_t at);

// The birth time of an open file where the file system keeps one; {0, 0}
// where it does not.
std::pair<long long, unsigned> birthOf(int fd);

// A folder opened for reading its names, closed on every way out.
struct CloseFolder {
    void operator()(DIR* d) const { ::closedir(d); }
};
using FolderGuard = std::unique_ptr<DIR, CloseFolder>;
// The folder at path opened for reading its names, and what it is (st);
// none where it cannot be opened or looked at.
FolderGuard openFolder(const std::string& path, struct stat& st);
// Every name in the folder, "." and ".." too.
std::vector<std::string> namesIn(DIR* folder);

// ---- a file in a folder others may write ----
// There a name can be given to another file between two looks, and a second
// link can be another user's way in: what the program left there is decided
// on as it was opened, and removed only while its name still leads to it.

// Whether something belongs to the player or to root, the only users whose
// links a save follows and whose folders may hold the player's own.
bool isPlayersOrRoots(const struct stat& st);
// Whether the group is the player's own group with no other member (the
// player's primary group, named by nobody else): its write bit lets no one
// else in. A test may stand in another answer (groupAloneForTests).
bool isPlayersOwnGroup(gid_t group);
inline bool (*groupAloneForTests)(gid_t group) = nullptr;
// Whether anyone but the player (and root) may write in the folder open as
// fd (which may be open as a path only), described by folder: it belongs to
// another user, others may write it, or its group may, unless that group is
// the player's own; where the folder has an access control list, also a
// named user's entry (but the player's and root's) or a named group's (but
// the player's own group's) that lets its holder write, as far as the list's
// mask lets it, and the owning group's entry in place of the group bits
// (which then show the mask). The list is read from the folder open as fd,
// not through a path; where none can be read, the mode's bits decide.
bool othersMayWrite(int fd, const struct stat& folder);

// An entry of ours: a plain file (not a link) owned by this user.
bool isOwnPlainFile(int dirFd, const char* name, struct stat& st);
// Whether an open file is one of ours that only we may open: a plain file of
// this user whose mode lets nobody else in (what the program leaves beside a
// file is made 0600; one that others may write could hold their bytes).
bool isOwnPrivateFile(const struct stat& st);
// Whether an open file is one of ours that nobody else reaches: private, and
// with no other name (a second link could be another user's, in a shared
// folder).
bool isOwnOnlyFile(const struct stat& st);
// Removes name from the folder dirFd when it still names the file `was`;
// whether it was removed.
bool removeIfSame(int dirFd, const std::string& name, const struct stat& was);
// Makes a rename or removal in the folder last (fsync of the folder; a
// failure here loses nothing). The folder may be open as a path only
// (O_PATH): it is opened again to be synced.
void syncFolder(const std::string& folder);
void syncFolderFd(int dirFd);
// The folder open as dirFd opened for reading its names; none where it
// cannot be.
FolderGuard namesOfFolder(int dirFd);

// Makes a new file only this user may open, in the folder open as dirFd,
// under name: a pattern ending in "XXXXXX", which is given six random
// letters and digits (as mkstemp does) and holds the name made. Never
// replaces a name that is there. The descriptor (read and write), or -1
// with errno.
int createUniqueAt(int dirFd, std::string& name);

// ---- the one walk of a path ----

// The reasons of a walk refused: another user's symbolic link on the way
// (one that belongs to neither the player nor root), found by the walk or
// put under the name after it; a path that names a folder.
inline constexpr const char* ForeignLinkReason =
    "Sökvägen går genom en symbolisk länk som en annan användare äger, och en sådan länk följs inte. Välj en sökväg "
    "utan den länken.";
inline constexpr const char* FolderReason = "Det är en mapp.";

// Where a path leads, walked once: the last folder, held open, and the
// file's name in it. Every later step of a save, and a reader's look for
// an interrupted save of the file, is made relative to that folder, so that
// a name of the path given to another folder or link after the walk looked
// at it sends no step elsewhere.
struct WalkedPath {
    FdGuard folder;          // open as a path only (O_PATH)
    std::string folderPath;  // as walked: absolute, without links
    std::string name;
    // The path as the player reads it in a notice (the folder as walked).
    std::string target() const { return (folderPath == "/" ? "" : folderPath) + "/" + name; }
};

// Why a walk stopped short: the reason the player reads, and the system's
// error number where the system gave one (0 otherwise).
struct WalkRefused {
    std::string reason;
    int error = 0;
};

// The one walk of the writer and the readers: path one name at a time,
// each opened relative to the folder before it without following a link
// (O_PATH | O_NOFOLLOW) and looked at as it was opened; a folder is held and
// walked into, a link (also one to a file not yet made) is followed only
// where it is the player's or root's (ForeignLinkReason otherwise), the
// last name is the file's (which need not be there). Throws WalkRefused.
// Where given, eachFolder is shown every folder a name is looked up in (a
// folder on the way, one holding a link followed, the file's), open as a
// path only, with its path as walked, before that name is opened there: a
// caller judges who could change the names it holds.
using FolderOnTheWay = std::function<void(int folderFd, const std::string& folderPath)>;
WalkedPath walkPath(const std::string& path, const FolderOnTheWay& eachFolder = {});

// ---- test seam ----
// The system calls by which a save walks its path, reads, writes, syncs,
// names and removes files, the target's and its temporary's and recovery
// copies' alike (a recovery copy's own bytes are written with the plain
// write). A test may replace any of them to make it fail, or wrap it to
// record the order of the steps (or to change a folder between two of them,
// as another user could).
struct SaveSystemCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    // Every read of a file's bytes at an offset (readAt): a save's old bytes,
    // a copy's, a note's.
    ssize_t (*pread)(int fd, void* data, std::size_t size, off_t at);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // A temporary renamed over the name it replaces, within its folder (the
    // save's folder open as a descriptor; the data folder's notes by path,
    // beside AT_FDCWD).
    int (*renameat)(int fromDir, const char* from, int toDir, const char* to);
    // A recovery copy given its name, beside the temporary it was made as.
    int (*linkat)(int fromDir, const char* from, int toDir, const char* to);
    // A name opened within the folder open as dirFd (never made): each name
    // of a save's path in turn (O_PATH, no link followed), the file saved,
    // a recovery copy found in a folder.
    int (*openat)(int dirFd, const char* name, int flags);
    // A copy, a temporary or a note removed within its folder (a note by
    // path, beside AT_FDCWD).
    int (*unlinkat)(int dirFd, const char* name, int flags);
    // The room of an in-place save reserved before its first byte changes.
    int (*fallocate)(int fd, int mode, off_t offset, off_t length);
    // A look at a name: whose it is and what it is (a name of a save's path
    // as it was opened and the folder it lies in, with an empty name and
    // AT_EMPTY_PATH; a leftover in a folder; a save slot's name before its
    // holder removes it; this process's entries in /proc).
    int (*fstatat)(int dirFd, const char* name, struct stat* st, int flags);
    // The locks of a save on its file and on its recovery copy
    // (F_OFD_SETLK, F_OFD_GETLK; platform/saves/SaveLock.h).
    int (*lock)(int fd, int command, struct flock* lock);
    // The mark of a save on the file it saves beside a reader's lock (an
    // extended attribute; platform/saves/SaveLock.h).
    int (*fsetxattr)(int fd, const char* name, const void* value, std::size_t size, int flags);
};
SaveSystemCalls& saveSystemCalls();

}  // namespace sitrel::platform
