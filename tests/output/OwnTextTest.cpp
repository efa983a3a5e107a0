// The own-text files in the data folder: what "Spara" writes and what
// "Läs in" gives back, its fallbacks included.
#include "platform/saves/TextFile.h"
#include "output/OwnText.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sitrel;
using namespace sitrel::test;

namespace {

using Lines = std::vector<std::string>;

// Checks how the own text and its settings are saved to and read from two files in a folder, and
// what is returned when either cannot be used. Most tests write one or both files byte by byte,
// call load(), and inspect the font, width and lines that come back. The settings file holds seven
// lines: font name, size, four style words and the column width; the text file holds the text
// itself. Size and line bounds apply to saving as well as loading, so that whatever is accepted
// can be read again. The comments on conditions are tested apart from the files, on the global
// tables.
class OwnText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash at the end is needed because file names are appended directly to the folder.
        folder = testTempDir() + "/owntext/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    void writeSettings(const std::string& bytes)
    {
        // Binary mode keeps the CR LF of the test data exactly as given on any platform.
        std::ofstream(folder + EgenTextInstNamn, std::ios::binary) << bytes;
    }

    // The current font and the width 285 are what the result falls back on for settings that could
    // not be read. The limits are the narrowest and widest column allowed.
    OwnTextLoad load() { return loadOwnText(folder, current, 285, limits); }

    std::string folder;
    OwnTextFont current;  // MS Sans Serif, 8 points
    OwnTextLimits limits{145, 600};
};

TEST_F(OwnText, SaveAndLoadBack)
{
    OwnTextFont f;
    f.name = "Liberation Sans";
    f.points = 12;
    f.bold = true;
    f.italic = true;
    saveOwnText(folder, f, 300, {"Första raden", "", "andra å ä ö"});
    // A style that is off is written as its word with "ej" in front, so the file has seven lines
    // whatever the font.
    EXPECT_EQ(fileBytes(folder + "inst1.mmo"),
              "Liberation Sans\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n300\r\n");
    // The text goes out in the one-byte code page, without a byte-order mark: ö is the single byte
    // F6. An empty line is kept as a bare CR LF.
    EXPECT_EQ(fileBytes(folder + "inst2.mmo"), "F\xF6rsta raden\r\n\r\nandra \xE5 \xE4 \xF6\r\n");

    const OwnTextLoad l = load();
    EXPECT_TRUE(l.settingsFound);
    EXPECT_TRUE(l.settings.ok);
    EXPECT_EQ(l.settings.font, f);
    EXPECT_TRUE(l.settings.widthRead);
    EXPECT_EQ(l.settings.memoWidth, 300);
    EXPECT_EQ(l.lines, (Lines{"Första raden", "", "andra å ä ö"}));
}

TEST_F(OwnText, StylesAreComparedExactly)
{
    // "fet" differs in case and "Genomstruken " has a space at the end, so neither counts as its
    // style. An unknown style word just means off; the read still succeeds.
    writeSettings("Arial\r\n9\r\nfet\r\nKursiv\r\nUnderstruken\r\nGenomstruken \r\n200\r\n");
    std::ofstream(folder + EgenTextFilNamn, std::ios::binary) << "x\r\n";
    current.bold = true;  // cleared before the file's styles are set
    const OwnTextLoad l = load();
    EXPECT_TRUE(l.settings.ok);
    EXPECT_FALSE(l.settings.font.bold);
    EXPECT_TRUE(l.settings.font.italic);
    EXPECT_TRUE(l.settings.font.underline);
    EXPECT_FALSE(l.settings.font.strikeOut);
    EXPECT_EQ(l.settings.font.points, 9);
    EXPECT_EQ(l.lines, (Lines{"x"}));
}

