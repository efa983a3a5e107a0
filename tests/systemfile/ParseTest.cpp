// The reader's checks: every refusal with its line, and what must be taken.
#include "systemfile/FileLayout.h"
#include "systemfile/RichSystem.h"
#include "systemfile/SystemFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// A file with every block present: coupons, single rows, used start-number
// and point conditions, a listed composition list.
struct RichFile {
    // The text is held as UTF-8 without line ends; joinLines puts a CR LF after each line, which
    // is why the tests below take two bytes off the joined text to drop the last line end.
    std::vector<std::string> lines;
    // Gives the file line number, counted from 1, at which a block starts, and the number of lines
    // in all. It is worked out for the undamaged file, so it stays right only while a test
    // replaces lines and neither adds nor removes them.
    FileLayout at;
};

// Builds the system afresh at each call, so a test may change its copy freely. The lines and the
// layout come from two separate computations over the same shape.
RichFile richFile()
{
    // Filled in by richSystem, so that call has to come before layoutOf reads the shape.
    FileShape shape;
    const SystemFileControls controls = richSystem(true, true, shape);
    RichFile f{systemFileLines(controls), layoutOf(shape)};
    // If writer and layout disagreed on the length, the block starts would point at wrong lines
    // and the tests would damage something other than they say. EXPECT is used because an ASSERT
    // cannot return from a function with a result.
    EXPECT_EQ(static_cast<int>(f.lines.size()), f.at.lines);
    return f;
}

std::string& line(RichFile& f, int n) { return f.lines.at(static_cast<std::size_t>(n - 1)); }

struct Damage {
    const char* what;
    int line;  // relative to the start of block `block`
    int block;
    std::string value;
    int refusedAt = 0;  // relative line of the refusal when not the damaged one
};

}  // namespace

// Shows that the undamaged file loads. The other tests lean on this: a refusal after one changed
// line can then be put down to that line.
TEST(SystemFileParse, RichFileIsTaken)
{
    const RichFile f = richFile();
    const auto p = parseLines(f.lines);
    // Ends the test here on a refusal, since the content read next would be missing. The message
    // is built only when the check fails.
    ASSERT_FALSE(p.refusal) << p.refusal->message();
    const SystemFileContent& c = *p.content;
    EXPECT_TRUE(c.singleRows);
    EXPECT_TRUE(c.systemFinns);
    EXPECT_EQ(c.antalKuponger, 4);
    EXPECT_EQ(c.kupongMed[2], 0);
    // Compares the text in UTF-8, so a letter that went wrong on the way through the reader shows
    // up here.
    EXPECT_EQ(c.hastNamn[1][1], "Järvsöfaks");
    EXPECT_EQ(c.namn, "Mitt system");
    EXPECT_EQ(c.antalEnkelrader, 3);
    // at() throws if fewer than 15 numbers were kept, so this checks the length as well as the
    // value.
    EXPECT_EQ(c.rader.at(14), 15);
    EXPECT_EQ(c.gruppvillkorMedlem[1][3], 1);
    EXPECT_EQ(c.gruppvillkorMedlem[2][7], 0);
    EXPECT_EQ(c.poangVillkorPoang[2][3][2], 100);
    EXPECT_EQ(c.poangVillkorSummaHogst[5], 500);   // not in use: cleared
    EXPECT_EQ(c.startnrVillkorOmojligt[4][1], 1);  // not used: cleared
    EXPECT_EQ(c.startNumberConditionComment[3], "Favoriter");
}

