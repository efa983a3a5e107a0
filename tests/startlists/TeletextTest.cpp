// The teletext page parsers on pages built as the fetches expect them.
#include "core/Globals.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextPages.h"

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// Every occurrence of from replaced.
std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    // The search goes on after the inserted text, so a replacement that itself contains the
    // searched text cannot be replaced again without end. If nothing matches, the page comes back
    // unchanged.
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// The page with nothing between its "57x SVT Text" and the next tag.
std::string withoutStamp(const std::string& page, const std::string& marker, const std::string& stamp)
{
    // The builders put two blanks on both sides of the stamp. They are removed with it, so the
    // closing tag follows the marker directly and the parser finds an empty fetch time.
    return replaced(page, marker + "  " + stamp + "  ", marker);
}

Game575 namedGame(const std::string& track)
{
    // The heading keeps the shape of the default one, with a leading blank and a last word of x's,
    // because the parser is expected to strip both.
    Game575 g;
    g.rubrikSpan = " Lör  " + track + " 13.34 xxxxx";
    return g;
}

std::vector<Game575> games(int n)
{
    // Track names count from 1 while the vector counts from 0, so element 9 is "Bana10".
    std::vector<Game575> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(namedGame("Bana" + std::to_string(i)));
    return out;
}

TEST(Page575, FirstV5MustBeginAtCharacterElevenOrLater)
{
    // Positions count from 1: nine blanks put V5 at character 10, one too early, and ten blanks
    // put it at 11.
    EXPECT_FALSE(validPage575(std::string(9, ' ') + "V5 spel"));  // V5 at 10
    const auto page = validPage575(std::string(10, ' ') + "V5 spel");
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, " V5 spel");  // one character before V5
    EXPECT_FALSE(validPage575("no game here at all"));
    // Characters, not bytes: "åäö" before count three.
    EXPECT_TRUE(validPage575("åäö1234567V5"));
    // Nine characters come before V5, which puts it at character 10. In UTF-8 the same text takes
    // twelve bytes, so a count of bytes would wrongly accept the page.
    EXPECT_FALSE(validPage575("åäö123456V5"));
}

TEST(Page575, OneGameGivesHeadingsTurnoverAndHorseLines)
{
    // The changed horses cover a running horse with a stake, a scratched one, one whose stake is
    // no number, and a line with a start number alone. Numbers 13 to 15 are already empty by
    // default.
    Game575 g;
    g.horse[1][1] = {Horse575::Running, "Alfa", "23"};
    g.horse[1][3] = {Horse575::Scratched, "Gamma", ""};
    g.horse[1][7] = {Horse575::Running, "Sju", "7"};
    g.horse[1][12] = {Horse575::Running, "Tolv", "-"};
    g.horse[2][4] = {Horse575::None, "", ""};
    const Page575Result r = parsePage575(*validPage575(page575({g})));
    ASSERT_FALSE(r.refusal);
    ASSERT_EQ(r.games.size(), 1u);
    const TeletextGame& t = r.games[0];
    // The outer blank and the last word are gone, but the double blank inside the heading stays.
    EXPECT_EQ(t.rubrik, "Lör  Solvalla 13.34");
    EXPECT_EQ(t.huvud, "V5 Solvalla");
    EXPECT_EQ(t.omsattning, "12 345 678 kr");
    // One-digit start numbers are padded to two characters, so names line up with those of 10 and
    // above.
    EXPECT_EQ(t.namn[1][1], " 1 Alfa");
    EXPECT_EQ(t.streckText[1][1], "23");
    EXPECT_EQ(t.streckProcent[1][1], 23);
    EXPECT_EQ(t.namn[1][3], " 3 Gamma");
    EXPECT_EQ(t.struken[1][3], 1);
    // A scratched horse still exists in the table; it has its name and the scratched mark but no
    // stake.
    EXPECT_EQ(t.finns[1][3], 1);
    EXPECT_EQ(t.streckText[1][3], "");
    EXPECT_EQ(t.streckProcent[1][3], 0);
    EXPECT_EQ(t.namn[1][7], " 7 Sju");
    EXPECT_EQ(t.streckProcent[1][7], 7);
    EXPECT_EQ(t.namn[1][12], "12 Tolv");
    // The printed stake is kept as text even when it is no number, and the percentage then falls
    // back to 0.
    EXPECT_EQ(t.streckText[1][12], "-");
    EXPECT_EQ(t.streckProcent[1][12], 0);
    EXPECT_EQ(t.finns[2][4], 0);
    EXPECT_EQ(t.namn[2][4], "");
    EXPECT_EQ(t.finns[5][13], 0);
    EXPECT_EQ(t.namn[5][12], "12 Namn 5-12");
}

