// The ATG coupon file compared whole, byte for byte, with its check digits,
// names and companion file, for systems set up in the tables.
#include "platform/saves/TextFile.h"
#include "output/AtgFile.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// Gives the request that most cases start from. Only the date and track code are set; game, range
// and wholeSystem keep their defaults, which the cases below count on to yield a V5 file of the
// whole system. A case that wants something else changes its own copy.
AtgFileRequest exampleRequest()
{
    AtgFileRequest r;
    r.date = "2014-02-06";
    r.trackCode = "05";
    return r;
}

class AtgFile : public OutputTest {
protected:
    // The base set-up has to run first, since the marks and the coupon are laid on top of its
    // tables. The coupon holds group codes rather than start numbers, code 1 being group A in each
    // of the five legs, so a case that changes the marks afterwards also changes what the coupon
    // writes.
    void SetUp() override
    {
        OutputTest::SetUp();
        markExampleSystem();
        setGroupCoupons({{1, 1, 1, 1, 1}});
    }
};

TEST_F(AtgFile, ExampleWithoutReserves)
{
    const AtgFileText t = atgFileText(exampleRequest());
    const std::string bytes = atgFileBytes(t.lines());
    // A leg's marks are one character per start number, counted from the left: ones at places 1, 4
    // and 12 are the three A horses of leg 1. Spacing counts as well, because the whole text is
    // compared and feeds the check digits.
    EXPECT_EQ(bytes, crlfLines({
                         "<issuer company=\"Sitrel\" version=\"20.1\" product=\"Sitrel for V5\">",
                         "<betcoupons>",
                         "<v5Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">",
                         "<leg legno=\"1\" marks=\"100100000001000\" />",
                         "<leg legno=\"2\" marks=\"010000000000000\" />",
                         "<leg legno=\"3\" marks=\"001010000000000\" />",
                         "<leg legno=\"4\" marks=\"000000100000000\" />",
                         "<leg legno=\"5\" marks=\"110000000000000\" />",
                         "</v5Coupon>",
                         "</betcoupons>",
                         "</issuer>",
                     }));
    EXPECT_EQ(t.lines().size(), 11u);
    // The lines hold 388 characters, and the 11 line ends of two bytes each add 22, so the last
    // line is ended by CR LF too.
    EXPECT_EQ(bytes.size(), 410u);
    EXPECT_EQ(checkDigits(t.crc), "A914");
    EXPECT_EQ(t.coupons, 1);
    EXPECT_EQ(atgFilePaths("/spel/lordag", t.crc).file, "/spel/lordag-A914.xml");
}

TEST_F(AtgFile, WrittenBytesAreTheOnesChecked)
{
    // A plain date, and one the code page writes as a byte of its own.
    for (const char* date : {"2014-02-06", "2014-02-06 €"}) {
        AtgFileRequest r = exampleRequest();
        r.date = date;
        // The text is built once and then taken two ways, through the file writer and through
        // atgFileBytes. If the two encoded or ended lines differently, the digits in the file name
        // would not match the file's content.
        const AtgFileText t = atgFileText(r);
        const std::string path = testTempDir() + "/written.xml";
        platform::writeTextFile(path, t.text);
        const std::string onDisk = fileBytes(path);
        EXPECT_EQ(onDisk, atgFileBytes(t.lines())) << date;
        EXPECT_EQ(crc16Arc(onDisk), t.crc) << date;
    }
}

TEST_F(AtgFile, ChosenOrderReserves)
{
    ReservLage = ReservLageKod::ValdOrdning;
    // The chosen order is read from tables, so they are rebuilt before the text is made. Leg 1 has
    // 1, 4 and 12 marked, which leaves 2 and 3 as the first free numbers; leg 2 has only 2 marked
    // and gets 1 and 3.
    rebuildReserveOrders();
    const AtgFileText t = atgFileText(exampleRequest());
    const std::string bytes = atgFileBytes(t.lines());
    // Two one-digit reserves lengthen a leg line by 14 bytes, and five legs make 70 on top of the
    // 410 without reserves.
    EXPECT_EQ(bytes.size(), 480u);
    EXPECT_EQ(checkDigits(t.crc), "9AF4");
    // With reserves there are two spaces before r1 and none before the closing slash, while a leg
    // without them ends in a space and the slash. The digits depend on keeping both forms.
    EXPECT_EQ(t.lines()[3], "<leg legno=\"1\" marks=\"100100000001000\"  r1=\"2\" r2=\"3\"/>");
    EXPECT_EQ(t.lines()[4], "<leg legno=\"2\" marks=\"010000000000000\"  r1=\"1\" r2=\"3\"/>");
    EXPECT_EQ(t.lines()[7], "<leg legno=\"5\" marks=\"110000000000000\"  r1=\"3\" r2=\"4\"/>");
}

