// The "0" button of the marks on the main window, and the repaint and clear of
// the mark display that go with the marks.
#include "platform/text/Style.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "groups/RankVisning.h"
#include "conditions/Grpvlk.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using namespace sitrel::platform;

namespace {

// Records the repaints of the marks the displays receive, by name; the
// counts are left out.
struct RecordingDisplay : MarkDisplay {
    std::vector<std::string> kinds;
    void startNumberPressed(int, int, int, int) override { kinds.emplace_back("startNumberPressed"); }
    void clearGridAndRows() override { kinds.emplace_back("clearGridAndRows"); }
    void clearStakeControls() override { kinds.emplace_back("clearStakeControls"); }
    void paintGridFromRank(int, int) override { kinds.emplace_back("paintGridFromRank"); }
    void paintStartListRows() override { kinds.emplace_back("paintStartListRows"); }
    void resetSingleRowShares() override { kinds.emplace_back("resetSingleRowShares"); }
    void resetStakeWindow() override { kinds.emplace_back("resetStakeWindow"); }
};

class ClearMarksWindow : public ProgramFixture {
protected:
    // Marks, a forbidden winners count, a start-number condition with marks
    // and an active group condition.
    void fill()
    {
        markLegs({leg(1, 1), leg(2, 0, 1), leg(1, 1), leg(0, 0, 0, 1), leg(1, 1)});
        pressLabel(V65x->Bvin[0]);
        StartnrVillkorMarkering[2][3][5] = 1;
        StartnrVillkorForbjudet[1][5] = 1;
        StartnrVillkorOmojligt[6][5] = 0;
        StartnrVillkorAnvand[5] = 1;
        StartnrVillkorAnvandAntal = 1;
        StartnrVillkorAktiv[5] = 1;
        StartnrVillkorAktivAntal = 1;
        Gruppvillkor->CBA[2]->setChecked(true);
        AntalEnkelrader = 40;
        for (int L = 1; L <= 7; ++L)
            ReservNyAvd[L] = 0;
    }
};

TEST_F(ClearMarksWindow, NoChangesNothing)
{
    fill();
    TRankAvd before[8];
    std::copy(std::begin(Rank), std::end(Rank), std::begin(before));
    const QString list = V65x->ABClista->cells(1, 1);

    pushAnswer(Answer::No);
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);

    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ska vi ta bort alla markeringar i ranken?")});
    EXPECT_EQ(std::memcmp(before, Rank, sizeof Rank), 0);
    EXPECT_EQ(text(V65x->R[2][3][3]), "3");
    EXPECT_EQ(V65x->ABClista->cells(1, 1), list);
    EXPECT_EQ(text(V65x->Antalkusar), "10");
    EXPECT_EQ(VinnareTillaten[0][2], 0);
    EXPECT_EQ(StartnrVillkorMarkering[2][3][5], 1);
    EXPECT_TRUE(Gruppvillkor->CBA[2]->isChecked());
    EXPECT_EQ(AntalEnkelrader, 40);
}