// The blank before a one-digit start number, running or scratched, at both
// ends of each width: leg 1 runs the horse, leg 2 has it scratched (the red
// text is the start number, a blank and the name).
TEST(Page575, NamesOfOneAndTwoDigitStartNumbersRunningAndScratched)
{
    // 1 and 9 are the ends of the one-digit numbers, 10 and 15 those of the two-digit ones.
    const struct {
        int nr;
        const char* namn;
    } rows[] = {{1, " 1 Åsa"}, {9, " 9 Åsa"}, {10, "10 Åsa"}, {15, "15 Åsa"}};
    Game575 g;
    for (const auto& r : rows) {
        g.horse[1][r.nr] = {Horse575::Running, "Åsa", "12"};
        // The page builder writes a scratched horse's number without padding, "1 Åsa", so the
        // blank in " 1 Åsa" has to come from the parser. For a running horse the page already has
        // it.
        g.horse[2][r.nr] = {Horse575::Scratched, "Åsa", ""};
    }
    const Page575Result res = parsePage575(*validPage575(page575({g})));
    ASSERT_FALSE(res.refusal);
    ASSERT_EQ(res.games.size(), 1u);
    // The tables are reset first, so what is read from slot 1 below can come from this store
    // alone.
    initialiseTables();
    storeTeletextGames(res.games);
    for (const auto& r : rows)
        for (int leg : {1, 2}) {
            // Names the number and the state in a failure message, since the same six checks run
            // for eight horses.
            SCOPED_TRACE("start number " + std::to_string(r.nr) + (leg == 1 ? " running" : " scratched"));
            EXPECT_EQ(res.games[0].namn[leg][r.nr], r.namn);
            EXPECT_EQ(BanaData[1].Namn[leg][r.nr], r.namn);
            EXPECT_EQ(BanaData[1].Namn2[leg][r.nr], r.namn);
            EXPECT_EQ(BanaData[1].Finns[leg][r.nr], 1);
            EXPECT_EQ(BanaData[1].Struken[leg][r.nr], leg == 2 ? 1 : 0);
            EXPECT_EQ(BanaData[1].StreckText[leg][r.nr], leg == 2 ? "" : "12");
        }
}

TEST(Page575, StoringThreeGamesFillsThreeSlotsAndLeavesTheRest)
{
    initialiseTables();
    // Slot 4 is the first one past the three stored games, and slot 11 lies beyond the ten that a
    // page can fill. The values set here show which of them the store touches.
    BanaData[4].Huvud = "earlier";
    BanaData[4].Rubrik = "earlier heading";
    BanaData[11].Rubrik = "system file";
    AktuellBana = 7;
    HastNamn[1][1] = "from the clipboard";
    const Page575Result r = parsePage575(*validPage575(page575(games(3))));
    ASSERT_FALSE(r.refusal);
    EXPECT_FALSE(r.moreThanTen);
    storeTeletextGames(r.games);
    EXPECT_EQ(AntalBanor, 3);
    EXPECT_EQ(StartlistaInlast, 1);
    EXPECT_EQ(BanaData[2].Rubrik, "Lör  Bana2 13.34");
    // The button caption leaves out the day and keeps the track and the time.
    EXPECT_EQ(trackButtonCaption(2), "Bana2 13.34");
    EXPECT_EQ(BanaData[3].Namn2[5][1], " 1 Namn 5-1");
    // A V5 game has five legs, so the sixth leg of the slot must stay empty.
    EXPECT_EQ(BanaData[3].Namn[6][1], "");
    // The heading of an unused slot is cleared, while its other text, checked on the next line, is
    // left as it was.
    EXPECT_EQ(BanaData[4].Rubrik, "");
    EXPECT_EQ(BanaData[4].Huvud, "earlier");
    EXPECT_EQ(BanaData[11].Rubrik, "system file");
    // Storing games neither chooses a track nor overwrites the horse names in use; both belong to
    // what is on screen at the moment.
    EXPECT_EQ(AktuellBana, 7);
    EXPECT_EQ(HastNamn[1][1], "from the clipboard");
}

