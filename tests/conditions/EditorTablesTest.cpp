// The table work of the point editor and the other-rules editor that the
// windows only show: the sum range over the marked legs, the whole-condition
// clipboard, and the count of other-rule groups in use.
#include "core/Globals.h"
#include "conditions/PoangFil.h"
#include "conditions/StartNumberConditions.h"

#include <gtest/gtest.h>

#include <string>

using namespace sitrel;

namespace {

class EditorTables : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

void mark(int leg, int nr) { Rank[leg][0][nr] = 1; }

TEST_F(EditorTables, SumRangeTakesTheMarkedStartNumbersOfLegsOneToFiveOnly)
{
    const int c = 3;
    // Leg 1: marked 2 (points 10) and 5 (points 40); the unmarked 7 (90) does not count.
    mark(1, 2);
    mark(1, 5);
    PoangVillkorPoang[1][2][c] = 10;
    PoangVillkorPoang[1][5][c] = 40;
    PoangVillkorPoang[1][7][c] = 90;
    // Leg 2: no mark at all adds 0 to both ends, whatever its points.
    PoangVillkorPoang[2][1][c] = 50;
    // Leg 3: one marked start number with 0 points: no product leg.
    mark(3, 4);
    // Leg 4: marked with 100.
    mark(4, 1);
    PoangVillkorPoang[4][1][c] = 100;
    // Legs 6 and 7 never count (pinned in the frame by the start values).
    PoangVillkorPoang[6][1][c] = 77;
    // Another condition's points do not leak in.
    PoangVillkorPoang[3][4][c + 1] = 60;

    const PointSumRange r = pointSumRange(c);
    EXPECT_EQ(r.highest, 40 + 0 + 0 + 100 + 0);
    EXPECT_EQ(r.lowest, 10 + 0 + 0 + 100 + 0);
    ASSERT_EQ(r.productLegCount, 2);
    EXPECT_EQ(r.productLeg[1], 1);
    EXPECT_EQ(r.productLeg[2], 4);
}

TEST_F(EditorTables, PointConditionCopiedAndPastedWhole)
{
    EXPECT_FALSE(pastePointCondition(2)) << "the clipboard is not valid before the first copy";

    PoangVillkorPoang[7][15][1] = 33;
    PoangVillkorSummaHogst[1] = 420;
    PoangVillkorSummaLagst[1] = 12;
    PoangVillkorProduktHogst[1] = 5e9;
    PoangVillkorProduktLagst[1] = 2e3;
    PoangVillkorSummaAktiv[1] = 1;
    PoangVillkorProduktKrav[1] = 0;
    PoangVillkorKommentar[1] = "kopia";
    copyPointCondition(1);
    // A comment longer than a condition holds (only a clipboard can carry one) is cut.
    PoangVillkorUrklipp.Kommentar = std::string(45, 'k');

    ASSERT_TRUE(pastePointCondition(2));
    EXPECT_EQ(PoangVillkorPoang[7][15][2], 33);
    EXPECT_EQ(PoangVillkorSummaHogst[2], 420);
    EXPECT_EQ(PoangVillkorSummaLagst[2], 12);
    EXPECT_EQ(PoangVillkorProduktHogst[2], 5e9);
    EXPECT_EQ(PoangVillkorProduktLagst[2], 2e3);
    EXPECT_EQ(PoangVillkorSummaAktiv[2], 1);
    EXPECT_EQ(PoangVillkorProduktAktiv[2], 0);
    EXPECT_EQ(PoangVillkorSummaKrav[2], 1);
    EXPECT_EQ(PoangVillkorProduktKrav[2], 0);
    EXPECT_EQ(PoangVillkorKommentar[2], std::string(40, 'k'));
    EXPECT_EQ(PoangVillkorAktiv[2], 0) << "the active flags are the caller's to recount";
}

TEST_F(EditorTables, OtherRuleGroupsCountedWithKravOrTaBort)
{
    struct Case {
        int group;
        uint8_t krav;
        uint8_t taBort;
        int expected;  // the count after this group is set
    };
    const Case cases[] = {
        {1, 1, 0, 1},  {20, 0, 1, 2}, {5, 1, 1, 3},  // both flags count once
        {1, 0, 0, 2},                                // a group with neither drops out
        {20, 0, 0, 1},
    };
    for (const Case& c : cases) {
        OvrigaGruppKrav[c.group] = c.krav;
        OvrigaGruppTaBort[c.group] = c.taBort;
        EXPECT_EQ(countOtherRuleGroups(), c.expected) << c.group;
        EXPECT_EQ(OvrigaGruppAntal, c.expected);
    }
}

}  // namespace