TEST_F(OwnText, FailuresFallBackToSizeTen)
{
    // Each file stops being readable at a different point. What was read before that point is
    // kept, the rest comes from the caller, and the size ends at 10 even where a valid 12 had been
    // read.
    const struct {
        const char* file;
        const char* name;
        bool widthRead;
        int width;
    } cases[] = {
        // Two lines: name and size read, then the size falls back.
        {"Arial\r\n12\r\n", "Arial", false, 285},
        {"Courier\r\ntolv\r\nFet\r\n", "Courier", false, 285},
        {"Courier\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\nbred\r\n", "Courier", false, 285},
        {"", "MS Sans Serif", false, 285},
        // Every setting read, but "inst2.mmo" is missing.
        {"Courier\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n200\r\n", "Courier", true, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeSettings(c.file);
        const OwnTextLoad l = load();
        EXPECT_TRUE(l.settingsFound);
        EXPECT_FALSE(l.settings.ok);
        EXPECT_EQ(l.settings.font.name, c.name);
        EXPECT_EQ(l.settings.font.points, 10);
        EXPECT_EQ(l.settings.widthRead, c.widthRead);
        EXPECT_EQ(l.settings.memoWidth, c.width);
        EXPECT_TRUE(l.lines.empty());
    }
}

TEST_F(OwnText, WithoutSettingsFileNothingIsRead)
{
    std::ofstream(folder + EgenTextFilNamn, std::ios::binary) << "kvar\r\n";
    const OwnTextLoad l = load();
    EXPECT_FALSE(l.settingsFound);
    // Unlike the failures above, this leaves the font wholly as it was: the size is not set to 10.
    // The text file exists but is not read without its settings.
    EXPECT_EQ(l.settings.font, current);
    EXPECT_EQ(l.settings.memoWidth, 285);
    EXPECT_TRUE(l.lines.empty());
}

TEST_F(OwnText, FilesLiveInTheGivenFolderOnly)
{
    // A settings file in the current directory is not the block's.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::filesystem::create_directories("annan");
    const OwnTextLoad l = loadOwnText(folder + "annan/", current, 285, limits);
    saveOwnText(folder + "annan/", current, 285, {"a"});
    // A decoy in the current directory. Had it been read, the name would be Arial, and its two
    // lines would make the read fail; the checks below expect the opposite.
    writeSettings("Arial\r\n12\r\n");
    const OwnTextLoad again = loadOwnText(folder + "annan/", current, 285, limits);
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before other tests run.
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(l.settingsFound);
    EXPECT_TRUE(again.settings.ok);
    EXPECT_EQ(again.settings.font.name, "MS Sans Serif");
    EXPECT_TRUE(std::filesystem::exists(folder + "annan/inst1.mmo"));
}

TEST_F(OwnText, ValuesAreKeptWithinTheWindowsLimits)
{
    // Sizes are brought into 6 to 72 and widths into 145 to 600, and the limits themselves pass
    // unchanged. So "500" gives 72 and "-20" gives 145. A space in front of a number is accepted,
    // and the extreme int values are clamped like any others.
    const struct {
        const char* size;
        const char* width;
        int points;
        int memoWidth;
    } cases[] = {{"0", "0", 6, 145},
                 {"-4", "-20", 6, 145},
                 {"500", "99999", 72, 600},
                 {"72", "600", 72, 600},
                 {"6", "145", 6, 145},
                 {" 11", " 250", 11, 250},
                 {"2147483647", "-2147483648", 72, 145}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.width);
        const OwnTextSettingsRead r =
            readOwnTextSettings(std::string("Arial\r\n") + c.size +
                                    "\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n" + c.width,
                                current, 285, limits);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.font.points, c.points);
        EXPECT_EQ(r.memoWidth, c.memoWidth);
    }
    // The file ends after the size, so the read as a whole falls back, but the name is still
    // taken, cut to its longest allowed length.
    const OwnTextSettingsRead longName = readOwnTextSettings(std::string(200, 'x') + "\r\n8", current, 285, limits);
    EXPECT_EQ(longName.font.name, std::string(OwnTextMaxNameChars, 'x'));
}

TEST_F(OwnText, DamagedSettingsFileIsRefused)
{
    // Larger than seven such lines can be: nothing of it is taken.
    writeSettings("Arial\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n200\r\n" +
                  std::string(OwnTextMaxSettingsBytes, 'x'));
    std::ofstream(folder + EgenTextFilNamn, std::ios::binary) << "text\r\n";
    const OwnTextLoad l = load();
    EXPECT_TRUE(l.settingsFound);
    EXPECT_FALSE(l.settings.ok);
    // The first seven lines are valid by themselves, yet not even the name is taken. This differs
    // from a file that breaks off partway, whose readable beginning is kept.
    EXPECT_EQ(l.settings.font.name, "MS Sans Serif");
    EXPECT_FALSE(l.settings.font.bold);
    EXPECT_EQ(l.settings.font.points, 10);
    EXPECT_FALSE(l.settings.widthRead);
    EXPECT_TRUE(l.lines.empty());
}