// Too many games is not a refusal: the parser drops the eleventh and sets moreThanTen, so the
// caller can tell the player. Slot 11 must survive, as it holds other data.
TEST(Page575, ElevenGamesKeepTheFirstTenInPageOrder)
{
    initialiseTables();
    BanaData[11].Rubrik = "system file";
    const Page575Result r = parsePage575(*validPage575(page575(games(11))));
    ASSERT_FALSE(r.refusal);
    EXPECT_TRUE(r.moreThanTen);
    ASSERT_EQ(r.games.size(), 10u);
    EXPECT_EQ(r.games[9].rubrik, "Lör  Bana10 13.34");
    storeTeletextGames(r.games);
    EXPECT_EQ(AntalBanor, 10);
    EXPECT_EQ(BanaData[11].Rubrik, "system file");
}

TEST(Page575, RefusalsStoreNothing)
{
    // This head has its V5 late enough to count as a page, so the refusal comes from the parser
    // finding no game in it.
    EXPECT_EQ(parsePage575(*validPage575("<html><pre>\nDagens V5 saknas\n")).refusal, std::string(MsgNoGames));
    std::vector<Game575> three = games(3);
    three[0].shortLeg = 5;  // its table runs into the next game's "Avd 1"
    const Page575Result r = parsePage575(*validPage575(page575(three)));
    // One damaged game refuses the whole page: the two complete games after it are not returned
    // either, so a caller cannot store half a page.
    EXPECT_EQ(r.refusal, std::string(MsgFetchFailed575));
    EXPECT_TRUE(r.games.empty());
    std::vector<Game575> fourLegs = games(1);
    // The fifth leg is missing altogether here, where the case above had it cut short.
    fourLegs[0].legs = 4;
    EXPECT_EQ(parsePage575(*validPage575(page575(fourLegs))).refusal, std::string(MsgFetchFailed575));
}

TEST(RemoveTags, RemovesEveryClosedTagAndKeepsTheText)
{
    EXPECT_EQ(removeTags("<span class=\"Y\"> 1 Alfa</span> 12"), " 1 Alfa 12");
    // A "<" with no ">" after it is not a tag and stays in the text.
    EXPECT_EQ(removeTags("a < b"), "a < b");
    EXPECT_EQ(removeTags("<b>x</b><"), "x<");
}

// ---- page 574

