/*
 * Tests how text files are decoded, split, limited and saved, and how numbers and outside text are
 * read, mostly through tables of input and expected result. The save tests compare the file's
 * bytes, the names left in its folder and the error text, so a leftover temporary file or a lost
 * old version shows up. Failures come either from the system itself (size limit, permissions) or
 * from functions put into the table behind saveSystemCalls(), which a SaveFault restores at the
 * end of its block. The fake writes keep global counters, which a test resets before it installs
 * them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <grp.h>
#include <sys/time.h>
#include <sys/wait.h>

#include "platform/SaveLeftovers.h"
#include "platform/SystemReason.h"
#include "platform/TextFile.h"
#include "support/TestSupport.h"

using namespace sitrel::platform;

using sitrel::test::fileBytes;
using sitrel::test::writeBytes;

namespace {

// Names beginning with a dot are included, which matters because the temporary files of a save
// begin with one. readdir gives no particular order, so a caller expecting several names sorts
// them first. A folder that cannot be opened gives an empty list.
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
    return names;
}

// The result of mkdir is not looked at: a folder that already exists is used with whatever it
// holds. Callers therefore pass a name that no other test uses.
std::string freshFolder(const std::string& name)
{
    const std::string folder = sitrel::test::testTempDir() + "/" + name;
    mkdir(folder.c_str(), 0777);
    return folder;
}

}  // namespace

TEST(TextFile, SwedishLettersAndEuroRoundTripThroughCodePage1252)
{
    const std::string text = "åäöÅÄÖé€";
    const std::string bytes = encodeCp1252(text);
    EXPECT_EQ(bytes, "\xE5\xE4\xF6\xC5\xC4\xD6\xE9\x80");
    EXPECT_EQ(decodeCp1252(bytes), text);
}

TEST(TextFile, EveryByteSurvivesARoundTrip)
{
    // The string holds a zero byte at its front, so both conversions must go by the length and not
    // stop at a terminator.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
}

TEST(TextFile, UndefinedBytesMapToC1Controls)
{
    struct Case {
        const char* byte;
        const char* utf8;
    };
    // Code page 1252 gives these first five bytes no character. They decode to the control
    // character of the same number, 0x81 to U+0081, and encode back, so that no byte is lost. The
    // rule stops at those five: 0x80 is the euro sign, so U+0080 has no byte of its own.
    const Case cases[] = {
        {"\x81", "\xC2\x81"},
        {"\x8D", "\xC2\x8D"},
        {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},
        // Defined neighbours keep their typographic meaning.
        {"\x80", "€"},
        {"\x8A", "Š"},
        {"\x96", "–"},
        {"\x9F", "Ÿ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCp1252(c.byte), c.utf8) << c.utf8;
        EXPECT_EQ(encodeCp1252(c.utf8), c.byte) << c.utf8;
    }
}

TEST(TextFile, CharactersWithoutACodePageFormBecomeQuestionMarks)
{
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    // One question mark stands for one character, whatever its length: the four-byte emoji gives
    // one. Bytes that form no character count singly, so the two bytes of the truncated sequence
    // give two. The first literal is split because a hex escape runs on as long as hex digits
    // follow, and the "d" would become part of \xF3.
    const Case cases[] = {
        {"Łódź",
         "?\xF3"
         "d?"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\xC2\x80", "?"},   // U+0080 is not in the code page
        {"x\xFFy", "x?y"},   // malformed UTF-8
        {"\xE2\x82", "??"},  // truncated sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(TextFile, ByteOrderMarksChooseTheEncoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    // The UTF-16 strings are given their length because their zero bytes would end a C string
    // early. In the surrogate case the units are D83D and DE00, which together make U+1F600. Half
    // a unit at the end and a surrogate without its partner each give U+FFFD, and the text around
    // them is kept.
    const Case cases[] = {
        {"none", "H\xE4st\x80", "Häst€"},
        {"utf-8", "\xEF\xBB\xBFH\xC3\xA4st\xE2\x82\xAC", "Häst€"},
        {"utf-16 le", std::string("\xFF\xFEH\0\xE4\0s\0t\0\xAC\x20", 12), "Häst€"},
        {"utf-16 be", std::string("\xFE\xFF\0H\0\xE4\0s\0t\x20\xAC", 12), "Häst€"},
        {"utf-16 le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},
        {"utf-16 le odd trailing byte", std::string("\xFF\xFEH\0x", 5), "H\uFFFD"},
        {"utf-16 be lone high surrogate", std::string("\xFE\xFF\xD8\x3D\0H", 6), "\uFFFDH"},
        {"utf-8 bom only", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextBytes(c.bytes), c.utf8) << c.name;
}

TEST(TextFile, LinesEndAtCrLfOrCrLf)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF is taken as one line end before a lone CR or LF is considered. In "a\r\r\nb" the first
    // CR ends "a" and the CR LF ends an empty line; in "a\n\rb" the two are in the wrong order to
    // be a pair, so they end two lines. A line end closes a line and does not open one, so "\r\n"
    // is one empty line and not two.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines);
}

TEST(TextFile, WrittenLinesAreCodePage1252WithCrLfAndReadBack)
{
    const std::string path = sitrel::test::testTempDir() + "/lines.txt";
    const std::vector<std::string> lines = {"Visa ej ruta.", "", "Åsa Öberg 12 €", "x"};
    writeTextLines(path, lines);
    // The last line gets its CR LF as well, and reading back must not turn that into a fifth,
    // empty line. The literal is broken before "berg" because "b" and "e" are hex digits and would
    // extend \xD6.
    EXPECT_EQ(fileBytes(path),
              "Visa ej ruta.\r\n\r\n\xC5sa \xD6"
              "berg 12 \x80\r\nx\r\n");
    EXPECT_EQ(readTextLines(path, {1 << 20}), lines);
}

TEST(TextFile, ReaderTakesUtf16AndMixedLineEnds)
{
    const std::string path = sitrel::test::testTempDir() + "/utf16.txt";
    // Two bytes of mark and seven units of two bytes make 16. The units are a, CR, LF, ö, LF, b,
    // CR: one line end of each kind, and a lone CR to finish.
    writeBytes(path, std::string("\xFF\xFE"
                                 "a\0\r\0\n\0\xF6\0\n\0b\0\r\0",
                                 16));
    EXPECT_EQ(readTextLines(path, {1 << 20}), (std::vector<std::string>{"a", "ö", "b"}));
}

TEST(TextFile, ReadingAMissingFileThrows)
{
    const std::string path = sitrel::test::testTempDir() + "/none.txt";
    try {
        readTextLines(path, {1 << 20});
        FAIL() << "no exception";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

TEST(TextFile, SavingReplacesTheFileAndLeavesNoTemporaryFile)
{
    const std::string folder = freshFolder("replace");
    const std::string path = folder + "/system.V5";
    writeBytes(path, "old contents\r\n");
    // An unusual mode, so that the check below can tell a mode carried over from the old file from
    // one a newly created file would get.
    chmod(path.c_str(), 0640);
    writeTextLines(path, {"V5 v9 ur"});
    EXPECT_EQ(fileBytes(path), "V5 v9 ur\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"system.V5"});
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(TextFile, AWriteThatFailsMidwayKeepsTheOldFile)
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
    // The text is 100 characters and CR LF, 102 bytes, so it cannot fit. The hard limit is left
    // alone, since an ordinary user could not raise it again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        writeTextLines(path, {std::string(100, 'x')});
    } catch (const FileSaveError& e) {
        message = e.what();
    }
    // The limit holds for the whole process, so it is lifted before the checks, which may have
    // output of their own to write.
    setrlimit(RLIMIT_FSIZE, &old);

    // The system's reason follows, in Swedish.
    EXPECT_EQ(message, "Filen " + path + " kunde inte sparas. Filen är för stor.");
    EXPECT_EQ(fileBytes(path), "old\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"ledger.eko"});
}

TEST(TextFile, SavingIntoAMissingFolderRaisesTheSaveError)
{
    const std::string path = sitrel::test::testTempDir() + "/no/such/folder/a.txt";
    try {
        writeTextLines(path, {"a"});
        FAIL() << "no exception";
    } catch (const FileSaveError& e) {
        EXPECT_EQ(std::string(e.what()), "Filen " + path + " kunde inte sparas. Filen eller mappen finns inte.");
    }
}

TEST(TextFile, SavingIntoAReadOnlyFolderKeepsTheOldFile)
{
    const std::string folder = freshFolder("readonly");
    const std::string path = folder + "/inst.kmo";
    writeBytes(path, "old\r\n");
    // Creating or renaming an entry needs write permission on the folder, so the save cannot put a
    // new file beside the old one.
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
            // The order matters: once the user id is given up, the process may no longer change
            // its groups.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            // The child ends with _exit on every path, so it never returns into the test runner
            // and reports results twice. Its exit status carries the outcome: 0 the expected
            // error, 1 no error, 2 a different one, 3 the rights could not be dropped.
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
    // Writable again, since an ordinary user could not delete the file from the folder otherwise.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(fileBytes(path), "old\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"inst.kmo"});
}

namespace {

// Replaces the writer's system calls for one test and puts them back.
class SaveFault {
public:
    // Takes a copy of the whole table and changes nothing. The test then overwrites single members
    // of the live table, and the destructor puts all of them back, also when an exception leaves
    // the block.
    SaveFault() : saved_(saveSystemCalls()) {}
    ~SaveFault() { saveSystemCalls() = saved_; }
    // A copy would restore the table a second time, when its own life ends, and could undo a fault
    // installed in between.
    SaveFault(const SaveFault&) = delete;
    SaveFault& operator=(const SaveFault&) = delete;

private:
    SaveSystemCalls saved_;
};

// Calls since the last reset. It must be zero when the fault is installed: otherwise the first
// call already fails, and the half-written state is never reached.
int g_writes = 0;

// The first call really writes half and reports that, as a short write does. The writer then has
// to come back for the rest, and from there each call fails as on a full disk.
ssize_t writeHalfThenNoSpace(int fd, const void* data, std::size_t size)
{
    if (g_writes++ == 0)
        return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}
// Zero is no error by itself and errno is not set. A writer that merely tried again would loop for
// ever; the test expects it to give up with the reason for EIO.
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
int renameFails(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

}  // namespace

TEST(TextFile, EveryFailingSystemCallKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case {
        const char* what;
        void (*fault)(SaveSystemCalls&);
        int err;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. Each is given the
    // live table and changes one member, leaving the other steps of the save real.
    const Case cases[] = {
        {"a write that stops part-way", [](SaveSystemCalls& c) { c.write = &writeHalfThenNoSpace; }, ENOSPC},
        {"a write that writes nothing", [](SaveSystemCalls& c) { c.write = &writeNothing; }, EIO},
        {"fsync", [](SaveSystemCalls& c) { c.fsync = &fsyncFails; }, EIO},
        {"close", [](SaveSystemCalls& c) { c.close = &closeFails; }, EIO},
        {"rename", [](SaveSystemCalls& c) { c.rename = &renameFails; }, EXDEV},
    };
    const std::string old = "V5 v9 ur\r\nold rows\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The difference of the pointers is the row's index, so the cases use the folders fault-0
        // to fault-4 and cannot see each other's leftovers.
        const std::string folder = freshFolder(std::string("fault-") + std::to_string(&c - cases));
        const std::string path = folder + "/system.V5";
        writeBytes(path, old);
        g_writes = 0;
        std::string message;
        {
            // The block closes before the checks, so the real calls are back by then, whatever the
            // save did.
            SaveFault restore;
            c.fault(saveSystemCalls());
            try {
                writeTextLines(path, {"V5 v9 mr", std::string(5000, 'r')});
            } catch (const FileSaveError& e) {
                message = e.text();
            }
        }
        // The reason is built from the error number that the failing step left. A clean-up that
        // overwrote errno before the message was made would show here.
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
    // The sizes run from 3 to 9 bytes: the first call takes at most 4, the sixth 9, the seventh 3.
    // The minimum with size keeps the call inside the caller's buffer on the last piece.
    return ::write(fd, data, std::min<std::size_t>(size, static_cast<std::size_t>(3 + g_shortWrites % 7)));
}

}  // namespace

TEST(TextFile, ShortWritesStillSaveExactlyTheFilesBytes)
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
            // With a second name the file cannot be replaced by rename, because the other name
            // would keep the old contents. This sends the save down the in-place path.
            ASSERT_EQ(link(path.c_str(), (folder + "/b.V5").c_str()), 0);
        }
        g_shortWrites = 0;
        {
            SaveFault restore;
            saveSystemCalls().write = &writeAFewBytes;
            writeTextLines(path, lines);
        }
        // Shows that the fake write was really used. The text is 9 × 7 + 51 × 8 = 471 bytes and
        // seven calls take at most 42, so at least 79 calls are needed.
        EXPECT_GT(g_shortWrites, 60);
        EXPECT_EQ(fileBytes(path), wanted);
    }
}

TEST(TextFile, AReadOnlyFileIsRefusedAndKept)
{
    // None of these modes lets the owner write. A rename asks for permission on the folder and not
    // on the file, so the system would let it through; the refusal has to come from the file's own
    // mode.
    for (const mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(mode);
        // The number is written in decimal, so mode 0444 gives the folder protected-292.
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

TEST(TextFile, ASaveThroughASymbolicLinkWritesTheFileItPointsTo)
{
    const std::string real = freshFolder("real");
    const std::string links = freshFolder("links");
    writeBytes(real + "/a.str", "old\r\n");
    chmod((real + "/a.str").c_str(), 0604);
    ASSERT_EQ(symlink((real + "/a.str").c_str(), (links + "/absolute.str").c_str()), 0);
    // A relative target counts from the folder of the link, not from the working directory. The
    // chain takes two steps, to relative.str and from there to the real file.
    ASSERT_EQ(symlink("../real/a.str", (links + "/relative.str").c_str()), 0);
    ASSERT_EQ(symlink("relative.str", (links + "/chain.str").c_str()), 0);
    ASSERT_EQ(symlink("../real/new.str", (links + "/dangling.str").c_str()), 0);

    for (const char* name : {"absolute.str", "relative.str", "chain.str"}) {
        SCOPED_TRACE(name);
        // The link's own name is the text, so each round leaves different bytes and cannot pass on
        // what the round before it wrote.
        writeTextLines(links + "/" + name, {name});
        EXPECT_EQ(fileBytes(real + "/a.str"), std::string(name) + "\r\n");
        struct stat st {};
        // lstat looks at the link itself and stat at the file behind it. A rename onto the link's
        // name would leave an ordinary file here and the old text in the real folder.
        ASSERT_EQ(lstat((links + "/" + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(stat((real + "/a.str").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
    // A link to a file not yet made: the file is made where the link points.
    writeTextLines(links + "/dangling.str", {"ny"});
    EXPECT_EQ(fileBytes(real + "/new.str"), "ny\r\n");

    std::vector<std::string> inReal = entriesOf(real);
    std::sort(inReal.begin(), inReal.end());
    // Sorted names show that no temporary file stayed beside the target; the count for the other
    // folder shows the same beside the links.
    EXPECT_EQ(inReal, (std::vector<std::string>{"a.str", "new.str"}));
    EXPECT_EQ(entriesOf(links).size(), 4u);

    // A loop of links is refused, and stays as it was.
    ASSERT_EQ(symlink("loop2", (links + "/loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (links + "/loop2").c_str()), 0);
    EXPECT_THROW(writeTextLines(links + "/loop1", {"x"}), FileSaveError);
    struct stat st {};
    ASSERT_EQ(lstat((links + "/loop1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(TextFile, AFileWithASecondHardLinkStaysOneFile)
{
    const std::string folder = freshFolder("hardlinks");
    const std::string first = folder + "/a.V5";
    const std::string second = folder + "/b.V5";
    writeBytes(first, std::string(3000, 'o'));
    ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
    struct stat before {};
    // The inode number is the file's identity: if it is unchanged after a save through the other
    // name, both names still lead to one file.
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
        // The fault keeps failing after its first call, so the old 9000 bytes must be there under
        // both names without another successful write through the table.
        saveSystemCalls().write = &writeHalfThenNoSpace;
        EXPECT_THROW(writeTextFile(second, std::string(20000, 'x')), FileSaveError);
    }
    EXPECT_EQ(fileBytes(first), old);
    EXPECT_EQ(fileBytes(second), old);
    std::vector<std::string> names = entriesOf(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.V5", "b.V5"}));
}

TEST(TextFile, OwnTemporaryFilesThatNameNoMachineAreRemovedADayOldAtTheNextSave)
{
    const std::string folder = freshFolder("leftovers");
    // A name is taken as the writer's own when ".sitrel-save-" is followed by six letters or
    // digits. The names below that must stay each miss this: seven letters, no dot in front, other
    // characters among the six, or another name altogether.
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
    // A minute past the limit, so the file is surely old enough however the seconds are rounded.
    const time_t dayAgo = time(nullptr) - kForeignLeftoverSeconds - 60;
    const timeval aDayAgo[2] = {{dayAgo, 0}, {dayAgo, 0}};
    const timeval twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    // The times are set after the contents, because writing to a file makes it new again.
    for (const std::string& n : others)
        utimes((folder + "/" + n).c_str(), aDayAgo);
    utimes((folder + "/" + stale).c_str(), aDayAgo);
    utimes((folder + "/" + hoursOld).c_str(), twoHoursAgo);
    // A link by our name is not followed nor removed.
    ASSERT_EQ(symlink("notes.txt", (folder + "/.sitrel-save-Lnk123").c_str()), 0);

    // Saving any file in the folder does the clearing; the name saved has nothing to do with the
    // leftovers.
    writeTextLines(folder + "/system.V5", {"V5 v9 ur"});

    std::vector<std::string> names = entriesOf(folder);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = others;
    expected.push_back(fresh);
    expected.push_back(hoursOld);
    expected.push_back(".sitrel-save-Lnk123");
    expected.push_back("system.V5");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(TextFile, AReaderRefusesAFileBeyondItsLimitBeforeReadingIt)
{
    const std::string folder = freshFolder("limits");
    const std::string path = folder + "/f.txt";
    writeBytes(path, std::string(100, '\n'));
    // The limit itself is still allowed: 100 line ends are 100 bytes and give 100 empty lines. The
    // next call adds a number of lines to keep, which shortens the result and is no reason to
    // refuse.
    EXPECT_EQ(readTextLines(path, {100}).size(), 100u);
    EXPECT_EQ(readTextLines(path, {100, 3}).size(), 3u);  // only the lines used are kept
    try {
        readTextLines(path, {99});
        ADD_FAILURE() << "taken";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.text(), "Filen " + path + " kunde inte läsas. Filen är större än 99 byte.");
    }

    // No plain file: a named pipe with no writer would block a reader for ever.
    const std::string pipe = folder + "/pipe.txt";
    // Opening such a pipe for reading waits until somebody opens it for writing, so a reader that
    // opened it in the plain way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& p : {pipe, folder}) {
        try {
            readTextLines(p, {1000});
            ADD_FAILURE() << p;
        } catch (const FileReadError& e) {
            EXPECT_EQ(e.text(), "Filen " + p + " kunde inte läsas. Det är ingen vanlig fil.");
        }
    }
    // A device that says it is empty but never ends is refused too.
    EXPECT_THROW(readTextLines("/dev/zero", {1000}), FileReadError);
}

TEST(TextFile, AReaderRefusesMoreLinesOrLongerLinesThanItsLimitsBeforeMakingThem)
{
    const std::string folder = freshFolder("line-limits");
    const std::string path = folder + "/f.txt";
    // In order: at most 1000 bytes, no bound on the lines kept, at most 3 lines in the file, at
    // most 4 characters in a line.
    const ReadLimits limits{1000, SIZE_MAX, 3, 4};
    const struct {
        std::string bytes;
        std::size_t lines;   // taken, or
        std::string reason;  // the refusal after "kunde inte läsas. "
    } cases[] = {
        {"", 0, ""},
        {"a\r\nb\nc\r", 3, ""},  // a line end at the end starts no line
        {"a\r\nb\nc\r\n\r\n", 0, "Filen har fler än 3 rader."},
        {"a\nb\nc\nd", 0, "Filen har fler än 3 rader."},  // the last line has no line end
        {"\n\n\n\n", 0, "Filen har fler än 3 rader."},
        {"abcd\n\xE5\xE4\xF6\xE9", 2, ""},  // code page: one byte, one character
        {"\xEF\xBB\xBF"
         "abcd\nåäöé",
         2, ""},  // UTF-8: characters, not bytes
        {"abcd\nabcde", 0, "Rad 2 är längre än 4 tecken."},
        {"\xEF\xBB\xBFåäöé\r\n", 1, ""},  // after a byte-order mark too
        {"\xEF\xBB\xBF\n\nåäöéx", 0, "Rad 3 är längre än 4 tecken."},
        {std::string("\xFF\xFE", 2) + std::string("a\0b\0c\0d\0e\0", 10), 0, "Rad 1 är längre än 4 tecken."},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        try {
            const auto lines = readTextLines(path, limits);
            // Reached when the file was taken, so a case with a reason fails here. A case without
            // one that is refused fails in the handler, where the text would have to end after
            // "läsas. ".
            EXPECT_TRUE(c.reason.empty()) << c.bytes;
            EXPECT_EQ(lines.size(), c.lines) << c.bytes;
        } catch (const FileReadError& e) {
            EXPECT_EQ(e.text(), "Filen " + path + " kunde inte läsas. " + c.reason) << c.bytes;
        }
    }
    // Lines after the kept ones are not looked at.
    writeBytes(path, "a\nb\n" + std::string(50, 'x') + "\n\n\n\n");
    EXPECT_EQ(readTextLines(path, ReadLimits{1000, 2, 3, 4}).size(), 2u);
    // The same rules for bytes already read.
    EXPECT_EQ(textLinesOfBytes("a\nb", limits, "x").size(), 2u);
    // The last argument stands in for the path in the error text, as these bytes come from no
    // file.
    EXPECT_THROW(textLinesOfBytes("abcde", limits, "x"), FileReadError);
    EXPECT_THROW(textLinesOfBytes(std::string(1001, 'a'), ReadLimits{1000}, "x"), FileReadError);
}

TEST(TextFile, AReaderWithAMarkBoundRefusesACharacterCarryingMoreMarks)
{
    // Whatever joins the character before it counts: combining marks of
    // every kind, joiners, emoji modifiers and tags, Hangul jamo that go on
    // spelling one syllable. 30 are taken, 31 refused with the line.
    const ReadLimits limits{1u << 20, SIZE_MAX, SIZE_MAX, SIZE_MAX, kMaxCombiningRun};
    // Builds one base character followed by n joining ones, in UTF-8; the base itself does not
    // count towards the run.
    const auto run = [](char32_t base, char32_t joiner, std::size_t n) {
        std::string s;
        appendUtf8(s, base);
        for (std::size_t i = 0; i < n; ++i)
            appendUtf8(s, joiner);
        return s;
    };
    const struct {
        const char* what;
        char32_t base;
        char32_t joiner;
    } kinds[] = {
        {"acute accent", U'a', 0x0301},
        {"Devanagari vowel sign", 0x0915, 0x093E},
        {"enclosing circle", U'a', 0x20DD},
        {"zero-width joiner", 0x1F40E, 0x200D},
        {"emoji modifier", 0x1F44D, 0x1F3FB},
        {"tag", 0x1F3F4, 0xE0041},
        {"Hangul vowel jamo", 0x1100, 0x1160},
        {"Hangul leading jamo", 0x1100, 0x1100},
        {"musical mark beyond the BMP", U'a', 0x1D167},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        // Without the mark the bytes would be read as code page 1252, where each byte is a
        // character of its own and no run could arise.
        const std::string bom = "\xEF\xBB\xBF";
        EXPECT_EQ(textLinesOfBytes(bom + "x\r\n" + run(k.base, k.joiner, kMaxCombiningRun), limits, "f").size(), 2u);
        try {
            textLinesOfBytes(bom + "x\r\n" + run(k.base, k.joiner, kMaxCombiningRun + 1), limits, "f");
            ADD_FAILURE() << "taken";
        } catch (const FileReadError& e) {
            EXPECT_EQ(e.text(), "Filen f kunde inte läsas. Rad 2 har ett tecken med fler än 30 kombinerande tecken.");
        }
    }
    // Runs on different characters, or on two lines, are counted apart;
    // words spelt in jamo, and a text in UTF-16, as shown.
    const std::string apart = run(U'a', 0x0301, 30) + run(U'e', 0x0301, 30) + "\n" + run(U'o', 0x0301, 30);
    EXPECT_EQ(textLinesOfBytes("\xEF\xBB\xBF" + apart, limits, "f").size(), 2u);
    std::string jamoWords;
    for (int i = 0; i < 100; ++i)
        jamoWords += "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";  // L V T, one syllable each time
    // In each syllable the vowel and the final consonant join the leading one, a run of 2. The
    // next leading consonant starts a new syllable, so 300 jamo in a row never reach a longer run.
    EXPECT_EQ(longestCombiningRun(jamoWords), 2u);
    // Built by hand as little-endian units: "a" and then 31 times U+0301, stored as 01 03. That is
    // one mark more than allowed, so the bound must apply after decoding whatever the encoding
    // was.
    std::string utf16 = "\xFF\xFE";
    utf16 += 'a';
    utf16 += '\0';
    for (int i = 0; i < 31; ++i)
        utf16 += std::string("\x01\x03", 2);
    EXPECT_THROW(textLinesOfBytes(utf16, limits, "f"), FileReadError);
    // A code-page file cannot hold a mark; without the bound nothing is counted.
    EXPECT_EQ(textLinesOfBytes("\xEF\xBB\xBF" + run(U'a', 0x0301, 1000), {1u << 20}, "f").size(), 1u);
}

TEST(TextFile, OutsideTextIsCutAndCleanedForShowing)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string ell = "\u2026";
    // A text of 200 characters passes whole, and the ellipsis is added when something was cut.
    // Each control character becomes one blank, so CR LF leaves two. DEL, U+0085 and the line
    // separator U+2028 count as controls too, and a malformed byte shows as U+FFFD.
    const Case cases[] = {
        {"Version 21.0", "Version 21.0"},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + ell},
        {"rad 1\r\nrad 2\tslut", "rad 1  rad 2 slut"},
        {std::string("4\0"
                     "5",
                     3),
         "4 5"},
        {"a\x7F"
         "b\xC2\x85"
         "c\xE2\x80\xA8"
         "d",
         "a b c d"},
        {"\xFF"
         "x",
         "\uFFFD"
         "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundedOutsideText(c.in), c.out);
    // Characters count, not bytes: 300 "ö" become 200 and the ellipsis.
    std::string many;
    std::string cut;
    for (int i = 0; i < 300; ++i)
        many += "ö";
    for (int i = 0; i < 200; ++i)
        cut += "ö";
    EXPECT_EQ(boundedOutsideText(many), cut + ell);
    // The size is in bytes: 200 for the letters and three for the ellipsis, however long the
    // input.
    EXPECT_EQ(boundedOutsideText(std::string(1 << 20, 'x')).size(), 200u + ell.size());
}

TEST(TextFile, OutsideTextLosesEveryBidiControl)
{
    // Each embedding, override, isolate and mark could turn the box's text
    // around; each becomes a blank like any other control.
    const char32_t bidi[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                             0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
    for (const char32_t cp : bidi) {
        std::string in = "Version ";
        appendUtf8(in, cp);
        in += "21.0";
        // Two blanks: the one that was there and the one that took the control's place. Dropping
        // the control would leave a single blank.
        EXPECT_EQ(boundedOutsideText(in), "Version  21.0") << std::hex << static_cast<unsigned>(cp);
    }
    // Their neighbours are ordinary text and stay.
    const char32_t kept[] = {0x202F, 0x2065, 0x200D, 0x2010, 0x061B, 0x061D};
    for (const char32_t cp : kept) {
        std::string in;
        appendUtf8(in, cp);
        EXPECT_EQ(boundedOutsideText(in), in) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(TextFile, DecimalReaderTakesCommaPointAndExponent)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Comma and point mean the same and one of them may appear, so "1.000,5" is refused rather
    // than read with a thousands separator. Digits may be missing on one side of it but not on
    // both, and an exponent needs digits before and after the "e". "1e400" is well formed but
    // beyond a double, and gives no value instead of infinity.
    const Case cases[] = {
        {"12", 12.0},
        {"12,5", 12.5},
        {"12.5", 12.5},
        {"-0,25", -0.25},
        {"+3", 3.0},
        {",5", 0.5},
        {"7.", 7.0},
        {"1,5e3", 1500.0},
        {"2E-2", 0.02},
        {"1e+14", 1e14},
        {"  4,5 ", 4.5},
        {"3.25e11", 3.25e11},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"e5", std::nullopt},
        {"5e", std::nullopt},
        {"abc", std::nullopt},
        {"12kr", std::nullopt},
        {"1e400", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextFile, IntegerReaderTakesBlanksInFrontASignAndDigitsWithinTheRange)
{
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // Without a given range the bounds are those of a signed 32-bit number, both included. Leading
    // zeros do not mean octal. Unlike the decimal reader, this one refuses a blank after the
    // digits.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"   12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12 ", std::nullopt},   // nothing may follow the digits
        {"\t12", std::nullopt},  // only spaces in front
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three is no digit here
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextFile, IntegerReaderKeepsToTheRangeItIsGiven)
{
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(parseInteger("99999999999", lo, hi), 99999999999LL);
    EXPECT_EQ(parseInteger("9223372036854775807", lo, hi), hi);
    // The lowest value has a magnitude one greater than the highest, so reading the digits as a
    // positive number and negating it afterwards would overflow here.
    EXPECT_EQ(parseInteger("-9223372036854775808", lo, hi), lo);
    // One beyond what the type can hold, so comparing a finished number with the bound is too
    // late; the overflow has to be noticed while reading.
    EXPECT_EQ(parseInteger("9223372036854775808", lo, hi), std::nullopt);
    EXPECT_EQ(parseInteger("-9223372036854775809", lo, hi), std::nullopt);
    EXPECT_EQ(parseInteger("100", 0, 100), 100);
    EXPECT_EQ(parseInteger("101", 0, 100), std::nullopt);
    EXPECT_EQ(parseInteger("-1", 0, 100), std::nullopt);
}

TEST(TextFile, SystemTextIsInTheCodePageAndCutByCharacters)
{
    struct Case {
        const char* text;
        std::size_t max;
        const char* expected;
    };
    // The result is UTF-8 again: a character with a code-page form comes back unchanged, and
    // another becomes one question mark. The limit counts characters, so the four-byte one uses up
    // a limit of 1 and the "x" behind it is cut.
    const Case cases[] = {
        {"Övre", 40, "Övre"},
        {"åäöÅÄÖ", 3, "åäö"},  // characters, not bytes
        {"abc", 0, ""},
        {"a\xe2\x82\xac"
         "b",
         2, "a\xe2\x82\xac"},  // the euro sign has a code-page form
        {"\xce\xb1\xce\xb2"
         "c",
         40, "??c"},  // Greek letters have none
        {"\xf0\x9f\x90\x8e"
         "x",
         1, "?"},  // nor has a four-byte character
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toSystemText(c.text, c.max), c.expected) << '"' << c.text << '"' << c.max;
}

// ---- the line reader: the rules of readTextLines, one line at a time

namespace {

// Drains the reader and checks on the way that its line number is 1 after the first line and rises
// by one with each. It starts counting at zero, so it must be given a reader that has not been
// used yet.
std::vector<std::string> readAllLines(sitrel::platform::TextLineReader& r)
{
    std::vector<std::string> out;
    std::string_view l;
    std::size_t n = 0;
    while (r.next(l)) {
        // The view owns no text, so the line is copied before the reader moves on.
        out.emplace_back(l);
        EXPECT_EQ(r.lineNumber(), ++n);
    }
    return out;
}

}  // namespace

TEST(TextLineReader, GivesTheLinesOfReadTextLinesForEveryEncodingAndLineEnd)
{
    using namespace sitrel::platform;
    const std::vector<std::string> cases = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\rb\nc\r\n\r\nd",
        "\r\n\r\n",
        "last line without end",
        std::string("V\xE4nster \x80 \x81\r\nh\xF6ger"),           // code page 1252
        std::string("\xEF\xBB\xBF\xC3\xA5r\r\n\xE2\x82\xAC\r\n"),  // UTF-8 with a byte-order mark
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0\xE5\0",
                    10),                       // UTF-16 LE
        std::string("\xFE\xFF\0a\0\n\0b", 8),  // UTF-16 BE
    };
    const std::string path = (std::filesystem::temp_directory_path() / "sitrel-linereader.txt").string();
    for (const std::string& bytes : cases) {
        {
            // The inner block closes the stream, so the bytes are in the file before it is opened
            // for reading.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        // The whole-file reader is the yardstick: this test shows that the readers agree, while
        // the tests above fix what the right lines are.
        const auto expected = readTextLines(path, ReadLimits{1000});
        TextLineReader fromFile(path, 1000);
        EXPECT_EQ(readAllLines(fromFile), expected) << bytes;
        auto fromBytes = TextLineReader::fromBytes(bytes);
        EXPECT_EQ(readAllLines(fromBytes), expected) << bytes;
    }
    std::filesystem::remove(path);
}

TEST(TextLineReader, RefusesAFileLargerThanItsLimitAndAFolder)
{
    using namespace sitrel::platform;
    const std::string path = (std::filesystem::temp_directory_path() / "sitrel-linereader-big.txt").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(101, 'x');
    }
    // The refusal comes from the constructor, before a line is asked for. The file has 101 bytes,
    // so a limit of 100 is one too few and 101 just enough.
    EXPECT_THROW(TextLineReader(path, 100), FileReadError);
    EXPECT_NO_THROW(TextLineReader(path, 101));
    EXPECT_THROW(TextLineReader(std::filesystem::temp_directory_path().string(), 100), FileReadError);
    std::filesystem::remove(path);
}
