// The bound on combining marks as every bounded reader applies it: what
// joins the character before it, and where a run is counted apart.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/text/CodePage.h"
#include "platform/text/CombiningMarks.h"
#include "platform/windows/Controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace sitrel::platform;

TEST(CombiningMarks, AReaderWithAMarkBoundRefusesACharacterCarryingMoreMarks)
{
    // Whatever joins the character before it counts: combining marks of
    // every kind, joiners, emoji modifiers and tags, Hangul jamo that go on
    // spelling one syllable. 30 are taken, 31 refused with the line.
    const ReadLimits limits{1u << 20, SIZE_MAX, SIZE_MAX, SIZE_MAX, MaxCombiningRun};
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
        const std::string bom = "\xEF\xBB\xBF";
        EXPECT_EQ(textLinesOfBytes(bom + "x\r\n" + run(k.base, k.joiner, MaxCombiningRun), limits, "f").size(), 2u);
        try {
            textLinesOfBytes(bom + "x\r\n" + run(k.base, k.joiner, MaxCombiningRun + 1), limits, "f");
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
    EXPECT_EQ(longestCombiningRun(jamoWords), 2u);
    std::string utf16 = "\xFF\xFE";
    utf16 += 'a';
    utf16 += '\0';
    for (int i = 0; i < 31; ++i)
        utf16 += std::string("\x01\x03", 2);
    EXPECT_THROW(textLinesOfBytes(utf16, limits, "f"), FileReadError);
    // A code-page file cannot hold a mark; without the bound nothing is counted.
    EXPECT_EQ(textLinesOfBytes("\xEF\xBB\xBF" + run(U'a', 0x0301, 1000), {1u << 20}, "f").size(), 1u);
}

// The bound's edges, the same for a file's reader and for a paste: the
// halfwidth sound marks join the letter before them like any mark, and the
// count starts again on each line, wherever the marks stand on it.
TEST(CombiningMarks, TheBoundsEdgesAreTheSameForAFilesReaderAndAPaste)
{
    const auto carrying = [](char32_t base, char32_t mark, std::size_t n) {
        std::u32string s;
        if (base)
            s += base;
        s.append(n, mark);
        return s;
    };
    const struct {
        const char* what;
        std::u32string text;
        bool taken;
    } cases[] = {
        {"a halfwidth letter with 30 voiced sound marks", carrying(0xFF76, 0xFF9E, 30), true},
        {"31 voiced sound marks", carrying(0xFF76, 0xFF9E, 31), false},
        {"31 semi-voiced sound marks", carrying(0xFF8A, 0xFF9F, 31), false},
        {"30 marks ending a line and 30 starting the next",
         carrying(U'a', 0x0301, 30) + U"\n" + carrying(0, 0x0301, 30), true},
        {"30 sound marks ending a line and 30 starting the next",
         carrying(0xFF76, 0xFF9E, 30) + U"\n" + carrying(0, 0xFF9E, 30), true},
        {"31 marks starting a line", U"a\n" + carrying(0, 0x0301, 31), false},
    };
    const ReadLimits limits{1u << 20, SIZE_MAX, SIZE_MAX, SIZE_MAX, MaxCombiningRun};
    MemoBounds bounds;
    bounds.maxCombiningRun = static_cast<qsizetype>(MaxCombiningRun);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string utf8 = "\xEF\xBB\xBF";
        for (const char32_t cp : c.text) {
            if (cp == U'\n')
                utf8 += "\r\n";
            else
                appendUtf8(utf8, cp);
        }
        bool read = true;
        try {
            textLinesOfBytes(utf8, limits, "f");
        } catch (const FileReadError&) {
            read = false;
        }
        EXPECT_EQ(read, c.taken) << "read from a file";
        EXPECT_EQ(Memo::fits(QString::fromStdU32String(c.text), bounds), c.taken) << "pasted";
    }
}
