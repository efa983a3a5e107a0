// The recovery copy of a save in place (platform/saves/RecoveryCopy.h): a save
// killed half-way gets its old bytes back at the next open or save, and is
// told once; a copy is written back only into the one file it was made for,
// only once its save is over, only as its owner made it; what cannot go back
// now is told of when the file is opened.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/SafeWrite.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/SaveHooks.h"
#include "platform/saves/WriterIdentity.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using namespace sitrel::test;

TEST(RecoveryCopy, AnInPlaceSaveKilledHalfWayIsUndoneAtTheNextOpenOrSave)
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

TEST(RecoveryCopy, AFinishedInPlaceSaveLeavesNoCopyAndIsNotUndone)
{
    const HardLinked h = hardLinked("finished", lines('o', 100));
    writeTextFile(h.second, "ny\r\n");
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(readTextLines(h.first, {4096}), std::vector<std::string>{"ny"});
}

TEST(RecoveryCopy, TheCopyOfASaveStillRunningIsNotWrittenBack)
{
    // A copy kept by a writer that is alive (this process), over a file the
    // writer has begun to change: nobody else may undo it.
    const HardLinked h = hardLinked("running", "old\r\n");
    const int fd = ::open(h.first.c_str(), O_RDWR);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    InPlaceRecovery copy;
    const FdGuard dir(::open(h.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(copy.keep(dir.get(), h.folder, "a.V5", fd, st, oldBytesOf("old\r\n"), "half done\r\n"), "");
    ASSERT_EQ(::pwrite(fd, "half", 4, 0), 4);
    ::close(fd);
    EXPECT_EQ(readTextLines(h.second, {4096}), std::vector<std::string>{"half"});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), "half\n");
    EXPECT_EQ(entriesOf(h.folder).size(), 3u);
    copy.drop();
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
}

TEST(RecoveryCopy, ACopyThatIsDamagedOrOfAnOlderFormIsLeftAndChangesNothing)
{
    // Without a whole header nothing binds the copy to a file, and it may
    // still be the only intact old version of one: it stays, its file too.
    const std::string folder = freshFolder("damaged");
    writeBytes(folder + "/keep.txt", "keep");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/keep.txt").c_str(), &st), 0);
    const std::string named = std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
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

TEST(RecoveryCopy, AnInPlaceSaveWhoseCopyCannotBeKeptIsRefusedAndChangesNothing)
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
    writePrivate(
        folder + "/" + std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + tail,
        bytes);
    return true;
}

}  // namespace

TEST(RecoveryCopy, ACopyIsNeverWrittenIntoANewFileThatGotTheFreedInode)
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

TEST(RecoveryCopy, ABackupPutBackOnTheFreedInodeKeepsTheCopy)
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

TEST(RecoveryCopy, AFileCutShorterThanBothItsVersionsIsLeftAsItIs)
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

TEST(RecoveryCopy, AGoodSaveThroughANameInAnotherFolderIsNeverUndone)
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

TEST(RecoveryCopy, ACopiedFolderKeepsItsCopyAndTheOriginalIsStillRestored)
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

