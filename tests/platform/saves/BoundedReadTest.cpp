// Reading a file within its format's bounds: size, lines, line lengths and
// the kinds of file refused, whole or one line at a time.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "support/InterruptedSave.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace sitrel::platform;

using sitrel::test::freshFolder;
using sitrel::test::writeBytes;

TEST(BoundedRead, ReaderTakesUtf16AndMixedLineEnds)
{
    const std::string path = sitrel::test::testTempDir() + "/utf16.txt";
    writeBytes(path, std::string("\xFF\xFE"
                                 "a\0\r\0\n\0\xF6\0\n\0b\0\r\0",
                                 16));
    EXPECT_EQ(readTextLines(path, {1 << 20}), (std::vector<std::string>{"a", "ö", "b"}));
}

TEST(BoundedRead, ReadingAMissingFileThrows)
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

TEST(BoundedRead, AReaderRefusesAFileBeyondItsLimitBeforeReadingIt)
{
    const std::string folder = freshFolder("limits");
    const std::string path = folder + "/f.txt";
    writeBytes(path, std::string(100, '\n'));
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

TEST(BoundedRead, AReaderRefusesMoreLinesOrLongerLinesThanItsLimitsBeforeMakingThem)
{
    const std::string folder = freshFolder("line-limits");
    const std::string path = folder + "/f.txt";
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
    EXPECT_THROW(textLinesOfBytes("abcde", limits, "x"), FileReadError);
    EXPECT_THROW(textLinesOfBytes(std::string(1001, 'a'), ReadLimits{1000}, "x"), FileReadError);
}

TEST(BoundedRead, AReaderAndTheWritersCheckCountTheCharactersOfAllLinesTogether)
{
    // Line ends are not counted; characters are, not bytes.
    ReadLimits limits{1000};
    limits.maxChars = 6;
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        bool taken;
    } cases[] = {
        {"six characters on two lines", "abc\r\ndef\r\n", {"abc", "def"}, true},
        {"seven", "abc\r\ndefg", {"abc", "defg"}, false},
        {"six in UTF-8", "\xEF\xBB\xBF\xC3\xA5\xC3\xA4\xC3\xB6\n\xC3\xA5\xC3\xA4\xC3\xB6", {"åäö", "åäö"}, true},
        {"empty lines only", "\n\n\n\n\n\n\n\n", std::vector<std::string>(8), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesFit(c.lines, limits), c.taken);
        try {
            EXPECT_EQ(textLinesOfBytes(c.bytes, limits, "f"), c.lines);
            EXPECT_TRUE(c.taken);
        } catch (const FileReadError& e) {
            EXPECT_FALSE(c.taken);
            EXPECT_EQ(e.text(), "Filen f kunde inte läsas. Filen har fler än 6 tecken.");
        }
    }
}

// ---- the line reader: the rules of readTextLines, one line at a time

namespace {

std::vector<std::string> readAllLines(sitrel::platform::TextLineReader& r)
{
    std::vector<std::string> out;
    std::string_view l;
    std::size_t n = 0;
    while (r.next(l)) {
        out.emplace_back(l);
        EXPECT_EQ(r.lineNumber(), ++n);
    }
    return out;
}

}  // namespace

TEST(BoundedRead, TheLineReaderGivesTheLinesOfReadTextLinesForEveryEncodingAndLineEnd)
{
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
    const std::string path = sitrel::test::testTempDir() + "/linereader.txt";
    for (const std::string& bytes : cases) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const auto expected = readTextLines(path, ReadLimits{1000});
        TextLineReader fromFile(path, 1000);
        EXPECT_EQ(readAllLines(fromFile), expected) << bytes;
        auto fromBytes = TextLineReader::fromBytes(bytes);
        EXPECT_EQ(readAllLines(fromBytes), expected) << bytes;
    }
    std::filesystem::remove(path);
}

TEST(BoundedRead, TheLineReaderGivesTheSameLinesWhereALineOrItsEndCrossesTheEdgeOfAPiece)
{
    // The file is read a piece at a time: a CR LF split by an edge is one
    // line end, a CR at an edge before another byte is one, a line with a
    // code-page letter across an edge is decoded whole, and a line longer
    // than a piece is one line; so is the last line, without a line end.
    constexpr std::size_t piece = TextLineReader::PieceBytes;
    const auto lineOf = [](std::size_t length, char c) { return std::string(length, c); };
    const struct {
        const char* what;
        std::string across;  // placed so that the edge falls after its first `before` bytes
        std::size_t before;
    } cases[] = {
        {"CR LF split", "\r\n", 1},
        {"CR at the edge, then a letter", "\rx", 1},
        {"CR at the edge, then CR LF", "\r\r\n", 1},
        {"LF at the edge", "\nx", 1},
        {"a code-page letter on each side", "\xE5\xE4\xF6", 1},
        {"an empty line across", "\r\n\r\n", 2},
    };
    const std::string path = sitrel::test::testTempDir() + "/linereader-pieces.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Short lines up to the edge of the first piece, the case across
        // it, a line longer than a piece across the second, the case again
        // across the third edge, and a last line without an end.
        std::string bytes;
        for (int n = 0; bytes.size() + 40 < piece - c.before; ++n)
            bytes += "rad " + std::to_string(n) + "\r\n";
        bytes += lineOf(piece - c.before - bytes.size(), 'a') + c.across;
        bytes += lineOf(2 * piece - c.before - bytes.size() + piece / 2, 'b') + "\r\n";
        bytes += lineOf(4 * piece - c.before - bytes.size(), 'c') + c.across + "slut";
        ASSERT_EQ(bytes.substr(piece - c.before, c.across.size()), c.across);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const auto expected = readTextLines(path, ReadLimits{bytes.size()});
        TextLineReader fromFile(path, bytes.size());
        EXPECT_TRUE(readAllLines(fromFile) == expected);  // megabytes: no diff printed
        EXPECT_FALSE(fromFile.lineEnded());
        auto fromBytes = TextLineReader::fromBytes(bytes);
        EXPECT_TRUE(readAllLines(fromBytes) == expected);
    }
    std::filesystem::remove(path);
}

