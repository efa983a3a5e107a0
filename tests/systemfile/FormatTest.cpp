// The file as the writer lays it out, and the load of a written file back
// into fresh tables, engine only.
#include "core/Globals.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextPages.h"
#include "systemfile/FileLayout.h"
#include "systemfile/RichSystem.h"
#include "systemfile/SystemFileFormat.h"
#include "systemfile/SystemFileLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// Line n (1-based).
const std::string& at(const std::vector<std::string>& lines, int n)
{
    // A bad n throws std::out_of_range instead of reading outside the vector: n = 0 becomes the
    // largest size_t, and gtest reports the exception as a failure of the test at hand.
    return lines.at(static_cast<std::size_t>(n - 1));
}

}  // namespace

TEST(SystemFileFormat, EmptySystemHasTheFormatsLinesAndBlockStarts)
{
    // The writer reads the global tables as well as the controls it is given, so anything left in
    // them would show in the lines.
    freshTables();
    const auto lines = systemFileLines(emptyControls());
    // An ASSERT, since the checks below address lines by number up to the last one. 10333 is the
    // formula's 10330 plus the three heading lines of block 13.
    ASSERT_EQ(lines.size(), 10333u);

    // Blocks 1 to 13 begin where their fixed lengths put them.
    const FileLayout l = layoutOf(FileShape{});
    // Written out rather than computed, so they check layoutOf too. Each is the one before plus
    // that block's length: 433 + 530 = 963 for block 9.
    const std::vector<int> starts = {1, 2, 212, 317, 422, 426, 428, 433, 963, 972, 1532, 1596, 2196};
    for (int b = 1; b <= 13; ++b)
        EXPECT_EQ(l.start[b], starts[static_cast<std::size_t>(b - 1)]) << b;
    EXPECT_EQ(l.lines, 10333);

    EXPECT_EQ(at(lines, 1), "V5 v9 ur");
    EXPECT_EQ(at(lines, 422), "Synlig utd");
    EXPECT_EQ(at(lines, 423), "0");
    EXPECT_EQ(at(lines, 424), "100000000");
    EXPECT_EQ(at(lines, 425), "Ej aktiv");
    EXPECT_EQ(at(lines, 426), "NN");
    EXPECT_EQ(at(lines, 427), "DD");
    EXPECT_EQ(at(lines, 963), "Systemfinnsej");
    EXPECT_EQ(at(lines, 965), "0");
    // Block 13 opens with the number of listed compositions. The three heading lines follow even
    // when it is 0, hence its length of 1 + 3 * (m + 1).
    EXPECT_EQ(at(lines, 2196), "0");
    EXPECT_EQ(at(lines, 2197), Heading0);
    EXPECT_EQ(at(lines, 2198), Heading1);
    EXPECT_EQ(at(lines, 2199), Heading2);

    // Legs 6 and 7: start number 1 in group A, counted and flagged; nothing else.
    for (int leg : {6, 7}) {
        // Block 10 gives a leg 80 lines, 7 * 80 = 560 in all, so leg 6 begins at 972 + 5 * 80 =
        // 1372 and leg 7 at 1452.
        const int first = 972 + (leg - 1) * 80;
        for (int i = 0; i < 80; ++i) {
            const int line = first + i;
            // Offsets 1, 16 and 17 hold a 1. The leg's other 77 lines must be 0, so a mark that
            // strays to a neighbouring line fails here.
            const bool pinned = line == first + 1 || line == first + 16 || line == first + 17;
            EXPECT_EQ(at(lines, line), pinned ? "1" : "0") << "leg " << leg << " line " << line;
        }
    }
    // The same six lines by absolute number, which do not depend on the arithmetic of the loop
    // above.
    EXPECT_EQ(at(lines, 1373), "1");
    EXPECT_EQ(at(lines, 1388), "1");
    EXPECT_EQ(at(lines, 1389), "1");
    EXPECT_EQ(at(lines, 1453), "1");
    EXPECT_EQ(at(lines, 1468), "1");
    EXPECT_EQ(at(lines, 1469), "1");

    // No block 14 or 19; block 21 is its count alone; the keys of block 26.
    EXPECT_EQ(l.start[15], 2200);
    EXPECT_EQ(at(lines, l.start[16] + 1), "0");  // the placeholder of condition 0
    EXPECT_EQ(at(lines, l.start[17]), "1");      // no reserves
    EXPECT_EQ(at(lines, l.start[20]), "NEJ");
    EXPECT_EQ(at(lines, l.start[21]), "0");
    // With no condition in use block 21 leaves out its 100 used flags as well, and so takes one
    // line instead of 101.
    EXPECT_EQ(l.start[22], l.start[21] + 1);
    // Block 25 is empty here, so block 26 begins at 9817. Its keys go three to a number: b, k, n
    // stands at 9817 + 3 * (n - 1) + (k - 1), which puts b12 at 9820 and b3100 at 9817 + 297 + 2 =
    // 10116.
    EXPECT_EQ(at(lines, 9817), "b11");
    EXPECT_EQ(at(lines, 9818), "b21");
    EXPECT_EQ(at(lines, 9819), "b31");
    EXPECT_EQ(at(lines, 9820), "b12");
    EXPECT_EQ(at(lines, 10116), "b3100");
    EXPECT_EQ(at(lines, 10125), "1 ej aktiv");
    for (int n = l.start[27]; n < l.start[28]; ++n)
        EXPECT_EQ(at(lines, n), "0") << n;
    EXPECT_EQ(at(lines, 10332), emptyControls().mainCaption);
    EXPECT_EQ(at(lines, 10333), "");
}