// Damages one line at a time and expects the refusal to stand at just that line, also where the
// fault only shows against other lines, as with a group count that disagrees with the marks.
TEST(SystemFileParse, EveryRefusalNamesItsLineAndFault)
{
    // The offsets follow from how the blocks nest. In block 15 the entry [i][j][k] is at (i * 5 +
    // j) * 101 + k, so (1 * 5 + 1) * 101 + 1 = 607 is [1][1][1]. In block 10 a leg takes 80 lines:
    // leg 6 starts at 5 * 80 = 400 and leg 7 at 480. In block 25 the row count is at 218 and a row
    // takes 7 lines from 219: 224 is leg 6 of the first row, and 219 + 7 + 6 = 232 is leg 7 of the
    // second.
    const std::vector<Damage> damages = {
        {"a letter in a number", 1, 3, "12a"},
        {"a plus sign", 1, 3, "+5"},
        {"a blank before the digits", 1, 3, " 5"},
        {"an empty number", 0, 3, ""},
        {"a minus sign alone", 0, 3, "-"},
        {"above 32 bits", 5, 9, "2147483648"},
        {"below 32 bits", 5, 9, "-2147483649"},
        {"a stake above 100", 0, 2, "101"},
        {"a stake below 0", 2, 2, "-1"},
        {"a row share above 100", 0, 3, "101"},
        {"a track stake below 0", 104, 4, "-1"},
        {"a point of a point condition above 100", 203, 22, "101"},
        {"a horse's points above 100", 1, 25, "101"},
        {"a draw percentage below 0", 2, 25, "-1"},
        {"a scratched flag of 2", 1, 8, "2"},
        {"a present flag of -1", 7, 8, "-1"},
        {"a winners flag of 2", 0, 11, "2"},
        {"a \"Nej\" flag of 2", 4, 12, "2"},
        {"a keep flag of 2", 1, 14, "2"},
        {"an ABCD hit flag of 2", (1 * 5 + 1) * 101 + 1, 15, "2"},
        {"an ABCD forbidden flag of 2", 2, 16, "2"},
        {"an ABCD impossible flag of 3", 3, 16, "3"},
        {"a used flag of 2", 3, 21, "2"},
        {"a start-number mark of 2", 101 + 16 + 17, 21, "2"},
        {"an active point flag of 2", 2, 22, "2"},
        {"an in-use flag of 2", 102, 22, "2"},
        {"a forbidden count flag of 2", 0, 23, "2"},
        {"a number-group Krav flag of 2", 422, 23, "2"},
        {"a sum-test flag of 2", 0, 24, "2"},
        {"an active start-number flag of 2", 8, 24, "2"},
        {"an equal-numbers flag of 2", 900, 24, "2"},
        {"an odd-numbers flag of 2", 907, 24, "2"},
        {"a group of 5 in the marks", 1, 10, "5"},
        {"a group of -1 in the marks", 2, 10, "-1"},
        {"a group count against the marks", 16, 10, "9"},
        {"a member flag against the marks", 17, 10, "0"},
        {"leg 6 without start number 1", 400 + 1, 10, "0"},
        {"leg 7 with a second start number", 480 + 2, 10, "1"},
        {"leg 6's group count", 400 + 16, 10, "2"},
        {"a coupon kind of 2", 1, 9, "2"},
        {"5,501 coupons", 2, 9, "5501"},
        {"a negative coupon count", 2, 9, "-1"},
        {"5,501 kept coupons", 7, 9, "5501"},
        {"121 \"Nej\"", 8, 9, "121"},
        {"a composition count of 121", 0, 13, "121"},
        {"a composition count of -1", 0, 13, "-1"},
        {"a list index of 121", 480, 12, "121"},
        {"a reserve slot of 16", 0, 18, "16"},
        {"a reserve number of 16", 1, 18, "16"},
        {"a reserve order of -1", 2, 18, "-1"},
        {"a reserve number twice", 4, 18, "1"},
        {"a reserve slot of 0", 3, 18, "0"},
        {"a text of 1,001 characters", 3, 8, std::string(1001, 'x')},
        {"a name of 1,001 characters", 0, 6, std::string(1001, 'x')},
        {"a number line of 1,001 characters", 0, 3, std::string(1001, '1')},
        {"a keyword line of 1,001 characters", 0, 20, std::string(1001, 'J')},
        {"a comment of 1,001 characters", 3, 27, std::string(1001, 'x')},
        {"a caption of block 28 with 1,001 characters", 1, 28, std::string(1001, 'x')},
        {"a composition cell of 22 characters", 4, 13, std::string(22, 'x')},
        {"a reserve order with a number twice", 5, 18, "15"},
        {"a fixed reserve of 16", 45, 18, "16"},
        {"a product with 4 zeros", 6, 24, "4"},
        {"a product with 13 zeros", 7, 24, "13"},
        {"a pair rule of 3", 915, 24, "3"},
        {"21 number groups", 500, 23, "21"},
        {"101 start-number conditions", 0, 21, "101"},
        {"101 point conditions", 0, 22, "101"},
        {"1,000,001 single rows", 218, 25, "1000001"},
        {"a single row's leg 1 of 0", 219, 25, "0"},
        {"a single row's leg 5 of 16", 223, 25, "16"},
        {"a single row's leg 6 of 2", 224, 25, "2"},
        {"a single row's leg 7 of 15", 232, 25, "15"},
    };
    for (const Damage& d : damages) {
        // A fresh file for each damage; left in place, an earlier one could be refused first and
        // hide the one under test.
        RichFile f = richFile();
        // Both parts count so that the sum is a file line: the start counts from 1 and the offset
        // from 0, so offset 0 gives the start itself.
        const int n = f.at.start[static_cast<std::size_t>(d.block)] + d.line;
        line(f, n) = d.value;
        const auto p = parseLines(f.lines);
        ASSERT_TRUE(p.refusal) << d.what;
        EXPECT_FALSE(p.content) << d.what;
        EXPECT_EQ(p.refusal->kind, SystemFileRefusal::Kind::Damaged) << d.what;
        EXPECT_EQ(p.refusal->line, static_cast<std::size_t>(n)) << d.what;
        const std::string m = p.refusal->message();
        // rfind with position 0 can match only at the beginning, so this tests how the message
        // starts. The wording of the fault after the colon is left open here.
        EXPECT_EQ(m.rfind(std::string(TextSystemNotLoaded) + "\nRad " + std::to_string(n) + ": ", 0), 0u)
            << d.what << m;
    }
}

