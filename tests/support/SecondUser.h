#pragma once
// A second real user for the save tests' rows that need one (another user's
// link, folder or file), and root's own link for real where this process is
// a player.
//
// Run as root, the process gives a file to any user id itself (12345, or the
// one SITREL_TEST_OTHER_USER names). Run as a player by the test command
// (scripts/as_player.sh, when the command runs as root), the process is a
// user of its own and holds no capability: a second user made beside it is
// named in SITREL_TEST_OTHER_USER ("<uid>:<gid>"), and a file is given away
// through the program SITREL_TEST_GIVER names (a copy of chown that only
// the player may start, which gains the right to give a file away only from
// the inheritable set the test command started the process with). The code
// under test so runs as a plain player. A normal user's run has no second
// user: its rows are skipped with NoSecondUser.
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sitrel::test {

inline constexpr const char* NoSecondUser =
    "needs a second real user and the right to give it a file: the test command gives both, running the save "
    "tests as a player, only where it runs as root and a file capability takes (see asplayer.setup)";

struct SecondUser {
    uid_t uid;
    gid_t gid;
};

// The program that gives a file away for a player's process, or empty.
inline std::string giver()
{
    const char* path = std::getenv("SITREL_TEST_GIVER");
    return path && *path == '/' && ::access(path, X_OK) == 0 ? std::string(path) : std::string();
}

// The second user, where this process can give a file to one.
inline std::optional<SecondUser> secondUser()
{
    const char* named = std::getenv("SITREL_TEST_OTHER_USER");
    std::optional<SecondUser> user;
    if (named && *named) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(named, &end, 10);
        if (end && *end == ':') {
            const unsigned long group = std::strtoul(end + 1, &end, 10);
            if (end && *end == '\0')
                user = SecondUser{static_cast<uid_t>(id), static_cast<gid_t>(group)};
        }
    }
    if (::geteuid() == 0)
        return user ? user : SecondUser{12345, 12345};
    if (!user || user->uid == ::geteuid() || giver().empty())
        return std::nullopt;
    return user;
}

// Gives path (a link itself, not what it leads to) to uid and gid: as
// root itself, as a player through the giver.
inline bool giveTo(const std::string& path, uid_t uid, gid_t gid)
{
    if (::geteuid() == 0)
        return ::lchown(path.c_str(), uid, gid) == 0;
    const std::string program = giver();
    if (program.empty())
        return false;
    const std::string owner = std::to_string(uid) + ":" + std::to_string(gid);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), "-h", owner.c_str(), "--", path.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    struct stat st {};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && ::lstat(path.c_str(), &st) == 0 && st.st_uid == uid;
}

// Files and links given away for a test, given back to this process's user
// as it ends, the last first, so that its folders can be removed as they
// were made.
class GivenAway {
public:
    GivenAway() = default;
    GivenAway(const GivenAway&) = delete;
    GivenAway& operator=(const GivenAway&) = delete;
    ~GivenAway()
    {
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it)
            giveTo(*it, ::geteuid(), ::getegid());
    }

    bool give(const std::string& path, uid_t uid, gid_t gid)
    {
        if (!giveTo(path, uid, gid))
            return false;
        m_paths.push_back(path);
        return true;
    }
    bool give(const std::string& path, const SecondUser& to) { return give(path, to.uid, to.gid); }

private:
    std::vector<std::string> m_paths;
};

}  // namespace sitrel::test