// richSystem fills the tables and reports their quantities in shape. The writer's line count,
// formulaLength and layoutOf must then agree for all four mixes of coupons and single rows, and
// only after that are single lines looked up by block start.
TEST(SystemFileFormat, EachVariablePartAddsItsLines)
{
    struct Case {
        bool coupons;
        bool singleRows;
    };
    for (const Case cs : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        FileShape shape;
        const SystemFileControls controls = richSystem(cs.coupons, cs.singleRows, shape);
        const auto lines = systemFileLines(controls);
        const FileLayout l = layoutOf(shape);
        // With two compositions, two start-number conditions, two point conditions and neither
        // extra part the formula gives 10330 + 9 + 388 + 214 = 10941.
        ASSERT_EQ(static_cast<int>(lines.size()), formulaLength(shape)) << cs.coupons << cs.singleRows;
        ASSERT_EQ(l.lines, formulaLength(shape));

        EXPECT_EQ(at(lines, 1), cs.singleRows ? "V5 v9 mr" : "V5 v9 ur");
        EXPECT_EQ(at(lines, l.start[9]), cs.coupons ? "Systemfinns" : "Systemfinnsej");
        EXPECT_EQ(at(lines, l.start[9] + 2), cs.coupons ? "4" : "0");
        EXPECT_EQ(at(lines, l.start[13]), "2");
        // Offset 0 is the count, 1 to 3 the heading, 4 to 6 composition 1 and 7 to 9 composition
        // 2. This is the last cell of composition 2, and its blanks must survive the writing.
        EXPECT_EQ(at(lines, l.start[13] + 9), "  Nej ");
        if (cs.coupons) {
            EXPECT_EQ(at(lines, l.start[14]), "1");
            EXPECT_EQ(at(lines, l.start[14] + 1), "0");
            EXPECT_EQ(at(lines, l.start[19]), "10");
            EXPECT_EQ(at(lines, l.start[19] + 2), "18");
        }
        EXPECT_EQ(at(lines, l.start[17]), "3");
        EXPECT_EQ(at(lines, l.start[17] + 2), "Ja");
        EXPECT_EQ(at(lines, l.start[18] + 2), "15");  // leg 1's order begins with 15
        // The 15 reserve labels of leg 1 take three lines each, offsets 0 to 44, so this is the
        // first line past them.
        EXPECT_EQ(at(lines, l.start[18] + 45), "4");
        EXPECT_EQ(at(lines, l.start[20]), "JA");
        EXPECT_EQ(at(lines, l.start[20] + 2), "NEJ");
        // Block 21: the count, the 100 used flags, then conditions 3 and 7.
        EXPECT_EQ(at(lines, l.start[21]), "2");
        EXPECT_EQ(at(lines, l.start[21] + 3), "1");
        EXPECT_EQ(at(lines, l.start[21] + 101), "1");                // condition 3 forbids count 0
        // A condition takes 144 lines: 16 for the counts, then 16 for each leg. Leg 0 and start
        // number 0 have lines too, so 16 + 8 * 16 = 144, and leg 1's start number 1 lies 33 lines
        // into the condition.
        EXPECT_EQ(at(lines, l.start[21] + 101 + 16 + 16 + 1), "1");  // leg 1, start number 1
        // Block 22: count, active flags, in-use flags, then conditions 2 and 9.
        EXPECT_EQ(at(lines, l.start[22]), "2");
        // The active flags take offsets 1 to 100 and the in-use flags 101 to 200, so the in-use
        // flag of condition n lies at 100 + n.
        EXPECT_EQ(at(lines, l.start[22] + 100 + 2), "1");
        EXPECT_EQ(at(lines, l.start[22] + 100 + 9), "1");
        EXPECT_EQ(at(lines, l.start[22] + 201), "300");
        EXPECT_EQ(at(lines, l.start[22] + 202), "40");
        EXPECT_EQ(at(lines, l.start[22] + 203), "50");
        // Conditions not in use get no lines of their own, so condition 9 follows condition 2
        // directly, 107 lines later at offset 308.
        EXPECT_EQ(at(lines, l.start[22] + 201 + 107), "500");  // condition 9's sums
        // Block 24: condition 50 is active though it marks nothing.
        EXPECT_EQ(at(lines, l.start[24] + 49 * 9 + 8), "1");
        EXPECT_EQ(at(lines, l.start[24] + 8 * 9 + 7), "6");
        if (cs.singleRows) {
            EXPECT_EQ(at(lines, l.start[25]), "4711");
            // The row count is the last line before the rows. They start at offset 219 with seven
            // lines each, so row 3 begins at 219 + 2 * 7 = 233.
            EXPECT_EQ(at(lines, l.start[25] + 218), "3");
            const std::vector<std::string> row3 = {"15", "1", "4", "1", "1", "1", "1"};
            for (int L = 0; L < 7; ++L)
                EXPECT_EQ(at(lines, l.start[25] + 219 + 14 + L), row3[static_cast<std::size_t>(L)]);
        }
        // Ticked keys begin with a, the others with b. Offset 6 is 3 * (3 - 1) + 0, key 13; offset
        // 19 is 3 * (7 - 1) + 1, key 27.
        EXPECT_EQ(at(lines, l.start[26] + 6), "a13");
        EXPECT_EQ(at(lines, l.start[26] + 19), "b27");  // ticked but disabled
        EXPECT_EQ(at(lines, l.start[26] + 300), "1");
        EXPECT_EQ(at(lines, l.start[26] + 306), "1");
        EXPECT_EQ(at(lines, l.start[26] + 308), "1 aktiv");
        EXPECT_EQ(at(lines, l.start[27] + 4), "Favoriter");
        EXPECT_EQ(at(lines, l.start[27] + 3), "Poäng");
        EXPECT_EQ(at(lines, l.start[28]), controls.mainCaption);
    }
}

