// The start-list window's files and texts without windows: the own-order
// file, the points beside the start list, the comment window's font file,
// the spreadsheet export and the per-leg windows' texts.
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "startlists/CommentFile.h"
#include "startlists/ListPoints.h"
#include "startlists/OwnOrderFile.h"
#include "startlists/StartListOrder.h"
#include "startlists/StartListTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace sitrel;

using sitrel::test::fileBytes;
using sitrel::test::tempPath;

namespace {

// Leg 1 = 2,4,3,1,5..15, leg 2 = 3,2,1,4..15, legs 3..7 the identity.
void setExampleOrder()
{
    // Start from the identity in each leg, so that after the two short loops below only leg 1
    // places 1 to 4 and leg 2 places 1 to 3 differ, and each leg stays an arrangement of 1 to 15,
    // which the reader demands.
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            EgenOrdning[L][p] = p;
    const int leg1[] = {2, 4, 3, 1};
    const int leg2[] = {3, 2, 1};
    for (int p = 0; p < 4; ++p)
        EgenOrdning[1][p + 1] = leg1[p];
    for (int p = 0; p < 3; ++p)
        EgenOrdning[2][p + 1] = leg2[p];
}

std::vector<std::string> identityLines()
{
    std::vector<std::string> lines;
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            lines.push_back(std::to_string(p));
    return lines;
}

// The functions under test work on global tables, so what one test leaves behind would reach the
// next; SetUp fills them anew for each test.
class StartListFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialiseTables();
        resetStartListWindowState();
        createStartListTables();
    }
};

