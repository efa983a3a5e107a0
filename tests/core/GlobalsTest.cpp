/*
 * Checks the global tables that initialiseTables fills: the 16,384 group rows, kept as planes of
 * one block, the pinned start number 1 in legs 6 and 7, and the start values of the system,
 * condition, reserve and grading tables. The tables are globals, so the fixture fills them again
 * before each of its tests, and a test may overwrite them without disturbing the next. Expected
 * groups and composition numbers are worked out here with separate loops, so a fault in the tables
 * is not copied into the expectation. The last test concerns cutToChars, which needs no tables and
 * therefore no fixture.
 */
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

using namespace sitrel;

namespace {

class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

// Turns the planes around: each plane holds one leg for all rows, while this gives all legs for
// one row. Leg L lands at g[L] and g[0] stays 0, which is why the expected arrays begin with a 0.
// Row 5 gives {0, 1, 1, 1, 1, 1, 2, 1}.
std::array<int, 8> groupsOfRow(int i)
{
    std::array<int, 8> g{};
    for (int L = 1; L <= 7; ++L)
        g[L] = gruppRadPlan(L)[i];
    return g;
}

// The 120 compositions listed independently: a, then b, then c descending.
std::map<std::tuple<int, int, int, int>, int> listCompositions()
{
    // The four counts always add up to 7, so three loops settle the fourth. Numbering starts at 1:
    // (7,0,0,0) is 1, (6,1,0,0) is 2, (6,0,1,0) is 3, (6,0,0,1) is 4 and (5,2,0,0) is 5.
    std::map<std::tuple<int, int, int, int>, int> index;
    int n = 0;
    for (int a = 7; a >= 0; --a)
        for (int b = 7 - a; b >= 0; --b)
            for (int c = 7 - a - b; c >= 0; --c)
                index[{a, b, c, 7 - a - b - c}] = ++n;
    return index;
}

}  // namespace

TEST_F(GlobalsTest, GroupRowsNamedInTheTextHoldTheirGroupsAndCompositions)
{
    struct Case {
        int row;
        std::array<int, 8> groups;  // legs 1..7 at 1..7
        int composition;
    };
    // Rows 2 and 5 share composition 2, because a composition counts how many legs are in each
    // group and not which ones: both have six legs in A and one in B.
    const Case cases[] = {
        {1, {0, 1, 1, 1, 1, 1, 1, 1}, 1},
        {2, {0, 1, 1, 1, 1, 1, 1, 2}, 2},
        {5, {0, 1, 1, 1, 1, 1, 2, 1}, 2},
        {16384, {0, 4, 4, 4, 4, 4, 4, 4}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(groupsOfRow(c.row), c.groups);
        EXPECT_EQ(gruppRadPlan(GruppRadPlan::Fordelning)[c.row], c.composition);
    }
}

TEST_F(GlobalsTest, EveryGroupRowFollowsTheBase4EnumerationWithLeg7Fastest)
{
    const auto compositions = listCompositions();
    ASSERT_EQ(compositions.size(), 120u);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        // The row number less one is read as seven base 4 digits, the lowest for leg 7. Row 5
        // starts with rest 4: leg 7 gets 4 % 4 + 1 = 1 and rest becomes 1, leg 6 gets 2 and rest
        // becomes 0, and legs 5 to 1 get 1.
        int rest = i - 1;
        int count[5] = {};
        for (int L = 7; L >= 1; --L) {
            const int g = rest % 4 + 1;
            rest /= 4;
            // ASSERT ends the test at the first wrong row; EXPECT could print a message for every
            // leg of 16,384 rows.
            ASSERT_EQ(gruppRadPlan(L)[i], g) << "row " << i << " leg " << L;
            ++count[g];
        }
        // at() throws for an unknown key, but seven legs were counted into groups 1 to 4, so the
        // counts add up to 7 and the key is in the map.
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::Fordelning)[i], compositions.at({count[1], count[2], count[3], count[4]}))
            << "row " << i;
    }
}

