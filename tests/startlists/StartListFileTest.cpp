// The six-leg start-list file: reading both kinds, the reserve order, the
// companion files and the list shown in the teletext window.
#include "core/Globals.h"
#include "startlists/StartListFile.h"

#include <gtest/gtest.h>

using namespace sitrel;

namespace {

// A written list: every leg with horses 1..10, proposition lines as given.
std::vector<std::string> listLines(int propLinesBeforeOrder = 4,
                                   const std::string& order = "Turordning: 1-2-3-4-5-6-7-8-9-10-11-12-13-14-15")
{
    // The order of the file: two heading lines, 90 name lines, the proposition blocks, 90 odds, 90
    // stakes. With the default arguments that makes 2 + 90 + 30 + 90 + 90 = 302 lines.
    std::vector<std::string> l{"Solvalla  lördag", "lör 12 jan 10:15"};
    // Starts 11 to 15 get only their number padded to three characters, which the reader takes as
    // no horse.
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            l.push_back(std::to_string(j) + (j <= 9 ? "  " : " ") +
                        (j <= 10 ? "Namn " + std::to_string(leg) + "-" + std::to_string(j) : ""));
    // The order line closes each leg's block, so a leg takes propLinesBeforeOrder + 1 lines.
    for (int leg = 1; leg <= 6; ++leg) {
        for (int k = 1; k <= propLinesBeforeOrder; ++k)
            l.push_back("Prop " + std::to_string(leg) + "." + std::to_string(k));
        l.push_back(order);
    }
    // Odds are start + 1 and stakes start + leg, so a value read from the wrong leg or column
    // shows up: leg 4 start 3 has odds 4 and stake 7. Missing horses keep an empty line, because
    // every leg fills fifteen lines in both tables.
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            l.push_back(j <= 10 ? std::to_string(j + 1) : "");
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            l.push_back(j <= 10 ? std::to_string(j + leg) : "");
    return l;
}

// A 0-based index, 122. The odds of a start in leg 1 are at FirstOddsLine + start - 1, and its
// stake is 90 lines further on. It no longer fits once a test changes the length of a proposition
// block.
constexpr std::size_t FirstOddsLine = 2 + 90 + 30;  // first odds line with four proposition lines

TEST(StartListFile, ReadsAFetchedListWithItsPropositionBlocks)
{
    const StartListRead r = readStartListLines(listLines(4), StartListFileKind::Fetched);
    ASSERT_TRUE(r.values) << r.reason;
    const StartListValues& v = *r.values;
    EXPECT_EQ(v.rubrik, "Solvalla  lördag");
    EXPECT_EQ(v.hamtadTid, "lör 12 jan 10:15");
    EXPECT_EQ(v.hastNamn[1][7], "Namn 1-7");
    EXPECT_EQ(v.hastFinns[1][7], 1);
    EXPECT_EQ(v.hastNamn[6][12], "");
    EXPECT_EQ(v.hastFinns[6][12], 0);
    // The order line counts as a proposition line too: four plain lines and the order make 5.
    EXPECT_EQ(v.propAntal[3], 5);
    EXPECT_EQ(v.propRader[3][1], "Prop 3.1");
    EXPECT_EQ(v.startTurordning[2][15], 15);
    EXPECT_EQ(v.oddsTal[4][3], 4);
    EXPECT_EQ(v.streckProcent[4][3], 7);
}

TEST(StartListFile, WithoutAnOrderLineTenPropositionLinesAreRead)
{
    std::vector<std::string> l = listLines(4, "Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    // Leg 1: nine plain lines and a tenth that holds the order from character 13.
    std::vector<std::string> leg1;
    for (int k = 1; k <= 9; ++k)
        leg1.push_back("Rad " + std::to_string(k));
    leg1.push_back("Ingen ordn: 3-1");
    l.erase(l.begin() + 92, l.begin() + 97);
    l.insert(l.begin() + 92, leg1.begin(), leg1.end());
    const StartListRead r = readStartListLines(l, StartListFileKind::Fetched);
    ASSERT_TRUE(r.values) << r.reason;
    EXPECT_EQ(r.values->propAntal[1], 10);
    // "Ingen ordn: " is twelve characters long, just like "Turordning: ", so the order 3-1 is
    // picked up by its position and not by the word before it. Places that are not given stay 0.
    EXPECT_EQ(r.values->startTurordning[1][1], 3);
    EXPECT_EQ(r.values->startTurordning[1][2], 1);
    EXPECT_EQ(r.values->startTurordning[1][3], 0);
    EXPECT_EQ(r.values->propAntal[2], 5);
}

TEST(StartListFile, ReserveOrderLines)
{
    struct Case {
        const char* line;
        // Since an empty vector stands for a failed read, a line that reads as no order at all
        // must list its fifteen zeros.
        std::vector<int32_t> places;  // empty: the read fails
    };
    const Case cases[] = {
        {"Turordning: 1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Turordning: 12-3-15", {12, 3, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Turordning: 5-4-3-2-1", {5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Turordning: ", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Turordning: 1x", {}},
        {"Turordning: x", {}},
        {"Turordning: 16-1", {}},  // no start number
    };
    for (const Case& c : cases) {
        const auto r = readTurordning(c.line);
        if (c.places.empty()) {
            EXPECT_FALSE(r) << c.line;
            continue;
        }
        ASSERT_TRUE(r) << c.line;
        // The order read is indexed by place from 1, the expected list from 0.
        for (int p = 1; p <= 15; ++p)
            EXPECT_EQ((*r)[static_cast<std::size_t>(p)], c.places[static_cast<std::size_t>(p - 1)])
                << c.line << " place " << p;
    }
}

TEST(StartListFile, NameLinesOddsAndStakes)
{
    // All changes are in leg 1: index 2 + 6 is the name of start 7 and 2 + 7 that of start 8,
    // while FirstOddsLine + 7 holds the odds of start 8.
    std::vector<std::string> l = listLines();
    l[2 + 6] = "7  Alfa";
    l[2 + 7] = "8 ";  // two characters: no horse
    l[FirstOddsLine + 7] = "3";
    l[FirstOddsLine + 11] = "EJ";      // start 12 of leg 1 has no name
    l[FirstOddsLine + 90 + 7] = "55";  // stake of a missing horse is not read
    const StartListRead r = readStartListLines(l, StartListFileKind::Fetched);
    ASSERT_TRUE(r.values) << r.reason;
    EXPECT_EQ(r.values->hastNamn[1][7], "Alfa");
    EXPECT_EQ(r.values->hastFinns[1][7], 1);
    EXPECT_EQ(r.values->hastFinns[1][8], 0);
    EXPECT_EQ(r.values->oddsTal[1][8], 0);
    EXPECT_EQ(r.values->streckProcent[1][8], 0);
    // "EJ" marks a start as scratched even when it has no horse, but the odds of start 8, which
    // lost its name, are dropped.
    EXPECT_EQ(r.values->startStruken[1][12], 1);
    EXPECT_EQ(r.values->oddsTal[1][12], 0);
}

TEST(StartListFile, DamagedListsNameTheLine)
{
    struct Case {
        const char* what;
        std::size_t line;  // 0-based line to change, or erase from when text is null
        const char* text;
        int failedLine;
    };
    const Case cases[] = {
        {"odds", FirstOddsLine + 2, "tre", static_cast<int>(FirstOddsLine + 3)},
        {"stake", FirstOddsLine + 90 + 5, "12,5", static_cast<int>(FirstOddsLine + 96)},
        {"stake above 100", FirstOddsLine + 90 + 5, "250", static_cast<int>(FirstOddsLine + 96)},
        {"order", 96, "Turordning: 1x", 97},
        {"missing lines", FirstOddsLine + 100, nullptr, static_cast<int>(FirstOddsLine + 101)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = listLines();
        if (c.text)
            l[c.line] = c.text;
        else
            l.resize(c.line);
        const StartListRead r = readStartListLines(l, StartListFileKind::Fetched);
        EXPECT_FALSE(r.values) << c.what;
        EXPECT_EQ(r.failedLine, c.failedLine) << c.what;
        // A search from the end limited to position 0 is a test of how the text begins, here for
        // instance "Rad 125:".
        EXPECT_EQ(r.reason.rfind("Rad " + std::to_string(c.failedLine) + ":", 0), 0u) << r.reason;
    }
}

TEST(StartListFile, SavedListNeedsAStakeForEveryRunningHorse)
{
    std::vector<std::string> l = listLines();
    l[FirstOddsLine + 3] = "EJ";
    l[FirstOddsLine + 90 + 3] = "";  // scratched: no stake needed, 0
    StartListRead r = readStartListLines(l, StartListFileKind::Saved);
    ASSERT_TRUE(r.values) << r.reason;
    EXPECT_EQ(r.values->streckProcent[1][4], 0);
    l[FirstOddsLine + 90 + 4] = "";  // running horse without a stake
    r = readStartListLines(l, StartListFileKind::Saved);
    EXPECT_FALSE(r.values);
    EXPECT_EQ(r.failedLine, static_cast<int>(FirstOddsLine + 95));
}

TEST(StartListFile, SavedListWritesBackAndReadsToTheSameTables)
{
    // The tables are globals that other tests in the same run also fill, so they are set up anew
    // before a list is applied.
    initialiseTables();
    std::vector<std::string> l = listLines();
    // Twenty lines into the odds is leg 2 start 6: fifteen lines for leg 1, then five more. Its
    // stake line keeps its "8", and the comparison with l below requires that a scratched horse's
    // stake is written back as well.
    l[FirstOddsLine + 20] = "EJ";
    const StartListRead first = readStartListLines(l, StartListFileKind::Saved);
    ASSERT_TRUE(first.values);
    applyStartList(*first.values, StartListFileKind::Saved);
    EXPECT_EQ(PropAntal[2], 5);
    // The order is kept as the leg's last proposition line, which lets the saved file repeat it
    // word for word.
    EXPECT_EQ(PropRader[2][5], "Turordning: 1-2-3-4-5-6-7-8-9-10-11-12-13-14-15");
    EXPECT_EQ(PropRader[2][6], "");
    const std::vector<std::string> written = savedStartListLines();
    ASSERT_EQ(written.size(), 302u);
    EXPECT_EQ(written, l);
    const StartListRead again = readStartListLines(written, StartListFileKind::Saved);
    ASSERT_TRUE(again.values);
    applyStartList(*again.values, StartListFileKind::Saved);
    EXPECT_EQ(savedStartListLines(), written);
    EXPECT_EQ(StartStruken[2][6], 1);
}

TEST(StartListFile, StakeFilesAndOrderFile)
{
    initialiseTables();
    const StartListRead r = readStartListLines(listLines(), StartListFileKind::Fetched);
    ASSERT_TRUE(r.values);
    applyStartList(*r.values, StartListFileKind::Fetched);
    // The tables are changed directly after the list is applied: start 10 of leg 2 becomes
    // scratched with a stake, and start 12, which the list leaves empty, becomes a horse.
    StreckProcent[1][3] = 25;
    StreckProcent[2][10] = 7;
    StartStruken[2][10] = 1;
    StreckProcent[2][12] = 7;
    HastFinns[2][12] = 1;
    const std::vector<std::string> os = streckFileLines(StartListFileKind::Fetched);
    EXPECT_EQ(os[0], "Solvalla  lördag");
    EXPECT_EQ(os[2], "");
    EXPECT_EQ(os[5], "3   25");
    // Leg 1 starts at index 3 and takes eleven lines, ten horses and an empty one, so leg 2 starts
    // at 14 and its tenth horse is at 23. Start 11 has no horse and gets no line, which puts start
    // 12 directly after start 10.
    EXPECT_EQ(os[3 + 11 + 9], "10  7");
    EXPECT_EQ(os[3 + 11 + 10], "12  7");
    EXPECT_EQ(os[3 + 11 + 11], "");
    const std::vector<std::string> osg = streckFileLines(StartListFileKind::Saved);
    // The kind decides the stake of a scratched horse: the fetched list gives its 7, the saved one
    // 0.
    EXPECT_EQ(osg[3 + 11 + 9], "10  0");
    const std::vector<std::string> turo = turordningFileLines();
    // One line comes before the 6 x 15 places, so place 15 of leg 1 is at index 15.
    ASSERT_EQ(turo.size(), 91u);
    EXPECT_EQ(turo[15], "15");
}

TEST(StartListFile, ListShownInTheWindow)
{
    initialiseTables();
    const StartListRead r = readStartListLines(listLines(), StartListFileKind::Fetched);
    ASSERT_TRUE(r.values);
    applyStartList(*r.values, StartListFileKind::Fetched);
    StartStruken[1][2] = 1;
    // The texts are set apart from the numbers to show that the list is drawn from the texts: the
    // stake of start 3 was read as 4 but is shown as 35, and empty odds leave four blanks.
    StreckText[1][3] = "35";
    OddsText[1][3] = "";
    // The name part is padded to 53 characters and the odds are right-aligned in the next four.
    // "Struken" is seven characters long, so it begins at 50 to end in the same column, 57.
    EXPECT_EQ(startListHorseLine(1, 1), " 1 Namn 1-1" + std::string(53 - 11, ' ') + "   2" + "    " + "2 %");
    EXPECT_EQ(startListHorseLine(1, 2), " 2 Namn 1-2" + std::string(50 - 11, ' ') + "Struken" + "    " + "3 %");
    EXPECT_EQ(startListHorseLine(1, 3), " 3 Namn 1-3" + std::string(53 - 11, ' ') + "    " + "   " + "35 %");
    EXPECT_EQ(startListHorseLine(1, 10), "10 Namn 1-10" + std::string(53 - 12, ' ') + "  11" + "   " + "11 %");
    const std::vector<std::string> memo = startListMemoLines(StartListFileKind::Fetched, false);
    EXPECT_EQ(memo[0], "Prop 1.1");
    EXPECT_EQ(memo[1], "");
    EXPECT_EQ(memo[2], startListHorseLine(1, 1));
    // Without the full propositions a fetched leg takes one proposition line, an empty line, its
    // ten horses and two closing lines, 84 in all for six legs.
    EXPECT_EQ(memo.size(), 6u * (2 + 10 + 2));
    // With true, all five proposition lines come first, so the empty line is at index 5. With
    // false, a saved list has its first horse directly below the single proposition line, without
    // the empty line a fetched list has there.
    const std::vector<std::string> saved = startListMemoLines(StartListFileKind::Saved, true);
    EXPECT_EQ(saved[1], "Prop 1.2");
    EXPECT_EQ(saved[5], "");
    EXPECT_EQ(startListMemoLines(StartListFileKind::Saved, false)[1], startListHorseLine(1, 1));
}

}  // namespace
