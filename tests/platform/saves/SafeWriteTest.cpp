// The one safe writer: what a save writes, what it keeps when any step
// fails, and what it respects of the file the player set (read-only,
// symbolic and hard links, permissions); the order in which a save's steps
// reach the disk, and the room a refused save in place gives back.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/SafeWrite.h"
#include "platform/text/SystemReason.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/SecondUser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;

using sitrel::test::allocatedKiB;
using sitrel::test::copiesOf;
using sitrel::test::dropPermissionOverride;
using sitrel::test::enterNamespaces;
using sitrel::test::entriesIn;
using sitrel::test::entriesOf;
using sitrel::test::fileBytes;
using sitrel::test::freshFolder;
using sitrel::test::g_steps;
using sitrel::test::HardLinked;
using sitrel::test::hardLinked;
using sitrel::test::inChild;
using sitrel::test::killDuringSave;
using sitrel::test::lines;
using sitrel::test::MadeDataFolder;
using sitrel::test::Recording;
using sitrel::test::writeBytes;

TEST(SafeWrite, WrittenLinesAreCodePage1252WithCrLfAndReadBack)
{
    const std::string path = sitrel::test::testTempDir() + "/lines.txt";
    const std::vector<std::string> lines = {"Visa ej ruta.", "", "Åsa Öberg 12 €", "x"};
    writeTextLines(path, lines);
    EXPECT_EQ(fileBytes(path),
              "Visa ej ruta.\r\n\r\n\xC5sa \xD6"
              "berg 12 \x80\r\nx\r\n");
    EXPECT_EQ(readTextLines(path, {1 << 20}), lines);
}

TEST(SafeWrite, SavingReplacesTheFileAndLeavesNoTemporaryFile)
{
    const std::string folder = freshFolder("replace");
    const std::string path = folder + "/system.V5";
    writeBytes(path, "old contents\r\n");
    chmod(path.c_str(), 0640);
    writeTextLines(path, {"V5 v9 ur"});
    EXPECT_EQ(fileBytes(path), "V5 v9 ur\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"system.V5"});
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(SafeWrite, AWriteThatFailsMidwayKeepsTheOldFile)
{
    const std::string folder = freshFolder("full");
    const std::string path = folder + "/ledger.eko";
    writeBytes(path, "old\r\n");

    // A file-size limit makes the write fail after the temporary file has
    // been created, whatever the user's rights.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        writeTextLines(path, {std::string(100, 'x')});
    } catch (const FileSaveError& e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);

    // The system's reason follows, in Swedish.
    EXPECT_EQ(message, "Filen " + path + " kunde inte sparas. Filen är för stor.");
    EXPECT_EQ(fileBytes(path), "old\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"ledger.eko"});
}

TEST(SafeWrite, SavingIntoAMissingFolderRaisesTheSaveError)
{
    const std::string path = sitrel::test::testTempDir() + "/no/such/folder/a.txt";
    try {
        writeTextLines(path, {"a"});
        FAIL() << "no exception";
    } catch (const FileSaveError& e) {
        EXPECT_EQ(std::string(e.what()), "Filen " + path + " kunde inte sparas. Filen eller mappen finns inte.");
    }
}

// A name taken by a folder or a pipe cannot be replaced by a file: the save
// says what stands there and leaves it, and leaves nothing beside it.
TEST(SafeWrite, ANameTakenByAFolderOrAPipeIsRefusedAndKept)
{
    const std::string folder = freshFolder("taken-names");
    ASSERT_EQ(mkdir((folder + "/mapp.txt").c_str(), 0777), 0);
    ASSERT_EQ(mkfifo((folder + "/ror.txt").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"mapp.txt", "Det är en mapp."}, {"ror.txt", "Det är ingen vanlig fil."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        try {
            writeTextLines(path, {"a"});
            ADD_FAILURE() << "no exception";
        } catch (const FileSaveError& e) {
            EXPECT_EQ(e.text(), "Filen " + path + " kunde inte sparas. " + c.reason);
        }
    }
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"mapp.txt", "ror.txt"}));
    EXPECT_TRUE(entriesOf(folder + "/mapp.txt").empty());
}

