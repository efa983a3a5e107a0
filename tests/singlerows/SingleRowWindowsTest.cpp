// "Smart reducering" and the windows around it, driven as a player drives them.

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "coupons/SekupE.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "grading/Chans.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sitrel::test {
namespace {

// The windows are reached through global pointers, so state one test leaves behind could meet the
// next. SetUp and TearDown both put the stop setting back to 0, and TearDown hides four windows
// even when an ASSERT has ended the test early.
struct SingleRowWindowsTest : ProgramFixture {
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called by name for the
        // program state to be prepared.
        ProgramFixture::SetUp();
        platform::setStopAtPollForTests(0);
    }
    void TearDown() override
    {
        platform::setStopAtPollForTests(0);
        // The four windows have different types; the casts give the braced list the one element
        // type the loop needs.
        for (platform::Form* f : {static_cast<platform::Form*>(ReduceraF), static_cast<platform::Form*>(Procent),
                                  static_cast<platform::Form*>(Seenkelrader), static_cast<platform::Form*>(Infoutd)})
            f->hide();
    }

    // Marks 1..4 in group A of legs 1..5 on the main window, opens
    // "Smart reducering" and types the points 10, 20, 30, 40.
    TReduceraF& openWithFourHorses(bool pointsInLegs3And5 = true)
    {
        // pressCell takes leg, group and start number, so the 1 in the middle is group A.
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 4; ++n)
                pressCell(L, 1, n);
        click(V65x->Bereknaerader);
        TReduceraF& w = *ReduceraF;
        EXPECT_TRUE(w.isVisible());
        // Lets events pending from the opening be handled before the first field is typed in.
        QApplication::processEvents();
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 4; ++n) {
                // With the flag false, legs 3 and 5 get 0 on all four horses while legs 1, 2 and 4
                // keep 10 to 40.
                const bool zero = !pointsInLegs3And5 && (L == 3 || L == 5);
                typeOver(w.p[L][n], QString::number(zero ? 0 : 10 * n));
                leave(w.p[L][n]);
            }
        // The families off, the seed code 765.
        for (QCheckBox* c : {static_cast<QCheckBox*>(w.CBVinnare), static_cast<QCheckBox*>(w.CBVillkor),
                             static_cast<QCheckBox*>(w.CBABCD)})
            c->setChecked(false);
        // With a fixed seed a run gives the same rows each time, which the comparison with TenRows
        // depends on.
        Slump->RadioButton2->setChecked(true);
        return w;
    }

    // The typed number reaches the builder through EnkelraderOnskade, which the field updates as
    // its text changes. Call it before pressing Konstrueraknapp.
    void askRows(TReduceraF& w, int n)
    {
        typeOver(w.Editradantal, QString::number(n));
        leave(w.Editradantal);
    }
};

// The rows expected for points 10, 20, 30, 40, seed code 765 and ten wanted rows, as start numbers
// of legs 1 to 5 in ascending order. A change in how or when the builder draws random numbers
// would change this list.
const char* const TenRows[10] = {"1-4-2-1-3", "2-2-3-3-2", "3-1-2-4-4", "3-4-2-4-4", "3-4-4-2-4",
                                 "4-1-3-2-1", "4-1-4-4-2", "4-3-1-4-4", "4-4-3-3-3", "4-4-4-3-1"};

// RadTabell is indexed by leg first, then by row, both from 1. A row holding 3, 1, 2, 4, 4 in legs
// 1 to 5 becomes "3-1-2-4-4", the form used in TenRows.
std::string rowText(int32_t j)
{
    std::string t;
    for (int L = 1; L <= 5; ++L)
        t += (L > 1 ? "-" : "") + std::to_string(RadTabell[L][j]);
    return t;
}