TEST(SystemFileFormat, TextsStayOnTheirLinesAndEmptyOnesGetTheirStandIns)
{
    freshTables();
    // CR and LF become one blank each, so the pair gives two. A break left in the name would push
    // all later lines down and the blocks would no longer start where the reader looks.
    HastNamn[2][3] = "Två\r\nrader\roch\nfler";
    StartnrVillkorKommentar[1] = "";
    const auto lines = systemFileLines(emptyControls());
    ASSERT_EQ(lines.size(), 10333u);
    // Block 8 gives a leg 106 lines: one of its own, then seven for each of 15 start numbers. 433
    // + 106 + 1 + 14 + 2 = 556 is the third line of start number 3 in leg 2.
    const int namnLine = 433 + 106 + 1 + (3 - 1) * 7 + 2;
    EXPECT_EQ(at(lines, namnLine), "Två  rader och fler");
    EXPECT_EQ(at(lines, 426), "NN");
    EXPECT_EQ(at(lines, layoutOf({}).start[27]), "0");
}

// Texts longer than the reader takes (a pasted start list, a long web
// address in the caption) are cut where the reader's limit lies, so the file
// is still taken.
TEST(SystemFileFormat, TextsLongerThanTheReaderTakesAreCutToItsLimit)
{
    freshTables();
    // The limit falls right after "å", which is two bytes in UTF-8. The line expected below ends
    // in a whole "å", so the cut must count characters, not bytes.
    HastNamn[2][3] = std::string(SystemFileMaxLineChars - 1, 'x') + "åäö";
    PropRader[1][1] = std::string(3000, 'p');
    SystemFileControls controls = emptyControls();
    controls.mainCaption = "Sitrel för V5 " + std::string(5000, 'w');
    controls.abcLista[1] = {std::string(30, 'c'), "  9", " 100 %"};
    const auto lines = systemFileLines(controls);
    const FileLayout l = layoutOf({1});
    const int namnLine = l.start[8] + 106 + 1 + (3 - 1) * 7 + 2;
    EXPECT_EQ(at(lines, namnLine), std::string(SystemFileMaxLineChars - 1, 'x') + "å");
    EXPECT_EQ(at(lines, l.start[8]), std::string(SystemFileMaxLineChars, 'p'));
    EXPECT_EQ(at(lines, l.start[7]).size(), SystemFileMaxLineChars + 1);  // "ö" is two bytes
    EXPECT_EQ(at(lines, l.start[13] + 4), std::string(SystemFileMaxCellChars, 'c'));
    // Being short enough is not the whole point: the reader itself has to accept the cut lines.
    const auto p = parseLines(lines);
    ASSERT_FALSE(p.refusal) << p.refusal->message();
    EXPECT_EQ(p.content->mainCaption, at(lines, l.start[7]));
}

