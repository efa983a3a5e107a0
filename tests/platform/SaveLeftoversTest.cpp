// Saves killed part-way, as a player's program is killed: a child process
// saves, and is killed with SIGKILL in the middle of its write. What it left
// must be told from a save still running, cleared by the next save in the
// folder, and a file written in place must come back whole (old or new).
#include "platform/CopyNotes.h"
#include "platform/DataFolder.h"
#include "platform/LeftoverSweep.h"
#include "platform/RecoveryCopy.h"
#include "platform/SaveHooks.h"
#include "platform/SaveLock.h"
#include "platform/SystemReason.h"
#include "platform/TextFile.h"
#include "platform/WriterIdentity.h"
#include "support/PlantedCopy.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace sitrel::platform;

using sitrel::test::entriesOf;
using sitrel::test::fileBytes;
using sitrel::test::freshFolder;
using sitrel::test::hexOf;
using sitrel::test::plantCopy;
using sitrel::test::writeBytes;
using sitrel::test::writePrivate;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The child's end of the pipe on which it tells the test that it hangs.
int g_hangingFd = -1;

// The child's write: the first call writes half of what it is given, tells
// the test, and the writer then waits there until it is killed.
ssize_t writeHalfAndHang(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size / 2);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}

// Waits until fd can be read (or is closed), at most the hang ceiling.
bool waitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, sitrel::test::kHangCeilingMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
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
        saveSystemCalls().write = &writeHalfAndHang;
        if (setUp)
            setUp();  // may stand another hanging write in
        try {
            writeTextFile(path, text);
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

// A child that runs `work` and then waits to be killed: a writer that is alive.
template <class Work>
pid_t liveChild(Work work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        work();
        (void)::write(pipeFds[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    char c;
    (void)::read(pipeFds[0], &c, 1);
    ::close(pipeFds[0]);
    return child;
}

void endChild(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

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

std::vector<std::string> tempsOf(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& n : entriesOf(folder))
        if (startsWith(n, std::string(kSaveTempPrefix)))
            out.push_back(n);
    return out;
}

}  // namespace

TEST(SaveLeftovers, AKilledSavesTemporaryNamesItsWriterAndTheNextSaveRemovesItAtOnce)
{
    const std::string folder = freshFolder("killed");
    const std::string path = folder + "/system.V5";
    const std::string old = "V5 v9 ur\r\nold rows\r\n";
    writeBytes(path, old);

    const pid_t killed = killDuringSave(path, std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); });
    std::vector<std::string> left = tempsOf(folder);
    ASSERT_EQ(left.size(), 1u);
    const std::string deadName = left[0];
    const std::string mine = std::string(kSaveTempPrefix) + thisMachine() + "-" + thisProcessNamespace() + "-";
    EXPECT_TRUE(startsWith(deadName, mine + std::to_string(killed) + "-")) << deadName;
    EXPECT_EQ(fileBytes(path), old);

    // A save running in another process, and one with this process's id but
    // another start time (the id reused by a later process).
    const pid_t running = liveChild([&] {
        std::string name = saveTempPattern(folder);
        ::close(::mkstemp(name.data()));
    });
    const std::string reused = mine + std::to_string(::getpid()) + "-1-Ab3xY9";
    writeBytes(folder + "/" + reused, "x");
    left = tempsOf(folder);
    ASSERT_EQ(left.size(), 3u);

    // The next save in the folder, of another file, at once (no hour's wait).
    writeTextLines(folder + "/other.V5", {"V5 v9 ur"});
    const std::vector<std::string> after = tempsOf(folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(startsWith(after[0], mine + std::to_string(running) + "-")) << after[0];

    // Once that writer is gone, its file goes too; the start-up sweep is the
    // same call.
    endChild(running);
    clearInterruptedSaves(folder);
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"other.V5", "system.V5"}));
    EXPECT_EQ(fileBytes(path), old);
}

TEST(SaveLeftovers, OnlyOurOwnPlainFilesAreTouched)
{
    const std::string folder = freshFolder("foreign");
    // A dead writer's name on a link and on a folder: neither followed nor removed.
    const std::string dead = std::string(kSaveTempPrefix) + "999999999-1-Ab3xY9";
    writeBytes(folder + "/notes.txt", "mine");
    ASSERT_EQ(symlink("notes.txt", (folder + "/" + dead).c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/" + std::string(kSaveTempPrefix) + "999999999-1-Dir123").c_str(), 0777), 0);
    const std::vector<std::string> before = entriesOf(folder);
    clearInterruptedSaves(folder);
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(fileBytes(folder + "/notes.txt"), "mine");
}

namespace {

struct HardLinked {
    std::string folder, first, second;
    ino_t inode = 0;
};

HardLinked hardLinked(const std::string& name, const std::string& old)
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

std::string lines(char c, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(60, c) + "\r\n";
    return out;
}

}  // namespace

TEST(SaveLeftovers, AnInPlaceSaveKilledHalfWayIsUndoneAtTheNextOpenOrSave)
{
    // The killed write leaves the file neither old nor new; whichever comes
    // first, an open of either name or a save in the folder, puts the old
    // bytes back for both names and removes the recovery copy.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 12000);
    struct Case {
        const char* what;
        void (*next)(const HardLinked&);
    };
    const Case cases[] = {
        {"reading the name that was saved", [](const HardLinked& h) { readTextLines(h.first, {1u << 20}); }},
        {"reading the other name", [](const HardLinked& h) { TextLineReader(h.second, 1u << 20); }},
        {"a save of another file in the folder",
         [](const HardLinked& h) { writeTextLines(h.folder + "/other.txt", {"x"}); }},
        {"the start-up sweep", [](const HardLinked& h) { clearInterruptedSaves(h.folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("inplace-") + std::to_string(&c - cases), old);
        killDuringSave(h.first, newText, [&] {
            const std::string now = fileBytes(h.second);
            return now.size() >= old.size() && now != old;
        });
        const std::string broken = fileBytes(h.second);
        ASSERT_NE(broken, old);
        ASSERT_NE(broken, newText);
        std::vector<std::string> copies;
        for (const std::string& n : entriesOf(h.folder))
            if (startsWith(n, ".sitrel-restore-"))
                copies.push_back(n);
        ASSERT_EQ(copies.size(), 1u);

        c.next(h);

        EXPECT_EQ(fileBytes(h.first), old);
        EXPECT_EQ(fileBytes(h.second), old);
        struct stat st {};
        ASSERT_EQ(stat(h.second.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, h.inode);
        EXPECT_EQ(st.st_nlink, 2u);
        for (const std::string& n : entriesOf(h.folder))
            EXPECT_TRUE(n == "a.V5" || n == "b.V5" || n == "other.txt") << n;
    }
}

TEST(SaveLeftovers, AFinishedInPlaceSaveLeavesNoCopyAndIsNotUndone)
{
    const HardLinked h = hardLinked("finished", lines('o', 100));
    writeTextFile(h.second, "ny\r\n");
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(readTextLines(h.first, {4096}), std::vector<std::string>{"ny"});
}

TEST(SaveLeftovers, TheCopyOfASaveStillRunningIsNotWrittenBack)
{
    // A copy kept by a writer that is alive (this process), over a file the
    // writer has begun to change: nobody else may undo it.
    const HardLinked h = hardLinked("running", "old\r\n");
    const int fd = ::open(h.first.c_str(), O_RDWR);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    InPlaceRecovery copy;
    ASSERT_EQ(copy.keep(h.folder, "a.V5", fd, st, "old\r\n", "half done\r\n"), "");
    ASSERT_EQ(::pwrite(fd, "half", 4, 0), 4);
    ::close(fd);
    EXPECT_EQ(readTextLines(h.second, {4096}), std::vector<std::string>{"half"});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), "half\n");
    EXPECT_EQ(entriesOf(h.folder).size(), 3u);
    copy.drop();
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
}

TEST(SaveLeftovers, ACopyThatIsDamagedOrOfAnOlderFormIsLeftAndChangesNothing)
{
    // Without a whole header nothing binds the copy to a file, and it may
    // still be the only intact old version of one: it stays, its file too.
    const std::string folder = freshFolder("damaged");
    writeBytes(folder + "/keep.txt", "keep");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/keep.txt").c_str(), &st), 0);
    const std::string named =
        std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    const struct {
        std::string name;
        std::string bytes;
    } copies[] = {
        {named, "SITREL-RESTORE 999999999 1 3\nold"},
        {named + "-0123456789abcdef0123456789abcdef", "garbage"},
        {named + "-00000000000000000000000000000000", "SITREL-RESTORE 2 " + std::string(32, 'a') + " 9 9 1 2"},
    };
    for (const auto& c : copies)
        writePrivate(folder + "/" + c.name, c.bytes);
    const std::vector<std::string> before = entriesOf(folder);
    clearInterruptedSaves(folder);
    EXPECT_EQ(readTextLines(folder + "/keep.txt", {4096}), std::vector<std::string>{"keep"});
    writeTextLines(folder + "/other.txt", {"x"});
    EXPECT_EQ(fileBytes(folder + "/keep.txt"), "keep");
    std::vector<std::string> after = entriesOf(folder);
    after.erase(std::remove(after.begin(), after.end(), "other.txt"), after.end());
    EXPECT_EQ(after, before);
}

TEST(SaveLeftovers, AnInPlaceSaveWhoseCopyCannotBeKeptIsRefusedAndChangesNothing)
{
    // A file-size limit below the old text: the copy cannot be written, so
    // the file is not touched.
    const std::string old = lines('o', 10);
    const HardLinked h = hardLinked("nocopy", old);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit small = was;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        writeTextFile(h.first, "kort");
    } catch (const FileSaveError& e) {
        message = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_TRUE(startsWith(message, "Filen " + h.first + " kunde inte sparas. ")) << message;
    EXPECT_EQ(fileBytes(h.second), old);
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
}

namespace {

std::vector<std::string> copiesOf(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& n : entriesOf(folder))
        if (startsWith(n, std::string(kRecoveryPrefix)))
            out.push_back(n);
    return out;
}

std::vector<std::string> g_notices;
void keepNotice(const std::string& text) { g_notices.push_back(text); }

// What the player is told of a save undone at the open of file.
std::string restoredNotice(const std::string& file)
{
    return "Det senaste sparandet av filen " + file + " avbröts. Filen har sitt tidigare innehåll.";
}

// Collects the notices about copies left while it lives.
struct Notices {
    SaveHooks saved = saveHooks();
    Notices()
    {
        g_notices.clear();
        saveHooks().notice = &keepNotice;
    }
    ~Notices() { installSaveHooks(saved); }
    const std::vector<std::string>& texts() const { return g_notices; }
};

// The data folder, made as the program makes it at start-up, while it lives.
struct MadeDataFolder {
    std::string path;
    MadeDataFolder() : path(dataFolderPath())
    {
        std::system(("rm -rf '" + path + "'").c_str());  // nothing an earlier test left in it
        ensureFolder(path);
        path.pop_back();
    }
    ~MadeDataFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::vector<std::string> entriesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& n : entriesOf(folder))
        if (startsWith(n, ".sitrel-copy-"))
            out.push_back(n);
    return out;
}

// An in-place save of h.first killed half-way: the file neither old nor new,
// one recovery copy beside it.
void killInPlaceSave(const HardLinked& h, const std::string& old, const std::string& newText, void (*setUp)() = nullptr)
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

ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void makeOld(const std::string& path)
{
    const time_t then = ::time(nullptr) - kForeignLeftoverSeconds - 60;
    const timeval times[2] = {{then, 0}, {then, 0}};
    ::utimes(path.c_str(), times);
}

std::string otherMachine() { return std::string(32, 'e'); }

}  // namespace

namespace {

// Rewrites the one copy in folder as if it had been made for the inode of
// path (same length of header: the number is padded with zeros); false when
// the number does not fit.
bool pointCopyAt(const std::string& folder, const std::string& path)
{
    const std::string name = copiesOf(folder).at(0);
    std::string bytes = fileBytes(folder + "/" + name);
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Fields: magic, form, machine, namespace device and inode, pid, start,
    // folder device and inode, file device and inode, ...
    std::size_t at = 0;
    for (int field = 0; field < 10; ++field)
        at = bytes.find(' ', at) + 1;
    const std::size_t end = bytes.find(' ', at);
    std::string inode = std::to_string(st.st_ino);
    if (inode.size() > end - at)
        return false;
    inode.insert(0, end - at - inode.size(), '0');
    bytes.replace(at, end - at, inode);
    ::unlink((folder + "/" + name).c_str());
    const std::string tail = name.substr(name.find_last_of('-'));
    writePrivate(folder + "/" + std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                     std::to_string(st.st_ino) + tail,
                 bytes);
    return true;
}

}  // namespace

TEST(SaveLeftovers, ACopyIsNeverWrittenIntoANewFileThatGotTheFreedInode)
{
    // Both names of the file are deleted after the killed save, and a new
    // small file gets the freed inode (ext4 hands it out again at once),
    // under a new name and under the old one.
    const std::string old = lines('o', 4000);
    for (const char* newName : {"C1.V5", "a.V5"}) {
        SCOPED_TRACE(newName);
        const HardLinked h = hardLinked(std::string("reuse-") + newName, old);
        killInPlaceSave(h, old, lines('n', 12000));
        ::unlink(h.first.c_str());
        ::unlink(h.second.c_str());
        const std::string fresh = h.folder + "/" + newName;
        const std::string small = "V5 ny fil med 22 byte\n";
        writeBytes(fresh, small);
        // Another process may have taken the freed inode first: the copy is
        // then pointed at the new file's inode, as the reuse would have left it.
        if (inodeOf(fresh) != h.inode && !pointCopyAt(h.folder, fresh))
            GTEST_SKIP() << "the new inode number is longer than the old one";
        Notices notices;
        EXPECT_EQ(readTextLines(fresh, {1u << 22}), std::vector<std::string>{"V5 ny fil med 22 byte"});
        clearInterruptedSaves(h.folder);
        EXPECT_EQ(fileBytes(fresh), small);
        EXPECT_EQ(copiesOf(h.folder).size(), 1u) << "the copy may be the only old version left";
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_NE(notices.texts()[0].find("hör till filen a.V5"), std::string::npos) << notices.texts()[0];
    }
}

TEST(SaveLeftovers, ABackupPutBackOnTheFreedInodeKeepsTheCopy)
{
    // After the killed save both names go, and a backup is put back: a new
    // file on the freed inode holding the old bytes, or the new ones, byte
    // for byte. Only its birth time tells it from the file the copy was made
    // for; the copy stays and the player is told.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 12000);
    for (const bool putBackNew : {false, true}) {
        SCOPED_TRACE(putBackNew ? "the new bytes" : "the old bytes");
        const HardLinked h = hardLinked(std::string("backup-") + (putBackNew ? "new" : "old"), old);
        killInPlaceSave(h, old, newText);
        ::unlink(h.first.c_str());
        ::unlink(h.second.c_str());
        const std::string backup = putBackNew ? newText : old;
        writeBytes(h.first, backup);
        if (inodeOf(h.first) != h.inode && !pointCopyAt(h.folder, h.first))
            GTEST_SKIP() << "the new inode number is longer than the old one";
        Notices notices;
        readTextLines(h.first, {1u << 22});
        clearInterruptedSaves(h.folder);
        EXPECT_EQ(fileBytes(h.first), backup);
        EXPECT_EQ(copiesOf(h.folder).size(), 1u) << "the copy may be the only old version left";
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_NE(notices.texts()[0].find("hör till filen a.V5"), std::string::npos) << notices.texts()[0];
    }
}

TEST(SaveLeftovers, AFileCutShorterThanBothItsVersionsIsLeftAsItIs)
{
    // Another program cut the file after the killed save: what is left is
    // the start of the new bytes, but the save never left a file shorter
    // than both versions, so the copy is not written into it.
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("cut-short", old);
    killInPlaceSave(h, old, lines('n', 12000));
    ASSERT_EQ(::truncate(h.first.c_str(), static_cast<off_t>(old.size() / 2)), 0);
    const std::string cut = fileBytes(h.first);
    Notices notices;
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), cut);
    EXPECT_EQ(copiesOf(h.folder).size(), 1u);
    ASSERT_EQ(notices.texts().size(), 1u);
    EXPECT_NE(notices.texts()[0].find("hör till filen a.V5"), std::string::npos) << notices.texts()[0];
}

