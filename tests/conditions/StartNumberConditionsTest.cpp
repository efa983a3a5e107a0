// The table rules of the start-number conditions where the editor cannot
// reach: legs 6 and 7, which only a loaded file marks, and the clipboard.
#include "core/Globals.h"
#include "conditions/StartNumberConditions.h"

#include <gtest/gtest.h>

using namespace sitrel;

namespace {

class StartNumberConditionTables : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

TEST_F(StartNumberConditionTables, RecountCoversAllSevenLegsAndCountsTheUsedFlagOneStepAtATime)
{
    StartnrVillkorMarkering[7][1][4] = 1;
    StartnrVillkorMarkering[6][1][4] = 1;
    StartnrVillkorMarkering[6][2][4] = 1;  // a second mark in one leg counts once
    StartnrVillkorMarkering[0][3][4] = 1;  // leg 0 is no leg
    StartnrVillkorMarkering[2][0][4] = 1;  // nor start number 0
    auto r = recountStartNumberCondition(4);
    EXPECT_EQ(r.legs, 2);
    EXPECT_TRUE(r.usedChanged);
    EXPECT_EQ(StartnrVillkorAnvandAntal, 1);
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(StartnrVillkorOmojligt[k][4], k <= 2 ? 0 : 1) << k;
    r = recountStartNumberCondition(4);
    EXPECT_FALSE(r.usedChanged);
    EXPECT_EQ(StartnrVillkorAnvandAntal, 1);

    // Leg 7 keeps only start number 1 in the frame: the others' marks go.
    StartnrVillkorMarkering[7][2][9] = 1;
    clearStartNumberMarksOutsideRank();
    EXPECT_EQ(StartnrVillkorMarkering[7][1][4], 1);
    EXPECT_EQ(StartnrVillkorMarkering[6][2][4], 0);
    EXPECT_EQ(StartnrVillkorMarkering[7][2][9], 0);
}

TEST_F(StartNumberConditionTables, PasteWritesLegsZeroToSevenButNoStartNumberZero)
{
    StartnrVillkorMarkering[7][1][10] = 1;
    StartnrVillkorMarkering[0][5][10] = 1;
    StartnrVillkorMarkering[3][0][10] = 1;
    StartnrVillkorForbjudet[6][10] = 1;
    StartnrVillkorOmojligt[2][10] = 0;
    EXPECT_FALSE(pasteStartNumberCondition(11));  // nothing copied yet

    copyStartNumberCondition(10, "Öppet lopp");
    EXPECT_EQ(StartnrVillkorUrklipp.Markering[3][0], 1);
    StartnrVillkorMarkering[3][0][11] = 0;
    ASSERT_TRUE(pasteStartNumberCondition(11));
    EXPECT_EQ(StartnrVillkorMarkering[7][1][11], 1);
    EXPECT_EQ(StartnrVillkorMarkering[0][5][11], 1);
    EXPECT_EQ(StartnrVillkorMarkering[3][0][11], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[6][11], 1);
    EXPECT_EQ(StartnrVillkorOmojligt[2][11], 0);
    EXPECT_EQ(StartnrVillkorKommentar[11], "Öppet lopp");

    deleteStartNumberCondition(11);
    EXPECT_EQ(StartnrVillkorMarkering[7][1][11], 0);
    EXPECT_EQ(StartnrVillkorMarkering[0][5][11], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[6][11], 0);
    EXPECT_EQ(StartnrVillkorKommentar[11], "");
}

}  // namespace
