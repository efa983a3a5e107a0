// A stake on a teletext page is a percentage: a number above 100 reads as
// none, as on the clipboard, so the track's stakes stay within what a
// system file holds.
#include "core/Globals.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextPages.h"

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::test;

TEST(TeletextStakes, StakesAbove100ReadAsNone)
{
    Game575 g;
    const struct {
        const char* text;
        int32_t percent;
    } cases[] = {{"0", 0}, {"1", 1}, {"99", 99}, {"100", 100}, {"101", 0}, {"150", 0}, {"999", 0}, {"-5", 0}};
    int j = 1;
    for (const auto& c : cases)
        g.horse[1][j++] = {Horse575::Running, "Häst", c.text};
    const Page575Result r = parsePage575(*validPage575(page575({g})));
    ASSERT_FALSE(r.refusal);
    ASSERT_EQ(r.games.size(), 1u);
    j = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(r.games[0].streckProcent[1][j], c.percent) << c.text;
        EXPECT_EQ(r.games[0].streckText[1][j], c.text) << "the text stays as printed";
        ++j;
    }
}

TEST(TeletextStakes, StoreHoldsEveryStakeWithinAPercentage)
{
    initialiseTables();
    TeletextGame g;
    g.streckProcent[1][1] = 999;
    g.streckProcent[1][2] = -1;
    g.streckProcent[5][15] = 100;
    g.streckProcent[2][3] = 42;
    storeTeletextGames({g});
    EXPECT_EQ(BanaData[1].StreckProcent[1][1], 0);
    EXPECT_EQ(BanaData[1].StreckProcent[1][2], 0);
    EXPECT_EQ(BanaData[1].StreckProcent[5][15], 100);
    EXPECT_EQ(BanaData[1].StreckProcent[2][3], 42);
}
