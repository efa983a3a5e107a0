// Saves killed part-way, as a player's program is killed: a child process
// saves, and is killed with SIGKILL in the middle of its write. What it left
// must be told from a save still running, cleared by the next save in the
// folder, and a file written in place must come back whole (old or new).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/SaveLeftovers.h"
#include "platform/TextFile.h"
#include "support/TestSupport.h"

using namespace sitrel::platform;

using sitrel::test::fileBytes;
using sitrel::test::writeBytes;

namespace {

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string freshFolder(const std::string& name)
{
    const std::string folder = sitrel::test::testTempDir() + "/" + name;
    mkdir(folder.c_str(), 0777);
    return folder;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The child's write: the first call writes half of what it is given, and the
// writer then waits there until it is killed.
ssize_t writeHalfAndHang(int fd, const void* data, std::size_t size)
{
    (void)::write(fd, data, size / 2);
    for (;;)
        ::pause();
}

// A child process that saves `text` to `path` and hangs in the middle of
// the write; killed once `ready` holds (or after ten seconds).
template <class Ready>
pid_t killDuringSave(const std::string& path, const std::string& text, Ready ready)
{
    const pid_t child = ::fork();
    if (child == 0) {
        saveSystemCalls().write = &writeHalfAndHang;
        try {
            writeTextFile(path, text);
        } catch (...) {
        }
        ::_exit(3);  // the save ended: the test sees it in the status
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    EXPECT_TRUE(startsWith(deadName, std::string(kSaveTempPrefix) + std::to_string(killed) + "-")) << deadName;
    EXPECT_EQ(fileBytes(path), old);

    // A save running in another process, and one with this process's id but
    // another start time (the id reused by a later process).
    const pid_t running = liveChild([&] {
        std::string name = saveTempPattern(folder);
        ::close(::mkstemp(name.data()));
    });
    const std::string reused = std::string(kSaveTempPrefix) + std::to_string(::getpid()) + "-1-Ab3xY9";
    writeBytes(folder + "/" + reused, "x");
    left = tempsOf(folder);
    ASSERT_EQ(left.size(), 3u);

    // The next save in the folder, of another file, at once (no hour's wait).
    writeTextLines(folder + "/other.V5", {"V5 v9 ur"});
    const std::vector<std::string> after = tempsOf(folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(startsWith(after[0], std::string(kSaveTempPrefix) + std::to_string(running) + "-")) << after[0];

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
    struct stat st {};
    ASSERT_EQ(stat(h.first.c_str(), &st), 0);
    InPlaceRecovery copy;
    ASSERT_EQ(copy.keep(h.folder, st, "old\r\n"), 0);
    writeBytes(h.first, "half");
    EXPECT_EQ(readTextLines(h.second, {4096}), std::vector<std::string>{"half"});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), "half");
    EXPECT_EQ(entriesOf(h.folder).size(), 3u);
    copy.drop();
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
}

TEST(SaveLeftovers, ACopyWhoseFileIsGoneOrThatIsDamagedIsRemovedAlone)
{
    const std::string folder = freshFolder("orphans");
    writeBytes(folder + "/keep.txt", "keep");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/keep.txt").c_str(), &st), 0);
    // A dead writer's copy of a file no longer in the folder; a copy of
    // keep.txt that is cut short (the count of old bytes does not match) and
    // one without the header.
    writeBytes(folder + "/" + recoveryCopyName(st.st_dev, st.st_ino + 1000), "SITREL-RESTORE 999999999 1 3\nold");
    writeBytes(folder + "/" + recoveryCopyName(st.st_dev, st.st_ino), "SITREL-RESTORE 999999999 1 9\nold");
    clearInterruptedSaves(folder);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(fileBytes(folder + "/keep.txt"), "keep");

    writeBytes(folder + "/" + recoveryCopyName(st.st_dev, st.st_ino), "garbage");
    EXPECT_EQ(readTextLines(folder + "/keep.txt", {4096}), std::vector<std::string>{"keep"});
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"keep.txt"});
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