namespace {

// The bytes of lines as UTF-16, little- or big-endian, without a byte-order
// mark unless asked for.
std::string utf16(const std::string& ascii, bool bigEndian, bool mark = false)
{
    std::string out;
    // The mark is U+FEFF in the byte order of the text: FE FF for big-endian, FF FE for
    // little-endian.
    if (mark)
        out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each byte becomes a 16-bit unit with a zero high byte: 'V', 0x56, gives 56 00 little-endian
    // and 00 56 big-endian. That is right for a character whose byte in the input equals its code
    // point, as in ASCII; UTF-8 input with other letters would come out wrong.
    for (const char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// The frame shared by the messages for a file of another kind. The reason goes in without a full
// stop, as one is added here.
std::string NoSystem(const std::string& why) { return "Filen är inget system för V5: " + why + "."; }

}  // namespace

TEST(SystemFileParse, AFileThatIsNoSystemIsToldSoWithWhy)
{
    // A file of another kind says that it is no system for V5 and, where
    // its first line shows it, why; only the header of another version of
    // the format gets the version's message. Nothing of such a file is
    // read further than to say why.
    const std::string system = joinLines(richFile().lines);
    // The seed is fixed and the standard lays down what mt19937 yields, so these bytes are the
    // same in each run and a failure can be repeated.
    std::string random(4096, '\0');
    std::mt19937 draw(97);
    for (char& c : random)
        c = static_cast<char>(draw() & 0xFF);
    std::string program;
    {
        // The running test program serves as the sample of an executable, read through Linux's
        // /proc. Only its first 64 KiB are taken.
        std::ifstream self("/proc/self/exe", std::ios::binary);
        program.resize(65536);
        self.read(program.data(), static_cast<std::streamsize>(program.size()));
        // A program shorter than the buffer ends the read early; gcount then tells how many bytes
        // came, and the unread tail is cut away.
        program.resize(static_cast<std::size_t>(self.gcount()));
    }
    // Makes sure the sample really is an ELF file before a message is expected for it. The literal
    // is in two parts because E is a hex digit and would otherwise be read as part of the \x
    // escape.
    ASSERT_EQ(program.substr(0, 4),
              "\x7F"
              "ELF");
    std::string crlf;
    for (int i = 0; i < 500; ++i)
        crlf += "\r\n";
    const std::string notHeader = NoSystem("dess första rad är varken \"V5 v9 ur\" eller \"V5 v9 mr\"");
    const std::string binary = NoSystem("den innehåller binära data, ingen text");
    const std::string utf16Text =
        NoSystem("den är text i UTF-16 utan byteordningsmärke (BOM), som programmet bara läser med ett sådant märke");
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"an empty file", "", NoSystem("den är tom")},
        {"a byte-order mark alone", "\xEF\xBB\xBF", NoSystem("den är tom")},
        {"random bytes", random, binary},
        {"zero bytes", std::string(4096, '\0'), NoSystem("den innehåller bara byte med värdet 0, ingen text")},
        {"zero bytes in lines", std::string(100, '\0') + "\r\n" + std::string(100, '\0'),
         NoSystem("den innehåller bara byte med värdet 0, ingen text")},
        {"zero bytes, then the system", std::string(100, '\0') + "\r\n" + system, binary},
        {"a program", program, NoSystem("den är ett program (en ELF-fil), ingen text")},
        {"the system in UTF-16 without its mark", utf16(system.substr(0, 4000), false), utf16Text},
        {"the system in big-endian UTF-16 without its mark", utf16(system.substr(0, 4000), true), utf16Text},
        {"line ends alone", crlf, NoSystem("den har bara tomma rader")},
        {"blank lines alone", "  \r\n\t\r\n\n\r", NoSystem("den har bara tomma rader")},
        {"an empty line, then the system", "\r\n" + system, notHeader},
        {"a text", "Hej hopp\r\nen annan fil\r\n", notHeader},
        {"a header in small letters", "v5 v9 ur\r\n", notHeader},
        {"a header with a blank after it", "V5 v9 ur \r\n", notHeader},
        {"a version 9 header of another kind", "V5 v9 xx\r\n", notHeader},
        {"another version", "V5 v8 ur\r\n" + system.substr(10), TextSystemNotLoaded},
        {"a later version", "V5 v10 mr\r\n", TextSystemNotLoaded},
        {"another version's header alone", "V5 v8", TextSystemNotLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = parseBytes(c.bytes);
        ASSERT_TRUE(p.refusal);
        EXPECT_FALSE(p.content);
        // The expected kind is derived from the expected message: the bare not-loaded text, with
        // no line number after it, stands for another version, and the other messages for no
        // system at all.
        EXPECT_EQ(p.refusal->kind, c.message == TextSystemNotLoaded ? SystemFileRefusal::Kind::OtherVersion
                                                                    : SystemFileRefusal::Kind::NotASystem);
        EXPECT_EQ(p.refusal->message(), c.message);
    }
    // With its byte-order mark the same text is read.
    for (const bool bigEndian : {false, true}) {
        // The whole text is given here, not the first 4,000 characters as above, since it has to
        // load to its end.
        const auto p = parseBytes(utf16(system, bigEndian, true));
        ASSERT_FALSE(p.refusal) << bigEndian << p.refusal->message();
        EXPECT_EQ(p.content->namn, "Mitt system");
    }
}

namespace {

// The common frame of the cut-off messages; the place is put in the middle, and the ending says
// that nothing was loaded.
std::string cutOff(const std::string& where)
{
    return "Filen är avkortad: " + where + ", så systemet i den är inte helt. Det har inte lästs in.";
}

// For a file that stops at a line end. The number is that of the last line present; how is "före"
// when the part has not begun and "mitt i" when some of its lines are there.
std::string endsAfter(int line, const char* how, const char* part)
{
    return cutOff("den tar slut efter rad " + std::to_string(line) + ", " + how + " " + part);
}

// For a file whose last line has begun but has no line end, so the number is that of the
// unfinished line itself.
std::string unended(int line)
{
    return cutOff("dess sista rad, rad " + std::to_string(line) + ", slutar utan radslut");
}

}  // namespace

TEST(SystemFileParse, AFileCutOffIsToldSoWithWhereItEnds)
{
    // The file ends before its blocks do, inside a block or between two,
    // also inside the comments and the captions at the end, which the load
    // does not use but which every file is written with; or its last line
    // stops without the line end every line is written with. Told as cut
    // off, with where it ends, and nothing of it taken.
    const RichFile full = richFile();
    const std::string whole = joinLines(full.lines);
    // Line number of a block's first line. Hence firstLines(start(b) - 1) stops just before block
    // b, while firstLines(start(b) + k) keeps k + 1 of its lines.
    const auto start = [&](int block) { return full.at.start[static_cast<std::size_t>(block)]; };
    // The bytes of the first n lines, each with its line end.
    const auto firstLines = [&](int n) {
        // Needs n between 0 and the number of lines, as the iterators are not checked.
        return joinLines(std::vector<std::string>(full.lines.begin(), full.lines.begin() + n));
    };
    const int last = full.at.lines;
    // The rows of block 25 start at offset 219 with 7 lines each, so 219 + 10 = 229 stops at leg 4
    // of the second row. Taking 5 bytes off the whole removes the CR LF and three characters of
    // the last line. A lone minus sign with a line end is a damaged number, as tested above; as
    // the unended last line it has to be told as cut off instead.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"the header alone", firstLines(1), endsAfter(1, "före", "streckprocenten")},
        {"inside the stakes", firstLines(start(2) + 6), endsAfter(start(2) + 6, "mitt i", "streckprocenten")},
        {"before the start list", firstLines(start(8) - 1), endsAfter(start(8) - 1, "före", "startlistan")},
        {"inside the marks", firstLines(start(10) + 100), endsAfter(start(10) + 100, "mitt i", "markeringarna")},
        {"before the kept coupons", firstLines(start(14) - 1), endsAfter(start(14) - 1, "före", "kupongerna")},
        {"inside the kept coupons", firstLines(start(14) + 1), endsAfter(start(14) + 1, "mitt i", "kupongerna")},
        {"inside the reserves", firstLines(start(18) + 3), endsAfter(start(18) + 3, "mitt i", "reserverna")},
        {"before the price", firstLines(start(19) - 1), endsAfter(start(19) - 1, "före", "priset")},
        {"inside the start-number conditions", firstLines(start(21) + 200),
         endsAfter(start(21) + 200, "mitt i", "villkoren på startnummer")},
        {"inside the single rows", firstLines(start(25) + 219 + 10),
         endsAfter(start(25) + 219 + 10, "mitt i", "enkelraderna")},
        {"before the group conditions", firstLines(start(26) - 1), endsAfter(start(26) - 1, "före", "gruppvillkoren")},
        {"before the comments", firstLines(start(27) - 1), endsAfter(start(27) - 1, "före", "villkorens kommentarer")},
        {"inside the comments", firstLines(start(27) + 9),
         endsAfter(start(27) + 9, "mitt i", "villkorens kommentarer")},
        {"before the captions at the end", firstLines(start(28) - 1),
         endsAfter(start(28) - 1, "före", "fönstrens rubriker i slutet av filen")},
        {"with one caption of two", firstLines(last - 1),
         endsAfter(last - 1, "mitt i", "fönstrens rubriker i slutet av filen")},
        {"without the last line end", whole.substr(0, whole.size() - 2), unended(last)},
        {"inside the last line", whole.substr(0, whole.size() - 5), unended(last)},
        {"a number cut to its sign", firstLines(start(2) - 1) + "-", unended(start(2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = parseBytes(c.bytes);
        // Reports and goes on, where an ASSERT would end the test and leave the remaining cases
        // untried. Going on also keeps the missing refusal from being read below.
        if (!p.refusal) {
            ADD_FAILURE() << "taken as a whole system";
            continue;
        }
        EXPECT_FALSE(p.content);
        EXPECT_EQ(p.refusal->kind, SystemFileRefusal::Kind::CutOff);
        EXPECT_EQ(p.refusal->message(), c.message);
    }
    // Cut anywhere by bytes, it is cut off, told at the line it ends in or
    // the one after it.
    for (const double share : {0.1, 0.5, 0.9, 0.99, 0.999}) {
        SCOPED_TRACE(share);
        const std::size_t kept = static_cast<std::size_t>(static_cast<double>(whole.size()) * share);
        // Counts the line feeds kept, which is the number of lines that are there with their full
        // CR LF.
        const int lines = static_cast<int>(std::count(whole.begin(), whole.begin() + kept, '\n'));
        const auto p = parseBytes(whole.substr(0, kept));
        if (!p.refusal) {
            ADD_FAILURE() << "taken as a whole system";
            continue;
        }
        EXPECT_EQ(p.refusal->kind, SystemFileRefusal::Kind::CutOff) << p.refusal->message();
        // The second number is for a cut between CR and LF, since a CR alone ends a line too. In
        // "a\r\nb\r" one line feed is counted but two lines have ended, so the first missing line
        // is 3 = 1 + 2.
        EXPECT_TRUE(p.refusal->line == static_cast<std::size_t>(lines + 1) ||
                    p.refusal->line == static_cast<std::size_t>(lines + 2))
            << p.refusal->message();
    }
}

TEST(SystemFileParse, AFileEndsWithItsLastBlockAndNothingMayFollowIt)
{
    const RichFile f = richFile();
    // After the last block, empty or blank lines and an end-of-file byte
    // (Ctrl-Z) are no more lines; anything else is, even after them.
    const std::string whole = joinLines(f.lines);
    // The number of the first line after the last block, where the tail begins.
    const std::size_t next = static_cast<std::size_t>(f.at.lines + 1);
    // The refused line is the first one with something on it, so two empty lines before the x give
    // next + 2. The end-of-file byte closes the file: a line end may follow it, but a further line
    // is refused even when empty, and so is a second such byte.
    const struct {
        const char* what;
        std::string tail;
        std::size_t refusedAt;  // 0: accepted
    } cases[] = {
        {"nothing", "", 0},
        {"an empty line", "\r\n", 0},
        {"blank lines", "  \r\n\t\r\n \t", 0},
        {"an end-of-file byte", "\x1A", 0},
        {"empty lines and an end-of-file byte", "\r\n\r\n\x1A", 0},
        {"an end-of-file byte on its own line", "\x1A\r\n", 0},
        {"a word", "not a number\r\n", next},
        {"a word without a line end", "x", next},
        {"a word after empty lines", "\r\n\r\nx", next + 2},
        {"a line after the end-of-file byte", "\x1A\r\n0", next + 1},
        {"an empty line after the end-of-file byte", "\x1A\r\n\r\n", next + 1},
        {"a blank line after the end-of-file byte", "\x1A\r\n \t", next + 1},
        {"two end-of-file bytes", "\x1A\x1A", next},
        {"the whole file again", whole, next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = parseBytes(whole + c.tail);
        if (c.refusedAt == 0) {
            EXPECT_FALSE(p.refusal) << p.refusal->message();
            continue;
        }
        ASSERT_TRUE(p.refusal);
        EXPECT_FALSE(p.content);
        EXPECT_EQ(p.refusal->line, c.refusedAt);
        EXPECT_EQ(p.refusal->message(), std::string(TextSystemNotLoaded) + "\nRad " + std::to_string(c.refusedAt) +
                                            ": filen fortsätter efter sista blocket.");
    }
    // A CR alone ends the last line as any other, and the end-of-file byte
    // may close it in place of its line end.
    for (const std::string& end : {whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() - 2) + "\x1A"}) {
        // Both endings count as a finished last line, unlike the same text with nothing in place
        // of its line end, which is refused as cut off.
        const auto p = parseBytes(end);
        EXPECT_FALSE(p.refusal) << p.refusal->message();
    }
}

// Blank lines after the last block are no fault in themselves, so only the bound on the file's
// lines limits them.
TEST(SystemFileParse, BlankLinesAfterTheLastBlockCountAgainstTheFilesLineBound)
{
    // A system padded with blank lines loads while the whole file keeps to
    // the most lines a system file can have; beyond, as with 60 MiB of line
    // feeds, it is refused at the first line too many.
    const RichFile f = richFile();
    const std::string whole = joinLines(f.lines);
    const std::size_t room = SystemFileMaxLines - static_cast<std::size_t>(f.at.lines);
    // Each line feed is a line of its own, so the length of the tail is the number of lines added;
    // 60u << 20 makes 62,914,560 of them.
    const struct {
        const char* what;
        std::string tail;
        bool taken;
    } cases[] = {
        {"empty lines up to the bound", std::string(room, '\n'), true},
        {"one empty line more", std::string(room + 1, '\n'), false},
        {"60 MiB of line feeds", std::string(60u << 20, '\n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = parseBytes(whole + c.tail);
        if (c.taken) {
            EXPECT_FALSE(p.refusal) << p.refusal->message();
            continue;
        }
        ASSERT_TRUE(p.refusal);
        // The same line number is expected for one line too many and for millions, so the refusal
        // must come at the first line beyond the bound and not after counting them all.
        EXPECT_EQ(p.refusal->message(), std::string(TextSystemNotLoaded) + "\nRad " +
                                            std::to_string(SystemFileMaxLines + 1) + ": filen har fler än " +
                                            std::to_string(SystemFileMaxLines) + " rader.");
    }
}

TEST(SystemFileParse, LineLimitsAreCountedInCharacters)
{
    // 1,000 characters are taken, Swedish letters counting once each (two
    // bytes in UTF-8 after a byte-order mark, one in the code page).
    const std::string longest = std::string(997, 'x') + "åäö";
    for (const bool bom : {false, true}) {
        RichFile f = richFile();
        line(f, f.at.start[8] + 3) = longest;
        // 18 blanks and 3 letters make the 21 characters a composition cell may hold. The blanks
        // must also come back, as leading blanks belong to the text.
        line(f, f.at.start[13] + 4) = std::string(18, ' ') + "Nej";
        std::string bytes = joinLines(f.lines);
        if (bom) {
            std::string utf8;
            // Joined by hand because f.lines are already UTF-8, while joinLines gives the text in
            // the code page.
            for (const std::string& l : f.lines)
                utf8 += l + "\r\n";
            bytes = "\xEF\xBB\xBF" + utf8;
        }
        const auto p = parseBytes(bytes);
        ASSERT_FALSE(p.refusal) << bom << p.refusal->message();
        EXPECT_EQ(p.content->hastNamn[1][1], longest);
        EXPECT_EQ(p.content->abcLista[1][0], std::string(18, ' ') + "Nej");
    }
    RichFile f = richFile();
    // One blank more than above: 19 + 3 = 22 characters, far below the limit for a line, so it is
    // the cell's own limit that is met.
    line(f, f.at.start[13] + 4) = std::string(19, ' ') + "Nej";
    const auto p = parseLines(f.lines);
    ASSERT_TRUE(p.refusal);
    EXPECT_EQ(p.refusal->fault, "texten är längre än 21 tecken");
    // The cell is put right before the name is made too long, so that the file has one fault at a
    // time.
    line(f, f.at.start[13] + 4) = "x";
    line(f, f.at.start[8] + 3) = longest + "x";
    EXPECT_EQ(parseLines(f.lines).refusal->fault, "raden är längre än 1000 tecken");
}

// Start number 0 stands for no horse and is exempt from the rule that a number may occur just once
// within a leg; three labels get it here to show that.
TEST(SystemFileParse, ReserveLabelsWithoutAHorseAreTaken)
{
    // A label showing start number 0, in the labels and in the order, as
    // often as it stands; the slots stay an arrangement.
    RichFile f = richFile();
    // Leg 1 takes 47 lines: 15 labels of 3 lines each, which is 45, and two lines after them.
    const int leg2 = f.at.start[18] + 47;
    for (int p : {1, 4, 15}) {
        // A label's three lines are slot, number and order. For p = 4 they are leg2 + 9, + 10 and
        // + 11, and the last two are set to 0 while the slot stays.
        line(f, leg2 + 3 * (p - 1) + 1) = "0";
        line(f, leg2 + 3 * (p - 1) + 2) = "0";
    }
    const auto p = parseLines(f.lines);
    ASSERT_FALSE(p.refusal) << p.refusal->message();
    for (int k : {1, 4, 15}) {
        EXPECT_EQ(p.content->reservNr[2][k], 0) << k;
        EXPECT_EQ(p.content->reservOrdning[2][k], 0) << k;
    }
    // The label left alone keeps its number, and a label without a horse keeps its slot, so the
    // zeros did not spread.
    EXPECT_EQ(p.content->reservNr[2][2], 2);
    EXPECT_EQ(p.content->reservPlats[2][4], 4);
}

// The counterpart of the refusals: odd values that must load, each with the meaning it takes on in
// the content.
TEST(SystemFileParse, TakesWhatTheFormatGivesAMeaning)
{
    // Like Damage, but with a check of what the value became, as loading without a refusal would
    // not show that it was read as meant.
    struct Accept {
        const char* what;
        int line;
        int block;
        std::string value;
        std::function<bool(const SystemFileContent&)> check;
    };
    // Keywords are compared letter by letter, so "JA" is not "Ja" and simply means no. Long texts
    // are shortened and not refused: names and dates to 50 characters, comments to 40. Numbers
    // kept in one byte wrap modulo 256: -3 gives 253, -1 gives 255, 999 gives 999 - 3 * 256 = 231
    // and 300 gives 44.
    const std::vector<Accept> accepts = {
        {"any text in a stake text", 1, 2, "åäö -12 \u0081",
         [](const auto& c) { return c.streckText[1][1] == "åäö -12 \u0081"; }},
        {"any text as a horse's name", 3, 8, "", [](const auto& c) { return c.hastNamn[1][1].empty(); }},
        {"another word than Aktiv", 3, 5, "aktiv", [](const auto& c) { return !c.utdelningAktiv; }},
        {"another word than Ja", 2, 17, "JA", [](const auto& c) { return c.reservNyAvd[2] == 0; }},
        {"another word than JA", 0, 20, "Ja", [](const auto& c) { return !c.vlkStartnr; }},
        {"another word than 1 aktiv", 308, 26, "1 Aktiv", [](const auto& c) { return c.gruppvillkorAktiv[1] == 0; }},
        {"a key of any text", 6, 26, "A13", [](const auto& c) { return c.gruppvillkorMedlem[1][3] == 0; }},
        {"NN as a name", 0, 6, "NN", [](const auto& c) { return c.namn.empty(); }},
        {"a name above 50 characters", 0, 6, std::string(60, 'x'),
         [](const auto& c) { return c.namn == std::string(50, 'x'); }},
        {"a date of 1,000 characters", 1, 6, std::string(1000, 'x'),
         [](const auto& c) { return c.datum == std::string(50, 'x'); }},
        {"a comment of 1,000 characters", 3, 27, std::string(1000, 'x'),
         [](const auto& c) { return c.poangVillkorKommentar[2] == std::string(40, 'x'); }},
        {"a reserve label without a horse", 1, 18, "0", [](const auto& c) { return c.reservNr[1][1] == 0; }},
        {"a reserve order without a horse", 2, 18, "0", [](const auto& c) { return c.reservOrdning[1][1] == 0; }},
        {"a composition cell of 21 characters", 3, 13, std::string(21, 'x'),
         [](const auto& c) { return c.abcLista[0][2] == std::string(21, 'x'); }},
        {"any text as the placeholder", 1, 16, "abc", [](const auto&) { return true; }},
        {"any number as the reserved byte of the marks", 0, 10, "-3",
         [](const auto& c) { return c.rank[1].rad[0][0] == 253; }},
        {"any number in an unused hit entry", 101 + 5, 15, "-1",
         [](const auto& c) { return c.abcdVillkorTraff[0][1][5] == 255; }},
        {"any number as forbidden count of condition 0", 0, 16, "999",
         [](const auto& c) { return c.abcdVillkorForbjudet[0][0] == 231; }},
        {"any number in leg 0 of a start-number condition", 101 + 16, 21, "7",
         [](const auto& c) { return c.startnrVillkorMarkering[0][0][3] == 7; }},
        {"the lowest payout as any 32-bit number", 1, 5, "-2147483648",
         [](const auto& c) { return c.utdelningLagst == INT32_MIN; }},
        {"accepted rows as any 32-bit number", 6, 9, "2147483647",
         [](const auto& c) { return c.raderGodkanda == INT32_MAX; }},
        {"a saved composition number below 0", 126, 12, "-5", [](const auto& c) { return c.abcSparadeTal[7] == -5; }},
        {"a number group's highest count of 300", 420, 23, "300",
         [](const auto& c) { return c.ovrigaGruppHogst[1] == 44; }},
        {"a reserve mode outside 1 to 4", 0, 17, "77", [](const auto& c) { return c.reservLage == 77; }},
        {"leading zeros", 0, 2, "0035", [](const auto& c) { return c.streckProcent[1][1] == 35; }},
        {"minus zero", 2, 2, "-0", [](const auto& c) { return c.streckProcent[1][2] == 0; }},
        {"a comment of 0", 4, 27, "0", [](const auto& c) { return c.startNumberConditionComment[3].empty(); }},
        {"a seed code of any number", 0, 25, "-99", [](const auto& c) { return c.rattningskod == -99; }},
    };
    for (const Accept& a : accepts) {
        RichFile f = richFile();
        line(f, f.at.start[static_cast<std::size_t>(a.block)] + a.line) = a.value;
        const auto p = parseLines(f.lines);
        // Has to be fatal, since the check on the next line reads the content, which a refused
        // file does not have.
        ASSERT_FALSE(p.refusal) << a.what << ": " << p.refusal->message();
        EXPECT_TRUE(a.check(*p.content)) << a.what;
    }
}

TEST(SystemFileParse, ReaderRefusesAFileLargerThanTheLargestSystem)
{
    // A real file is needed here, as the limit is tested on the reader that opens a path and not
    // on bytes in memory.
    const std::string path = (std::filesystem::temp_directory_path() / "sitrel-too-large.V5").string();
    {
        // The inner block closes the stream, so the header is written out before the file is
        // resized. Opening with trunc clears what an earlier run may have left.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "V5 v9 ur\r\n";
    }
    // Grows the file to one byte above the limit without writing that much data; the added part
    // reads as zeros.
    std::filesystem::resize_file(path, SystemFileMaxBytes + 1);
    // The constructor itself must throw, before a line is asked for. EXPECT lets the test go on
    // after a failure, so the large file is still removed.
    EXPECT_THROW(platform::TextLineReader(path, SystemFileMaxBytes), platform::FileReadError);
    std::filesystem::remove(path);
}