TEST(RecoveryCopy, APlantedCopyNeverRewritesAFile)
{
    const std::string folder = freshFolder("planted");
    const std::string d = folder + "/D.V5";
    const std::string dText = lines('d', 10);
    writeBytes(d, dText);
    struct stat st {};
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    const std::string named = std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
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

TEST(RecoveryCopy, ACopyOfAnOlderVersionIsLeftAndThePlayerIsToldWhereItLies)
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
            std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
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

TEST(RecoveryCopy, AHugeSparseCopyIsNotReadAndCostsNoMemory)
{
    const std::string folder = freshFolder("huge");
    const std::string d = folder + "/D.V5";
    writeBytes(d, "d\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    const std::string name = std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) +
                             "-" + std::string(32, '2');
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
int linkTakenOnce(int fromDir, const char* from, int toDir, const char* to)
{
    if (g_linkCalls++ == 0 && startsWith(to, std::string(RecoveryPrefix))) {
        // Someone took the name first.
        writeBytes(pathAt(toDir, to), "not ours");
        errno = EEXIST;
        return -1;
    }
    return ::linkat(fromDir, from, toDir, to, 0);
}

}  // namespace

TEST(RecoveryCopy, ACopysNameIsUnguessableAndATakenNameIsPassedBy)
{
    const HardLinked h = hardLinked("taken", lines('o', 10));
    const SaveSystemCalls saved = saveSystemCalls();
    g_linkCalls = 0;
    saveSystemCalls().linkat = &linkTakenOnce;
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

TEST(RecoveryCopy, AFileAlreadyWholeIsSyncedBeforeItsCopyGoes)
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

TEST(RecoveryCopy, ACopyMovedToAnotherFolderIsLeftThereEvenBesideItsOwnFile)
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

// ---- copies nobody else can turn against their owner ----

namespace {

// The player's file T.V5 as a killed save leaves it (the start of the new
// bytes, the rest old), and the bytes another user would have written into it.
const std::string ForgedOld = "ANDRAS BYTE\r\ngammal rad\r\n";
const std::string NewBytes = "V5 v9 ur ny\r\nny radxxxx\r\n";
const std::string Half = NewBytes.substr(0, 13) + ForgedOld.substr(13);

std::string g_swapFolder;
bool g_swapped = false;
// The copy's name is given to another file between the look at it and its
// opening, as another user could do in a folder both may write.
int openAfterSwap(int dirFd, const char* name, int flags)
{
    if (!g_swapped && startsWith(name, std::string(RecoveryPrefix))) {
        g_swapped = true;
        ::renameat2(dirFd, "forged", dirFd, name, RENAME_EXCHANGE);
    }
    return ::openat(dirFd, name, flags);
}

}  // namespace

TEST(RecoveryCopy, ACopyAnotherUserCouldHaveWrittenNeverRewritesThePlayersFile)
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
        writeBytes(folder + "/T.V5", Half);
        const std::string copy = plantCopy(folder, "T.V5", ForgedOld, NewBytes);
        const SaveSystemCalls saved = saveSystemCalls();
        c.bring(folder, copy);
        readTextLines(folder + "/T.V5", {4096});
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(folder + "/T.V5"), Half);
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

TEST(RecoveryCopy, AUsedCopyIsRemovedOnlyWhileItsNameStillLeadsToIt)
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

TEST(RecoveryCopy, ACompletedSaveInPlaceRemovesItsCopyAndNoteOnlyWhileTheirNamesStillLeadToThem)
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

// ---- a half-written file is never shown without a word ----

TEST(RecoveryCopy, AnInPlaceSaveKilledInItsOwnPidNamespaceIsUndoneAtOnceOnEitherSide)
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
        if (status == NoNamespace)
            GTEST_SKIP() << NoPidNamespace;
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

TEST(RecoveryCopy, AHalfWrittenFileWhoseOldBytesCannotGoBackNowIsToldOfWhenItIsOpened)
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
             holder = heldSaveLock(h.first);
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

TEST(RecoveryCopy, AReaderThatCatchesTheNoticesHearsOfACopyOnceThoughItsNoteLeadsThereToo)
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

TEST(RecoveryCopy, ACopyOfAnotherNamespaceOfThisMachineGoesBackOnceItsFileIsFree)
{
    // A save in another process namespace was killed while a second save of
    // the file (another program) holds its lock: the copy waits; once the
    // lock is free, the old bytes go back at the next open.
    const std::string old = lines('o', 4000);
    g_space = "4-1";
    const HardLinked h = hardLinked("other-ns-lock", old);
    killInPlaceSave(h, old, lines('n', 12000), [] { saveHooks().processNamespace = &spaceForTest; });
    const std::string half = fileBytes(h.first);
    const pid_t holder = heldSaveLock(h.first);
    ASSERT_GT(holder, 0) << "the other program took no lock";
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.first) == half);
    endChild(holder);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.first) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

// ---- small ends ----

TEST(RecoveryCopy, ALeftCopysNoticeSaysHowToEndItAndEndsOnceTheCopyIsGone)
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

TEST(RecoveryCopy, ASaveKilledBeforeItsFirstWriteGivesItsReservedRoomBackOnceFoundWhole)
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

