// The text report's lines compared whole for systems set up in the tables,
// its window rules (range, limit, no system) and the reading of a text file.
#include "platform/saves/TextFile.h"
#include "output/TextReport.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace sitrel;
using namespace sitrel::test;

namespace {

using Lines = std::vector<std::string>;

// Gives every test the same small system: one group coupon of 3x1x2x1x2 = 12 rows. Tests change
// tables or input on top of it and compare the lines that textReportLines returns, without any
// window.
class TextReport : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        markExampleSystem();
        // Code 1 in all five legs takes the A marks of the example system: 1 4 12, 2, 3 5, 7 and 1
        // 2.
        setGroupCoupons({{1, 1, 1, 1, 1}});
        SystemNamn = "Test";
        SystemDatum = "2014-02-06";
        // The row counts are put in by hand, as no reduction is run here. The report prints them
        // as they stand, so they must agree with the coupon where a test expects them to.
        RaderInomRamen = 12;
        RaderISystemet = 12;
        RaderOreducerat = 12;
        input.from = 1;
        input.to = 1;
        // The prices arrive as text and go into the "Insats" line unchanged; nothing here adds 12
        // and 2 to get 14.
        input.priceRows = "12";
        input.priceFees = "2";
        input.priceTotal = "14";
    }

    // The n lines that follow the first line equal to `heading`, heading included.
    Lines section(const std::string& heading, std::size_t n)
    {
        // The report is built anew on each call, so a test can change a table between two calls
        // and see the effect.
        const Lines all = textReportLines(input);
        const auto it = std::find(all.begin(), all.end(), heading);
        // A missing heading or too few lines after it gives one telling line. The comparison then
        // fails with a readable message instead of reading past the end.
        if (it == all.end() || static_cast<std::size_t>(all.end() - it) < n)
            return {"(no section " + heading + ")"};
        return Lines(it, it + static_cast<std::ptrdiff_t>(n));
    }

    TextReportInput input;
};

TEST_F(TextReport, OnlyCoupons)
{
    // The heading block stays, but ranking, winner counts, conditions and win chances are left out
    // before the coupons.
    input.onlyList = true;
    EXPECT_EQ(textReportLines(input), (Lines{
                                          "Test  2014-02-06",
                                          "",
                                          "Storlek: 12 rader, 1 kuponger.",
                                          "Insats: 12 kr + avg. 2 kr = 14 kr.",
                                          "Inom ramen: 12 rader.",
                                          "Utvalda: 12 rader.",
                                          "",
                                          "",
                                          "Kupong 1",
                                          "Avd 1:  1 4 12",
                                          "Avd 2:  2",
                                          "Avd 3:  3 5",
                                          "Avd 4:  7",
                                          "Avd 5:  1 2",
                                          "3x1x2x1x2 = 12 rader",
                                      }));
}