TEST_F(StartListFiles, OwnOrderWritesTheExample357ByteFileAndReadsItBack)
{
    setExampleOrder();
    const std::string path = tempPath("example.odg");
    platform::writeTextLines(path, ownOrderFileLines());
    const std::string bytes = fileBytes(path);
    // Each leg has nine one-digit and six two-digit numbers, each followed by CR LF: 9 * 3 + 6 * 4
    // = 51 bytes, times 7 legs is 357.
    ASSERT_EQ(bytes.size(), 357u);
    EXPECT_EQ(bytes.substr(0, 12), "2\r\n4\r\n3\r\n1\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "14\r\n15\r\n");

    // Without this reset the checks below would pass even if nothing were read, because the
    // example order would still be in the table.
    createStartListTables();  // identity again
    applyOwnOrder(readOwnOrderFile(path));
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(EgenOrdning[1][p], (std::vector<int>{2, 4, 3, 1})[p - 1]);
    EXPECT_EQ(EgenOrdning[2][1], 3);
    EXPECT_EQ(EgenOrdning[2][3], 1);
    // Applying the file fills the saved copy too, not just the order on screen.
    EXPECT_EQ(EgenOrdningSparad[1][1], 2);
    EXPECT_EQ(Lordning, "egen");
    EXPECT_EQ(EgenOrdningVisas, 1);
    EXPECT_EQ(EgenOrdningLast, 1);
    EXPECT_EQ(EgenOrdningAktiv, 0) << "reading does not switch own-order mode on";

    // Written again, the same bytes.
    platform::writeTextLines(path, ownOrderFileLines());
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST_F(StartListFiles, OwnOrderIgnoresLinesAfterTheLast)
{
    std::vector<std::string> lines = identityLines();
    for (int i = 0; i < 5; ++i)
        lines.push_back("abc");
    // The list now has 110 lines. "abc" would be refused within the first 105, so the read
    // succeeds only because later lines are not parsed.
    const OwnOrder o = readOwnOrderLines(lines);
    EXPECT_EQ(o.place[7][15], 15);
}

TEST_F(StartListFiles, OwnOrderRefusesAnythingButAnArrangementOfEachLeg)
{
    struct Case {
        const char* what;
        int line;  // 0: the file is cut to 104 lines
        const char* text;
        // Counted from 1. For the file cut short it is the first line that is absent, 105.
        int failingLine;
    };
    // Each row spoils one line of a valid file. 257 is there because it would turn into 1 if it
    // were cut to a byte before the range check.
    const Case cases[] = {
        {"104 lines", 0, "", 105},    {"not a number", 40, "abc", 40},
        {"a duplicate", 17, "1", 17},  // leg 2 place 2 repeats place 1's 1
        {"above 15", 90, "16", 90},   {"257 (1 in its low byte)", 3, "257", 3},
        {"zero", 1, "0", 1},          {"a blank after the number", 5, "5 ", 5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = identityLines();
        if (c.line == 0)
            lines.pop_back();
        else
            lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        // A plain EXPECT_THROW could not look at the exception, and the line number it carries is
        // the point here; ADD_FAILURE is reached only if nothing was thrown.
        try {
            readOwnOrderLines(lines);
            ADD_FAILURE() << c.what << " was read";
        } catch (const OwnOrderFileError& e) {
            EXPECT_EQ(e.line(), c.failingLine) << c.what;
            EXPECT_FALSE(e.text().empty());
        }
    }
}

TEST_F(StartListFiles, OwnOrderFileLargerThanTheFormatIsRefused)
{
    const std::string path = tempPath("big.odg");
    std::vector<std::string> lines = identityLines();
    // The first 105 lines stay valid and surplus lines are ignored by the line reader, so only the
    // size can cause the refusal. It shows in the type too: FileReadError, not OwnOrderFileError.
    lines.resize(10000, "1");  // 30 kB
    platform::writeTextLines(path, lines);
    EXPECT_THROW(readOwnOrderFile(path), platform::FileReadError);
}

std::vector<std::string> pointsLines(int base)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 105; ++i)
        lines.push_back(std::to_string((base + i) % 101));
    // Sum and product lines the start list does not read, even when odd.
    for (const char* s : {"500", "0", "1E14", "0", "x", "y", "1", "1"})
        lines.emplace_back(s);
    lines.emplace_back("Min kommentar");
    return lines;
}

TEST_F(StartListFiles, ListPointsReadsPointsAndCommentOnly)
{
    const ListPoints p = readListPointsLines(pointsLines(0));
    EXPECT_EQ(p.points[1][1], 1);
    EXPECT_EQ(p.points[7][15], 105 % 101);
    EXPECT_EQ(p.comment, "Min kommentar");
    applyListPoints(p);
    EXPECT_EQ(DataPoang[2][3], 18);
    EXPECT_EQ(PoangFilInlast, 1);
}

TEST_F(StartListFiles, ListPointsRefusesShortFilesAndBadPoints)
{
    std::vector<std::string> shortFile = pointsLines(0);
    // Drops the comment line; a file with its points complete is still refused without it.
    shortFile.pop_back();
    EXPECT_THROW(readListPointsLines(shortFile), PointsFileError);
    // Text, one above the highest point, one below the lowest, and an empty line, which must not
    // pass as 0.
    for (const char* bad : {"abc", "101", "-1", ""}) {
        std::vector<std::string> lines = pointsLines(0);
        lines[49] = bad;
        try {
            readListPointsLines(lines);
            ADD_FAILURE() << bad;
        } catch (const PointsFileError& e) {
            EXPECT_EQ(e.rad(), 50) << bad;
        }
    }
}

TEST_F(StartListFiles, CommentSettingsReadAsWritten)
{
    struct Case {
        const char* bytes;
        CommentFont expected;
        bool ok;
    };
    // Underline is set so that a style kept from the start font can be told from one that was
    // read.
    CommentFont start;  // Arial 8, no style
    start.underline = true;
    // With "x" for the size, reading fails, the size becomes 10 rather than the start's 8, and the
    // later style lines have no effect. A file ending after "Fet" keeps the bold but also falls
    // back to 10. A size of 400 is no failure: it is held to CommentMaxPoints.
    const Case cases[] = {
        {"Verdana\r\n12\r\nejFet\r\nKursiv\r\nejUnderstruken\r\nGenomstruken\r\n",
         {"Verdana", 12, false, true, false, true},
         true},
        {"Verdana\r\nx\r\nFet\r\nKursiv\r\n", {"Verdana", 10, false, false, true, false}, false},
        {"Times\r\n14\r\nFet\r\n", {"Times", 10, true, false, false, false}, false},
        {"", {"Arial", 10, false, false, true, false}, false},
        {"Times\r\n400\r\nFet\r\nKursiv\r\nUnderstruken\r\nGenomstruken\r\n",
         {"Times", CommentMaxPoints, true, true, true, true},
         true},
    };
    for (const Case& c : cases) {
        const CommentSettingsRead r = readCommentSettings(c.bytes, start);
        EXPECT_EQ(r.ok, c.ok) << c.bytes;
        EXPECT_EQ(r.font, c.expected) << c.bytes;
    }
    // What is written reads back.
    const CommentFont font{"Courier New", 11, true, false, true, false};
    std::string bytes;
    for (const std::string& l : commentSettingsLines(font))
        bytes += l + "\r\n";
    const CommentSettingsRead again = readCommentSettings(bytes, start);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.font, font);
}

TEST_F(StartListFiles, CommentSettingsMissingFileKeepsTheFont)
{
    const std::string folder = tempPath("nokmo/");
    std::filesystem::create_directories(folder);
    CommentFont start;
    start.points = 14;
    const CommentSettingsLoad load = loadCommentSettings(folder, start);
    EXPECT_FALSE(load.found);
    // With no file the size stays 14; the fallback to 10 belongs to a file that exists but cannot
    // be read fully, as the second half shows.
    EXPECT_EQ(load.settings.font, start);
    platform::writeTextLines(folder + KommentarInstNamn, {"Arial", "x"});
    const CommentSettingsLoad broken = loadCommentSettings(folder, start);
    EXPECT_TRUE(broken.found);
    EXPECT_EQ(broken.settings.font.points, 10);
}