TEST(RecoveryCopy, NamesQuotedFromACopyOrANoteAreCleanedAsTextFromOutside)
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
                                                   hexOf("/" + odd) + " " + hexOf(std::string(RecoveryPrefix) + odd) +
                                                   "\n");
        Notices notices;
        readTextLines(d, {4096});
        texts.insert(texts.end(), notices.texts().begin(), notices.texts().end());
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("hör till filen a b c d.V5 "), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("återställningskopian " + std::string(RecoveryPrefix) + "a b c d i mappen /a b c d,"),
              std::string::npos)
        << texts[1];
    for (const std::string& t : texts)
        for (const char* control : {"\n", "\u202E", "\u061C"})
            EXPECT_EQ(t.find(control), std::string::npos) << t;
}

// ---- copies only their owner may open ----

namespace {

std::vector<std::string> g_opened;
// The seam's open of a copy found in a folder, recorded by name (the seam
// also opens each name of a path as it is walked).
int recordOpenAt(int dirFd, const char* name, int flags)
{
    if (startsWith(name, std::string(RecoveryPrefix)))
        g_opened.emplace_back(name);
    return ::openat(dirFd, name, flags);
}

}  // namespace

TEST(RecoveryCopy, ACopyThatOthersMayOpenIsNeitherReadNorWrittenBackNorRemoved)
{
    // The player's file of any mode that lets others in, linked under a
    // copy's name by another user who wrote forged bytes into it: T.V5 keeps
    // what it holds, the copy is not even opened, and it stays.
    for (const mode_t mode : {0666, 0660, 0640, 0604, 0620}) {
        SCOPED_TRACE(mode);
        const std::string folder = freshFolder("open-to-others-" + std::to_string(mode));
        writeBytes(folder + "/T.V5", Half);
        const std::string copy = plantCopy(folder, "T.V5", ForgedOld, NewBytes);
        ASSERT_EQ(::chmod(copy.c_str(), mode), 0);
        const SaveSystemCalls saved = saveSystemCalls();
        g_opened.clear();
        saveSystemCalls().openat = &recordOpenAt;
        Notices notices;
        readTextLines(folder + "/T.V5", {4096});
        clearInterruptedSaves(folder);
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(folder + "/T.V5"), Half);
        EXPECT_EQ(::access(copy.c_str(), F_OK), 0);
        EXPECT_TRUE(g_opened.empty()) << g_opened.at(0);
        EXPECT_TRUE(notices.texts().empty()) << notices.texts().at(0);
        // Its own mode back, it is the player's copy again.
        ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
        readTextLines(folder + "/T.V5", {4096});
        EXPECT_EQ(fileBytes(folder + "/T.V5"), ForgedOld);
    }
}

// ---- a copy left with two names ----

namespace {

// The child's link: the copy gets its name, then the child tells the test and
// waits to be killed before the copy's temporary goes.
int linkThenHang(int fromDir, const char* from, int toDir, const char* to)
{
    const int r = ::linkat(fromDir, from, toDir, to, 0);
    (void)::write(g_hangingFd, "x", 1);
    for (;;)
        ::pause();
    return r;
}

}  // namespace

TEST(RecoveryCopy, ACopyWhoseSecondNameIsItsWritersOwnTemporaryIsTheWritersCopy)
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
        {"an open of the file", [] { saveSystemCalls().linkat = &linkThenHang; }, false,
         [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }},
        {"the start-up sweep, of a writer in another namespace",
         [] {
             saveSystemCalls().linkat = &linkThenHang;
             saveHooks().processNamespace = &spaceForTest;
         },
         false, [](const HardLinked& h) { clearInterruptedSaves(h.folder); }},
        {"an open of the file, the second name another writer's", [] { saveSystemCalls().linkat = &linkThenHang; },
         true, [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }},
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

// ---- an undone save told ----

