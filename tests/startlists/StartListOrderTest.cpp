// The row orders of the start-list window, the own-order move, the drop
// rules and the range marking, without windows.
#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "startlists/StartListOrder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sitrel;

namespace {

// Copies places 1 to 15 and leaves out slot 0, which the move uses as scratch. In the result,
// index 0 is therefore place 1.
std::vector<int> order(int L) { return std::vector<int>(&EgenOrdning[L][1], &EgenOrdning[L][16]); }

// Builds an expected order as head, then from..to, then tail. When from is greater than to, the
// middle part is empty.
std::vector<int> seq(std::initializer_list<int> head, int from, int to, std::initializer_list<int> tail = {})
{
    std::vector<int> v(head);
    for (int n = from; n <= to; ++n)
        v.push_back(n);
    v.insert(v.end(), tail);
    return v;
}

const std::vector<int> UnchangedOrder = seq({}, 1, 15);

// Orders, marks and drag state are globals, so each test starts from freshly filled tables with
// the identity order in each leg.
class StartListOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialiseTables();
        resetStartListWindowState();
        createStartListTables();
    }
};

TEST_F(StartListOrder, CreationSetsIdentityAndRowPlaces)
{
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(order(L), UnchangedOrder);
    // Rows stand 31 apart: 23 + 14 * 31 = 457 for place 15. With rows 30 high that leaves the gap
    // of 1 expected below.
    EXPECT_EQ(RadPosition[1], 23);
    EXPECT_EQ(RadPosition[2], 54);
    EXPECT_EQ(RadPosition[15], 457);
    takeRowMetrics(30);
    EXPECT_EQ(Radmellanrum, 1);
}

TEST_F(StartListOrder, StakeOrderWithTiesScratchedAndMissingHorses)
{
    // 1:10, 2:25, 3 scratched, 4:25, 5:0, 6:30; 7..15 have no horse.
    const int stake[] = {0, 10, 25, 40, 25, 0, 30};
    for (int n = 1; n <= 6; ++n) {
        StreckProcent[2][n] = stake[n];
        HastFinns[2][n] = 1;
    }
    // Number 3 has the highest stake, 40, so it would come first if scratching did not count.
    StartStruken[2][3] = 1;
    // Stakes 5, 5, 5, 5, 30 and 10, 10, 20: ties end where the exchanges put them.
    for (int n = 1; n <= 5; ++n)
        StreckProcent[3][n] = n == 5 ? 30 : 5;
    StreckProcent[4][1] = 10;
    StreckProcent[4][2] = 10;
    StreckProcent[4][3] = 20;
    EgenOrdningVisas = 1;

    OrdnaEfterStreck();
    // Stakes fall from 30 to 0, then come the numbers without a horse, and the scratched horse is
    // last. Number 5 with stake 0 still precedes the missing ones.
    EXPECT_EQ(order(2), seq({6, 4, 2, 1, 5}, 7, 15, {3}));
    // Number 5 changes places with 1 instead of pushing the others down, so 1 lands behind 2, 3
    // and 4 although their stakes are equal. A stable sort would give 5, 1, 2, 3, 4 and fail here.
    EXPECT_EQ(order(3), seq({5, 2, 3, 4, 1}, 6, 15));
    EXPECT_EQ(order(4), seq({3, 2, 1}, 4, 15));
    EXPECT_EQ(order(1), UnchangedOrder);
    EXPECT_EQ(Lordning, "streck");
    EXPECT_EQ(EgenOrdningVisas, 0);
    EXPECT_EQ(EgenOrdningLast, 1);
}

TEST_F(StartListOrder, StakeOrderLeavesLegsSixAndSeven)
{
    // Leg 6 has a stake that would reorder it and leg 7 an order of its own, so the test notices
    // both sorting these legs and resetting them to the identity.
    StreckProcent[6][2] = 50;
    EgenOrdning[7][1] = 2;
    EgenOrdning[7][2] = 1;
    OrdnaEfterStreck();
    EXPECT_EQ(order(6), UnchangedOrder);
    EXPECT_EQ(order(7), seq({2, 1}, 3, 15));
}