// Takes the normal path once from marks to rows, then checks that the main window, "Smart
// reducering" and the Chans window agree on the count.
TEST_F(SingleRowWindowsTest, SeededRunShowsTenRowsOnTheMainWindow)
{
    TReduceraF& w = openWithFourHorses();
    // Horse 3 was typed as 10 * 3; the table holds the number, while the field pads it to three
    // characters after it is left.
    EXPECT_EQ(HastPoang[2][3], 30);
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral(" 30"));
    askRows(w, 10);
    click(w.Konstrueraknapp);

    // An ASSERT, since comparing rows one by one means nothing if the count is wrong.
    ASSERT_EQ(AntalEnkelrader, 10);
    // Rows count from 1 and TenRows from 0, hence j - 1.
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(rowText(j), TenRows[j - 1]) << j;
    MainWindowControls& m = *V65x;
    EXPECT_EQ(text(m.LabelRadantal), "10");
    EXPECT_EQ(text(m.LabelKup), "enkelrader");
    EXPECT_EQ(text(m.Prisrader), "10");
    EXPECT_TRUE(m.Prisrader->isVisible());
    EXPECT_EQ(text(m.Prisavg), "");
    EXPECT_EQ(text(w.LRader), "10");
    EXPECT_EQ(w.Editradantal->text(), QStringLiteral("10"));
    EXPECT_EQ(Chans->EditNRader->text(), QStringLiteral("10"));
    EXPECT_FALSE(w.KnAvbryt->isVisible());
    // Leg 1 holds 1 once, 2 once, 3 three times, 4 five times.
    EXPECT_EQ(text(w.r[1][1]), "10");
    EXPECT_EQ(text(w.r[1][3]), "30");
    EXPECT_EQ(text(w.r[1][4]), "50");
    EXPECT_EQ(text(w.r[6][1]), "100");
    // An empty log shows that the run raised no message on its way.
    EXPECT_TRUE(platform::dialogLog().empty());
}

// Two refused builds after a good one. Both must leave the ten rows and the count on the main
// window as they were.
TEST_F(SingleRowWindowsTest, RefusalsShowTheirMessages)
{
    TReduceraF& w = openWithFourHorses();
    askRows(w, 10);
    click(w.Konstrueraknapp);
    ASSERT_EQ(AntalEnkelrader, 10);

    // This choice extends the rows already built. The wanted count is still 10, so there is
    // nothing to add to the ten rows and the message reads 10 to 10.
    w.RadioButton4->setChecked(true);
    click(w.Konstrueraknapp);
    // Zero rows are asked for as a new build, so this refusal comes from the count itself and not
    // from the extending.
    askRows(w, 0);
    w.RBNytt->setChecked(true);
    click(w.Konstrueraknapp);
    const QStringList shown = platform::shownTexts();
    // Stops here if a message is missing, as the next lines index into the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("10 rader kan inte utökas till 10."));
    EXPECT_EQ(shown[1], QStringLiteral("Radantal?"));
    EXPECT_EQ(AntalEnkelrader, 10);
    EXPECT_EQ(text(V65x->LabelRadantal), "10");
}

// Legs 3 and 5 both lack points, yet a single message is expected and it names leg 5. The refusal
// must also leave no system behind and the cancel button hidden.
TEST_F(SingleRowWindowsTest, ZeroPointLegsAreRefused)
{
    TReduceraF& w = openWithFourHorses(false);
    askRows(w, 10);
    click(w.Konstrueraknapp);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det är bara nollprocentare i avd. 5. Ändra!")});
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_FALSE(w.KnAvbryt->isVisible());
}

// A run that stops with no rows must not leave the earlier ten on show. The first build is there
// so that the "x" texts and the zeros prove a change and not just a start value.
TEST_F(SingleRowWindowsTest, StopBeforeAnyRowShowsNoSystem)
{
    TReduceraF& w = openWithFourHorses();
    askRows(w, 10);
    click(w.Konstrueraknapp);
    ASSERT_EQ(text(V65x->LabelRadantal), "10");

    // Every row is refused by the payout bound, and the first poll stops.
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 4; ++n)
            StreckProcent[L][n] = 25;
    // The stakes were written straight into the table, so the flag that says they exist is set by
    // hand too. With 25 on each horse all rows have the same share, 1/4^5 = 1/1024, and the bound
    // treats them alike.
    StreckFinns = 1;
    UtdelningLagst = 99999999;
    V65x->CBUtdelning->setChecked(true);
    platform::setStopAtPollForTests(1);
    click(w.Konstrueraknapp);
    // The ten rows of the first build are gone as well: the stopped run replaces them with nothing
    // and does not bring them back.
    EXPECT_EQ(AntalEnkelrader, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_EQ(text(V65x->LabelRadantal), "x");
    EXPECT_EQ(text(V65x->LabelKup), "x");
    EXPECT_EQ(text(V65x->LRaderoreduc), "x");
    EXPECT_FALSE(V65x->Prisrader->isVisible());
    EXPECT_EQ(text(w.LRader), "0");
    EXPECT_EQ(w.Editradantal->text(), QStringLiteral("0"));
    EXPECT_EQ(text(w.r[1][4]), "50");  // the shares of the last rows stay
}