TEST(Page574, GoodPageGivesTheStartListFile)
{
    Page57x p(6);
    // The name is longer than its column, so the file gets its first 22 characters, counted as
    // characters and not as bytes.
    p.horse[2][4] = {"12", "Ett namn som är längre än tjugotvå tecken"};
    p.stakeCell[3][5] = "10 12  ";
    p.stakeCell[3][10] = "       ";
    const Page574Result r = parsePage574(page574(p));
    ASSERT_FALSE(r.failure) << *r.failure;
    EXPECT_EQ(r.spelDatum, "lördag 12 januari");
    // The 302 lines are 2 of heading, 90 names, 30 for six legs of five lines, 90 odds and 90
    // stakes. The blocks therefore begin at index 2, 92, 122 and 212.
    ASSERT_EQ(r.fileLines.size(), 302u);
    EXPECT_EQ(r.fileLines[0], "Solvalla  lördag 12 januari");
    EXPECT_EQ(r.fileLines[1], "lör 12 jan 10:15");
    EXPECT_EQ(r.fileLines[2], "1  Namn 1-1");
    EXPECT_EQ(r.fileLines[2 + 15 + 3], "4  Ett namn som är längre");  // leg 2, number 4, 22 characters
    // A number without a horse keeps its line, with the number and a blank, so the fixed positions
    // after it do not shift.
    EXPECT_EQ(r.fileLines[2 + 14], "15 ");
    EXPECT_EQ(r.fileLines[92], "V65 Avd 1");
    EXPECT_EQ(r.fileLines[93], "  ");
    EXPECT_EQ(r.fileLines[96], "Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    EXPECT_EQ(r.fileLines[122], "3");            // odds of leg 1, number 1
    EXPECT_EQ(r.fileLines[122 + 15 + 3], "12");  // leg 2, number 4
    EXPECT_EQ(r.fileLines[122 + 14], "");        // no horse
    EXPECT_EQ(r.fileLines[212], "2");            // stake leg 1, number 1
    EXPECT_EQ(r.fileLines[212 + 30 + 9], "12");  // leg 3, number 10 named by the cell
    EXPECT_EQ(r.fileLines[212 + 30 + 4], "");    // number 5 of leg 3: its cell named 10
    EXPECT_EQ(r.fileLines[301], "");
}

TEST(Page574, TheRaceDateLosesItsControlCharactersAsTextFromOutside)
{
    // It goes into SpelDatum and from there into window captions: a
    // right-to-left override, an isolate and the Arabic letter mark are blanks.
    Page57x p(6);
    p.date = "l\u202E\u00f6rdag 12\u2066 januari\u061C x";
    const Page574Result r = parsePage574(page574(p));
    ASSERT_FALSE(r.failure) << *r.failure;
    // A control character becomes one blank and is not just removed, which is why two blanks
    // follow "12" and "januari".
    EXPECT_EQ(r.spelDatum, "l \u00f6rdag 12  januari  x");
}

TEST(Page574, FailureRowsGiveTheirTextsAndNoFile)
{
    struct Case {
        const char* what;
        std::string page;
        const char* failure;
        // No value means that the page failed before its date was read; an empty string means that
        // the date was read and had no text.
        std::optional<std::string> date;
    };
    const std::string noTitle = replaced(page574(Page57x(6)), "V65-1 Solvalla   1", "V65-1 1");
    Page57x noDate(6);
    noDate.date = "";
    Page57x emptyLeg6(6);
    // Numbers 7 to 10 of the leg keep their names, and the page is still expected to fail.
    for (int j = 1; j <= 6; ++j)
        emptyLeg6.horse[6][j] = {"5", ""};
    Page57x shortTable(6);
    shortTable.shortLeg = 6;
    // Without the stake table nothing but closing tags follows the fifth line of leg 6, so the
    // table runs out at the end of the page.
    shortTable.stakeTable = false;
    const std::string noStamp = withoutStamp(page574(Page57x(6)), "574 SVT Text", "lör 12 jan 10:15");
    const std::string noV65 = replaced(page574(Page57x(6)), "V65-", "V64-");
    const Case cases[] = {
        {"empty fetch time", noStamp, MsgRequestFailed574, std::nullopt},
        {"no V65-1", noV65, MsgNoData, std::nullopt},
        {"empty title", noTitle, MsgFetchFailed574, "lördag 12 januari"},
        {"empty date", page574(noDate), MsgFetchFailed574, ""},
        {"no name in leg 6", page574(emptyLeg6), MsgFetchFailed574, "lördag 12 januari"},
        {"short table", page574(shortTable), MsgFetchFailed574, "lördag 12 januari"},
    };
    for (const Case& c : cases) {
        const Page574Result r = parsePage574(c.page);
        EXPECT_EQ(r.failure, std::string(c.failure)) << c.what;
        EXPECT_EQ(r.spelDatum, c.date) << c.what;
        // A failed page must not hand back a partly built file, even where the date was already
        // found.
        EXPECT_TRUE(r.fileLines.empty()) << c.what;
    }
}

TEST(Page574, StakeTableMissingOrUnreadable)
{
    Page57x none(6);
    none.stakeTable = false;
    const Page574Result r = parsePage574(page574(none));
    // A page without stakes is a third outcome: no failure, but no file either. The caller has to
    // test for empty lines before it writes.
    EXPECT_FALSE(r.failure);
    EXPECT_TRUE(r.fileLines.empty());

    Page57x letter(6);
    letter.stakeCell[2][3] = " 3  x  ";
    const Page574Result bad = parsePage574(page574(letter));
    ASSERT_EQ(bad.fileLines.size(), 302u);
    // One letter in a single cell makes the whole stake block zero, all 90 lines, not just the
    // horse it belongs to. The names and odds are still delivered.
    for (std::size_t i = 212; i < 302; ++i)
        EXPECT_EQ(bad.fileLines[i], "0") << i;
}

// ---- pages 573 and 572

TEST(Page573, WithOddsAndStakesGivesTheSevenLegFile)
{
    Page57x p(7);
    p.horse[7][2] = {"  5", "Sjunde"};
    p.stakeCell[2][1] = " 1  5  ";  // one-digit stake right-aligned: kept with its blank
    p.stakeCell[5][2] = " 3 12  ";  // names number 3 on the line of 2
    p.stakeCell[5][3] = "       ";
    p.stakeCell[6][4] = "10 7   ";  // two-digit number, one-digit stake
    p.stakeCell[6][10] = "       ";
    p.stakeCell[7][3] = " 3 123 ";  // three digits: the first two
    const Page573Result r = parsePage573(page573(p));
    ASSERT_EQ(r.outcome, Page573Outcome::WithOdds);
    EXPECT_EQ(r.heading, "Solvalla  lördag 12 januari");
    // Seven legs give 2 heading lines, 105 names, 35 lines of five per leg and 105 odds, 247 in
    // all. The stakes from page 572 add 105 more, which makes 352.
    ASSERT_EQ(r.lines.size(), 247u);
    EXPECT_EQ(r.lines[1], "lör 12 jan 10:15");
    EXPECT_EQ(r.lines[2 + 90 + 1], "2  Sjunde");
    EXPECT_EQ(r.lines[107], "V75 Avd 1");
    EXPECT_EQ(r.lines[142 + 90 + 1], "5");  // "  5" written as the digit
    const Page572Result s = addPage572Stakes(r.lines, page572(p));
    ASSERT_EQ(s.outcome, Page572Outcome::Read);
    ASSERT_EQ(s.lines.size(), 352u);
    // Index 247 is leg 1, number 1. For leg 7, number 3 the sum is 247 + 90 + 2 = 339.
    const auto stake = [&s](int leg, int j) { return s.lines[247 + (leg - 1) * 15 + (j - 1)]; };
    EXPECT_EQ(stake(1, 1), " 2");
    EXPECT_EQ(stake(2, 1), " 5");
    EXPECT_EQ(stake(5, 3), "12");
    // The cell "10 7   " has its digit first in the stake column, so no blank is kept, unlike the
    // right-aligned " 5" of leg 2.
    EXPECT_EQ(stake(6, 10), "7");
    EXPECT_EQ(stake(7, 3), "12");
    EXPECT_EQ(stake(1, 15), "");
}

TEST(Page573, LayoutWithoutOddsReadsNamesAndWritesZeros)
{
    Page57x p(7);
    const Page573Result r = parsePage573(page573WithoutOdds(p));
    ASSERT_EQ(r.outcome, Page573Outcome::WithoutOdds);
    // This layout gives the track without the date, whereas the layout with odds has both in its
    // heading.
    EXPECT_EQ(r.heading, "Solvalla");
    ASSERT_EQ(r.lines.size(), 352u);
    EXPECT_EQ(r.lines[0], "Solvalla");
    // The full stop that this layout prints after a name is not part of it.
    EXPECT_EQ(r.lines[2], "1  Namn 1-1");
    EXPECT_EQ(r.lines[2 + 14], "15 ");
    EXPECT_EQ(r.lines[108], " ");
    EXPECT_EQ(r.lines[111], "Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    // Index 142 to 351 holds 105 odds and 105 stakes. The page has neither, so this layout fills
    // the file by itself and needs no page 572.
    for (std::size_t i = 142; i < 352; ++i)
        EXPECT_EQ(r.lines[i], "0");

    // The last leg now ends after eight lines instead of fifteen.
    p.shortLeg = 7;
    EXPECT_EQ(parsePage573(page573WithoutOdds(p)).outcome, Page573Outcome::Failed);
}

TEST(Page573, FailureRows)
{
    const std::string noTitle = replaced(page573(Page57x(7)), "V75-1 Solvalla   1", "V75-1 1");
    Page57x emptyLeg7(7);
    for (int j = 1; j <= 7; ++j)
        emptyLeg7.horse[7][j] = {"5", ""};
    Page57x shortTable(7);
    shortTable.shortLeg = 7;
    const std::string noStamp = withoutStamp(page573(Page57x(7)), "573 SVT Text", "lör 12 jan 10:15");
    const std::string noV75 = replaced(page573(Page57x(7)), "V75-", "V74-");
    EXPECT_EQ(parsePage573(noStamp).outcome, Page573Outcome::EmptyStamp);
    EXPECT_EQ(parsePage573(noV75).outcome, Page573Outcome::NoData);
    const Page573Result title = parsePage573(noTitle);
    EXPECT_EQ(title.outcome, Page573Outcome::Failed);
    // The heading shows how far the parser came: it is empty when the title is missing, but
    // already filled in when leg 7 fails below.
    EXPECT_EQ(title.heading, "");
    const Page573Result leg7 = parsePage573(page573(emptyLeg7));
    EXPECT_EQ(leg7.outcome, Page573Outcome::Failed);
    EXPECT_EQ(leg7.heading, "Solvalla  lördag 12 januari");
    EXPECT_EQ(parsePage573(page573(shortTable)).outcome, Page573Outcome::Failed);
}

TEST(Page572, FailureRows)
{
    Page57x p(7);
    // The stakes are added to the lines of a good page 573, so the failures below come from page
    // 572 alone.
    const std::vector<std::string> lines = parsePage573(page573(p)).lines;
    Page57x none = p;
    none.stakeTable = false;
    EXPECT_EQ(addPage572Stakes(lines, page572(none)).outcome, Page572Outcome::NoStakeTable);

    // The cells hold a letter for a stake, start number 16 and start number 0. The numbers lie
    // just outside 1 to 15.
    const char* unreadable[] = {" 2  x  ", "16 10  ", " 0  4  "};
    for (const char* cell : unreadable) {
        Page57x bad = p;
        bad.stakeCell[4][2] = cell;
        const Page572Result r = addPage572Stakes(lines, page572(bad));
        EXPECT_EQ(r.outcome, Page572Outcome::Unreadable) << cell;
        ASSERT_EQ(r.lines.size(), 352u);
        // An unreadable table still gives a complete file of 352 lines, with zero for all the
        // stakes.
        for (std::size_t i = 247; i < 352; ++i)
            EXPECT_EQ(r.lines[i], "0");
    }

    std::string cut = page572(p);
    // The first block, legs 1 to 3, is whole but the second is gone. That counts as a failed page,
    // not as one without stakes or with unreadable ones.
    cut = cut.substr(0, cut.find("Avd 4"));
    EXPECT_EQ(addPage572Stakes(lines, cut).outcome, Page572Outcome::Failed);
}

}  // namespace