TEST_F(StartListOrder, OddsOrderWithTiesScratchedMissingAndUnreadOdds)
{
    // Odds x 100: 1:450, 2 scratched, 3:99999, 4:210, 5:450, 6:12000, 7:210, 8:10050.
    const int odds[] = {0, 450, 300, 99999, 210, 450, 12000, 210, 10050};
    for (int n = 1; n <= 8; ++n) {
        OddsTal[1][n] = odds[n];
        HastFinns[1][n] = 1;
    }
    StartStruken[1][2] = 1;
    // A scratched start number without a horse counts as missing.
    StartStruken[2][1] = 1;
    OddsTal[2][2] = 10075;
    HastFinns[2][2] = 1;
    EgenOrdningLast = 0;

    OrdnaEfterOdds();
    // Lowest odds come first, and 99999 goes last. Numbers without a horse stand behind 8 with its
    // 10050, then come the scratched 2, 6 with 12000 and 3.
    EXPECT_EQ(order(1), seq({4, 7, 5, 1}, 8, 15, {2, 6, 3}));
    // Index 14 is place 15: odds of 10075 put the only horse of leg 2 behind the missing ones,
    // where 10050 in leg 1 did not.
    EXPECT_EQ(order(2)[14], 2);
    EXPECT_EQ(Lordning, "odds");
    EXPECT_EQ(EgenOrdningVisas, 0);
    EXPECT_EQ(EgenOrdningLast, 0);
}

TEST_F(StartListOrder, OddsOrderWithoutAStartListKeepsStartNumbers)
{
    OrdnaEfterOdds();
    for (int L = 1; L <= 5; ++L)
        EXPECT_EQ(order(L), UnchangedOrder);
}

TEST_F(StartListOrder, PointsOrderCoversAllSevenLegs)
{
    DataPoang[1][3] = 7;
    const int pts[] = {0, 10, 30, 10, 30};
    for (int n = 1; n <= 4; ++n)
        DataPoang[2][n] = pts[n];
    DataPoang[7][15] = 1;

    orderByPoints();
    EXPECT_EQ(order(1), seq({3, 2, 1}, 4, 15));
    // Points 10, 30, 10, 30: number 2 changes places with 1, then 4 with 1, which leaves 3 ahead
    // of 1 on equal points.
    EXPECT_EQ(order(2), seq({2, 4, 3, 1}, 5, 15));
    EXPECT_EQ(order(3), UnchangedOrder);
    // The range 1 to 0 adds nothing, so the head is the whole order: 15 and 1 have changed places.
    EXPECT_EQ(order(7), seq({15, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1}, 1, 0));
    EXPECT_EQ(Lordning, "poäng");

    orderByStartNumber();
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(order(L), UnchangedOrder);
    EXPECT_EQ(Lordning, "nr");
}

// Sets the drag globals that the move reads. A code is 100 * leg + start number, so 207 is number
// 7 in leg 2 and the division by 100 gives the leg. With before = 1 the horse goes ahead of the
// target, with 0 behind it.
void drag(int fromCode, int toCode, uint8_t before)
{
    DragFranKod = fromCode;
    DragFranAvd = fromCode / 100;
    DragFranRuta = 0;
    DragTillKod = toCode;
    SlappFore = before;
}

TEST_F(StartListOrder, MoveBeforeOrAfterTheTarget)
{
    chooseOwnOrder();
    // Source, target, side and resulting order. Both directions are covered because taking the
    // horse out shifts the places between; 4 behind 3 and 3 ahead of 4 are already in place, yet
    // count as moved.
    const struct {
        int s, t;
        uint8_t before;
        std::vector<int> result;
    } cases[] = {
        {7, 3, 1, seq({1, 2, 7, 3, 4, 5, 6}, 8, 15)},
        {7, 3, 0, seq({1, 2, 3, 7, 4, 5, 6}, 8, 15)},
        {3, 7, 1, seq({1, 2, 4, 5, 6, 3, 7}, 8, 15)},
        {3, 7, 0, seq({1, 2, 4, 5, 6, 7, 3}, 8, 15)},
        {4, 3, 0, UnchangedOrder},
        {3, 4, 1, UnchangedOrder},
        {3, 4, 0, seq({1, 2, 4, 3}, 5, 15)},
        {1, 15, 0, seq({}, 2, 15, {1})},
        {15, 1, 1, seq({15}, 1, 14)},
    };
    for (const auto& c : cases) {
        // Puts the identity back between cases without leaving own-order mode; otherwise the move
        // would answer OwnOrderNotOn.
        orderByStartNumber();
        drag(100 + c.s, 100 + c.t, c.before);
        EXPECT_EQ(FlyttaIEgenOrdning(), MoveResult::Moved);
        EXPECT_EQ(order(1), c.result) << c.s << " on " << c.t << " before " << int(c.before);
        EXPECT_EQ(EgenOrdning[1][0], c.s);  // the move's scratch slot
        EXPECT_EQ(EgenOrdningSparad[1][1], c.result[0]);
        EXPECT_EQ(EgenOrdningLast, 1);
    }
}