TEST_F(GlobalsTest, CompositionIndexMatchesTheListedExamples)
{
    const auto compositions = listCompositions();
    struct Case {
        int index, a, b, c, d;
    };
    // The blocks can be checked by hand: a = 7 takes 1 number, then 3, 6, 10, 15, 21, 28 and 36
    // for a = 6 down to 0, 120 in all. So a = 4 begins at 1 + 3 + 6 + 1 = 11, a = 3 at 21, a = 2
    // at 36, a = 1 at 57 and a = 0 at 85.
    const Case cases[] = {
        {1, 7, 0, 0, 0},  {2, 6, 1, 0, 0},  {3, 6, 0, 1, 0},  {4, 6, 0, 0, 1},   {5, 5, 2, 0, 0},  {6, 5, 1, 1, 0},
        {10, 5, 0, 0, 2}, {11, 4, 3, 0, 0}, {15, 4, 1, 1, 1}, {21, 3, 4, 0, 0},  {25, 3, 2, 1, 1}, {36, 2, 5, 0, 0},
        {56, 2, 0, 0, 5}, {57, 1, 6, 0, 0}, {85, 0, 7, 0, 0}, {120, 0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(compositions.at({c.a, c.b, c.c, c.d}), c.index);
        EXPECT_EQ(abcFordelningIndex(c.a, c.b, c.c), c.index);
    }
    // The function is given a, b and c only; d follows as 7 less their sum. This loop covers the
    // compositions that the examples leave out.
    for (const auto& [abcd, index] : compositions)
        EXPECT_EQ(abcFordelningIndex(std::get<0>(abcd), std::get<1>(abcd), std::get<2>(abcd)), index);
}

TEST_F(GlobalsTest, GroupRowFlagsAndWeightsStartCleared)
{
    // Cleared does not mean zero in every plane: Vald and IRamen start at 0, but VinnareOK,
    // InteNej and AbcdVillkorOK start at 1, so filling the block with zeros would not be enough.
    for (int i = 1; i <= GruppRadAntal; ++i) {
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::Vald)[i], 0) << i;
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::IRamen)[i], 0) << i;
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::VinnareOK)[i], 1) << i;
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::InteNej)[i], 1) << i;
        ASSERT_EQ(gruppRadPlan(GruppRadPlan::AbcdVillkorOK)[i], 1) << i;
        ASSERT_EQ(GruppRadVikt[i], 0) << i;
    }
    EXPECT_EQ(RaderInomRamen, 0);
}

TEST_F(GlobalsTest, PlanesLieAtTheirOffsetsInOneBlock)
{
    ASSERT_NE(GruppRader, nullptr);
    ASSERT_NE(GruppKuponger, nullptr);
    // A plane is 16,386 bytes long and row i lies at byte i, so bytes 0 and 16,385 of a plane
    // belong to no row. Row 2 of plane 7 is byte 114,704.
    EXPECT_NE(GruppRader, GruppKuponger);
    // Row 2 has B in leg 7: byte 7 * 16386 + 2 of the block.
    EXPECT_EQ(GruppRader[7 * 16386 + 2], 2);
    // Plane 12 starts at byte 196,632. Code that counts offsets itself and code that calls
    // gruppRadPlan must reach the same bytes, so the length of a plane cannot be changed in one
    // place only.
    EXPECT_EQ(gruppRadPlan(12), GruppRader + 12 * 16386);
    EXPECT_EQ(gruppKupongPlan(3), GruppKuponger + 3 * 16386);
}

TEST_F(GlobalsTest, Legs6And7HoldStartNumber1InGroupAWithOnePoint)
{
    for (int L = 1; L <= 7; ++L) {
        for (int r = 0; r <= 4; ++r)
            for (int n = 0; n <= 15; ++n) {
                // Row 0 of a leg holds the group of each start number; rows 1 to 4 hold the member
                // flags, with the count in column 0. The condition thus picks [0][1], [1][1] and
                // [1][0] in legs 6 and 7, and the last part takes out [0][0], which stays 0.
                const bool pinned = L >= 6 && n <= 1 && (r == 0 || r == 1) && !(r == 0 && n == 0);
                // Pinned bytes: group of nr 1, A flag of nr 1, count of A.
                EXPECT_EQ(Rank[L][r][n], pinned ? 1 : 0) << L << "/" << r << "/" << n;
            }
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(HastPoang[L][n], (L >= 6 && n == 1) ? 1 : 0) << L << "/" << n;
        EXPECT_EQ(HastProcent[L][1], 0);
        EXPECT_EQ(AvdPoangSumma[L], 0);
    }
}