TEST_F(AtgFile, FixedReserves)
{
    ReservLage = ReservLageKod::FastaReserver;  // 1 and 2 in every leg
    const AtgFileText t = atgFileText(exampleRequest());
    EXPECT_EQ(atgFileBytes(t.lines()).size(), 480u);
    EXPECT_EQ(checkDigits(t.crc), "8BF3");
    // Fixed reserves are written as they are set, without regard to the marks: start number 1 is
    // marked in leg 1 and still stands as r1.
    EXPECT_EQ(t.lines()[3], "<leg legno=\"1\" marks=\"100100000001000\"  r1=\"1\" r2=\"2\"/>");
}

TEST_F(AtgFile, FixedReservesOnlyInPinnedLegsAreNotWritten)
{
    ReservLage = ReservLageKod::FastaReserver;
    // Only the played legs are cleared, so legs 6 and 7 keep their fixed reserves. The digits must
    // then equal those of the file without reserves.
    for (int L = 1; L <= 5; ++L)
        FastaReserver[L][1] = FastaReserver[L][2] = 0;
    const AtgFileText t = atgFileText(exampleRequest());
    EXPECT_EQ(checkDigits(t.crc), "A914");
    // One fixed reserve: only r1, the first slot taken by the second value.
    FastaReserver[2][2] = 9;
    const AtgFileText one = atgFileText(exampleRequest());
    // Reserves are decided leg by leg: leg 1 has none and keeps the plain ending even though leg 2
    // now has one.
    EXPECT_EQ(one.lines()[3], "<leg legno=\"1\" marks=\"100100000001000\" />");
    EXPECT_EQ(one.lines()[4], "<leg legno=\"2\" marks=\"010000000000000\"  r1=\"9\"/>");
}

TEST_F(AtgFile, NoSystemWritesTheFrameOnly)
{
    // A dropped system keeps its kept list; none of it is written.
    KupongsystemFinns = 0;
    for (bool whole : {true, false}) {
        // Both ways of choosing coupons are tried, as a range of 1 to 1 could otherwise still
        // reach the first coupon of the kept list.
        AtgFileRequest r = exampleRequest();
        r.wholeSystem = whole;
        r.first = 1;
        r.last = 1;
        const AtgFileText t = atgFileText(r);
        const std::string bytes = atgFileBytes(t.lines());
        EXPECT_EQ(bytes, crlfLines({"<issuer company=\"Sitrel\" version=\"20.1\" product=\"Sitrel for V5\">",
                                    "<betcoupons>", "</betcoupons>", "</issuer>"}));
        EXPECT_EQ(bytes.size(), 106u);
        EXPECT_EQ(checkDigits(t.crc), "F979");
        EXPECT_EQ(t.coupons, 0);
        // The companion is the coupon count followed by the main file from its fourth line on.
        // With no coupon the fourth line is already the closing issuer tag, so the betcoupons end
        // tag does not appear.
        EXPECT_EQ(companionText(t), crlfLines({"0", "</issuer>"}));
    }
}

TEST_F(AtgFile, SingleRow)
{
    // One start number per leg, in leg order: 3 in leg 1 puts the single one at the third place,
    // 12 in leg 4 at the twelfth.
    setSingleRows({{3, 5, 1, 12, 7}});
    const AtgFileText t = atgFileText(exampleRequest());
    ASSERT_EQ(t.lines().size(), 11u);
    EXPECT_EQ(t.lines()[3], "<leg legno=\"1\" marks=\"001000000000000\" />");
    EXPECT_EQ(t.lines()[4], "<leg legno=\"2\" marks=\"000010000000000\" />");
    EXPECT_EQ(t.lines()[5], "<leg legno=\"3\" marks=\"100000000000000\" />");
    EXPECT_EQ(t.lines()[6], "<leg legno=\"4\" marks=\"000000000001000\" />");
    EXPECT_EQ(t.lines()[7], "<leg legno=\"5\" marks=\"000000100000000\" />");
    EXPECT_EQ(checkDigits(t.crc), "7844");
}