TEST_F(TextReport, WholeReportWithoutConditions)
{
    // Adds "Res." to the coupon lines, with the first two unplayed numbers of the order. Leg 1
    // plays 1, 4 and 12, so its reserves are 2 and 3; leg 5 plays 1 and 2, so they are 3 and 4.
    ReservLage = ReservLageKod::ValdOrdning;
    rebuildReserveOrders();
    // A reduced system adds "Reducerat 33 %" and shows 8 rows as its size. The coupon at the end
    // still counts its own product, 12 rows.
    SystemReducerat = 1;
    RaderISystemet = 8;
    Reduceringsgrad = 33;
    VinnareTillaten[2][1] = 0;  // no A winner in legs 1..5 forbidden
    // As the recount leaves them: with marks in A only, B, C and D can win no leg.
    for (int k = 0; k <= 7; ++k) {
        VinnareOmojlig[k][1] = 0;
        // For B, C and D this leaves zero winners as the one possible count, hence "B: 0" and its
        // fellows below.
        for (int g = 2; g <= 4; ++g)
            VinnareOmojlig[k][g] = k == 0 ? 0 : 1;
    }
    // Just the first composition reaches the report: those with 0 %, "Nej" or empty cells are left
    // out. The two texts are printed with two blanks between them, so their own padding must be
    // kept.
    input.compositions = {{" 5  0  0  0", " 100 %"}, {" 4  1  0  0", "   0 %"}, {" 3  2  0  0", "  Nej "}, {"", ""}};
    EXPECT_EQ(textReportLines(input), (Lines{
                                          "Test  2014-02-06",
                                          "",
                                          "Storlek: 8 rader, 1 kuponger. Reducerat 33 %.",
                                          "Insats: 12 kr + avg. 2 kr = 14 kr.",
                                          "Inom ramen: 12 rader.",
                                          "Utvalda: 12 rader.",
                                          "",
                                          "",
                                          "Ranking",
                                          "Avd 1   A:1-4-12   B:-   C:-   D:-",
                                          "Avd 2   A:2   B:-   C:-   D:-",
                                          "Avd 3   A:3-5   B:-   C:-   D:-",
                                          "Avd 4   A:7   B:-   C:-   D:-",
                                          "Avd 5   A:1-2   B:-   C:-   D:-",
                                          "",
                                          "Antal A-D vinnare",
                                          "A: 1-2-3-4-5",
                                          "B: 0",
                                          "C: 0",
                                          "D: 0",
                                          "",
                                          "",
                                          "Villkor på ABCD finns ej.",
                                          "",
                                          "",
                                          "Villkor på startnr finns ej",
                                          "",
                                          "",
                                          "Villkor på vinstchanser/poäng finns ej",
                                          "",
                                          "",
                                          "Övriga villkor på startnr finns ej",
                                          "",
                                          "",
                                          "Vinstchanser utan ev. tilläggsvillkor och reduc.",
                                          "  A B C D    7 rätt",
                                          " 5  0  0  0   100 %",
                                          "",
                                          "",
                                          "Kupong 1",
                                          "Avd 1:  1 4 12    Res. 2, 3",
                                          "Avd 2:  2    Res. 1, 3",
                                          "Avd 3:  3 5    Res. 1, 2",
                                          "Avd 4:  7    Res. 1, 2",
                                          "Avd 5:  1 2    Res. 3, 4",
                                          "3x1x2x1x2 = 12 rader",
                                      }));
}

TEST_F(TextReport, NameAndDateFallbacks)
{
    input.onlyList = true;
    // "NN" and "DD" count as not filled in, just like empty text. A missing name becomes "Sitrel
    // V5", while a missing date is dropped together with the two blanks before it.
    const struct {
        const char* name;
        const char* date;
        const char* line;
    } cases[] = {
        {"NN", "DD", "Sitrel V5"}, {"", "", "Sitrel V5"}, {"Lördag", "DD", "Lördag"}, {"NN", "6/2", "Sitrel V5  6/2"}};
    for (const auto& c : cases) {
        SystemNamn = c.name;
        SystemDatum = c.date;
        EXPECT_EQ(textReportLines(input).front(), c.line);
    }
}

TEST_F(TextReport, AbcdConditions)
{
    AbcdVillkorAntal = 1;
    // The condition sits in slot 2 but is printed as "Villkor 1": the report numbers the
    // conditions in use, not their slots.
    const int c = 2;
    AbcdVillkorTraff[0][0][c] = 2;
    AbcdVillkorTraff[1][1][c] = 1;
    // Groups 2 and 4 of leg 3 are printed together as "BD". Legs without a mark get "-".
    AbcdVillkorTraff[3][2][c] = 1;
    AbcdVillkorTraff[3][4][c] = 1;
    for (int k = 0; k <= 7; ++k)
        AbcdVillkorOmojligt[k][c] = 0;
    // Forbidding count 0 and marking count 5 as impossible leaves 1-2-3-4. Counts 6 and 7 are not
    // marked impossible, yet do not appear, since the system has five legs.
    AbcdVillkorForbjudet[0][c] = 1;
    AbcdVillkorOmojligt[5][c] = 1;
    EXPECT_EQ(section("Villkor på ABCD, 1 st.", 9),
              (Lines{"Villkor på ABCD, 1 st.", "", "Villkor 1", "Avd 1: A", "Avd 2: -", "Avd 3: BD", "Avd 4: -",
                     "Avd 5: -", "Tillåtna: 1-2-3-4"}));
}

