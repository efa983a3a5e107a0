// The composition list of the main window: lines after a recount, "Nej" by a
// press on a line, "Nej på alla" and the "0" button, on the program as it
// starts. The expected figures are worked out by hand in the comments.
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TableMarks.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using namespace sitrel::platform;

namespace {

using Line = std::vector<std::string>;
const Line EmptyLine{"", "", ""};

using CompositionListWindow = ProgramFixture;

// One A and one B horse in every leg: 2^5 = 32 rows; the composition with j
// B legs among the five has C(5, j) rows: 1, 5, 10, 10, 5, 1.
void markAB() { markLegs({leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1), leg(1, 1)}); }

TEST_F(CompositionListWindow, LinesOfAnABSystem)
{
    markAB();
    EXPECT_EQ(text(V65x->Maxrader), "32");
    EXPECT_EQ(text(V65x->Lantalraderutan), "32");
    const Line expected[] = {{" 5  0  0  0", "        1", " 100 %"}, {" 4  1  0  0", "        5", " 100 %"},
                             {" 3  2  0  0", "       10", " 100 %"}, {" 2  3  0  0", "       10", " 100 %"},
                             {" 1  4  0  0", "        5", " 100 %"}, {" 0  5  0  0", "        1", " 100 %"}};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(line(r), expected[r - 1]) << "line " << r;
    for (int r = 7; r <= 120; ++r)
        ASSERT_EQ(line(r), EmptyLine) << "line " << r;
}

// Condition 1 ticks B in leg 1 and forbids one hit: every row whose leg 1 is
// B goes. A horses: one per leg; B horses b1 in leg 1, b2 in leg 2.
//   " 5 0 0 0": 1 row, kept.
//   " 4 1 0 0": b1 + b2 rows; the b1 with leg 1 in B go.
//   " 3 2 0 0": b1 * b2 rows, all with leg 1 in B.
// b = (1, 7): 8 rows, 7 kept: 87.5 % gives 88 (half to even); 16 in the
//   frame, 16 - 1 - 7 = 8 left.
// b = (3, 5): 8 rows, 5 kept: 62.5 % gives 62; 24 in the frame, 24 - 3 - 15 = 6.
struct HalfCase {
    int b1, b2;
    std::string frame, left, kvar, rows32;
};

class ExactHalves : public CompositionListWindow, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(ExactHalves, RoundToEven)
{
    const HalfCase& c = GetParam();
    abcdCondition(1, 2, {1}, {1});
    markLegs({leg(1, c.b1), leg(1, c.b2), leg(1, 0), leg(1, 0), leg(1, 0)});
    EXPECT_EQ(text(V65x->Maxrader), c.frame);
    EXPECT_EQ(text(V65x->Lantalraderutan), c.left);
    EXPECT_EQ(line(1), (Line{" 5  0  0  0", "        1", " 100 %"}));
    EXPECT_EQ(line(2), (Line{" 4  1  0  0", "        8", c.kvar}));
    EXPECT_EQ(line(3), (Line{" 3  2  0  0", c.rows32, "   0 %"}));
    EXPECT_EQ(line(4), EmptyLine);
}

INSTANTIATE_TEST_SUITE_P(Kvar, ExactHalves,
                         ::testing::Values(HalfCase{1, 7, "16", "8", "  88 %", "        7"},
                                           HalfCase{3, 5, "24", "6", "  62 %", "       15"}),
                         [](const auto& p) {
                             return "B" + std::to_string(p.param.b1) + "and" + std::to_string(p.param.b2);
                         });

// Legs with (A, B) horses (1,1), (1,1), (1,2), (2,11), (3,2): 780 rows in the
// frame. Composition " 3 2 0 0" (two B legs among the five) has, per pair of
// B legs, the B counts of the pair times the A counts of the other three:
//   1-2: 1*1*1*2*3 = 6    1-3: 1*2*1*2*3 = 12   1-4: 1*11*1*1*3 = 33
//   1-5: 1*2*1*1*2 = 4    2-3: 1*2*1*2*3 = 12   2-4: 1*11*1*1*3 = 33
//   2-5: 1*2*1*1*2 = 4    3-4: 2*11*1*1*3 = 66  3-5: 2*2*1*1*2 = 8
//   4-5: 11*2*1*1*1 = 22                         total 200
// Condition 1 ticks B in legs 1 and 3 and forbids one and two hits: the pairs
// 2-4, 2-5 and 4-5 are kept, 33 + 4 + 22 = 59 rows. The recount takes
// 59 / 200 first (0.295, not exact) and then times 100: just below 29.5,
// so 29. Taking "Nej" away multiplies first: 5900 / 200 = 29.5 exactly,
// half to even 30.
TEST_F(CompositionListWindow, RecountAndNejToggleRoundTheirOwnWay)
{
    abcdCondition(1, 2, {1, 3}, {1, 2});
    markLegs({leg(1, 1), leg(1, 1), leg(1, 2), leg(2, 11), leg(3, 2)});
    ASSERT_EQ(text(V65x->Maxrader), "780");
    ASSERT_EQ(line(3), (Line{" 3  2  0  0", "      200", "  29 %"}));
    const int left = V65x->Lantalraderutan->text().toInt();

    pressListCell(2, 3);
    EXPECT_EQ(line(3), (Line{" 3  2  0  0", "      200", "  Nej "}));
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("1 Nej"));
    EXPECT_EQ(V65x->Lantalraderutan->text().toInt(), left - 59);
    EXPECT_EQ(AbcNej[abcFordelningIndex(5, 2, 0)], 1);

    pressListCell(0, 3, Qt::RightButton);
    EXPECT_EQ(line(3), (Line{" 3  2  0  0", "      200", "  30 %"}));
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("0 Nej"));
    EXPECT_EQ(V65x->Lantalraderutan->text().toInt(), left);

    // The next recount writes the quotient-first figure again.
    pressCell(1, 3, 15);
    pressCell(1, 3, 15);
    EXPECT_EQ(cell(2, 3), "  29 %");
}