TEST_F(AtgFile, CrcReference)
{
    // This is the well-known check value of CRC-16/ARC. The next two lines hold that the digits
    // are padded to four and that an empty input leaves the starting value 0.
    EXPECT_EQ(checkDigits(crc16Arc("123456789")), "BB3D");
    EXPECT_EQ(checkDigits(0x00AF), "00AF");
    EXPECT_EQ(crc16Arc(""), 0);
}

// Eight bytes are taken at a time: every length, every split into two
// calls and every byte value against the CRC reckoned bit by bit.
TEST_F(AtgFile, CrcOfEveryLengthAndSplitIsTheBitwiseOne)
{
    // The reference takes each byte lowest bit first: the register shifts right, and 0xA001 is
    // folded in whenever a one falls out. The byte goes through unsigned char because a negative
    // char would be sign-extended and disturb the upper half of the register.
    const auto bitwise = [](std::string_view bytes, uint16_t crc) {
        for (const char ch : bytes) {
            crc ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                crc = static_cast<uint16_t>((crc & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1);
        }
        return crc;
    };
    std::string bytes;
    uint32_t seed = 5;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The first 256 bytes are the values 0 to 255 once each; the other 44 come from the top
        // byte of a generator that wraps at 32 bits. The fixed seed makes a failure repeatable.
        bytes += static_cast<char>(i < 256 ? i : static_cast<int>(seed >> 24));
    }
    // Lengths up to 40 cover whole blocks of eight with every possible remainder. Steps of 37 move
    // the start by 5 modulo 8, so even at length 40 the eight starts 0 to 259 meet each alignment
    // once.
    for (std::size_t n = 0; n <= 40; ++n)
        for (std::size_t from = 0; from + n <= bytes.size(); from += 37) {
            const std::string_view s = std::string_view(bytes).substr(from, n);
            ASSERT_EQ(crc16Arc(s), bitwise(s, 0)) << n << " from " << from;
            // The result of the first part is passed as the starting value for the second. The
            // cuts at 0 and n make one part empty, which must hand the running value on unchanged.
            for (std::size_t cut = 0; cut <= n; ++cut)
                ASSERT_EQ(crc16Arc(s.substr(cut), crc16Arc(s.substr(0, cut))), bitwise(s, 0)) << n << " cut " << cut;
        }
    // All 300 bytes in one call, from a starting value other than 0.
    EXPECT_EQ(crc16Arc(bytes, 0x1234), bitwise(bytes, 0x1234));
}

TEST_F(AtgFile, TwoCouponsAndTheirCompanion)
{
    // Coupon 1 plays group A, coupon 2 group B of leg 1 (leg 1: A {1,4,12}, B {6}).
    markLeg(1, 2, {6});
    setGroupCoupons({{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}});
    const AtgFileText t = atgFileText(exampleRequest());
    ASSERT_EQ(t.lines().size(), 18u);
    EXPECT_EQ(t.lines()[9], "<v5Coupon couponid=\"2\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(t.lines()[10], "<leg legno=\"1\" marks=\"000001000000000\" />");
    EXPECT_EQ(t.lines()[16], "</betcoupons>");

    // Wrapped in an AtgFileText only to borrow its splitting into lines; the two zeros play no
    // part in that.
    const AtgFileText companion{companionText(t), 0, 0};
    const std::vector<std::string> comp = companion.lines();
    ASSERT_EQ(comp.size(), 16u);
    EXPECT_EQ(comp[0], "2");
    EXPECT_EQ(comp[1], t.lines()[3]);
    EXPECT_EQ(comp[6], "</v5Coupon>");
    EXPECT_EQ(comp[7], t.lines()[9]);
    EXPECT_EQ(comp[15], "</issuer>");
    EXPECT_EQ(companionText(t), crlfLines(comp));
}

