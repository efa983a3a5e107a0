// Reading the start lists from the copied start-list page, both layouts,
// without windows: the page check, every field of a horse, the leg bounds and
// the write into the tables.
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "startlists/ClipboardImport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace sitrel;

namespace {

std::vector<std::string> fixtureLines(const std::string& name)
{
    return platform::splitLines(test::startListFixture(name));
}

// Index (0-based) of the first line equal to s.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& s)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == s)
            return i;
    // ADD_FAILURE marks the test as failed but lets it run on, so the 0 below sends the caller's
    // edit to the first line; read this message before any failure that follows it.
    ADD_FAILURE() << "no line " << s;
    return 0;
}

PageReadResult readAccepted(const std::string& text)
{
    PageReadResult r = readStartListPage(text);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The refusal is
    // dereferenced only when the expectation fails, which is just when it holds a message.
    EXPECT_FALSE(r.refusal.has_value()) << *r.refusal;
    return r;
}

struct HorseRow {
    int nr;
    const char* name;
    const char* driver;
    const char* stakeText;
    int stake;
    const char* trend;
    const char* oddsText;
    // Hundredths, so "4,50" is 450; 99999 stands where the odds text does not read as odds, as for
    // "EJ" and for "12,5" with its single decimal.
    int odds;
    int scratched;
};

void expectLeg1(const std::vector<HorseRow>& rows)
{
    for (const auto& h : rows) {
        SCOPED_TRACE(h.nr);
        EXPECT_EQ(HastNamn[1][h.nr], h.name);
        EXPECT_EQ(KuskNamn[1][h.nr], h.driver);
        EXPECT_EQ(StreckText[1][h.nr], h.stakeText);
        EXPECT_EQ(StreckProcent[1][h.nr], h.stake);
        EXPECT_EQ(TrendText[1][h.nr], h.trend);
        EXPECT_EQ(OddsText[1][h.nr], h.oddsText);
        EXPECT_EQ(OddsTal[1][h.nr], h.odds);
        EXPECT_EQ(StartStruken[1][h.nr], h.scratched);
        // Presence is separate from scratching: 2 Beta has scratched 1 and must still be marked as
        // present.
        EXPECT_EQ(HastFinns[1][h.nr], 1);
    }
}

void expectCommonLegs()
{
    // Entry 0 is a filler so that the index is the leg number. Leg 4 fills all 15 places; in leg 1
    // numbers 1 to 6 must be present and 7 to 15 absent.
    const int horses[6] = {0, 6, 12, 10, 15, 8};
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(HastFinns[L][n], n <= horses[L] ? 1 : 0) << L << " " << n;
    EXPECT_EQ(PropRader[3][1], "Lopp 3 Tävling  2140");
    EXPECT_EQ(PropRader[5][1], "Lopp 7 V5-5  1640");
    EXPECT_EQ(StartlistaRubrik, "Solvalla lördag 12 oktober");
    EXPECT_EQ(HastNamn[4][15], "15 Omikron 4");
    EXPECT_EQ(StreckText[2][2], "13%");
    EXPECT_EQ(OddsTal[5][8], 957);
    EXPECT_EQ(StreckFinns, 1);
    EXPECT_EQ(StartlistaInlast, 1);
}

class ClipboardImport : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

TEST_F(ClipboardImport, ChromeLayoutGivesEveryFieldOfTheHorses)
{
    const PageReadResult r = readAccepted(test::startListFixture("chrome.txt"));
    EXPECT_EQ(r.page.layout, PageLayout::Chrome);
    EXPECT_TRUE(r.page.notices.empty());
    applyStartListPage(r.page);
    // The stake line of 1 Alfa is "12,50%", which rounds up to 13. 2 Beta and 5 Epsilon both have
    // "EJ" as odds text but only Beta is scratched, so "EJ" in the place of the odds must not by
    // itself scratch a horse.
    expectLeg1({
        {1, "1 Alfa", "Kusk 101", "13%", 13, "+1,5", "4,50", 450, 0},
        {2, "2 Beta", "Kusk 102", "3%", 3, "", "EJ", 99999, 1},
        {3, "3 Gamma", "Kusk 103", "1%", 1, "+2,1", "12,5", 99999, 0},
        {4, "4 Delta", "Kusk 104 (54)", "7%", 7, "+3,1", "1,05", 105, 0},
        {5, "5 Epsilon", "Kusk 105", "0%", 0, "+4,1", "EJ", 99999, 0},
        {6, "6 Zeta", "Kusk 106", "77%", 77, "+5,1", "2,30", 230, 0},
    });
    expectCommonLegs();
}

