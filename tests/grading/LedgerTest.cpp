// The ledger file: its bytes, the read back, and the files it refuses.
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "grading/Ledger.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sitrel;

namespace {

// Gives each test a directory of its own: gtest builds a new fixture for every TEST_F, and
// QTemporaryDir removes the directory when the fixture goes. Files are written and read back here
// in binary mode, so the sizes checked below count both bytes of each CRLF on any platform.
class LedgerFile : public ::testing::Test {
protected:
    std::string path(const char* name) const { return platform::toStd(dir.path()) + "/" + name; }
    static std::string bytesOf(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void writeLines(const std::string& p, int count)
    {
        std::ofstream out(p, std::ios::binary);
        for (int i = 1; i <= count; ++i)
            out << "rad " << i << "\r\n";
    }
    QTemporaryDir dir;
};

TEST_F(LedgerFile, EmptyLedgerIsFiveHundredEmptyLines)
{
    const std::string p = path("tom.eko");
    writeLedgerFile(p, LedgerCells{});
    const std::string bytes = bytesOf(p);
    EXPECT_EQ(bytes.size(), 1000u);
    std::string expected;
    for (int i = 0; i < 500; ++i)
        expected += "\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(readLedgerFile(p), LedgerCells{});
}

TEST_F(LedgerFile, CellsGoRowByRowAndLoadBackInPlace)
{
    LedgerCells cells;
    cells[ledgerIndex(1, 1)] = "2024-05-01";
    cells[ledgerIndex(1, 2)] = "100";
    cells[ledgerIndex(3, 5)] = "note";
    const std::string p = path("bok.eko");
    writeLedgerFile(p, cells);
    const std::string bytes = bytesOf(p);
    // 500 line ends of 2 bytes, plus 10 for the date, 3 for 100 and 4 for note.
    EXPECT_EQ(bytes.size(), 1017u);
    EXPECT_EQ(bytes.substr(0, 17), "2024-05-01\r\n100\r\n");
    // Row 3, column 5 is line 15.
    std::size_t at = 0;
    for (int i = 0; i < 14; ++i)
        at = bytes.find("\r\n", at) + 2;
    EXPECT_EQ(bytes.substr(at, 6), "note\r\n");
    EXPECT_EQ(readLedgerFile(p), cells);
}

TEST_F(LedgerFile, SwedishLettersAreStoredInTheCodePage)
{
    LedgerCells cells;
    cells[ledgerIndex(100, 5)] = "Vinst på Åby, 1 000 kr";
    const std::string p = path("a.eko");
    writeLedgerFile(p, cells);
    // The text has 22 characters; in UTF-8 it would take 24 bytes, two each for å and Å.
    EXPECT_EQ(bytesOf(p).size(), 1000u + 22u);  // one byte per letter
    EXPECT_EQ(readLedgerFile(p), cells);
}

TEST_F(LedgerFile, LongFileLoadsItsFirstFiveHundredLines)
{
    const std::string p = path("lang.eko");
    writeLines(p, 600);
    const LedgerCells cells = readLedgerFile(p);
    EXPECT_EQ(cells[0], "rad 1");
    EXPECT_EQ(cells[ledgerIndex(100, 5)], "rad 500");
}

TEST_F(LedgerFile, ShortFileIsRefusedWithItsLineCount)
{
    const std::string p = path("kort.eko");
    writeLines(p, 499);
    try {
        readLedgerFile(p);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "a file of 499 lines was read";
    } catch (const platform::FileReadError& e) {
        EXPECT_EQ(e.text(), "Filen " + p + " kunde inte läsas. Den har 499 rader, men en ekonomifil har 500.");
    }
}

TEST_F(LedgerFile, OversizedFileIsRefusedBeforeItIsRead)
{
    const std::string p = path("stor.eko");
    // resize_file needs a file that exists: the temporary ofstream creates it and the comma hands
    // p on. The size is one byte over the limit.
    std::filesystem::resize_file((std::ofstream(p), p), LedgerMaxBytes + 1);
    EXPECT_THROW(readLedgerFile(p), platform::FileReadError);
}

TEST(LedgerCell, LineBreaksAreDroppedAndEmptyRowsFound)
{
    EXPECT_EQ(ledgerCellText("a\r\nb\rc\nd"), "abcd");
    LedgerCells cells;
    cells[0] = "x\ny";  // a cell set around the rule is still written as one line
    EXPECT_EQ(ledgerFileLines(cells)[0], "xy");
    // Rows count from 1, so cells[0] belongs to row 1 and row 2 is untouched.
    EXPECT_TRUE(ledgerRowEmpty(cells, 2));
    EXPECT_FALSE(ledgerRowEmpty(cells, 1));
}

}  // namespace