// A teletext track whose page prints a stake above 100: the system saved
// with that track selected loads again (its block 4 holds percentages).
TEST(SystemFileFormat, SystemWithATeletextTrackSelectedLoadsAgain)
{
    freshTables();
    Game575 g;
    g.horse[1][1] = {Horse575::Running, "Alfa", "999"};
    // 101 and 100 lie on either side of the bound: the first is written as 0, the second stands as
    // it is.
    g.horse[3][2] = {Horse575::Running, "Beta", "101"};
    g.horse[3][3] = {Horse575::Running, "Gamma", "100"};
    const Page575Result r = parsePage575(*validPage575(page575({g, g})));
    ASSERT_FALSE(r.refusal);
    storeTeletextGames(r.games);
    AktuellBana = 2;
    const auto lines = systemFileLines(emptyControls());
    const FileLayout l = layoutOf({});
    EXPECT_EQ(at(lines, l.start[4]), "0");
    // Block 4 has 15 lines to a leg, so leg 3 begins at offset 2 * 15 and its start number 2 lies
    // one further.
    EXPECT_EQ(at(lines, l.start[4] + 2 * 15 + 1), "0");
    EXPECT_EQ(at(lines, l.start[4] + 2 * 15 + 2), "100");
    const auto p = parseLines(lines);
    ASSERT_FALSE(p.refusal) << p.refusal->message();
    EXPECT_EQ(p.content->banaStreckProcent[3][3], 100);
}

TEST(SystemFileFormat, CouponCountIsZeroedWhenNoCouponSystemIsBuilt)
{
    freshTables();
    // A count left over without a coupon system. Written as 37 it would announce coupons for which
    // block 14 has no lines.
    AntalKuponger = 37;
    KupongMed[1] = 1;
    KupongsystemFinns = 0;
    const auto lines = systemFileLines(emptyControls());
    EXPECT_EQ(lines.size(), 10333u);
    EXPECT_EQ(at(lines, 965), "0");
    // Saving changes the table too, not just the written line: systemFileLines itself sets the
    // count to 0.
    EXPECT_EQ(AntalKuponger, 0);
}

TEST(SystemFileFormat, PointConditionIsWrittenWhileItsPointsOrTestsAreInUse)
{
    freshTables();
    EXPECT_FALSE(pointConditionInUse(4));
    PoangVillkorSummaAktiv[4] = 1;
    EXPECT_TRUE(pointConditionInUse(4));
    // Put back so that the next check rests on the point alone. Leg 7, start number 15 is the far
    // corner of the point table, so a scan that stops early misses it.
    PoangVillkorSummaAktiv[4] = 0;
    PoangVillkorPoang[7][15][4] = 1;
    EXPECT_TRUE(pointConditionInUse(4));
    EXPECT_EQ(systemFileLines(emptyControls()).size(), 10333u + 107u);
}