TEST_F(AtgFile, GroupSetCoversEveryGroupOfTheCode)
{
    markLeg(2, 2, {5});
    markLeg(2, 4, {9, 10});
    // Code 7 is not a sum of group bits, which with A as 1 and B as 2 would take in B. The
    // expected marks are 2 from A and 9 and 10 from D, without the 5 in B.
    setGroupCoupons({{1, 7, 1, 1, 1}});  // leg 2: AD
    EXPECT_EQ(atgFileText(exampleRequest()).lines()[4], "<leg legno=\"2\" marks=\"010000001100000\" />");
}

TEST_F(AtgFile, RangeIsRenumberedAndClamped)
{
    // Each coupon has its own start number in leg 1, which shows which coupon was written: coupons
    // 3 and 4 come out with ids 1 and 2 but keep their marks at places 3 and 4.
    setHorseCoupons(
        {{{1}, {1}, {1}, {1}, {1}}, {{2}, {1}, {1}, {1}, {1}}, {{3}, {1}, {1}, {1}, {1}}, {{4}, {1}, {1}, {1}, {1}}});
    AtgFileRequest r = exampleRequest();
    r.wholeSystem = false;
    r.first = 3;
    r.last = 4;
    const AtgFileText t = atgFileText(r);
    ASSERT_EQ(t.lines().size(), 18u);
    EXPECT_EQ(t.lines()[2], "<v5Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(t.lines()[3], "<leg legno=\"1\" marks=\"001000000000000\" />");
    EXPECT_EQ(t.lines()[9], "<v5Coupon couponid=\"2\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(t.lines()[10], "<leg legno=\"1\" marks=\"000100000000000\" />");
    EXPECT_FALSE(atgRangeRefusal(r));

    // Spin values past the count count as its end.
    r.first = 4;
    r.last = 99;
    EXPECT_EQ(atgFileText(r).coupons, 1);
    r.first = 3;
    r.last = 2;
    // A range that ends before it starts is refused with a text for the user. For the whole system
    // the same first and last are ignored.
    EXPECT_EQ(atgRangeRefusal(r), std::optional<std::string>("Skriva från - till? Ändra!"));
    r.wholeSystem = true;
    EXPECT_FALSE(atgRangeRefusal(r));
}

TEST_F(AtgFile, V4HasFourLegsOfTwentyMarks)
{
    ReservLage = ReservLageKod::ValdOrdning;
    rebuildReserveOrders();
    AtgFileRequest r = exampleRequest();
    r.game = AtgGame::V4;
    const AtgFileText t = atgFileText(r);
    // Two opening lines, a coupon of six lines and two closing lines: leg 5 of the system is not
    // written. The marks are padded to 20 places though the tables hold 15 start numbers.
    ASSERT_EQ(t.lines().size(), 10u);
    EXPECT_EQ(t.lines()[2], "<v4Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(t.lines()[3], "<leg legno=\"1\" marks=\"10010000000100000000\"  r1=\"2\" r2=\"3\"/>");
    EXPECT_EQ(t.lines()[6], "<leg legno=\"4\" marks=\"00000010000000000000\"  r1=\"1\" r2=\"2\"/>");
    EXPECT_EQ(t.lines()[7], "</v4Coupon>");
}

TEST_F(AtgFile, ChangingOneMarkOrReserveChangesTheDigits)
{
    const uint16_t before = atgFileText(exampleRequest()).crc;
    // The same tables must give the same digits twice; otherwise the differences checked below
    // would prove nothing.
    EXPECT_EQ(atgFileText(exampleRequest()).crc, before);
    markLeg(5, 1, {3});
    const uint16_t marked = atgFileText(exampleRequest()).crc;
    EXPECT_NE(marked, before);
    ReservLage = ReservLageKod::FastaReserver;
    EXPECT_NE(atgFileText(exampleRequest()).crc, marked);
}

