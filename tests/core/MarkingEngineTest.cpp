// The marking engine: a press on a start number marks, moves or unmarks it
// and keeps the three readings of the leg in step.
#include "support/TableMarks.h"

#include <cstring>
#include <random>

namespace sitrel::test {
namespace {

// The three readings of a leg's marks agree: the group bytes, the member
// flags and the counts.
void expectLegConsistent(int L)
{
    int counted[5] = {};
    for (int n = 1; n <= 15; ++n) {
        const int g = Rank[L][0][n];
        ASSERT_LE(g, 4);
        for (int h = 1; h <= 4; ++h)
            EXPECT_EQ(Rank[L][h][n], h == g ? 1 : 0) << "leg " << L << " nr " << n << " group " << h;
        ++counted[g];
    }
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(Rank[L][g][0], counted[g]) << "leg " << L << " group " << g;
}

TEST(MarkingEngine, MarkMoveAndUnmarkKeepTheLegConsistent)
{
    freshTables();
    // Unmarked 7 of leg 2 into B.
    MarkChange ch = markStartNumber(2, 207);
    EXPECT_TRUE(ch.valid);
    EXPECT_EQ(ch.oldGroup, 0);
    EXPECT_EQ(ch.newGroup, 2);
    EXPECT_EQ(Rank[2][0][7], 2);
    EXPECT_EQ(Rank[2][2][0], 1);
    expectLegConsistent(2);

    // B to D: counts of B and D move by one, the total stays.
    ch = markStartNumber(2, 407);
    EXPECT_EQ(ch.oldGroup, 2);
    EXPECT_EQ(ch.newGroup, 4);
    EXPECT_EQ(Rank[2][2][0], 0);
    EXPECT_EQ(Rank[2][4][0], 1);
    expectLegConsistent(2);

    // D again: unmarked, every count as before the first press.
    ch = markStartNumber(2, 407);
    EXPECT_EQ(ch.oldGroup, 4);
    EXPECT_EQ(ch.pressedGroup, 4);
    EXPECT_EQ(ch.newGroup, 0);
    for (int g = 0; g <= 4; ++g)
        for (int n = 0; n <= 15; ++n)
            EXPECT_EQ(Rank[2][g][n], 0);
}

TEST(MarkingEngine, RandomPressesMatchAPlainModel)
{
    freshTables();
    int model[8][16] = {};
    for (int L = 6; L <= 7; ++L)
        model[L][1] = 1;
    std::mt19937 rng(42);
    for (int step = 0; step < 5000; ++step) {
        const int L = 1 + static_cast<int>(rng() % 5);
        const int g = 1 + static_cast<int>(rng() % 4);
        const int n = 1 + static_cast<int>(rng() % 15);
        ReservNyAvd[L] = 0;
        markStartNumber(L, g * 100 + n);
        model[L][n] = model[L][n] == g ? 0 : g;
        EXPECT_EQ(ReservNyAvd[L], 1);
        ASSERT_EQ(Rank[L][0][n], model[L][n]) << "step " << step;
        expectLegConsistent(L);
    }
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(Rank[L][0][n], model[L][n]);
}

TEST(MarkingEngine, ABadCodeOnlySetsTheReserveFlag)
{
    freshTables();
    const TRankAvd before = Rank[3];
    for (int32_t code : {0, 99, 100, 116, 500, 1201, -101}) {
        ReservNyAvd[3] = 0;
        const MarkChange ch = markStartNumber(3, code);
        EXPECT_FALSE(ch.valid) << code;
        EXPECT_EQ(ReservNyAvd[3], 1) << code;
        EXPECT_EQ(std::memcmp(&before, &Rank[3], sizeof before), 0) << code;
    }
}

TEST(MarkingEngine, MarkedHorsesCountLegsOneToFiveOnly)
{
    freshTables();
    EXPECT_EQ(countMarkedHorses(), 0);
    EXPECT_STREQ(horseWord(0), "hästar");
    markStartNumber(4, 303);
    EXPECT_EQ(countMarkedHorses(), 1);
    EXPECT_STREQ(horseWord(1), "häst");
    markStartNumber(1, 101);
    markStartNumber(1, 202);
    EXPECT_EQ(countMarkedHorses(), 3);
    EXPECT_STREQ(horseWord(3), "hästar");
}

}  // namespace
}  // namespace sitrel::test
