// "Beräkna enkelrader" and its two spread windows, driven as a player drives
// them (no control of the program opens them, so the tests show them).
#include "platform/saves/TextFile.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "singlerows/Infoomreduc.h"
#include "singlerows/Reducrader.h"
#include "singlerows/Slumpis.h"
#include "singlerows/Streckenreducerat.h"
#include "singlerows/Streckforeduc.h"
#include "grading/Chans.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

namespace sitrel::test {
namespace {

// The colour of a cell whose horse is unmarked, whatever points or share it shows.
const QColor Teal(0, 170, 170);

// Makes a stake file of three heading lines and six leg blocks, each closed by an empty line. The
// start number is padded to four characters, so the share begins at character 5 for both 9 and 10.
// The share is 10 * leg + start number, which makes each value traceable: leg 2, horse 3 has 23.
std::vector<std::string> stakeLines(int horses)
{
    std::vector<std::string> l = {"Testbanan lördag  2024-05-04", "12.30", ""};
    for (int L = 1; L <= 6; ++L) {
        for (int nr = 1; nr <= horses; ++nr)
            l.push_back(std::to_string(nr) + (nr < 10 ? "   " : "  ") + std::to_string(10 * L + nr));
        l.push_back("");
    }
    return l;
}

// Drives the shared window objects through their controls and reads the result from both the
// widgets and the global tables. The windows outlive a single test, so whatever a test shows or
// overrides has to be undone in TearDown.
struct SecondWindowTest : ProgramFixture {
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::setStopAtPollForTests(0);
    }
    void TearDown() override
    {
        platform::setStopAtPollForTests(0);
        platform::setScreenSizeForTests(QSize());
        // The four windows have different types, and the list needs one common pointer type, hence
        // the casts to Form.
        for (platform::Form* f :
             {static_cast<platform::Form*>(Reducerader), static_cast<platform::Form*>(streckoreduc),
              static_cast<platform::Form*>(Streckreducerat), static_cast<platform::Form*>(Inforeducering)})
            f->hide();
    }

    // Start numbers 1..4 of legs 1..5 in group A, then the window shown.
    TReducerader& open(bool mark = true)
    {
        if (mark)
            for (int L = 1; L <= 5; ++L)
                for (int n = 1; n <= 4; ++n)
                    pressCell(L, 1, n);
        Reducerader->showModeless();
        // Activation copies the main window's switches into this window, so a test that read the
        // boxes before the window was active could still see the design states.
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Reducerader));
        return *Reducerader;
    }

    void askRows(TReducerader& w, int n)
    {
        typeOver(w.Editradantal, QString::number(n));
        leave(w.Editradantal);
    }
};

TEST_F(SecondWindowTest, ChanceEditsFollowEveryKeystroke)
{
    TReducerader& w = open();
    std::vector<int> stored;
    // Records the stored points at each change of the edit, so the vector shows what every
    // keystroke left behind and not just the final value.
    QObject::connect(w.p[2][3], &platform::Edit::changed, [&] { stored.push_back(HastPoang[2][3]); });

    typeOver(w.p[2][3], QStringLiteral("150"));
    // The keystrokes give 1, 15 and 150. The last is above 100 and is not stored, so 15 stays; the
    // edit goes on showing 150 until it is left.
    EXPECT_EQ(stored, (std::vector<int>{1, 15, 15}));
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("150"));
    leave(w.p[2][3]);
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("15"));

    stored.clear();
    typeOver(w.p[2][3], QStringLiteral("300"));
    EXPECT_EQ(stored, (std::vector<int>{3, 30, 30}));
    leave(w.p[2][3]);
    EXPECT_EQ(HastPoang[2][3], 30);
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("30"));

    // Text that is no number is replaced at once, without leaving the edit, unlike a number that
    // is too high.
    typeOver(w.p[2][3], QStringLiteral("-"));
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("30"));
    typeOver(w.p[2][3], QStringLiteral("a"));
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("30"));
    EXPECT_EQ(HastPoang[2][3], 30);

    // Leg 1 takes three characters; an unmarked horse counts in the sum and keeps the window colour.
    EXPECT_EQ(w.p[1][1]->maxLength(), 3);
    typeOver(w.p[2][9], QStringLiteral("5"));
    EXPECT_EQ(text(w.LSummaAvd[2]), std::to_string(AvdPoangSumma[2]));
    // Horse 9 is unmarked, yet its 5 points are in the sum; horse 3 counts with the 30 kept from
    // the refused 300.
    EXPECT_EQ(AvdPoangSumma[2], HastPoang[2][1] + HastPoang[2][2] + 30 + HastPoang[2][4] + 5);
    EXPECT_EQ(colorOf(w.p[2][9]), Teal);
    // A marked horse is white at zero points and fuchsia above zero.
    typeOver(w.p[2][4], QStringLiteral("0"));
    EXPECT_EQ(colorOf(w.p[2][4]), platform::clWhite);
    EXPECT_EQ(colorOf(w.p[2][3]), platform::clFuchsia);
}

