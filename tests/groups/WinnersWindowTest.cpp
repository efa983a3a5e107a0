// The winners-per-group selectors of the main window, pressed as a player
// does, with the recount that follows the marks.
#include "platform/text/Style.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using namespace sitrel::platform;

namespace {

using Line = std::vector<std::string>;

enum class Look { Impossible, Allowed, Forbidden };

Look look(int g, int k)
{
    Label* s = V65x->vinnare(g, k);
    if (s->color() == clWhite && s->fontColor() == clSilver)
        return Look::Impossible;
    if (s->color() == clLime && s->fontColor() == clBlack)
        return Look::Allowed;
    if (s->color() == clRed && s->fontColor() == clBlack)
        return Look::Forbidden;
    ADD_FAILURE() << "selector " << g << "/" << k << " in no known look";
    return Look::Impossible;
}

using WinnersWindow = ProgramFixture;

TEST_F(WinnersWindow, NothingIsSelectableBeforeMarks)
{
    KupongsystemFinns = 1;
    V65x->LabelKup->setText(QStringLiteral("4"));
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            if (V65x->vinnare(g, k)->isHidden())
                continue;
            pressLabel(V65x->vinnare(g, k), Qt::RightButton);
            EXPECT_EQ(look(g, k), Look::Impossible);
            EXPECT_EQ(VinnareTillaten[k][g], 1);
        }
    EXPECT_EQ(text(V65x->Lantalraderutan), "0");
    // The press drops the built system all the same.
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(text(V65x->LabelKup), "x");
}

TEST_F(WinnersWindow, SelectorLooksFollowTheMarks)
{
    // A in legs 1..5, B in legs 1, 2, 4 and 5, no C, D in leg 3.
    markLegs({leg(1, 1), leg(1, 1), leg(1, 0, 0, 1), leg(1, 1), leg(1, 1)});
    // Column A: every played count possible (seven A legs).
    for (int k = 2; k <= 7; ++k)
        EXPECT_EQ(look(1, k), Look::Allowed) << k;
    // B: four legs, so 5 winners impossible.
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(look(2, k), Look::Allowed) << k;
    EXPECT_EQ(look(2, 5), Look::Impossible);
    // C: no leg, nothing possible; D: one leg, counts 0 and 1.
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(look(3, k), Look::Impossible) << k;
    EXPECT_EQ(look(4, 0), Look::Allowed);
    EXPECT_EQ(look(4, 1), Look::Allowed);
    EXPECT_EQ(look(4, 2), Look::Impossible);
}

// One A and one B horse in every leg: 32 rows; no B winner is the one row of
// " 5 0 0 0".
TEST_F(WinnersWindow, ForbiddingNoBWinnerRemovesOneRow)
{
    markLegs({leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1)});
    KupongsystemFinns = 1;
    V65x->Pristot->show();

    pressLabel(V65x->Bvin[0]);
    EXPECT_EQ(VinnareValtAntal, 0);
    EXPECT_EQ(look(2, 0), Look::Forbidden);
    EXPECT_EQ(text(V65x->Lantalraderutan), "31");
    EXPECT_EQ(line(1), (Line{" 5  0  0  0", "        1", "   0 %"}));
    for (int r = 2; r <= 6; ++r)
        EXPECT_EQ(cell(2, r), " 100 %") << r;
    EXPECT_EQ(line(7), (Line{"", "", ""}));
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_TRUE(V65x->Pristot->isHidden());
    pressListCell(0, 3);
    EXPECT_TRUE(V65x->grab().save(shotFile("mark-winners.png")));
    pressListCell(0, 3);

    pressLabel(V65x->Bvin[0], Qt::MiddleButton);
    EXPECT_EQ(look(2, 0), Look::Allowed);
    EXPECT_EQ(text(V65x->Lantalraderutan), "32");
    EXPECT_EQ(cell(2, 1), " 100 %");
}

// Forbidding every B count leaves nothing; " 5 0 0 0" .. " 0 5 0 0" all 0 %.
TEST_F(WinnersWindow, ForbiddingEveryBCountLeavesNoRow)
{
    markLegs({leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1)});
    for (int k = 0; k <= 5; ++k)
        pressLabel(V65x->Bvin[k]);
    EXPECT_EQ(text(V65x->Lantalraderutan), "0");
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(cell(2, r), "   0 %") << r;
}

TEST_F(WinnersWindow, GroupLosingItsLastHorseGetsCountZeroBack)
{
    markLegs({leg(1, 1), leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0)});
    pressLabel(V65x->Bvin[0]);
    ASSERT_EQ(look(2, 0), Look::Forbidden);
    ASSERT_EQ(VinnareTillaten[0][2], 0);

    // Unmark the only B horse: count 0 is allowed again and, with no B leg
    // left, shown as impossible.
    pressCell(1, 2, 2);
    EXPECT_EQ(VinnareTillaten[0][2], 1);
    EXPECT_EQ(look(2, 0), Look::Impossible);
    EXPECT_EQ(text(V65x->Lantalraderutan), "1");
    EXPECT_EQ(cell(2, 1), " 100 %");
}

TEST_F(WinnersWindow, NoAWinnerSelectorFollowsTheAHorses)
{
    markLegs({leg(1, 0), leg(0, 1), leg(0, 1), leg(0, 1), leg(0, 1)});
    ASSERT_EQ(look(1, 2), Look::Allowed);
    pressLabel(V65x->Avin[2]);
    ASSERT_EQ(look(1, 2), Look::Forbidden);

    // The last A of the played legs goes: "0" greys and ignores presses.
    pressCell(1, 1, 1);
    EXPECT_EQ(look(1, 2), Look::Impossible);
    pressLabel(V65x->Avin[2]);
    EXPECT_EQ(look(1, 2), Look::Impossible);
    EXPECT_EQ(VinnareTillaten[2][1], 0);

    // An A horse again: red by the flag it kept.
    pressCell(1, 1, 1);
    EXPECT_EQ(look(1, 2), Look::Forbidden);
}

}  // namespace
