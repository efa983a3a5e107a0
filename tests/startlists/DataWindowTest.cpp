// The start-list window driven as a player drives it: the page on the real
// clipboard read by "Läs in startlistor", orders, drags and box drags by
// mouse press, move and release, the column switches, the keyboard-only
// commands, "ATG", "Visa rutan vid start", the main window's buttons, and
// the colours of the rows through every repaint of the marks.
#include "platform/saves/TextFile.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Shell.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "groups/RankVisning.h"
#include "startlists/ATGsida.h"
#include "startlists/ClipboardImport.h"
#include "startlists/Datavisa.h"
#include "startlists/Markeraflerah.h"
#include "startlists/StartListOrder.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

using namespace sitrel;
using sitrel::platform::clWindowColor;

namespace {

QColor colourOf(QWidget* w) { return w->palette().color(QPalette::Window); }

int placeOfRow(int L, int s)
{
    for (int p = 1; p <= 15; ++p)
        if (Data->Row[L][s]->y() == RadPosition[p])
            return p;
    return 0;
}

// The start numbers of a leg from the top of the window down, by the rows' tops.
std::vector<int> rowsOnScreen(int L)
{
    std::vector<int> order(15);
    for (int s = 1; s <= 15; ++s) {
        const int p = placeOfRow(L, s);
        EXPECT_GE(p, 1) << "row " << s << " off its places";
        if (p >= 1)
            order[p - 1] = s;
    }
    return order;
}

class DataWindow : public test::ProgramFixture {
protected:
    void SetUp() override
    {
        test::ProgramFixture::SetUp();
        ASSERT_NE(Data, nullptr);
    }

    // Every start number of legs 1..5 holds a horse "n Häst L-n".
    static void fullStartList()
    {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n) {
                HastFinns[L][n] = 1;
                HastNamn[L][n] = std::to_string(n) + " Häst " + std::to_string(L) + "-" + std::to_string(n);
            }
        StartlistaInlast = 1;
    }

    static void show()
    {
        Data->showModeless();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // A drag with the real mouse: press on `from`, move past the drag
    // distance in steps, release on `to`; points relative to the controls.
    static void drag(QWidget* from, QPoint fromAt, QWidget* to, QPoint toAt, Qt::MouseButton button = Qt::LeftButton)
    {
        QWindow* win = Data->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint start = from->mapTo(Data, fromAt);
        const QPoint end = to->mapTo(Data, toAt);
        QTest::mousePress(win, button, {}, start);
        QTest::mouseMove(win, start + QPoint(3, 3));
        QTest::mouseMove(win, (start + end) / 2);
        QTest::mouseMove(win, end);
        QTest::mouseRelease(win, button, {}, end);
        QApplication::processEvents();
    }

    static void pressSpace(QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }
};

// ---- "Läs in startlistor" --------------------------------------------------

class ImportBothLayouts : public DataWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportBothLayouts, PageOnTheClipboardFillsTheWindowInStakeOrder)
{
    show();
    platform::setClipboardText(platform::qs(test::startListFixture(GetParam())));
    QTest::mouseClick(Data->Button23, Qt::LeftButton);

    EXPECT_EQ(platform::shownTexts(), QStringList{platform::qs(MsgNumberOrder)});
    EXPECT_EQ(Data->H[1][1]->text(), QStringLiteral("1 Alfa"));
    EXPECT_EQ(Data->P[1][1]->text(), QStringLiteral("13%"));
    EXPECT_EQ(Data->Ps[1][1]->text(), QStringLiteral("Kusk 101"));
    EXPECT_EQ(StreckProcent[1][1], 13);
    EXPECT_EQ(OddsTal[1][1], 450);
    EXPECT_EQ(Data->O[1][1]->text(), QStringLiteral("4,50"));
    EXPECT_EQ(OddsTal[1][3], 99999) << "odds 12,5";
    // The scratched horse: red and struck out, unread odds.
    EXPECT_TRUE(Data->H[1][2]->font().strikeOut());
    EXPECT_EQ(Data->H[1][2]->fontColor(), platform::clRed);
    EXPECT_FALSE(Data->H[1][1]->font().strikeOut());
    EXPECT_EQ(OddsTal[1][2], 99999);
    if (std::string(GetParam()) == "chrome.txt") {
        EXPECT_EQ(Data->O[1][2]->text(), QStringLiteral("EJ"));
    }

