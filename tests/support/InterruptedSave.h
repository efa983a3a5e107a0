#pragma once
// Saves interrupted part-way, as a player's program is killed: a child
// process saves through the system-call seam and hangs, ends or pauses in
// the middle of its write, and the test kills it or lets it go on once it
// says where it is. What such a save leaves (a temporary, a half-written
// file beside its recovery copy) is what the saves' tests clear or restore.
#include "platform/saves/FileIo.h"
#include "platform/saves/SafeWrite.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/WriterIdentity.h"
#include "support/ChildProcess.h"
#include "support/PlantedCopy.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sitrel::test {

// A file with two names, a.V5 and b.V5, in a folder of its own: a save of
// it is written in place, with a recovery copy beside it.
struct HardLinked {
    std::string folder, first, second;
    ino_t inode = 0;
};

// Such a file holding old, in a fresh folder of this name.
inline HardLinked hardLinked(const std::string& name, const std::string& old)
{
    HardLinked h{freshFolder(name), "", "", 0};
    h.first = h.folder + "/a.V5";
    h.second = h.folder + "/b.V5";
    writeBytes(h.first, old);
    EXPECT_EQ(link(h.first.c_str(), h.second.c_str()), 0);
    struct stat st {};
    EXPECT_EQ(stat(h.first.c_str(), &st), 0);
    h.inode = st.st_ino;
    return h;
}

// n lines of 60 times c, each ended by CR LF.
inline std::string lines(char c, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(60, c) + "\r\n";
    return out;
}

// The inode at path (0 where there is none).
inline ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The room a file holds on the disk, in KiB (-1 where there is none).
inline long long allocatedKiB(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) / 2 : -1;
}

// The saves' temporary files in a folder, by name.
inline std::vector<std::string> tempsOf(const std::string& folder)
{
    return namesStartingWith(folder, std::string(platform::SaveTempPrefix));
}

// Ages a leftover past the day a writer this process cannot see is given.
inline void makeOld(const std::string& path)
{
    const time_t then = ::time(nullptr) - platform::ForeignLeftoverSeconds - 60;
    const timeval times[2] = {{then, 0}, {then, 0}};
    ::utimes(path.c_str(), times);
}

// The child's end of the pipe on which it tells the test that it hangs.
inline int g_hangingFd = -1;

// The child's write: the first call writes half of what it is given, tells
// the test, and the writer then waits there until it is killed.
inline ssize_t writeHalfAndHang(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size / 2);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}

// The child's write: all of what it is given (or nothing), then it tells the
// test and waits to be killed before its copy goes.
inline ssize_t writeAllAndHang(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}
inline ssize_t writeNothingAndHang(int, const void*, std::size_t)
{
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}

// The child's write: half of what it is given, then the process ends at once,
// as a killed one does (its leftovers stay, its locks go).
inline ssize_t writeHalfAndExit(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size / 2);
    ::_exit(9);
}

// A child process that saves `text` to `path` and hangs in the middle of
// the write; killed once it says it hangs there, when `ready` must hold.
template <class Ready>
pid_t killDuringSave(const std::string& path, const std::string& text, Ready ready, void (*setUp)() = nullptr)
{
    int hanging[2];
    EXPECT_EQ(::pipe(hanging), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(hanging[0]);
        g_hangingFd = hanging[1];
        platform::saveSystemCalls().write = &writeHalfAndHang;
        if (setUp)
            setUp();  // may stand another hanging write in
        try {
            platform::writeTextFile(path, text);
        } catch (...) {
        }
        ::_exit(3);  // the save ended: the test sees it in the status
    }
    ::close(hanging[1]);
    char said = 0;
    const bool hangs = waitReadable(hanging[0]) && ::read(hanging[0], &said, 1) == 1;
    ::close(hanging[0]);
    EXPECT_TRUE(hangs) << "the save never reached the middle of its write";
    EXPECT_TRUE(ready()) << "the save hangs in the middle of its write, but not as the test needs";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the save ended before it was killed";
    return child;
}

// An in-place save of h.first killed half-way: the file neither old nor new,
// one recovery copy beside it.
inline void killInPlaceSave(const HardLinked& h, const std::string& old, const std::string& newText,
                            void (*setUp)() = nullptr)
{
    killDuringSave(
        h.first, newText,
        [&] {
            const std::string now = fileBytes(h.second);
            return now.size() >= old.size() && now != old && !copiesOf(h.folder).empty();
        },
        setUp);
    ASSERT_NE(fileBytes(h.second), old);
    ASSERT_EQ(copiesOf(h.folder).size(), 1u);
}

// A file with names in two folders, a/big.V5 and b/hard.V5, whose save
// through a/ was killed half-way: the copy lies in a/ only.
inline HardLinked killedThroughFirstFolder(const std::string& name, const std::string& old)
{
    const std::string a = freshFolder(name + "-a");
    const std::string b = freshFolder(name + "-b");
    writeBytes(a + "/big.V5", old);
    EXPECT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
    const HardLinked h{a, a + "/big.V5", b + "/hard.V5", inodeOf(a + "/big.V5")};
    killDuringSave(h.first, lines('n', 12000), [&] {
        const std::string now = fileBytes(h.second);
        return now.size() >= old.size() && now != old && !copiesOf(a).empty();
    });
    EXPECT_NE(fileBytes(h.second), old);
    return h;
}

// A write that stops half-way, tells the test (a byte on g_readyFd) and
// goes on only when the test says so (a byte on g_goFd).
inline int g_readyFd = -1;
inline int g_goFd = -1;
inline ssize_t writeHalfAndWaitForGo(int fd, const void* data, std::size_t size)
{
    static bool paused = false;
    if (paused)
        return ::write(fd, data, size);
    paused = true;
    const ssize_t n = ::write(fd, data, size / 2);
    char c = 'r';
    (void)::write(g_readyFd, &c, 1);
    (void)::read(g_goFd, &c, 1);
    return n;
}

// A save of path paused half-way, in a process of its own; returns once the
// save is paused (true), or once the process ended without pausing.
struct PausedSave {
    int ready[2] = {-1, -1};
    int go[2] = {-1, -1};
    pid_t child = -1;

    template <class Start>
    bool start(const std::string& path, const std::string& text, Start startProcess)
    {
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return false;
        g_readyFd = ready[1];
        g_goFd = go[0];
        child = startProcess([path, text] {
            platform::saveSystemCalls().write = &writeHalfAndWaitForGo;
            try {
                platform::writeTextFile(path, text);
            } catch (...) {
                return 1;
            }
            return 0;
        });
        ::close(ready[1]);
        ::close(go[0]);
        char c;
        return ::read(ready[0], &c, 1) == 1;
    }
    // Lets the save go on; its exit status.
    int finish()
    {
        (void)::write(go[1], "g", 1);
        ::close(go[1]);
        ::close(ready[0]);
        return exitOf(child);
    }
};

}  // namespace sitrel::test