TEST_F(TextReport, StartNumberConditions)
{
    StartnrVillkorAnvandAntal = 1;
    // Slot 3 is the only one in use, so it too is printed as number 1, followed by its comment.
    const int c = 3;
    StartnrVillkorAnvand[c] = 1;
    StartnrVillkorKommentar[c] = "Favoriter";
    StartnrVillkorMarkering[1][1][c] = 1;
    StartnrVillkorMarkering[1][12][c] = 1;
    StartnrVillkorMarkering[3][5][c] = 1;
    // Marks in two legs allow at most two hits, so forbidding 0 leaves 1 and 2 on the last line.
    StartnrVillkorForbjudet[0][c] = 1;
    EXPECT_EQ(section("Villkor på startnr, 1 st", 9),
              (Lines{"Villkor på startnr, 1 st", "", "Villkor 1 på startnr.  Favoriter", "Avd 1:  1  12", "Avd 2:  -",
                     "Avd 3:  5", "Avd 4:  -", "Avd 5:  -", "Tillåtna:  1  2"}));
}

TEST_F(TextReport, PointConditions)
{
    PoangVillkorAktivAntal = 1;
    const int c = 5;
    PoangVillkorAktiv[c] = 1;
    PoangVillkorKommentar[c] = "Poäng";
    // Points are listed for numbers marked in the leg: 1 is among leg 1's marks 1, 4 and 12, while
    // 2 is not. In leg 3 number 5 is marked but has no points, so just 3 is listed.
    PoangVillkorPoang[1][1][c] = 40;
    PoangVillkorPoang[1][2][c] = 30;  // not marked in leg 1
    PoangVillkorPoang[3][3][c] = 40;
    PoangVillkorSummaAktiv[c] = 1;
    // Krav chooses the wording: 1 makes the range the allowed one, 0 the forbidden one. Sum and
    // product have separate flags, and both settings are tried for each.
    PoangVillkorSummaKrav[c] = 1;
    PoangVillkorSummaLagst[c] = 50;
    PoangVillkorSummaHogst[c] = 200;
    PoangVillkorProduktAktiv[c] = 1;
    PoangVillkorProduktKrav[c] = 0;
    // The product's limits are a number and a count of zeros: 100 with 12 is printed as
    // "100*10^12". With no zeros the power is left out, so the lower limit is just "1".
    PoangVillkorProduktLagstTal[c] = 1;
    PoangVillkorProduktLagstNollor[c] = 0;
    PoangVillkorProduktHogstTal[c] = 100;
    PoangVillkorProduktHogstNollor[c] = 12;
    EXPECT_EQ(section("Villkor på vinstchanser/poäng, 1 st", 10),
              (Lines{"Villkor på vinstchanser/poäng, 1 st", "", "Villkor 1 på vinstchanser/poäng.  Poäng",
                     "Avd 1:  1-40 p", "Avd 2:  -", "Avd 3:  3-40 p", "Avd 4:  -", "Avd 5:  -",
                     "Tillåten radsumma: 50 - 200", "Förjuden radprodukt: 1 - 100*10^12"}));

    // Both flags are turned round, and the lower limit gets three zeros to show "1*10^3".
    // Everything else stays from the first check.
    PoangVillkorSummaKrav[c] = 0;
    PoangVillkorProduktKrav[c] = 1;
    PoangVillkorProduktLagstNollor[c] = 3;
    // The product line is the tenth line of the section and the sum line the ninth, so the length
    // asked for picks the line that back() returns.
    EXPECT_EQ(section("Villkor på vinstchanser/poäng, 1 st", 10).back(), "Tillåten radprodukt: 1*10^3 - 100*10^12");
    EXPECT_EQ(section("Villkor på vinstchanser/poäng, 1 st", 9).back(), "Förbjuden radsumma: 50 - 200");
}

