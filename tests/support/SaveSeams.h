#pragma once
// What the saves' tests stand in through the saves' hooks and system-call
// seam: another machine or process namespace as the writer, the notices the
// player would be shown (also as a child process opening a file hears
// them), and the steps of a save as the disk sees them, in order.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/SaveHooks.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace sitrel::test {

// The machine a test stands in for this one: a second computer sharing the
// folder.
inline std::string otherMachine() { return std::string(32, 'e'); }

// A process namespace stood in for this one ("<device>-<inode>", "0-0":
// one that cannot be told).
inline std::string g_space;
inline std::string spaceForTest() { return g_space; }

// The notices the player would be shown, kept while a Notices lives.
inline std::vector<std::string> g_notices;
inline void keepNotice(const std::string& text) { g_notices.push_back(text); }

// What the player is told of a save undone at the open of file.
inline std::string restoredNotice(const std::string& file)
{
    return "Det senaste sparandet av filen " + file + " avbröts. Filen har sitt tidigare innehåll.";
}

// Collects the notices about copies left while it lives.
struct Notices {
    platform::SaveHooks saved = platform::saveHooks();
    Notices()
    {
        g_notices.clear();
        platform::saveHooks().notice = &keepNotice;
    }
    ~Notices() { platform::installSaveHooks(saved); }
    const std::vector<std::string>& texts() const { return g_notices; }
};

// What work() says to the player in a run of its own (a child process, held
// to the file permissions where asked; {"no-drop"} where it cannot be): the
// notices, one per line. A notice comes once per run.
template <class Work>
std::vector<std::string> noticesInChild(Work work, bool heldToPermissions)
{
    const std::string out = inChild([&]() -> std::string {
        if (heldToPermissions && !dropPermissionOverride())
            return "no-drop";
        Notices notices;
        work();
        std::string joined;
        for (const std::string& t : notices.texts())
            joined += t + "\n";
        return joined;
    });
    std::vector<std::string> texts;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        texts.push_back(line);
    return texts;
}

// What opening path says to the player, in a run of its own.
inline std::vector<std::string> noticesOfOpening(const std::string& path, bool heldToPermissions)
{
    return noticesInChild(
        [&path] {
            try {
                platform::readTextLines(path, {1u << 22});
            } catch (const platform::TextError&) {
            }
        },
        heldToPermissions);
}

// Whether the notices are the one that the file opened may be half-written.
inline bool saysHalfWritten(const std::vector<std::string>& texts, const std::string& opened)
{
    return texts.size() == 1 && startsWith(texts[0], "Filen " + opened + " kan vara ofullständigt sparad. ");
}

// The steps of a save as a disk sees them, by the kind of file each touches:
// "file" (the saved file), "temp", "copy" (the recovery copy) or "folder".
inline std::vector<std::string> g_steps;

inline std::string kindOf(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (startsWith(name, std::string(platform::SaveTempPrefix)))
        return "temp";
    if (startsWith(name, std::string(platform::RecoveryPrefix)))
        return "copy";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "folder";
    return "file";
}

