// The printer font's four style lines as both print settings files write and
// read them ("ninst.pap" of the printout, "ninstV75.kup" of the paper
// coupons): each line stands for its own style, and a file that ends among
// them leaves every style it no longer holds off.
#include "output/CouponSettings.h"
#include "output/PrintSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace sitrel;

namespace {

// Bold, italic, underline, strike-out, in the order of the file's lines.
using Styles = std::array<bool, 4>;
const char* const Words[4] = {"Fet", "Kursiv", "Understruken", "Genomstruken"};

template <class Settings>
void setStyles(Settings& s, const Styles& on)
{
    s.fet = on[0];
    s.kursiv = on[1];
    s.understruken = on[2];
    s.genomstruken = on[3];
}

template <class Settings>
Styles stylesOf(const Settings& s)
{
    return {s.fet, s.kursiv, s.understruken, s.genomstruken};
}

Styles only(int k)
{
    Styles s{};
    s[static_cast<std::size_t>(k)] = true;
    return s;
}

const Styles NoStyles{};
const Styles AllStyles{true, true, true, true};

// One of the two files: its lines written with the given styles (all else at
// the defaults), and the styles a read of lines gives over settings that had
// the styles `before`.
struct FontFile {
    const char* name;
    std::size_t firstStyleLine;  // index of the bold line
    std::function<std::vector<std::string>(const Styles&)> write;
    std::function<Styles(const std::vector<std::string>&, const Styles& before)> read;
};

// The file of a settings struct, from its writer and reader.
template <class Settings, class Read>
FontFile fontFile(const char* name, std::size_t firstStyleLine, std::vector<std::string> (*write)(const Settings&),
                  Read read)
{
    return {name, firstStyleLine,
            [write](const Styles& on) {
                Settings s;
                setStyles(s, on);
                return write(s);
            },
            [read](const std::vector<std::string>& lines, const Styles& before) {
                Settings current;
                setStyles(current, before);
                return stylesOf(read(lines, current).settings);
            }};
}

const FontFile FontFiles[] = {
    fontFile<SkrivInstallning>("ninst.pap", 14, skrivInstLines, readSkrivInst),
    fontFile<KupongInstallning>("ninstV75.kup", 11, kupongInstLines, readKupongInst),
};

}  // namespace

TEST(PrinterFontLines, EachStyleIsWrittenOnItsOwnLineAndReadBackAlone)
{
    for (const FontFile& file : FontFiles)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(file.name) + ", only " + Words[k]);
            const std::vector<std::string> lines = file.write(only(k));
            ASSERT_GE(lines.size(), file.firstStyleLine + 4);
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(lines[file.firstStyleLine + static_cast<std::size_t>(j)],
                          (j == k ? "" : "ej") + std::string(Words[j]));
            // A whole file sets every style, whatever was set before.
            EXPECT_EQ(file.read(lines, NoStyles), only(k));
            EXPECT_EQ(file.read(lines, AllStyles), only(k));
        }
}

TEST(PrinterFontLines, AFileCutAmongTheStyleLinesLeavesEveryMissingStyleOff)
{
    for (const FontFile& file : FontFiles)
        for (std::size_t kept = 1; kept < 4; ++kept) {
            SCOPED_TRACE(std::string(file.name) + ", " + std::to_string(kept) + " style lines kept");
            std::vector<std::string> lines = file.write(AllStyles);
            lines.resize(file.firstStyleLine + kept);
            Styles expected{};
            for (std::size_t j = 0; j < kept; ++j)
                expected[j] = true;
            EXPECT_EQ(file.read(lines, AllStyles), expected);
        }
}