TEST_F(SecondWindowTest, DesignStatesAndActivation)
{
    ASSERT_NE(Reducerader, nullptr);
    TReducerader& w = *Reducerader;
    // Never activated: the boxes the printout reads keep their design states.
    EXPECT_TRUE(w.CBVinnare->isChecked());
    EXPECT_TRUE(w.CBVillkor->isChecked());
    EXPECT_TRUE(w.CBABCD->isChecked());
    EXPECT_TRUE(w.CBStartnr->isChecked());
    EXPECT_FALSE(w.CBChans->isChecked());
    EXPECT_FALSE(w.CBOvrigt->isChecked());
    EXPECT_TRUE(w.RBSkillnad[2]->isChecked());
    EXPECT_TRUE(w.RBNytt->isChecked());
    EXPECT_FALSE(w.KnInmatning->isEnabled());
    // The window is not shown yet, so isVisible would be false for each child. isVisibleTo tells
    // whether the control would appear once its window does.
    EXPECT_FALSE(w.KnAvbryt->isVisibleTo(&w));
    EXPECT_FALSE(w.LRader->isVisibleTo(&w));

    // Must be set before the window opens, because the boxes are filled from the main window on
    // activation.
    V65x->VlkvinstchJA->setChecked(true);
    open(false);
    EXPECT_FALSE(w.CBStartnr->isChecked());  // from the main window's switches
    EXPECT_TRUE(w.CBChans->isChecked());
    EXPECT_FALSE(w.percent.Panel1->isVisible());
    EXPECT_EQ(w.p[7][1]->text(), QStringLiteral("1"));  // the pinned leg's start-up chance
}

TEST_F(SecondWindowTest, ZeroChancesStopAtLegSevenAndOneBuildsRows)
{
    TReducerader& w = open();
    // Kept to show at the end that asking for 10 rows here leaves the count in the other window as
    // it was.
    const QString chansRows = Chans->EditNRader->text();
    click(w.KnNoll);
    EXPECT_EQ(HastPoang[7][1], 0);
    askRows(w, 10);
    click(w.KnKonstruera);
    // All seven legs are at zero here, but only one message comes, and it names leg 7.
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det är bara nollprocentare i avd. 7. Ändra!")});
    EXPECT_FALSE(w.KnAvbryt->isVisible());
    EXPECT_FALSE(w.LRader->isVisible());

    click(w.KnProcent);
    EXPECT_TRUE(w.percent.Panel1->isVisible());
    EXPECT_EQ(colorOf(w.percent.LProc[7]), platform::clRed);
    // A leg without points has no percentages to add up, so its sum is left empty and not shown as
    // 0.
    EXPECT_EQ(text(w.percent.LProc[7]), "");
    EXPECT_EQ(text(w.percent.LProc[6]), "");
    EXPECT_FALSE(w.KnNoll->isVisible());
    click(w.KnInmatning);
    EXPECT_TRUE(w.KnNoll->isVisible());

    // The dialog log keeps earlier texts, so it is emptied before the build that must show none.
    platform::clearDialogLog();
    click(w.KnEtt);
    click(w.KnKonstruera);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    EXPECT_EQ(AntalEnkelrader, 10);
    EXPECT_EQ(EnkelraderFinns, 1);
    EXPECT_EQ(text(w.LRader), "10");
    EXPECT_TRUE(w.LRader->isVisible());
    EXPECT_TRUE(w.LKlaraRader->isVisible());
    EXPECT_FALSE(w.KnAvbryt->isVisible());
    EXPECT_EQ(w.Editradantal->text(), QStringLiteral("10"));
    EXPECT_EQ(text(V65x->LabelRadantal), "10");
    EXPECT_EQ(text(V65x->LabelKup), "enkelrader");
    EXPECT_EQ(Chans->EditNRader->text(), chansRows);
}

