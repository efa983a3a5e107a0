#include "platform/saves/RecoveryCopy.h"

#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/SaveLock.h"
#include "platform/saves/WriterIdentity.h"
#include "platform/text/FilePath.h"
#include "platform/text/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/random.h>
#include <unistd.h>
#include <utility>

namespace sitrel::platform {

namespace {

using fields::bytesOfHex;
using fields::hexOf;
using fields::takeChar;
using fields::takeMachine;
using fields::takeNumber;

// The first line of a recovery copy: the magic and the form, then the
// writer, the folder, the file, the name and the two byte counts. Form 2
// named its writer without the process namespace.
constexpr std::string_view RecoveryMagic = "SITREL-RESTORE 3 ";
constexpr std::string_view RecoveryMagicForm2 = "SITREL-RESTORE 2 ";
constexpr std::size_t MaxHeaderBytes = 4096;
constexpr std::size_t Chunk = 1 << 16;
// The piece of a copy's bytes hashed and written at a time: small enough to
// stay in the cache between the two.
constexpr std::size_t HashedPiece = 1 << 18;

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
    const bool form2 = s.substr(0, RecoveryMagicForm2.size()) == RecoveryMagicForm2;
    if (end == std::string_view::npos || (!form2 && s.substr(0, RecoveryMagic.size()) != RecoveryMagic))
        return std::nullopt;
    Header h;
    h.size = end + 1;
    std::string_view l = s.substr(RecoveryMagic.size(), end - RecoveryMagic.size());
    auto machine = takeMachine(l);
    if (!machine || !takeChar(l, ' '))
        return std::nullopt;
    h.writer.machine = std::move(*machine);
    if (form2) {
        h.writer.space = std::string(OlderFormSpace);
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

// The file a copy's header binds it to, as its note names it.
FileKey keyOfHeader(const Header& h)
{
    return {static_cast<unsigned long long>(h.device), static_cast<unsigned long long>(h.inode),
            static_cast<unsigned long long>(h.birthSec), h.birthNsec};
}

std::string headerLine(const Writer& w, const struct stat& folder, const struct stat& file,
                       std::pair<long long, unsigned> birth, std::size_t oldCount, std::size_t newCount,
                       const std::string& name)
{
    std::string h(RecoveryMagic);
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

// A copy of an older version is named ".sitrel-restore-<device>-<inode>" and
// holds no more than that to match it with a file, so it is never written
// back; the player is told where it lies.
struct OlderCopyName {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
std::optional<OlderCopyName> olderCopyName(std::string_view name)
{
    if (name.substr(0, RecoveryPrefix.size()) != RecoveryPrefix)
        return std::nullopt;
    name.remove_prefix(RecoveryPrefix.size());
    const auto device = takeNumber<unsigned long long>(name);
    if (!device || !takeChar(name, '-'))
        return std::nullopt;
    const auto inode = takeNumber<unsigned long long>(name);
    if (!inode || !name.empty())
        return std::nullopt;
    return OlderCopyName{*device, *inode};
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
    std::vector<char> f(Chunk), o(Chunk), n(Chunk);
    for (std::uintmax_t at = 0; at < size; at += Chunk) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uintmax_t>(Chunk, size - at));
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

// Writes the old bytes of the copy (oldCount bytes after its header of
// headerSize) back over the file and cuts it to their size, not yet synced.
bool copyOldBytesBack(int fileFd, int copyFd, std::size_t headerSize, std::uintmax_t oldCount)
{
    if (::lseek(fileFd, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(Chunk);
    for (std::uintmax_t at = 0; at < oldCount; at += Chunk) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uintmax_t>(Chunk, oldCount - at));
        if (!readAt(copyFd, buffer.data(), len, static_cast<off_t>(headerSize + at)) ||
            writeAll(fileFd, std::string_view(buffer.data(), len)) != 0)
            return false;
    }
    return ::ftruncate(fileFd, static_cast<off_t>(oldCount)) == 0;
}

// Writes the copy's old bytes back over the file, synced.
bool writeOldBack(int fileFd, int copyFd, const Header& h)
{
    return copyOldBytesBack(fileFd, copyFd, h.size, h.oldCount) && saveSystemCalls().fsync(fileFd) == 0;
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

// A file being opened: its name in the folder the walk of its path held
// open, and the path as the player reads it.
struct Opened {
    int dirFd = -1;
    std::string name;
    std::string shown;
    // The file itself, opened for reading within that folder.
    FdGuard open() const
    {
        return FdGuard(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    }
};

// Whether the file opened is the very file of the copy (device, inode and
// birth time) and holds part old, part new bytes of it.
bool isHalfWritten(const Opened& opened, int copyFd, const Header& h)
{
    FdGuard f = opened.open();
    struct stat st {};
    return f.get() >= 0 && ::fstat(f.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == h.device &&
           st.st_ino == h.inode && birthOf(f.get()) == std::make_pair(h.birthSec, h.birthNsec) &&
           stateOf(f.get(), copyFd, h) == State::Mixed;
}

// The other name of the copy cs in the folder dirFd when it is a temporary
// of the writer w (the one the copy was made as); empty otherwise.
std::string writersTemporary(int dirFd, const struct stat& cs, const Writer& w)
{
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderGuard d(fd >= 0 ? ::fdopendir(fd) : nullptr);
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    for (const std::string& n : namesIn(d.get())) {
        const auto temp = writerOfTemp(n);
        struct stat st {};
        if (temp && temp->machine == w.machine && temp->space == w.space && temp->pid == w.pid &&
            temp->start == w.start && isOwnPlainFile(dirFd, n.c_str(), st) && st.st_dev == cs.st_dev &&
            st.st_ino == cs.st_ino)
            return n;
    }
    return {};
}

// What became of a recovery copy that was looked at.
enum class CopyOutcome {
    NotOurs,    // no copy this version made, or a copy of another file
    Untrusted,  // not used as it was opened (others may open it, a second name): out of reach
    Kept,       // its save still runs, or it cannot be dealt with now: tried again later
    Left,       // it matches no file as it is now: it stays, and the player is told
    Used,       // written back, or its file is whole: removed
};

// One recovery copy in the folder dirFd (at folderPath): written back into
// its file, dropped when the file is whole, or left; its note lies in the
// data folder open as dataFd (none below 0). `only`, when set, is
// the file being opened: copies of other files are not looked at then.
// `opened`, when set, is the name through which that file is opened: a
// half-written file there whose old bytes cannot be put back now is told of.
CopyOutcome handleCopy(int dirFd, const struct stat& folder, const std::string& folderPath, const std::string& copyName,
                       std::uintmax_t maxBytes, int dataFd, const struct stat* only, const Opened* opened = nullptr)
{
    // Decided on what was opened: the very file the name showed, ours and
    // only ours to open.
    struct stat named {};
    if (!isOwnPlainFile(dirFd, copyName.c_str(), named) || !isOwnPrivateFile(named))
        return CopyOutcome::Untrusted;
    FdGuard c(saveSystemCalls().openat(dirFd, copyName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (c.get() < 0)
        return CopyOutcome::Kept;
    struct stat cs {};
    if (::fstat(c.get(), &cs) != 0 || cs.st_dev != named.st_dev || cs.st_ino != named.st_ino || !isOwnPrivateFile(cs) ||
        cs.st_nlink > 2)
        return CopyOutcome::Untrusted;
    std::string head(std::min<std::size_t>(MaxHeaderBytes, static_cast<std::size_t>(cs.st_size)), '\0');
    if (!readAt(c.get(), head.data(), head.size(), 0))
        return CopyOutcome::Kept;
    const std::optional<Header> h = parseHeader(head);
    if (!h) {
        // Not a copy this version made: nothing to match it with, so it
        // stays. One of an older version is told of at the sweep, or when
        // the file its name points at is opened.
        const auto older = olderCopyName(copyName);
        if (cs.st_nlink == 1 && older &&
            (!only || (older->device == static_cast<unsigned long long>(only->st_dev) &&
                       older->inode == static_cast<unsigned long long>(only->st_ino))))
            tellOlderLeft(folderPath, copyName);
        return CopyOutcome::NotOurs;
    }
    // A second name is another user's way in, but for one: the temporary the
    // copy was made as, of the very writer the copy names, which a save
    // killed between naming its copy and removing the temporary leaves.
    std::string tempName;
    if (cs.st_nlink == 2 && (tempName = writersTemporary(dirFd, cs, h->writer)).empty())
        return CopyOutcome::Untrusted;
    if (only && !(h->device == only->st_dev && h->inode == only->st_ino)) {
        // A copy of another file.
        return CopyOutcome::NotOurs;
    }
    const std::string copyPath = folderPath + "/" + copyName;
    // Its old bytes do not go back now: a file being opened that shows part
    // of its new bytes is told of first.
    const auto kept = [&] {
        if (opened && isHalfWritten(*opened, c.get(), *h))
            tellHalfWritten(opened->shown, copyPath);
        return CopyOutcome::Kept;
    };
    // It matches no file it may be written into: it stays, and the player is
    // told (where the file opened is half-written, of that).
    const auto left = [&] {
        if (opened && isHalfWritten(*opened, c.get(), *h))
            tellHalfWritten(opened->shown, copyPath);
        else
            tellLeft(folderPath, copyName, h->name);
        return CopyOutcome::Left;
    };
    const Liveness writer = writerState(h->writer, cs.st_mtime);
    if (writer == Liveness::Running)
        return kept();  // a save still running
    const bool whole = h->oldCount <= LargestRestorable && h->newCount <= LargestRestorable &&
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
    // Another save of the file runs now: its lock is held. Held from here
    // on, no save begins while the old bytes go back.
    SaveLock lock;
    const SaveLockNow fileLock = lock.takeNow(t.get());
    if (fileLock == SaveLockNow::Busy)
        return kept();
    if (writer == Liveness::Unsure) {
        // A writer this process cannot look up (another process namespace of
        // this machine): its save held its copy's lock while the copy
        // existed (the previous version held the file's lock instead, which
        // is free now). Where the file system keeps no locks, nothing tells,
        // and the copy waits its day.
        const CopyLock copyLock = copyLockOf(c.get());
        if (copyLock == CopyLock::Held)
            return kept();
        if ((copyLock == CopyLock::None || fileLock == SaveLockNow::None) && !dayOld(cs.st_mtime))
            return kept();
    }
    // A save undone (its old bytes put back, or found whole before its first
    // byte changed) is told of: the save that was seen to start did not
    // happen. One found with its new bytes whole did happen.
    bool undone = false;
    switch (const State state = stateOf(t.get(), c.get(), *h)) {
    case State::Foreign:
        return left();
    case State::Mixed:
        if (!writeOldBack(t.get(), c.get(), *h))
            return kept();  // tried again at the next open or save
        undone = true;
        break;
    case State::Old:
    case State::New:
        // Whole already; its bytes go to the disk before the copy goes.
        giveBackReserved(t.get());
        if (saveSystemCalls().fsync(t.get()) != 0)
            return kept();
        undone = state == State::Old;
        break;
    }
    const FileKey key = keyOfHeader(*h);
    // A copy that cannot be removed (its folder read-only) is met again at
    // every open and start: its note remembers that the player was told.
    if (undone && !toldOf(dataFd, key, copyName))
        tellRestored(opened ? opened->shown : folderPath + "/" + h->name, copyPath);
    const bool removed = removeIfSame(dirFd, copyName, cs);
    if (removed && !tempName.empty())
        removeIfSame(dirFd, tempName, cs);
    syncFolderFd(dirFd);
    if (removed)
        forgetNote(dataFd, key, copyName);
    else if (undone)
        rememberTold(dataFd, key, copyName);
    return CopyOutcome::Used;
}

// Whether every name of the open file lies in folder: a copy beside it is
// then found whichever name opens it, without a note.
bool allNamesIn(int folderFd, int fileFd)
{
    struct stat st {};
    FolderGuard d = namesOfFolder(folderFd);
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

// A copy its save made and noted but never named: the temporary it was made
// as, in the folder open as dirFd, holding a whole copy of the file with
// this key and named after the writer its header names. Its save was killed
// before the name (and so before a byte of the file changed), or still runs.
enum class Unnamed { None, Running, Dead };
struct UnnamedCopy {
    Unnamed state = Unnamed::None;
    std::string name;
    struct stat st {};
};

UnnamedCopy unnamedCopyAt(int dirFd, const std::string& name, const FileKey* key)
{
    const auto temp = writerOfTemp(name);
    struct stat named {};
    if (!temp || !isOwnPlainFile(dirFd, name.c_str(), named) || !isOwnOnlyFile(named))
        return {};
    FdGuard f(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || st.st_dev != named.st_dev || st.st_ino != named.st_ino ||
        !isOwnOnlyFile(st))
        return {};
    std::string head(std::min<std::size_t>(MaxHeaderBytes, static_cast<std::size_t>(st.st_size)), '\0');
    if (!readAt(f.get(), head.data(), head.size(), 0))
        return {};
    const std::optional<Header> h = parseHeader(head);
    if (!h || (key && keyOfHeader(*h) != *key) || h->writer.machine != temp->machine || h->writer.pid != temp->pid ||
        h->writer.start != temp->start ||
        static_cast<std::uintmax_t>(st.st_size) != h->size + h->oldCount + h->newCount)
        return {};
    // Its save holds the copy's lock from the moment the temporary is made.
    Unnamed state = Unnamed::Dead;
    switch (writerState(h->writer, st.st_mtime)) {
    case Liveness::Running:
        state = Unnamed::Running;
        break;
    case Liveness::Unsure:
        switch (copyLockOf(f.get())) {
        case CopyLock::Held:
            state = Unnamed::Running;
            break;
        case CopyLock::None:
            state = dayOld(st.st_mtime) ? Unnamed::Dead : Unnamed::Running;
            break;
        case CopyLock::Free:
            break;
        }
        break;
    case Liveness::Gone:
        break;
    }
    return {state, name, st};
}

UnnamedCopy unnamedCopyOf(int dirFd, const FileKey& key)
{
    const FolderGuard d = namesOfFolder(dirFd);
    if (!d)
        return {};
    for (const std::string& n : namesIn(d.get()))
        if (const UnnamedCopy u = unnamedCopyAt(dirFd, n, &key); u.state != Unnamed::None)
            return u;
    return {};
}

// The folder at path, walked as a save walks a path (no link of another
// user's on the way), open as a path only, and what it is; none where it
// cannot be reached.
FdGuard walkedFolder(const std::string& path, struct stat& st)
{
    try {
        const WalkedPath w = walkPath(path);
        FdGuard f(
            saveSystemCalls().openat(w.folder.get(), w.name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (f.get() >= 0 && ::fstat(f.get(), &st) == 0)
            return f;
    } catch (const WalkRefused&) {
    }
    return FdGuard();
}

// Looks at the copy a note points at (the note `noteName` in the folder
// open as noteDir; the data folder, where the notes of the copies lie, open
// as dataFd). A note whose copy is gone, or which points at no copy of its
// file, goes; where its copy is gone and the file holds neither its old nor
// its new bytes whole, as far as the note tells, the player is told first
// (the file opened, or at a sweep the file at its name beside the copy; a
// note whose file is not found there stays for the open through another
// name). A save notes its copy before it names it (first as one it is about
// to make, then whole): where the copy is gone because its save never named
// it, its temporary lies in the folder, and not a byte of the file changed;
// the note of a save still running stays, one of a save killed goes with its
// temporary, without a word. One whose folder cannot be reached (renamed,
// removed, not readable, not mounted) stays, since the copy may lie there
// still: the file opened through another name is told of, unless the note
// shows it whole, and a later save of the file in place replaces the note.
// A copy that is not used as it was opened (others may open it, it has a
// second name) cannot be reached either: the file is told of where the note
// does not show it whole (at a sweep, the file at its name beside the
// copy), and the note stays until it does or the file is saved again; a
// save of the file, once the player has been told, ends the copy and its
// note (`passed`). Where a copy of the file lies beside the name opened,
// that copy speaks for the file, and the note tells nothing more.
void followNote(const CopyNote& e, int noteDir, const std::string& noteName, int dataFd, std::uintmax_t maxBytes,
                const struct stat* only, const Opened* opened, bool copyBeside = false, PassedCopies* passed = nullptr)
{
    const auto forget = [&] { removeNote(noteDir, noteName, e.file); };
    struct stat fst {};
    const FdGuard folderFd = walkedFolder(e.folder, fst);
    const FolderGuard d = folderFd.get() >= 0 ? namesOfFolder(folderFd.get()) : FolderGuard();
    const int dirFd = d ? ::dirfd(d.get()) : -1;
    // What the note says of the file opened.
    const auto notedOfOpened = [&] {
        FdGuard f = opened->open();
        struct stat st {};
        if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode) || keyOf(st, birthOf(f.get())) != e.key)
            return NotedBytes::Unknown;
        return notedBytesOf(e, f.get());
    };
    // At a sweep, the file at its name beside the copy, and what the note
    // says of it.
    const std::string named = e.folder + "/" + e.name;
    const auto openNamed = [&] {
        return FdGuard(dirFd < 0 ? -1
                                 : ::openat(dirFd, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    };
    const auto notedOfNamed = [&] {
        FdGuard f = openNamed();
        struct stat st {};
        if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode) || keyOf(st, birthOf(f.get())) != e.key)
            return NotedBytes::Unknown;
        return notedBytesOf(e, f.get());
    };
    const auto unreachable = [&] {
        if (!opened || copyBeside)
            return;
        const NotedBytes noted = notedOfOpened();
        if (noted != NotedBytes::Old && noted != NotedBytes::New)
            tellUnreachable(opened->shown, e.folder, e.copy);
    };
    const auto untrusted = [&](const struct stat& copy) {
        if (copyBeside)
            return;
        const NotedBytes noted = opened ? notedOfOpened() : notedOfNamed();
        if (noted == NotedBytes::Old || noted == NotedBytes::New)
            return forget();  // found whole: nothing more to tell
        if (!opened && noted != NotedBytes::Neither)
            return;
        // A save of the file after the player was told ends the copy, the
        // player's own file, with its note; a save before that tells first.
        if (passed && e.told && S_ISREG(copy.st_mode) && copy.st_uid == ::geteuid())
            return passed->add(dirFd, e.copy, copy, noteDir, noteName, e.file);
        tellUntrusted(opened ? opened->shown : named, e.folder, e.copy);
        rememberTold(noteDir, e.key, e.copy);
        if (passed) {
            CopyNote told = e;
            told.told = true;
            passed->keepNoted(noteDir, noteName, told);
        }
    };
    const auto copyGone = [&] {
        // A copy beside the name opened speaks for the file.
        if (copyBeside)
            return forget();
        // Never named: the note of a save still running is its own; one
        // killed before the name changed nothing, and its temporary goes.
        const UnnamedCopy unnamed = unnamedCopyOf(dirFd, e.key);
        if (unnamed.state == Unnamed::Running)
            return;
        // What dead saves left in the copy's folder goes too: one killed
        // while it wrote the copy left its temporary half-written.
        if (const FolderGuard names = namesOfFolder(dirFd))
            removeDeadWritersTemporaries(dirFd, namesIn(names.get()));
        if (unnamed.state == Unnamed::Dead) {
            removeIfSame(dirFd, unnamed.name, unnamed.st);  // also one of a writer only its copy's lock tells of
            syncFolderFd(dirFd);
            return forget();
        }
        // The previous form tells nothing of the bytes.
        if (!e.saved)
            return forget();
        const std::string file = opened ? opened->shown : named;
        const NotedBytes noted = opened ? notedOfOpened() : notedOfNamed();
        if (noted == NotedBytes::Unknown)
            return;  // told by an open that can read the file
        if (noted == NotedBytes::Neither)
            tellCopyGone(file, e.folder, e.copy);
        // A save notes its copy before naming it: while that save runs, the
        // note of a copy not yet named is its own.
        if (noted == NotedBytes::Old) {
            const FdGuard f = opened ? opened->open() : openNamed();
            if (f.get() >= 0 && saveRuns(f.get()))
                return;
        }
        forget();
    };
    if (dirFd < 0)
        return unreachable();
    struct stat cs {};
    if (::fstatat(dirFd, e.copy.c_str(), &cs, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            copyGone();
        else
            unreachable();
        return;
    }
    switch (handleCopy(dirFd, fst, e.folder, e.copy, maxBytes, dataFd, only, opened)) {
    case CopyOutcome::NotOurs:
        forget();
        break;
    case CopyOutcome::Untrusted:
        untrusted(cs);
        break;
    case CopyOutcome::Kept:
    case CopyOutcome::Left:
    case CopyOutcome::Used:
        break;
    }
}

// Follows the note of the file opened, if there is one, in the data folder
// open as dataFd (copyBeside: a copy of the file lies beside that name).
void followNoteOf(const Opened& opened, int dataFd, std::uintmax_t maxBytes, bool copyBeside, PassedCopies* passed)
{
    if (dataFd < 0)
        return;
    const FdGuard f(::openat(opened.dirFd, opened.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const FileKey key = keyOf(st, birthOf(f.get()));
    const std::string name = noteName(key);
    // The usual case costs one failed open: no note, nothing to do.
    if (const auto e = readNote(dataFd, name); e && e->key == key)
        followNote(*e, dataFd, name, dataFd, maxBytes, &st, &opened, copyBeside, passed);
}

// A name for the copy of the file st that nobody can guess.
std::string newCopyName(const struct stat& st, int& err)
{
    unsigned char random[16];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        err = errno ? errno : EIO;
        return {};
    }
    return std::string(RecoveryPrefix) + std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + "-" +
           hexOf(std::string_view(reinterpret_cast<const char*>(random), sizeof random));
}

}  // namespace

bool isCopyName(const std::string& name) { return name.rfind(RecoveryPrefix, 0) == 0; }

void sweepCopy(int dirFd, const struct stat& folder, const std::string& folderPath, const std::string& copyName,
               int dataFd)
{
    handleCopy(dirFd, folder, folderPath, copyName, LargestRestorable, dataFd, nullptr);
}

void sweepNote(const CopyNote& note, int noteDirFd, const std::string& noteName, int dataFd)
{
    followNote(note, noteDirFd, noteName, dataFd, LargestRestorable, nullptr, nullptr);
}

bool sweepUnnamedCopy(int dirFd, const struct stat& folder, const std::string& tempName, int dataFd)
{
    const UnnamedCopy unnamed = unnamedCopyAt(dirFd, tempName, nullptr);
    if (unnamed.state != Unnamed::Dead)
        return false;
    // Its note, where it points at a copy this folder does not hold, goes
    // with it: that copy was never named.
    FdGuard f(::openat(dirFd, tempName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    std::string head(MaxHeaderBytes, '\0');
    const ssize_t n = f.get() < 0 ? -1 : ::pread(f.get(), head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (const std::optional<Header> h = parseHeader(head)) {
        const std::string name = noteName(keyOfHeader(*h));
        struct stat noteFolder {};
        struct stat named {};
        if (const auto e = readNote(dataFd, name);
            e && ::fstatat(dirFd, e->copy.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            const FdGuard at = walkedFolder(e->folder, noteFolder);
            if (at.get() >= 0 && noteFolder.st_dev == folder.st_dev && noteFolder.st_ino == folder.st_ino)
                removeNote(dataFd, name, e->file);
        }
    }
    removeIfSame(dirFd, tempName, unnamed.st);
    return true;
}

void PassedCopies::add(int folderFd, const std::string& name, const struct stat& copy, int dataFd,
                       const std::string& noteName, const struct stat& note)
{
    Passed p;
    p.folder = FdGuard(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    p.name = name;
    p.copy = copy;
    p.data = FdGuard(::fcntl(dataFd, F_DUPFD_CLOEXEC, 0));
    p.noteName = noteName;
    p.note = note;
    if (p.folder.get() >= 0)
        m_passed.push_back(std::move(p));
}

void PassedCopies::keepNoted(int dataFd, const std::string& noteName, const CopyNote& note)
{
    Kept k;
    k.data = FdGuard(::fcntl(dataFd, F_DUPFD_CLOEXEC, 0));
    k.noteName = noteName;
    k.note = std::make_shared<const CopyNote>(note);
    if (k.data.get() >= 0)
        m_kept.push_back(std::move(k));
}

void PassedCopies::end()
{
    for (Passed& p : m_passed) {
        if (removeIfSame(p.folder.get(), p.name, p.copy))
            syncFolderFd(p.folder.get());
        removeNote(p.data.get(), p.noteName, p.note);
    }
    m_passed.clear();
    for (Kept& k : m_kept)
        if (!readNote(k.data.get(), k.noteName))
            (void)writeNoteAgain(k.data.get(), *k.note);
    m_kept.clear();
}

void restoreInterruptedSaveAt(int dirFd, const std::string& folderPath, const std::string& name,
                              const std::string& shownAs, std::uintmax_t maxBytes, PassedCopies* passed)
{
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return;
    const FolderGuard d = namesOfFolder(dirFd);
    struct stat fst {};
    if (!d || ::fstat(::dirfd(d.get()), &fst) != 0)
        return;
    const int namesFd = ::dirfd(d.get());
    const Opened opened{dirFd, name, shownAs};
    // The notes of the copies, in the data folder opened once for this open.
    const DataFolderLook data = savesDataFolder();
    const int dataFd = data.opened.get();
    // The usual case costs one pass over the names: no copy, nothing to do.
    bool copyBeside = false;
    for (const std::string& n : namesIn(d.get())) {
        if (!isCopyName(n))
            continue;
        const CopyOutcome outcome = handleCopy(namesFd, fst, folderPath, n, maxBytes, dataFd, &st, &opened);
        if (outcome != CopyOutcome::NotOurs && outcome != CopyOutcome::Untrusted)
            copyBeside = true;
    }
    followNoteOf(opened, dataFd, maxBytes, copyBeside, passed);
}

std::string InPlaceRecovery::keep(int folderFd, const std::string& folder, const std::string& name, int fileFd,
                                  const struct stat& st, const OldBytesRead& readOld, std::string_view newBytes)
{
    const auto oldSize = static_cast<std::size_t>(st.st_size);
    // The copy is named, and later removed, within this folder; its note
    // written and removed within the data folder as this save opened it.
    FdGuard dir(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    struct stat fst {};
    if (dir.get() < 0 || ::fstat(dir.get(), &fst) != 0)
        return systemReason(errno);
    SaveSystemCalls& calls = saveSystemCalls();
    m_data = savesDataFolder();
    const int dataFd = m_data.opened.get();
    const FileKey key = keyOf(st, birthOf(fileFd));
    const std::string noteOfKey = noteName(key);
    int err = 0;
    std::string candidate = newCopyName(st, err);
    if (candidate.empty())
        return systemReason(err);
    // The data folder learns of the copy before its temporary is made: a save
    // killed while it writes the copy leaves the temporary where the next
    // start's sweep finds it through the note.
    struct stat intent {};
    const bool intended = writeIntentNote(m_data, key, folder, candidate, intent) == 0;
    const auto dropIntent = [&] {
        if (intended)
            removeNote(dataFd, noteOfKey, intent);
    };
    std::string tmp = saveTempName();
    const int fd = createUniqueAt(dir.get(), tmp);
    if (fd < 0) {
        err = errno;
        dropIntent();
        return err == EACCES ? copyFolderNotWritable(folder) : systemReason(err);
    }
    // Only the user may open it (whatever the umask left), and its save
    // holds its lock while it exists, through a second descriptor that stays
    // open after the first is closed and checked.
    err = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    lockCopy(fd);
    FdGuard held(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (err == 0 && held.get() < 0)
        err = errno;
    const std::string header = headerLine(thisWriter(), fst, st, birthOf(fileFd), oldSize, newBytes.size(), name);
    if (err == 0)
        err = writeAll(fd, header);
    // The old bytes are read a piece at a time into room that stays in the
    // cache, and each piece is hashed for the note and written to the copy
    // from there; the new ones are hashed as they are written. Each byte is
    // thus read from memory once, and the old file is never held whole.
    HashPass oldHash;
    std::string unread;  // why the old bytes could not be read
    {
        const std::unique_ptr<char[]> piece(new char[HashedPiece]);
        for (std::size_t at = 0; err == 0 && at < oldSize; at += HashedPiece) {
            const std::size_t len = std::min(HashedPiece, oldSize - at);
            if (unread = readOld(piece.get(), len, at); !unread.empty()) {
                err = EIO;  // stands for the reason told
                break;
            }
            const std::string_view bytes(piece.get(), len);
            oldHash.add(bytes);
            err = writeAll(fd, bytes);
        }
    }
    HashPass newHash;
    for (std::size_t at = 0; err == 0 && at < newBytes.size(); at += HashedPiece) {
        const std::string_view piece = newBytes.substr(at, HashedPiece);
        newHash.add(piece);
        err = writeAll(fd, piece);
    }
    const SavedBytes saved{oldSize, oldHash.hex(), newBytes.size(), newHash.hex()};
    if (err == 0 && calls.fsync(fd) != 0)
        err = errno;
    struct stat copy {};
    if (err == 0 && ::fstat(fd, &copy) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // Only a whole copy gets its name, one nobody can guess or take first:
    // a name already there is never replaced. The whole note comes before
    // the name: a save killed between the two leaves a note whose copy is
    // missing while the file is whole, which goes without a word, never a
    // copy without its note (told at every open once the file changes).
    // Where the note cannot be written and the file has a name in another
    // folder, a save killed half-way would show the file half-written
    // through that name without a word: the save is refused before a byte
    // changes.
    bool noted = true;       // the notes are written while they can be
    bool wholeNote = false;  // the whole note is written (over the first)
    std::string copyName;
    for (int attempt = 0; err == 0 && copyName.empty(); ++attempt) {
        if (attempt > 0 && (candidate = newCopyName(st, err)).empty())
            break;
        if (noted) {
            const int noteErr = writeNote(m_data, key, folder, candidate, name, saved, m_note);
            if (noteErr == 0)
                wholeNote = true;
            if (noteErr != 0) {
                noted = false;
                if (wholeNote)
                    removeNote(dataFd, noteOfKey, m_note);  // the note of a name taken meanwhile
                wholeNote = false;
                dropIntent();
                if (!allNamesIn(dir.get(), fileFd)) {
                    calls.unlinkat(dir.get(), tmp.c_str(), 0);
                    const std::string open = noteErr == EACCES ? dataFolderOpenReason(m_data.trust) : std::string();
                    return std::string(NoNoteReason) + " " + (open.empty() ? systemReason(noteErr) : open);
                }
            }
        }
        if (calls.linkat(dir.get(), tmp.c_str(), dir.get(), candidate.c_str()) == 0)
            copyName = candidate;
        else if (errno != EEXIST || attempt == 8)
            err = errno;
    }
    calls.unlinkat(dir.get(), tmp.c_str(), 0);
    if (err != 0) {
        if (wholeNote)
            removeNote(dataFd, noteOfKey, m_note);
        else
            dropIntent();
        return unread.empty() ? systemReason(err) : unread;
    }
    syncFolderFd(dir.get());
    m_folderFd = std::move(dir);
    m_copyName = copyName;
    m_copy = copy;
    m_copyLock = std::move(held);
    m_headerSize = header.size();
    m_oldSize = oldSize;
    if (wholeNote)
        m_noteName = noteOfKey;
    return {};
}

bool InPlaceRecovery::putOldBack(int fileFd) const
{
    // The plain sync: the seam stands for the faults of the new text's.
    return !m_copyName.empty() && copyOldBytesBack(fileFd, m_copyLock.get(), m_headerSize, m_oldSize) &&
           ::fsync(fileFd) == 0;
}

void InPlaceRecovery::drop()
{
    if (m_copyName.empty())
        return;
    // In a folder others may write, another file may have been given the
    // copy's name meanwhile: that one stays.
    removeIfSame(m_folderFd.get(), m_copyName, m_copy);
    syncFolderFd(m_folderFd.get());
    m_copyName.clear();
    m_copyLock = FdGuard();  // the copy is gone: its lock goes
    if (!m_noteName.empty())
        removeNote(m_data.opened.get(), m_noteName, m_note);
    m_noteName.clear();
}

}  // namespace sitrel::platform
