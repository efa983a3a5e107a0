#include "platform/saves/FileIo.h"

#include "platform/text/SystemReason.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace sitrel::platform {

namespace {

int openAt(int dirFd, const char* name, int flags) { return ::openat(dirFd, name, flags); }
int linkAt(int fromDir, const char* from, int toDir, const char* to) { return ::linkat(fromDir, from, toDir, to, 0); }
int lockCall(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }

SaveSystemCalls g_saveCalls{&::write, &::pread,    &::fsync,     &::close,   &::renameat, &linkAt,
                            &openAt,  &::unlinkat, &::fallocate, &::fstatat, &lockCall,   &::fsetxattr};

}  // namespace

FileSaveError::FileSaveError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte sparas. " + reason), m_path(path)
{}

FileReadError::FileReadError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte läsas. " + reason), m_path(path)
{}

FdGuard::~FdGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FdGuard& FdGuard::operator=(FdGuard&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int writeAll(int fd, std::string_view bytes, WriteCall write)
{
    if (!write)
        write = &::write;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

bool readAt(int fd, char* out, std::size_t size, off_t at)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = saveSystemCalls().pread(fd, out + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::pair<long long, unsigned> birthOf(int fd)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return {sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
    return {0, 0};
}

FolderGuard openFolder(const std::string& path, struct stat& st)
{
    FolderGuard d(::opendir(path.c_str()));
    if (d && ::fstat(::dirfd(d.get()), &st) != 0)
        d.reset();
    return d;
}

std::vector<std::string> namesIn(DIR* folder)
{
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(folder))
        names.emplace_back(e->d_name);
    return names;
}

bool isPlayersOrRoots(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

bool isPlayersOwnGroup(gid_t group)
{
    if (groupAloneForTests)
        return groupAloneForTests(group);
    const uid_t me = ::geteuid();
    const struct passwd* own = ::getpwuid(me);
    if (!own || own->pw_gid != group)
        return false;
    const std::string name = own->pw_name;
    // Looked up once a run: the user database does not change under a save.
    static std::mutex m;
    static uid_t knownFor = static_cast<uid_t>(-1);
    static bool alone = false;
    std::lock_guard<std::mutex> lock(m);
    if (knownFor == me)
        return alone;
    knownFor = me;
    alone = true;
    if (const struct group* g = ::getgrgid(group)) {
        for (char** member = g->gr_mem; member && *member; ++member)
            alone = alone && name == *member;
    } else {
        alone = false;
    }
    ::setpwent();
    while (const struct passwd* p = ::getpwent())
        alone = alone && (p->pw_gid != group || p->pw_uid == me);
    ::endpwent();
    return alone;
}

namespace {

// What the access control list of the folder open as fd says of who else
// may write it: nothing (no list can be read: the mode's bits decide), or
// whether an entry lets anyone but the player (and root) write.
enum class AclWrite { NoList, Others, OnlyThePlayer };

AclWrite aclWrite(int fd, const struct stat& folder)
{
    // The very folder open as fd, through its name in /proc, which leads to
    // what fd holds whatever is done to the folder's names meanwhile; where
    // /proc is not there, the folder opened anew from fd itself.
    acl_t acl = ::acl_get_file(("/proc/self/fd/" + std::to_string(fd)).c_str(), ACL_TYPE_ACCESS);
    if (!acl) {
        FdGuard d(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        acl = d.get() >= 0 ? ::acl_get_fd(d.get()) : nullptr;
    }
    if (!acl)
        return AclWrite::NoList;
    const uid_t me = ::geteuid();
    bool mask = true;  // a list without a mask masks nothing
    bool owningGroup = false;
    bool named = false;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            continue;
        const bool writes = ::acl_get_perm(permissions, ACL_WRITE) == 1;
        if (tag == ACL_MASK) {
            mask = writes;
        } else if (tag == ACL_GROUP_OBJ) {
            owningGroup = writes;
        } else if (writes && (tag == ACL_USER || tag == ACL_GROUP)) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier) {
                named = true;  // whose it is cannot be told: anyone's
                continue;
            }
            if (tag == ACL_USER) {
                const uid_t user = *static_cast<uid_t*>(qualifier);
                named = named || (user != me && user != 0);
            } else {
                named = named || !isPlayersOwnGroup(*static_cast<gid_t*>(qualifier));
            }
            ::acl_free(qualifier);
        }
    }
    ::acl_free(acl);
    const bool others = mask && (named || (owningGroup && !isPlayersOwnGroup(folder.st_gid)));
    return others ? AclWrite::Others : AclWrite::OnlyThePlayer;
}

}  // namespace

bool othersMayWrite(int fd, const struct stat& folder)
{
    if (!isPlayersOrRoots(folder) || (folder.st_mode & S_IWOTH) != 0)
        return true;
    switch (aclWrite(fd, folder)) {
    case AclWrite::Others:
        return true;
    case AclWrite::OnlyThePlayer:
        return false;
    case AclWrite::NoList:
        break;
    }
    return (folder.st_mode & S_IWGRP) != 0 && !isPlayersOwnGroup(folder.st_gid);
}

bool isOwnPlainFile(int dirFd, const char* name, struct stat& st)
{
    return saveSystemCalls().fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

bool isOwnPrivateFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool isOwnOnlyFile(const struct stat& st) { return isOwnPrivateFile(st) && st.st_nlink == 1; }

bool removeIfSame(int dirFd, const std::string& name, const struct stat& was)
{
    struct stat now {};
    return ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == was.st_dev &&
           now.st_ino == was.st_ino && saveSystemCalls().unlinkat(dirFd, name.c_str(), 0) == 0;
}

void syncFolder(const std::string& folder)
{
    FdGuard d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        saveSystemCalls().fsync(d.get());
}

void syncFolderFd(int dirFd)
{
    if (dirFd < 0)
        return;
    FdGuard d(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        saveSystemCalls().fsync(d.get());
}

FolderGuard namesOfFolder(int dirFd)
{
    FdGuard d(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderGuard folder(d.get() >= 0 ? ::fdopendir(d.get()) : nullptr);
    if (folder)
        d.release();
    return folder;
}

int createUniqueAt(int dirFd, std::string& name)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t RandomLetters = 6;
    if (name.size() < RandomLetters || name.compare(name.size() - RandomLetters, RandomLetters, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[RandomLetters];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == 0)
                errno = EIO;
            return -1;
        }
        for (std::size_t i = 0; i < RandomLetters; ++i)
            name[name.size() - RandomLetters + i] = Letters[random[i] % (sizeof Letters - 1)];
        const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

SaveSystemCalls& saveSystemCalls() { return g_saveCalls; }

// Walks path one name at a time, each opened relative to the folder before
// it without following a link (O_PATH | O_NOFOLLOW) and looked at as it was
// opened: a folder is held and walked into, a link (also one to a file not
// yet made) is refused where it is neither the player's nor root's
// (isPlayersOrRoots), else read as it was opened and followed; each folder
// is shown to eachFolder; the last name is the file's. Throws WalkRefused.
WalkedPath walkPath(const std::string& path, const FolderOnTheWay& eachFolder)
{
    SaveSystemCalls& calls = saveSystemCalls();
    const auto refuse = [](int err) { return WalkRefused{systemReason(err), err}; };
    const auto openRoot = [&] {
        FdGuard root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (root.get() < 0)
            throw refuse(errno);
        return root;
    };
    WalkedPath w;
    std::string done;  // the part walked, without links; "" is the root
    if (path.empty() || path[0] != '/') {
        std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
        if (!cwd)
            throw refuse(errno);
        done = cwd.get();
        if (done == "/")
            done.clear();
        w.folder = FdGuard(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (w.folder.get() < 0)
            throw refuse(errno);
    } else {
        w.folder = openRoot();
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
            FdGuard up(calls.openat(w.folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.get() < 0)
                throw refuse(errno);
            w.folder = std::move(up);
            done.resize(done.empty() ? 0 : done.find_last_of('/'));  // up one folder; the root stays
            continue;
        }
        const bool last =
            std::all_of(todo.begin(), todo.end(), [](const std::string& n) { return n.empty() || n == "."; });
        w.folderPath = done.empty() ? "/" : done;
        if (eachFolder)
            eachFolder(w.folder.get(), w.folderPath);
        FdGuard at(calls.openat(w.folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (at.get() < 0) {
            if (errno == ENOENT && last) {
                w.name = name;  // not there yet: made in this folder
                return w;
            }
            throw refuse(errno);
        }
        struct stat st {};
        if (calls.fstatat(at.get(), "", &st, AT_EMPTY_PATH) != 0)
            throw refuse(errno);
        if (S_ISLNK(st.st_mode)) {
            if (++hops > 40)
                throw refuse(ELOOP);
            if (!isPlayersOrRoots(st))
                throw WalkRefused{ForeignLinkReason};
            // The very link looked at, read through what was opened.
            std::string link(4096, '\0');
            const ssize_t n = ::readlinkat(at.get(), "", link.data(), link.size());
            if (n < 0)
                throw refuse(errno);
            link.resize(static_cast<std::size_t>(n));
            if (!link.empty() && link[0] == '/') {
                w.folder = openRoot();
                done.clear();
            }
            push(link);
            continue;
        }
        if (last) {
            w.name = name;
            return w;
        }
        if (!S_ISDIR(st.st_mode))
            throw refuse(ENOTDIR);
        w.folder = std::move(at);
        done += "/" + name;
    }
    // The path names a folder itself (the root, or one ending in "..").
    throw WalkRefused{FolderReason};
}

}  // namespace sitrel::platform