// Covers what the two kinds of edit field do with text they can't take: the row count falls back
// to the stored number, a point to its earlier value.
TEST_F(SingleRowWindowsTest, RowCountEditAndPointEdits)
{
    TReduceraF& w = openWithFourHorses();
    typeOver(w.Editradantal, QStringLiteral("007"));
    // Checked before the field is left, which shows that the count is stored while typing.
    EXPECT_EQ(EnkelraderOnskade, 7);
    leave(w.Editradantal);
    // A minus sign typed alone is no number and is put back at once; pasted, -5 stores 0.
    w.Editradantal->setText(QStringLiteral("-5"));
    EXPECT_EQ(EnkelraderOnskade, 0);
    // Text that is no number changes nothing, so the field gets the stored 0 back.
    typeOver(w.Editradantal, QStringLiteral("x"));
    EXPECT_EQ(w.Editradantal->text(), QStringLiteral("0"));
    // The whole list is compared, so all the edits above together may raise just this one message.
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Radantal?")});

    // 150 is not taken as a point. After the field is left, both the field and HastPoang are back
    // at 20.
    typeOver(w.p[1][2], QStringLiteral("150"));
    leave(w.p[1][2]);
    EXPECT_EQ(w.p[1][2]->text(), QStringLiteral(" 20"));
    EXPECT_EQ(HastPoang[1][2], 20);
}

// First the reserves beside a row, then the scroll range as the row count grows and shrinks.
TEST_F(SingleRowWindowsTest, ListShowsPagesAndNextLowerReserves)
{
    TReduceraF& w = openWithFourHorses();
    askRows(w, 10);
    click(w.Konstrueraknapp);
    // In this mode the reserves are the start numbers that follow the row's own horse in
    // ReservOrdning. The loop below sets the order to 1, 2, 3 and so on, so horse 4 gets "5,6". It
    // has to be in place before the list is opened and painted.
    ReservLage = ReservLageKod::NarmastLagre;
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[L][k] = static_cast<uint8_t>(k);

    click(w.Button5);
    TSeenkelrader& list = *Seenkelrader;
    ASSERT_TRUE(list.isVisible());
    // Ten rows fill the ten lines exactly, so row 1 is the only possible first row.
    EXPECT_EQ(list.ScrollBar1->maximum(), 1);
    // Entry 0 is unused so that the index is the leg. The first row is 1-4-2-1-3, and each text
    // holds the two numbers after its horse.
    const char* const reserves[6] = {nullptr, "2,3", "5,6", "3,4", "2,3", "4,5"};
    for (int L = 1; L <= 5; ++L) {
        EXPECT_EQ(text(list.o[L][1]), std::to_string(RadTabell[L][1]));
        EXPECT_EQ(text(list.r[L][1]), reserves[L]) << L;
    }
    EXPECT_EQ(text(list.rn[10]), "10");

    // Fifty thousand rows: the last page starts at row 49,991, a page is 1,000 rows.
    AntalEnkelrader = 50000;
    // Only the count was changed, not the table; activating the window again makes it work out the
    // scroll range from the new count.
    reactivate(&list);
    EXPECT_EQ(list.ScrollBar1->maximum(), 49991);
    EXPECT_EQ(list.ScrollBar1->pageStep(), 1000);
    list.ScrollBar1->setValue(49991);
    // The scroll position is the first row shown, so the tenth line is row 49991 + 9 = 50000.
    EXPECT_EQ(ForstaVisadeRad, 49991);
    EXPECT_EQ(text(list.rn[10]), "50000");
    // Then twenty rows: the position drops to the new last page, the step stays.
    AntalEnkelrader = 20;
    reactivate(&list);
    // With 20 rows the last page starts at 20 - 9 = 11, and the old position 49991 is pulled down
    // to it. The page step rule gives 0 for counts this small, and the step set before remains.
    EXPECT_EQ(list.ScrollBar1->value(), 11);
    EXPECT_EQ(list.ScrollBar1->pageStep(), 1000);
    EXPECT_EQ(text(list.rn[1]), "11");
    EXPECT_EQ(ForstaVisadeRad, 11);
}