TEST_F(ClipboardImport, FirefoxLayoutGivesEveryFieldOfTheHorses)
{
    const PageReadResult r = readAccepted(test::startListFixture("firefox.txt"));
    EXPECT_EQ(r.page.layout, PageLayout::Firefox);
    applyStartListPage(r.page);
    // A scratched horse keeps the odds text of the page; its trend line is
    // empty, so the line below it becomes the trend.
    expectLeg1({
        {1, "1 Alfa", "Kusk 101", "13%", 13, "+1,5", "4,50", 450, 0},
        {2, "2 Beta", "Kusk 102", "3%", 3, "EJ", "", 99999, 1},
        {3, "3 Gamma", "Kusk 103", "1%", 1, "+2,1", "12,5", 99999, 0},
        {4, "4 Delta", "Kusk 104 (54)", "7%", 7, "+3,1", "1,05", 105, 0},
        {5, "5 Epsilon", "Kusk 105", "0%", 0, "+4,1", "EJ", 99999, 0},
        {6, "6 Zeta", "Kusk 106", "77%", 77, "+5,1", "2,30", 230, 0},
    });
    expectCommonLegs();
}

TEST_F(ClipboardImport, ApplyReplacesLegsOneToFiveOnly)
{
    // Old values go into all seven legs first, so that a cell left alone can be told from one that
    // was cleared.
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            HastNamn[L][n] = "gammal";
            KuskNamn[L][n] = "gammal kusk";
            StreckText[L][n] = "9%";
            StreckProcent[L][n] = 9;
            OddsTal[L][n] = 123;
            TrendText[L][n] = "t";
            OddsText[L][n] = "1,23";
            StartStruken[L][n] = 1;
            HastFinns[L][n] = 1;
        }
    // Neither the points nor the second PropRader row belongs to the import; both must survive it.
    DataPoang[1][1] = 44;
    PropRader[1][2] = "andra raden";
    applyStartListPage(readAccepted(test::startListFixture("chrome.txt")).page);

    // Leg 1 has six horses: 7..15 are cleared but keep name and driver.
    EXPECT_EQ(HastNamn[1][7], "gammal");
    EXPECT_EQ(KuskNamn[1][7], "gammal kusk");
    EXPECT_EQ(StreckText[1][7], "");
    EXPECT_EQ(StreckProcent[1][7], 0);
    EXPECT_EQ(OddsTal[1][7], 0);
    EXPECT_EQ(TrendText[1][7], "");
    EXPECT_EQ(OddsText[1][7], "");
    EXPECT_EQ(StartStruken[1][7], 0);
    EXPECT_EQ(HastFinns[1][7], 0);
    // Horse 1 runs, so its old flag of 1 has to be overwritten with 0, or a scratching would
    // linger from the previous start list.
    EXPECT_EQ(StartStruken[1][1], 0);
    EXPECT_EQ(DataPoang[1][1], 44);
    EXPECT_EQ(PropRader[1][2], "andra raden");
    for (int L = 6; L <= 7; ++L) {
        EXPECT_EQ(HastNamn[L][3], "gammal");
        EXPECT_EQ(StreckProcent[L][3], 9);
        EXPECT_EQ(HastFinns[L][3], 1);
    }
}