TEST_F(SecondWindowTest, StakeFileFillsTheChancesOrChangesNothing)
{
    TReducerader& w = open();
    const std::string path = Datamapp + "OS.txt";
    // A file left over from an earlier run would be found and read, and the first check needs it
    // to be absent.
    std::filesystem::remove(path);
    // Every chance is set to 1, a value the stake files do not contain, so any cell that a failed
    // reading has touched would show.
    click(w.KnEtt);
    click(w.Button3);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Filen finns ej.")});
    EXPECT_EQ(HastPoang[3][3], 1);

    auto bad = stakeLines(15);
    // Three heading lines and the 16 lines of leg 1 come first, so index 3 + 16 + 2 is horse 3 of
    // leg 2.
    bad[3 + 16 + 2] = "3    7";  // a blank at character 5
    platform::writeTextLines(path, bad);
    platform::clearDialogLog();
    click(w.Button3);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Filen kunde inte läsas in.")});
    // Leg 1 stands before the bad line and would have given 11. The 1 shows that nothing is stored
    // unless the whole file can be read.
    EXPECT_EQ(HastPoang[1][1], 1);
    EXPECT_EQ(text(w.Label31), "");

    // Blocks of nine horses are accepted too, and start numbers without a line get 0, as horse 10
    // does below.
    platform::writeTextLines(path, stakeLines(9));
    // The percentages are shown before the reading, so that the check below can tell that it
    // returns to the points.
    click(w.KnProcent);
    platform::clearDialogLog();
    click(w.Button3);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    // The label joins the first word of the first line with the second line.
    EXPECT_EQ(text(w.Label31), "Testbanan, 12.30");
    EXPECT_EQ(HastPoang[2][3], 23);
    EXPECT_EQ(HastPoang[2][10], 0);
    EXPECT_EQ(HastPoang[7][1], 0);  // no seventh block
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("23"));
    EXPECT_EQ(text(w.LSummaAvd[1]), std::to_string(11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19));
    EXPECT_FALSE(w.percent.Panel1->isVisible());
    EXPECT_TRUE(w.KnProcent->isEnabled());
    EXPECT_EQ(colorOf(w.LSumma), platform::clYellow);

    askRows(w, 5);
    click(w.KnKonstruera);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det är bara nollprocentare i avd. 7. Ändra!")});
    // The file left leg 7 at zero, so it needs points by hand before any row can be built.
    typeOver(w.p[7][1], QStringLiteral("4"));
    click(w.KnKonstruera);
    EXPECT_EQ(AntalEnkelrader, 5);

    // Setting all points to zero also removes the label, since the chances no longer come from the
    // file.
    click(w.KnNoll);
    EXPECT_EQ(text(w.Label31), "");
}