    EXPECT_EQ(Data->LProp[3]->text(), QStringLiteral("Lopp 3 Tävling  2140"));
    EXPECT_EQ(StartlistaRubrik, "Solvalla lördag 12 oktober");
    EXPECT_EQ(V65x->windowTitle(), QStringLiteral("Sitrel för V5 20.2           Solvalla lördag 12 oktober "
                                                  "          https://sitrel.example"));
    // The game date ends the caption; the coupon-file window sets it to today at start-up.
    EXPECT_EQ(platform::toStd(Data->windowTitle()),
              "Startlistor, streck och odds för  Solvalla lördag 12 oktober " + SpelDatum);

    // Leg 1 has six horses: their rows are shown, the others hidden; the
    // highest stake (6 Zeta, 77%) stands first, the scratched horse last of them.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(Data->Row[1][n]->isVisible(), n <= 6) << n;
    EXPECT_EQ(placeOfRow(1, 6), 1);
    EXPECT_EQ(placeOfRow(1, 1), 2);
    EXPECT_EQ(placeOfRow(1, 2), 15);
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("streck"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ImportBothLayouts, ::testing::Values("chrome.txt", "firefox.txt"));

TEST_F(DataWindow, LongLineAndSixteenthHorseOnTheClipboard)
{
    show();
    std::vector<std::string> l = platform::splitLines(test::startListFixture("chrome.txt"));
    const auto find = [&l](const std::string& s) {
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i] == s)
                return static_cast<long>(i);
        ADD_FAILURE() << s;
        return 0L;
    };
    l[static_cast<std::size_t>(find("Alfa"))] = "Alfa " + std::string(3000, 'x');
    l.insert(l.begin() + find("Omikron 4") + 6, {"Sextonde", "16", "Kusk 416", "5,00%", "+1", "3,00"});
    platform::setClipboardText(platform::qs(test::crlfLines(l)));
    QTest::mouseClick(Data->Button23, Qt::LeftButton);

    EXPECT_TRUE(Data->H[1][1]->text().startsWith(QStringLiteral("1 Alfa xxx")));
    EXPECT_EQ(Data->H[1][2]->text(), QStringLiteral("2 Beta"));
    EXPECT_EQ(Data->H[4][15]->text(), QStringLiteral("15 Omikron 4"));
    EXPECT_EQ(Data->H[5][1]->text(), QStringLiteral("1 Alfa 5"));
}

TEST_F(DataWindow, RefusedPageLeavesTablesCaptionsAndRowsAsTheyWere)
{
    fullStartList();
    StreckProcent[1][4] = 40;
    StreckText[1][4] = "40%";
    show();
    const QString mainTitle = V65x->windowTitle();
    const QString ownTitle = Data->windowTitle();
    const std::vector<int> before = rowsOnScreen(1);

    const std::string chrome = test::startListFixture("chrome.txt");
    // No page; a page cut before its second leg; the simple list (too few lines).
    std::vector<std::string> shortPage = platform::splitLines(chrome);
    shortPage.resize(650);
    const std::string cases[] = {"bara text\r\nutan sidan\r\n", chrome.substr(0, chrome.find("Avdelning 2")),
                                 test::crlfLines(shortPage)};
    for (const std::string& text : cases) {
        platform::clearDialogLog();
        platform::setClipboardText(platform::qs(text));
        QTest::mouseClick(Data->Button23, Qt::LeftButton);
        ASSERT_EQ(platform::shownTexts().size(), 1);
        const PageReadResult expected = readStartListPage(text);
        ASSERT_TRUE(expected.refusal.has_value());
        EXPECT_EQ(platform::shownTexts().front(), platform::qs(*expected.refusal));
        EXPECT_EQ(StreckFinns, 0);
        EXPECT_EQ(StreckProcent[1][4], 40);
        EXPECT_EQ(Data->P[1][4]->text(), QStringLiteral("40%"));
        EXPECT_EQ(Data->H[1][1]->text(), QStringLiteral("1 Häst 1-1"));
        EXPECT_EQ(V65x->windowTitle(), mainTitle);
        EXPECT_EQ(Data->windowTitle(), ownTitle);
        EXPECT_EQ(rowsOnScreen(1), before);
    }
}