TEST_F(GlobalsTest, PinningAfterAClearRestoresOnlyLegs6And7)
{
    // The clearing wipes the pins as well, so whatever is found afterwards was set by pinLegs6And7
    // alone.
    std::memset(Rank, 0, sizeof Rank);
    std::memset(HastPoang, 0, sizeof HastPoang);
    pinLegs6And7();
    int marked = 0;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            marked += Rank[L].Grupp(n) != 0;
    // One mark each in legs 6 and 7; a mark in any other leg, or a second one in these, would
    // raise the sum.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(Rank[6].Antal(1), 1);
    EXPECT_EQ(Rank[7].Med(1, 1), 1);
    EXPECT_EQ(HastPoang[7][1], 1);
}

TEST_F(GlobalsTest, OnlyRowsWithAInLegs6And7CanBeInTheFrame)
{
    // With the pinned legs only rows with i - 1 divisible by 16 have A in
    // legs 6 and 7: 1,024 rows, all with compositions 1..56.
    int rows = 0;
    // Legs 6 and 7 are the two lowest base 4 digits of i - 1, and both are 0 only for multiples of
    // 16, which gives 16,384 / 16 = 1,024 rows. Row 17 is the second: leg 5 in B, the others in A.
    // Two legs in A mean a is at least 2, and those compositions are numbers 1 to 56.
    for (int i = 1; i <= GruppRadAntal; ++i) {
        const bool aIn6And7 = gruppRadPlan(6)[i] == 1 && gruppRadPlan(7)[i] == 1;
        EXPECT_EQ(aIn6And7, (i - 1) % 16 == 0) << i;
        if (aIn6And7) {
            ++rows;
            EXPECT_LE(gruppRadPlan(GruppRadPlan::Fordelning)[i], 56) << i;
        }
    }
    EXPECT_EQ(rows, 1024);
}