// The list opens modally here, unlike from "Se rader", so what it shows has to be read while the
// click is still running.
TEST_F(SingleRowWindowsTest, SeeCouponsShowsTheSingleRowList)
{
    TReduceraF& w = openWithFourHorses();
    askRows(w, 10);
    click(w.Konstrueraknapp);
    w.closeForm();
    ASSERT_EQ(EnkelraderFinns, 1);
    // "Se kuponger" on the main window opens the single-row list, not a coupon viewer.
    bool listShown = false;
    std::string firstRow;
    // Must be queued before the click: the modal list keeps mouseClick from returning, and this
    // callback runs inside the list's event loop. It stores what it sees and closes the list;
    // without the close the test would hang.
    QTimer::singleShot(0, Seenkelrader, [&] {
        listShown = Seenkelrader->isVisible() && Seenkelrader->isModalShowing();
        firstRow = text(Seenkelrader->rn[1]);
        Seenkelrader->closeForm();
    });
    QTest::mouseClick(V65x->Button4, Qt::LeftButton);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(firstRow, "1");
    EXPECT_FALSE(KupongerE->isVisible());
}

// Marks and points are in place but nothing has been built, so the button must answer with a
// message and not with an empty list.
TEST_F(SingleRowWindowsTest, SeeRowsWithoutRowsSaysSo)
{
    TReduceraF& w = openWithFourHorses();
    click(w.Button5);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det finns inga rader.")});
    EXPECT_FALSE(Seenkelrader->isVisible());
}

// Gives each of legs 1 to 5 a stake, as number and as shown text, since the windows use both. Leg
// 1 is made uneven on purpose.
void stakesForLegs()
{
    for (int L = 1; L <= 5; ++L) {
        StreckProcent[L][1] = 100;
        StreckText[L][1] = "100%";
    }
    // Replaces the 100 from the loop. The leg now sums to 1 + 299 = 300, which tries both ends of
    // the scaling: 1/300 is 0.33 percent and 299/300 is 99.67.
    StreckProcent[1][1] = 1;
    StreckText[1][1] = "1%";
    StreckProcent[1][2] = 299;
    StreckText[1][2] = "299%";
}

// Both windows show one shared choice, Streck100Vald. It is changed from each side in turn, and
// the other window must follow in its buttons and its texts.
TEST_F(SingleRowWindowsTest, StakeWindowStreck100SharedWithReducera)
{
    stakesForLegs();
    click(V65x->Button28);
    TProcent& p = *Procent;
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(text(p.s[1][1]), "1%");
    EXPECT_EQ(text(p.ss[1]), "300");

    // Scaled to a hundred, 0.33 is raised to 1 and 99.67 rounds to 100. The sum still reads 100,
    // though the two cells add to 101.
    click(p.RadioButton2);
    EXPECT_EQ(Streck100Vald, 1);
    EXPECT_EQ(text(p.s[1][1]), "  1");
    EXPECT_EQ(text(p.s[1][2]), "100");
    EXPECT_EQ(text(p.ss[1]), "100");
    EXPECT_EQ(text(ReduceraF->s[1][1]), "  1");
    EXPECT_TRUE(ReduceraF->RadioButton2->isChecked());

    click(p.RadioButton1);
    EXPECT_EQ(Streck100Vald, 0);
    EXPECT_EQ(text(ReduceraF->s[1][2]), "299%");
    EXPECT_TRUE(ReduceraF->RadioButton1->isChecked());

    // The flag chosen from "Reducera" shows on the stake window.
    ASSERT_FALSE(ReduceraF->RadioButton2->isChecked());
    ReduceraF->RadioButton2->setChecked(true);
    EXPECT_TRUE(ReduceraF->RadioButton2->isChecked());
    EXPECT_EQ(Streck100Vald, 1);
    EXPECT_TRUE(p.RadioButton2->isChecked());
    EXPECT_EQ(text(p.s[1][2]), "100");
}

// No cell has been pressed, so the computing is refused with a message. The window stays open
// until Button1 closes it.
TEST_F(SingleRowWindowsTest, StakeWindowComputesWithMarksOnly)
{
    click(V65x->Button28);
    click(Procent->Button3);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Markera först minst en häst i varje avdelning.")});
    click(Procent->Button1);
    EXPECT_FALSE(Procent->isVisible());
}