// A snapshot of what a refused page must leave alone.
struct TableSnapshot {
    // The horse texts are joined with bars so that text moving from one cell to the next changes
    // the string; without them "1" and "23" would equal "12" and "3".
    std::string names, texts;
    std::vector<int32_t> numbers;
    uint8_t streckFinns, inlast;
    std::string rubrik;
    static TableSnapshot take()
    {
        TableSnapshot s;
        for (int L = 1; L <= 7; ++L) {
            for (int n = 1; n <= 15; ++n) {
                s.names += HastNamn[L][n] + "|" + KuskNamn[L][n] + "|";
                s.texts += StreckText[L][n] + "|" + OddsText[L][n] + "|" + TrendText[L][n] + "|";
                // The arrays decay to row pointers here, so one loop works only while the four
                // tables share element type and row length.
                for (auto* t : {StreckProcent, OddsTal, StartStruken, HastFinns})
                    s.numbers.push_back(t[L][n]);
            }
            s.texts += PropRader[L][1];
        }
        s.streckFinns = StreckFinns;
        s.inlast = StartlistaInlast;
        s.rubrik = StartlistaRubrik;
        return s;
    }
    bool operator==(const TableSnapshot&) const = default;
};

TEST_F(ClipboardImport, RefusedPagesGiveTheirMessageAndChangeNothing)
{
    // Start from an applied page, not from the initial tables, and with StreckFinns turned back
    // from the 1 that the import sets. A refusal that cleared a table or set the flag would then
    // show in the comparison.
    applyStartListPage(readAccepted(test::startListFixture("firefox.txt")).page);
    StreckFinns = 0;  // as a later stake check may have left it
    const TableSnapshot before = TableSnapshot::take();

    auto chrome = fixtureLines("chrome.txt");
    // Works on a copy, so each case differs from the accepted page by its own edit alone.
    auto edited = [&](auto edit) {
        auto l = chrome;
        edit(l);
        return test::crlfLines(l);
    };
    const std::size_t marker = indexOf(chrome, "Välj dag, bana och spel");
    // The marker must not be the first line, and the game line must come after it. Leg headers may
    // be bare or end in a comma, as "Avdelning 2" and "Avdelning 4," do in the fixture, while
    // "Avdelning 2 av 5" and "Avdelning 4;" do not count. The simple list has 699 lines, one short
    // of the 700 that the next test shows to be enough.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty clipboard", "", MsgSeeHowTo},
        {"not the page", "Hej\r\nhopp\r\n", MsgSeeHowTo},
        {"marker only on line 1", edited([&](auto& l) { l.erase(l.begin(), l.begin() + static_cast<long>(marker)); }),
         MsgSeeHowTo},
        {"no game line", edited([&](auto& l) { l[marker + 1] = "V4, Bana Solvalla"; }), MsgSeeHowTo},
        {"game line before the marker", edited([&](auto& l) { std::swap(l[marker], l[marker + 1]); }), MsgSeeHowTo},
        {"no leg 2", edited([&](auto& l) { l[indexOf(l, "Avdelning 2")] = "Avdelning 2 av 5"; }), MsgAllFiveLegs},
        {"leg 4 header missing", edited([&](auto& l) { l[indexOf(l, "Avdelning 4,")] = "Avdelning 4;"; }),
         MsgAllFiveLegs},
        {"simple list", edited([&](auto& l) { l.resize(699); }), MsgSimpleList},
        {"far too large", std::string(MaxClipboardBytes + 1, 'x'), MsgSeeHowTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PageReadResult r = readStartListPage(c.text);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(*r.refusal, c.message);
        EXPECT_TRUE(TableSnapshot::take() == before);
    }
}

TEST_F(ClipboardImport, SevenHundredLinesAreEnough)
{
    auto l = fixtureLines("chrome.txt");
    l.resize(700);
    EXPECT_FALSE(readStartListPage(test::crlfLines(l)).refusal.has_value());
}

TEST_F(ClipboardImport, LayoutIsChosenByTheCharactersOfTheLineAfterTheGameLine)
{
    // Three characters mean Chrome and two mean Firefox. A count of bytes would give "åä" four and
    // take it for the longer kind, so the count has to follow UTF-8 characters.
    const struct {
        const char* fixture;
        const char* line;
        PageLayout layout;
    } cases[] = {
        {"chrome.txt", "åäö", PageLayout::Chrome},   // three characters in six bytes
        {"firefox.txt", "åä", PageLayout::Firefox},  // two characters in four bytes
        {"firefox.txt", "  ", PageLayout::Firefox},
    };
    for (const auto& c : cases) {
        auto l = fixtureLines(c.fixture);
        l[indexOf(l, "V5, Bana Solvalla") + 1] = c.line;
        const PageReadResult r = readAccepted(test::crlfLines(l));
        EXPECT_EQ(r.page.layout, c.layout) << c.line;
        EXPECT_EQ(r.page.horse[1][1].odds, 450);
    }
}