TEST(SafeWrite, SavingIntoAReadOnlyFolderKeepsTheOldFile)
{
    const std::string folder = freshFolder("readonly");
    const std::string path = folder + "/inst.kmo";
    writeBytes(path, "old\r\n");
    chmod(folder.c_str(), 0555);
    const std::string prefix = "Filen " + path + " kunde inte sparas. ";
    if (geteuid() != 0) {
        try {
            writeTextLines(path, {"new"});
            ADD_FAILURE() << "no exception";
        } catch (const FileSaveError& e) {
            EXPECT_EQ(e.text().substr(0, prefix.size()), prefix);
        }
    } else {
        // Folder permissions do not bind the superuser: the save runs in a
        // child that has dropped to the unprivileged user "nobody".
        chmod(sitrel::test::testTempDir().c_str(), 0711);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            try {
                writeTextLines(path, {"new"});
                _exit(1);
            } catch (const FileSaveError& e) {
                _exit(e.text().substr(0, prefix.size()) == prefix ? 0 : 2);
            } catch (...) {
                _exit(2);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        chmod(sitrel::test::testTempDir().c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) {
            chmod(folder.c_str(), 0755);
            GTEST_SKIP() << "cannot drop to an unprivileged user here, so folder permissions bind nobody";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save went through; 2: another error";
    }
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(fileBytes(path), "old\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"inst.kmo"});
}

namespace {

// Replaces the writer's system calls for one test and puts them back.
class SaveFault {
public:
    SaveFault() : m_saved(saveSystemCalls()) {}
    ~SaveFault() { saveSystemCalls() = m_saved; }
    SaveFault(const SaveFault&) = delete;
    SaveFault& operator=(const SaveFault&) = delete;

private:
    SaveSystemCalls m_saved;
};

int g_writes = 0;

ssize_t writeHalfThenNoSpace(int fd, const void* data, std::size_t size)
{
    if (g_writes++ == 0)
        return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}
ssize_t writeNothing(int, const void*, std::size_t) { return 0; }
int fsyncFails(int)
{
    errno = EIO;
    return -1;
}
int closeFails(int fd)
{
    ::close(fd);  // the descriptor is gone, as after a real failed close
    errno = EIO;
    return -1;
}
int renameFails(int, const char*, int, const char*)
{
    errno = EXDEV;
    return -1;
}

}  // namespace

TEST(SafeWrite, EveryFailingSystemCallKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case {
        const char* what;
        void (*fault)(SaveSystemCalls&);
        int err;
    };
    const Case cases[] = {
        {"a write that stops part-way", [](SaveSystemCalls& c) { c.write = &writeHalfThenNoSpace; }, ENOSPC},
        {"a write that writes nothing", [](SaveSystemCalls& c) { c.write = &writeNothing; }, EIO},
        {"fsync", [](SaveSystemCalls& c) { c.fsync = &fsyncFails; }, EIO},
        {"close", [](SaveSystemCalls& c) { c.close = &closeFails; }, EIO},
        {"rename", [](SaveSystemCalls& c) { c.renameat = &renameFails; }, EXDEV},
    };
    const std::string old = "V5 v9 ur\r\nold rows\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = freshFolder(std::string("fault-") + std::to_string(&c - cases));
        const std::string path = folder + "/system.V5";
        writeBytes(path, old);
        g_writes = 0;
        std::string message;
        {
            SaveFault restore;
            c.fault(saveSystemCalls());
            try {
                writeTextLines(path, {"V5 v9 mr", std::string(5000, 'r')});
            } catch (const FileSaveError& e) {
                message = e.text();
            }
        }
        EXPECT_EQ(message, "Filen " + path + " kunde inte sparas. " + systemReason(c.err));
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"system.V5"});
    }
}

namespace {

// A write that takes only a few bytes per call, as a signal or a network
// folder may leave it; every call takes a different number.
int g_shortWrites = 0;
ssize_t writeAFewBytes(int fd, const void* data, std::size_t size)
{
    ++g_shortWrites;
    return ::write(fd, data, std::min<std::size_t>(size, static_cast<std::size_t>(3 + g_shortWrites % 7)));
}

}  // namespace

TEST(SafeWrite, ShortWritesStillSaveExactlyTheFilesBytes)
{
    std::vector<std::string> lines;
    std::string wanted;
    for (int i = 1; i <= 60; ++i) {
        lines.push_back("rad " + std::to_string(i));
        wanted += lines.back() + "\r\n";
    }
    // By rename, and in place (the file has a second name).
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "by rename");
        const std::string folder = freshFolder(std::string("short-writes-") + (linked ? "linked" : "single"));
        const std::string path = folder + "/system.V5";
        writeBytes(path, "old\r\n");
        if (linked) {
            ASSERT_EQ(link(path.c_str(), (folder + "/b.V5").c_str()), 0);
        }
        g_shortWrites = 0;
        {
            SaveFault restore;
            saveSystemCalls().write = &writeAFewBytes;
            writeTextLines(path, lines);
        }
        EXPECT_GT(g_shortWrites, 60);
        EXPECT_EQ(fileBytes(path), wanted);
    }
}

TEST(SafeWrite, AReadOnlyFileIsRefusedAndKept)
{
    for (const mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(mode);
        const std::string folder = freshFolder("protected-" + std::to_string(mode));
        const std::string path = folder + "/skyddad.str";
        writeBytes(path, "old\r\n");
        chmod(path.c_str(), mode);
        try {
            writeTextLines(path, {"new"});
            ADD_FAILURE() << "the read-only file was replaced";
        } catch (const FileSaveError& e) {
            EXPECT_EQ(e.text(), "Filen " + path + " kunde inte sparas. Åtkomst nekad.");
        }
        EXPECT_EQ(fileBytes(path), "old\r\n");
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"skyddad.str"});
    }
}