TEST_F(TextReport, OtherStartNumberRules)
{
    // First index is the start number, second the forbidden count: number 3 may not occur 0 or 2
    // times, number 12 not 5 times.
    OvrigaForbjudetAntal[3][0] = 1;
    OvrigaForbjudetAntal[3][2] = 1;
    OvrigaForbjudetAntal[12][5] = 1;
    // First index is the start number, second the group, so numbers 1 and 2 share group 2. Krav
    // prints its range as required, while TaBort in group 4 below prints a range that is removed.
    OvrigaGruppMedlem[1][2] = OvrigaGruppMedlem[2][2] = 1;
    OvrigaGruppKrav[2] = 1;
    OvrigaGruppLagst[2] = 1;
    OvrigaGruppHogst[2] = 3;
    OvrigaGruppMedlem[15][4] = 1;
    OvrigaGruppTaBort[4] = 1;
    OvrigaGruppLagst[4] = 0;
    OvrigaGruppHogst[4] = 1;
    OvrigaGruppKrav[6] = 1;  // no member: left out
    OvrigaLika[2] = OvrigaLika[3] = 1;
    OvrigaUdda[0] = 1;
    // The index is the number of pairs and the value the rule: 1 demands exactly that many, 2
    // removes the rows that have them.
    OvrigaPar[1] = 1;
    OvrigaPar[3] = 2;
    // Comparing eleven lines whole also fixes the trailing blanks after the forbidden counts and
    // the empty line before the groups.
    EXPECT_EQ(
        section("Övriga villkor på startnr", 11),
        (Lines{"Övriga villkor på startnr", "Nr  Förbjudna antal", " 3   0  2  ", "12   5  ", "",
               "Nr  1  2    Krav 1-3", "Nr  15    Tar bort 0-1", "Förbjudet antal lika nr: 2 3",
               "Förbjudet antal udda nr: 0", "Raderna har exakt 1 par.", "Rader med exakt 3 par har tagits bort."}));
}

TEST_F(TextReport, OtherRulesWithoutForbiddenCountsHaveNoBlankBeforeGroups)
{
    OvrigaGruppMedlem[7][1] = 1;
    OvrigaGruppTaBort[1] = 1;
    OvrigaGruppLagst[1] = 2;
    OvrigaGruppHogst[1] = 5;
    // The third line asked for is the blank that ends the section, which shows that the group line
    // is the only content.
    EXPECT_EQ(section("Övriga villkor på startnr", 3),
              (Lines{"Övriga villkor på startnr", "Nr  7    Tar bort 2-5", ""}));
}

TEST_F(TextReport, ReserveTextVariants)
{
    // Leg 1 of the group coupon plays all fifteen start numbers.
    for (int n = 1; n <= 15; ++n)
        Rank[1][0][n] = Rank[1][1][n] = 1;
    // Bit n - 1 stands for start number n, so this is all fifteen; the mask 1 below is number 1
    // alone.
    const StartNumberSet all = 0x7FFF;
    const StartNumberSet one = 1;
    ReservLage = ReservLageKod::ValdOrdning;
    // For a group coupon just the numbers truly left over are named: none for a full leg, and 7
    // alone when 7 is the one unplayed number.
    EXPECT_EQ(reportReserveText(1, all), "");
    EXPECT_EQ(reportReserveText(1, static_cast<StartNumberSet>(0x7FFF & ~(1 << 6))), "    Res. 7");
    EXPECT_EQ(reportReserveText(1, one), "    Res. 2, 3");
    // Away from the group type the text fills up from the end of the order as couponFileReserves
    // does: a full leg gives 14 and 15, and 7 unplayed gives 7 and 15.
    KupongTyp = 0;
    EXPECT_EQ(reportReserveText(1, all), "    Res. 14, 15");
    EXPECT_EQ(reportReserveText(1, static_cast<StartNumberSet>(0x7FFF & ~(1 << 6))), "    Res. 7, 15");
    ReservLage = ReservLageKod::NarmastLagre;
    // Bit 13 is number 14. After it comes 15, and then the search turns back to 14 itself.
    EXPECT_EQ(reportReserveText(1, static_cast<StartNumberSet>(1 << 13)), "    Res. 15, 14");
    ReservLage = ReservLageKod::FastaReserver;
    // Fixed reserves are printed as set, with the zero included. This differs from
    // couponFileReserves, which skips a zero and moves the other number up.
    FastaReserver[1][1] = 0;
    FastaReserver[1][2] = 7;
    EXPECT_EQ(reportReserveText(1, one), "    Res. 0, 7");
    ReservLage = ReservLageKod::IngaReserver;
    EXPECT_EQ(reportReserveText(1, one), "");
}