TEST_F(GlobalsTest, SystemTablesStartEmpty)
{
    // long long takes integer variables of different widths into one table, and the name tells
    // which of them failed.
    struct Case {
        const char* name;
        long long actual;
        long long expected;
    };
    const Case cases[] = {
        {"Rattningskod", Rattningskod, 765},
        {"KupongTyp", KupongTyp, 1},
        {"KlickadMarkering", KlickadMarkering, 0},
        {"AbcNejAntal", AbcNejAntal, 0},
        {"AntalKuponger", AntalKuponger, 0},
        {"KupongsystemFinns", KupongsystemFinns, 0},
        {"SystemSparat", SystemSparat, 0},
        {"EnkelraderFinns", EnkelraderFinns, 0},
        {"ProcentPerHastGiltig", ProcentPerHastGiltig, 0},
        {"AllaSjuAvd", AllaSjuAvd, 1},
        {"Utgava", Utgava, 0},
        {"UtgavaV4", UtgavaV4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(Programversion, "20.2");
    EXPECT_EQ(Kupongavgift, 0.0);
    EXPECT_EQ(Totalpris, 0.0);
    EXPECT_TRUE(SystemNamn.empty());
    for (int k = 1; k <= AbcAntal; ++k) {
        EXPECT_EQ(AbcNej[k], 0);
        EXPECT_TRUE(AbcText[k].empty());
    }
}

TEST_F(GlobalsTest, ConditionTablesStartWithNoConditionInUse)
{
    for (int c = 1; c <= MaxVillkor; ++c) {
        // The start state is not all zeros: the Omojligt tables start at 1 and the Forbjudet
        // tables at 0. Clearing the memory would therefore not bring back a state with no
        // condition in use.
        for (int k = 0; k <= 7; ++k) {
            ASSERT_EQ(AbcdVillkorOmojligt[k][c], 1);
            ASSERT_EQ(AbcdVillkorForbjudet[k][c], 0);
            ASSERT_EQ(StartnrVillkorOmojligt[k][c], 1);
            ASSERT_EQ(StartnrVillkorForbjudet[k][c], 0);
        }
        ASSERT_EQ(AbcdVillkorTraff[0][0][c], 0);
        ASSERT_EQ(StartnrVillkorAnvand[c], 0);
        ASSERT_EQ(StartnrVillkorAktiv[c], 0);
        // Point conditions: sum 0..500, product 1 x 10^0 .. 100 x 10^12,
        // both off, both Krav.
        ASSERT_EQ(PoangVillkorSummaLagst[c], 0);
        ASSERT_EQ(PoangVillkorSummaHogst[c], 500);
        ASSERT_EQ(PoangVillkorProduktLagstTal[c], 1);
        ASSERT_EQ(PoangVillkorProduktLagstNollor[c], 0);
        ASSERT_EQ(PoangVillkorProduktHogstTal[c], 100);
        ASSERT_EQ(PoangVillkorProduktHogstNollor[c], 12);
        ASSERT_EQ(PoangVillkorProduktLagst[c], 0.0);
        // 100 x 10^12 is 1e14, a whole number that a double holds exactly, so a plain comparison
        // works without a tolerance.
        ASSERT_EQ(PoangVillkorProduktHogst[c], 1e14);
        ASSERT_EQ(PoangVillkorSummaAktiv[c], 0);
        ASSERT_EQ(PoangVillkorProduktAktiv[c], 0);
        ASSERT_EQ(PoangVillkorAktiv[c], 0);
        ASSERT_EQ(PoangVillkorSummaKrav[c], 1);
        ASSERT_EQ(PoangVillkorProduktKrav[c], 1);
        for (int g = 1; g <= 3; ++g) {
            ASSERT_EQ(GruppvillkorMedlem[g][c], 0);
            ASSERT_EQ(GruppvillkorValbar[g][c], 1);
        }
    }
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g) {
            EXPECT_EQ(VinnareTillaten[k][g], 1);
            EXPECT_EQ(VinnareOmojlig[k][g], 1);
        }
    EXPECT_EQ(PoangVillkorAktuellt, 1);
    EXPECT_EQ(PoangVillkorUrklipp.Giltig, 0);
    EXPECT_EQ(StartnrVillkorUrklipp.Giltig, 0);

    // Three pairs of 0 and 100. The limits are kept both as numbers and as text, so a new start
    // value has to be entered in both tables.
    const uint8_t granser[6] = {0, 100, 0, 100, 0, 100};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GruppvillkorGranser[i], granser[i]);
        // to_string takes the uint8_t as an int, so 100 becomes the text "100" and not a single
        // character.
        EXPECT_EQ(GruppvillkorGransText[i], std::to_string(granser[i]));
    }
    for (int g = 1; g <= 3; ++g)
        EXPECT_EQ(GruppvillkorAktiv[g], 0);

    for (int g = 1; g <= 20; ++g) {
        EXPECT_EQ(OvrigaGruppHogst[g], 7);
        EXPECT_EQ(OvrigaGruppLagst[g], 0);
        EXPECT_EQ(OvrigaGruppKrav[g], 0);
        EXPECT_EQ(OvrigaGruppTaBort[g], 0);
    }
    EXPECT_EQ(UtdelningLagst, 0);
    EXPECT_EQ(UtdelningHogst, 100000000);
}

