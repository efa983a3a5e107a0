// One save of a file at a time (platform/saves/SaveLock.h): a second save waits
// for the first and both end whole, a save held too long refuses the next
// with a reason, and no reader's lock makes a save wait or keeps a killed
// save from being undone. How the windows fare during the wait is
// SaveWaitTest.cpp's.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/SafeWrite.h"
#include "platform/saves/SaveHooks.h"
#include "platform/saves/SaveLock.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

// A child process that holds a read lock on path through a descriptor
// opened for reading only, as a user who may only read the file can: an
// open-file-description lock, or a classic process lock.
pid_t readerHoldingALock(const std::string& path, bool ofd)
{
    return liveChild([path, ofd] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, ofd ? F_OFD_SETLK : F_SETLK, &fl) != 0)
            ::_exit(1);
    });
}

std::string g_marker;
std::string g_resumed;
std::string g_waiting;

// Whether process pid has the file at path open.
bool holdsOpen(pid_t pid, const std::string& path)
{
    struct stat want {};
    if (::stat(path.c_str(), &want) != 0)
        return false;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& n : entriesOf(fds)) {
        struct stat st {};
        if (::stat((fds + "/" + n).c_str(), &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino)
            return true;
    }
    return false;
}

// The child's write: half of what it is given, then a mark for the test and
// a pause in the middle of the save until the test's own save of the file
// waits for the lock (or, where it does not wait, has written); then a
// second mark, and the rest as usual.
ssize_t writeHalfAndPause(int fd, const void* data, std::size_t size)
{
    static bool paused = false;
    if (paused)
        return ::write(fd, data, size);
    paused = true;
    const ssize_t n = ::write(fd, data, size / 2);
    writeBytes(g_marker, "x");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::HangCeilingMs);
    while (::access(g_waiting.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    writeBytes(g_resumed, "x");
    return n;
}

// The test's save tells the child that it waits for the lock.
void markWaiting() { writeBytes(g_waiting, "x"); }

// A sync that does nothing: the lock tests are about the order of the
// saves, and a slow disk must not hold a save past the other's wait.
int noSync(int) { return 0; }

// A child that saves text to path; its exit status says whether the save
// said done (0) or refused (1).
pid_t saveInChild(const std::string& path, const std::string& text, WriteCall write = nullptr)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (write)
            saveSystemCalls().write = write;
        saveSystemCalls().fsync = &noSync;
        try {
            writeTextFile(path, text);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

// The test's own write in the lock tests: notes whether the child went on
// with its save before this one wrote a byte.
bool g_childResumedFirst = true;
ssize_t writeAfterTheChild(int fd, const void* data, std::size_t size)
{
    g_childResumedFirst = g_childResumedFirst && ::access(g_resumed.c_str(), F_OK) == 0;
    markWaiting();  // a save that did not wait lets the child go on
    return ::write(fd, data, size);
}

}  // namespace

TEST(SaveLock, ASecondSaveOfTheFileWaitsForTheFirstAndBothEndWhole)
{
    // One process is half-way through its in-place write when a second saves
    // the same file: the second waits, so the file ends as the second's bytes.
    // Ordered by events: the child holds still until this process has
    // begun its save, and a save that did not wait for it would write
    // before the child goes on. Also while a reader holds a read lock on the
    // file, which keeps the file's own write lock from both: the player's
    // saves still exclude each other.
    const std::string first = lines('f', 6000);
    const std::string second = lines('s', 3000);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader holds a read lock" : "no reader");
        const MadeDataFolder made;
        const HardLinked h = hardLinked(std::string("lock-wait-") + (reader ? "reader" : "alone"), lines('o', 100));
        const pid_t holder = reader ? readerHoldingALock(h.first, true) : -1;
        g_marker = h.folder + "-marker";
        g_resumed = h.folder + "-resumed";
        g_waiting = h.folder + "-waiting";
        ::unlink(g_marker.c_str());
        ::unlink(g_resumed.c_str());
        ::unlink(g_waiting.c_str());
        const pid_t child = saveInChild(h.first, first, &writeHalfAndPause);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::HangCeilingMs);
        while (::access(g_marker.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(::access(g_marker.c_str(), F_OK), 0) << "the child never reached the middle of its save";
        {
            const SaveSystemCalls saved = saveSystemCalls();
            const SaveHooks hooks = saveHooks();
            g_childResumedFirst = true;
            saveSystemCalls().write = &writeAfterTheChild;
            saveHooks().waitBegins = &markWaiting;
            EXPECT_NO_THROW(writeTextFile(h.second, second));
            saveSystemCalls() = saved;
            installSaveHooks(hooks);
        }
        if (holder > 0)
            endChild(holder);
        EXPECT_TRUE(g_childResumedFirst) << "the second save wrote while the first was half-way";
        EXPECT_EQ(exitOf(child), 0);
        EXPECT_EQ(fileBytes(h.first), second);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_TRUE(slotsIn(made.path).empty()) << "a save left its slot behind";
    }
}

TEST(SaveLock, TwoProcessesSavingAtOnceNeverLeaveADamagedFile)
{
    const MadeDataFolder made;
    for (const bool hardLink : {true, false}) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::to_string(round) + (hardLink ? " linked" : " single"));
            const std::string a = lines('a', 8000);
            const std::string b = lines('b', 5000);
            const std::string folder = freshFolder("lock-race-" + std::to_string(hardLink) + std::to_string(round));
            const std::string path = folder + "/s.V5";
            writeBytes(path, "old\r\n");
            if (hardLink) {
                ASSERT_EQ(::link(path.c_str(), (folder + "/t.V5").c_str()), 0);
            }
            const pid_t one = saveInChild(path, a);
            const pid_t two = saveInChild(path, b);
            const int oneExit = exitOf(one);
            const int twoExit = exitOf(two);
            EXPECT_EQ(oneExit, 0);
            EXPECT_EQ(twoExit, 0);
            const std::string now = fileBytes(path);
            EXPECT_TRUE(now == a || now == b) << now.size() << " bytes";
            EXPECT_TRUE(slotsIn(made.path).empty()) << "a save left its slot behind";
        }
    }
}

