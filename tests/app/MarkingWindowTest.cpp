// Marking start numbers through the main window's rank grid, the recount it
// runs and the displays of the marks, on the program as it starts.
#include "platform/text/Style.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "singlerows/ReducU.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using namespace sitrel::platform;

namespace {

// Records the changes the displays receive that these tests look at.
struct RecordingDisplay : MarkDisplay {
    struct Press {
        int leg, startNumber, oldGroup, pressedGroup;
    };
    // The lists keep their values in call order and nothing here clears them, so presses[1] is the
    // second press since SetUp and back() is the latest value sent.
    std::vector<Press> presses;
    int rowShareResets = 0;
    std::vector<int32_t> horses, frameRows, rowsWithout;

    void startNumberPressed(int leg, int startNumber, int oldGroup, int pressedGroup) override
    {
        presses.push_back({leg, startNumber, oldGroup, pressedGroup});
    }
    void resetSingleRowShares() override { ++rowShareResets; }
    void rowsInFrame(int32_t rows) override { frameRows.push_back(rows); }
    void rowsWithoutConditions(int32_t rows) override { rowsWithout.push_back(rows); }
    void markedHorses(int32_t n) override { horses.push_back(n); }
};

class MarkingWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base start comes first and the recorder is registered afterwards, so it records what
        // the test itself does from then on.
        ProgramFixture::SetUp();
        registerMarkDisplay(&recorder);
    }
    // The registration was given the address of a member, so it has to end before the fixture
    // object is destroyed.
    void TearDown() override { unregisterMarkDisplay(&recorder); }
    RecordingDisplay recorder;
};

TEST_F(MarkingWindow, PressMarksMovesAndUnmarksWithAnyButton)
{
    struct Step {
        int g;
        Qt::MouseButton button;
        int groupAfter;  // of start number 7 in leg 2
    };
    // Unmarked -> B; B again -> unmarked; -> A; A -> D (a move); D again.
    const Step steps[] = {{2, Qt::LeftButton, 2},
                          {2, Qt::RightButton, 0},
                          {1, Qt::MiddleButton, 1},
                          {4, Qt::RightButton, 4},
                          {4, Qt::LeftButton, 0}};
    for (const Step& s : steps) {
        // Cleared before each press, so the 1 expected below was set by this press and is not left
        // from an earlier step.
        ReservNyAvd[2] = 0;
        pressCell(2, s.g, 7, s.button);
        SCOPED_TRACE(testing::Message() << "press group " << s.g << " -> " << s.groupAfter);
        // The pressed cell is coded as group times 100 plus start number: group 2 and number 7
        // give 207. It names the pressed cell even when the press takes the mark away.
        EXPECT_EQ(KlickadMarkering, s.g * 100 + 7);
        EXPECT_EQ(Rank[2].Grupp(7), s.groupAfter);
        EXPECT_EQ(ReservNyAvd[2], 1);
        // Number 7 is the leg's one mark, so its group counts 1 and the others 0. After an unmark
        // groupAfter is 0, which no g equals, and all four groups must be empty.
        for (int g = 1; g <= 4; ++g) {
            EXPECT_EQ(Rank[2].Med(g, 7), g == s.groupAfter ? 1 : 0);
            EXPECT_EQ(Rank[2].Antal(g), g == s.groupAfter ? 1 : 0);
            Label* c = V65x->R[2][g][7];
            EXPECT_EQ(text(c), g == s.groupAfter ? "7" : "");
        }
    }
    // The steps ended in an unmark, so the cells of groups 1 and 4, both marked on the way, must
    // be white again.
    EXPECT_EQ(V65x->R[2][1][7]->color(), clWhite);
    EXPECT_EQ(V65x->R[2][4][7]->color(), clWhite);
    EXPECT_EQ(text(V65x->Antalkusar), "0");
    EXPECT_EQ(text(V65x->Label2), "hästar");
}

TEST_F(MarkingWindow, CellsTakeTheGroupColours)
{
    // Entry 0 is a filler so that groups 1 to 4 can index the array directly.
    const QColor colours[5] = {clWhite, clFuchsia, clYellow, clAqua, clSilver};
    for (int g = 1; g <= 4; ++g) {
        // Each group gets its own start number, 11 to 14. With a shared number every press would
        // move the mark and only the last cell would keep its colour.
        pressCell(1, g, 10 + g);
        EXPECT_EQ(V65x->R[1][g][10 + g]->color(), colours[g]);
        EXPECT_EQ(text(V65x->R[1][g][10 + g]), std::to_string(10 + g));
    }
    // A move from B to C whitens the B cell and leaves the others alone.
    pressCell(1, 3, 12);
    EXPECT_EQ(V65x->R[1][2][12]->color(), clWhite);
    EXPECT_EQ(text(V65x->R[1][2][12]), "");
    EXPECT_EQ(V65x->R[1][3][12]->color(), clAqua);
    EXPECT_EQ(V65x->R[1][1][11]->color(), clFuchsia);
}