TEST(SaveLeftovers, AGoodSaveThroughANameInAnotherFolderIsNeverUndone)
{
    const std::string old = lines('o', 4000);
    const std::string a = freshFolder("first-folder");
    const std::string b = freshFolder("second-folder");
    writeBytes(a + "/big.V5", old);
    ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
    const HardLinked h{a, a + "/big.V5", b + "/hard.V5", inodeOf(a + "/big.V5")};
    const MadeDataFolder made;
    killDuringSave(h.first, lines('n', 12000), [&] {
        const std::string now = fileBytes(h.second);
        return now.size() >= old.size() && now != old && !copiesOf(a).empty();
    });
    // The data folder lost its note of the copy (the player cleared it):
    // opened through the other folder the copy is out of sight, and the
    // player saves good bytes through that name.
    for (const std::string& e : entriesIn(made.path))
        ::unlink((made.path + "/" + e).c_str());
    writeTextLines(h.second, {"bra"});
    EXPECT_EQ(fileBytes(h.second), "bra\r\n");
    Notices notices;
    EXPECT_EQ(readTextLines(h.first, {1u << 22}), std::vector<std::string>{"bra"});
    writeTextLines(a + "/other.V5", {"x"});
    EXPECT_EQ(fileBytes(h.first), "bra\r\n");
    EXPECT_EQ(fileBytes(h.second), "bra\r\n");
    EXPECT_EQ(copiesOf(a).size(), 1u);
    ASSERT_EQ(notices.texts().size(), 1u);
    EXPECT_NE(notices.texts()[0].find("hör till filen big.V5"), std::string::npos) << notices.texts()[0];
}