TEST_F(OwnText, ConditionComments)
{
    initialiseTables();
    EXPECT_EQ(conditionCommentsText(), "");
    StartnrVillkorKommentar[3] = "Favoriter";
    StartnrVillkorKommentar[7] = "Skrällar";
    // Each comment is written as its index, a colon, the text and three spaces. Empty entries are
    // skipped, and a heading appears just when its table has some comment, as the last check shows
    // for the first table.
    EXPECT_EQ(conditionCommentsText(), "Villkor på startnr.  3:Favoriter   7:Skrällar   ");
    PoangVillkorKommentar[1] = "Poäng";
    EXPECT_EQ(conditionCommentsText(),
              "Villkor på startnr.  3:Favoriter   7:Skrällar   Villkor på chans/poäng.  1:Poäng   ");
    StartnrVillkorKommentar[3].clear();
    StartnrVillkorKommentar[7].clear();
    EXPECT_EQ(conditionCommentsText(), "Villkor på chans/poäng.  1:Poäng   ");
}

TEST_F(OwnText, OversizedTextFileIsAFailure)
{
    saveOwnText(folder, current, 285, {"a"});
    // Grows the file to one byte past the bound. The settings saved above are sound, so the
    // failure comes from the text alone.
    std::filesystem::resize_file(folder + EgenTextFilNamn, OwnTextMaxFileBytes + 1);
    const OwnTextLoad l = load();
    EXPECT_FALSE(l.settings.ok);
    EXPECT_EQ(l.settings.font.points, 10);
    EXPECT_TRUE(l.lines.empty());
}

TEST_F(OwnText, ALineLongerThanTheMemoHoldsIsRefusedLikeAFileTooLarge)
{
    // Counted in characters as the memo counts them: "ö" is one byte in the
    // code page and two after a UTF-8 byte-order mark.
    const std::string longest(OwnTextMaxLineChars, 'x');
    std::string utf8Longest = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < OwnTextMaxLineChars; ++i)
        utf8Longest += "\xC3\xB6";
    // As the round before this bound wrote it: short lines, CR LF, code page.
    std::string olderFile;
    for (int i = 1; i <= 20000; ++i)
        olderFile += "Rad " + std::to_string(i) + " med \xE5 och \xF6\r\n";
    // 1 MiB of characters in lines of 10,000, the last one shorter.
    std::string fullLines;
    // With the sizes named above this gives 104 full lines and a last one of 1,048,576 - 1,040,000
    // = 8,576 characters.
    for (std::size_t left = OwnTextMaxFileChars; left > 0;) {
        const std::size_t n = std::min(left, OwnTextMaxLineChars);
        fullLines += std::string(n, 'w') + "\r\n";
        left -= n;
    }
    // Drops the last line end, so that the case adding one "x" lengthens the last line instead of
    // starting a new one. That line is far below its own bound, so just the total is exceeded.
    fullLines.resize(fullLines.size() - 2);
    // As many lines as the file holds, carrying 1 MiB of characters between them.
    std::string largest;
    for (std::size_t i = 0, left = OwnTextMaxFileChars; i < OwnTextMaxFileLines; ++i) {
        // Shares what is left among the lines that remain, so the rounding evens out and the last
        // line takes the rest. Ten characters over four lines would give 2, 2, 3, 3.
        const std::size_t n = left / (OwnTextMaxFileLines - i);
        largest += std::string(n, 'y') + "\r\n";
        left -= n;
    }
    // Confirms that the three bounds fit together: the most characters plus two bytes of line end
    // for the most lines is exactly the largest file.
    ASSERT_EQ(largest.size(), OwnTextMaxFileBytes);
    // Most bounds are tried at the limit and one step beyond it, with CR LF, LF and no final line
    // end, so that a wrong count of line ends or of UTF-8 bytes would show.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"a line at the bound", "a\r\n" + longest + "\r\nb\r\n", true},
        {"a line at the bound, in UTF-8", utf8Longest + "\r\n", true},
        {"one character more", "a\r\n" + longest + "x\r\nb\r\n", false},
        {"one character more on the last line, without its line end", "a\r\n" + longest + "x", false},
        {"one character more after LF line ends", "a\n" + longest + "x\n", false},
        {"one character more in UTF-8", utf8Longest + "\xC3\xB6\r\n", false},
        {"one line of a whole megabyte", std::string(OwnTextMaxTextBytes, 'x'), false},
        {"as many lines as a paste takes", std::string(OwnTextMaxLines, '\n'), true},
        {"an older file of 20,000 lines", olderFile, true},
        {"as many lines as the file holds", std::string(OwnTextMaxFileLines, '\n'), true},
        {"one line more", std::string(OwnTextMaxFileLines + 1, '\n'), false},
        {"a mebibyte of line feeds", std::string(1u << 20, '\n'), false},
        {"a mebibyte of characters in full lines", fullLines, true},
        {"one character more", fullLines + "x", false},
        {"as large as the file may be", largest, true},
        {"one byte larger", largest + "x", false},
        {"letters carrying 30 accents", "\xEF\xBB\xBF" + test::stackedMarks(3, 30), true},
        {"letters carrying 9,999 accents", "\xEF\xBB\xBF" + test::stackedMarks(52, 9999), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes sound settings with width 300 first and then replaces the text file, so the
        // outcome depends on the text bytes alone.
        saveOwnText(folder, current, 300, {"gammal"});
        writeBytes(folder + EgenTextFilNamn, c.bytes);
        const OwnTextLoad l = load();
        EXPECT_TRUE(l.settingsFound);
        EXPECT_EQ(l.settings.ok, c.loads);
        if (c.loads) {
            EXPECT_EQ(l.settings.memoWidth, 300);
            EXPECT_EQ(l.lines, platform::splitLines(platform::decodeTextBytes(c.bytes)));
        } else {
            EXPECT_EQ(l.settings.font.points, OwnTextFallbackPoints);
            EXPECT_TRUE(l.lines.empty());
        }
        EXPECT_EQ(fileBytes(folder + EgenTextFilNamn), c.bytes) << "a read changes nothing";
    }
}