TEST_F(SecondWindowTest, TransferWritesOnlyTheEditsThatChange)
{
    TReducerader& w = open();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            ProcentPerHast[L][n] = n <= 4 && L <= 5 ? 25 : (n == 1 ? 100 : 0);
    // Makes leg 1 add up to 25 + 30 + 25 + 25 = 105, so the total shown later must be a real sum
    // and not a fixed 100.
    ProcentPerHast[1][2] = 30;
    // Every edit now shows 1, and none of the coming values 25, 30, 100 and 0 is 1, so each edit
    // outside leg 3 has to change.
    click(w.KnEtt);
    // Leg 3 already shows what comes.
    for (int n = 1; n <= 15; ++n)
        w.p[3][n]->setText(QString::number(ProcentPerHast[3][n]));
    click(w.KnProcent);

    // Connected only after the edits are prepared, so that the preparation is not counted. An edit
    // that never changes has no entry and reads as 0 in the map.
    std::map<std::pair<int, int>, int> changes;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            QObject::connect(w.p[L][n], &platform::Edit::changed, [&changes, L, n] { ++changes[{L, n}]; });
    streckoreduc->showModeless();
    QApplication::processEvents();
    click(streckoreduc->Button1);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            EXPECT_EQ(HastPoang[L][n], ProcentPerHast[L][n]) << L << n;
            EXPECT_EQ(w.p[L][n]->text(), QString::number(ProcentPerHast[L][n]));
            // Leg 3 already shows its new texts and must stay silent; every other edit changes
            // exactly once, with no clearing in between.
            EXPECT_EQ((changes[{L, n}]), L == 3 ? 0 : 1) << L << " " << n;
        }
    EXPECT_EQ(text(w.LSummaAvd[1]), "105");
    EXPECT_FALSE(w.percent.Panel1->isVisible());
    EXPECT_FALSE(w.KnInmatning->isEnabled());
    EXPECT_TRUE(streckoreduc->isVisible());
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(SecondWindowTest, SpreadWindowsTextsColoursAndPlaces)
{
    platform::setScreenSizeForTests(QSize(1280, 1024));
    // The forms are placed again for the test's screen size. Reducerader has to come first,
    // because the other two take their places from its position.
    Reducerader->FormCreate();
    streckoreduc->FormCreate();
    Streckreducerat->FormCreate();
    const int top = Reducerader->top();
    const int left = Reducerader->left();
    // Centred with the outer size: the frame taken from the main window's.
    const int outerWidth = Reducerader->width() + V65x->frameGeometry().width() - V65x->width();
    const int outerHeight = Reducerader->height() + V65x->frameGeometry().height() - V65x->height();
    // Half a pixel is allowed because an odd outer size has no whole-numbered centre.
    EXPECT_NEAR(left, 640 - outerWidth / 2.0, 0.5);
    EXPECT_NEAR(top, 512 - outerHeight / 2.0 + 55, 0.5);
    EXPECT_EQ(streckoreduc->top(), top - 194);
    EXPECT_EQ(streckoreduc->left(), left);
    EXPECT_EQ(Streckreducerat->top(), top + 247);
    EXPECT_EQ(Streckreducerat->left(), left);
    // 192 - 194 is -2, which is replaced by 1, while 193 - 194 is -1 and is kept. The limit lies
    // between these two.
    Reducerader->move(left, 192);
    streckoreduc->FormCreate();
    EXPECT_EQ(streckoreduc->top(), 1);
    Reducerader->move(left, 193);
    streckoreduc->FormCreate();
    EXPECT_EQ(streckoreduc->top(), -1);

    EXPECT_EQ(streckoreduc->windowTitle(), QStringLiteral("Streckfördelningen i det oreducerade systemet (procent)"));
    EXPECT_EQ(Streckreducerat->windowTitle(), QStringLiteral("Streckfördelningen i det reducerade systemet (procent)"));
    EXPECT_EQ(Inforeducering->windowTitle(), QStringLiteral("Reducering med enkelrader"));
    for (const char* heading :
         {"ENKUPONGSYSTEM", "VILLKOR PÅ RADERNA", "RAK REDUCERING", "VARIERANDE REDUCERING", "VINSTCHANSER"})
        EXPECT_TRUE(Inforeducering->Memo1->toPlainText().contains(platform::qs(heading))) << heading;

    // Before any build: every cell 0, marked horses white, unmarked teal.
    TReducerader& w = open();
    click(w.Button4);  // builds the coupon system first: the main window shows "x"
    EXPECT_NE(text(V65x->LRaderoreduc), "x");
    ASSERT_TRUE(streckoreduc->isVisible());
    QApplication::processEvents();
    // Called directly to fill the grid from the current shares; the same call below shows shares
    // that were changed while the window was open.
    streckoreduc->FormActivate();
    const SpreadGrid& g = streckoreduc->grid;
    // Four marked horses share the leg equally, 25 each, while legs 6 and 7 have only start number
    // 1.
    EXPECT_EQ(text(g.L[1][1]), "25");
    EXPECT_EQ(colorOf(g.L[1][1]), platform::clFuchsia);
    EXPECT_EQ(text(g.L[1][5]), "0");
    EXPECT_EQ(colorOf(g.L[1][5]), Teal);
    EXPECT_EQ(text(g.L[6][1]), "100");
    EXPECT_EQ(colorOf(g.L[6][1]), platform::clFuchsia);
    EXPECT_EQ(g.L[6][3]->objectName(), QStringLiteral("l63"));
    EXPECT_EQ(colorOf(g.LProc[1]), platform::clGray);
    // A marked horse without share is white; an unmarked one with a share stays teal.
    ProcentPerHast[2][2] = 0;
    ProcentPerHast[2][9] = 12;
    streckoreduc->FormActivate();
    EXPECT_EQ(colorOf(g.L[2][2]), platform::clWhite);
    EXPECT_EQ(text(g.L[2][9]), "12");
    EXPECT_EQ(colorOf(g.L[2][9]), Teal);
    click(streckoreduc->Button3);
    EXPECT_TRUE(Inforeducering->isVisible());

    // The single-row spread: only with rows.
    platform::clearDialogLog();
    // The refusal must also leave the window closed, not just show the text.
    click(w.Button5);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det finns inga enkelrader.")});
    EXPECT_FALSE(Streckreducerat->isVisible());
    click(w.KnEtt);
    askRows(w, 3);
    platform::clearDialogLog();
    click(w.KnKonstruera);
    ASSERT_EQ(AntalEnkelrader, 3);
    // The drawn rows are overwritten in leg 1 to make the spread known: 1, 2 and 9 have one row of
    // three each, shown as 33. Horse 4 is marked but in no row, so it shows 0 in white.
    RadTabell[1][1] = 1;
    RadTabell[1][2] = 2;
    RadTabell[1][3] = 9;  // unmarked, played
    click(w.Button5);
    ASSERT_TRUE(Streckreducerat->isVisible());
    Streckreducerat->FormActivate();
    const SpreadGrid& s = Streckreducerat->grid;
    EXPECT_EQ(text(s.L[1][1]), "33");
    EXPECT_EQ(colorOf(s.L[1][1]), platform::clFuchsia);
    EXPECT_EQ(text(s.L[1][9]), "33");
    EXPECT_EQ(colorOf(s.L[1][9]), Teal);
    EXPECT_EQ(text(s.L[1][4]), "0");
    EXPECT_EQ(colorOf(s.L[1][4]), platform::clWhite);
    EXPECT_EQ(text(s.L[7][1]), "100");
}

TEST_F(SecondWindowTest, SeeRowsAnswersForCouponsAndNoRows)
{
    TReducerader& w = open();
    // The two clicks share one dialog log, so the check covers both answers and their order: first
    // with neither rows nor coupons, then with the coupon flag set.
    click(w.Button2);
    KupongsystemFinns = 1;
    click(w.Button2);
    EXPECT_EQ(platform::shownTexts(), (QStringList{QStringLiteral("Det finns inga rader."),
                                                   QStringLiteral("Systemet är inte på enkelrader.")}));
}

}  // namespace
}  // namespace sitrel::test