inline std::string pathOfFd(int fd)
{
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

inline void step(const std::string& s)
{
    if (g_steps.empty() || g_steps.back() != s)  // a write in several calls is one step
        g_steps.push_back(s);
}

inline ssize_t recordWrite(int fd, const void* data, std::size_t size)
{
    step("write " + kindOf(pathOfFd(fd)));
    return ::write(fd, data, size);
}
inline int recordFsync(int fd)
{
    step("fsync " + kindOf(pathOfFd(fd)));
    return ::fsync(fd);
}
// A name within the folder open as dirFd (a path beside AT_FDCWD), as a path.
inline std::string pathAt(int dirFd, const char* name)
{
    return dirFd == AT_FDCWD ? std::string(name) : pathOfFd(dirFd) + "/" + name;
}
inline int recordRenameAt(int fromDir, const char* from, int toDir, const char* to)
{
    step("rename " + kindOf(pathAt(fromDir, from)) + " " + kindOf(pathAt(toDir, to)));
    return ::renameat(fromDir, from, toDir, to);
}
inline int recordLinkAt(int fromDir, const char* from, int toDir, const char* to)
{
    step("link " + kindOf(pathAt(fromDir, from)) + " " + kindOf(pathAt(toDir, to)));
    return ::linkat(fromDir, from, toDir, to, 0);
}
inline int recordUnlinkAt(int dirFd, const char* name, int flags)
{
    step("unlink " + kindOf(pathAt(dirFd, name)));
    return ::unlinkat(dirFd, name, flags);
}

// What a look through the seam looked at, as the kernel names it now: name
// in the folder open as dirFd, or what dirFd itself is open as (an empty
// name), or the path itself beside AT_FDCWD.
inline std::string lookedAt(int dirFd, const char* name)
{
    return *name || dirFd == AT_FDCWD ? pathAt(dirFd, name) : pathOfFd(dirFd);
}

// Who the seam shows as the owner of a path (a link on a save's way, or the
// folder it lies in), and as its group, by its real path: a second user or
// group where none is at hand.
inline std::map<std::string, uid_t> g_owners;
inline std::map<std::string, gid_t> g_groups;
inline int shownOwners(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    if (r == 0) {
        const std::string looked = lookedAt(dirFd, name);
        if (const auto it = g_owners.find(looked); it != g_owners.end())
            st->st_uid = it->second;
        if (const auto it = g_groups.find(looked); it != g_groups.end())
            st->st_gid = it->second;
    }
    return r;
}

// A path as the kernel names it, links resolved (as the seam's looks see it).
inline std::string realPathOf(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    const std::string out = real ? real : path;
    std::free(real);
    return out;
}

// A user other than this process's, and a third: real ids, which need no
// name in the user database to own files and run processes.
inline uid_t otherUser() { return ::geteuid() == 12345 ? 12346 : 12345; }
inline uid_t thirdUser() { return ::geteuid() == 12347 ? 12348 : 12347; }

// Gives the path (a file, a folder or a link itself) to a user for real:
// only the superuser may.
inline bool giveTo(const std::string& path, uid_t user)
{
    return ::geteuid() == 0 && ::lchown(path.c_str(), user, user) == 0;
}

// Why a test needs the superuser: to give files to another user and to run
// a process as one.
inline constexpr const char* NeedsRoot =
    "needs the superuser, to give files to a second real user and run a process as that user";

// Runs work() in a child process as the user `user` (its own group too),
// without the superuser's rights: what it writes to out comes back. Only
// the superuser can start one ("no-user" otherwise).
template <class Work>
std::string asUser(uid_t user, Work work)
{
    return inChild([&]() -> std::string {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            return "no-user";
        return work();
    });
}

// Sets entries of a path's access control list ("u:12345:rwx,m::rwx", as
// setfacl takes them); false where the file system or the machine has none.
inline bool setAccessList(const std::string& path, const std::string& entries)
{
    return std::system(("setfacl -m '" + entries + "' '" + path + "' 2>/dev/null").c_str()) == 0;
}
// Why a test that needs an access control list is skipped.
inline constexpr const char* NoAccessLists =
    "needs access control lists (setfacl from the package acl, on a file system that keeps them)";

// Records the steps of the saves while it lives.
struct Recording {
    platform::SaveSystemCalls saved = platform::saveSystemCalls();
    Recording()
    {
        g_steps.clear();
        platform::SaveSystemCalls& calls = platform::saveSystemCalls();
        calls.write = &recordWrite;
        calls.fsync = &recordFsync;
        calls.renameat = &recordRenameAt;
        calls.linkat = &recordLinkAt;
        calls.unlinkat = &recordUnlinkAt;
    }
    ~Recording() { platform::saveSystemCalls() = saved; }
};

}  // namespace sitrel::test