TEST_F(ClipboardImport, LineEndsOfEveryKindSplitTheText)
{
    const std::string crlf = test::startListFixture("chrome.txt");
    for (const char* end : {"\n", "\r"}) {
        std::string t;
        for (const auto& l : platform::splitLines(crlf))
            t += l + end;
        const PageReadResult r = readAccepted(t);
        EXPECT_EQ(r.page.horse[1][1].stakePercent, 13);
        EXPECT_EQ(r.page.horseCount[4], 15);
    }
}

TEST_F(ClipboardImport, StakeLines)
{
    // A share with a comma needs two decimals and a value from 0 to 100, and is rounded half up:
    // "12,50%" gives 13, "12,49%" gives 12. If that fails, the text is emptied and
    // MsgStakeDecimals is noted. Without a comma the page text stays, even when "150%" or "abc%"
    // counts as 0 with MsgStakeUnreadable.
    const struct {
        const char* line;
        const char* text;
        int percent;
        const char* notice;
    } cases[] = {
        {"12,50%", "13%", 13, nullptr},
        {"12,49%", "12%", 12, nullptr},
        {"0,50%", "1%", 1, nullptr},
        {"0,49%", "0%", 0, nullptr},
        {"7%", "7%", 7, nullptr},
        {"100,00%", "100%", 100, nullptr},
        {"12,5%", "", 0, MsgStakeDecimals},
        {"100,50%", "", 0, MsgStakeDecimals},
        {"-1,00%", "", 0, MsgStakeDecimals},
        {"abc%", "abc%", 0, MsgStakeUnreadable},
        {"150%", "150%", 0, MsgStakeUnreadable},
        {"%", "%", 0, MsgStakeUnreadable},
    };
    auto base = fixtureLines("chrome.txt");
    const std::size_t at = indexOf(base, "12,50%");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto l = base;
        l[at] = c.line;
        const PageReadResult r = readAccepted(test::crlfLines(l));
        const PageHorse& h = r.page.horse[1][1];
        EXPECT_EQ(h.stakeText, c.text);
        EXPECT_EQ(h.stakePercent, c.percent);
        if (c.notice) {
            ASSERT_EQ(r.page.notices.size(), 1u);
            EXPECT_EQ(r.page.notices[0], c.notice);
        } else {
            EXPECT_TRUE(r.page.notices.empty());
        }
        // The parse goes on past a stake that does not read.
        EXPECT_EQ(r.page.horse[1][2].stakePercent, 3);
    }
}

TEST_F(ClipboardImport, OddsLines)
{
    // With a comma and two decimals the result is in hundredths, but "7" has no comma and stays 7,
    // not 700. "99999999,99" would be 9999999999 hundredths, beyond a 32-bit int, and gives 99999
    // like text that does not read.
    const struct {
        const char* line;
        int odds;
    } cases[] = {
        {"4,50", 450}, {"1,05", 105},   {"12,30", 1230},  {"123,40", 12340},      {"EJ", 99999},
        {"", 99999},   {"12,5", 99999}, {"-1,00", 99999}, {"99999999,99", 99999}, {"7", 7},
    };
    auto base = fixtureLines("chrome.txt");
    const std::size_t at = indexOf(base, "4,50");
    for (const auto& c : cases) {
        auto l = base;
        l[at] = c.line;
        const PageHorse& h = readAccepted(test::crlfLines(l)).page.horse[1][1];
        EXPECT_EQ(h.odds, c.odds) << c.line;
        EXPECT_EQ(h.oddsText, c.line);
    }
}

TEST_F(ClipboardImport, LongLineIsReadWhole)
{
    auto l = fixtureLines("firefox.txt");
    const std::string longName = "Alfa " + std::string(5000, 'x') + " slut";
    l[indexOf(l, "Alfa")] = longName;
    const PageReadResult r = readAccepted(test::crlfLines(l));
    EXPECT_EQ(r.page.horse[1][1].name, "1 " + longName);
    // A long line cut in pieces would push the following lines down; the next name and the leg's
    // count show that it was not.
    EXPECT_EQ(r.page.horse[1][2].name, "2 Beta");
    EXPECT_EQ(r.page.horseCount[1], 6);
}

