// Code-page text: the one conversion between the files' code page 1252 and
// the program's UTF-8, byte-order marks, line ends, and outside text cleaned
// for showing.
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sitrel::platform;

TEST(CodePage, SwedishLettersAndEuroRoundTripThroughCodePage1252)
{
    const std::string text = "åäöÅÄÖé€";
    const std::string bytes = encodeCp1252(text);
    EXPECT_EQ(bytes, "\xE5\xE4\xF6\xC5\xC4\xD6\xE9\x80");
    EXPECT_EQ(decodeCp1252(bytes), text);
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
}

TEST(CodePage, UndefinedBytesMapToC1Controls)
{
    struct Case {
        const char* byte;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x81", "\xC2\x81"},
        {"\x8D", "\xC2\x8D"},
        {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},
        // Defined neighbours keep their typographic meaning.
        {"\x80", "€"},
        {"\x8A", "Š"},
        {"\x96", "–"},
        {"\x9F", "Ÿ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCp1252(c.byte), c.utf8) << c.utf8;
        EXPECT_EQ(encodeCp1252(c.utf8), c.byte) << c.utf8;
    }
}

TEST(CodePage, CharactersWithoutACodePageFormBecomeQuestionMarks)
{
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Łódź",
         "?\xF3"
         "d?"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\xC2\x80", "?"},   // U+0080 is not in the code page
        {"x\xFFy", "x?y"},   // malformed UTF-8
        {"\xE2\x82", "??"},  // truncated sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(CodePage, ByteOrderMarksChooseTheEncoding)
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
        {"utf-16 le odd trailing byte", std::string("\xFF\xFEH\0x", 5), "H\uFFFD"},
        {"utf-16 be lone high surrogate", std::string("\xFE\xFF\xD8\x3D\0H", 6), "\uFFFDH"},
        {"utf-8 bom only", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextBytes(c.bytes), c.utf8) << c.name;
}

TEST(CodePage, LinesEndAtCrLfOrCrLf)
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

TEST(CodePage, OutsideTextIsCutAndCleanedForShowing)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string ell = "\u2026";
    const Case cases[] = {
        {"Version 21.0", "Version 21.0"},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + ell},
        {"rad 1\r\nrad 2\tslut", "rad 1  rad 2 slut"},
        {std::string("4\0"
                     "5",
                     3),
         "4 5"},
        {"a\x7F"
         "b\xC2\x85"
         "c\xE2\x80\xA8"
         "d",
         "a b c d"},
        {"\xFF"
         "x",
         "\uFFFD"
         "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundedOutsideText(c.in), c.out);
    // Characters count, not bytes: 300 "ö" become 200 and the ellipsis.
    std::string many;
    std::string cut;
    for (int i = 0; i < 300; ++i)
        many += "ö";
    for (int i = 0; i < 200; ++i)
        cut += "ö";
    EXPECT_EQ(boundedOutsideText(many), cut + ell);
    EXPECT_EQ(boundedOutsideText(std::string(1 << 20, 'x')).size(), 200u + ell.size());
}

TEST(CodePage, OutsideTextLosesEveryBidiControl)
{
    // Each embedding, override, isolate and mark could turn the box's text
    // around; each becomes a blank like any other control.
    const char32_t bidi[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                             0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
    for (const char32_t cp : bidi) {
        std::string in = "Version ";
        appendUtf8(in, cp);
        in += "21.0";
        EXPECT_EQ(boundedOutsideText(in), "Version  21.0") << std::hex << static_cast<unsigned>(cp);
    }
    // Their neighbours are ordinary text and stay.
    const char32_t kept[] = {0x202F, 0x2065, 0x200D, 0x2010, 0x061B, 0x061D};
    for (const char32_t cp : kept) {
        std::string in;
        appendUtf8(in, cp);
        EXPECT_EQ(boundedOutsideText(in), in) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(CodePage, SystemTextIsInTheCodePageAndCutByCharacters)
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
        {"a\xe2\x82\xac"
         "b",
         2, "a\xe2\x82\xac"},  // the euro sign has a code-page form
        {"\xce\xb1\xce\xb2"
         "c",
         40, "??c"},  // Greek letters have none
        {"\xf0\x9f\x90\x8e"
         "x",
         1, "?"},  // nor has a four-byte character
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toSystemText(c.text, c.max), c.expected) << '"' << c.text << '"' << c.max;
}

TEST(CodePage, TextWithOtherCharactersAtEveryPlaceOfARunOfAsciiEncodesAsEachCharacterAlone)
{
    // Runs of ASCII are copied eight bytes at a time: a character that is
    // not ASCII (one with a code-page form, one without, a malformed byte)
    // is met at every place of such a run, and at its end.
    for (std::size_t before = 0; before <= 17; ++before) {
        SCOPED_TRACE(before);
        const std::string a(before, 'a');
        const std::string b(9, 'b');
        EXPECT_EQ(sitrel::platform::encodeCp1252(a + "é€\xF0\x9F\x98\x80" + b + "\xFF"), a + "\xE9\x80?" + b + "?");
        EXPECT_EQ(sitrel::platform::encodeCp1252(a + "\r\n" + a), a + "\r\n" + a);
    }
}

TEST(CodePage, MalformedUtf8BecomesOneReplacementAByteWhereverItStands)
{
    // Whole sequences are copied as they stand, in runs: what begins no
    // whole sequence (cut short, overlong, a surrogate, past U+10FFFF, a
    // lone continuation byte) is met alone and at every place of a run.
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "ä€😀"},
        {"the replacement character itself", "\xEF\xBF\xBD", "\uFFFD"},
        {"cut short at the end", "\xC3", "\uFFFD"},
        {"cut short before a letter", "\xE2\x82x", "\uFFFD\uFFFDx"},
        {"overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lone continuation", "\x80", "\uFFFD"},
    };
    for (std::size_t before = 0; before <= 17; ++before) {
        const std::string a(before, 'a');
        const std::string b(9, 'b');
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(before));
            EXPECT_EQ(decodeTextBytes("\xEF\xBB\xBF" + a + c.bytes + b + c.bytes), a + c.utf8 + b + c.utf8);
        }
        EXPECT_EQ(decodeTextBytes(a + "\xE4\x80" + b + "\xFF"), a + "ä€" + b + "ÿ");
    }
}