TEST(SafeWrite, ASaveThroughASymbolicLinkWritesTheFileItPointsTo)
{
    const std::string real = freshFolder("real");
    const std::string links = freshFolder("links");
    writeBytes(real + "/a.str", "old\r\n");
    chmod((real + "/a.str").c_str(), 0604);
    ASSERT_EQ(symlink((real + "/a.str").c_str(), (links + "/absolute.str").c_str()), 0);
    ASSERT_EQ(symlink("../real/a.str", (links + "/relative.str").c_str()), 0);
    ASSERT_EQ(symlink("relative.str", (links + "/chain.str").c_str()), 0);
    ASSERT_EQ(symlink("../real/new.str", (links + "/dangling.str").c_str()), 0);

    for (const char* name : {"absolute.str", "relative.str", "chain.str"}) {
        SCOPED_TRACE(name);
        writeTextLines(links + "/" + name, {name});
        EXPECT_EQ(fileBytes(real + "/a.str"), std::string(name) + "\r\n");
        struct stat st {};
        ASSERT_EQ(lstat((links + "/" + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(stat((real + "/a.str").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
    // A link to a file not yet made: the file is made where the link points.
    writeTextLines(links + "/dangling.str", {"ny"});
    EXPECT_EQ(fileBytes(real + "/new.str"), "ny\r\n");

    EXPECT_EQ(entriesOf(real), (std::vector<std::string>{"a.str", "new.str"}));
    EXPECT_EQ(entriesOf(links).size(), 4u);

    // A loop of links is refused, and stays as it was.
    ASSERT_EQ(symlink("loop2", (links + "/loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (links + "/loop2").c_str()), 0);
    EXPECT_THROW(writeTextLines(links + "/loop1", {"x"}), FileSaveError);
    struct stat st {};
    ASSERT_EQ(lstat((links + "/loop1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

namespace {

using sitrel::test::g_owners;
using sitrel::test::shownOwners;

using sitrel::test::realPathOf;

}  // namespace

TEST(SafeWrite, ASaveThroughAnotherUsersLinkIsRefusedWhereverItLies)
{
    // Only the player's own links and root's are followed. Another user's
    // link could send the save into any file the player may write, or make
    // a file in any folder of the player's, wherever it lies: in a folder of
    // his own inside a shared one (0777 or 0755), in a folder of the
    // player's that others may write, as a folder on the way, dangling. Such
    // a save is refused, and nothing is written or made. The second user is
    // shown through the system-call seam, and, where this process may give
    // a link away (as root, or as a player beside a second user the test
    // command made), is real.
    const uid_t me = ::geteuid();
    const uid_t other = me == 12345 ? 12346 : 12345;
    enum Where { HisFolderOpen, HisFolderClosed, PlayersOpenFolder, PlayersFolder };
    enum Points { ToFile, ToFolder, Dangling };
    const struct {
        const char* what;
        Where where;
        Points points;
        uid_t linkOwner;
        bool refused;
        bool real;  // the link and its folder given to another user for real, no seam
    } cases[] = {
        {"his link viktig.V5 to the player's file, in his 0777 folder in a shared one", HisFolderOpen, ToFile, other,
         true, false},
        {"his link to the player's file, in his 0755 folder in a shared one", HisFolderClosed, ToFile, other, true,
         false},
        {"his link sub to a folder of the player's, in his folder", HisFolderClosed, ToFolder, other, true, false},
        {"his dangling link tom.V5 into a folder of the player's", HisFolderClosed, Dangling, other, true, false},
        {"his link in a folder of the player's that others may write", PlayersOpenFolder, ToFile, other, true, false},
        {"his dangling link in a folder of the player's that others may write", PlayersOpenFolder, Dangling, other,
         true, false},
        {"his link in a folder of the player's", PlayersFolder, ToFile, other, true, false},
        {"his link in his 0755 folder, for real", HisFolderClosed, ToFile, other, true, true},
        {"his dangling link, for real", HisFolderClosed, Dangling, other, true, true},
        {"his folder link, for real", HisFolderOpen, ToFolder, other, true, true},
        {"the player's own link in another user's folder", HisFolderClosed, ToFile, me, false, false},
        {"the player's own dangling link in a folder others may write", PlayersOpenFolder, Dangling, me, false, false},
        {"root's link in another user's folder", HisFolderClosed, ToFile, 0, false, false},
        {"root's folder link", HisFolderClosed, ToFolder, 0, false, false},
    };
    const auto second = sitrel::test::secondUser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.real && !second)
            continue;  // skipped below, with the reason
        const std::string tag = std::to_string(&c - cases);
        const std::string home = freshFolder("links-home-" + tag);
        ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
        writeBytes(home + "/viktig.V5", "privat\r\n");
        const std::string shared = freshFolder("links-shared-" + tag);
        std::string drop = shared;
        if (c.where == HisFolderOpen || c.where == HisFolderClosed) {
            ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
            drop = shared + "/drop";
            ASSERT_EQ(::mkdir(drop.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(drop.c_str(), c.where == HisFolderOpen ? 0777 : 0755), 0);
        } else {
            ASSERT_EQ(::chmod(shared.c_str(), c.where == PlayersOpenFolder ? 0777 : 0755), 0);
        }
        const std::string link = drop + (c.points == ToFolder   ? "/sub"
                                         : c.points == Dangling ? "/tom.V5"
                                                                : "/viktig.V5");
        const std::string pointsTo =
            c.points == ToFolder ? home : home + (c.points == Dangling ? "/planted.V5" : "/viktig.V5");
        ASSERT_EQ(::symlink(pointsTo.c_str(), link.c_str()), 0);
        const std::string saved = c.points == ToFolder ? link + "/viktig.V5" : link;
        SaveFault restore;
        const bool hisFolder = c.where == HisFolderOpen || c.where == HisFolderClosed;
        sitrel::test::GivenAway given;
        if (c.real) {
            ASSERT_TRUE(given.give(link, *second));
            ASSERT_TRUE(given.give(drop, *second));
        } else {
            const std::string realDrop = realPathOf(drop);
            g_owners = {{realDrop + link.substr(drop.size()), c.linkOwner}};
            if (hisFolder)
                g_owners[realDrop] = other;
            saveSystemCalls().fstatat = &shownOwners;
        }
        // Refused before the question as by the save itself.
        EXPECT_EQ(throughForeignLink(saved), c.refused);
        std::string message;
        try {
            writeTextLines(saved, {"system"});
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        if (c.refused) {
            EXPECT_EQ(message, "Filen " + saved + " kunde inte sparas. " + ForeignLinkReason);
            EXPECT_EQ(entriesOf(home), std::vector<std::string>{"viktig.V5"});
            EXPECT_EQ(fileBytes(home + "/viktig.V5"), "privat\r\n");
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(fileBytes(home + (c.points == Dangling ? "/planted.V5" : "/viktig.V5")), "system\r\n");
        }
        EXPECT_EQ(entriesOf(drop).size(), 1u);
        ::chmod(shared.c_str(), 0755);
    }
    if (!second)
        GTEST_SKIP() << "the rows with another user's link for real " << sitrel::test::NoSecondUser;
}

TEST(SafeWrite, ThePlayersOwnLinksAndRootsAreFollowedForReal)
{
    // The other half of the rule above, with the links as they stand on the
    // disk: the player's own, made by this process, and root's, given to
    // root where this process may (as root they are its own; as a player run
    // by the test command, through the right it keeps back for it), and
    // otherwise shown as root's through the system-call seam. A save through
    // any of them writes what it leads to, also a file not yet made, in a
    // folder of the player's.
    enum Points { ToFile, ToFolder, Dangling };
    const struct {
        const char* what;
        Points points;
        bool roots;
    } cases[] = {
        {"the player's own link to a file", ToFile, false},
        {"the player's own link to a folder on the way", ToFolder, false},
        {"the player's own dangling link", Dangling, false},
        {"root's link to a file", ToFile, true},
        {"root's link to a folder on the way", ToFolder, true},
        {"root's dangling link", Dangling, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string home = freshFolder("own-links-home-" + tag);
        const std::string links = freshFolder("own-links-" + tag);
        ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(links.c_str(), 0755), 0);
        writeBytes(home + "/viktig.V5", "privat\r\n");
        const std::string link = links + (c.points == ToFolder ? "/sub" : "/viktig.V5");
        const std::string target =
            c.points == ToFolder ? home : home + (c.points == Dangling ? "/ny.V5" : "/viktig.V5");
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        const std::string saved = c.points == ToFolder ? link + "/viktig.V5" : link;
        const std::string written = c.points == Dangling ? home + "/ny.V5" : home + "/viktig.V5";
        SaveFault restore;
        sitrel::test::GivenAway given;
        const bool shownOnly = c.roots && ::geteuid() != 0 && !given.give(link, 0, 0);
        if (shownOnly) {
            g_owners = {{realPathOf(links) + link.substr(links.size()), 0}};
            saveSystemCalls().fstatat = &shownOwners;
        }
        EXPECT_FALSE(throughForeignLink(saved));
        std::string message;
        try {
            writeTextLines(saved, {"system"});
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        EXPECT_EQ(message, "");
        EXPECT_EQ(fileBytes(written), "system\r\n");
        struct stat st {};
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(st.st_uid, c.roots && !shownOnly ? 0 : ::geteuid()) << "the link as it stands";
    }
}

TEST(SafeWrite, AFileWithASecondNameInAFolderOthersMayWriteIsReplacedNotWrittenInPlace)
{
    // Where the machine lets anyone link any file (protected_hardlinks = 0),
    // another user can give a file of the player's a name in a folder he may
    // write: a save through that name makes a new file there and leaves the
    // player's file elsewhere as it was. In a folder of the player's alone
    // (or whose group is the player's own) the file is written in place. An
    // entry of the folder's access control list counts as the mode's bits do.
    const MadeDataFolder made;  // the file has a name in another folder: its copy is noted
    const uid_t me = ::geteuid();
    const uid_t other = me == 12345 ? 12346 : 12345;
    const std::string otherUser = std::to_string(other);
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool ownGroup;  // the folder's group has no member but the player
        bool inPlace;
        std::string acl;  // entries of its access control list
    } cases[] = {
        {"a folder anyone may write", 0777, me, true, false, ""},
        {"a shared sticky folder", 01777, me, true, false, ""},
        {"another user's folder", 0755, other, true, false, ""},
        {"a folder a group with another member may write", 0775, me, false, false, ""},
        {"a folder the player's own group may write", 0775, me, true, true, ""},
        {"a folder of the player's alone", 0755, me, true, true, ""},
        {"root's folder", 0755, 0, true, true, ""},
        {"a folder of the player's another user may write by its list", 0700, me, true, false,
         "u:" + otherUser + ":rwx"},
        {"a folder of the player's another user may only read by its list", 0700, me, true, true,
         "u:" + otherUser + ":r-x"},
    };
    bool listsKept = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string home = freshFolder("second-name-home-" + tag);
        const std::string drop = freshFolder("second-name-drop-" + tag);
        writeBytes(home + "/viktig.V5", "privat\r\n");
        ASSERT_EQ(::link((home + "/viktig.V5").c_str(), (drop + "/viktig.V5").c_str()), 0);
        ASSERT_EQ(::chmod(drop.c_str(), c.mode), 0);
        if (!c.acl.empty() && !sitrel::test::setAccessList(drop, c.acl)) {
            listsKept = false;
            continue;
        }
        SaveFault restore;
        g_owners = {{realPathOf(drop), c.owner}};
        saveSystemCalls().fstatat = &shownOwners;
        static bool s_ownGroup = false;
        s_ownGroup = c.ownGroup;
        groupAloneForTests = [](gid_t) { return s_ownGroup; };
        writeTextLines(drop + "/viktig.V5", {"ny"});
        groupAloneForTests = nullptr;
        EXPECT_EQ(fileBytes(drop + "/viktig.V5"), "ny\r\n");
        EXPECT_EQ(fileBytes(home + "/viktig.V5"), c.inPlace ? "ny\r\n" : "privat\r\n");
        EXPECT_EQ(entriesOf(drop), std::vector<std::string>{"viktig.V5"});
        ::chmod(drop.c_str(), 0755);
    }
    if (!listsKept)
        GTEST_SKIP() << "the rows with an access control list: " << sitrel::test::NoAccessLists;
}

namespace {

// Another user's exchange of two names in a folder both may write: once the
// save has looked at g_swapAfter (a path as the kernel names it), the names
// g_swapFirst and g_swapSecond trade places, once.
std::string g_swapAfter;
std::string g_swapFirst;
std::string g_swapSecond;
void swapOnceAfter(int dirFd, const char* name)
{
    const std::string looked = sitrel::test::lookedAt(dirFd, name);
    if (!g_swapFirst.empty() && looked.size() >= g_swapAfter.size() &&
        looked.compare(looked.size() - g_swapAfter.size(), g_swapAfter.size(), g_swapAfter) == 0) {
        ::renameat2(AT_FDCWD, g_swapFirst.c_str(), AT_FDCWD, g_swapSecond.c_str(), RENAME_EXCHANGE);
        g_swapFirst.clear();
    }
}
int lookThenSwap(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    swapOnceAfter(dirFd, name);
    return r;
}
int openThenSwap(int dirFd, const char* name, int flags)
{
    const int r = ::openat(dirFd, name, flags);
    swapOnceAfter(dirFd, name);
    return r;
}

}  // namespace

TEST(SafeWrite, AFolderSwappedForALinkOnceTheSaveHasLookedAtItsPathIsNotWhereTheSaveLands)
{
    // In a folder both may write, another user trades a folder of theirs on
    // the save's path for a link to a folder of the player's, right after
    // the save has looked at the file's name (two names exchanged at once):
    // the save writes where it looked, or is refused, and never reaches the
    // player's folder. The exchange comes through the system-call seam.
    const struct {
        const char* what;
        bool theirsThere;    // their folder already holds a file of the name
        bool playersLinked;  // the player's file of the name has a second name
    } cases[] = {
        {"a new file in their folder; the player's file of the name", false, false},
        {"their file; the player's file of the name", true, false},
        {"their file; the player's file of the name with two names", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string home = freshFolder("swap-home-" + tag);
        writeBytes(home + "/notes.txt", "privat\r\n");
        std::vector<std::string> homeNames{"notes.txt"};
        if (c.playersLinked) {
            ASSERT_EQ(::link((home + "/notes.txt").c_str(), (home + "/notes-2.txt").c_str()), 0);
            homeNames.insert(homeNames.begin(), "notes-2.txt");
        }
        const std::string shared = freshFolder("swap-shared-" + tag);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(::mkdir((shared + "/dir").c_str(), 0755), 0);
        if (c.theirsThere)
            writeBytes(shared + "/dir/notes.txt", "deras\r\n");
        ASSERT_EQ(::symlink(home.c_str(), (shared + "/swap").c_str()), 0);
        g_swapAfter = "/dir/notes.txt";
        g_swapFirst = shared + "/dir";
        g_swapSecond = shared + "/swap";
        bool refused = false;
        {
            SaveFault restore;
            saveSystemCalls().fstatat = &lookThenSwap;
            saveSystemCalls().openat = &openThenSwap;
            try {
                writeTextLines(shared + "/dir/notes.txt", {"system"});
            } catch (const FileSaveError&) {
                refused = true;
            }
        }
        ::chmod(shared.c_str(), 0755);
        EXPECT_TRUE(g_swapFirst.empty()) << "the save never looked at the file's name";
        EXPECT_EQ(fileBytes(home + "/notes.txt"), "privat\r\n");
        EXPECT_EQ(entriesOf(home), homeNames);
        // Their folder now has the other name.
        if (!refused) {
            EXPECT_EQ(fileBytes(shared + "/swap/notes.txt"), "system\r\n");
        }
    }
}

TEST(SafeWrite, AFileWithASecondHardLinkStaysOneFile)
{
    const std::string folder = freshFolder("hardlinks");
    const std::string first = folder + "/a.V5";
    const std::string second = folder + "/b.V5";
    writeBytes(first, std::string(3000, 'o'));
    ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(first.c_str(), &before), 0);

    // Shorter and longer than the old text: both names see the new one.
    for (const std::string& text : {std::string("kort"), std::string(9000, 'n')}) {
        writeTextFile(first, text);
        EXPECT_EQ(fileBytes(first), text);
        EXPECT_EQ(fileBytes(second), text);
        struct stat after {};
        ASSERT_EQ(stat(second.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
    }

    // A write that fails part-way puts the old bytes back for both names.
    const std::string old = fileBytes(first);
    g_writes = 0;
    {
        SaveFault restore;
        saveSystemCalls().write = &writeHalfThenNoSpace;
        EXPECT_THROW(writeTextFile(second, std::string(20000, 'x')), FileSaveError);
    }
    EXPECT_EQ(fileBytes(first), old);
    EXPECT_EQ(fileBytes(second), old);
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"a.V5", "b.V5"}));
}

// ---- the order of a save's steps on the disk ----

TEST(SafeWrite, EachStepReachesTheDiskBeforeTheStepThatReliesOnIt)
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

// A file of megabytes has its old bytes read piece by piece into the copy,
// and put back from the copy where the new bytes cannot be written: each of
// them reaches the copy and comes back, also past the pieces' edges.
TEST(SafeWrite, AnInPlaceSaveOfMegabytesKeepsEveryOldByteForItsRestore)
{
    std::string old;
    for (int i = 0; old.size() < (std::size_t{5} << 20) + 777; ++i)
        old += "rad " + std::to_string(i) + "\r\n";
    const std::string neu = lines('n', 100000);
    const HardLinked h = hardLinked("inplace-megabytes", old);
    {
        SCOPED_TRACE("a whole save: the new bytes under both names, the file itself, no copy left");
        writeTextFile(h.first, neu);
        EXPECT_TRUE(fileBytes(h.second) == neu);  // megabytes: no diff printed
        EXPECT_EQ(sitrel::test::inodeOf(h.first), h.inode);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
    {
        SCOPED_TRACE("a save killed half-way: the next read puts every old byte back");
        writeTextFile(h.first, old);
        sitrel::test::killInPlaceSave(h, old, neu);
        readTextLines(h.second, {std::uintmax_t{64} << 20});
        EXPECT_TRUE(fileBytes(h.first) == old);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
    {
        SCOPED_TRACE("a write that finds the disk full half-way: every old byte back at once, no copy left");
        g_writes = 0;
        {
            SaveFault restore;
            saveSystemCalls().write = &writeHalfThenNoSpace;
            EXPECT_THROW(writeTextFile(h.first, neu), FileSaveError);
        }
        EXPECT_GT(g_writes, 1);  // the new bytes were begun
        EXPECT_TRUE(fileBytes(h.second) == old);
        EXPECT_EQ(sitrel::test::inodeOf(h.first), h.inode);
        EXPECT_TRUE(copiesOf(h.folder).empty());
    }
}

// ---- a refused save in place gives back what it took ----

namespace {

int g_failWith = 0;
int linkFails(int, const char*, int, const char*)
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

TEST(SafeWrite, AnInPlaceSaveThatIsRefusedGivesBackTheSpaceItReserved)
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
            saveSystemCalls().linkat = &linkFails;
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

TEST(SafeWrite, AFullDiskOrAReadOnlyFolderKeepsTheFileAtItsOwnSize)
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
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=8m,mode=0755") != 0)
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
    EXPECT_EQ(report, full + ";" + full + ";kept;room given back;other saved;" +
                          copyFolderNotWritable(sitrel::test::testTempDir() + "/small-disk/locked") +
                          ";room given back");
}

TEST(SafeWrite, AFileThatMayBeWrittenButNotReadIsRefusedInPlaceWithAReason)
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
    EXPECT_EQ(report, "Filen " + h.first + " kunde inte sparas. " + WriteOnlyReason);
    EXPECT_EQ(fileBytes(h.second), "V5 gammal\r\n");
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

// ---- a file that changes under the save ----

namespace {

// Right before the save reads the old bytes of the file it writes in place,
// another program's save cuts the file to half its length (two saves of the
// player's through two data folders, while a reader's lock keeps the file's
// own lock from both).
bool g_cut = false;
ssize_t readAfterAnotherSaveCutTheFile(int fd, void* data, std::size_t size, off_t at)
{
    struct stat st {};
    if (!g_cut && sitrel::test::kindOf(sitrel::test::pathOfFd(fd)) == "file" && ::fstat(fd, &st) == 0) {
        g_cut = true;
        (void)::truncate(sitrel::test::pathOfFd(fd).c_str(), st.st_size / 2);
    }
    return ::pread(fd, data, size, at);
}

}  // namespace

TEST(SafeWrite, AFileThatEndsEarlyWhileItsOldBytesAreReadIsToldAsChangedByAnotherSave)
{
    // The player reads that another program saves the file, not that the
    // disk failed; the file stays as that program left it, and nothing is
    // left beside it.
    const std::string old = lines('o', 1000);
    const HardLinked h = hardLinked("cut-under-save", old);
    g_cut = false;
    std::string message;
    {
        SaveFault restore;
        saveSystemCalls().pread = &readAfterAnotherSaveCutTheFile;
        try {
            writeTextFile(h.first, lines('n', 1000));
        } catch (const FileSaveError& e) {
            message = e.text();
        }
    }
    EXPECT_TRUE(g_cut);
    EXPECT_EQ(message, "Filen " + h.first + " kunde inte sparas. " + ChangedReason);
    EXPECT_EQ(fileBytes(h.second), old.substr(0, old.size() / 2));
    EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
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

TEST(SafeWrite, AnInPlaceSaveRefusedAtItsReservationRemovesItsCopyAndNoteAndGivesTheRoomBack)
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

namespace {

// When another user's link takes the file's name: once the save has looked
// at the name a number of times (g_swapAtLook: the walk's look is the first),
// or only while the save opens the name for the g_swapAtOpen-th time (the
// walk's open is the first), the name given back right after.
int g_swapAtLook = 0;
int g_swapAtOpen = 0;
int g_looks = 0;
int g_opens = 0;

bool isTheFilesName(int dirFd, const char* name)
{
    const std::string looked = sitrel::test::lookedAt(dirFd, name);
    return looked.size() >= g_swapAfter.size() &&
           looked.compare(looked.size() - g_swapAfter.size(), g_swapAfter.size(), g_swapAfter) == 0;
}

void exchange() { ::renameat2(AT_FDCWD, g_swapFirst.c_str(), AT_FDCWD, g_swapSecond.c_str(), RENAME_EXCHANGE); }

int lookSwapAndShowOwners(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = sitrel::test::shownOwners(dirFd, name, st, flags);
    if (!g_swapFirst.empty() && g_swapAtLook > 0 && isTheFilesName(dirFd, name) && ++g_looks == g_swapAtLook) {
        exchange();
        g_swapFirst.clear();
    }
    return r;
}

int openWhileSwapped(int dirFd, const char* name, int flags)
{
    if (g_swapFirst.empty() || g_swapAtOpen == 0 || !isTheFilesName(dirFd, name) || ++g_opens != g_swapAtOpen)
        return ::openat(dirFd, name, flags);
    exchange();
    const int r = ::openat(dirFd, name, flags);
    const int err = errno;
    exchange();
    g_swapFirst.clear();
    errno = err;
    return r;
}

}  // namespace

TEST(SafeWrite, ALinkPutUnderTheNameAfterTheWalkIsToldByWhoseItIs)
{
    // A link takes the file's name after the save's walk looked at it: right
    // after that look; after the save's own look at what bears the name,
    // before it asks whether it may write it (a dangling link there); or only
    // while the save opens the name, the file back at once. Another user's
    // is told as the link it is (trying again would not help), the player's
    // own as a change by another save. Nothing is written through it. The
    // other user is shown through the seam, and is real where this process
    // may give a link away.
    const uid_t me = ::geteuid();
    const uid_t other = sitrel::test::otherUser();
    enum When { AfterTheWalk, BeforeTheAccessCheck, OnlyAtTheOpen };
    const struct {
        const char* what;
        uid_t linkOwner;
        When when;
        bool dangling;
        bool real;
        const char* reason;
    } cases[] = {
        {"another user's link, after the walk", other, AfterTheWalk, false, false, ForeignLinkReason},
        {"the player's own link, after the walk", me, AfterTheWalk, false, false, ChangedReason},
        {"another user's dangling link, before the access check", other, BeforeTheAccessCheck, true, false,
         ForeignLinkReason},
        {"another user's dangling link, before the access check, for real", other, BeforeTheAccessCheck, true, true,
         ForeignLinkReason},
        {"another user's link only at the open", other, OnlyAtTheOpen, false, false, ForeignLinkReason},
        {"another user's link only at the open, for real", other, OnlyAtTheOpen, false, true, ForeignLinkReason},
        {"the player's own link only at the open", me, OnlyAtTheOpen, false, false, ChangedReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string home = freshFolder("later-link-home-" + tag);
        writeBytes(home + "/viktig.V5", "privat\r\n");
        const std::string folder = freshFolder("later-link-" + tag);
        writeBytes(folder + "/x.V5", "gammal\r\n");
        const std::string pointsTo = home + (c.dangling ? "/planted.V5" : "/viktig.V5");
        ASSERT_EQ(::symlink(pointsTo.c_str(), (folder + "/planted").c_str()), 0);
        if (c.real && !sitrel::test::giveTo(folder + "/planted", c.linkOwner)) {
            std::cout << "The row with a real second user is left out: it " << sitrel::test::NeedsRoot << "\n";
            continue;
        }
        g_swapAfter = "/x.V5";
        g_swapFirst = folder + "/x.V5";
        g_swapSecond = folder + "/planted";
        g_swapAtLook = c.when == AfterTheWalk ? 1 : c.when == BeforeTheAccessCheck ? 2 : 0;
        g_swapAtOpen = c.when == OnlyAtTheOpen ? 2 : 0;
        g_looks = 0;
        g_opens = 0;
        g_owners.clear();
        if (!c.real) {
            // Under either name: a look at the link once it is named back.
            g_owners[realPathOf(folder) + "/x.V5"] = c.linkOwner;
            g_owners[realPathOf(folder) + "/planted"] = c.linkOwner;
        }
        std::string message;
        {
            SaveFault restore;
            saveSystemCalls().fstatat = &lookSwapAndShowOwners;
            saveSystemCalls().openat = &openWhileSwapped;
            try {
                writeTextLines(folder + "/x.V5", {"ny"});
            } catch (const FileSaveError& e) {
                message = e.text();
            }
        }
        EXPECT_TRUE(g_swapFirst.empty()) << "the save never reached the step the link waits for";
        EXPECT_EQ(message, "Filen " + folder + "/x.V5 kunde inte sparas. " + c.reason);
        EXPECT_EQ(fileBytes(home + "/viktig.V5"), "privat\r\n");
        EXPECT_NE(::access((home + "/planted.V5").c_str(), F_OK), 0) << "a file was made through the link";
    }
}

TEST(SafeWrite, AWritableFileInAFolderThePlayerMayNotWriteNamesTheFolder)
{
    // The file may be written, but the save makes its new text in the
    // folder first: the player reads which folder and what to do, not only
    // that access was denied. The superuser's child gives up its right to
    // pass over permissions.
    const std::string folder = freshFolder("readonly-folder");
    const std::string path = folder + "/inst.V5";
    writeBytes(path, "gammal\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const std::string message = inChild([&]() -> std::string {
        if (!dropPermissionOverride())
            return "no-drop";
        try {
            writeTextLines(path, {"ny"});
            return "sparad";
        } catch (const FileSaveError& e) {
            return e.text();
        }
    });
    ::chmod(folder.c_str(), 0755);
    if (message == "no-drop")
        GTEST_SKIP() << "cannot give up the right to pass over file permissions here";
    EXPECT_EQ(message, "Filen " + path + " kunde inte sparas. Du får inte skapa filer i mappen " + folder +
                           ", och filen sparas genom en ny fil där som sedan får filens namn. Spara i en annan mapp, "
                           "eller skaffa rätt att skriva i mappen.");
    EXPECT_EQ(fileBytes(path), "gammal\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"inst.V5"});
}

TEST(SafeWrite, AnotherUsersFileInASharedFolderIsRefusedWithWhoseItIsAndWhatToDo)
{
    // Another user's file that anyone may write, in a folder that keeps
    // others' names (its sticky bit, as /tmp): the save's new file may not
    // take its name. The player reads why and what to do, not only that the
    // step was not allowed, and the file is as it was. The player and the
    // file's owner are two real users: only the superuser may start them.
    if (::geteuid() != 0)
        GTEST_SKIP() << sitrel::test::NeedsRoot;
    const std::string shared = freshFolder("shared-sticky");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string file = shared + "/hans.V5";
    writeBytes(file, "hans\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const uid_t player = sitrel::test::otherUser();
    ASSERT_TRUE(sitrel::test::giveTo(file, sitrel::test::thirdUser()));
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(sitrel::test::testTempDir().c_str(), 0711), 0);
    const std::string report = sitrel::test::asUser(player, [&]() -> std::string {
        setenv("LOCALAPPDATA", shared.c_str(), 1);
        try {
            writeTextLines(file, {"min"});
            return "sparad";
        } catch (const FileSaveError& e) {
            return e.text();
        }
    });
    ::chmod(sitrel::test::testTempDir().c_str(), 0700);
    EXPECT_EQ(report, "Filen " + file + " kunde inte sparas. " + OthersFileReason);
    EXPECT_EQ(fileBytes(file), "hans\r\n");
    EXPECT_EQ(entriesOf(shared), std::vector<std::string>{"hans.V5"});
    ::chmod(shared.c_str(), 0755);
}