TEST_F(ClipboardImport, HorsesAfterTheFifteenthAreIgnored)
{
    auto l = fixtureLines("chrome.txt");
    // A sixteenth horse after "Omikron 4", the last of leg 4.
    const auto at = static_cast<long>(indexOf(l, "Omikron 4")) + 6;
    // A horse takes six lines in this layout: name, number, driver, stake, trend, odds. Six below
    // the name "Omikron 4" is thus the first line after its block, where the new block goes in
    // whole.
    l.insert(l.begin() + at, {"Sextonde", "16", "Kusk 416", "5,00%", "+1", "3,00"});
    const PageReadResult r = readAccepted(test::crlfLines(l));
    EXPECT_EQ(r.page.horseCount[4], 15);
    EXPECT_EQ(r.page.horse[4][15].name, "15 Omikron 4");
    EXPECT_EQ(r.page.horseCount[5], 8);
    EXPECT_EQ(r.page.horse[5][1].name, "1 Alfa 5");
}

TEST_F(ClipboardImport, SearchesStopAtTheLegsEnd)
{
    auto l = fixtureLines("chrome.txt");
    // The line two above the next leg's line ends leg 1: a "%" there is no horse.
    l[indexOf(l, "Avdelning 2") - 2] = "Visa fler 50%";
    const PageReadResult r = readAccepted(test::crlfLines(l));
    EXPECT_EQ(r.page.horseCount[1], 6);
    EXPECT_EQ(r.page.horse[2][1].name, "1 Alfa 2");

    // A detailed horse whose second "%" line lies beyond the leg's end: the
    // skip stops there and the next leg is read as it stands.
    auto d = fixtureLines("chrome.txt");
    const std::size_t zeta = indexOf(d, "Zeta");
    // Two below the name is the driver line; the parenthesis makes the parser take Zeta for a
    // detailed horse.
    d[zeta + 2] = "Kusk 106 (1)";
    const PageReadResult r2 = readAccepted(test::crlfLines(d));
    EXPECT_EQ(r2.page.horseCount[1], 6);
    // The stake line is three below "Zeta", so four lines up from it is the line just above the
    // name: the odds "EJ" of 5 Epsilon.
    EXPECT_EQ(r2.page.horse[1][6].name, "6 EJ");  // detailed: the name four lines up
    EXPECT_EQ(r2.page.horseCount[2], 12);
}

TEST_F(ClipboardImport, LinesOutsideTheTextReadAsEmpty)
{
    auto l = fixtureLines("firefox.txt");
    // Pad the top so the page keeps 700 lines, then end the text at the
    // trend line of the last horse: the "EJ" and odds lines lie beyond it.
    l.insert(l.begin() + 1, 400, "Menyrad");
    // resize keeps the lines before the given index, so the last one kept is five below the name,
    // the trend line in this layout.
    l.resize(indexOf(l, "Theta 5") + 6);
    ASSERT_EQ(l.back(), "+7,5");
    const PageReadResult r = readAccepted(test::crlfLines(l));
    const PageHorse& h = r.page.horse[5][8];
    EXPECT_TRUE(h.present);
    EXPECT_EQ(h.trend, "+7,5");
    // A missing line reads as empty, not as "EJ", so the horse does not count as scratched.
    EXPECT_EQ(h.scratched, 0);
    EXPECT_EQ(h.oddsText, "");
    EXPECT_EQ(h.odds, 99999);
}

TEST_F(ClipboardImport, Captions)
{
    // The runs of spaces are part of the captions: ten and one before the heading, one and ten
    // after it, and two after "för" in the start-list caption.
    const std::string ten(10, ' ');
    EXPECT_EQ(mainCaptionAfterImport("Solvalla lördag", "https://sitrel.example"),
              "Sitrel för V5 20.2" + ten + " Solvalla lördag " + ten + "https://sitrel.example");
    EXPECT_EQ(startListCaption("Solvalla lördag", "2024-10-12"),
              "Startlistor, streck och odds för  Solvalla lördag 2024-10-12");
}

}  // namespace
