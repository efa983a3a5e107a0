/*
 * Checks the functions behind the stake and single-row windows without opening a window: row
 * shares, stake texts, edit field rules, paging and reserve texts. They read and write global
 * tables, so a test fills the tables, calls one function, and compares both its answer and what it
 * left in the tables. The fixture resets those tables before each of its tests. Several tests also
 * look at what must stay untouched when rows or stakes are lacking.
 */
#include "core/Globals.h"
#include "singlerows/SingleRowList.h"
#include "singlerows/StakeDisplays.h"

#include <gtest/gtest.h>

using namespace sitrel;

namespace {

struct StakeDisplaysTest : ::testing::Test {
    void SetUp() override { initialiseTables(); }

    // Stakes of one leg, start number 1 upwards; legs 1..5 get 100 on 1 unless set.
    static void stakes(int L, std::initializer_list<int> values)
    {
        // Values land on start numbers 1, 2, 3 and so on; horses beyond the list keep what they
        // had.
        int n = 1;
        for (int v : values) {
            StreckProcent[L][n] = v;
            StreckText[L][n] = std::to_string(v) + "%";
            ++n;
        }
    }
    static void stakesInEveryLeg()
    {
        for (int L = 1; L <= 5; ++L)
            stakes(L, {100});
    }
};

}  // namespace

TEST_F(StakeDisplaysTest, RowSharesRoundHalfToEvenAndNeedRows)
{
    AntalEnkelrader = 0;
    // A marker value: with no rows the function must return false before it writes anything.
    EnkelradProcent[1][4] = 9;
    EXPECT_FALSE(computeSingleRowShares());
    EXPECT_EQ(EnkelradProcent[1][4], 9);  // kept without rows

    AntalEnkelrader = 3;
    // The rows hold 4, 4 and 7, so 2/3 gives 67 and 1/3 gives 33.
    for (int j = 1; j <= 3; ++j)
        RadTabell[1][j] = j == 3 ? 7 : 4;
    ASSERT_TRUE(computeSingleRowShares());
    EXPECT_EQ(EnkelradProcent[1][4], 67);
    EXPECT_EQ(EnkelradProcent[1][7], 33);
    // Numbers that occur in no row are set to 0.
    for (int n : {1, 2, 3, 5, 6, 8, 15})
        EXPECT_EQ(EnkelradProcent[1][n], 0) << n;

    // 1 of 8 rows is 12.5 -> 12; 3 of 8 is 37.5 -> 38.
    AntalEnkelrader = 8;
    // Row 1 holds horse 1, rows 2 to 4 horse 2 and the rest horse 3.
    for (int j = 1; j <= 8; ++j)
        RadTabell[2][j] = j == 1 ? 1 : j <= 4 ? 2 : 3;
    // The damaged row still counts among the eight. Horse 3 is left with rows 5 to 7, so 3/8 =
    // 37.5 gives 38 and the shares add to 88, not 100.
    RadTabell[2][8] = 99;  // a damaged entry counts for no horse
    ASSERT_TRUE(computeSingleRowShares());
    EXPECT_EQ(EnkelradProcent[2][1], 12);
    EXPECT_EQ(EnkelradProcent[2][2], 38);
    EXPECT_EQ(EnkelradProcent[2][3], 38);
}

TEST_F(StakeDisplaysTest, StakeCheckCoversLegsOneToFive)
{
    stakesInEveryLeg();
    EXPECT_EQ(checkStakesExist(), 1);
    // One leg without stakes is enough to turn the answer to 0. Legs 6 and 7 had none before
    // either, and the answer was 1.
    StreckProcent[3][1] = 0;
    EXPECT_EQ(checkStakesExist(), 0);
    EXPECT_EQ(StreckFinns, 0);
}

TEST_F(StakeDisplaysTest, StreckShowsTheImportedTexts)
{
    stakesInEveryLeg();
    stakes(1, {50, 30, 15, 5});
    // A text without the percent sign is padded to three characters, while "50%" already fills
    // them.
    StreckText[1][4] = "5";
    StreckFinns = 1;
    const StakeTexts t = streckTexts();
    EXPECT_EQ(t.cell[1][1], "50%");
    EXPECT_EQ(t.cell[1][4], "  5");
    EXPECT_EQ(t.cell[1][5], "");
    EXPECT_EQ(t.sum[1], "100");
    EXPECT_EQ(t.sum[6], "0");

    StreckFinns = 0;
    // Without the flag the tables are not shown, although the stakes are still in them.
    const StakeTexts none = streckTexts();
    EXPECT_EQ(none.cell[1][1], "  0");
    EXPECT_EQ(none.sum[1], "  0");
}

TEST_F(StakeDisplaysTest, Streck100ScalesEachLegToHundred)
{
    stakesInEveryLeg();
    stakes(1, {1, 299});
    stakes(2, {20, 20, 60});
    // Three equal stakes give 33 each, which add to 99.
    stakes(3, {1, 1, 1});
    stakes(4, {50, 30, 15, 5});
    StreckFinns = 1;
    const StakeTexts t = streck100Texts();
    ASSERT_TRUE(t.cellsWritten);
    EXPECT_EQ(t.cell[1][1], "  1");  // 0.33 rounds to 0, raised to 1
    EXPECT_EQ(t.cell[1][2], "100");
    EXPECT_EQ(t.cell[1][3], "");
    EXPECT_EQ(Streck100Tabell[1][1], 1);
    EXPECT_EQ(Streck100Tabell[1][3], 0);
    EXPECT_EQ(t.cell[2][3], "60");
    EXPECT_EQ(t.cell[3][2], "33");
    EXPECT_EQ(t.cell[4][4], "  5");
    // The sum reads 100 even for leg 1 with 1 + 100, leg 3 with 99 and leg 6 without stakes, so it
    // is not the total of the shown cells.
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(t.sum[L], "100") << L;
    EXPECT_EQ(t.cell[6][1], "");  // no stakes in leg 6

    StreckFinns = 0;
    const StakeTexts none = streck100Texts();
    // Tells the caller that the cells hold nothing to show; the scaled table keeps its last
    // values.
    EXPECT_FALSE(none.cellsWritten);
    EXPECT_EQ(none.sum[1], "  0");
    EXPECT_EQ(Streck100Tabell[1][2], 100);  // kept
}

