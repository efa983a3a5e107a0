#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextFile.h"
#include "support/TestSupport.h"

using namespace sitrel::platform;

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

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
    const Case cases[] = {
        {"\x81", "\xC2\x81"}, {"\x8D", "\xC2\x8D"}, {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"}, {"\x9D", "\xC2\x9D"},
        // Defined neighbours keep their typographic meaning.
        {"\x80", "€"},        {"\x8A", "Š"},        {"\x96", "–"},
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
    const Case cases[] = {
        {"Łódź", "?\xF3" "d?"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\xC2\x80", "?"},     // U+0080 is not in the code page
        {"x\xFFy", "x?y"},     // malformed UTF-8
        {"\xE2\x82", "??"},    // truncated sequence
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
    const Case cases[] = {
        {"none", "H\xE4st\x80", "Häst€"},
        {"utf-8", "\xEF\xBB\xBFH\xC3\xA4st\xE2\x82\xAC", "Häst€"},
        {"utf-16 le", std::string("\xFF\xFEH\0\xE4\0s\0t\0\xAC\x20", 12), "Häst€"},
        {"utf-16 be", std::string("\xFE\xFF\0H\0\xE4\0s\0t\x20\xAC", 12), "Häst€"},
        {"utf-16 le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},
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
    EXPECT_EQ(readBytes(path), "Visa ej ruta.\r\n\r\n\xC5sa \xD6" "berg 12 \x80\r\nx\r\n");
    EXPECT_EQ(readTextLines(path), lines);
}

TEST(TextFile, ReaderTakesUtf16AndMixedLineEnds)
{
    const std::string path = sitrel::test::testTempDir() + "/utf16.txt";
    writeBytes(path, std::string("\xFF\xFE" "a\0\r\0\n\0\xF6\0\n\0b\0\r\0", 16));
    EXPECT_EQ(readTextLines(path), (std::vector<std::string>{"a", "ö", "b"}));
}

TEST(TextFile, ReadingAMissingFileThrows)
{
    const std::string path = sitrel::test::testTempDir() + "/none.txt";
    try {
        readTextLines(path);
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
    chmod(path.c_str(), 0640);
    writeTextLines(path, {"V5 v9 ur"});
    EXPECT_EQ(readBytes(path), "V5 v9 ur\r\n");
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
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        writeTextLines(path, {std::string(100, 'x')});
    } catch (const FileSaveError& e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);

    const std::string prefix = "Filen " + path + " kunde inte sparas. ";
    ASSERT_EQ(message.substr(0, prefix.size()), prefix);
    EXPECT_GT(message.size(), prefix.size());  // the system's reason follows
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"ledger.eko"});
}

TEST(TextFile, SavingIntoAMissingFolderRaisesTheSaveError)
{
    const std::string path = sitrel::test::testTempDir() + "/no/such/folder/a.txt";
    try {
        writeTextLines(path, {"a"});
        FAIL() << "no exception";
    } catch (const FileSaveError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Filen " + path + " kunde inte sparas. " + std::strerror(ENOENT));
    }
}

TEST(TextFile, SavingIntoAReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    const std::string folder = freshFolder("readonly");
    const std::string path = folder + "/inst.kmo";
    writeBytes(path, "old\r\n");
    chmod(folder.c_str(), 0555);
    EXPECT_THROW(writeTextLines(path, {"new"}), FileSaveError);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(readBytes(path), "old\r\n");
}

TEST(TextFile, DecimalReaderTakesCommaPointAndExponent)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12", 12.0},       {"12,5", 12.5},    {"12.5", 12.5},   {"-0,25", -0.25},
        {"+3", 3.0},        {",5", 0.5},       {"7.", 7.0},      {"1,5e3", 1500.0},
        {"2E-2", 0.02},     {"1e+14", 1e14},   {"  4,5 ", 4.5},  {"3.25e11", 3.25e11},
        {"", std::nullopt},      {" ", std::nullopt},      {"1.000,5", std::nullopt},
        {"1,2,3", std::nullopt}, {"e5", std::nullopt},     {"5e", std::nullopt},
        {"abc", std::nullopt},   {"12kr", std::nullopt},   {"1e400", std::nullopt},
        {"-", std::nullopt},     {",", std::nullopt},      {"1 000", std::nullopt},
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
        {"12 ", std::nullopt},  // nothing may follow the digits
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
    EXPECT_EQ(parseInteger("-9223372036854775808", lo, hi), lo);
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
    const Case cases[] = {
        {"Övre", 40, "Övre"},
        {"åäöÅÄÖ", 3, "åäö"},  // characters, not bytes
        {"abc", 0, ""},
        {"a\xe2\x82\xac" "b", 2, "a\xe2\x82\xac"},  // the euro sign has a code-page form
        {"\xce\xb1\xce\xb2" "c", 40, "??c"},        // Greek letters have none
        {"\xf0\x9f\x90\x8e" "x", 1, "?"},           // nor has a four-byte character
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toSystemText(c.text, c.max), c.expected) << '"' << c.text << '"' << c.max;
}