// ---- orders --------------------------------------------------------------

TEST_F(DataWindow, StakeAndOddsOrdersWithTiesScratchedAndMissingHorses)
{
    fullStartList();
    for (int n = 9; n <= 15; ++n)
        HastFinns[1][n] = 0;
    const int stake[] = {0, 10, 25, 0, 25, 0, 30};
    for (int n = 1; n <= 6; ++n)
        StreckProcent[1][n] = stake[n];
    StartStruken[1][3] = 1;
    show();
    QTest::mouseClick(Data->Button5, Qt::LeftButton);  // away from the stake order first
    Data->Button2->click();
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{6, 4, 2, 1, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 3}));
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("streck"));

    StartStruken[1][3] = 0;
    StartStruken[1][2] = 1;
    const int odds[] = {0, 450, 0, 99999, 210, 450, 12000, 210, 10050};
    for (int n = 1; n <= 8; ++n)
        OddsTal[1][n] = odds[n];
    Data->Button17->click();
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{4, 7, 5, 1, 8, 9, 10, 11, 12, 13, 14, 15, 2, 6, 3}));
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("odds"));
}

TEST_F(DataWindow, PointsAndNumberOrdersPlaceAllSevenLegs)
{
    fullStartList();
    const int points[] = {0, 10, 30, 10, 30};
    for (int n = 1; n <= 4; ++n) {
        DataPoang[2][n] = points[n];
        DataPoang[6][n] = points[n];
    }
    show();
    Data->Button11->click();
    EXPECT_EQ(rowsOnScreen(2), (std::vector<int>{2, 4, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(rowsOnScreen(6), rowsOnScreen(2));
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("poäng"));
    Data->Button3->click();
    for (int L : {2, 6, 7})
        EXPECT_EQ(rowsOnScreen(L), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("nr"));
}

// ---- moves by the mouse -----------------------------------------------------

TEST_F(DataWindow, RowMovesNeedOwnOrderThenGoBeforeOrAfterTheTarget)
{
    fullStartList();
    show();
    Data->Button3->click();

    // Before "Egen": the message and no move.
    drag(Data->H[1][5], QPoint(5, 5), Data->H[1][2], QPoint(5, 5));
    EXPECT_EQ(platform::shownTexts(), QStringList{platform::qs(MsgOwnOrderFirst)});
    EXPECT_EQ(placeOfRow(1, 5), 5);

    platform::clearDialogLog();
    Data->Button5->click();
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("egen"));
    // Place 5 onto the name of place 2: before it.
    drag(Data->H[1][5], QPoint(5, 5), Data->H[1][2], QPoint(5, 5));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The same horse, from place 2, onto the stake of place 5 (horse 4): after it.
    drag(Data->Row[1][5], QPoint(20, 5), Data->P[1][4], QPoint(5, 5));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // A drop on a row of another leg moves the horse within its own leg.
    drag(Data->Ps[1][9], QPoint(5, 5), Data->H[2][3], QPoint(5, 5));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 2, 9, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(rowsOnScreen(2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(EgenOrdningSparad[1][3], 9);
    EXPECT_TRUE(platform::shownTexts().isEmpty());

    // Any mouse button drags; a drop on a separator line goes by its height.
    QWidget* separator = platform::findControl<QWidget>(Data, QStringLiteral("Shape65"));
    ASSERT_NE(separator, nullptr);
    drag(Data->H[1][1], QPoint(5, 5), separator, separator->mapFrom(Data->client(), QPoint(130, 200)) + QPoint(1, 0),
         Qt::RightButton);
    EXPECT_EQ(placeOfRow(1, 1), 6) << "window height 200 lies below the middle of place 6";

    // A plain click, and a drop on a header, change nothing.
    const std::vector<int> before = rowsOnScreen(1);
    QTest::mouseClick(Data->H[1][3], Qt::LeftButton);
    drag(Data->H[1][3], QPoint(5, 5), Data->Lavd2, QPoint(5, 5));
    EXPECT_EQ(rowsOnScreen(1), before);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(DataWindow, ADropOnTheRowPanelGoesBeforeOnTheUpperLineAndAfterOnTheLower)
{
    fullStartList();
    show();
    Data->Button3->click();
    Data->Button5->click();
    ASSERT_EQ(Data->H[1][3]->geometry().right(), 75);
    // Horse 7 into the gap between the name and the driver of horse 3, on the
    // upper line far right of the left edge: before horse 3.
    drag(Data->H[1][7], QPoint(5, 5), Data->Row[1][3], QPoint(78, 5));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 2, 7, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The same horse onto the lower line of horse 5, at its left edge: after it.
    drag(Data->H[1][7], QPoint(5, 5), Data->Row[1][5], QPoint(3, 25));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Fourteen pixels below the top is still the upper line; fifteen is not.
    drag(Data->H[1][7], QPoint(5, 5), Data->Row[1][2], QPoint(117, 14));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    drag(Data->H[1][7], QPoint(5, 5), Data->Row[1][4], QPoint(117, 15));
    EXPECT_EQ(rowsOnScreen(1), (std::vector<int>{1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(DataWindow, BackgroundDropBeforeOwnOrderShowsItsMessage)
{
    fullStartList();
    show();
    const std::vector<int> before = rowsOnScreen(3);
    drag(Data->H[3][2], QPoint(5, 5), Data->client(), QPoint(380, 3));
    EXPECT_EQ(platform::shownTexts(), QStringList{platform::qs(MsgOwnOrderFirstQuoted)});
    EXPECT_EQ(rowsOnScreen(3), before);
}

TEST_F(DataWindow, BoxDragMarksTheRectangleOnScreen)
{
    fullStartList();
    for (int n = 1; n <= 15; ++n)
        StreckProcent[2][n] = n;  // leg 2 shows 15 down to 1
    show();
    ASSERT_EQ(rowsOnScreen(2)[0], 15);

    // Box A of the horse at place 3 of leg 1 to the horse at place 6 of leg 3.
    drag(Data->R[1][1][3], QPoint(5, 5), Data->H[3][6], QPoint(5, 5));

    const std::set<int> marked[4] = {{}, {3, 4, 5, 6}, {10, 11, 12, 13}, {3, 4, 5, 6}};
    int count = 0;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const bool in = L <= 3 && marked[L].count(n) == 1;
            EXPECT_EQ(Rank[L].Grupp(n), in ? 1 : 0) << L << " " << n;
            EXPECT_EQ(colourOf(Data->Row[L][n]), in ? platform::clFuchsia : clWindowColor) << L << " " << n;
            EXPECT_EQ(Data->R[L][1][n]->brushColor(), in ? platform::clFuchsia : platform::clWhite);
            EXPECT_EQ(Data->H[L][n]->font().bold(), in);
            count += in ? 1 : 0;
        }
    EXPECT_EQ(count, 12);
    EXPECT_EQ(V65x->R[2][1][10]->text(), QStringLiteral("10"));
    EXPECT_EQ(Data->Antalkusar->text(), V65x->Antalkusar->text());
    EXPECT_EQ(Data->Maxrader->text(), V65x->Maxrader->text());

    // The same box dragged back onto its own row: one click, the horse unmarked.
    drag(Data->R[1][1][3], QPoint(5, 5), Data->O[1][3], QPoint(1, 1), Qt::RightButton);
    EXPECT_EQ(Rank[1].Grupp(3), 0);
    EXPECT_EQ(Rank[1].Grupp(4), 1);
}

// ---- colours of the rows through the repaints --------------------------------

TEST_F(DataWindow, RowColoursFollowEveryRepaintOfTheMarks)
{
    fullStartList();
    show();

    // Marked on the main window: the row in group B, box B filled, bold name.
    test::pressCell(2, 2, 7);
    EXPECT_EQ(Data->R[2][2][7]->brushColor(), platform::clYellow);
    for (QWidget* w : {static_cast<QWidget*>(Data->Row[2][7]), static_cast<QWidget*>(Data->H[2][7]),
                       static_cast<QWidget*>(Data->O[2][7]), static_cast<QWidget*>(Data->P[2][7])})
        EXPECT_EQ(colourOf(w), platform::clYellow) << platform::toStd(w->objectName());
    EXPECT_TRUE(Data->H[2][7]->font().bold());
    // Moved to C with a box press of any button in the start-list window.
    QTest::mousePress(Data->R[2][3][7], Qt::RightButton);
    QTest::mouseRelease(Data->R[2][3][7], Qt::RightButton);
    EXPECT_EQ(Rank[2].Grupp(7), 3);
    EXPECT_EQ(Data->R[2][2][7]->brushColor(), platform::clWhite);
    EXPECT_EQ(Data->R[2][3][7]->brushColor(), platform::clAqua);
    EXPECT_EQ(V65x->R[2][3][7]->color(), platform::clAqua);
    EXPECT_EQ(V65x->R[2][2][7]->color(), platform::clWhite);
    // Unmarked: window colour, plain name, and the row of a missing horse hidden.
    HastFinns[2][7] = 0;
    QTest::mousePress(Data->R[2][3][7], Qt::LeftButton);
    QTest::mouseRelease(Data->R[2][3][7], Qt::LeftButton);
    EXPECT_EQ(colourOf(Data->Row[2][7]), clWindowColor);
    EXPECT_FALSE(Data->H[2][7]->font().bold());
    EXPECT_FALSE(Data->Row[2][7]->isVisible());

    // The clear of the display: silver rows, white boxes; then the repaint from Rank.
    test::pressCell(1, 1, 4);
    NollaRankVisning();
    EXPECT_EQ(colourOf(Data->Row[1][4]), platform::clSilver);
    EXPECT_EQ(colourOf(Data->H[3][3]), platform::clSilver);
    EXPECT_EQ(Data->R[1][1][4]->brushColor(), platform::clWhite);
    EXPECT_FALSE(Data->H[1][4]->font().bold());
    EXPECT_EQ(V65x->R[1][1][4]->color(), platform::clWhite);
    FargaRankData();
    EXPECT_EQ(colourOf(Data->Row[1][4]), platform::clFuchsia);
    EXPECT_EQ(colourOf(Data->Po[1][4]), platform::clFuchsia);
    EXPECT_EQ(colourOf(Data->Row[3][3]), clWindowColor);
    EXPECT_TRUE(Data->H[1][4]->font().bold());
    // A group byte above 4: bold, colours kept.
    Rank[3].Grupp(3) = 7;
    FargaRankData();
    EXPECT_TRUE(Data->H[3][3]->font().bold());
    EXPECT_EQ(colourOf(Data->Row[3][3]), clWindowColor);
    Rank[3].Grupp(3) = 0;

    // "Avmarkera alla" answered Yes: every row unmarked but the fixed
    // start number 1 of legs 6 and 7.
    platform::pushAnswer(platform::Answer::Yes);
    Data->Button22->click();
    EXPECT_EQ(Rank[1].Grupp(4), 0);
    EXPECT_EQ(colourOf(Data->Row[1][4]), clWindowColor);
    EXPECT_EQ(Data->R[1][1][4]->brushColor(), platform::clWhite);
    EXPECT_EQ(colourOf(Data->Row[6][1]), platform::clFuchsia);
    EXPECT_EQ(Data->R[6][1][1]->brushColor(), platform::clFuchsia);
    EXPECT_EQ(V65x->R[1][1][4]->color(), platform::clWhite);
}

TEST_F(DataWindow, AvmarkeraAllaAnsweredNoClearsNothing)
{
    fullStartList();
    show();
    test::pressCell(4, 2, 5);
    platform::pushAnswer(platform::Answer::No);
    Data->Button22->click();
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska vi ta bort alla markeringar i ranken?")});
    EXPECT_EQ(Rank[4].Grupp(5), 2);
    EXPECT_EQ(colourOf(Data->Row[4][5]), platform::clYellow);
}

TEST_F(DataWindow, CountsReachBothWindows)
{
    show();
    showRowsWithoutConditions(1234);
    showRowsInFrame(5678);
    EXPECT_EQ(Data->Lantalraderutan->text(), QStringLiteral("1234"));
    EXPECT_EQ(V65x->Lantalraderutan->text(), QStringLiteral("1234"));
    EXPECT_EQ(Data->Maxrader->text(), QStringLiteral("5678"));
    test::pressCell(1, 1, 2);
    EXPECT_EQ(Data->Antalkusar->text(), V65x->Antalkusar->text());
}

// ---- columns ---------------------------------------------------------------

TEST_F(DataWindow, ColumnSwitches)
{
    fullStartList();
    OddsText[1][1] = "4,50";
    TrendText[1][1] = "+1,5";
    show();
    EXPECT_FALSE(Data->O[1][1]->isVisible());
    EXPECT_TRUE(Data->P[1][1]->isVisible());

    test::clickCheckBox(Data->CBKusk);
    EXPECT_FALSE(Data->Ps[3][1]->isVisible());
    EXPECT_EQ(Data->H[3][1]->width(), 116);
    test::clickCheckBox(Data->CBKusk);
    EXPECT_TRUE(Data->Ps[3][1]->isVisible());
    EXPECT_EQ(Data->H[3][1]->width(), 75);

    test::clickCheckBox(Data->CBStreck);
    EXPECT_TRUE(Data->P[5][15]->isHidden());
    EXPECT_EQ(StreckKolumnVisas, 0);

    test::clickCheckBox(Data->CBOdds);
    EXPECT_TRUE(Data->O[1][1]->isVisible());
    EXPECT_EQ(Data->O[1][1]->text(), QStringLiteral("4,50"));
    QTest::mouseClick(Data->Button26, Qt::LeftButton);
    EXPECT_EQ(Data->CBOdds->text(), QStringLiteral("Trend"));
    EXPECT_EQ(Data->O[1][1]->text(), QStringLiteral("+1,5"));
    // A refresh puts the odds back and leaves the caption.
    Data->UppdateraData();
    EXPECT_EQ(Data->O[1][1]->text(), QStringLiteral("4,50"));
    EXPECT_EQ(Data->CBOdds->text(), QStringLiteral("Trend"));
    QTest::mouseClick(Data->Button26, Qt::LeftButton);
    EXPECT_EQ(Data->CBOdds->text(), QStringLiteral("Odds"));

    // The keyboard-only switches.
    Data->CBStr100->setFocus();
    pressSpace(Data->CBStr100);
    EXPECT_FALSE(Data->Ps[1][1]->isVisible());
    EXPECT_EQ(Data->H[1][1]->width(), 75);
    pressSpace(Data->CBStart);
    EXPECT_EQ(Data->H[1][1]->text(), QStringLiteral("1 Häst 1-1"));
    pressSpace(Data->CBStart);
    EXPECT_EQ(Data->H[1][1]->text(), QStringLiteral("1 1 Häst 1-1"));
    EXPECT_FALSE(Data->v[2][3]->isVisible());
    pressSpace(Data->CBRank);  // unticked: hidden
    pressSpace(Data->CBRank);  // ticked: shown
    EXPECT_TRUE(Data->v[2][3]->isVisible());

    DataPoang[1][1] = 17;
    Data->VisaPoangKolumn();
    Data->CBPoeng->setEnabled(true);
    pressSpace(Data->CBPoeng);
    EXPECT_TRUE(Data->Po[1][1]->isVisible());
    EXPECT_EQ(Data->Po[1][1]->text(), QStringLiteral("17"));
}

TEST_F(DataWindow, ColumnSwitchesTickedByCodeActAsWhenClicked)
{
    fullStartList();
    show();
    struct Case {
        const char* name;
        platform::CheckBox* box;
        std::function<bool()> shown;  // what the box switches on
    };
    const Case cases[] = {
        {"CBStreck", Data->CBStreck, [] { return Data->P[5][15]->isVisible(); }},
        {"CBKusk", Data->CBKusk, [] { return Data->H[3][1]->width() == 75; }},
        {"CBOdds", Data->CBOdds, [] { return Data->O[1][1]->isVisible(); }},
        {"CBPoeng", Data->CBPoeng, [] { return Data->Po[1][1]->isVisible(); }},
        {"CBStr100", Data->CBStr100, [] { return Data->Ps[1][1]->isVisible(); }},
        {"CBRank", Data->CBRank, [] { return Data->v[2][3]->isVisible(); }},
        {"CBStart", Data->CBStart, [] { return Data->H[1][1]->text() == QStringLiteral("1 1 Häst 1-1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int flip = 0; flip < 2; ++flip) {
            c.box->setChecked(!c.box->isChecked());
            EXPECT_EQ(c.shown(), c.box->isChecked());
        }
    }
    EXPECT_EQ(StreckKolumnVisas, 1);
    EXPECT_EQ(KuskKolumnVisas, 1);
    EXPECT_EQ(OddsKolumnVisas, 0);
}

// ---- the keyboard reaches what lies outside ---------------------------------

TEST_F(DataWindow, TabReachesTheOutsideCommandsInTheirOrderAndSpacePresses)
{
    fullStartList();
    show();
    test::reactivate(Data);
    Data->Button26->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Data->Button26);
    const char* const expected[] = {"Button5", "Button2", "Button3",  "Button11", "Button17", "CBStr100",
                                    "CBRank",  "CBStart", "Button20", "Button22", "Button4",  "Button6"};
    for (const char* name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(platform::toStd(QApplication::focusWidget()->objectName()), name);
    }
    // None of them lies where the mouse reaches.
    for (const char* name : expected) {
        QWidget* w = platform::findControl<QWidget>(Data, platform::qs(name));
        EXPECT_FALSE(Data->client()->rect().intersects(w->geometry())) << name;
    }

    // Space on "Nr" orders by start number.
    Data->Button3->setFocus(Qt::TabFocusReason);
    pressSpace(Data->Button3);
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("nr"));
    pressSpace(Data->Button5);
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("egen"));
    EXPECT_EQ(EgenOrdningAktiv, 1);
}

// ---- "ATG", "Visa rutan vid start" and the help windows --------------------

TEST_F(DataWindow, AtgStartsTheNamedProgramOnlyWhenOneIsSet)
{
    show();
    test::setEnvironment("SITREL_STARTLIST_PROGRAM", nullptr);
    pressSpace(Data->Button4);
    EXPECT_TRUE(platform::shellLog().empty());
    test::setEnvironment("SITREL_STARTLIST_PROGRAM", "/opt/startlistor/hamta");
    pressSpace(Data->Button4);
    ASSERT_EQ(platform::shellLog().size(), 1u);
    EXPECT_EQ(platform::shellLog()[0].kind, platform::ShellAction::Kind::StartProgram);
    EXPECT_EQ(platform::shellLog()[0].target, QStringLiteral("/opt/startlistor/hamta"));
    EXPECT_TRUE(platform::shellLog()[0].arguments.isEmpty());
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    test::setEnvironment("SITREL_STARTLIST_PROGRAM", nullptr);
}

TEST_F(DataWindow, StartBoxIsWrittenOnClickAndSetByTheMainWindow)
{
    const QString path = platform::qs(Datamapp) + QStringLiteral("Startruta.txt");
    const auto fileText = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    VisaStartruta = 0;
    QTest::mouseClick(V65x->Button31, Qt::LeftButton);
    EXPECT_TRUE(Data->isVisible());
    EXPECT_FALSE(Data->CBStartruta->isChecked());
    EXPECT_FALSE(ATGBrowser->isVisible());

    test::clickCheckBox(Data->CBStartruta);
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_EQ(fileText(), QByteArray("Visa ruta.\r\n"));
    test::clickCheckBox(Data->CBStartruta);
    EXPECT_EQ(VisaStartruta, 0);
    EXPECT_EQ(fileText(), QByteArray("Visa ej ruta.\r\n"));

    // The main window's instructions button ticks the box by code: a box
    // ticked is a box ticked, and its handler keeps the setting in the file.
    VisaStartruta = 1;
    Data->hide();
    QTest::mouseClick(V65x->Button31, Qt::LeftButton);
    EXPECT_TRUE(Data->CBStartruta->isChecked());
    EXPECT_TRUE(ATGBrowser->isVisible());
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_EQ(fileText(), QByteArray("Visa ruta.\r\n"));
    // Unticked by code the same way.
    VisaStartruta = 0;
    QTest::mouseClick(V65x->Button31, Qt::LeftButton);
    EXPECT_FALSE(Data->CBStartruta->isChecked());
    EXPECT_EQ(fileText(), QByteArray("Visa ej ruta.\r\n"));

    QTest::mouseClick(Data->Button25, Qt::LeftButton);
    EXPECT_TRUE(ATGBrowser->isVisible());
    QTest::mouseClick(Data->Button21, Qt::LeftButton);
    EXPECT_TRUE(Markeraflerah->isVisible());
    EXPECT_EQ(Markeraflerah->windowTitle(), QStringLiteral("Hur man markerar flera på samma gång"));
}

TEST_F(DataWindow, HiddenDataButtonsAndTrackButtonsShowTheWindow)
{
    fullStartList();
    StreckProcent[1][9] = 60;
    for (platform::Button* b : {V65x->Button26, V65x->Button15}) {
        Data->hide();
        b->click();
        EXPECT_TRUE(Data->isVisible()) << platform::toStd(b->objectName());
    }
    Data->Button3->click();
    test::clickCheckBox(Data->CBKusk);  // names 116 wide
    Data->hide();
    OddsKolumnVisas = 1;  // as the flag stands, the track button applies it
    V65x->KnBana[3]->click();
    EXPECT_EQ(AktuellBana, 3);
    EXPECT_TRUE(Data->isVisible());
    EXPECT_TRUE(Data->O[1][1]->isVisible());
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("streck"));
    EXPECT_EQ(placeOfRow(1, 9), 1);

    // The tenth leaves the columns as they are.
    OddsKolumnVisas = 0;
    V65x->KnBana[10]->click();
    EXPECT_EQ(AktuellBana, 10);
    EXPECT_TRUE(Data->O[1][1]->isVisible());
}

TEST_F(DataWindow, CreationLaysOutTheRows)
{
    EXPECT_EQ(Data->windowTitle(), QStringLiteral("Startlistor, insatsfördelning och odds"));
    EXPECT_EQ(Data->clientWidth(), 633);
    EXPECT_EQ(Data->clientHeight(), 596);
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            EXPECT_EQ(EgenOrdning[L][p], p);
    EXPECT_EQ(OddsKolumnVisas, 0);
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            EXPECT_TRUE(Data->Row[L][n]->isHidden());
            EXPECT_EQ(Data->Row[L][n]->geometry(), QRect(9 + 124 * (L - 1), 31 * n - 8, 119, 30));
            EXPECT_TRUE(Data->O[L][n]->isHidden());
        }
    EXPECT_FALSE(Data->Row[6][1]->isHidden());
    EXPECT_TRUE(Data->Row[7][1]->isHidden());
    EXPECT_FALSE(Data->CBPoeng->isEnabled());
    EXPECT_TRUE(Data->CBStreck->isChecked() && Data->CBKusk->isChecked() && !Data->CBOdds->isChecked());
    EXPECT_EQ(Data->R[4][3][12]->objectName(), QStringLiteral("R4312"));
}

}  // namespace