// Displayed lines holding `chars` characters, every line as long as the memo takes.
Lines displayedLinesOf(std::size_t chars)
{
    Lines lines;
    for (std::size_t left = chars; left > 0;) {
        // The last line takes the remainder, so the lengths add up to exactly `chars`; zero gives
        // an empty list.
        const std::size_t n = std::min(left, OwnTextMaxLineChars);
        lines.push_back(std::string(n, 'w'));
        left -= n;
    }
    return lines;
}

TEST_F(OwnText, WhatSavesLoadsBackAndWhatWouldNotLoadIsNotSaved)
{
    Lines withLongLine = {"a", std::string(OwnTextMaxLineChars + 1, 'y'), "b"};
    // One character over the bound, where the extra one is ö: a letter outside ASCII must count as
    // a whole character.
    Lines withLongWideLine = {std::string(OwnTextMaxLineChars, 'y') + "ö"};
    const struct {
        const char* what;
        Lines lines;
        bool saves;
    } cases[] = {
        {"a mebibyte of characters", displayedLinesOf(OwnTextMaxFileChars), true},
        {"as many lines as the file holds", Lines(OwnTextMaxFileLines, "x"), true},
        {"letters that are one byte in the file",
         {std::string(OwnTextMaxLineChars / 2, 'y') +
          [] {
              std::string s;
              for (std::size_t i = 0; i < OwnTextMaxLineChars / 2; ++i)
                  s += "å";
              return s;
          }()},
         true},
        {"one character more", displayedLinesOf(OwnTextMaxFileChars + 1), false},
        {"one line more", Lines(OwnTextMaxFileLines + 1, "x"), false},
        {"a line longer than the memo takes", withLongLine, false},
        {"a line one letter too long", withLongWideLine, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a known pair of files, whose bytes are kept to show whether a
        // refused save touched them.
        ASSERT_TRUE(saveOwnText(folder, current, 300, {"gammal"}));
        const std::string settingsBefore = fileBytes(folder + EgenTextInstNamn);
        const std::string textBefore = fileBytes(folder + EgenTextFilNamn);
        OwnTextFont other = current;
        // Bold and the width 320 differ from what was just saved, so a refused save that still
        // wrote the settings would be noticed.
        other.bold = true;
        // The check and the save must agree, so that a caller can rely on ownTextFits before
        // saving.
        EXPECT_EQ(ownTextFits(c.lines), c.saves);
        EXPECT_EQ(saveOwnText(folder, other, 320, c.lines), c.saves);
        const OwnTextLoad l = load();
        if (c.saves) {
            EXPECT_TRUE(l.settings.ok);
            EXPECT_EQ(l.settings.font, other);
            EXPECT_EQ(l.settings.memoWidth, 320);
            EXPECT_EQ(l.lines, c.lines);
        } else {
            // The text has to be checked before the first file is opened for writing; otherwise
            // new settings could end up beside the old text.
            EXPECT_EQ(fileBytes(folder + EgenTextInstNamn), settingsBefore) << "neither file changes";
            EXPECT_EQ(fileBytes(folder + EgenTextFilNamn), textBefore);
            EXPECT_EQ(l.lines, Lines{"gammal"});
        }
    }
}

}  // namespace