TEST_F(MarkingWindow, OneHorsePerLegGivesOneRow)
{
    // Four legs with one horse each give four horses but no row, because the empty fifth leg makes
    // the product 0.
    markLegs({leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0)});
    // Leg 5 still empty: no row.
    EXPECT_EQ(text(V65x->Maxrader), "0");
    EXPECT_EQ(line(1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(text(V65x->Antalkusar), "4");

    pressCell(5, 1, 1);
    EXPECT_EQ(RaderInomRamen, 1);
    EXPECT_EQ(text(V65x->Maxrader), "1");
    EXPECT_EQ(text(V65x->Lantalraderutan), "1");
    EXPECT_EQ(line(1), (std::vector<std::string>{" 5  0  0  0", "        1", " 100 %"}));
    EXPECT_EQ(line(2), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(text(V65x->Antalkusar), "5");
    EXPECT_EQ(text(V65x->Label2), "hästar");
    // The heading row stays.
    EXPECT_EQ(line(0), (std::vector<std::string>{" A  B  C  D", "  Rader", " Kvar"}));
}

TEST_F(MarkingWindow, HorseWordFollowsTheCount)
{
    // Two numbers in the same group of one leg add up, so the count passes from 1 to 2 and the
    // word must change with it.
    pressCell(3, 2, 4);
    EXPECT_EQ(text(V65x->Antalkusar), "1");
    EXPECT_EQ(text(V65x->Label2), "häst");
    pressCell(3, 2, 5);
    EXPECT_EQ(text(V65x->Label2), "hästar");
}

TEST_F(MarkingWindow, RecountDropsTheBuiltSystem)
{
    // The built state has to stand before the press, since the press is what must clear it.
    fakeBuiltSystem();

    pressCell(4, 1, 1, Qt::RightButton);

    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(SystemSparat, 0);
    EXPECT_EQ(RaderISystemet, 0);
    EXPECT_EQ(RaderOreducerat, 0);
    EXPECT_EQ(text(V65x->LabelKup), "x");
    EXPECT_EQ(text(V65x->LabelRadantal), "x");
    EXPECT_EQ(text(V65x->LRaderoreduc), "x");
    EXPECT_EQ(text(V65x->LReducgrad), "0 %");
    for (Label* l : {V65x->Prisrader, V65x->Prisavg, V65x->Pristot})
        EXPECT_TRUE(l->isHidden());
}

TEST_F(MarkingWindow, ReserveQuestionMarkWithChosenOrderAndRows)
{
    // Set before the marks, so that the presses below already run under this mode.
    ReservLage = ReservLageKod::ValdOrdning;
    markLegs({leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0)});
    // No rows yet: the pair is not touched.
    EXPECT_TRUE(V65x->ResF->isHidden());
    // This mark gives the first row, and only then do the two labels change places: ResF is shown
    // and LabelRes hidden.
    pressCell(5, 2, 3);
    EXPECT_FALSE(V65x->ResF->isHidden());
    EXPECT_TRUE(V65x->LabelRes->isHidden());
}

TEST_F(MarkingWindow, EveryDisplayGetsThePressedStartNumber)
{
    // The first press puts number 9 in group 3 and the second moves it to group 1, so the second
    // record carries old group 3 and pressed group 1.
    pressCell(5, 3, 9);
    pressCell(5, 1, 9);
    ASSERT_EQ(recorder.presses.size(), 2u);
    const RecordingDisplay::Press& move = recorder.presses[1];
    EXPECT_EQ(move.leg, 5);
    EXPECT_EQ(move.startNumber, 9);
    EXPECT_EQ(move.oldGroup, 3);
    EXPECT_EQ(move.pressedGroup, 1);
    // The start-list window's counts come through the same displays.
    ASSERT_FALSE(recorder.horses.empty());
    ASSERT_FALSE(recorder.frameRows.empty());
    ASSERT_FALSE(recorder.rowsWithout.empty());
    // After the move one horse is still marked, and the four empty legs keep both row counts at 0.
    const bool horses = recorder.horses.back() == 1;
    const bool frame = recorder.frameRows.back() == 0;
    const bool without = recorder.rowsWithout.back() == 0;
    EXPECT_TRUE(horses && frame && without);
}

TEST_F(MarkingWindow, RowSharesResetOnlyWhenTheyBelongedToTheSystem)
{
    // With ProcentPerHastGiltig not yet set, a press must leave the shares alone.
    pressCell(1, 1, 1);
    EXPECT_EQ(recorder.rowShareResets, 0);
    ProcentPerHastGiltig = 1;
    // The window is shown first, otherwise the check that the reset hides it would hold without
    // any reset.
    ReduceraF->showModeless();
    pressCell(1, 1, 2);
    EXPECT_EQ(recorder.rowShareResets, 1);
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    EXPECT_FALSE(ReduceraF->isVisible());
}

TEST_F(MarkingWindow, FixedLegsStayOutOfTheHorseCount)
{
    // The horses are 3 + 1 + 1 + 1 + 3 = 9. Legs 6 and 7 each hold a mark in group 1 as well, and
    // counting them would give 11.
    markLegs({leg(2, 1), leg(1, 0), leg(0, 1), leg(0, 0, 1), leg(0, 0, 0, 3)});
    EXPECT_EQ(text(V65x->Antalkusar), "9");
    EXPECT_EQ(Rank[6].Grupp(1), 1);
    EXPECT_EQ(Rank[7].Grupp(1), 1);
    // 3 * 1 * 1 * 1 * 3 rows, the fixed legs multiply by one.
    EXPECT_EQ(text(V65x->Maxrader), "9");
}

TEST_F(MarkingWindow, Screenshot)
{
    // The marks cover all four groups, so every group colour is in the picture. Only the saving is
    // checked, not the pixels.
    markLegs({leg(2, 3, 1), leg(1, 2, 2, 1), leg(3, 0, 2), leg(1, 1, 1, 1), leg(2, 2)});
    const QPixmap shot = V65x->grab();
    EXPECT_TRUE(shot.save(shotFile("mark-grid.png")));
}

}  // namespace