TEST(SaveLeftovers, ACopiedFolderKeepsItsCopyAndTheOriginalIsStillRestored)
{
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("original", old);
    killInPlaceSave(h, old, lines('n', 12000));
    const std::string copied = sitrel::test::testTempDir() + "/copied";
    ASSERT_EQ(std::system(("cp -a '" + h.folder + "' '" + copied + "'").c_str()), 0);
    const std::string damaged = fileBytes(copied + "/a.V5");
    Notices notices;
    // The first save in the copied folder: the copy there names the other
    // folder, so it is neither written back nor removed.
    writeTextLines(copied + "/a.V5", {"ny"});
    EXPECT_EQ(fileBytes(copied + "/a.V5"), "ny\r\n");
    EXPECT_EQ(copiesOf(copied).size(), 1u);
    EXPECT_EQ(fileBytes(copied + "/b.V5"), "ny\r\n");  // cp -a keeps the two names one file
    EXPECT_EQ(notices.texts().size(), 1u);
    // The original folder still gets its old bytes back.
    EXPECT_EQ(fileBytes(h.second), damaged);
    readTextLines(h.second, {1u << 22});
    EXPECT_EQ(fileBytes(h.first), old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

TEST(SaveLeftovers, APlantedCopyNeverRewritesAFile)
{
    const std::string folder = freshFolder("planted");
    const std::string d = folder + "/D.V5";
    const std::string dText = lines('d', 10);
    writeBytes(d, dText);
    struct stat st {};
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    const std::string named =
        std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    // The older form with a writer that is gone, and the present form naming
    // D.V5 with bytes that D.V5 could not hold after a killed save of it.
    std::string header = "SITREL-RESTORE 2 " + thisMachine() + " 999999999 1 ";
    struct stat fst {};
    ASSERT_EQ(::stat(folder.c_str(), &fst), 0);
    for (const unsigned long long v :
         {static_cast<unsigned long long>(fst.st_dev), static_cast<unsigned long long>(fst.st_ino),
          static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), 0ull, 0ull, 15ull,
          15ull})
        header += std::to_string(v) + " ";
    header += "442e5635\n";  // "D.V5"
    writePrivate(folder + "/" + named, "SITREL-RESTORE 999999 1 15\nplanted bytes!!");
    writePrivate(folder + "/" + named + "-" + std::string(32, '1'), header + "planted bytes!!" + "other  bytes!!!");
    writeTextLines(folder + "/E.V5", {"e"});
    readTextLines(d, {4096});
    clearInterruptedSaves(folder);
    EXPECT_EQ(fileBytes(d), dText);
    EXPECT_EQ(copiesOf(folder).size(), 2u);
}

TEST(SaveLeftovers, ACopyOfAnOlderVersionIsLeftAndThePlayerIsToldWhereItLies)
{
    // The older form names the file by device and inode alone: it is never
    // written back, and the player learns of it once, with its own path,
    // from whichever of these comes first.
    const struct {
        const char* when;
        void (*action)(const std::string& folder);
        bool tells;
    } cases[] = {
        {"an open of the file it is named after", [](const std::string& f) { readTextLines(f + "/D.V5", {4096}); },
         true},
        {"a save of another file in the folder", [](const std::string& f) { writeTextLines(f + "/E.V5", {"e"}); },
         true},
        {"the start-up sweep", [](const std::string& f) { clearInterruptedSaves(f); }, true},
        {"an open of another file in the folder", [](const std::string& f) { readTextLines(f + "/F.V5", {4096}); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string folder = freshFolder(std::string("older-copy-") + std::to_string(&c - cases));
        const std::string dText = lines('d', 10);
        writeBytes(folder + "/D.V5", dText);
        writeBytes(folder + "/F.V5", "f\r\n");
        struct stat st {};
        ASSERT_EQ(::stat((folder + "/D.V5").c_str(), &st), 0);
        const std::string copy =
            std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
        const std::string copyText = "SITREL-RESTORE 15 0 15\nolder  bytes!!" + std::string(15, 'x');
        writePrivate(folder + "/" + copy, copyText);
        Notices notices;
        c.action(folder);
        c.action(folder);
        EXPECT_EQ(fileBytes(folder + "/D.V5"), dText);
        EXPECT_EQ(fileBytes(folder + "/" + copy), copyText);
        if (!c.tells) {
            EXPECT_TRUE(notices.texts().empty());
            continue;
        }
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_EQ(notices.texts()[0], "Återställningskopian " + folder + "/" + copy +
                                          " är gjord av en äldre version av programmet och anger inte vilken fil den "
                                          "hör till, så den har lämnats kvar orörd. Ta bort kopian när dess innehåll "
                                          "inte längre behövs, så nämns den inte mer.");
    }
}

namespace {

// The address space this process has mapped (VmSize), in bytes; 0 when the
// system does not tell.
unsigned long long mappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (startsWith(line, "VmSize:"))
            return std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    return 0;
}

}  // namespace

TEST(SaveLeftovers, AHugeSparseCopyIsNotReadAndCostsNoMemory)
{
    const std::string folder = freshFolder("huge");
    const std::string d = folder + "/D.V5";
    writeBytes(d, "d\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    const std::string name = std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                             std::to_string(st.st_ino) + "-" + std::string(32, '2');
    for (const std::string& copy : {folder + "/" + name, folder + "/" + name.substr(0, name.size() - 33)}) {
        writePrivate(copy,
                     "SITREL-RESTORE 2 " + thisMachine() + " 999999999 1 1 1 1 1 0 0 68719476736 4 " + "442e5635\n");
        ASSERT_EQ(::truncate(copy.c_str(), 64ll << 30), 0);
    }
    // Readers and saves go on as if the copies were not there; a limit on the
    // address space turns any attempt to hold them into a failure. The limit
    // is what the process has mapped so far and a few gigabytes more (the
    // address sanitizer maps terabytes of shadow memory before the test
    // runs), far above what the readers hold: a copy is restored only up to
    // 64 MiB.
    const unsigned long long mapped = mappedBytes();
    ASSERT_GT(mapped, 0u);
    rlimit was{};
    getrlimit(RLIMIT_AS, &was);
    rlimit small = was;
    small.rlim_cur = mapped + (4ull << 30);
    ASSERT_TRUE(was.rlim_max == RLIM_INFINITY || small.rlim_cur <= was.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    EXPECT_NO_THROW(readTextLines(d, {1u << 20}));
    EXPECT_NO_THROW(writeTextLines(folder + "/E.V5", {"e"}));
    EXPECT_NO_THROW(clearInterruptedSaves(folder));
    setrlimit(RLIMIT_AS, &was);
    EXPECT_EQ(fileBytes(d), "d\r\n");
    EXPECT_EQ(copiesOf(folder).size(), 2u);
}

namespace {

int g_linkCalls = 0;
int linkTakenOnce(const char* from, const char* to)
{
    if (g_linkCalls++ == 0 &&
        startsWith(std::string(to).substr(std::string(to).find_last_of('/') + 1), std::string(kRecoveryPrefix))) {
        // Someone took the name first.
        writeBytes(to, "not ours");
        errno = EEXIST;
        return -1;
    }
    return ::link(from, to);
}

}  // namespace

TEST(SaveLeftovers, ACopysNameIsUnguessableAndATakenNameIsPassedBy)
{
    const HardLinked h = hardLinked("taken", lines('o', 10));
    const SaveSystemCalls saved = saveSystemCalls();
    g_linkCalls = 0;
    saveSystemCalls().link = &linkTakenOnce;
    struct Restore {
        SaveSystemCalls calls;
        ~Restore() { saveSystemCalls() = calls; }
    } restore{saved};
    EXPECT_NO_THROW(writeTextFile(h.first, "ny\r\n"));
    EXPECT_EQ(fileBytes(h.second), "ny\r\n");
    const std::vector<std::string> left = copiesOf(h.folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(fileBytes(h.folder + "/" + left[0]), "not ours");
    // 128 random bits after the file's device and inode.
    const std::string tail = left[0].substr(left[0].find_last_of('-') + 1);
    EXPECT_EQ(tail.size(), 32u);
}

TEST(SaveLeftovers, OwnTemporaryFilesThatNameNoMachineAreRemovedADayOldAtTheNextSave)
{
    const std::string folder = freshFolder("leftovers");
    const std::string stale = ".sitrel-save-Ab3xY9";
    const std::string fresh = ".sitrel-save-Qw7rT2";
    // Without a machine in the name the writer may run on another computer
    // sharing the folder: two hours is no age for that.
    const std::string hoursOld = ".sitrel-save-Hr2old";
    // Names not of our own making stay, however old.
    const std::vector<std::string> others = {".sitrel-save-toolong", "sitrel-save-Ab3xY9", ".sitrel-save-ab_cd!",
                                             "notes.txt"};
    for (const std::string& n : others)
        writeBytes(folder + "/" + n, "x");
    writeBytes(folder + "/" + stale, "half a save");
    writeBytes(folder + "/" + fresh, "a save still running");
    writeBytes(folder + "/" + hoursOld, "a save on another computer");
    const time_t dayAgo = time(nullptr) - kForeignLeftoverSeconds - 60;
    const timeval aDayAgo[2] = {{dayAgo, 0}, {dayAgo, 0}};
    const timeval twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    for (const std::string& n : others)
        utimes((folder + "/" + n).c_str(), aDayAgo);
    utimes((folder + "/" + stale).c_str(), aDayAgo);
    utimes((folder + "/" + hoursOld).c_str(), twoHoursAgo);
    // A link by our name is not followed nor removed.
    ASSERT_EQ(symlink("notes.txt", (folder + "/.sitrel-save-Lnk123").c_str()), 0);

    writeTextLines(folder + "/system.V5", {"V5 v9 ur"});

    const std::vector<std::string> names = entriesOf(folder);
    std::vector<std::string> expected = others;
    expected.push_back(fresh);
    expected.push_back(hoursOld);
    expected.push_back(".sitrel-save-Lnk123");
    expected.push_back("system.V5");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(SaveLeftovers, LeftoversOfAnotherMachineStayUntilTheyAreADayOld)
{
    // A second computer saves in a shared folder; its writer's process is
    // not one this machine can see (the child is dead here).
    static const auto asOtherMachine = [] { saveHooks().machine = &otherMachine; };
    const std::string folder = freshFolder("other-machine");
    const std::string path = folder + "/system.V5";
    writeBytes(path, "old\r\n");
    killDuringSave(
        path, std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); }, asOtherMachine);
    const std::vector<std::string> temps = tempsOf(folder);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(startsWith(temps[0], std::string(kSaveTempPrefix) + otherMachine() + "-")) << temps[0];
    writeTextLines(folder + "/other.V5", {"x"});
    EXPECT_EQ(tempsOf(folder), temps);
    makeOld(folder + "/" + temps[0]);
    clearInterruptedSaves(folder);
    EXPECT_TRUE(tempsOf(folder).empty());

    // Its in-place save: the half-written file is not undone while the copy
    // is young (the writer may still be writing), and is once it is old.
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("other-machine-inplace", old);
    killInPlaceSave(h, old, lines('n', 12000), asOtherMachine);
    const std::string half = fileBytes(h.first);
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), half);
    ASSERT_EQ(copiesOf(h.folder).size(), 1u);
    makeOld(h.folder + "/" + copiesOf(h.folder)[0]);
    readTextLines(h.second, {1u << 22});
    EXPECT_EQ(fileBytes(h.first), old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

TEST(SaveLeftovers, AWriterThisMachineCountsAsAliveKeepsItsLeftovers)
{
    // The liveness check is the one seam: while it says the writer runs,
    // nothing of the dead child's is touched.
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("alive-seam", old);
    killInPlaceSave(h, old, lines('n', 12000));
    const std::string half = fileBytes(h.first);
    const SaveHooks saved = saveHooks();
    saveHooks().writerRuns = [](long, unsigned long long) { return true; };
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    installSaveHooks(saved);
    EXPECT_EQ(fileBytes(h.first), half);
    readTextLines(h.second, {1u << 22});
    EXPECT_EQ(fileBytes(h.first), old);
}

namespace {

std::string g_marker;
std::string g_resumed;
std::string g_saved;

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
// has begun (it has the file open) and a moment more for it to reach the
// lock; then a second mark, and the rest as usual.
ssize_t writeHalfAndPause(int fd, const void* data, std::size_t size)
{
    static bool paused = false;
    if (paused)
        return ::write(fd, data, size);
    paused = true;
    const ssize_t n = ::write(fd, data, size / 2);
    writeBytes(g_marker, "x");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::kHangCeilingMs);
    while (!holdsOpen(::getppid(), g_saved) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writeBytes(g_resumed, "x");
    return n;
}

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
    return ::write(fd, data, size);
}

int exitOf(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        g_saved = h.first;
        ::unlink(g_marker.c_str());
        ::unlink(g_resumed.c_str());
        const pid_t child = saveInChild(h.first, first, &writeHalfAndPause);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::kHangCeilingMs);
        while (::access(g_marker.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(::access(g_marker.c_str(), F_OK), 0) << "the child never reached the middle of its save";
        {
            const SaveSystemCalls saved = saveSystemCalls();
            g_childResumedFirst = true;
            saveSystemCalls().write = &writeAfterTheChild;
            EXPECT_NO_THROW(writeTextFile(h.second, second));
            saveSystemCalls() = saved;
        }
        if (holder > 0)
            endChild(holder);
        EXPECT_TRUE(g_childResumedFirst) << "the second save wrote while the first was half-way";
        EXPECT_EQ(exitOf(child), 0);
        EXPECT_EQ(fileBytes(h.first), second);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

TEST(SaveLock, TwoProcessesSavingAtOnceNeverLeaveADamagedFile)
{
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
        }
    }
}

TEST(SaveLock, ASaveHeldTooLongRefusesTheSecondWithAReasonAndChangesNothing)
{
    const std::string old = lines('o', 100);
    const HardLinked h = hardLinked("lock-held", old);
    // Another program holds the file's save lock and does not let go.
    const pid_t holder = liveChild([&] {
        const int fd = ::open(h.first.c_str(), O_RDWR);
        if (fd < 0 || !lockForSave(fd, 0))
            ::_exit(1);
    });
    std::string message;
    const auto start = std::chrono::steady_clock::now();
    try {
        writeTextFile(h.second, "ny\r\n");
    } catch (const FileSaveError& e) {
        message = e.text();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    endChild(holder);
    EXPECT_EQ(message, "Filen " + h.second + " kunde inte sparas. " + kSaveBusyReason);
    EXPECT_GE(waited, std::chrono::milliseconds(kSaveLockWaitMs));
    EXPECT_EQ(fileBytes(h.first), old);
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    // Once it has let go, the save goes through.
    EXPECT_NO_THROW(writeTextFile(h.second, "ny\r\n"));
    EXPECT_EQ(fileBytes(h.first), "ny\r\n");
}

TEST(SaveLock, AFileRenamedOverTheNameWhileTheSaveWaitsIsTheOneSaved)
{
    // The file has three names. While the save of the first waits for the
    // lock, another program renames a new file over that name and lets go:
    // the save writes the new file under the name, and the old one, still
    // linked under its other names, is not written in place.
    const std::string old = lines('o', 100);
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
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sitrel::test::kHangCeilingMs);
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
}

namespace {

// The steps of a save as a disk sees them, by the kind of file each touches:
// "file" (the saved file), "temp", "copy" (the recovery copy) or "folder".
std::vector<std::string> g_steps;

std::string kindOf(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (startsWith(name, std::string(kSaveTempPrefix)))
        return "temp";
    if (startsWith(name, std::string(kRecoveryPrefix)))
        return "copy";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "folder";
    return "file";
}

std::string pathOfFd(int fd)
{
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

void step(const std::string& s)
{
    if (g_steps.empty() || g_steps.back() != s)  // a write in several calls is one step
        g_steps.push_back(s);
}

ssize_t recordWrite(int fd, const void* data, std::size_t size)
{
    step("write " + kindOf(pathOfFd(fd)));
    return ::write(fd, data, size);
}
int recordFsync(int fd)
{
    step("fsync " + kindOf(pathOfFd(fd)));
    return ::fsync(fd);
}
int recordRename(const char* from, const char* to)
{
    step("rename " + kindOf(from) + " " + kindOf(to));
    return ::rename(from, to);
}
int recordLink(const char* from, const char* to)
{
    step("link " + kindOf(from) + " " + kindOf(to));
    return ::link(from, to);
}
int recordUnlink(const char* path)
{
    step("unlink " + kindOf(path));
    return ::unlink(path);
}
int recordUnlinkAt(int dirFd, const char* name, int flags)
{
    step("unlink " + kindOf(pathOfFd(dirFd) + "/" + name));
    return ::unlinkat(dirFd, name, flags);
}

struct Recording {
    SaveSystemCalls saved = saveSystemCalls();
    Recording()
    {
        g_steps.clear();
        SaveSystemCalls& calls = saveSystemCalls();
        calls.write = &recordWrite;
        calls.fsync = &recordFsync;
        calls.rename = &recordRename;
        calls.link = &recordLink;
        calls.unlink = &recordUnlink;
        calls.unlinkat = &recordUnlinkAt;
    }
    ~Recording() { saveSystemCalls() = saved; }
};

}  // namespace

TEST(SaveOrder, EachStepReachesTheDiskBeforeTheStepThatReliesOnIt)
{
    using Steps = std::vector<std::string>;
    {
        SCOPED_TRACE("a save by rename: the new bytes are synced before they take the name");
        const std::string folder = freshFolder("order-rename");
        writeBytes(folder + "/s.V5", "old\r\n");
        Recording r;
        writeTextFile(folder + "/s.V5", "new\r\n");
        EXPECT_EQ(g_steps, (Steps{"write temp", "fsync temp", "rename temp file", "fsync folder"}));
    }
    {
        SCOPED_TRACE(
            "in place: the copy is synced before it is named, named before the file changes, "
            "and removed only once the new bytes are synced");
        const HardLinked h = hardLinked("order-inplace", lines('o', 10));
        Recording r;
        writeTextFile(h.first, lines('n', 20));
        EXPECT_EQ(g_steps, (Steps{"fsync temp", "link temp copy", "unlink temp", "fsync folder", "write file",
                                  "fsync file", "unlink copy", "fsync folder"}));
    }
    {
        SCOPED_TRACE("a restore: the old bytes are synced before the copy goes");
        const std::string old = lines('o', 4000);
        const HardLinked h = hardLinked("order-restore", old);
        killDuringSave(h.first, lines('n', 12000), [&] {
            const std::string now = fileBytes(h.second);
            return now.size() >= old.size() && now != old && !copiesOf(h.folder).empty();
        });
        Recording r;
        readTextLines(h.second, {1u << 22});
        EXPECT_EQ(g_steps, (Steps{"fsync file", "unlink copy", "fsync folder"}));
        EXPECT_EQ(fileBytes(h.first), old);
    }
}

namespace {

// The child's write: all of what it is given (or nothing), then it tells the
// test and waits to be killed before its copy goes.
ssize_t writeAllAndHang(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}
ssize_t writeNothingAndHang(int, const void*, std::size_t)
{
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
}

}  // namespace

TEST(SaveOrder, AFileAlreadyWholeIsSyncedBeforeItsCopyGoes)
{
    // A save killed once every new byte was written, or before the first:
    // nothing is written back, but the copy goes only once the file's bytes
    // are on the disk.
    using Steps = std::vector<std::string>;
    const std::string old = lines('o', 100);
    const std::string newText = lines('n', 300);
    const struct {
        const char* what;
        void (*setUp)();
        const std::string& left;
    } cases[] = {
        {"every new byte written", [] { saveSystemCalls().write = &writeAllAndHang; }, newText},
        {"no byte written", [] { saveSystemCalls().write = &writeNothingAndHang; }, old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("order-whole-") + std::to_string(&c - cases), old);
        killDuringSave(
            h.first, newText, [&] { return fileBytes(h.second) == c.left && !copiesOf(h.folder).empty(); }, c.setUp);
        Recording r;
        readTextLines(h.second, {1u << 22});
        EXPECT_EQ(g_steps, (Steps{"fsync file", "unlink copy", "fsync folder"}));
        EXPECT_EQ(fileBytes(h.first), c.left);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

TEST(SaveLeftovers, ACopyMovedToAnotherFolderIsLeftThereEvenBesideItsOwnFile)
{
    // The same file under the same name in two folders; the copy of a save
    // killed in the first is moved into the second (a sync tool, a player
    // tidying up). It was made for the first folder's entry: it stays.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const std::string a = freshFolder("moved-from");
    const std::string b = freshFolder("moved-to");
    writeBytes(a + "/x.V5", old);
    ASSERT_EQ(::link((a + "/x.V5").c_str(), (b + "/x.V5").c_str()), 0);
    killDuringSave(a + "/x.V5", lines('n', 12000), [&] {
        const std::string now = fileBytes(b + "/x.V5");
        return now.size() >= old.size() && now != old && !copiesOf(a).empty();
    });
    const std::string copy = copiesOf(a).at(0);
    ASSERT_EQ(::rename((a + "/" + copy).c_str(), (b + "/" + copy).c_str()), 0);
    const std::string half = fileBytes(b + "/x.V5");
    Notices notices;
    readTextLines(b + "/x.V5", {1u << 22});
    EXPECT_EQ(fileBytes(b + "/x.V5"), half);
    EXPECT_EQ(copiesOf(b), std::vector<std::string>{copy});
    EXPECT_EQ(notices.texts().size(), 1u);
    // Moved back, it restores its file.
    ASSERT_EQ(::rename((b + "/" + copy).c_str(), (a + "/" + copy).c_str()), 0);
    readTextLines(a + "/x.V5", {1u << 22});
    EXPECT_EQ(fileBytes(b + "/x.V5"), old);
    EXPECT_TRUE(copiesOf(a).empty());
}

// ---- a second instance in its own process namespace ----

namespace {

constexpr int kNoNamespace = 77;  // the machine does not allow one

// Why a test that needs a namespace of its own is skipped: the privilege.
constexpr const char* kNoPidNamespace =
    "needs a PID namespace of its own: CAP_SYS_ADMIN, or user namespaces open to unprivileged users, neither of "
    "which this machine gives";
constexpr const char* kNoTimeNamespace =
    "needs a time namespace of its own (Linux 5.6 or later): CAP_SYS_ADMIN, or user namespaces open to "
    "unprivileged users, neither of which this machine gives";

bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Unshares the namespaces in flags; where this user may not, within a user
// namespace of its own that maps the user to itself (files keep their
// owner). False where neither is allowed.
bool enterNamespaces(int flags)
{
    if (::unshare(flags) == 0)
        return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    return ::unshare(CLONE_NEWUSER | flags) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// Starts work() in a process of a new PID namespace with its own /proc, as
// a sandboxed or container-run copy of the program runs; the process ends
// with work()'s value, or kNoNamespace where that is refused.
template <class Work>
pid_t startInOwnPidNamespace(Work work)
{
    const pid_t outer = ::fork();
    if (outer == 0) {
        if (!enterNamespaces(CLONE_NEWPID | CLONE_NEWNS) ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoNamespace);
        const pid_t inner = ::fork();
        if (inner == 0) {
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
                ::_exit(kNoNamespace);
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    return outer;
}

// A write that stops half-way, tells the test (a byte on g_readyFd) and
// goes on only when the test says so (a byte on g_goFd).
int g_readyFd = -1;
int g_goFd = -1;
ssize_t writeHalfAndWaitForGo(int fd, const void* data, std::size_t size)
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
            saveSystemCalls().write = &writeHalfAndWaitForGo;
            try {
                writeTextFile(path, text);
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

template <class Work>
pid_t startHere(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    return child;
}

}  // namespace

namespace {

// One side's save is half-way (its temporary in the folder), in a process
// startInside starts or outside it, while the other side saves in the same
// folder: neither may take the other's temporary for a dead writer's. False
// where the machine does not allow such a process.
template <class StartInside>
bool savesOnBothSidesEndWhole(const std::string& name, StartInside startInside)
{
    const std::string text = lines('n', 4000);
    for (const bool pausedInside : {true, false}) {
        SCOPED_TRACE(pausedInside ? "paused inside" : "paused outside");
        const std::string folder = freshFolder(name + (pausedInside ? "-inside" : "-outside"));
        PausedSave paused;
        const bool started = pausedInside
                                 ? paused.start(folder + "/paused.V5", text, startInside)
                                 : paused.start(folder + "/paused.V5", text, [](auto w) { return startHere(w); });
        if (!started) {
            const int status = paused.finish();
            if (status == kNoNamespace)
                return false;
            ADD_FAILURE() << "the save ended before its write, status " << status;
            return true;
        }
        const auto other = [&folder] {
            try {
                writeTextLines(folder + "/other.V5", {"annan"});
            } catch (...) {
                return 1;
            }
            return 0;
        };
        const int otherStatus = pausedInside ? exitOf(startHere(other)) : exitOf(startInside(other));
        if (otherStatus == kNoNamespace) {
            paused.finish();
            return false;
        }
        EXPECT_EQ(otherStatus, 0);
        EXPECT_EQ(paused.finish(), 0) << "the paused save lost its temporary";
        EXPECT_TRUE(fileBytes(folder + "/paused.V5") == text) << "the paused save's file is not its text";
        EXPECT_EQ(fileBytes(folder + "/other.V5"), "annan\r\n");
        EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"other.V5", "paused.V5"}));
    }
    return true;
}

}  // namespace

TEST(SaveLeftovers, SavesInTwoPidNamespacesAtOnceInOneFolderAllEndWhole)
{
    if (!savesOnBothSidesEndWhole("ns", [](auto w) { return startInOwnPidNamespace(w); }))
        GTEST_SKIP() << kNoPidNamespace;
}

namespace {

std::string g_space;
std::string spaceForTest() { return g_space; }

}  // namespace

TEST(SaveLeftovers, LeftoversOfAWriterInAnotherOrAnUnknownPidNamespaceStayADay)
{
    // Its process ids are not ours to look up: like another machine's, its
    // temporary waits a day. So does one of a process that could not tell
    // its namespace.
    for (const char* space : {"4-1", "0-0"}) {
        SCOPED_TRACE(space);
        g_space = space;
        const std::string folder = freshFolder(std::string("ns-seam-") + space);
        writeBytes(folder + "/system.V5", "old\r\n");
        killDuringSave(
            folder + "/system.V5", std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); },
            [] { saveHooks().processNamespace = &spaceForTest; });
        const std::vector<std::string> temps = tempsOf(folder);
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_TRUE(startsWith(temps[0], std::string(kSaveTempPrefix) + thisMachine() + "-" + space + "-")) << temps[0];
        writeTextLines(folder + "/other.V5", {"x"});
        EXPECT_EQ(tempsOf(folder), temps);
        makeOld(folder + "/" + temps[0]);
        clearInterruptedSaves(folder);
        EXPECT_TRUE(tempsOf(folder).empty());
        EXPECT_EQ(fileBytes(folder + "/system.V5"), "old\r\n");
    }
}

// ---- a copy found whichever name opens its file ----

namespace {

// A file with names in two folders, a/big.V5 and b/hard.V5, whose save
// through a/ was killed half-way: the copy lies in a/ only.
HardLinked killedThroughFirstFolder(const std::string& name, const std::string& old)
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

}  // namespace

TEST(SaveLeftovers, AFileOpenedThroughANameInAnotherFolderGetsItsOldBytesBackFirst)
{
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const std::string& data = made.path;
    const struct {
        const char* what;
        void (*next)(const HardLinked&, const std::string& data);
        std::string after;
        bool sweep;
    } cases[] = {
        {"reading the other name", [](const HardLinked& h, const std::string&) { readTextLines(h.second, {1u << 22}); },
         old, false},
        {"a save through the other name",
         [](const HardLinked& h, const std::string&) { writeTextLines(h.second, {"bra"}); }, "bra\r\n", false},
        {"the start-up sweep of the data folder",
         [](const HardLinked&, const std::string& d) { clearInterruptedSaves(d); }, old, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = killedThroughFirstFolder(std::string("entry-") + std::to_string(&c - cases), old);
        ASSERT_EQ(entriesIn(data).size(), 1u);
        Notices notices;
        c.next(h, data);
        EXPECT_TRUE(fileBytes(h.second) == c.after) << fileBytes(h.second).size() << " bytes";
        EXPECT_EQ(inodeOf(h.second), h.inode);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_TRUE(entriesIn(data).empty());
        // The save undone is told once, by the name opened (the sweep opens
        // none: the name beside the copy).
        EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweep ? h.first : h.second)});
    }
}

TEST(SaveLeftovers, AFileWhoseCopysFolderNoLongerNamesItIsShownWithANoteWhereItsOldBytesAre)
{
    // The name beside the copy is gone: the copy is never written through
    // another name, but the player learns which copy holds the old bytes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("name-gone", old);
    ASSERT_EQ(::unlink(h.first.c_str()), 0);
    const std::string half = fileBytes(h.second);
    const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
    Notices notices;
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == half);
    EXPECT_EQ(copiesOf(h.folder).size(), 1u);
    ASSERT_EQ(notices.texts().size(), 1u);
    EXPECT_EQ(notices.texts()[0], "Filen " + h.second +
                                      " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i "
                                      "återställningskopian " +
                                      copy + ".");
}

namespace {

// The name of the data folder's entry of the file, and its line pointing at
// copy in folder, as a computer names it.
struct EntryFor {
    std::string name;
    std::string key;  // "<device> <inode> <sec> <nsec>"
};
EntryFor entryFor(const std::string& path)
{
    struct statx sx {};
    ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_INO, &sx);
    const unsigned long long device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    const bool birth = (sx.stx_mask & STATX_BTIME) != 0;
    const std::string sec = std::to_string(birth ? sx.stx_btime.tv_sec : 0);
    const std::string nsec = std::to_string(birth ? sx.stx_btime.tv_nsec : 0);
    return {".sitrel-copy-" + std::to_string(device) + "-" + std::to_string(sx.stx_ino) + "-" + sec + "-" + nsec,
            std::to_string(device) + " " + std::to_string(sx.stx_ino) + " " + sec + " " + nsec};
}

std::string computerOfThisMachine()
{
    const std::string id = fileBytes("/etc/machine-id").substr(0, 32);
    return id.size() == 32 ? id : thisMachine();
}

}  // namespace

TEST(SaveLeftovers, AStaleOrForgedEntryNeverMakesAFileBeWrittenBack)
{
    // Entries for D.V5 pointing at a copy of another file (one that would be
    // written back into that file), at a missing copy or folder, or of
    // another computer: D.V5 is never touched, and each entry of this
    // computer that points at nothing of D.V5's in a folder it reaches goes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const std::string& data = made.path;
    const HardLinked other = hardLinked("forged-other", old);
    killInPlaceSave(other, old, lines('n', 12000));
    const std::string otherCopy = copiesOf(other.folder).at(0);
    for (const std::string& e : entriesIn(data))
        ::unlink((data + "/" + e).c_str());
    const std::string half = fileBytes(other.first);

    const struct {
        const char* what;
        std::string computer;
        std::string folder;
        std::string copy;
        bool stays;
    } cases[] = {
        {"a copy of another file", computerOfThisMachine(), other.folder, otherCopy, false},
        {"a missing copy", computerOfThisMachine(), other.folder, std::string(kRecoveryPrefix) + "1-2-3", false},
        // The folder may have been renamed with the copy in it: the note stays.
        {"a missing folder", computerOfThisMachine(), other.folder + "-gone", otherCopy, true},
        {"another computer's", std::string(32, 'c'), other.folder, otherCopy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = freshFolder(std::string("forged-") + std::to_string(&c - cases));
        const std::string d = folder + "/D.V5";
        writeBytes(d, "d\r\n");
        ASSERT_EQ(::link(d.c_str(), (folder + "/E.V5").c_str()), 0);
        const EntryFor e = entryFor(d);
        const std::string entry = data + "/" + e.name;
        writePrivate(entry,
                     "SITREL-COPY 1 " + c.computer + " " + e.key + " " + hexOf(c.folder) + " " + hexOf(c.copy) + "\n");
        readTextLines(d, {4096});
        writeTextLines(folder + "/F.V5", {"f"});
        clearInterruptedSaves(data);
        EXPECT_EQ(fileBytes(d), "d\r\n");
        EXPECT_EQ(::access(entry.c_str(), F_OK) == 0, c.stays);
        ::unlink(entry.c_str());
    }
    // The other file's copy was never used through them: it still restores
    // its own file.
    EXPECT_TRUE(fileBytes(other.first) == half);
    readTextLines(other.second, {1u << 22});
    EXPECT_TRUE(fileBytes(other.first) == old);
}

TEST(SaveOrder, AnInPlaceSaveNotesItsCopyAfterTheCopyIsNamedAndRemovesTheNoteLast)
{
    using Steps = std::vector<std::string>;
    const MadeDataFolder made;
    const HardLinked h = hardLinked("order-entry", lines('o', 10));
    Recording r;
    writeTextFile(h.first, lines('n', 20));
    // The note is written like a save (a synced temporary renamed over it;
    // "file" is the note), before the file changes.
    EXPECT_EQ(g_steps, (Steps{"fsync temp", "link temp copy", "unlink temp", "fsync folder", "fsync temp",
                              "rename temp file", "fsync folder", "write file", "fsync file", "unlink copy",
                              "fsync folder", "unlink file", "fsync folder"}));
}

// ---- a refused save gives back what it took ----

namespace {

long long allocatedKiB(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) / 2 : -1;
}

int g_failWith = 0;
int linkFails(const char*, const char*)
{
    errno = g_failWith;
    return -1;
}
ssize_t writeFails(int, const void*, std::size_t)
{
    errno = g_failWith;
    return -1;
}

}  // namespace

TEST(SaveLeftovers, AnInPlaceSaveThatIsRefusedGivesBackTheSpaceItReserved)
{
    // The copy cannot be kept (a full disk, no right to write in the
    // folder), or the new bytes cannot be written: the file keeps its bytes
    // and holds no more room than before.
    const struct {
        const char* what;
        int err;
        bool copyFails;
    } cases[] = {
        {"the copy finds the disk full", ENOSPC, true},
        {"the copy may not be written in the folder", EACCES, true},
        {"the new bytes find the disk full", ENOSPC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("reserve-") + std::to_string(&c - cases), "V5 5\n");
        const long long before = allocatedKiB(h.first);
        const SaveSystemCalls saved = saveSystemCalls();
        g_failWith = c.err;
        if (c.copyFails)
            saveSystemCalls().link = &linkFails;
        else
            saveSystemCalls().write = &writeFails;
        std::string message;
        try {
            writeTextFile(h.first, std::string(2000000, 'n'));
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        saveSystemCalls() = saved;
        EXPECT_EQ(message, "Filen " + h.first + " kunde inte sparas. " + systemReason(c.err));
        EXPECT_EQ(fileBytes(h.second), "V5 5\n");
        EXPECT_LE(allocatedKiB(h.first), before);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

namespace {

// Runs work() in a child process and hands back what it wrote to out.
template <class Work>
std::string inChild(Work work)
{
    int p[2];
    if (::pipe(p) != 0)
        return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(p[0]);
        const std::string report = work();
        (void)::write(p[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(p[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(p[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(p[0]);
    ::waitpid(child, nullptr, 0);
    return out;
}

// This process without the right to pass over file permissions (which the
// superuser has, and any process in a user namespace it made): a file's mode
// then holds for it as for a player.
bool dropPermissionOverride()
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &head, data) != 0)
        return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &head, data) == 0;
}

}  // namespace

TEST(SaveLeftovers, AFullDiskOrAReadOnlyFolderKeepsTheFileAtItsOwnSize)
{
    // On a small file system of its own (8 MiB), a 2,300,000-byte file with
    // two names: a save of 4,000,000 bytes cannot keep its copy, twice; the
    // file then holds no more room than before, so that another large file
    // still fits. And in a folder without write right, a small file is not
    // left holding the room of a large save.
    const std::string report = inChild([]() -> std::string {
        const std::string mountPoint = sitrel::test::testTempDir() + "/small-disk";
        ::mkdir(mountPoint.c_str(), 0777);
        // A user namespace of its own where this user may not mount: a tmpfs
        // may be mounted there.
        if (!enterNamespaces(CLONE_NEWNS) || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=8m") != 0)
            return "skip";
        std::string out;
        const std::string old(2300000, 'o');
        writeBytes(mountPoint + "/a.V5", old);
        ::link((mountPoint + "/a.V5").c_str(), (mountPoint + "/b.V5").c_str());
        const long long before = allocatedKiB(mountPoint + "/a.V5");
        for (int i = 0; i < 2; ++i) {
            try {
                writeTextFile(mountPoint + "/a.V5", std::string(4000000, 'n'));
                out += "saved;";
            } catch (const FileSaveError& e) {
                out += e.text().substr(e.text().find("sparas. ") + 8) + ";";
            }
        }
        out += fileBytes(mountPoint + "/b.V5") == old ? "kept;" : "changed;";
        out += allocatedKiB(mountPoint + "/a.V5") <= before ? "room given back;" : "room held;";
        try {
            writeTextFile(mountPoint + "/other.V5", std::string(5000000, 'x'));
            out += "other saved;";
        } catch (const FileSaveError& e) {
            out += "other refused;";
        }
        // A folder without write right, for a process held to permissions.
        const std::string locked = mountPoint + "/locked";
        ::mkdir(locked.c_str(), 0777);
        writeBytes(locked + "/c.V5", "V5 5\n");
        ::link((locked + "/c.V5").c_str(), (locked + "/d.V5").c_str());
        ::chmod(locked.c_str(), 0555);
        if (!dropPermissionOverride())
            return out + "no-drop";
        const long long small = allocatedKiB(locked + "/c.V5");
        try {
            writeTextFile(locked + "/c.V5", std::string(1400000, 'n'));
            out += "saved;";
        } catch (const FileSaveError& e) {
            out += e.text().substr(e.text().find("sparas. ") + 8) + ";";
        }
        out += allocatedKiB(locked + "/c.V5") <= small ? "room given back" : "room held";
        return out;
    });
    if (report == "skip")
        GTEST_SKIP() << "needs to mount a small file system of its own: CAP_SYS_ADMIN, or user namespaces open to "
                        "unprivileged users, neither of which this machine gives";
    const std::string full = systemReason(ENOSPC);
    EXPECT_EQ(report,
              full + ";" + full + ";kept;room given back;other saved;" + systemReason(EACCES) + ";room given back");
}

TEST(SaveLeftovers, AFileThatMayBeWrittenButNotReadIsRefusedInPlaceWithAReason)
{
    // A file with two names and write right only: its old bytes cannot be
    // kept, so it is not written in place, and the player is told why.
    const HardLinked h = hardLinked("write-only", "V5 gammal\r\n");
    ASSERT_EQ(::chmod(h.first.c_str(), 0200), 0);
    const std::string report = inChild([&h]() -> std::string {
        if (!dropPermissionOverride())
            return "no-drop";
        try {
            writeTextFile(h.first, "ny\r\n");
        } catch (const FileSaveError& e) {
            return e.text();
        }
        return "saved";
    });
    // Readable again, for this test run as a player too.
    ASSERT_EQ(::chmod(h.first.c_str(), 0644), 0);
    EXPECT_EQ(report, "Filen " + h.first + " kunde inte sparas. " + kWriteOnlyReason);
    EXPECT_EQ(fileBytes(h.second), "V5 gammal\r\n");
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

// ---- copies nobody else can turn against their owner ----

namespace {

// The player's file T.V5 as a killed save leaves it (the start of the new
// bytes, the rest old), and the bytes another user would have written into it.
const std::string kForgedOld = "ANDRAS BYTE\r\ngammal rad\r\n";
const std::string kNewBytes = "V5 v9 ur ny\r\nny radxxxx\r\n";
const std::string kHalf = kNewBytes.substr(0, 13) + kForgedOld.substr(13);

std::string g_swapFolder;
bool g_swapped = false;
// The copy's name is given to another file between the look at it and its
// opening, as another user could do in a folder both may write.
int openAfterSwap(int dirFd, const char* name, int flags)
{
    if (!g_swapped && startsWith(name, std::string(kRecoveryPrefix))) {
        g_swapped = true;
        ::renameat2(dirFd, "forged", dirFd, name, RENAME_EXCHANGE);
    }
    return ::openat(dirFd, name, flags);
}

}  // namespace

TEST(SaveLeftovers, ACopyAnotherUserCouldHaveWrittenNeverRewritesThePlayersFile)
{
    // A copy is used only as it was opened: the very file its name showed,
    // the player's own with no other name. Here a copy would write other
    // bytes into T.V5; each way another user could bring it there leaves
    // T.V5 as it is.
    const struct {
        const char* what;
        void (*bring)(const std::string& folder, const std::string& copy);
    } cases[] = {
        {"through a second link (one another user holds in a shared folder)",
         [](const std::string&, const std::string& copy) {
             ASSERT_EQ(::link(copy.c_str(), (freshFolder("shared-link") + "/x").c_str()), 0);
         }},
        {"under the copy's name between the look at it and its opening",
         [](const std::string& folder, const std::string& copy) {
             // The name shows a harmless file of the player's when looked at.
             ASSERT_EQ(::rename(copy.c_str(), (folder + "/forged").c_str()), 0);
             writePrivate(copy, "harmlös fil");
             g_swapped = false;
             saveSystemCalls().openat = &openAfterSwap;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = freshFolder(std::string("forged-copy-") + std::to_string(&c - cases));
        writeBytes(folder + "/T.V5", kHalf);
        const std::string copy = plantCopy(folder, "T.V5", kForgedOld, kNewBytes);
        const SaveSystemCalls saved = saveSystemCalls();
        c.bring(folder, copy);
        readTextLines(folder + "/T.V5", {4096});
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(folder + "/T.V5"), kHalf);
        EXPECT_EQ(::access(copy.c_str(), F_OK), 0);
    }
}

namespace {

std::string g_copyToSwap;
std::string g_otherFile;
// Right after the old bytes are written back, the copy's name is given to
// another file of the player's (an exchange of the two names).
int syncThenSwap(int fd)
{
    const int r = ::fsync(fd);
    if (!g_copyToSwap.empty() && kindOf(pathOfFd(fd)) == "file") {
        ::renameat2(AT_FDCWD, g_copyToSwap.c_str(), AT_FDCWD, g_otherFile.c_str(), RENAME_EXCHANGE);
        g_copyToSwap.clear();
    }
    return r;
}

}  // namespace

TEST(SaveLeftovers, AUsedCopyIsRemovedOnlyWhileItsNameStillLeadsToIt)
{
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("remove-same", old);
    killInPlaceSave(h, old, lines('n', 12000));
    const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
    g_otherFile = h.folder + "/C.V5";
    writeBytes(g_otherFile, "spelarens andra fil");
    g_copyToSwap = copy;
    const SaveSystemCalls saved = saveSystemCalls();
    saveSystemCalls().fsync = &syncThenSwap;
    readTextLines(h.second, {1u << 22});
    saveSystemCalls() = saved;
    EXPECT_EQ(fileBytes(h.first), old);
    // The player's other file now under the copy's name is not removed.
    EXPECT_EQ(fileBytes(copy), "spelarens andra fil");
}

namespace {

std::string g_savedFolder;
std::string g_savedDataFolder;
// Right after the new bytes of a save in place are synced, before its copy
// and its note go, another user gives the copy's name to another file of
// the player's in the folder, and the note's name to another file in the
// data folder (an exchange of two names each).
int syncThenSwapCopyAndNote(int fd)
{
    const int r = ::fsync(fd);
    if (!g_savedFolder.empty() && kindOf(pathOfFd(fd)) == "file") {
        const std::vector<std::string> copies = copiesOf(g_savedFolder);
        const std::vector<std::string> notes = entriesIn(g_savedDataFolder);
        if (copies.size() == 1 && notes.size() == 1) {
            ::renameat2(AT_FDCWD, (g_savedFolder + "/" + copies[0]).c_str(), AT_FDCWD,
                        (g_savedFolder + "/C.V5").c_str(), RENAME_EXCHANGE);
            ::renameat2(AT_FDCWD, (g_savedDataFolder + "/" + notes[0]).c_str(), AT_FDCWD,
                        (g_savedDataFolder + "/annan").c_str(), RENAME_EXCHANGE);
            g_savedFolder.clear();
        }
    }
    return r;
}

}  // namespace

TEST(SaveLeftovers, ACompletedSaveInPlaceRemovesItsCopyAndNoteOnlyWhileTheirNamesStillLeadToThem)
{
    const MadeDataFolder made;
    const HardLinked h = hardLinked("drop-same", lines('o', 10));
    writeBytes(h.folder + "/C.V5", "spelarens andra fil");
    writeBytes(made.path + "/annan", "en annan fil i datamappen");
    g_savedFolder = h.folder;
    g_savedDataFolder = made.path;
    const SaveSystemCalls saved = saveSystemCalls();
    saveSystemCalls().fsync = &syncThenSwapCopyAndNote;
    writeTextFile(h.first, lines('n', 20));
    saveSystemCalls() = saved;
    ASSERT_TRUE(g_savedFolder.empty()) << "the save kept no copy and note to swap";
    EXPECT_EQ(fileBytes(h.second), lines('n', 20));
    // The player's other files, now under the copy's and the note's names,
    // are not removed.
    const std::vector<std::string> copies = copiesOf(h.folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fileBytes(h.folder + "/" + copies[0]), "spelarens andra fil");
    const std::vector<std::string> notes = entriesIn(made.path);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(fileBytes(made.path + "/" + notes[0]), "en annan fil i datamappen");
}

TEST(SaveLeftovers, ANoteWithASecondNameIsNotFollowed)
{
    // The note may be written by whoever holds its second name: it is not
    // followed. Once it has one name again, it leads to the copy.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-link", old);
    const std::string half = fileBytes(h.second);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    const std::string second = freshFolder("note-link-shared") + "/x";
    ASSERT_EQ(::link(note.c_str(), second.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == half);
    EXPECT_EQ(::access(note.c_str(), F_OK), 0);
    ASSERT_EQ(::unlink(second.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
}

// ---- a half-written file is never shown without a word ----

namespace {

// The child's write: half of what it is given, then the process ends at once,
// as a killed one does (its leftovers stay, its locks go).
ssize_t writeHalfAndExit(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size / 2);
    ::_exit(9);
}

// What opening path says to the player, in a child process (held to the
// file permissions where asked): the notices, one per line.
std::vector<std::string> noticesOfOpening(const std::string& path, bool heldToPermissions)
{
    const std::string out = inChild([&]() -> std::string {
        if (heldToPermissions && !dropPermissionOverride())
            return "no-drop";
        Notices notices;
        try {
            readTextLines(path, {1u << 22});
        } catch (const TextError&) {
        }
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

bool saysHalfWritten(const std::vector<std::string>& texts, const std::string& opened)
{
    return texts.size() == 1 && startsWith(texts[0], "Filen " + opened + " kan vara ofullständigt sparad. ");
}

}  // namespace

TEST(SaveLeftovers, AnInPlaceSaveKilledInItsOwnPidNamespaceIsUndoneAtOnceOnEitherSide)
{
    // Its process is not ours to look up, but its save held the file's lock
    // while the copy existed: the lock free, the old bytes go back at once.
    const std::string old = lines('o', 4000);
    for (const bool readInside : {false, true}) {
        SCOPED_TRACE(readInside ? "opened in a namespace of its own" : "opened outside");
        const HardLinked h = hardLinked(std::string("ns-killed-") + (readInside ? "in" : "out"), old);
        const int status = exitOf(startInOwnPidNamespace([&h] {
            saveSystemCalls().write = &writeHalfAndExit;
            try {
                writeTextFile(h.first, lines('n', 12000));
            } catch (...) {
            }
            return 3;
        }));
        if (status == kNoNamespace)
            GTEST_SKIP() << kNoPidNamespace;
        ASSERT_EQ(status, 9) << "the save did not end half-way";
        ASSERT_NE(fileBytes(h.second), old);
        ASSERT_EQ(copiesOf(h.folder).size(), 1u);
        if (readInside) {
            const int read = exitOf(startInOwnPidNamespace([&h] {
                readTextLines(h.second, {1u << 22});
                return 0;
            }));
            ASSERT_EQ(read, 0);
        } else {
            readTextLines(h.second, {1u << 22});
        }
        EXPECT_EQ(fileBytes(h.first), old);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

TEST(SaveLeftovers, AHalfWrittenFileWhoseOldBytesCannotGoBackNowIsToldOfWhenItIsOpened)
{
    // Each way the old bytes stay in the copy for now: the player who opens
    // the file hears that it may be half-written and where the old bytes
    // are, and the file is not changed.
    static const std::string old = lines('o', 4000);
    static const std::string newText = lines('n', 12000);
    static pid_t holder = -1;
    const struct {
        const char* what;
        HardLinked (*set)(const std::string& name);  // the file; the copy is in h.folder
        bool heldToPermissions;
        void (*undo)(const HardLinked& h);
    } cases[] = {
        {"a save of another computer, less than a day old",
         [](const std::string& name) {
             const HardLinked h = hardLinked(name, old);
             killInPlaceSave(h, old, newText, [] { saveHooks().machine = &otherMachine; });
             return h;
         },
         false, [](const HardLinked&) {}},
        {"a save in another process namespace that still holds the file's lock",
         [](const std::string& name) {
             g_space = "4-1";
             const HardLinked h = hardLinked(name, old);
             killInPlaceSave(h, old, newText, [] { saveHooks().processNamespace = &spaceForTest; });
             holder = liveChild([h] {
                 const int fd = ::open(h.first.c_str(), O_RDWR);
                 if (fd < 0 || !lockForSave(fd, 0))
                     ::_exit(1);
             });
             return h;
         },
         false, [](const HardLinked&) { endChild(holder); }},
        {"a file that may not be written",
         [](const std::string& name) {
             const HardLinked h = hardLinked(name, old);
             killInPlaceSave(h, old, newText);
             ::chmod(h.first.c_str(), 0444);
             return h;
         },
         true, [](const HardLinked& h) { ::chmod(h.first.c_str(), 0644); }},
        {"the copy's folder renamed",
         [](const std::string& name) {
             HardLinked h = killedThroughFirstFolder(name, old);
             ::rename(h.folder.c_str(), (h.folder + "-flyttad").c_str());
             return h;
         },
         false, [](const HardLinked& h) { ::rename((h.folder + "-flyttad").c_str(), h.folder.c_str()); }},
        {"the copy's folder not readable",
         [](const std::string& name) {
             HardLinked h = killedThroughFirstFolder(name, old);
             ::chmod(h.folder.c_str(), 0);
             return h;
         },
         true, [](const HardLinked& h) { ::chmod(h.folder.c_str(), 0755); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MadeDataFolder made;
        const HardLinked h = c.set(std::string("told-") + std::to_string(&c - cases));
        const std::string half = fileBytes(h.second);
        const std::vector<std::string> texts = noticesOfOpening(h.second, c.heldToPermissions);
        c.undo(h);
        if (texts == std::vector<std::string>{"no-drop"})
            GTEST_SKIP() << "this process cannot be held to file permissions";
        EXPECT_TRUE(saysHalfWritten(texts, h.second)) << (texts.empty() ? "no notice" : texts[0]);
        EXPECT_TRUE(fileBytes(h.second) == half);
    }
}

TEST(SaveLeftovers, AReaderThatCatchesTheNoticesHearsOfACopyOnceThoughItsNoteLeadsThereToo)
{
    // "Hämta system" catches the notices of the file it reads and asks with
    // them: the copy beside the file and the data folder's note of it are
    // one copy, told of once.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = hardLinked("caught-once", old);
    killInPlaceSave(h, old, lines('n', 12000), [] { saveHooks().machine = &otherMachine; });
    ASSERT_EQ(entriesIn(made.path).size(), 1u);  // the note
    LeftoverNoticeCatch caught;
    readTextLines(h.first, {1u << 22});
    ASSERT_EQ(caught.texts().size(), 1u) << caught.texts().at(0);
    EXPECT_EQ(caught.halfWritten(), caught.texts());
    EXPECT_TRUE(startsWith(caught.texts()[0], "Filen " + h.first + " kan vara ofullständigt sparad. "))
        << caught.texts()[0];
}

TEST(SaveLeftovers, ACopyOfAnotherNamespaceOfThisMachineGoesBackOnceItsFileIsFree)
{
    // A save in another process namespace was killed while a second save of
    // the file (another program) holds its lock: the copy waits; once the
    // lock is free, the old bytes go back at the next open.
    const std::string old = lines('o', 4000);
    g_space = "4-1";
    const HardLinked h = hardLinked("other-ns-lock", old);
    killInPlaceSave(h, old, lines('n', 12000), [] { saveHooks().processNamespace = &spaceForTest; });
    const std::string half = fileBytes(h.first);
    const pid_t holder = liveChild([&h] {
        const int fd = ::open(h.first.c_str(), O_RDWR);
        if (fd < 0 || !lockForSave(fd, 0))
            ::_exit(1);
    });
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.first) == half);
    endChild(holder);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.first) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

TEST(SaveLeftovers, ANoteWhoseFolderIsOutOfReachStaysAndLeadsToTheCopyOnceItIsBack)
{
    // The copy's folder renamed at the start-up sweep: the note stays, and
    // once the folder has its name back, the file gets its old bytes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-renamed", old);
    ASSERT_EQ(::rename(h.folder.c_str(), (h.folder + "-flyttad").c_str()), 0);
    clearInterruptedSaves(made.path);
    EXPECT_EQ(entriesIn(made.path).size(), 1u);
    ASSERT_EQ(::rename((h.folder + "-flyttad").c_str(), h.folder.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

namespace {

int renameNoteFails(const char* from, const char* to)
{
    const std::string name = std::string(to).substr(std::string(to).find_last_of('/') + 1);
    if (startsWith(name, ".sitrel-copy-")) {
        errno = ENOSPC;
        return -1;
    }
    return ::rename(from, to);
}

// LOCALAPPDATA names another place while it lives.
struct DataFolderAt {
    std::string was = std::getenv("LOCALAPPDATA");
    explicit DataFolderAt(const std::string& place) { setenv("LOCALAPPDATA", place.c_str(), 1); }
    ~DataFolderAt() { setenv("LOCALAPPDATA", was.c_str(), 1); }
};

}  // namespace

TEST(SaveLeftovers, AnInPlaceSaveWhoseCopyCannotBeNotedIsRefusedWhereTheFileHasANameInAnotherFolder)
{
    // Without the note, a save killed half-way would show the file
    // half-written through its other folder without a word: the save is
    // refused before a byte changes. Where every name lies beside the copy,
    // no note is needed and the save goes on.
    const struct {
        const char* what;
        const char* place;  // LOCALAPPDATA in the test folder; none: the data folder is made
        bool blocked;       // a file stands where the data folder would be
        int err;
    } cases[] = {
        {"the data folder missing", "missing-data", false, ENOENT},
        {"a file in the data folder's place", "blocked-data", true, ENOTDIR},
        {"the data folder full", nullptr, false, ENOSPC},
    };
    const std::string old = lines('o', 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<MadeDataFolder> made;
        std::optional<DataFolderAt> place;
        if (c.place) {
            const std::string path = sitrel::test::testTempDir() + "/" + c.place;
            if (c.blocked)
                writeBytes(path, "x");
            place.emplace(path);
        } else {
            made.emplace();
        }
        const SaveSystemCalls saved = saveSystemCalls();
        if (!c.place)
            saveSystemCalls().rename = &renameNoteFails;
        const std::string a = freshFolder(std::string("no-note-a-") + std::to_string(&c - cases));
        const std::string b = freshFolder(std::string("no-note-b-") + std::to_string(&c - cases));
        writeBytes(a + "/big.V5", old);
        ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
        std::string message;
        try {
            writeTextFile(a + "/big.V5", lines('n', 200));
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        EXPECT_EQ(message, "Filen " + a + "/big.V5 kunde inte sparas. " + kNoNoteReason + " " + systemReason(c.err));
        EXPECT_EQ(fileBytes(b + "/hard.V5"), old);
        EXPECT_EQ(entriesOf(a), std::vector<std::string>{"big.V5"});
        const HardLinked h = hardLinked(std::string("no-note-here-") + std::to_string(&c - cases), old);
        EXPECT_NO_THROW(writeTextFile(h.first, "ny\r\n"));
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(h.second), "ny\r\n");
        EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    }
}

TEST(SaveLeftovers, AFileMadeWholeAfterItsCopysFolderLostItsNameIsNotCalledHalfWritten)
{
    // The copy's folder no longer leads to the file; another program made
    // the file whole again (its old bytes, or its new ones, in place): the
    // player hears of the copy left, not of a half-written file.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 12000);
    for (const bool wholeNew : {false, true}) {
        SCOPED_TRACE(wholeNew ? "its new bytes" : "its old bytes");
        const MadeDataFolder made;
        const HardLinked h = killedThroughFirstFolder(std::string("made-whole-") + (wholeNew ? "new" : "old"), old);
        ASSERT_EQ(::unlink(h.first.c_str()), 0);
        const std::string whole = wholeNew ? newText : old;
        {
            std::ofstream(h.second, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << whole;
        }
        ASSERT_EQ(inodeOf(h.second), h.inode);
        Notices notices;
        readTextLines(h.second, {1u << 22});
        EXPECT_TRUE(fileBytes(h.second) == whole);
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_EQ(notices.texts()[0].find("kan vara ofullständigt sparad"), std::string::npos) << notices.texts()[0];
    }
}

// ---- a writer in a time namespace of its own ----

namespace {

// Starts work() in a process of a new time namespace whose boot-time clock
// runs a day and a bit ahead, to the half second (it shares the PID
// namespace), as
// "unshare --time --boottime" starts a program; the process ends with
// work()'s value, or kNoNamespace where that is refused.
template <class Work>
pid_t startInOwnTimeNamespace(Work work)
{
    const pid_t outer = ::fork();
    if (outer == 0) {
        if (!enterNamespaces(CLONE_NEWTIME) ||
            !writeProcFile("/proc/self/timens_offsets", "boottime 90061 500000000\nmonotonic 90061 0\n"))
            ::_exit(kNoNamespace);
        const pid_t inner = ::fork();  // the first process in the namespace
        if (inner == 0)
            ::_exit(work());
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    return outer;
}

}  // namespace

TEST(SaveLeftovers, SavesBesideACopyInATimeNamespaceOfItsOwnAllEndWhole)
{
    // It reads every start time shifted, but names its writers as this side
    // reads them: neither side takes the other's running save for a dead one.
    if (!savesOnBothSidesEndWhole("timens", [](auto w) { return startInOwnTimeNamespace(w); }))
        GTEST_SKIP() << kNoTimeNamespace;
}

TEST(SaveLeftovers, WhatADeadWriterInATimeNamespaceLeftGoesAtOnce)
{
    const std::string folder = freshFolder("timens-dead");
    writeBytes(folder + "/system.V5", "gammal\r\n");
    const int status = exitOf(startInOwnTimeNamespace([&folder] {
        saveSystemCalls().write = &writeHalfAndExit;
        try {
            writeTextFile(folder + "/system.V5", std::string(200000, 'n'));
        } catch (...) {
        }
        return 3;
    }));
    if (status == kNoNamespace)
        GTEST_SKIP() << kNoTimeNamespace;
    ASSERT_EQ(status, 9);
    ASSERT_EQ(tempsOf(folder).size(), 1u);
    writeTextLines(folder + "/other.V5", {"x"});
    EXPECT_TRUE(tempsOf(folder).empty());
    EXPECT_EQ(fileBytes(folder + "/system.V5"), "gammal\r\n");
}

// ---- the namespace rules where this process cannot tell its own ----

TEST(SaveLeftovers, WhereThisProcessCannotTellItsNamespaceNoWriterIsTakenForItsOwn)
{
    // Dead writers of this machine: one of the unknown namespace, one of the
    // previous form (which named none). Where this process knows its
    // namespace the previous form is its own; where it does not, neither is
    // looked up, and both wait a day.
    const std::string machine = thisMachine();
    const std::string unknown = std::string(kSaveTempPrefix) + machine + "-0-0-999999999-1-Ab3xY9";
    const std::string previous = std::string(kSaveTempPrefix) + machine + "-999999999-1-Cd4xY9";
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "its namespace known" : "its namespace unknown");
        const std::string folder = freshFolder(std::string("own-ns-") + (known ? "known" : "unknown"));
        writeBytes(folder + "/" + unknown, "x");
        writeBytes(folder + "/" + previous, "x");
        const SaveHooks saved = saveHooks();
        g_space = "0-0";
        if (!known)
            saveHooks().processNamespace = &spaceForTest;
        clearInterruptedSaves(folder);
        installSaveHooks(saved);
        EXPECT_EQ(tempsOf(folder),
                  known ? std::vector<std::string>{unknown} : (std::vector<std::string>{unknown, previous}));
    }
}

TEST(SaveLeftovers, AProcessInANewPidNamespaceWithoutItsOwnProcNamesItsTemporariesWithTheUnknownNamespace)
{
    // Its /proc shows the outer namespace's processes under their own ids: its
    // ids are not those of /proc, so its namespace is not told.
    const std::string report = inChild([]() -> std::string {
        int p[2];
        if (::pipe(p) != 0 || !enterNamespaces(CLONE_NEWPID))
            return "skip";
        const pid_t inner = ::fork();
        if (inner == 0) {
            const std::string pattern = saveTempPattern("/m");
            (void)::write(p[1], pattern.data(), pattern.size());
            ::_exit(0);
        }
        ::close(p[1]);
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(p[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        ::waitpid(inner, nullptr, 0);
        return out;
    });
    if (report == "skip")
        GTEST_SKIP() << kNoPidNamespace;
    EXPECT_TRUE(startsWith(report, "/m/" + std::string(kSaveTempPrefix) + thisMachine() + "-0-0-1-")) << report;
}

namespace {

// /proc as a process of a new PID namespace sees the outer one's: its own
// id there names another process than /proc/self does.
int outerProc(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    if (r == 0 && std::string(name) == "/proc/self")
        st->st_ino += 1;
    return r;
}

}  // namespace

TEST(SaveLeftovers, AProcessWhoseProcIsNotItsOwnNamesItsTemporariesWithTheUnknownNamespace)
{
    // The same rule as above, needing no namespace: /proc shown through the
    // system-call seam as another namespace's (a new process, which looks
    // again).
    const std::string report = inChild([]() -> std::string {
        saveSystemCalls().fstatat = &outerProc;
        return saveTempPattern("/m");
    });
    EXPECT_TRUE(startsWith(report, "/m/" + std::string(kSaveTempPrefix) + thisMachine() + "-0-0-")) << report;
    EXPECT_NE(thisProcessNamespace(), "0-0");
}

// ---- the previous version's copies and temporaries ----

TEST(SaveLeftovers, ACopyAndATemporaryOfThePreviousFormLeftByADeadWriterOfThisMachineGoAtOnce)
{
    // The previous version named no namespace; its writer of this machine
    // (this boot) whose process is gone is this namespace's dead writer, as
    // that version took it: the half-written file gets its old bytes at
    // once, and the temporary goes.
    const std::string old = lines('o', 15000);
    const std::string newText = lines('n', 15000);
    const struct {
        const char* what;
        void (*next)(const HardLinked& h);
        bool sweeps;  // also clears the folder's temporaries
    } cases[] = {
        {"an open of the file", [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }, false},
        {"a save of another file in the folder", [](const HardLinked& h) { writeTextLines(h.folder + "/F.V5", {"f"}); },
         true},
        {"the start-up sweep", [](const HardLinked& h) { clearInterruptedSaves(h.folder); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("previous-form-") + std::to_string(&c - cases), old);
        killInPlaceSave(h, old, newText);
        // The killed writer's copy as the previous version wrote it.
        const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
        const std::string bytes = fileBytes(copy);
        const std::size_t end = bytes.find('\n');
        std::vector<std::string> fields;
        std::istringstream head(bytes.substr(0, end));
        for (std::string f; head >> f;)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 16u);
        // "SITREL-RESTORE 3 <machine> <namespace device> <inode> <pid> <start> ..." without the namespace.
        const std::string machine = fields[2], pid = fields[5], start = fields[6];
        std::string header = "SITREL-RESTORE 2 " + machine;
        for (std::size_t i = 5; i < fields.size(); ++i)
            header += " " + fields[i];
        writeBytes(copy, header + bytes.substr(end));
        const std::string temp =
            h.folder + "/" + std::string(kSaveTempPrefix) + machine + "-" + pid + "-" + start + "-Ef5xY9";
        writeBytes(temp, "halv");
        Notices notices;
        c.next(h);
        EXPECT_TRUE(fileBytes(h.second) == old);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_EQ(::access(temp.c_str(), F_OK) == 0, !c.sweeps);
        EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweeps ? h.first : h.second)});
    }
}

// ---- small ends ----

TEST(SaveLeftovers, ALeftCopysNoticeSaysHowToEndItAndEndsOnceTheCopyIsGone)
{
    // Each start tells of the copy again: the box says how to end that, and
    // once the player has done so, the next start says nothing.
    const std::string folder = freshFolder("left-ends");
    writeBytes(folder + "/D.V5", "annat innehåll\r\n");
    const std::string copy = plantCopy(folder, "D.V5", "gammal\r\n", "ny\r\n");
    const auto start = [&folder] {
        return inChild([&folder]() -> std::string {
            Notices notices;
            clearInterruptedSaves(folder);
            std::string joined;
            for (const std::string& t : notices.texts())
                joined += t + "\n";
            return joined;
        });
    };
    EXPECT_EQ(start(), "Återställningskopian " + copy.substr(folder.size() + 1) + " i mappen " + folder +
                           " hör till filen D.V5 men stämmer inte med filen som den är nu, så den har lämnats kvar "
                           "orörd. Ta bort kopian när dess innehåll inte längre behövs, så nämns den inte mer.\n");
    ASSERT_EQ(::unlink(copy.c_str()), 0);
    EXPECT_EQ(start(), "");
    EXPECT_EQ(fileBytes(folder + "/D.V5"), "annat innehåll\r\n");
}

TEST(SaveLeftovers, ASaveKilledBeforeItsFirstWriteGivesItsReservedRoomBackOnceFoundWhole)
{
    // Killed after its reservation, before its first byte: the file is
    // whole, and the sweep that finds it so gives the room back (the one
    // block a file system may keep aside).
    const std::string old = lines('o', 10);
    for (const bool sweep : {false, true}) {
        SCOPED_TRACE(sweep ? "the start-up sweep" : "an open of the file");
        const HardLinked h = hardLinked(std::string("reserved-") + (sweep ? "sweep" : "open"), old);
        struct stat st {};
        ASSERT_EQ(::stat(h.first.c_str(), &st), 0);
        const long long before = allocatedKiB(h.first);
        killDuringSave(
            h.first, std::string(2300000, 'n'),
            [&] { return fileBytes(h.second) == old && !copiesOf(h.folder).empty(); },
            [] { saveSystemCalls().write = &writeNothingAndHang; });
        if (allocatedKiB(h.first) <= before)
            GTEST_SKIP() << "this file system reserves no room ahead";
        if (sweep)
            clearInterruptedSaves(h.folder);
        else
            readTextLines(h.second, {1u << 22});
        EXPECT_EQ(fileBytes(h.first), old);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_LE(allocatedKiB(h.first), before + st.st_blksize / 1024);
    }
}

TEST(SaveLeftovers, NamesQuotedFromACopyOrANoteAreCleanedAsTextFromOutside)
{
    // A right-to-left override, a line break and the Arabic letter mark in a
    // name reach the box as blanks.
    const std::string odd = "a\u202Eb\nc\u061Cd";
    const MadeDataFolder made;
    std::vector<std::string> texts;
    {
        // The copy's header names a file no longer there.
        const std::string folder = freshFolder("odd-names");
        writeBytes(folder + "/" + odd + ".V5", "x\r\n");
        plantCopy(folder, odd + ".V5", "gammal\r\n", "ny\r\n");
        ::unlink((folder + "/" + odd + ".V5").c_str());
        Notices notices;
        clearInterruptedSaves(folder);
        texts = notices.texts();
    }
    {
        // A note points into a folder that is not there.
        const std::string folder = freshFolder("odd-note");
        const std::string d = folder + "/D.V5";
        writeBytes(d, "d\r\n");
        ASSERT_EQ(::link(d.c_str(), (folder + "/E.V5").c_str()), 0);
        const EntryFor e = entryFor(d);
        writePrivate(made.path + "/" + e.name, "SITREL-COPY 1 " + computerOfThisMachine() + " " + e.key + " " +
                                                   hexOf("/" + odd) + " " + hexOf(std::string(kRecoveryPrefix) + odd) +
                                                   "\n");
        Notices notices;
        readTextLines(d, {4096});
        texts.insert(texts.end(), notices.texts().begin(), notices.texts().end());
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("hör till filen a b c d.V5 "), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("återställningskopian " + std::string(kRecoveryPrefix) + "a b c d i mappen /a b c d,"),
              std::string::npos)
        << texts[1];
    for (const std::string& t : texts)
        for (const char* control : {"\n", "\u202E", "\u061C"})
            EXPECT_EQ(t.find(control), std::string::npos) << t;
}

// ---- a save refused at its reservation ----

namespace {

// A reservation that fails on a file system that keeps what it took.
int reserveThenFail(int fd, int mode, off_t offset, off_t length)
{
    (void)::fallocate(fd, mode, offset, length);
    errno = ENOSPC;
    return -1;
}

}  // namespace

TEST(SaveLeftovers, AnInPlaceSaveRefusedAtItsReservationRemovesItsCopyAndNoteAndGivesTheRoomBack)
{
    // The copy and its note exist when the reservation fails: both go, and
    // the file holds no more room than before (but for the one block a file
    // system may keep aside).
    {
        SCOPED_TRACE("a file system that keeps a failed reservation");
        const MadeDataFolder made;
        const std::string a = freshFolder("reserve-fails-a");
        const std::string b = freshFolder("reserve-fails-b");
        writeBytes(a + "/big.V5", "V5 5\r\n");
        ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
        struct stat st {};
        ASSERT_EQ(::stat((a + "/big.V5").c_str(), &st), 0);
        const long long before = allocatedKiB(a + "/big.V5");
        const SaveSystemCalls saved = saveSystemCalls();
        saveSystemCalls().fallocate = &reserveThenFail;
        std::string message;
        try {
            writeTextFile(a + "/big.V5", std::string(2000000, 'n'));
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        saveSystemCalls() = saved;
        EXPECT_EQ(message, "Filen " + a + "/big.V5 kunde inte sparas. " + systemReason(ENOSPC));
        EXPECT_EQ(fileBytes(b + "/hard.V5"), "V5 5\r\n");
        EXPECT_TRUE(copiesOf(a).empty());
        EXPECT_TRUE(entriesIn(made.path).empty());
        EXPECT_LE(allocatedKiB(a + "/big.V5"), before + st.st_blksize / 1024);
    }
    {
        SCOPED_TRACE("a small ext4 file system of its own");
        const std::string report = inChild([]() -> std::string {
            const std::string image = sitrel::test::testTempDir() + "/small-ext4.img";
            const std::string mountPoint = sitrel::test::testTempDir() + "/small-ext4";
            ::mkdir(mountPoint.c_str(), 0777);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                std::system(("truncate -s 8M '" + image + "' && mkfs.ext4 -q -F -O ^has_journal '" + image +
                             "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mountPoint + "' 2>/dev/null")
                                .c_str()) != 0)
                return "skip";
            const std::string file = mountPoint + "/a.V5";
            writeBytes(file, std::string(600000, 'o'));
            ::link(file.c_str(), (mountPoint + "/b.V5").c_str());
            struct statvfs fs {};
            ::statvfs(mountPoint.c_str(), &fs);
            // The copy (old and new bytes) fits; the reservation of the new
            // size beside it does not.
            const auto free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
            const std::size_t newSize = static_cast<std::size_t>((free - 600000) * 3 / 4);
            struct stat st {};
            ::stat(file.c_str(), &st);
            const long long before = allocatedKiB(file);
            std::string out;
            try {
                writeTextFile(file, std::string(newSize, 'n'));
                out += "saved;";
            } catch (const FileSaveError& e) {
                out += e.text().substr(e.text().find("sparas. ") + 8) + ";";
            }
            out += fileBytes(mountPoint + "/b.V5") == std::string(600000, 'o') ? "kept;" : "changed;";
            out += entriesOf(mountPoint) == std::vector<std::string>{"a.V5", "b.V5", "lost+found"} ? "no copy;"
                                                                                                   : "copy left;";
            out += allocatedKiB(file) <= before + st.st_blksize / 1024
                       ? "room given back"
                       : "room held: " + std::to_string(allocatedKiB(file)) + " KiB";
            ::umount(mountPoint.c_str());
            ::unlink(image.c_str());
            return out;
        });
        if (report == "skip")
            GTEST_SKIP() << "needs CAP_SYS_ADMIN of the machine itself and a loop device, to mount a small ext4 file "
                            "system of its own";
        EXPECT_EQ(report, systemReason(ENOSPC) + ";kept;no copy;room given back");
    }
}

// ---- copies and notes only their owner may open ----

namespace {

std::vector<std::string> g_opened;
// The seam's open of a copy found in a folder, recorded by name.
int recordOpenAt(int dirFd, const char* name, int flags)
{
    g_opened.emplace_back(name);
    return ::openat(dirFd, name, flags);
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(SaveLeftovers, ACopyThatOthersMayOpenIsNeitherReadNorWrittenBackNorRemoved)
{
    // The player's file of any mode that lets others in, linked under a
    // copy's name by another user who wrote forged bytes into it: T.V5 keeps
    // what it holds, the copy is not even opened, and it stays.
    for (const mode_t mode : {0666, 0660, 0640, 0604, 0620}) {
        SCOPED_TRACE(mode);
        const std::string folder = freshFolder("open-to-others-" + std::to_string(mode));
        writeBytes(folder + "/T.V5", kHalf);
        const std::string copy = plantCopy(folder, "T.V5", kForgedOld, kNewBytes);
        ASSERT_EQ(::chmod(copy.c_str(), mode), 0);
        const SaveSystemCalls saved = saveSystemCalls();
        g_opened.clear();
        saveSystemCalls().openat = &recordOpenAt;
        Notices notices;
        readTextLines(folder + "/T.V5", {4096});
        clearInterruptedSaves(folder);
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(folder + "/T.V5"), kHalf);
        EXPECT_EQ(::access(copy.c_str(), F_OK), 0);
        EXPECT_TRUE(g_opened.empty()) << g_opened.at(0);
        EXPECT_TRUE(notices.texts().empty()) << notices.texts().at(0);
        // Its own mode back, it is the player's copy again.
        ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
        readTextLines(folder + "/T.V5", {4096});
        EXPECT_EQ(fileBytes(folder + "/T.V5"), kForgedOld);
    }
}

TEST(SaveLeftovers, ANoteThatOthersMayOpenIsNotFollowedNorRemoved)
{
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-mode", old);
    const std::string half = fileBytes(h.second);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    for (const mode_t mode : {0666, 0644, 0620}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(note.c_str(), mode), 0);
        readTextLines(h.second, {1u << 22});
        clearInterruptedSaves(made.path);
        EXPECT_TRUE(fileBytes(h.second) == half);
        EXPECT_EQ(modeOf(note), mode) << "the note was removed or changed";
    }
    ASSERT_EQ(::chmod(note.c_str(), 0600), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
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
}

// ---- a copy left with two names ----

namespace {

// The child's link: the copy gets its name, then the child tells the test and
// waits to be killed before the copy's temporary goes.
int linkThenHang(const char* from, const char* to)
{
    const int r = ::link(from, to);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
    return r;
}

}  // namespace

TEST(SaveLeftovers, ACopyWhoseSecondNameIsItsWritersOwnTemporaryIsTheWritersCopy)
{
    // A save killed between naming its copy and removing the copy's
    // temporary leaves the copy with two names. The second, a temporary of
    // the very writer the copy names, makes it no other user's: the copy is
    // used at once, and both its names go. A second name of another writer's
    // keeps it out of use.
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        void (*setUp)();
        bool otherWriter;  // the second name renamed as another writer's temporary
        void (*next)(const HardLinked&);
    } cases[] = {
        {"an open of the file", [] { saveSystemCalls().link = &linkThenHang; }, false,
         [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }},
        {"the start-up sweep, of a writer in another namespace",
         [] {
             saveSystemCalls().link = &linkThenHang;
             saveHooks().processNamespace = &spaceForTest;
         },
         false, [](const HardLinked& h) { clearInterruptedSaves(h.folder); }},
        {"an open of the file, the second name another writer's", [] { saveSystemCalls().link = &linkThenHang; }, true,
         [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }},
    };
    g_space = "4-1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("two-names-") + std::to_string(&c - cases), old);
        killDuringSave(
            h.first, lines('n', 12000), [&] { return !copiesOf(h.folder).empty() && !tempsOf(h.folder).empty(); },
            c.setUp);
        const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
        std::string temp = h.folder + "/" + tempsOf(h.folder).at(0);
        ASSERT_EQ(inodeOf(copy), inodeOf(temp));
        if (c.otherWriter) {
            // The same name with another process id in it.
            const std::string name = tempsOf(h.folder).at(0);
            const std::size_t random = name.find_last_of('-');
            const std::size_t start = name.find_last_of('-', random - 1);
            const std::size_t pid = name.find_last_of('-', start - 1);
            const std::string other = h.folder + "/" + name.substr(0, pid + 1) + "999999998" + name.substr(start);
            ASSERT_EQ(::rename(temp.c_str(), other.c_str()), 0);
            temp = other;
        }
        Notices notices;
        c.next(h);
        EXPECT_EQ(fileBytes(h.first), old);
        if (c.otherWriter) {
            EXPECT_EQ(::access(copy.c_str(), F_OK), 0);
            EXPECT_EQ(::access(temp.c_str(), F_OK), 0);
            continue;
        }
        EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    }
}

// ---- what the note says of the bytes ----

TEST(SaveLeftovers, AKilledSaveWhoseCopyWasDeletedIsToldOnceBeforeTheFileIsShown)
{
    // The copy of a killed save in place is deleted (the player cleaning
    // hidden files, a cleaner of old files): the note in the data folder
    // still proves the interruption. The first of an open through either
    // name or the start-up sweep tells that the file may be half-written and
    // its copy is gone, and the note goes with that.
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        bool sweep;
        bool throughFirst;
    } cases[] = {
        {"an open through the name in the other folder", false, false},
        {"an open through the name beside the copy", false, true},
        {"the start-up sweep of the data folder", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MadeDataFolder made;
        const HardLinked h = killedThroughFirstFolder(std::string("copy-deleted-") + std::to_string(&c - cases), old);
        const std::string half = fileBytes(h.second);
        const std::string copyName = copiesOf(h.folder).at(0);
        ASSERT_EQ(::unlink((h.folder + "/" + copyName).c_str()), 0);
        const std::string opened = c.throughFirst ? h.first : h.second;
        LeftoverNoticeCatch caught;
        if (c.sweep)
            clearInterruptedSaves(made.path);
        readTextLines(opened, {1u << 22});
        readTextLines(opened, {1u << 22});
        const std::string told = c.sweep ? h.first : opened;
        EXPECT_EQ(caught.halfWritten(),
                  std::vector<std::string>{"Filen " + told +
                                           " kan vara ofullständigt sparad. Dess tidigare innehåll fanns i "
                                           "återställningskopian " +
                                           copyName + " i mappen " + h.folder + ", men kopian finns inte längre."});
        EXPECT_EQ(caught.texts(), caught.halfWritten());
        EXPECT_TRUE(entriesIn(made.path).empty());
        EXPECT_TRUE(fileBytes(h.second) == half);
    }
}

TEST(SaveLeftovers, AFileFoundWholeIsNotCalledHalfWrittenWhereItsCopyCannotBeLookedAt)
{
    // Killed with every new byte written, or before the first: the file is
    // whole, which the note's sizes and hashes tell without the copy. Where
    // the copy's folder cannot be reached it is not called half-written (the
    // note stays for the copy); where the copy was deleted, the note goes
    // without a word. A file that holds neither is still told of.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 6000);
    const struct {
        const char* what;
        void (*setUp)();
        const std::string* left;  // what the file holds; none: part old, part new
    } kills[] = {
        {"every new byte written", [] { saveSystemCalls().write = &writeAllAndHang; }, &newText},
        {"no byte written", [] { saveSystemCalls().write = &writeNothingAndHang; }, &old},
        {"half of the new bytes written", nullptr, nullptr},
    };
    for (const auto& k : kills) {
        for (const bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (deleted ? ", the copy deleted" : ", its folder out of reach"));
            const MadeDataFolder made;
            const std::string name = std::string("whole-") + std::to_string(&k - kills) + (deleted ? "-gone" : "-away");
            const std::string a = freshFolder(name + "-a");
            const std::string b = freshFolder(name + "-b");
            writeBytes(a + "/big.V5", old);
            ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
            killDuringSave(
                a + "/big.V5", k.left ? newText : lines('n', 12000),
                [&] {
                    const std::string now = fileBytes(b + "/hard.V5");
                    return !copiesOf(a).empty() && (k.left ? now == *k.left : now != old);
                },
                k.setUp);
            const std::string before = fileBytes(b + "/hard.V5");
            const std::string copy = a + "/" + copiesOf(a).at(0);
            if (deleted)
                ASSERT_EQ(::unlink(copy.c_str()), 0);
            else
                ASSERT_EQ(::chmod(a.c_str(), 0), 0);
            const std::vector<std::string> texts = noticesOfOpening(b + "/hard.V5", true);
            ::chmod(a.c_str(), 0755);
            if (texts == std::vector<std::string>{"no-drop"})
                GTEST_SKIP() << "this process cannot give up its right to pass over file permissions";
            EXPECT_EQ(saysHalfWritten(texts, b + "/hard.V5"), k.left == nullptr)
                << (texts.empty() ? "no notice" : texts[0]);
            EXPECT_TRUE(fileBytes(b + "/hard.V5") == before);
            EXPECT_EQ(entriesIn(made.path).size(), deleted ? 0u : 1u);
        }
    }
}

TEST(SaveLeftovers, ANoteOfThePreviousFormStillLeadsToItsCopy)
{
    // The previous version wrote "SITREL-COPY 1" notes, which say nothing of
    // the bytes: such a note still leads an open through another folder to
    // the copy, and its old bytes go back.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("previous-note", old);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    const EntryFor e = entryFor(h.second);
    ASSERT_EQ(made.path + "/" + e.name, note);
    writePrivate(note, "SITREL-COPY 1 " + computerOfThisMachine() + " " + e.key + " " + hexOf(h.folder) + " " +
                           hexOf(copiesOf(h.folder).at(0)) + "\n");
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

TEST(SaveLeftovers, AnUndoneSaveIsToldOnce)
{
    // A copy that puts the old bytes back, or finds them whole before the
    // first new byte, tells the player once that the save did not happen,
    // naming the file as it was opened (at a sweep, its name beside the
    // copy).
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        void (*setUp)();
        bool sweep;
    } cases[] = {
        {"half written, at an open", nullptr, false},
        {"half written, at the start-up sweep", nullptr, true},
        {"killed before its first byte, at an open", [] { saveSystemCalls().write = &writeNothingAndHang; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("undone-") + std::to_string(&c - cases), old);
        killDuringSave(
            h.first, lines('n', 12000), [&] { return !copiesOf(h.folder).empty(); }, c.setUp);
        Notices notices;
        if (c.sweep)
            clearInterruptedSaves(h.folder);
        readTextLines(h.second, {1u << 22});
        readTextLines(h.second, {1u << 22});
        EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweep ? h.first : h.second)});
        EXPECT_TRUE(fileBytes(h.second) == old);
    }
}

// ---- a writer's start time, outside every time namespace, to the tick ----

namespace {

std::string g_offsets;
std::string offsetsForTest() { return g_offsets; }

}  // namespace

TEST(SaveLeftovers, AWritersStartTimeIsReadOutsideEveryTimeNamespaceToTheTick)
{
    // A process in a time namespace reads every start time shifted by its
    // boot-time offset, seconds and nanoseconds: the offset is taken off
    // whole, to the tick (stood in through the hooks, as the offsets the
    // kernel gives such a process).
    const long hz = ::sysconf(_SC_CLK_TCK);
    ASSERT_GT(hz, 0);
    const auto plain = processStartTime(::getpid());
    ASSERT_TRUE(plain.has_value());
    const struct {
        const char* offsets;
        long long ticks;  // the shift taken off
    } cases[] = {
        {"monotonic 0 0\nboottime 0 0\n", 0},      {"monotonic -7 0\nboottime -1 500000000\n", -hz / 2},
        {"boottime -2 500000000\n", -hz - hz / 2}, {"boottime -3 0\n", -3 * hz},
        {"boottime -1 990000000\n", -hz / 100},    {"monotonic 5 250000000\n", 0},
    };
    const SaveHooks saved = saveHooks();
    saveHooks().timeOffsets = &offsetsForTest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsets);
        g_offsets = c.offsets;
        EXPECT_EQ(processStartTime(::getpid()), *plain - static_cast<unsigned long long>(c.ticks));
    }
    installSaveHooks(saved);

    // Two readings of one start time in two time namespaces may round one
    // tick apart: such a writer still runs; two ticks off, it is another.
    const std::string machine = thisMachine();
    const std::string space = thisProcessNamespace();
    const time_t now = ::time(nullptr);
    for (const long long off : {0ll, 1ll, -1ll, 2ll, -2ll}) {
        SCOPED_TRACE(off);
        const Writer w{machine, space, ::getpid(), *plain + static_cast<unsigned long long>(off)};
        EXPECT_EQ(writerState(w, now), off >= -1 && off <= 1 ? Liveness::Running : Liveness::Gone);
    }
}

// ---- the reader's bound ----

TEST(SaveLeftovers, ACopyExactlyAtTheReadersBoundIsWrittenBackAtTheOpen)
{
    // The reader takes files of up to its bound: a copy whose old bytes are
    // exactly that many goes back at the open; one of a byte more waits for
    // the next save in the folder, and the file is not read meanwhile.
    const std::string old = lines('o', 4000);
    for (const std::uintmax_t bound : {static_cast<std::uintmax_t>(old.size()), old.size() - 1}) {
        SCOPED_TRACE(bound);
        const HardLinked h = hardLinked("bound-" + std::to_string(bound), old);
        killInPlaceSave(h, old, lines('n', 12000));
        const std::string half = fileBytes(h.first);
        try {
            readTextLines(h.second, {bound});
        } catch (const FileReadError&) {
        }
        const bool within = bound >= old.size();
        EXPECT_TRUE(fileBytes(h.first) == (within ? old : half));
        EXPECT_EQ(copiesOf(h.folder).empty(), within);
    }
}

// ---- another user's file among the leftovers ----

namespace {

std::string g_othersName;
// Shows the file g_othersName as another user's, as a second user's file
// named so would look in a folder both may write.
int othersFile(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    if (r == 0 && g_othersName == name)
        st->st_uid = ::geteuid() + 1;
    return r;
}

}  // namespace

TEST(SaveLeftovers, AnotherUsersFileNamedLikeADeadWritersTemporaryStays)
{
    // Only the player's own leftovers are cleared: a file of another user
    // with the name of a dead writer's temporary stays through the sweep (as
    // another user's, through the system-call seam, and, where this process
    // may give a file away, for real), beside the player's own, which goes.
    const std::string dead =
        std::string(kSaveTempPrefix) + thisMachine() + "-" + thisProcessNamespace() + "-999999999-1-";
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "another user's file" : "shown as another user's");
        if (real && ::geteuid() != 0)
            continue;  // only the superuser can give a file to another user
        const std::string folder = freshFolder(std::string("others-temp-") + (real ? "real" : "seam"));
        const std::string others = folder + "/" + dead + "Ot4her";
        const std::string mine = folder + "/" + dead + "Mi9ne0";
        writeBytes(others, "en annan användares fil");
        writeBytes(mine, "halv");
        const SaveSystemCalls saved = saveSystemCalls();
        if (real) {
            ASSERT_EQ(::chown(others.c_str(), 12345, 12345), 0);
        } else {
            g_othersName = dead + "Ot4her";
            saveSystemCalls().fstatat = &othersFile;
        }
        clearInterruptedSaves(folder);
        saveSystemCalls() = saved;
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{dead + "Ot4her"});
        EXPECT_EQ(fileBytes(others), "en annan användares fil");
    }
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