TEST_F(StartListFiles, CsvQuotesEveryCellAndDoublesQuotes)
{
    StartlistaRubrik = "Solvalla lördag";
    // With no fetch time the second line still keeps its word and the blank after it.
    HamtadTid.clear();
    PropRader[1][1] = "Lopp 3 Tävling 2140 m";
    // Only numbers 1 and 3 have horses, so number 2 must get no row.
    HastFinns[1][1] = 1;
    HastNamn[1][1] = "1 Häst \"Blixten\"";
    StreckProcent[1][1] = 12;
    OddsTal[1][1] = 450;
    HastFinns[1][3] = 1;
    HastNamn[1][3] = "3 Tredje";
    StartStruken[1][3] = 1;
    DataPoang[1][3] = 7;
    const std::vector<std::string> lines = startListCsvLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\"\",\"Solvalla lördag\"");
    EXPECT_EQ(lines[1], "\"\",\"Hämtad \"");
    // The heading is cut to ten characters, not bytes: "Lopp 3 Täv" counts "ä" as one although it
    // takes two bytes in UTF-8.
    EXPECT_EQ(lines[2], "\"\",\"Lopp 3 Täv\",\"Streck\",\"Odds\",\"Poäng\",\"Strukna\"");
    EXPECT_EQ(lines[3], "\"1\",\"1 Häst \"\"Blixten\"\"\",\"12\",\"450\",\"0\",\"\"");
    // A scratched horse keeps its row and has its start number repeated in the last column.
    EXPECT_EQ(lines[4], "\"3\",\"3 Tredje\",\"0\",\"0\",\"7\",\"3\"");
    EXPECT_EQ(lines[5], "\"\"");
    // Legs 6 and 7 hold no horses: their heading and closing line alone.
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 4], "\"\",\"\"");
    EXPECT_EQ(lines[n - 3], "\"\"");
    EXPECT_EQ(lines[n - 2], "\"\",\"\"");
    EXPECT_EQ(lines[n - 1], "\"\"");

    // On disk: code page bytes, "ä" as 0xE4.
    const std::string path = tempPath("lista.csv");
    platform::writeTextLines(path, lines);
    const std::string bytes = fileBytes(path);
    // The escape ends after E4 because "m" is no hex digit.
    EXPECT_NE(bytes.find("\"\",\"H\xE4mtad \"\r\n"), std::string::npos);
}

TEST_F(StartListFiles, PopupStr100RoundsHalvesToEven)
{
    struct Case {
        std::vector<int> stakes;
        std::vector<std::string> expected;
    };
    // 1 of 8 is 12.5 and goes down to 12, while 7 of 8 is 87.5 and goes up to 88: both halves go
    // to the even neighbour.
    const Case cases[] = {
        {{1, 7}, {"12 %", "88 %"}},
        {{20, 20, 40}, {"25 %", "25 %", "50 %"}},
        {{0, 10}, {"0 %", "100 %"}},
    };
    for (const Case& c : cases) {
        // Clears the former case, whose third stake would otherwise enter the next sum.
        initialiseTables();
        for (std::size_t i = 0; i < c.stakes.size(); ++i) {
            StreckProcent[3][i + 1] = c.stakes[i];
            HastNamn[3][i + 1] = "Häst";
        }
        const std::vector<std::string> texts = popupStr100Texts(3);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(texts[i + 1], c.expected[i]);
        for (std::size_t n = c.expected.size() + 1; n <= 15; ++n)
            EXPECT_EQ(texts[n], "") << n;
    }
    initialiseTables();
    // A horse but a stake sum of zero: there is nothing to divide by, so the text is empty and not
    // "0 %".
    HastNamn[3][1] = "Häst";
    EXPECT_EQ(popupStr100Texts(3)[1], "") << "no stakes: the column stays empty";
}

TEST_F(StartListFiles, PopupTextsDoNotRepeatNumberOrPercent)
{
    HastNamn[2][7] = "7 Stjärnan";
    HastNamn[2][8] = "Från text-tv";
    // Begins with the digit 1 but not with the number 1, so the start number must still be put in
    // front.
    HastNamn[2][1] = "10 Fel nummer";
    StreckText[2][7] = "12%";
    StreckText[2][8] = "12";
    EXPECT_EQ(popupNameText(2, 7), "7 Stjärnan  ");
    EXPECT_EQ(popupNameText(2, 8), "8 Från text-tv  ");
    EXPECT_EQ(popupNameText(2, 1), "1 10 Fel nummer  ");
    EXPECT_EQ(popupNameText(2, 9), "9   ");
    EXPECT_EQ(popupStakeText(2, 7), "12%");
    EXPECT_EQ(popupStakeText(2, 8), "12 %");
    EXPECT_EQ(popupStakeText(2, 9), "");
}

TEST_F(StartListFiles, PrintStr100HasAFloorOfOne)
{
    StreckProcent[4][1] = 0;
    EXPECT_EQ(printStr100(4, 1), 1) << "a leg without stakes";
    StreckProcent[4][2] = 100;
    // The popup gives "0 %" for such a share; the printout raises it to 1.
    EXPECT_EQ(printStr100(4, 1), 1) << "no stake in a leg summing to 100";
    EXPECT_EQ(printStr100(4, 2), 100);
}

}  // namespace
