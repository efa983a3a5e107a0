// "Startruta.txt": the box's state from the file's first line, and what the
// reader does with a missing, empty or oversized file.
#include "platform/saves/TextFile.h"
#include "startlists/StartWindowSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace sitrel;

// Three answers are possible: no lines at all gives no setting, the exact text in the first line
// gives false, and another first line gives true, even an empty one.
TEST(StartWindowFile, FirstLineDecidesAndOnlyTheExactHideTextHides)
{
    EXPECT_EQ(startWindowShown({}), std::nullopt);
    EXPECT_EQ(startWindowShown({"Visa ej ruta."}), false);
    EXPECT_EQ(startWindowShown({"Visa ej ruta.", "Visa ruta."}), false);
    // Lower case or a trailing blank is enough to miss the exact text, so the box stays shown.
    for (const char* other : {"Visa ruta.", "visa ej ruta.", "Visa ej ruta. ", "", "x"})
        EXPECT_EQ(startWindowShown({other}), true) << other;
}

TEST(StartWindowFile, ReaderTakesTheFilesOneLine)
{
    const std::string folder = test::testTempDir() + "/startruta/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + StartrutaFilnamn;
    EXPECT_EQ(readStartWindowSetting(folder), std::nullopt) << "missing";
    // A byte-order mark is dropped before the comparison. A file that opens with a line break has
    // an empty first line, so the hide text on its second line has no effect.
    const struct {
        std::string bytes;
        std::optional<bool> shown;
    } cases[] = {
        {"", std::nullopt},       {"Visa ej ruta.\r\n", false},
        {"Visa ej ruta.", false}, {"\xEF\xBB\xBFVisa ej ruta.\r\n", false},
        {"Visa ruta.\r\n", true}, {"\r\nVisa ej ruta.\r\n", true},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(readStartWindowSetting(folder), c.shown) << c.bytes;
    }
    // Too many bytes is an error and not a missing setting, so the caller gets an exception
    // instead of nullopt.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4097, '\n');
    EXPECT_THROW(readStartWindowSetting(folder), platform::FileReadError);
}