TEST_F(StartListOrder, MoveUsesTheDraggedHorsesLegAndDropParts)
{
    chooseOwnOrder();
    // Leg 1 dropped on the row of leg 2 that shows start number 7.
    drag(102, 207, 1);
    // The leg comes from the dragged horse and only the number 7 from the target, so leg 1 changes
    // and leg 2 does not.
    EXPECT_EQ(FlyttaIEgenOrdning(), MoveResult::Moved);
    EXPECT_EQ(order(1), seq({1, 3, 4, 5, 6, 2, 7}, 8, 15));
    EXPECT_EQ(order(2), UnchangedOrder);

    // The horse at place 5 dropped on the name of the horse at place 2 goes
    // to place 2; on its odds label to place 3.
    for (const auto& [part, expected] : {std::pair{RowPart::Name, seq({1, 5, 2, 3, 4}, 6, 15)},
                                         std::pair{RowPart::Odds, seq({1, 2, 5, 3, 4}, 6, 15)}}) {
        orderByStartNumber();
        drag(305, 302, dropBefore(part, 3, 2, 0));
        FlyttaIEgenOrdning();
        EXPECT_EQ(order(3), expected);
    }
}

TEST_F(StartListOrder, MoveBeforeOwnOrderChangesNothing)
{
    // Own order has never been chosen here, so the move must be refused and the saved order stay
    // at 0.
    OrdnaEfterStreck();
    const auto before = order(1);
    drag(107, 103, 1);
    EXPECT_EQ(FlyttaIEgenOrdning(), MoveResult::OwnOrderNotOn);
    EXPECT_EQ(order(1), before);
    EXPECT_EQ(EgenOrdningSparad[1][1], 0);
}

TEST_F(StartListOrder, MoveWithADamagedOrderChangesNothing)
{
    chooseOwnOrder();
    EgenOrdning[1][7] = 3;  // 7 missing, 3 twice
    // Number 7 is dragged but no longer stands anywhere in the leg. The search has to fail before
    // anything is shifted or saved.
    drag(107, 101, 1);
    EXPECT_EQ(FlyttaIEgenOrdning(), MoveResult::NotFound);
    EXPECT_EQ(EgenOrdning[1][7], 3);
    EXPECT_EQ(EgenOrdningSparad[1][1], 0);
}

TEST_F(StartListOrder, DroppedOnItselfSavesTheOrder)
{
    chooseOwnOrder();
    drag(104, 104, 0);
    EXPECT_EQ(FlyttaIEgenOrdning(), MoveResult::Moved);
    EXPECT_EQ(order(1), UnchangedOrder);
    // A leg that was not touched is checked on purpose: the save covers more than the dragged
    // horse's leg.
    EXPECT_EQ(EgenOrdningSparad[3][15], 15);
    EXPECT_EQ(EgenOrdningLast, 1);
}

TEST_F(StartListOrder, OwnOrderComesBackAfterAnotherOrder)
{
    chooseOwnOrder();  // before any move: nothing moves
    EXPECT_EQ(order(1), UnchangedOrder);
    EXPECT_EQ(Lordning, "egen");
    EXPECT_EQ(EgenOrdningAktiv, 1);
    drag(107, 101, 1);
    FlyttaIEgenOrdning();
    // Kept for comparison, because the stake order overwrites the same table; choosing own order
    // again has to bring it back from the saved copy.
    const auto own = order(1);

    StreckProcent[1][9] = 40;
    OrdnaEfterStreck();
    EXPECT_EQ(order(1)[0], 9);
    chooseOwnOrder();
    EXPECT_EQ(order(1), own);
    EXPECT_EQ(EgenOrdningVisas, 1);
}