TEST(BoundedRead, TheLineReaderRefusesAFileThatGrowsPastItsLimitWhileItIsRead)
{
    // The size was within the limit when the file was opened; what is read
    // after the first piece is bounded too, and told as the same refusal.
    const std::string path = sitrel::test::testTempDir() + "/linereader-grows.txt";
    const std::size_t limit = TextLineReader::PieceBytes * 2;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(limit - 2, 'x') << "\r\n";
    }
    TextLineReader reader(path, limit);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << "more\r\n";
    }
    std::string_view line;
    try {
        while (reader.next(line)) {
        }
        ADD_FAILURE() << "no refusal";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.text(),
                  "Filen " + path + " kunde inte läsas. Filen är större än " + std::to_string(limit) + " byte.");
    }
    std::filesystem::remove(path);
}

TEST(BoundedRead, TheLineReaderRefusesAFileLargerThanItsLimitAndAFolder)
{
    const std::string path = sitrel::test::testTempDir() + "/linereader-big.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(101, 'x');
    }
    EXPECT_THROW(TextLineReader(path, 100), FileReadError);
    EXPECT_NO_THROW(TextLineReader(path, 101));
    EXPECT_THROW(TextLineReader(sitrel::test::testTempDir(), 100), FileReadError);
    std::filesystem::remove(path);
}

TEST(BoundedRead, AReaderWalksThePathAsASaveDoesAndRefusesAnotherUsersLink)
{
    // Another user links a name in a folder of his, inside a shared one, to
    // the player's file, left half-written by a save in place that was
    // killed. Opened through his link, the file is refused with the link's
    // reason, as a save through it is: nothing of it is read. Through its
    // own name it gets its old bytes back and the player is told. The
    // player's own link is followed, and the file undone through it. The
    // other user is shown through the seam, and is real where this process
    // may give a link and a folder away.
    using sitrel::test::lines;
    const uid_t other = sitrel::test::otherUser();
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        uid_t owner;
        bool real;
        bool refused;
    } cases[] = {
        {"another user's link", other, false, true},
        {"another user's link, for real", other, true, true},
        {"the player's own link", ::geteuid(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const sitrel::test::HardLinked h = sitrel::test::hardLinked("reader-link-" + tag, old);
        sitrel::test::killInPlaceSave(h, old, lines('n', 12000));
        const std::string half = sitrel::test::fileBytes(h.second);
        const std::string shared = freshFolder("reader-link-shared-" + tag);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const std::string drop = shared + "/drop";
        ASSERT_EQ(::mkdir(drop.c_str(), 0755), 0);
        const std::string link = drop + "/x.V5";
        ASSERT_EQ(::symlink(h.second.c_str(), link.c_str()), 0);
        if (c.real && !(sitrel::test::giveTo(drop, c.owner) && sitrel::test::giveTo(link, c.owner))) {
            std::cout << "The row with a real second user is left out: it " << sitrel::test::NeedsRoot << "\n";
            continue;
        }
        // What opening a name says and reads, in a run of its own.
        const auto open = [&](const std::string& path) {
            return sitrel::test::inChild([&]() -> std::string {
                if (!c.real) {
                    sitrel::test::g_owners = {{sitrel::test::realPathOf(drop), c.owner},
                                              {sitrel::test::realPathOf(drop) + "/x.V5", c.owner}};
                    saveSystemCalls().fstatat = &sitrel::test::shownOwners;
                }
                sitrel::test::Notices notices;
                std::string out;
                try {
                    out = readFileBytes(path, 1u << 22) == old ? "old;" : "not old;";
                } catch (const FileReadError& e) {
                    out = e.text() + ";";
                }
                for (const std::string& t : notices.texts())
                    out += t + ";";
                return out;
            });
        };
        if (c.refused) {
            EXPECT_EQ(open(link), "Filen " + link + " kunde inte läsas. " + std::string(ForeignLinkReason) + ";");
            EXPECT_TRUE(sitrel::test::fileBytes(h.second) == half);
            EXPECT_EQ(open(h.second), "old;" + sitrel::test::restoredNotice(h.second) + ";");
        } else {
            EXPECT_EQ(open(link), "old;" + sitrel::test::restoredNotice(link) + ";");
        }
        EXPECT_TRUE(sitrel::test::fileBytes(h.second) == old);
        ::chmod(shared.c_str(), 0755);
    }
}