TEST_F(ClearMarksWindow, YesClearsTheMarksAndWhatGoesWithThem)
{
    fill();
    RecordingDisplay recorder;
    registerMarkDisplay(&recorder);
    KupongsystemFinns = 1;

    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);
    unregisterMarkDisplay(&recorder);

    for (int L = 1; L <= 5; ++L)
        for (int r = 0; r <= 4; ++r)
            for (int n = 0; n <= 15; ++n)
                ASSERT_EQ(Rank[L].rad[r][n], 0) << L << r << n;
    // The fixed legs keep their A horse.
    for (int L = 6; L <= 7; ++L) {
        EXPECT_EQ(Rank[L].Grupp(1), 1);
        EXPECT_EQ(Rank[L].Med(1, 1), 1);
        EXPECT_EQ(Rank[L].Antal(1), 1);
    }
    for (int L = 1; L <= 7; ++L)
        for (int g = 1; g <= 4; ++g)
            for (int n = 1; n <= 15; ++n) {
                ASSERT_EQ(text(V65x->R[L][g][n]), "");
                ASSERT_EQ(V65x->R[L][g][n]->color(), clWhite);
            }
    EXPECT_EQ(text(V65x->Antalkusar), "0");
    EXPECT_EQ(text(V65x->Label2), "hästar");
    EXPECT_EQ(text(V65x->Maxrader), "0");
    EXPECT_EQ(text(V65x->Lantalraderutan), "0");
    EXPECT_EQ(text(V65x->LabelRadantal), "x");
    EXPECT_EQ(KupongsystemFinns, 0);
    for (int r = 1; r <= 120; ++r)
        ASSERT_EQ(line(r), (std::vector<std::string>{"", "", ""}));
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            EXPECT_EQ(VinnareTillaten[k][g], 1);
            EXPECT_EQ(V65x->vinnare(g, k)->color(), clWhite);
            EXPECT_EQ(V65x->vinnare(g, k)->fontColor(), clSilver);
        }
    EXPECT_EQ(StartnrVillkorMarkering[2][3][5], 0);
    EXPECT_EQ(StartnrVillkorForbjudet[1][5], 0);
    EXPECT_EQ(StartnrVillkorOmojligt[6][5], 1);
    EXPECT_EQ(StartnrVillkorAnvand[5], 0);
    EXPECT_EQ(StartnrVillkorAnvandAntal, 0);
    EXPECT_EQ(StartnrVillkorAktiv[5], 1);
    EXPECT_EQ(StartnrVillkorAktivAntal, 1);
    EXPECT_FALSE(Gruppvillkor->CBA[2]->isChecked());
    EXPECT_EQ(AntalEnkelrader, 0);
    for (int L = 1; L <= 7; ++L)
        EXPECT_EQ(ReservNyAvd[L], 1);

    // The other windows' displays are cleared, their start-list rows and
    // stake window repainted, in that order.
    const std::vector<std::string> wanted = {"clearGridAndRows", "clearStakeControls", "paintStartListRows",
                                             "resetStakeWindow"};
    EXPECT_EQ(recorder.kinds, wanted);
}

TEST_F(ClearMarksWindow, NothingMarkedStillAsks)
{
    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);
    EXPECT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(text(V65x->Antalkusar), "0");
    EXPECT_EQ(text(V65x->LReducgrad), "0 %");
}

TEST_F(ClearMarksWindow, ClearedMarksCanBeMarkedAgain)
{
    fill();
    pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);
    markLegs({leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0), leg(1, 0)});
    EXPECT_EQ(text(V65x->Maxrader), "1");
    EXPECT_EQ(line(1), (std::vector<std::string>{" 5  0  0  0", "        1", " 100 %"}));
    // The forbidden B count was allowed again by the clear.
    EXPECT_EQ(text(V65x->Lantalraderutan), "1");
}

TEST_F(ClearMarksWindow, RepaintFromRankFollowsTheFlags)
{
    // As a loaded file can hold them: start number 4 of leg 2 flagged in
    // both A and C, start number 5 flagged with 2, group bytes that disagree.
    Rank[2].Med(1, 4) = 1;
    Rank[2].Med(3, 4) = 1;
    Rank[2].Med(2, 5) = 2;
    Rank[2].Grupp(4) = 4;
    NollaRankVisning();
    NollaRankVisning();
    FargaRankHuvud();
    EXPECT_EQ(text(V65x->R[2][1][4]), "4");
    EXPECT_EQ(V65x->R[2][1][4]->color(), clFuchsia);
    EXPECT_EQ(text(V65x->R[2][3][4]), "4");
    EXPECT_EQ(V65x->R[2][3][4]->color(), clAqua);
    EXPECT_EQ(text(V65x->R[2][4][4]), "");
    EXPECT_EQ(text(V65x->R[2][2][5]), "");
    EXPECT_EQ(V65x->R[2][2][5]->color(), clWhite);
    // The fixed legs are painted like the others.
    EXPECT_EQ(text(V65x->R[6][1][1]), "1");
    EXPECT_EQ(V65x->R[7][1][1]->color(), clFuchsia);

    // A clear empties them again without touching Rank.
    NollaRankVisning();
    EXPECT_EQ(text(V65x->R[6][1][1]), "");
    EXPECT_EQ(V65x->R[2][1][4]->color(), clWhite);
    EXPECT_EQ(Rank[2].Med(1, 4), 1);
}

}  // namespace