// A written file loaded into fresh tables and written again gives the same
// lines but for what the load does not restore without a coupon rebuild:
// the start-list heading and block 8's scratched and present flags.
TEST(SystemFileLoad, WrittenFileLoadsBackIntoFreshTables)
{
    FileShape shape;
    const SystemFileControls controls = richSystem(false, true, shape);
    const auto written = systemFileLines(controls);
    const auto parsed = parseLines(written);
    ASSERT_FALSE(parsed.refusal) << parsed.refusal->message();

    // Emptied after the first save, so what the checks below find in the tables was put there by
    // the load.
    freshTables();
    RecordingView view;
    const SystemFileApplied applied = applySystemFile(*parsed.content, view);
    EXPECT_FALSE(applied.frameDiffered);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(EnkelraderFinns, 1);  // put back after the switches and the point editor
    EXPECT_EQ(SystemSparat, 1);
    EXPECT_EQ(ReservAterstall, 1);
    EXPECT_EQ(BehallKupongMed, 1);
    EXPECT_EQ(AbcSparadeTal[7], 12);
    EXPECT_EQ(StartnrVillkorAktivAntal, 2);
    EXPECT_EQ(AbcdVillkorAntal, 1);

    // view.shown holds the controls as the load set them, so the second save tests what reached
    // the controls as well as the tables.
    const auto again = systemFileLines(view.shown);
    ASSERT_EQ(again.size(), written.size());
    const FileLayout l = layoutOf(shape);
    std::vector<int> differing;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i] != again[i])
            differing.push_back(static_cast<int>(i) + 1);
    // Line 4 of block 7; StartStruken of leg 1 number 2; HastFinns of leg 1 numbers 1 to 3.
    const int leg1 = l.start[8] + 1;
    const std::vector<int> expected = {l.start[7] + 3, leg1 + 0 * 7 + 6, leg1 + 1 * 7, leg1 + 1 * 7 + 6,
                                       leg1 + 2 * 7 + 6};
    EXPECT_EQ(differing, expected);
}

TEST(SystemFileLoad, CouponFileClearsThePointsButKeepsLegs6And7Pinned)
{
    FileShape shape;
    const auto written = systemFileLines(richSystem(false, false, shape));
    const auto parsed = parseLines(written);
    ASSERT_FALSE(parsed.refusal);
    // Set after the file was written and with no fresh tables in between, so the load itself has
    // to clear these leftovers.
    HastPoang[1][1] = 80;
    AntalEnkelrader = 9;
    RecordingView view;
    applySystemFile(*parsed.content, view);
    EXPECT_EQ(Rattningskod, 765);
    EXPECT_EQ(HastPoang[1][1], 0);
    EXPECT_EQ(HastPoang[6][1], 1);
    EXPECT_EQ(HastPoang[7][1], 1);
    EXPECT_EQ(AntalEnkelrader, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(Rank[6].Grupp(1), 1);
    EXPECT_EQ(Rank[7].Antal(1), 1);
}

TEST(SystemFileLoad, MarksThatDisagreeWithTheFramesCountShowTheLoadMessage)
{
    FileShape shape;
    auto lines = systemFileLines(richSystem(false, false, shape));
    lines.at(static_cast<std::size_t>(layoutOf(shape).start[9] + 3 - 1)) = "999";
    const auto parsed = parseLines(lines);
    ASSERT_FALSE(parsed.refusal);
    RecordingView view;
    const auto applied = applySystemFile(*parsed.content, view);
    EXPECT_TRUE(applied.frameDiffered);
    EXPECT_EQ(view.messages, std::vector<std::string>{TextLoadWentWrong});
    EXPECT_NE(RaderInomRamen, 999);  // the recomputed count stands
}

TEST(SystemFileLoad, ResetClearsMarksConditionsAndNejBeforeTheBlocks)
{
    FileShape shape;
    // Called for the tables it fills; neither its controls nor the shape is used here.
    richSystem(false, false, shape);
    resetTablesBeforeLoad();
    EXPECT_EQ(UtdelningLagst, 0);
    EXPECT_EQ(UtdelningHogst, 100000000);
    // Legs 6 and 7 are included: the reset drops their pinned start number 1 as well.
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(Rank[L].Grupp(n), 0);
    // A reset is not all zeros: these permissions, AbcdVillkorOmojligt and the InteNej plan go to
    // 1.
    EXPECT_EQ(VinnareTillaten[3][2], 1);
    EXPECT_EQ(AbcdVillkorTraff[1][2][1], 0);
    EXPECT_EQ(AbcdVillkorOmojligt[7][1], 1);
    EXPECT_EQ(AbcdVillkorAntal, 0);
    EXPECT_EQ(AbcNej[5], 0);
    EXPECT_EQ(AbcNejAntal, 0);
    EXPECT_EQ(gruppRadPlan(GruppRadPlan::InteNej)[100], 1);
}