TEST_F(CompositionListWindow, NejDropsTheBuiltSystemAndSurvivesARecount)
{
    markAB();
    KupongsystemFinns = 1;
    V65x->LabelRadantal->setText(QStringLiteral("32"));
    V65x->Pristot->show();

    pressListCell(1, 1, Qt::MiddleButton);
    EXPECT_EQ(cell(2, 1), "  Nej ");
    EXPECT_EQ(text(V65x->Lantalraderutan), "31");
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(text(V65x->LabelRadantal), "x");
    EXPECT_TRUE(V65x->Pristot->isHidden());

    // A new mark refills the list (2 * 2 * 2 * 2 * 3 rows); the flag stays.
    pressCell(5, 3, 3);
    EXPECT_EQ(text(V65x->Maxrader), "48");
    EXPECT_EQ(line(1), (Line{" 5  0  0  0", "        1", "  Nej "}));
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("1 Nej"));
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(CompositionListWindow, HeadingAndEmptyLinesToggleNothing)
{
    markLegs({leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0)});
    KupongsystemFinns = 1;
    V65x->LabelRadantal->setText(QStringLiteral("1"));
    for (int col = 0; col <= 2; ++col) {
        pressListCell(col, 0);
        pressListCell(col, 2);
        pressListCell(col, 120, Qt::RightButton);
    }
    EXPECT_EQ(line(0), (Line{" A  B  C  D", "  Rader", " Kvar"}));
    EXPECT_EQ(line(1), (Line{" 5  0  0  0", "        1", " 100 %"}));
    EXPECT_EQ(AbcNejAntal, 0);
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("0 Nej"));
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(text(V65x->LabelRadantal), "1");
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(CompositionListWindow, NejOnAllAsksFirst)
{
    markAB();
    pressListCell(2, 4);  // " 2  3  0  0" is Nej already

    pushAnswer(Answer::No);
    QTest::mouseClick(V65x->Allanej, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ska vi sätta \"Nej\" på allt i listan?")});
    EXPECT_EQ(AbcNejAntal, 1);
    EXPECT_EQ(text(V65x->Lantalraderutan), "22");

    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Allanej, Qt::LeftButton);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(cell(2, r), "  Nej ") << r;
    EXPECT_EQ(line(7), EmptyLine);
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("6 Nej"));
    EXPECT_EQ(text(V65x->Lantalraderutan), "0");
    EXPECT_EQ(text(V65x->LabelRadantal), "0");
    EXPECT_EQ(RaderUtanTillaggsvillkor, 0);
}

TEST_F(CompositionListWindow, ZeroButtonClearsEveryNejAfterYes)
{
    markAB();
    pressListCell(2, 2);
    pressListCell(2, 5);
    ASSERT_EQ(text(V65x->Lantalraderutan), "22");

    pushAnswer(Answer::No);
    QTest::mouseClick(V65x->Button7, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ska vi ta bort alla \"Nej\" i listan?")});
    EXPECT_EQ(cell(2, 2), "  Nej ");
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("2 Nej"));

    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button7, Qt::LeftButton);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(cell(2, r), " 100 %") << r;
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("0 Nej"));
    EXPECT_EQ(text(V65x->Lantalraderutan), "32");
    EXPECT_EQ(AbcNejAntal, 0);

    // With no "Nej" set it still recounts and writes "0 Nej".
    KupongsystemFinns = 1;
    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button7, Qt::LeftButton);
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(V65x->NejPanel->caption(), QStringLiteral("0 Nej"));
}

// After the marks are cleared with "0" the list is empty, and no line keeps
// the selection bar.
TEST_F(CompositionListWindow, ClearingTheMarksLeavesNoCurrentLine)
{
    markAB();
    pressListCell(0, 3);
    ASSERT_EQ(V65x->ABClista->row(), 3);

    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);
    ASSERT_EQ(line(1), EmptyLine);
    EXPECT_EQ(V65x->ABClista->row(), -1);
    EXPECT_FALSE(V65x->ABClista->selectionModel()->hasSelection());
}

// A list that gets shorter drops a current line that is now empty and keeps
// one that still lists a composition. Taking the B horse of leg 1 away leaves
// 1 x 2^4 rows: five lines, " 4  0  0  0" to " 0  4  0  0" less one A leg.
struct ShorterCase {
    int selected, after;
};

class ShorterList : public CompositionListWindow, public ::testing::WithParamInterface<ShorterCase> {};

TEST_P(ShorterList, KeepsOnlyAListedCurrentLine)
{
    markAB();
    pressListCell(0, GetParam().selected);
    ASSERT_EQ(V65x->ABClista->row(), GetParam().selected);
    pressListCell(0, GetParam().selected);  // the same press takes its "Nej" away again
    pressCell(1, 2, 2);                     // B again: unmarked
    ASSERT_EQ(text(V65x->Maxrader), "16");
    ASSERT_EQ(line(6), EmptyLine);
    EXPECT_EQ(V65x->ABClista->row(), GetParam().after);
    EXPECT_EQ(V65x->ABClista->selectionModel()->hasSelection(), GetParam().after != -1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShorterList, ::testing::Values(ShorterCase{6, -1}, ShorterCase{2, 2}),
                         [](const auto& p) { return "Line" + std::to_string(p.param.selected); });

}  // namespace