TEST_F(StakeDisplaysTest, RowCountEditRule)
{
    struct Case {
        const char* text;
        int32_t stored;
        bool replaced;
        bool differs;
    };
    // The cases share this variable and run in order: "2x" expects the 25 stored by the case
    // before it.
    EnkelraderOnskade = 12;
    for (const Case& c : {Case{"", 12, false, true}, Case{"007", 7, false, true}, Case{"-5", 0, false, true},
                          Case{"25", 25, false, false}, Case{"2x", 25, true, false}}) {
        const auto back = takeRowCountText(c.text);
        EXPECT_EQ(EnkelraderOnskade, c.stored) << c.text;
        // A text comes back only when the field has to be overwritten. "007" is stored as 7 but
        // left alone, and only the last check reports that it differs from "7".
        EXPECT_EQ(back.has_value(), c.replaced) << c.text;
        if (back) {
            EXPECT_EQ(*back, std::to_string(c.stored));
        }
        EXPECT_EQ(rowCountTextDiffers(back ? *back : c.text), c.differs) << c.text;
    }
}

TEST_F(StakeDisplaysTest, PayoutEditRule)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // Carried from case to case: "" and "a" keep 500, -5 becomes 0, and 200000000 is cut to
    // 100000000. The returned text is always the stored number, so "0042" comes back as "42".
    int32_t v = 500;
    for (const Case& c : {Case{"", "500"}, Case{"a", "500"}, Case{"-5", "0"}, Case{"200000000", "100000000"},
                          Case{"0042", "42"}, Case{"99999999", "99999999"}}) {
        EXPECT_EQ(takePayoutText(c.text, v), c.shown) << c.text;
        EXPECT_EQ(std::to_string(v), c.shown);
    }
}

TEST(SingleRowListPaging, MaxAndPageStepByRowCount)
{
    struct Case {
        int32_t rows, max, step;
    };
    // The maximum is rows - 9, at least 1, so that the last page fills ten lines: 11 rows give 2.
    // The step is 0 up to 29 rows and then grows with the count; 29/30 and 999/1000 pin two of its
    // borders.
    for (const Case& c :
         {Case{1, 1, 0}, Case{5, 1, 0}, Case{10, 1, 0}, Case{11, 2, 0}, Case{29, 20, 0}, Case{30, 21, 10},
          Case{999, 990, 10}, Case{1000, 991, 50}, Case{5000, 4991, 100}, Case{10000, 9991, 200},
          Case{20000, 19991, 400}, Case{50000, 49991, 1000}, Case{99999, 99990, 1000}}) {
        EXPECT_EQ(singleRowListMax(c.rows), c.max) << c.rows;
        EXPECT_EQ(singleRowListPageStep(c.rows), c.step) << c.rows;
    }
}

TEST_F(StakeDisplaysTest, ListReservesByMode)
{
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[L][k] = static_cast<uint8_t>(k);
    struct Case {
        TReservLage mode;
        int h;
        const char* text;
    };
    // In mode 3 both fixed reserves are shown whatever the horse, even for horse 3 itself. Mode 2
    // takes the first two of the order and skips the horse, so 4 gives "1,2" but 1 gives "2,3".
    FastaReserver[1][1] = 3;
    FastaReserver[1][2] = 7;
    for (const Case& c : {Case{1, 5, "0"}, Case{2, 1, "2,3"}, Case{2, 4, "1,2"}, Case{3, 5, "3,7"}, Case{3, 3, "3,7"},
                          Case{4, 5, "6,7"}, Case{4, 14, "15,14"}, Case{4, 15, "14,15"}, Case{9, 5, "0"}}) {
        ReservLage = c.mode;
        EXPECT_EQ(singleRowReserveText(1, c.h), c.text) << int(c.mode) << " " << c.h;
    }
    ReservLage = 3;
    // 0 means no reserve: it is left out together with its comma, and "0" is shown only when both
    // are missing.
    FastaReserver[1][1] = 0;
    EXPECT_EQ(singleRowReserveText(1, 5), "7");
    FastaReserver[1][2] = 0;
    EXPECT_EQ(singleRowReserveText(1, 5), "0");
    FastaReserver[1][1] = 3;
    EXPECT_EQ(singleRowReserveText(1, 5), "3");
}

TEST(SingleRowListClear, EntriesAfterTheRowsStayInTheTable)
{
    RadTabell[3][6] = 9;
    RadTabell[3][15] = 9;
    RadTabell[3][16] = 9;
    // Clears the ten entries after row 5, that is 6 to 15, and leaves 16 alone.
    clearEntriesAfterSingleRows(5);
    EXPECT_EQ(RadTabell[3][6], 0);
    EXPECT_EQ(RadTabell[3][15], 0);
    EXPECT_EQ(RadTabell[3][16], 9);
    RadTabell[1][MaxRader] = 4;
    // Only one entry is left after the rows, so the clearing has to stop there and not run ten
    // steps on.
    clearEntriesAfterSingleRows(MaxRader - 1);  // never past the last entry
    EXPECT_EQ(RadTabell[1][MaxRader], 0);
}