// Both windows paint the marks through the MarkDisplay calls. The test goes through presses, a
// repaint from the tables, a clear and the two resets.
TEST_F(SingleRowWindowsTest, ColoursFollowEveryRepaint)
{
    TReduceraF& w = *ReduceraF;
    TProcent& p = *Procent;
    pressCell(1, 2, 3);  // B
    // The same horse has four controls in "Smart reducering" and two in the stake window; the
    // object name in the failure text tells which one is off.
    for (QWidget* c :
         {static_cast<QWidget*>(w.o[1][3]), static_cast<QWidget*>(w.p[1][3]), static_cast<QWidget*>(w.r[1][3]),
          static_cast<QWidget*>(w.s[1][3]), static_cast<QWidget*>(p.s[1][3]), static_cast<QWidget*>(p.o[1][3])})
        EXPECT_EQ(colorOf(c), platform::clYellow) << platform::toStd(c->objectName());
    // A horse is in one group at a time: pressing it in another group moves it, and pressing it
    // again in the same group takes the mark away.
    pressCell(1, 3, 3);  // moved to C
    EXPECT_EQ(colorOf(w.o[1][3]), platform::clAqua);
    EXPECT_EQ(colorOf(p.o[1][3]), platform::clAqua);
    pressCell(1, 3, 3);  // unmarked
    EXPECT_EQ(colorOf(w.r[1][3]), platform::clWhite);
    EXPECT_EQ(colorOf(p.s[1][3]), platform::clWhite);

    // A load paints from the marks; the clear paints white.
    Rank[2].rad[4][7] = 1;
    // The mark was written into Rank without a press, so the colours change first with this call.
    notifyMarkDisplays(&MarkDisplay::paintGridFromRank, 1, 7);
    EXPECT_EQ(colorOf(w.p[2][7]), platform::clSilver);
    EXPECT_EQ(colorOf(p.s[2][7]), platform::clSilver);
    // The mark is still in Rank; white here shows that the clear does not look at the marks.
    notifyMarkDisplays(&MarkDisplay::clearStakeControls);
    EXPECT_EQ(colorOf(w.p[2][7]), platform::clWhite);
    EXPECT_EQ(colorOf(p.o[2][7]), platform::clWhite);

    // The recount's reset of the shares and the stake window's reset.
    w.o[1][1]->setText(QStringLiteral("  40"));
    // Both windows get a text other than zero so that each reset can be seen to touch its own
    // window only.
    p.o[1][1]->setText(QStringLiteral("  40"));
    p.s[1][1]->setColor(platform::clFuchsia);
    notifyMarkDisplays(&MarkDisplay::resetSingleRowShares);
    EXPECT_EQ(text(w.o[1][1]), "   0");
    EXPECT_EQ(text(p.o[1][1]), "  40");
    notifyMarkDisplays(&MarkDisplay::resetStakeWindow);
    EXPECT_EQ(text(p.o[1][1]), "   0");
    EXPECT_EQ(colorOf(p.s[1][1]), platform::clWhite);
}

// Without stakes the payout bounds can't be opened and the box must not stay ticked. With stakes
// the two edit fields are tried at their limits.
TEST_F(SingleRowWindowsTest, PayoutWindowOnlyWithStakes)
{
    click(V65x->Button29);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Streckfördelningen saknas.")});
    EXPECT_FALSE(V65x->CBUtdelning->isChecked());
    EXPECT_FALSE(Infoutd->isVisible());

    stakesForLegs();
    click(V65x->Button29);
    EXPECT_TRUE(V65x->CBUtdelning->isChecked());
    TInfoutd& u = *Infoutd;
    ASSERT_TRUE(u.isVisible());

    // A built system has to exist for the next edit to drop it.
    fakeBuiltSystem();
    // The upper bound is capped: 200000000 becomes 100000000 in the variable and in the field.
    typeOver(u.Edit2, QStringLiteral("200000000"));
    EXPECT_EQ(UtdelningHogst, 100000000);
    EXPECT_EQ(u.Edit2->text(), QStringLiteral("100000000"));
    EXPECT_TRUE(systemDropped());
    u.Edit1->setText(QStringLiteral("-5"));
    EXPECT_EQ(UtdelningLagst, 0);
    EXPECT_EQ(u.Edit1->text(), QStringLiteral("0"));
    typeOver(u.Edit1, QStringLiteral("1200"));
    // An emptied field is no number, so the bound keeps 1200 and the text is put back.
    typeOver(u.Edit1, QString());
    EXPECT_EQ(UtdelningLagst, 1200);
    EXPECT_EQ(u.Edit1->text(), QStringLiteral("1200"));
}

// Each setText is handled at once. An empty text brings back 765, "-12" is accepted as a negative
// code, and "ab" falls back to -12, the last good one. Editing the code does not by itself select
// the seeded mode.
TEST_F(SingleRowWindowsTest, SeedCodeEditKeepsAWholeNumber)
{
    TSlump& s = *Slump;
    s.slumpedit->setText(QString());
    EXPECT_EQ(s.slumpedit->text(), QStringLiteral("765"));
    s.slumpedit->setText(QStringLiteral("-12"));
    EXPECT_EQ(Rattningskod, -12);
    s.slumpedit->setText(QStringLiteral("ab"));
    EXPECT_EQ(s.slumpedit->text(), QStringLiteral("-12"));
    EXPECT_TRUE(s.KnappNormal->isChecked());
}