TEST_F(StartListOrder, DropRuleOfTheRowParts)
{
    // Only Panel depends on y here, changing sides between 14 and 15, the middle of a 30-high row.
    // Points and Driver count as before, except Points in leg 5 for numbers 8, 9 and 11 and Driver
    // in leg 4 for number 1; the neighbouring cases fix the limits of these exceptions.
    const struct {
        RowPart part;
        int leg, nr, y;
        uint8_t before;
    } cases[] = {
        {RowPart::Panel, 1, 1, 0, 1},   {RowPart::Panel, 1, 1, 14, 1},  {RowPart::Panel, 1, 1, 15, 0},
        {RowPart::Panel, 1, 1, 29, 0},  {RowPart::Name, 2, 3, 90, 1},   {RowPart::Driver, 2, 3, 0, 1},
        {RowPart::Points, 2, 3, 0, 1},  {RowPart::Odds, 2, 3, 0, 0},    {RowPart::Stake, 2, 3, 0, 0},
        {RowPart::Box, 2, 3, 0, 0},     {RowPart::Points, 5, 8, 0, 0},  {RowPart::Points, 5, 9, 0, 0},
        {RowPart::Points, 5, 11, 0, 0}, {RowPart::Points, 5, 10, 0, 1}, {RowPart::Points, 4, 8, 0, 1},
        {RowPart::Driver, 4, 1, 0, 0},  {RowPart::Driver, 4, 2, 0, 1},  {RowPart::Driver, 3, 1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dropBefore(c.part, c.leg, c.nr, c.y), c.before)
            << static_cast<int>(c.part) << " " << c.leg << " " << c.nr << " " << c.y;
}

TEST_F(StartListOrder, BackgroundDrop)
{
    takeRowMetrics(30);
    // A row counts once the drop is more than 15 below its top. Row 3 starts at 85, so 100 still
    // gives place 2 and 101 gives 3. Above the first row the result is held at 1.
    EXPECT_EQ(backgroundDropPlace(0), 1);
    EXPECT_EQ(backgroundDropPlace(RadPosition[3] + 15), 2);
    EXPECT_EQ(backgroundDropPlace(RadPosition[3] + 16), 3);
    EXPECT_EQ(backgroundDropPlace(RadPosition[15] + 16), 15);

    // The target code is 0 because a background drop has no row under it; the target has to be
    // found from y.
    drag(102, 0, 0);
    OrdnaEfterStreck();
    BackgroundDrop d = dropOnBackground(RadPosition[6] + 20);
    EXPECT_STREQ(d.message, MsgOwnOrderFirstQuoted);
    EXPECT_EQ(order(1), UnchangedOrder);

    chooseOwnOrder();
    // Past the middle of the last row the drop is refused with a message and the order is left
    // alone.
    d = dropOnBackground(RadPosition[15] + 20);
    EXPECT_STREQ(d.message, MsgSomethingWrong);
    EXPECT_EQ(order(1), UnchangedOrder);

    // Row 6 starts at 178, so 198 is below its middle and horse 2 lands behind number 6.
    d = dropOnBackground(RadPosition[6] + 20);
    EXPECT_EQ(d.message, nullptr);
    EXPECT_EQ(d.result, MoveResult::Moved);
    EXPECT_EQ(order(1), seq({1, 3, 4, 5, 6, 2}, 7, 15));
    EXPECT_EQ(EgenOrdningSparad[1][6], 2);

    // A box drag released on the background leaves only the box's marking.
    DragFranRuta = 1;
    d = dropOnBackground(RadPosition[1]);
    EXPECT_EQ(d.message, nullptr);
    EXPECT_EQ(order(1), seq({1, 3, 4, 5, 6, 2}, 7, 15));
}

// Presses box g of (leg, nr), drags and drops on (toLeg, toNr), applying the
// marking calls to Rank as the marking procedures would.
void boxDrag(int leg, int nr, int g, int toLeg, int toNr)
{
    // Here the hundreds are the group, unlike in the drag codes below, where they are the leg:
    // group 2, number 7 is 207 whatever the leg.
    KlickadMarkering = 100 * g + nr;
    // The press marks at once, before any drop. The range marking depends on that, since its first
    // call takes this mark away again.
    markStartNumber(leg, KlickadMarkering);
    DragFranKod = 100 * leg + nr;
    DragFranAvd = leg;
    DragFranRuta = 1;
    DragTillKod = 100 * toLeg + toNr;
    for (const MarkCall& c : MarkeraRankOmrade())
        markStartNumber(c.leg, c.code);
}

// The group a horse is marked in, 1 to 4 for A to D, or 0 for none.
int group(int leg, int nr) { return Rank[leg].rad[0][nr]; }

TEST_F(StartListOrder, RangeMarkingTogglesTheRectangleOnScreen)
{
    // Leg 2 in a stake order, so the places differ from start numbers.
    for (int n = 1; n <= 15; ++n)
        StreckProcent[2][n] = n;
    // With stakes equal to the numbers the order is 15 down to 1, so places 3 to 6 hold 13, 12, 11
    // and 10.
    OrdnaEfterStreck();
    Rank[2].rad[0][EgenOrdning[2][4]] = 2;  // one horse of the block in B
    // A mark is held in three places that must agree: the group in rad[0], a flag in the group's
    // own row, and that row's count in slot 0.
    Rank[2].rad[2][EgenOrdning[2][4]] = 1;
    Rank[2].rad[2][0] = 1;
    Rank[3].rad[0][5] = 1;  // one horse in A already
    Rank[3].rad[1][5] = 1;
    Rank[3].rad[1][0] = 1;

    KlickadMarkering = 103;
    DragFranKod = 103;
    DragFranAvd = 1;
    DragTillKod = 306;
    const auto calls = MarkeraRankOmrade();
    // One call to undo the press, then four places in each of three legs: 1 + 3 * 4. The pressed
    // box therefore comes twice, at index 0 and 1, and leg 2 starts at index 5.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[0].leg, 1);
    EXPECT_EQ(calls[0].code, 103);
    EXPECT_EQ(calls[1].code, 103);
    EXPECT_EQ(calls[5].leg, 2);
    EXPECT_EQ(calls[5].code, 100 + EgenOrdning[2][3]);
    EXPECT_EQ(calls[12].leg, 3);
    EXPECT_EQ(calls[12].code, 106);

    // The list above was only returned and not applied, so Rank is still as set up when the full
    // drag runs.
    boxDrag(1, 3, 1, 3, 6);
    for (int L = 1; L <= 3; ++L)
        for (int p = 1; p <= 15; ++p) {
            const int n = EgenOrdning[L][p];
            const bool inBlock = p >= 3 && p <= 6;
            // A horse already in A is switched off by the same call that marks the others, while
            // the one in B moves over to A.
            const int expected = !inBlock ? 0 : (L == 3 && n == 5) ? 0 : 1;
            EXPECT_EQ(group(L, n), expected) << L << " place " << p;
        }
    EXPECT_EQ(Rank[1].rad[1][0], 4);
    // The count of B must fall back to 0 when its only horse moves to A.
    EXPECT_EQ(Rank[2].rad[2][0], 0);
    EXPECT_EQ(Rank[3].rad[1][0], 3);
}

TEST_F(StartListOrder, RangeMarkingBackOnThePressedRowIsOneClick)
{
    boxDrag(2, 7, 3, 2, 7);
    EXPECT_EQ(group(2, 7), 3);
    // Press, undo and range call amount to one click, so the same drag again removes the mark.
    boxDrag(2, 7, 3, 2, 7);
    EXPECT_EQ(group(2, 7), 0);
    // Upwards and to the left gives the same rectangle.
    boxDrag(4, 9, 4, 2, 7);
    // The rectangle runs between the two corners whichever was pressed first; legs 1 and 5 just
    // outside stay unmarked.
    for (int L = 2; L <= 4; ++L)
        for (int n = 7; n <= 9; ++n)
            EXPECT_EQ(group(L, n), 4) << L << " " << n;
    EXPECT_EQ(group(1, 8), 0);
    EXPECT_EQ(group(5, 8), 0);
}

TEST_F(StartListOrder, RangeMarkingWithADamagedOrderUndoesOnlyThePress)
{
    EgenOrdning[3][6] = 1;  // 6 missing in leg 3
    KlickadMarkering = 202;
    DragFranKod = 102;
    DragFranAvd = 1;
    DragTillKod = 306;
    const auto calls = MarkeraRankOmrade();
    // The target's place cannot be found, so no rectangle exists. The one call switches off the
    // box that the press had marked.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 202);
}

TEST_F(StartListOrder, RowsAreShownForHorsesAndMarks)
{
    HastFinns[1][1] = 1;
    // A mark alone keeps a row on screen even though no horse is there.
    Rank[1].rad[0][2] = 3;
    EXPECT_TRUE(rowVisible(1, 1));
    EXPECT_TRUE(rowVisible(1, 2));
    EXPECT_FALSE(rowVisible(1, 3));
    EXPECT_TRUE(rowVisible(6, 1));  // legs 6 and 7 hold start number 1 in A
}

}  // namespace