TEST_F(AtgFile, DateIsEscapedInTheFile)
{
    AtgFileRequest r = exampleRequest();
    // The quote, angle brackets, ampersand and apostrophe become entities and the tab a numeric
    // reference, while the control character 1 is dropped. The hex escape ends before the x, which
    // is no hex digit.
    r.date = "6\"<&'>\x01x\ty";
    const AtgFileText t = atgFileText(r);
    EXPECT_EQ(t.lines()[2],
              "<v5Coupon couponid=\"1\" date=\"6&quot;&lt;&amp;&apos;&gt;x&#9;y\" trackcode=\"05\" "
              "betmultiplier=\"1\">");
    EXPECT_EQ(t.crc, crc16Arc(atgFileBytes(t.lines())));
}

TEST_F(AtgFile, CheckDigitsFollowTheCodePageBytes)
{
    // "€" is one byte 0x80 in the file; the digits are those of that byte.
    AtgFileRequest r = exampleRequest();
    r.date = "2014-02-06 €";
    const AtgFileText t = atgFileText(r);
    const std::string bytes = atgFileBytes(t.lines());
    // The closing quote is part of the search, so the byte must be followed directly by the end of
    // the attribute, with nothing left over from a longer encoding.
    EXPECT_NE(bytes.find("2014-02-06 \x80\""), std::string::npos);
    EXPECT_EQ(t.crc, crc16Arc(bytes));
}

TEST_F(AtgFile, FileNames)
{
    // Whatever extension was chosen is cut off before the digits and .xml are added, but a dot in
    // a directory name is no extension. The companion's name carries no digits of its own.
    const struct {
        const char* chosen;
        const char* file;
        const char* companion;
    } cases[] = {
        {"/spel/lordag", "/spel/lordag-A914.xml", "/spel/lordag-Andr.S05"},
        {"/spel/lordag.xml", "/spel/lordag-A914.xml", "/spel/lordag-Andr.S05"},
        {"/spel/lordag.txt", "/spel/lordag-A914.xml", "/spel/lordag-Andr.S05"},
        // The path proposed after a run already carries check digits.
        {"/spel/lordag-A914.xml", "/spel/lordag-A914-A914.xml", "/spel/lordag-A914-Andr.S05"},
        {"/spel.d/lordag", "/spel.d/lordag-A914.xml", "/spel.d/lordag-Andr.S05"},
    };
    for (const auto& c : cases) {
        const AtgFilePaths p = atgFilePaths(c.chosen, 0xA914);
        EXPECT_EQ(p.file, c.file) << c.chosen;
        EXPECT_EQ(p.companion, c.companion) << c.chosen;
    }
    // A long path is kept whole.
    const std::string longPath = "/" + std::string(300, 'a');
    EXPECT_EQ(atgFilePaths(longPath, 0x0001).file, longPath + "-0001.xml");
}

TEST_F(AtgFile, BankCode)
{
    const struct {
        const char* text;
        // Codes 1 to 99 are accepted. A leading space is allowed but a trailing one is not, and a
        // number too long for an int gives no code instead of a wrapped one.
        std::optional<int> code;
    } cases[] = {{"05", 5},
                 {"5", 5},
                 {"99", 99},
                 {"1", 1},
                 {" 7", 7},
                 {"0", std::nullopt},
                 {"100", std::nullopt},
                 {"", std::nullopt},
                 {"x5", std::nullopt},
                 {"5 ", std::nullopt},
                 {"-3", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(parseBankCode(c.text), c.code) << c.text;
    EXPECT_EQ(twoDigitBankCode(5), "05");
    EXPECT_EQ(twoDigitBankCode(46), "46");
    EXPECT_STREQ(OgiltigBankodText, "Ogiltig bankod.");
}

TEST_F(AtgFile, TrackTableIsAlphabeticalInThreeColumns)
{
    EXPECT_STREQ(AtgTracks[0].name, "Arvika");
    EXPECT_EQ(AtgTracks[0].code, 36);
    EXPECT_STREQ(AtgTracks[11].name, "Hoting");
    EXPECT_STREQ(AtgTracks[22].name, "Solvalla");
    EXPECT_EQ(AtgTracks[22].code, 5);
    EXPECT_STREQ(AtgTracks[32].name, "Östersund");
    // The set drops duplicates, so its size shows that no two tracks share a code.
    std::set<int> codes;
    for (const auto& t : AtgTracks)
        codes.insert(t.code);
    EXPECT_EQ(codes.size(), 33u);
}

}  // namespace