// Three buttons copy numbers from three different tables over the typed points, and the fields
// must follow.
TEST_F(SingleRowWindowsTest, TransfersIntoThePoints)
{
    TReduceraF& w = openWithFourHorses();
    stakesForLegs();
    // The stakes go in with their own texts, so the field reads "1%" while HastPoang holds 1.
    click(w.Button22);
    EXPECT_EQ(HastPoang[1][1], 1);
    EXPECT_EQ(HastPoang[1][2], 100);  // 299 cannot be a point
    EXPECT_EQ(w.p[1][1]->text(), QStringLiteral("1%"));

    ProcentPerHast[2][3] = 7;
    ProcentPerHast[2][4] = 42;
    click(w.Button4);
    EXPECT_EQ(HastPoang[2][3], 7);
    EXPECT_EQ(w.p[2][3]->text(), QStringLiteral("   7"));
    EXPECT_EQ(w.p[2][4]->text(), QStringLiteral(" 42"));

    // Start number 5 is not marked in leg 3, yet its point is copied as well.
    PoangVillkorPoang[3][5][1] = 55;
    click(w.Button9);
    EXPECT_EQ(HastPoang[3][5], 55);
    EXPECT_EQ(w.p[3][5]->text(), QStringLiteral(" 55"));
}

// ---- The list of a dropped system ----------------------------------------

// One way the player drops the built single rows while their list is open.
struct DropWay {
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer is enough because the lambdas in DropWays capture nothing.
    void (*drop)();
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const DropWay& way, std::ostream* os) { *os << way.name; }

const DropWay DropWays[] = {
    {"MarkPressed", [] { pressCell(1, 1, 5); }},
    {"FlerkupongOverTheSingleRows",
     [] {
         // The answer is queued before the press, as the question comes up while the press is
         // being handled.
         platform::pushAnswer(platform::Answer::Yes);  // "Enkelraderna raderas. Är det OK?"
         pressFlerkupong();
     }},
    {"ConditionSwitchTicked", [] { clickCheckBox(V65x->VlkstartnrJA); }},
    {"WinnersCountPressed", [] { pressLabel(V65x->vinnare(1, 3)); }},
    {"NejInTheCompositionList", [] { pressListCell(2, 1); }},
    {"AbcdLetterTicked", [] { pressLabel(V65x->V[1][1][1]); }},
    {"MarksCleared",
     [] {
         platform::pushAnswer(platform::Answer::Yes);  // "Ska vi ta bort alla markeringar i ranken?"
         click(V65x->Button10);
     }},
    // "Hämta system": the file replaces the system, even by the same rows.
    {"SystemLoaded",
     [] {
         // The system is saved and loaded straight back, so rows exist again at the end. The list
         // must close even so, which a check of EnkelraderFinns alone would miss.
         const std::string path = testTempDir() + "/enkelrader.V5";
         pressSaveSystem(path);
         ASSERT_EQ(SystemSparat, 1);
         pressLoadSystem(path);
         ASSERT_EQ(EnkelraderFinns, 1);
     }},
};

// Joins the window helpers with the parameter, so each way runs as a test of its own with fresh
// set-up.
struct SingleRowListDrop : SingleRowWindowsTest, ::testing::WithParamInterface<DropWay> {};

TEST_P(SingleRowListDrop, TheSingleRowListClosesWhenItsSystemIsDropped)
{
    TReduceraF& w = openWithFourHorses();
    askRows(w, 10);
    click(w.Konstrueraknapp);
    ASSERT_EQ(EnkelraderFinns, 1);
    click(w.Button5);  // "Se rader": the list, modeless
    TSeenkelrader& list = *Seenkelrader;
    ASSERT_TRUE(list.isVisible());
    // The list must be modeless, or the player could not reach the main window to drop the system.
    ASSERT_FALSE(list.isModalShowing());

    GetParam().drop();
    // Every question the way asks was asked and answered.
    EXPECT_EQ(platform::pendingAnswers(), 0);
    EXPECT_FALSE(list.isVisible());
}

INSTANTIATE_TEST_SUITE_P(, SingleRowListDrop, ::testing::ValuesIn(DropWays),
                         [](const ::testing::TestParamInfo<DropWay>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sitrel::test