TEST_F(TextReport, CouponsOfOneRowAndRangeEdges)
{
    // One row, several rows and a coupon with nothing in leg 2. The empty leg makes the product 0,
    // and both 0 and 1 take the singular "rad".
    setHorseCoupons({{{1}, {1}, {1}, {1}, {1}}, {{1, 2}, {1}, {3, 4, 5}, {1}, {1}}, {{1}, {}, {1}, {1}, {1}}});
    input.onlyList = true;
    input.from = 0;  // position 0 names no coupon
    input.to = 3;
    const Lines all = textReportLines(input);
    // Skips the six heading lines, from the name to "Utvalda", which this test does not check.
    const Lines tail(all.begin() + 6, all.end());
    EXPECT_EQ(tail, (Lines{"",
                           "",
                           "Kupong 1",
                           "Avd 1:  1",
                           "Avd 2:  1",
                           "Avd 3:  1",
                           "Avd 4:  1",
                           "Avd 5:  1",
                           "1x1x1x1x1 = 1 rad",
                           "",
                           "Kupong 2",
                           "Avd 1:  1 2",
                           "Avd 2:  1",
                           "Avd 3:  3 4 5",
                           "Avd 4:  1",
                           "Avd 5:  1",
                           "2x1x3x1x1 = 6 rader",
                           "",
                           "Kupong 3",
                           "Avd 1:  1",
                           "Avd 2: ",
                           "Avd 3:  1",
                           "Avd 4:  1",
                           "Avd 5:  1",
                           "1x0x1x1x1 = 0 rad"}));
    // The heading's six lines and one blank make 7. Each coupon brings its own blank line before
    // it, so none of those are counted here.
    input.from = 3;
    input.to = 2;
    EXPECT_EQ(textReportLines(input).size(), 7u);  // a first number above the last lists nothing
}

TEST_F(TextReport, SingleRows)
{
    // Seven rows of five legs. The report writes seven places, with 1 in legs 6 and 7, so the
    // sixth row becomes 6-6-6-6-6-1-1.
    setSingleRows({{1, 1, 1, 1, 1},
                   {2, 2, 2, 2, 2},
                   {3, 3, 3, 3, 3},
                   {4, 4, 4, 4, 4},
                   {5, 5, 5, 5, 5},
                   {6, 6, 6, 6, 6},
                   {3, 5, 1, 12, 7}});
    // Percentages are listed for numbers above zero; a leg without them is printed as its bare
    // label.
    HastProcent[1][3] = 40;
    HastProcent[1][12] = 60;
    HastProcent[6][1] = 100;
    HastProcent[7][1] = 100;
    input.from = 6;
    input.to = 7;
    const Lines all = textReportLines(input);
    // Single rows have neither the "Insats" nor the "Utvalda" line, and the size names no coupons.
    EXPECT_EQ(Lines(all.begin(), all.begin() + 4),
              (Lines{"Test  2014-02-06", "", "Storlek: 7 rader", "Inom ramen: 12 rader."}));
    // Eleven lines from the end: a blank, seven legs, a blank and the two rows asked for, which
    // keep their numbers in the whole list.
    EXPECT_EQ(Lines(all.end() - 11, all.end()),
              (Lines{"", "Avd 1:  3-40 %  12-60 %", "Avd 2:", "Avd 3:", "Avd 4:", "Avd 5:", "Avd 6:  1-100 %",
                     "Avd 7:  1-100 %", "", "6. 6-6-6-6-6-1-1", "7. 3-5-1-12-7-1-1"}));
    // The short form drops the percentages too, so the heading is followed by a blank and row 7.
    input.onlyList = true;
    input.from = 7;
    EXPECT_EQ(textReportLines(input),
              (Lines{"Test  2014-02-06", "", "Storlek: 7 rader", "Inom ramen: 12 rader.", "", "7. 3-5-1-12-7-1-1"}));
}

TEST_F(TextReport, NoSystem)
{
    // Without a system the report is empty, while the setup still fills the window's texts and
    // gives the range 0 to 0.
    KupongsystemFinns = 0;
    EXPECT_TRUE(textReportLines(input).empty());
    const TextReportSetup s = textReportSetup();
    EXPECT_FALSE(s.system);
    EXPECT_EQ(s.memoText, "Det finns inget system.");
    EXPECT_EQ(s.totalText, "(totalt 0 kuponger)");
    EXPECT_EQ(s.from, 0);
    EXPECT_EQ(s.to, 0);
    EXPECT_EQ(s.rangeHeading, "Kupongnummer");
}