TEST(SaveLock, ASaveHeldTooLongRefusesTheSecondWithAReasonAndChangesNothing)
{
    const std::string old = lines('o', 100);
    const MadeDataFolder made;
    const HardLinked h = hardLinked("lock-held", old);
    // Another program holds the file's save lock and does not let go.
    const pid_t holder = heldSaveLock(h.first);
    ASSERT_GT(holder, 0) << "the other program took no lock";
    std::string message;
    const auto start = std::chrono::steady_clock::now();
    try {
        writeTextFile(h.second, "ny\r\n");
    } catch (const FileSaveError& e) {
        message = e.text();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    endChild(holder);
    EXPECT_EQ(message, "Filen " + h.second + " kunde inte sparas. " + SaveBusyReason);
    EXPECT_GE(waited, std::chrono::milliseconds(SaveLockWaitMs));
    EXPECT_EQ(fileBytes(h.first), old);
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    // Once it has let go, the save goes through.
    EXPECT_NO_THROW(writeTextFile(h.second, "ny\r\n"));
    EXPECT_EQ(fileBytes(h.first), "ny\r\n");
    EXPECT_TRUE(slotsIn(made.path).empty()) << "a save left its slot behind";
}

TEST(SaveLock, AFileRenamedOverTheNameWhileTheSaveWaitsIsTheOneSaved)
{
    // The file has three names. While the save of the first waits for the
    // lock, another program renames a new file over that name and lets go:
    // the save writes the new file under the name, and the old one, still
    // linked under its other names, is not written in place.
    const std::string old = lines('o', 100);
    const MadeDataFolder made;
    const HardLinked h = hardLinked("lock-renamed", old);
    const std::string third = h.folder + "/c.V5";
    ASSERT_EQ(::link(h.first.c_str(), third.c_str()), 0);
    const std::string incoming = h.folder + "/ersatt.txt";
    writeBytes(incoming, "ersatt\r\n");
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(locked[0]);
        const int fd = ::open(h.first.c_str(), O_RDWR);
        if (fd < 0 || !lockForSave(fd, 0))
            ::_exit(1);
        (void)::write(locked[1], "x", 1);
        // The rename comes once the test's save has the old file open.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::HangCeilingMs);
        while (!holdsOpen(::getppid(), h.second) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (::rename(incoming.c_str(), h.first.c_str()) != 0)
            ::_exit(2);
        ::_exit(0);  // the lock goes with the process
    }
    ::close(locked[1]);
    char said = 0;
    ASSERT_TRUE(waitReadable(locked[0]) && ::read(locked[0], &said, 1) == 1) << "the holder took no lock";
    ::close(locked[0]);
    EXPECT_NO_THROW(writeTextFile(h.first, "ny\r\n"));
    EXPECT_EQ(exitOf(holder), 0);
    EXPECT_EQ(fileBytes(h.first), "ny\r\n");
    EXPECT_EQ(fileBytes(h.second), old);
    EXPECT_EQ(fileBytes(third), old);
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5", "c.V5"}));
    EXPECT_TRUE(slotsIn(made.path).empty()) << "a save left its slot behind";
}

// ---- a reader's lock blocks no save ----

namespace {

int g_waitsBegun = 0;
void countWait() { ++g_waitsBegun; }

}  // namespace

TEST(SaveLock, AReadersLockMakesNoSaveWaitAndKeepsNoKilledSaveFromBeingUndone)
{
    // Each kind of read lock, on a file with one name and on one with two,
    // with and without a data folder to hold the save slot: the save goes
    // through at once (it never begins to wait), and a killed save's copy
    // puts the old bytes back at the next open.
    const std::string old = lines('o', 4000);
    for (const bool dataFolder : {true, false}) {
        for (const bool ofd : {true, false}) {
            SCOPED_TRACE(std::string(ofd ? "an open-file-description lock" : "a process lock") +
                         (dataFolder ? ", a data folder" : ", no data folder"));
            std::optional<MadeDataFolder> made;
            if (dataFolder)
                made.emplace();
            const std::string tag = std::to_string(dataFolder) + std::to_string(ofd);
            const std::string single = freshFolder("reader-single-" + tag) + "/s.V5";
            writeBytes(single, "gammal\r\n");
            const HardLinked linked = hardLinked("reader-linked-" + tag, old);
            const HardLinked killed = hardLinked("reader-killed-" + tag, old);
            killInPlaceSave(killed, old, lines('n', 12000));
            std::vector<pid_t> readers;
            for (const std::string& path : {single, linked.first, killed.first})
                readers.push_back(readerHoldingALock(path, ofd));
            const SaveHooks saved = saveHooks();
            g_waitsBegun = 0;
            saveHooks().waitBegins = &countWait;
            EXPECT_NO_THROW(writeTextFile(single, "ny\r\n"));
            EXPECT_NO_THROW(writeTextFile(linked.second, "ny\r\n"));
            readTextLines(killed.second, {1u << 22});
            installSaveHooks(saved);
            for (const pid_t r : readers)
                endChild(r);
            EXPECT_EQ(g_waitsBegun, 0);
            EXPECT_EQ(fileBytes(single), "ny\r\n");
            EXPECT_EQ(fileBytes(linked.first), "ny\r\n");
            EXPECT_TRUE(fileBytes(killed.first) == old);
            EXPECT_TRUE(copiesOf(killed.folder).empty());
            if (made) {
                EXPECT_TRUE(slotsIn(made->path).empty()) << "a save left its slot behind";
            }
        }
    }
}

namespace {

// A file system that keeps no locks, as some network mounts: every lock call
// on the file and its copy fails with an error other than "busy".
int noLocks(int, int, struct flock*)
{
    errno = ENOLCK;
    return -1;
}

}  // namespace

TEST(SaveLock, OnAFileSystemWithoutLocksASaveDoesNotWaitAndACopyOfAnotherNamespaceWaitsItsDay)
{
    // Nothing tells whether another save runs there: a save goes through at
    // once, with no wait to be refused after; and a copy of a writer this
    // process cannot look up (another namespace of this machine) is kept
    // while it is young, since neither the file's lock nor the copy's says
    // its writer is gone.
    const std::string old = lines('o', 4000);
    g_space = "4-1";
    const MadeDataFolder made;
    const HardLinked h = hardLinked("no-locks", old);
    killInPlaceSave(h, old, lines('n', 12000), [] { saveHooks().processNamespace = &spaceForTest; });
    const std::string half = fileBytes(h.first);
    const HardLinked other = hardLinked("no-locks-save", old);
    const std::string single = freshFolder("no-locks-single") + "/s.V5";
    writeBytes(single, "gammal\r\n");
    const SaveSystemCalls saved = saveSystemCalls();
    const SaveHooks hooks = saveHooks();
    saveSystemCalls().lock = &noLocks;
    g_waitsBegun = 0;
    saveHooks().waitBegins = &countWait;
    EXPECT_NO_THROW(writeTextFile(other.first, "ny\r\n"));
    EXPECT_NO_THROW(writeTextFile(single, "ny\r\n"));
    readTextLines(h.second, {1u << 22});
    const std::string young = fileBytes(h.first);
    makeOld(h.folder + "/" + copiesOf(h.folder).at(0));
    readTextLines(h.second, {1u << 22});
    saveSystemCalls() = saved;
    installSaveHooks(hooks);
    EXPECT_EQ(g_waitsBegun, 0);
    EXPECT_EQ(fileBytes(other.second), "ny\r\n");
    EXPECT_EQ(fileBytes(single), "ny\r\n");
    EXPECT_TRUE(young == half) << "the copy of a writer that may still run was written back";
    EXPECT_TRUE(fileBytes(h.first) == old) << "a day-old copy was not written back";
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(slotsIn(made.path).empty()) << "a save left its slot behind";
}

TEST(SaveLock, ARunningSaveOfAnotherNamespaceIsNotUndoneWhileAReaderKeepsTheFilesLockFromIt)
{
    // A reader's read lock keeps the file's own lock from a save in place of
    // another process namespace (a sandboxed copy of the program), which goes
    // on without it: its copy's own lock still says that it runs, and the
    // half-written file is not undone under it.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 12000);
    g_space = "4-1";
    const HardLinked h = hardLinked("other-ns-running", old);
    const pid_t reader = readerHoldingALock(h.first, true);
    PausedSave paused;
    ASSERT_TRUE(paused.start(h.first, newText, [](auto work) {
        return startHere([work] {
            saveHooks().processNamespace = &spaceForTest;
            return work();
        });
    })) << "the save did not reach the middle of its write";
    const std::string half = fileBytes(h.second);
    ASSERT_NE(half, old);
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    EXPECT_TRUE(fileBytes(h.second) == half) << "a running save was undone";
    EXPECT_EQ(copiesOf(h.folder).size(), 1u);
    EXPECT_EQ(paused.finish(), 0);
    endChild(reader);
    EXPECT_TRUE(fileBytes(h.second) == newText);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

namespace {

// The second save's wait, told to the test through pipes: it says when it
// begins to wait, and its first step waits until the test says that the
// first save is over, so that the wait's three seconds never decide.
int g_waitingFd = -1;
int g_firstDoneFd = -1;
void tellWaiting() { (void)::write(g_waitingFd, "w", 1); }
bool waitForFirstDone()
{
    char c;
    (void)::read(g_firstDoneFd, &c, 1);
    return false;
}

// A second save of a file, in a process of its own (with the data folder
// `data`, where one is given), whose wait for the first save is told as
// above. What it says comes back: "sparad" or its refusal, then each notice,
// a line each.
struct SecondSave {
    pid_t pid = -1;
    int waiting = -1;
    int firstDone = -1;
    int out = -1;

    void start(const std::string& path, const std::string& text, const std::string& data = {})
    {
        int w[2];
        int d[2];
        int o[2];
        if (::pipe(w) != 0 || ::pipe(d) != 0 || ::pipe(o) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(w[0]);
            ::close(d[1]);
            ::close(o[0]);
            if (!data.empty())
                setenv("LOCALAPPDATA", data.c_str(), 1);
            g_waitingFd = w[1];
            g_firstDoneFd = d[0];
            Notices notices;
            saveHooks().waitBegins = &tellWaiting;
            saveHooks().waitStep = &waitForFirstDone;
            std::string report;
            try {
                writeTextFile(path, text);
                report = "sparad\n";
            } catch (const FileSaveError& e) {
                report = e.text() + "\n";
            }
            for (const std::string& t : notices.texts())
                report += t + "\n";
            (void)::write(o[1], report.data(), report.size());
            ::_exit(0);
        }
        ::close(w[1]);
        ::close(d[0]);
        ::close(o[1]);
        waiting = w[0];
        firstDone = d[1];
        out = o[0];
    }
    // Whether it began to wait (false once it ended without).
    bool waited() const
    {
        char c = 0;
        return waitReadable(waiting) && ::read(waiting, &c, 1) == 1;
    }
    // Tells it that the first save is over (where it waits for that) and
    // hands back what it said.
    std::string finish(bool waits)
    {
        if (waits)
            (void)::write(firstDone, "d", 1);  // a save that went on has ended and reads nothing more
        ::close(firstDone);
        std::string report;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(out, buffer, sizeof buffer)) > 0)
            report.append(buffer, static_cast<std::size_t>(n));
        ::close(out);
        ::close(waiting);
        EXPECT_EQ(exitOf(pid), 0);
        return report;
    }
};

}  // namespace