TEST(RecoveryCopy, AnUndoneSaveIsToldOnce)
{
    // A copy that puts the old bytes back, or finds them whole before the
    // first new byte, tells the player once that the save did not happen,
    // naming the file as it was opened (at a sweep, its name beside the
    // copy).
    const std::string old = lines('o', 4000);
    // A save killed with every new byte written did happen: its copy goes
    // without a word.
    const std::string newText = lines('n', 12000);
    const struct {
        const char* what;
        void (*setUp)();
        bool sweep;
        const std::string& left;  // what the file holds after
    } cases[] = {
        {"half written, at an open", nullptr, false, old},
        {"half written, at the start-up sweep", nullptr, true, old},
        {"killed before its first byte, at an open", [] { saveSystemCalls().write = &writeNothingAndHang; }, false,
         old},
        {"killed with every new byte written, at an open", [] { saveSystemCalls().write = &writeAllAndHang; }, false,
         newText},
        {"killed with every new byte written, at the start-up sweep",
         [] { saveSystemCalls().write = &writeAllAndHang; }, true, newText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("undone-") + std::to_string(&c - cases), old);
        killDuringSave(
            h.first, newText, [&] { return !copiesOf(h.folder).empty(); }, c.setUp);
        Notices notices;
        if (c.sweep)
            clearInterruptedSaves(h.folder);
        readTextLines(h.second, {1u << 22});
        readTextLines(h.second, {1u << 22});
        if (c.left == old) {
            EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweep ? h.first : h.second)});
        } else {
            EXPECT_TRUE(notices.texts().empty()) << notices.texts().at(0);
        }
        EXPECT_TRUE(fileBytes(h.second) == c.left);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