TEST_F(TextReport, SetupAndLimit)
{
    // The proposed range starts at 1 and ends at the last coupon or at 100, whichever is lower: 43
    // stays 43, 250 becomes 100. The total still tells the real number.
    const struct {
        int kept;
        int to;
        const char* total;
    } cases[] = {{43, 43, "(totalt 43 kuponger)"}, {250, 100, "(totalt 250 kuponger)"}};
    for (const auto& c : cases) {
        AntalValdaKuponger = c.kept;
        const TextReportSetup s = textReportSetup();
        EXPECT_EQ(s.memoText, "Klicka på knappen \"Visa\".");
        EXPECT_EQ(s.from, 1);
        EXPECT_EQ(s.to, c.to);
        EXPECT_EQ(s.totalText, c.total);
        EXPECT_EQ(s.onlyCaption, "Endast kuponger");
    }
    // 1 to 101 is 101 coupons, one too many. A reversed range such as 5 to 2 is not refused; the
    // report then lists nothing.
    EXPECT_EQ(textReportLimitRefusal(1, 101), std::optional<std::string>("Högst 100 kuponger i taget. Ändra!"));
    EXPECT_FALSE(textReportLimitRefusal(1, 100));
    EXPECT_FALSE(textReportLimitRefusal(5, 2));

    // Single rows have a limit of 500, so 600 rows propose 1 to 500.
    setSingleRows(std::vector<std::vector<int>>(600, {1, 1, 1, 1, 1}));
    const TextReportSetup s = textReportSetup();
    EXPECT_EQ(s.rangeHeading, "Radnummer");
    EXPECT_EQ(s.onlyCaption, "Endast rader");
    EXPECT_EQ(s.totalText, "(totalt 600 rader)");
    EXPECT_EQ(s.to, 500);
    EXPECT_EQ(textReportLimitRefusal(1, 501), std::optional<std::string>("Högst 500 rader i taget. Ändra!"));
    // The limit is on the length of the range, not on its last number: 101 to 600 is exactly 500
    // rows.
    EXPECT_FALSE(textReportLimitRefusal(101, 600));
}

TEST_F(TextReport, RangeEdits)
{
    AntalValdaKuponger = 43;
    // Numbers from 0 to the count of 43 are taken. Anything else, such as 44, a letter, empty text
    // or a minus sign, gives back the second argument, 5, which stands for the value held before
    // the edit.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12}, {"0", 0}, {"43", 43}, {"44", 5}, {"a", 5}, {"", 5}, {"-1", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(textReportRangeValue(c.text, 5), c.value) << c.text;
}

TEST_F(TextReport, LoadPaths)
{
    const std::string dir = testTempDir() + "/rapporter";
    std::filesystem::create_directories(dir);
    // The en dash and the å check that characters outside ASCII come back unchanged.
    platform::writeTextLines(dir + "/system.txt", {"Test  2014-02-06", "", "Kupong 1 – å"});

    // A missing or different extension leads to the same .txt file, so all three names load it.
    for (const char* chosen : {"/system.txt", "/system", "/system.xyz"}) {
        const TextReportLoad l = loadTextReport(dir + chosen);
        EXPECT_TRUE(l.loaded) << chosen;
        EXPECT_EQ(l.lines, (Lines{"Test  2014-02-06", "", "Kupong 1 – å"}));
        EXPECT_TRUE(l.notices.empty());
    }

    // The notice names the path with .txt added, which is the one looked for, and a second notice
    // tells that nothing was loaded.
    const TextReportLoad missing = loadTextReport(dir + "/saknas");
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(missing.notices, (Lines{"Filen " + dir + "/saknas.txt finns ej.", "Sstemet kunde inte läsas in."}));

    // Growing the file to one byte over the limit makes it too large without writing the contents.
    std::filesystem::resize_file(dir + "/system.txt", TextReportMaxFileBytes + 1);
    const TextReportLoad big = loadTextReport(dir + "/system.txt");
    EXPECT_FALSE(big.loaded);
    ASSERT_EQ(big.notices.size(), 1u);
    // rfind with position 0 matches at the start of the text only, so the notice may go on after
    // these words.
    EXPECT_EQ(big.notices[0].rfind("Filen " + dir + "/system.txt kunde inte läsas.", 0), 0u);

    // The dot in the folder name is not taken for an extension: .txt is added after "rapport" and
    // the folder stays as it is.
    EXPECT_EQ(textReportPath("/a/b.c/rapport"), "/a/b.c/rapport.txt");
    EXPECT_EQ(textReportPath("/a/rapport.doc"), "/a/rapport.txt");
}

}  // namespace
