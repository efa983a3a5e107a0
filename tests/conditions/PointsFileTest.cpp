// The points file's format and the arithmetic of the point fills, without windows.
#include "core/Globals.h"
#include "conditions/PoangFil.h"

#include <gtest/gtest.h>

using namespace sitrel;

namespace {

// Gives a complete file of 114 lines that the reader accepts: 105 points lines, the sum bounds and
// the product bounds with the highest first, four 0/1 lines and the comment. The product bounds
// use a decimal comma and a decimal point, so both separators are read.
std::vector<std::string> validLines()
{
    std::vector<std::string> r;
    for (int i = 1; i <= 105; ++i)
        r.push_back(std::to_string(i % 101));
    for (const char* s : {"300", "20", "1,5E16", "0.25", "1", "0", "0", "1", "Min kommentar"})
        r.push_back(s);
    return r;
}

TEST(PointsFile, LinesInFileOrder)
{
    initialiseTables();
    const int c = 4;
    PoangVillkorPoang[1][1][c] = 7;
    PoangVillkorPoang[2][3][c] = 55;
    PoangVillkorPoang[7][15][c] = 100;
    PoangVillkorSummaHogst[c] = 321;
    PoangVillkorSummaLagst[c] = 12;
    PoangVillkorProduktHogst[c] = 1e14;
    PoangVillkorProduktLagst[c] = 2.5;
    PoangVillkorSummaAktiv[c] = 1;
    PoangVillkorProduktKrav[c] = 0;
    PoangVillkorKommentar[c] = "Streck - 100";

    const auto r = pointsFileLines(pointsFileOfCondition(c), ",");
    ASSERT_EQ(r.size(), 114u);
    EXPECT_EQ(r[0], "7");
    EXPECT_EQ(r[15 + 3 - 1], "55");
    EXPECT_EQ(r[104], "100");
    EXPECT_EQ(r[105], "321");
    EXPECT_EQ(r[106], "12");
    EXPECT_EQ(r[107], "100000000000000");
    EXPECT_EQ(r[108], "2,5");
    EXPECT_EQ(r[109], "1");
    EXPECT_EQ(r[110], "0");
    EXPECT_EQ(r[111], "1");
    EXPECT_EQ(r[112], "0");
    EXPECT_EQ(r[113], "Streck - 100");
}

TEST(PointsFile, GeneralNumberFormat)
{
    // At most 15 significant digits are written. 999999999999999 still fits in plain form, while
    // 1e15 needs a sixteenth digit and turns to an exponent, written without plus sign or padding.
    // On the small side 0.00001 stays plain and 0.000001 becomes 1E-6.
    const struct {
        double v;
        const char* text;
    } fall[] = {
        {0, "0"},
        {1, "1"},
        {-3, "-3"},
        {2.5, "2,5"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e16, "1,5E16"},
        {99999e12, "9,9999E16"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {1.0 / 3.0, "0,333333333333333"},
        {123456.789, "123456,789"},
    };
    for (const auto& f : fall)
        EXPECT_EQ(generalNumberFormat(f.v, ","), f.text) << f.v;
    EXPECT_EQ(generalNumberFormat(2.5, "."), "2.5");
}

TEST(PointsFile, ReadWriteReadGivesTheSameLines)
{
    // Lines as another program (or another decimal separator) wrote them
    // come back in this program's form; that form then reads back unchanged.
    const PointsFileContent f = readPointsFileLines(validLines());
    EXPECT_EQ(f.Poang[1][1], 1);
    EXPECT_EQ(f.Poang[7][15], 4);  // line 105: 105 % 101
    EXPECT_EQ(f.SummaHogst, 300);
    EXPECT_DOUBLE_EQ(f.ProduktHogst, 1.5e16);
    EXPECT_DOUBLE_EQ(f.ProduktLagst, 0.25);
    EXPECT_EQ(f.Kommentar, "Min kommentar");
    const auto rader = pointsFileLines(f, ".");
    EXPECT_EQ(rader[107], "1.5E16");
    // The comparison is with the written lines, not with validLines(), whose "1,5E16" has already
    // become "1.5E16".
    EXPECT_EQ(pointsFileLines(readPointsFileLines(rader), "."), rader);
}

TEST(PointsFile, BadFilesNameTheFailingLine)
{
    const struct {
        int rad;  // 0: the file is cut to 100 lines
        const char* text;
        int felrad;
    } fall[] = {
        {0, "", 101},        {50, "abc", 50}, {3, "101", 3},   {7, "-1", 7},      {106, "501", 106},
        {108, "1,2,3", 108}, {109, "", 109},  {111, "2", 111}, {113, "1 0", 113},
    };
    for (const auto& f : fall) {
        // A fresh copy for each case leaves one fault in the file, so the reported line can only
        // come from that fault.
        auto r = validLines();
        if (f.rad == 0)
            r.resize(100);
        else
            r[f.rad - 1] = f.text;
        try {
            readPointsFileLines(r);
            ADD_FAILURE() << "line " << f.rad << " was taken";
        } catch (const PointsFileError& e) {
            EXPECT_EQ(e.rad(), f.felrad);
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
    // Lines after 114 are left alone; the comment is cut to 40 characters.
    auto r = validLines();
    r[113] = std::string(45, 'a');
    r.push_back("extra");
    EXPECT_EQ(readPointsFileLines(r).Kommentar, std::string(40, 'a'));
}

TEST(PointsFile, TheRefusalQuotesTheLineWholeButBounded)
{
    struct Case {
        int rad;
        std::string text;
        std::string quote;
    };
    // The explicit length 3 keeps the NUL and the "2" after it. The literal is split because "\02"
    // would be read as a single octal escape.
    const Case fall[] = {
        {2,
         std::string("1\0"
                     "2",
                     3),
         "1 2"},  // past the NUL
        {108, std::string(1 << 20, '7') + "x", std::string(200, '7') + "\u2026"},
        {60, "\x1B[2Jx", " [2Jx"},
    };
    for (const Case& f : fall) {
        auto r = validLines();
        r[f.rad - 1] = f.text;
        try {
            readPointsFileLines(r);
            ADD_FAILURE() << "line " << f.rad << " was taken";
        } catch (const PointsFileError& e) {
            const std::string slut = ": \"" + f.quote + "\".";
            // Must stop the test here: with a shorter text the subtraction below would wrap and
            // substr would throw.
            ASSERT_GE(e.text().size(), slut.size());
            EXPECT_EQ(e.text().substr(e.text().size() - slut.size()), slut) << f.rad;
            // Searching backwards from position 0 can only match at the start, so this tests the
            // prefix.
            EXPECT_EQ(e.text().rfind("Rad " + std::to_string(f.rad) + " i poängfilen", 0), 0u);
        }
    }
}

TEST(PointsFile, ScaledTo100)
{
    // The results need not add up to 100: three equal parts give 99, and {1, 0, 199} gives 101
    // because 99.5 rounds to the even 100 and 0.5 is raised to 1. A true 0 stays 0, and an
    // all-zero input gives zeros.
    const struct {
        std::vector<int> in;
        std::vector<int> ut;
    } fall[] = {
        {{1, 1, 1}, {33, 33, 33}},
        {{1, 100}, {1, 99}},
        {{1, 0, 199}, {1, 0, 100}},                                    // 0.5 rounds to 0 and is raised to 1
        {{1, 1, 1, 1, 1, 1, 1, 1}, {12, 12, 12, 12, 12, 12, 12, 12}},  // 12.5 to the even 12
        {{3, 1}, {75, 25}},
        {{0, 0}, {0, 0}},
    };
    for (const auto& f : fall) {
        // Index 0 is unused, as start numbers run from 1 to 15.
        int32_t in[16] = {}, ut[16] = {};
        for (std::size_t i = 0; i < f.in.size(); ++i)
            in[i + 1] = f.in[i];
        scaleTo100(in, ut);
        for (std::size_t i = 0; i < f.ut.size(); ++i)
            EXPECT_EQ(ut[i + 1], f.ut[i]) << i;
    }
}

TEST(PointsFile, PayoutTextNeedsPositiveBounds)
{
    initialiseTables();
    const int c = 2;
    PoangVillkorProduktHogstTal[c] = 13;
    PoangVillkorProduktHogstNollor[c] = 6;  // 1.3e7
    PoangVillkorProduktLagstTal[c] = 5;
    PoangVillkorProduktLagstNollor[c] = 3;  // 5000
    // The highest product gives the lowest payout: 1.3e13 / 1.3e7 = 1000000 and 1.3e13 / 5000 =
    // 2600000000.
    EXPECT_EQ(productPayoutText(c), std::optional<std::string>("1000000  -  2600000000 kr"));
    PoangVillkorProduktLagstTal[c] = 0;
    EXPECT_FALSE(productPayoutText(c));
    PoangVillkorProduktLagstTal[c] = -5;
    EXPECT_FALSE(productPayoutText(c));
    // Restores a valid lowest bound, so that only the number of zeros can make the text disappear.
    PoangVillkorProduktLagstTal[c] = 5;
    PoangVillkorProduktHogstNollor[c] = 4;  // no bound for 4 zeros
    EXPECT_FALSE(productPayoutText(c));
}

}  // namespace