TEST_F(GlobalsTest, ReserveStartListAndGradingTablesStartAtTheirValues)
{
    for (int L = 1; L <= 7; ++L) {
        SCOPED_TRACE(L);
        // These four tables start with each entry equal to its index, so reserves and turns begin
        // in plain number order.
        for (int k = 1; k <= 15; ++k) {
            EXPECT_EQ(ReservOrdning[L][k], k);
            EXPECT_EQ(ReservPlats[L][k], k);
            EXPECT_EQ(ReservNr[L][k], k);
            EXPECT_EQ(Turordning[L][k], k);
            EXPECT_EQ(Strukna[L][k], 0);
        }
        EXPECT_EQ(FastaReserver[L][1], 1);
        EXPECT_EQ(FastaReserver[L][2], 2);
        EXPECT_EQ(ReservNyAvd[L], 1);
        EXPECT_EQ(StartAntal[L], 15);
        EXPECT_EQ(RattRad[L], 0);
    }
    struct Case {
        const char* name;
        long long actual;
        long long expected;
    };
    const Case cases[] = {
        {"ReservLage", ReservLage, 1},
        {"ReservAterstall", ReservAterstall, 0},
        {"AktuellBana", AktuellBana, 11},
        {"AntalBanor", AntalBanor, 0},
        {"StreckFinns", StreckFinns, 0},
        {"StartlistaInlast", StartlistaInlast, 0},
        {"Rattad", Rattad, 0},
        {"OmgangSparad", OmgangSparad, 0},
        {"NestaAvd", NestaAvd, 0},
        {"BastaKlass", BastaKlass, 0},
        {"VisaStartruta", VisaStartruta, 1},
        {"VersionskollAntal", VersionskollAntal, 0},
        {"SkrivStaende", SkrivStaende, 1},
        {"KupongStaende", KupongStaende, 1},
        {"RattningStaende", RattningStaende, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    for (int cls = 4; cls <= 8; ++cls)
        EXPECT_EQ(KlassUtdelning[cls], 0);
    EXPECT_EQ(BankodText, "00");
    EXPECT_TRUE(Datamapp.empty());
    EXPECT_TRUE(SpelDatum.empty());
    // 11 is also the start value of AktuellBana.
    EXPECT_TRUE(BanaData[11].Rubrik.empty());
    EXPECT_EQ(BanaData[11].Finns[6][1], 0);
    EXPECT_EQ(EgenOrdning[1][1], 0);
}

TEST_F(GlobalsTest, RepeatedInitialisationRestoresStartValues)
{
    // SetUp has already filled the tables once, so the call further down is a repeated one. Each
    // value written here differs from its start value; an equal one would pass even if nothing
    // were reset.
    RadTabell[3][17] = 99;
    Rank[2].Grupp(4) = 3;
    AktuellBana = 4;
    ReservOrdning[1][1] = 9;
    StartnrVillkorKommentar[5] = "x";
    // What the first initialisation leaves to first use, or to program load.
    gruppRadPlan(GruppRadPlan::Vald)[5] = 1;
    gruppRadPlan(GruppRadPlan::InteNej)[5] = 0;
    // The groups of the rows are changed too, so the enumeration itself has to be written again
    // and not only the flags.
    gruppRadPlan(3)[5] = 4;
    GruppRadVikt[5] = 81;
    BanaData[3].Rubrik = "x";
    RadKoder[7] = 0x1111111;
    uint8_t* blockBefore = GruppRader;
    initialiseTables();
    EXPECT_EQ(RadTabell[3][17], 0);
    EXPECT_EQ(Rank[2].Grupp(4), 0);
    EXPECT_EQ(AktuellBana, 11);
    EXPECT_EQ(ReservOrdning[1][1], 1);
    EXPECT_TRUE(StartnrVillkorKommentar[5].empty());
    // The block is kept and filled again rather than replaced, so pointers into the planes stay
    // valid over a new initialisation.
    EXPECT_EQ(GruppRader, blockBefore);
    EXPECT_EQ(gruppRadPlan(GruppRadPlan::Vald)[5], 0);
    EXPECT_EQ(gruppRadPlan(GruppRadPlan::InteNej)[5], 1);
    EXPECT_EQ(gruppRadPlan(3)[5], 1);  // row 5: leg 6 in B, the other legs in A
    EXPECT_EQ(GruppRadVikt[5], 0);
    EXPECT_TRUE(BanaData[3].Rubrik.empty());
    EXPECT_EQ(RadKoder[7], 0);
}

TEST(CutToChars, CutsByCharactersNotBytes)
{
    struct Case {
        const char* text;
        std::size_t n;
        const char* expected;
    };
    // In UTF-8 å takes two bytes and € three. "a€b" cut to 2 characters keeps four bytes, where a
    // cut at two bytes would split the €. A limit beyond the end, as 40 for "Häst", gives the
    // whole text back.
    const Case cases[] = {
        {"", 3, ""},           {"abc", 0, ""},   {"abc", 3, "abc"}, {"abcdef", 4, "abcd"},
        {"åäöÅÄÖ", 4, "åäöÅ"}, {"a€b", 2, "a€"}, {"€€", 1, "€"},    {"Häst", 40, "Häst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutToChars(c.text, c.n), c.expected) << c.text << " " << c.n;
}