TEST(RecoveryCopy, AnUndoneSaveWhoseCopyCannotBeRemovedIsToldOnceAndNotAtEveryStart)
{
    // The folder read-only after the crash: the old bytes go back, but the
    // copy cannot go. The first run that opens the file is told that the
    // save was undone, and the note in the data folder remembers it: no
    // later open nor start tells it again. Once the folder may be written,
    // the copy and its note go without a word.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = hardLinked("undone-read-only", old);
    killInPlaceSave(h, old, lines('n', 12000));
    ASSERT_EQ(entriesIn(made.path).size(), 1u);
    ASSERT_EQ(::chmod(h.folder.c_str(), 0555), 0);
    const std::vector<std::string> first = noticesOfOpening(h.second, true);
    const std::vector<std::string> again = noticesOfOpening(h.first, true);
    const std::vector<std::string> start = noticesInChild(
        [&] {
            clearInterruptedSaves(made.path);
            clearInterruptedSaves(h.folder);
        },
        true);
    const std::size_t copiesLeft = copiesOf(h.folder).size();
    ::chmod(h.folder.c_str(), 0755);
    if (first == std::vector<std::string>{"no-drop"})
        GTEST_SKIP() << "this process cannot be held to file permissions";
    EXPECT_EQ(first, std::vector<std::string>{restoredNotice(h.second)});
    EXPECT_TRUE(again.empty()) << again.at(0);
    EXPECT_TRUE(start.empty()) << start.at(0);
    EXPECT_TRUE(fileBytes(h.first) == old);
    EXPECT_EQ(copiesLeft, 1u);
    EXPECT_EQ(entriesIn(made.path).size(), 1u);
    Notices notices;
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(notices.texts().empty()) << notices.texts().at(0);
    EXPECT_TRUE(fileBytes(h.first) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

// ---- the reader's bound ----

TEST(RecoveryCopy, ACopyExactlyAtTheReadersBoundIsWrittenBackAtTheOpen)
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

namespace {

// A save killed through the seam right after a step: the copy given its
// name, or the note of the copy renamed into place.
int linkThenDie(int fromDir, const char* from, int toDir, const char* to)
{
    const int r = ::linkat(fromDir, from, toDir, to, 0);
    if (startsWith(to, std::string(RecoveryPrefix)))
        ::_exit(9);
    return r;
}
// The whole note of a copy (not the first one, which names where the copy
// will lie before it is made).
bool isWholeNote(int dirFd, const char* name)
{
    const std::string n = std::string(name).substr(std::string(name).find_last_of('/') + 1);
    return startsWith(n, ".sitrel-copy-") && startsWith(fileBytes(pathAt(dirFd, name)), "SITREL-COPY 2 ");
}
int renameThenDie(int fromDir, const char* from, int toDir, const char* to)
{
    const int r = ::renameat(fromDir, from, toDir, to);
    if (isWholeNote(toDir, to))
        ::_exit(9);
    return r;
}

// A file a/m.V5 holding old with a second name b/m.V5, and a save in place of
// it through a/ in a process of its own, killed through the seam as `kill`
// sets it up: the process's exit status (9 where it was killed).
int killedSaveOfFileInTwoFolders(const std::string& a, const std::string& b, const std::string& old,
                                 void (*kill)(SaveSystemCalls&))
{
    writeBytes(a + "/m.V5", old);
    if (::link((a + "/m.V5").c_str(), (b + "/m.V5").c_str()) != 0)
        return -2;
    return exitOf(startHere([&] {
        kill(saveSystemCalls());
        try {
            writeTextFile(a + "/m.V5", lines('n', 900));
        } catch (...) {
        }
        return 3;  // the save ended: it was never killed
    }));
}

}  // namespace

TEST(RecoveryCopy, ASaveKilledAroundNamingItsCopyLeavesNoCopyToldForGood)
{
    // A save in place of a file with names in two folders, killed right
    // after its copy got its name or right after its note was written (the
    // file still whole): a save through the other name and every open after
    // it find nothing left to tell of, and no copy nor note stays behind.
    const MadeDataFolder made;
    const std::string old = lines('o', 400);
    const struct {
        const char* what;
        bool afterName;
    } cases[] = {{"killed once the copy has its name", true}, {"killed once the note is written", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string a = freshFolder("kill-naming-a-" + tag);
        const std::string b = freshFolder("kill-naming-b-" + tag);
        ASSERT_EQ(killedSaveOfFileInTwoFolders(
                      a, b, old,
                      c.afterName ? +[](SaveSystemCalls& calls) { calls.linkat = &linkThenDie; }
                                  : +[](SaveSystemCalls& calls) { calls.renameat = &renameThenDie; }),
                  9);
        ASSERT_EQ(fileBytes(b + "/m.V5"), old);
        const std::vector<std::string> saving = noticesInChild(
            [&] {
                try {
                    writeTextFile(b + "/m.V5", "ny\r\n");
                } catch (...) {
                }
            },
            false);
        EXPECT_EQ(fileBytes(a + "/m.V5"), "ny\r\n");
        // The save that was seen to start did not happen: told once, where
        // its copy was there to say so.
        EXPECT_EQ(saving,
                  c.afterName ? std::vector<std::string>{restoredNotice(b + "/m.V5")} : std::vector<std::string>{});
        EXPECT_TRUE(noticesOfOpening(a + "/m.V5", false).empty());
        EXPECT_TRUE(noticesOfOpening(b + "/m.V5", false).empty());
        EXPECT_TRUE(copiesOf(a).empty());
        EXPECT_TRUE(entriesIn(made.path).empty());
    }
}

namespace {

// A save killed through the seam before its copy gets its name: while it
// writes the copy (at the copy's sync), or once its whole note is written.
int syncCopyThenDie(int fd)
{
    if (kindOf(pathOfFd(fd)) == "temp" && startsWith(fileBytes(pathOfFd(fd)), "SITREL-RESTORE "))
        ::_exit(9);
    return ::fsync(fd);
}

}  // namespace

TEST(RecoveryCopy, ASaveKilledBeforeItsCopyIsNamedLeavesNothingToTellNorToKeep)
{
    // A save in place of a file with names in two folders, killed before its
    // copy got its name: while it wrote the copy, or once the copy was whole
    // and noted. Not a byte of the file changed. Then another program changes
    // the file in place, or replaces it by a rename, or nothing happens: the
    // next open through the file's other name, or the next start's sweep,
    // tells nothing, and neither the note nor the copy's temporary (twice
    // the file's size) stays.
    const MadeDataFolder made;
    const std::string old = lines('o', 400);
    enum Then { Nothing, ChangedInPlace, ReplacedByRename };
    for (const bool noted : {false, true}) {
        for (const Then then : {Nothing, ChangedInPlace, ReplacedByRename}) {
            for (const bool sweep : {false, true}) {
                const std::string what = std::string(noted ? "killed once noted" : "killed while writing its copy") +
                                         (then == Nothing          ? ", left alone"
                                          : then == ChangedInPlace ? ", changed in place"
                                                                   : ", replaced by a rename") +
                                         (sweep ? ", the next start" : ", the next open");
                SCOPED_TRACE(what);
                const std::string tag = std::to_string(noted) + std::to_string(then) + std::to_string(sweep);
                const std::string a = freshFolder("unnamed-a-" + tag);
                const std::string b = freshFolder("unnamed-b-" + tag);
                ASSERT_EQ(killedSaveOfFileInTwoFolders(
                              a, b, old,
                              noted ? +[](SaveSystemCalls& calls) { calls.renameat = &renameThenDie; }
                                    : +[](SaveSystemCalls& calls) { calls.fsync = &syncCopyThenDie; }),
                          9);
                ASSERT_EQ(fileBytes(b + "/m.V5"), old);
                ASSERT_EQ(tempsOf(a).size(), 1u) << "the save left no temporary to clear";
                std::string now = old;
                if (then == ChangedInPlace) {
                    now = "annat\r\n";
                    std::ofstream(b + "/m.V5", std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc)
                        << now;
                } else if (then == ReplacedByRename) {
                    writeBytes(a + "/ny.tmp", "ersatt\r\n");
                    ASSERT_EQ(::rename((a + "/ny.tmp").c_str(), (a + "/m.V5").c_str()), 0);
                }
                const std::vector<std::string> told =
                    sweep ? noticesInChild([&made] { clearInterruptedSaves(made.path); }, false)
                          : noticesOfOpening(b + "/m.V5", false);
                EXPECT_EQ(told, std::vector<std::string>{});
                EXPECT_EQ(fileBytes(b + "/m.V5"), now);
                EXPECT_EQ(tempsOf(a), std::vector<std::string>{});
                EXPECT_TRUE(copiesOf(a).empty());
                EXPECT_EQ(entriesIn(made.path), std::vector<std::string>{});
                EXPECT_TRUE(noticesOfOpening(b + "/m.V5", false).empty());
            }
        }
    }
}

namespace {

// The save's link of its copy: first the test hears that the save is about
// to name it (its note written), then the save waits for the test's word.
int linkOnceLetGo(int fromDir, const char* from, int toDir, const char* to)
{
    if (startsWith(to, std::string(RecoveryPrefix))) {
        char c = 'r';
        (void)::write(g_readyFd, &c, 1);
        (void)::read(g_goFd, &c, 1);
    }
    return ::linkat(fromDir, from, toDir, to, 0);
}

}  // namespace

TEST(RecoveryCopy, ASavePausedBetweenNotingItsCopyAndNamingItKeepsItsNoteThroughOpensAndSweeps)
{
    // While a save in place is held between writing the note of its copy and
    // naming the copy, the file holds its old bytes whole: an open of it
    // through its other name and the start-up sweep tell nothing and leave
    // the note, which is that running save's. Let go, the save ends whole,
    // and neither its note nor its copy stays.
    const MadeDataFolder made;
    const std::string old = lines('o', 400);
    const std::string neu = lines('n', 900);
    const std::string a = freshFolder("paused-naming-a");
    const std::string b = freshFolder("paused-naming-b");
    writeBytes(a + "/m.V5", old);
    ASSERT_EQ(::link((a + "/m.V5").c_str(), (b + "/m.V5").c_str()), 0);
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t saving = ::fork();
    if (saving == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        g_readyFd = ready[1];
        g_goFd = go[0];
        saveSystemCalls().linkat = &linkOnceLetGo;
        try {
            writeTextFile(a + "/m.V5", neu);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    ASSERT_TRUE(waitReadable(ready[0]) && ::read(ready[0], &c, 1) == 1) << "the save never came to name its copy";
    ASSERT_EQ(entriesIn(made.path).size(), 1u) << "the save named no note before its copy";
    EXPECT_EQ(noticesOfOpening(b + "/m.V5", false), std::vector<std::string>{});
    EXPECT_EQ(noticesInChild([&made] { clearInterruptedSaves(made.path); }, false), std::vector<std::string>{});
    EXPECT_EQ(fileBytes(b + "/m.V5"), old);
    EXPECT_EQ(entriesIn(made.path).size(), 1u) << "the running save's note went";
    (void)::write(go[1], "g", 1);
    ::close(go[1]);
    ::close(ready[0]);
    EXPECT_EQ(exitOf(saving), 0);
    EXPECT_EQ(fileBytes(b + "/m.V5"), neu);
    EXPECT_TRUE(copiesOf(a).empty());
    EXPECT_TRUE(tempsOf(a).empty());
    EXPECT_EQ(entriesIn(made.path), std::vector<std::string>{});
}