TEST(SaveLock, ASaveThatWaitsForAnotherSaveOfTheFileNeitherTellsOfItsCopyNorUndoesIt)
{
    // A second copy of the program writes the file in place (held half-way
    // in its write, its copy noted in the data folder) while a save of the
    // same file through its other name starts: that save waits for the first
    // and then saves whole, and tells nothing of the first save's copy,
    // which belongs to a save that still runs.
    const MadeDataFolder made;
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("waits-for-running", old);
    PausedSave paused;
    ASSERT_TRUE(paused.start(h.first, lines('n', 8000), [](auto work) { return startHere(work); }))
        << "the first save did not reach the middle of its write";
    ASSERT_EQ(copiesOf(h.folder).size(), 1u);
    SecondSave second;
    second.start(h.second, "andra\r\n");
    const bool waited = second.waited();
    EXPECT_TRUE(waited) << "the second save never waited for the first";
    EXPECT_EQ(paused.finish(), 0);
    EXPECT_EQ(second.finish(waited), "sparad\n");
    EXPECT_EQ(fileBytes(h.first), "andra\r\n");
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

TEST(SaveLock, TwoSavesFromTwoDataFoldersBesideAReadersLockNeverMixTheFile)
{
    // Another program holds a read lock on a file with two names, which
    // keeps the file's own lock out, and two copies of the program with data
    // folders of their own share no slot. A save of one copy is held
    // half-way in its write; a save of the other through the file's other
    // name waits for it (each marks the file before it looks for another),
    // and then saves whole: the file never holds part of each.
    const std::string old = lines('o', 4000);
    const std::string firstText = lines('a', 8000);
    const std::string secondText = lines('b', 6000);
    const HardLinked h = hardLinked("two-data-folders", old);
    const std::string firstData = freshFolder("two-data-folders-a");
    const std::string secondData = freshFolder("two-data-folders-b");
    const pid_t reader = readerHoldingALock(h.first, true);
    PausedSave paused;
    ASSERT_TRUE(paused.start(h.first, firstText, [&firstData](auto work) {
        return startHere([firstData, work] {
            setenv("LOCALAPPDATA", firstData.c_str(), 1);
            return work();
        });
    })) << "the first save did not reach the middle of its write";
    SecondSave second;
    second.start(h.second, secondText, secondData);
    const bool waited = second.waited();
    EXPECT_TRUE(waited) << "the second save went on while the first one wrote";
    EXPECT_EQ(paused.finish(), 0) << "the first save did not end whole";
    const std::string report = second.finish(waited);
    endChild(reader);
    EXPECT_EQ(report, "sparad\n");
    EXPECT_TRUE(fileBytes(h.first) == secondText) << "the file holds neither save's bytes whole";
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

namespace {

// A file system that keeps no extended attributes of the user's.
int noMarks(int, const char*, const void*, std::size_t, int)
{
    errno = ENOTSUP;
    return -1;
}

}  // namespace

TEST(SaveLock, BesideAReadersLockASaveInPlaceThatCannotMarkItsFileIsRefusedAndChangesNothing)
{
    // Where a reader's lock keeps the file's own lock out and the file takes
    // no mark, a save in place cannot be sure that no other save writes the
    // file at once: it is refused with why, and the file, its other name and
    // its folder are as they were. A save by a new file under the name
    // cannot mix bytes with another: it goes on.
    const std::string old = lines('o', 400);
    const HardLinked h = hardLinked("unmarked", old);
    const std::string single = freshFolder("unmarked-single") + "/s.V5";
    writeBytes(single, "gammal\r\n");
    const pid_t readers[] = {readerHoldingALock(h.first, true), readerHoldingALock(single, true)};
    const SaveSystemCalls saved = saveSystemCalls();
    saveSystemCalls().fsetxattr = &noMarks;
    std::string message;
    try {
        writeTextFile(h.second, "ny\r\n");
    } catch (const FileSaveError& e) {
        message = e.text();
    }
    EXPECT_NO_THROW(writeTextFile(single, "ny\r\n"));
    saveSystemCalls() = saved;
    for (const pid_t r : readers)
        endChild(r);
    EXPECT_EQ(message, "Filen " + h.second + " kunde inte sparas. " + UnsureReason);
    EXPECT_TRUE(fileBytes(h.first) == old);
    EXPECT_EQ(inodeOf(h.second), h.inode);
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    EXPECT_EQ(fileBytes(single), "ny\r\n");
}

// ---- a slot's name removed only in the folder it was opened in ----

namespace {

// Another copy of the program, started before the test opens anything (so
// it holds none of the test's locks): given a slot's path through `order`,
// it makes that slot and holds it as a save does (its own file, only the
// player's, its write lock held), says so through `done` ('1', or '0' where
// it could not), and stays until ended.
struct OtherSave {
    pid_t pid = -1;
    int order = -1;
    int done = -1;
};

OtherSave startOtherSave()
{
    OtherSave o;
    int order[2];
    int done[2];
    if (::pipe(order) != 0 || ::pipe(done) != 0)
        return o;
    o.pid = ::fork();
    if (o.pid == 0) {
        ::close(order[1]);
        ::close(done[0]);
        std::string slot;
        char c;
        while (::read(order[0], &c, 1) == 1 && c != '\n')
            slot += c;
        const int fd = ::open(slot.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
        (void)::write(done[1], held ? "1" : "0", 1);
        for (;;)
            ::pause();
    }
    ::close(order[0]);
    ::close(done[1]);
    o.order = order[1];
    o.done = done[0];
    return o;
}

// The data folder moved away once a slot's holder has looked at the slot's
// name, and a new one made in its place, where the other copy of the
// program then holds its slot of the same file under the same name. Armed
// for one look of a holder (a look at a slot name whose slot is held then).
struct FolderSwap {
    bool armed = false;
    bool done = false;
    std::string data;
    std::string moved;
    OtherSave other;
    bool otherHolds = false;
};
FolderSwap g_swap;

bool slotHeldAt(int dirFd, const char* name)
{
    const int fd = ::openat(dirFd, name, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    if (fd >= 0)
        ::close(fd);
    return held;
}

int lookThenSwapDataFolder(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    const std::string path(name);
    const std::string base = path.substr(path.find_last_of('/') + 1);
    if (r == 0 && g_swap.armed && !g_swap.done && isSlotName(base) && slotHeldAt(dirFd, name)) {
        g_swap.done = true;
        const std::string slot = g_swap.data + "/" + base + "\n";
        char c = 0;
        g_swap.otherHolds =
            ::rename(g_swap.data.c_str(), g_swap.moved.c_str()) == 0 && ::mkdir(g_swap.data.c_str(), 0700) == 0 &&
            ::write(g_swap.other.order, slot.data(), slot.size()) == static_cast<ssize_t>(slot.size()) &&
            waitReadable(g_swap.other.done) && ::read(g_swap.other.done, &c, 1) == 1 && c == '1';
    }
    return r;
}

}  // namespace

TEST(SaveLock, ASlotsNameIsRemovedOnlyInTheFolderItWasOpenedIn)
{
    // Right after a slot's holder has looked at the slot's name, before it
    // removes it, the data folder is moved away and a new one takes its
    // place, where another copy of the program already holds its slot of
    // the same file under that name. The holder removes its own name in the
    // folder it opened, and the other save's slot stays: a third save of the
    // file waits for it. Ordered by events: the move and the other save's
    // slot come through the system-call seam, between the look and the
    // removal; both for a save letting go of its slot and for the start-up
    // sweep of a killed save's.
    const struct {
        const char* what;
        bool sweep;
    } cases[] = {{"a save letting go of its slot", false}, {"the start-up sweep of a killed save's slot", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MadeDataFolder made;
        const std::string file = freshFolder(std::string("slot-moved-") + (c.sweep ? "sweep" : "release")) + "/s.V5";
        writeBytes(file, "s\r\n");
        g_swap = FolderSwap{};
        g_swap.data = made.path;
        g_swap.moved = made.path + "-moved";
        std::system(("rm -rf '" + g_swap.moved + "'").c_str());
        g_swap.other = startOtherSave();
        ASSERT_GT(g_swap.other.pid, 0);
        const SaveSystemCalls saved = saveSystemCalls();
        saveSystemCalls().fstatat = &lookThenSwapDataFolder;
        if (c.sweep) {
            endChild(liveChild([file] {
                const int fd = ::open(file.c_str(), O_RDWR);
                static SaveLock held;
                if (fd < 0 || !(held = lockForSave(fd, 0)))
                    ::_exit(1);
            }));
            ASSERT_EQ(slotsIn(made.path).size(), 1u) << "the killed save left no slot";
            g_swap.armed = true;
            clearInterruptedSaves(made.path);
        } else {
            FdGuard fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
            SaveLock lock = lockForSave(fd.get(), 0);
            ASSERT_TRUE(lock);
            ASSERT_EQ(slotsIn(made.path).size(), 1u) << "the save took no slot";
            g_swap.armed = true;
            lock.release();
        }
        saveSystemCalls() = saved;
        EXPECT_TRUE(g_swap.done) << "the slot's name was removed with no look at it first";
        EXPECT_TRUE(g_swap.otherHolds) << "the other save could not take its slot";
        EXPECT_TRUE(slotsIn(g_swap.moved).empty()) << "the holder's own name stayed";
        EXPECT_EQ(slotsIn(made.path).size(), 1u) << "the other save's slot lost its name";
        {
            FdGuard fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
            SaveLock third;
            EXPECT_EQ(third.takeNow(fd.get()), SaveLockNow::Busy) << "a third save went ahead beside the other";
        }
        endChild(g_swap.other.pid);
        ::close(g_swap.other.order);
        ::close(g_swap.other.done);
        std::system(("rm -rf '" + g_swap.moved + "'").c_str());
    }
}
