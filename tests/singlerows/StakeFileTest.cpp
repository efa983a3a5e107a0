// The stake file "OS.txt" as the second single-row window reads it.
#include "platform/saves/TextFile.h"
#include "singlerows/StakeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace sitrel;

namespace {

using Lines = std::vector<std::string>;

// The padding makes the value start at character 5 for both one-digit and two-digit start numbers,
// which is where the reader expects it.
std::string horse(int nr, int value) { return std::to_string(nr) + (nr < 10 ? "   " : "  ") + std::to_string(value); }

// Heading, stamp, empty line, then six blocks of `count` horses with value
// 10 * leg + start number, each closed by an empty line.
Lines stakeFile(int count = 15)
{
    Lines l = {"Testbanan lördag  2024-05-04", "12.30", ""};
    // Horse 3 of leg 2 gets 23, so a value read into the wrong leg or place shows at once.
    for (int L = 1; L <= 6; ++L) {
        for (int nr = 1; nr <= count; ++nr)
            l.push_back(horse(nr, (10 * L + nr) % 101));
        l.push_back("");
    }
    return l;
}

}  // namespace

// Nine horses per leg: places 10 to 15 must read as 0, and the next leg must start right after the
// empty line. The seventh block has two horses and no closing line, which is accepted there.
TEST(StakeFile, WrittenFileGivesHeadingAndValuesByPosition)
{
    Lines l = stakeFile(9);
    l.push_back(horse(1, 7));  // a seventh block
    l.push_back(horse(2, 8));
    const auto r = readStakeFileLines(l);
    ASSERT_EQ(r.outcome, StakeFileOutcome::Read);
    // The heading is the first line up to its blank, then a comma and the second line; the day and
    // date are dropped.
    EXPECT_EQ(r.content.heading, "Testbanan, 12.30");
    for (int L = 1; L <= 6; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            EXPECT_EQ(r.content.chance[L][nr], nr <= 9 ? 10 * L + nr : 0) << L << " " << nr;
    EXPECT_EQ(r.content.chance[7][1], 7);
    EXPECT_EQ(r.content.chance[7][2], 8);
    EXPECT_EQ(r.content.chance[7][3], 0);
}

// Each case changes one thing in a good file. Index 3 is the first horse of leg 1, after heading,
// stamp and empty line.
TEST(StakeFile, Cases)
{
    struct Case {
        const char* name;
        Lines lines;
        bool read;
        int leg, nr, value;  // one value to look at when read
    };
    Lines fifteen = stakeFile(15);
    Lines fifteenOddEnd = stakeFile(15);
    // Horses 1 to 15 take indexes 3 to 17, so this is index 18.
    fifteenOddEnd[3 + 15] = "whatever";  // the line after the fifteenth is passed as the block's end
    Lines endsInside = stakeFile(9);
    endsInside.resize(3 + 16 * 2 + 5);  // five horses of block 3, no closing line
    Lines blankAt5 = stakeFile(9);
    // One blank too many moves the value to character 6.
    blankAt5[4] = "2    5";
    Lines hundred = stakeFile(9);
    hundred[3] = "1   100";
    Lines aboveHundred = stakeFile(9);
    // 100 is the highest value taken; one more makes the whole file unreadable.
    aboveHundred[3] = "1   101";
    Lines oneDigit = stakeFile(9);
    oneDigit[3] = "1   7";
    Lines short4 = stakeFile(9);
    short4[3] = "1  ";
    Lines skipped = stakeFile(9);
    // Horse 4 moves up to the third place, so chance[1][3] becomes 14: the printed start number is
    // not used for placing.
    skipped.erase(skipped.begin() + 3 + 2);  // start number 3 of leg 1 left out
    Lines noBlank = stakeFile(9);
    noBlank[0] = "Testbanan";
    Lines leadingBlank = stakeFile(9);
    // A blank in first place does not end the name, and it stays in the heading.
    leadingBlank[0] = " Testbanan lördag";
    Lines emptyFirst = stakeFile(9);
    emptyFirst[0] = "";
    Lines afterSix = stakeFile(9);
    Lines seventhLong = stakeFile(9);
    for (int k = 1; k <= 17; ++k)
        seventhLong.push_back(k == 16 ? "x" : horse(k, k));
    // For a readable case the last three numbers are leg, place and expected value, such as 2, 1,
    // 21 for 10 * 2 + 1. Unreadable cases leave them at 0.
    const std::vector<Case> cases = {
        {"block of fewer than 15 lines", stakeFile(9), true, 2, 10, 0},
        {"block of fewer than 15 lines, next block starts after its empty line", stakeFile(9), true, 2, 1, 21},
        {"exactly 15 lines", fifteen, true, 6, 15, 75},
        {"exactly 15 lines, the end line not looked at", fifteenOddEnd, true, 2, 1, 21},
        {"file ending after block 6", afterSix, true, 7, 1, 0},
        {"file ending inside a block", endsInside, false, 0, 0, 0},
        {"blank at character 5", blankAt5, false, 0, 0, 0},
        {"value 100", hundred, true, 1, 1, 100},
        {"value above 100", aboveHundred, false, 0, 0, 0},
        {"one digit", oneDigit, true, 1, 1, 7},
        {"line shorter than five characters", short4, false, 0, 0, 0},
        {"values go by position", skipped, true, 1, 3, 14},
        {"empty first line", emptyFirst, false, 0, 0, 0},
        {"only two lines", Lines{"Bana x", "12.30"}, false, 0, 0, 0},
        {"seventh block read up to 15 lines", seventhLong, true, 7, 15, 15},
    };
    for (const auto& c : cases) {
        const auto r = readStakeFileLines(c.lines);
        if (!c.read) {
            // Whatever the cause, the player gets the same message.
            EXPECT_EQ(r.outcome, StakeFileOutcome::Unreadable) << c.name;
            EXPECT_EQ(r.message, "Filen kunde inte läsas in.") << c.name;
            continue;
        }
        ASSERT_EQ(r.outcome, StakeFileOutcome::Read) << c.name;
        EXPECT_EQ(r.content.chance[c.leg][c.nr], c.value) << c.name;
    }
    // Without a blank the whole first line is used as the name.
    EXPECT_EQ(readStakeFileLines(noBlank).content.heading, "Testbanan, 12.30");
    EXPECT_EQ(readStakeFileLines(leadingBlank).content.heading, " Testbanan, 12.30");
}

// Goes through real files, so it also covers what readStakeFileLines never sees: a missing file,
// the size limit and the character coding.
TEST(StakeFile, MissingOversizedAndReadFiles)
{
    const std::string dir = sitrel::test::testTempDir() + "/stakes/";
    // Only the directory is made, so the first read finds no file and answers Missing, not
    // Unreadable.
    std::filesystem::create_directories(dir);
    auto r = readStakeFile(dir + "OS.txt");
    EXPECT_EQ(r.outcome, StakeFileOutcome::Missing);
    EXPECT_EQ(r.message, "Filen finns ej.");

    platform::writeTextLines(dir + "OS.txt", stakeFile(9));
    r = readStakeFile(dir + "OS.txt");
    ASSERT_EQ(r.outcome, StakeFileOutcome::Read);
    EXPECT_EQ(r.content.heading, "Testbanan, 12.30");  // "ö" read back from the code page
    EXPECT_EQ(r.content.chance[3][4], 34);

    // One byte above the limit. The unnamed stream is closed at the end of the statement, so the
    // file is complete before it is read.
    std::ofstream(dir + "big.txt") << std::string(StakeFileMaxBytes + 1, '1');
    r = readStakeFile(dir + "big.txt");
    EXPECT_EQ(r.outcome, StakeFileOutcome::Unreadable);
    EXPECT_EQ(r.message, "Filen kunde inte läsas in.");
}
