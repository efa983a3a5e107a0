// The win-chance window on the running program: opened by the main window's
// hidden "Chans" buttons, a correct row clicked in, payouts and the row count
// typed, "Beräkna" pressed, and the figures worked out by hand read off the
// labels. Also the refusals, a run without weight, a stop by a click and the
// winners the grading window copies in.
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Poll.h"
#include "conditions/Grpvlk.h"
#include "grading/Chans.h"
#include "grading/Rettar2.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "GradingFixture.h"

#include <QApplication>
#include <QTest>

#include <array>

namespace sitrel::test {
namespace {

using namespace platform;

QString q(const char* utf8) { return platform::qs(utf8); }

// The fixture drives the window through its widgets and prepares the system through the global
// tables. The stop set by setStopAtPollForTests is global too, so it is zeroed on both sides of a
// test; otherwise one test's stop would break off the next one's run.
class ChansWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        setStopAtPollForTests(0);
    }
    void TearDown() override { setStopAtPollForTests(0); }

    TChans& w() { return *Chans; }

    // Legs 1..5: horses 1 and 2 in A with the given points.
    static void markTwoInA(int first = 60, int second = 40)
    {
        // Two horses in each of five legs give 2^5 = 32 rows.
        markLegs({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
        setPoints(first, second);
    }
    // Touches horses 1 and 2 only; points given to other horses stay as they are.
    static void setPoints(int first, int second)
    {
        for (int L = 1; L <= 5; ++L) {
            HastPoang[L][1] = static_cast<uint8_t>(first);
            HastPoang[L][2] = static_cast<uint8_t>(second);
        }
    }
    void open()
    {
        // The button is hidden, so it is clicked from code, as a mouse press couldn't reach it.
        // The events are then processed so that the window is up before the test goes on.
        V65x->Button27->click();
        QApplication::processEvents();
    }
    // The array counts legs from 0 and the window from 1. A press on the horse already chosen
    // clears the leg, so calling this twice with the same row would empty it.
    void clickCorrectRow(std::array<int, 5> row)
    {
        for (int L = 1; L <= 5; ++L)
            pressLabel(w().rr[L][row[static_cast<std::size_t>(L - 1)]]);
    }
    // A box is read and rewritten when it is left, so typing alone would not be enough.
    void typeAndLeave(QLineEdit* e, const QString& text)
    {
        typeOver(e, text);
        leave(e);
    }
    void calculate() { QTest::mouseClick(w().Button2, Qt::LeftButton); }

    // The hand-worked system: 32 rows of weight 100^5 in all, the correct
    // row 1-1-1-1-1 of weight 60^5, "5 rätt" paying 1000 kr.
    void preparedSystem()
    {
        // The marks and points are in place before the window opens, while the row and the payout
        // need it open. Class 6 is the one for all five correct.
        markTwoInA();
        open();
        clickCorrectRow({1, 1, 1, 1, 1});
        typeAndLeave(w().Utd[6], QStringLiteral("1000"));
    }
};

TEST_F(ChansWindow, FiguresWorkedOutByHand)
{
    preparedSystem();
    // The amount is padded on the left to eight characters.
    EXPECT_EQ(w().Utd[6]->text(), QStringLiteral("    1000"));
    calculate();
    EXPECT_TRUE(shownTexts().isEmpty()) << platform::toStd(shownTexts().join(QLatin1Char('|')));
    EXPECT_EQ(w().Label9->text(), QStringLiteral("32"));
    EXPECT_EQ(w().Lch[6]->text(), QStringLiteral("8"));  // 100 * 0.6^5
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("7776"));
    EXPECT_EQ(w().Lsumverde->text(), QStringLiteral("7776"));
    EXPECT_EQ(w().Lprocentavinsats->text(), QStringLiteral(" 7776 % "));
    EXPECT_FALSE(w().KnAvbryt->isVisible());

    // The row count is read again at every calculation.
    const struct {
        const char* n;
        const char* chance;
    } counts[] = {{"10", "1"}, {"5", "1 chans på 3"}, {"100", "8"}};
    // 10 rows give 0.7776, rounded to 1. 5 rows give 0.3888, which is shown as odds instead: 1 /
    // 0.3888 = 2.57, so one chance in 3. The value stays at 7776 because it doesn't depend on the
    // number of rows.
    for (const auto& c : counts) {
        typeAndLeave(w().EditNRader, qs(c.n));
        EXPECT_EQ(w().Lch[6]->text(), QString()) << c.n;  // leaving the box empties the results
        calculate();
        EXPECT_EQ(w().Lch[6]->text(), q(c.chance)) << c.n;
        EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("7776")) << c.n;
    }
}

TEST_F(ChansWindow, EvenPointsGiveOneRowInThirtyTwo)
{
    markTwoInA(50, 50);
    open();
    clickCorrectRow({1, 1, 1, 1, 1});
    calculate();
    EXPECT_EQ(w().Lch[6]->text(), QStringLiteral("3"));  // 100 / 32
    // No payout was typed for this class, so its value is 0 whatever the chance.
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("0"));
}

// Winners and payouts are copied from the grading window to this one, not the other way. The
// copying works before this window has been opened: the labels are checked ahead of open().
TEST_F(ChansWindow, WinnersAndPayoutOfTheGradingWindowCarryOver)
{
    groupCouponOfA({{{}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}});
    setPoints(60, 40);
    QTest::mouseClick(V65x->Button5, Qt::LeftButton);  // "Rätta"
    QApplication::processEvents();
    ASSERT_TRUE(Retta2->isVisible());
    for (int L = 1; L <= 5; ++L)
        pressLabel(Retta2->rr[L][1]);
    typeOver(Retta2->Utd[5], QStringLiteral("12345"));
    leave(Retta2->Utd[5]);

    for (int L = 1; L <= 5; ++L) {
        EXPECT_EQ(ChansRattRad[L], 1);
        EXPECT_EQ(w().rr[L][1]->text(), QStringLiteral("1"));
        EXPECT_EQ(w().rr[L][1]->palette().color(w().rr[L][1]->backgroundRole()), clFuchsia);
    }
    // A winner moved in the grading window moves in this window too.
    pressLabel(Retta2->rr[3][2]);
    EXPECT_EQ(w().rr[3][1]->text(), QString());
    EXPECT_EQ(w().rr[3][2]->text(), QStringLiteral("2"));
    // Moved back to horse 1, since the figures below are worked out for the row 1-1-1-1-1.
    pressLabel(Retta2->rr[3][1]);
    EXPECT_EQ(w().rr[3][2]->text(), QString());
    EXPECT_EQ(ChansRattRad[3], 1);

    open();
    typeAndLeave(w().Utd[6], QStringLiteral("1000"));
    calculate();
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("7776"));
    // The grading window's "5 rätt" is class 5 here: four of five correct.
    EXPECT_EQ(w().Lverde[5]->text(), QStringLiteral("319982"));
    EXPECT_EQ(w().Lsumverde->text(), QStringLiteral("327758"));
    EXPECT_EQ(w().Lprocentavinsats->text(), QStringLiteral(" 327758 % "));
    // A click in this window leaves the grading window's winners alone.
    pressLabel(w().rr[2][2]);
    EXPECT_EQ(RattRad[2], 1);
    EXPECT_EQ(Retta2->rr[2][1]->text(), QStringLiteral("1"));
    EXPECT_EQ(w().Lsumverde->text(), QString());
}

TEST_F(ChansWindow, IncompleteRowAndPointlessLegAreRefused)
{
    markTwoInA();
    open();
    // A marker text: a refused run must leave this label alone, which the last check of the test
    // confirms.
    w().Lprocentavinsats->setText(QStringLiteral(" 5 % "));
    clickCorrectRow({1, 1, 1, 1, 1});
    pressLabel(w().rr[4][1]);  // leg 4 cleared again
    calculate();
    EXPECT_EQ(shownTexts(), QStringList{q("Raden är inte komplett.")});
    EXPECT_EQ(w().Label9->text(), QStringLiteral("0"));

    // Without this the first message would still be in the log when the second refusal is checked.
    clearDialogLog();
    // Completes the row again, so that the run gets past the first refusal and reaches the check
    // of the points.
    pressLabel(w().rr[4][2]);
    // All fifteen horses are zeroed, marked or not, because points on an unmarked horse are enough
    // to get past this check.
    for (int n = 1; n <= 15; ++n)
        HastPoang[2][n] = 0;
    calculate();
    EXPECT_EQ(shownTexts(), QStringList{q("Det finns bara 0-poängare i reduceringsdelen i någon avd.")});
    EXPECT_EQ(w().Label9->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Lprocentavinsats->text(), QStringLiteral(" 5 % "));
}

TEST_F(ChansWindow, LegWithoutMarkedHorseIsRefused)
{
    markLegs({{1, 1}, {1, 1}, {}, {1, 1}, {1, 1}});
    setPoints(60, 40);
    // The row is complete and leg 3 has points, so neither of the other two refusals can come
    // first; only the missing mark is left to stop the run.
    HastPoang[3][1] = 10;
    open();
    clickCorrectRow({1, 1, 1, 1, 1});
    calculate();
    EXPECT_EQ(shownTexts(), QStringList{q("Ange hela raden.")});
    EXPECT_EQ(w().Label9->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Lch[6]->text(), QString());
    EXPECT_FALSE(w().KnAvbryt->isVisible());
}

TEST_F(ChansWindow, PayoutBoxWithoutStakesIsUntickedAndTheRunGoesOn)
{
    // The test depends on there being no stake distribution, so this is asserted before the box is
    // ticked.
    ASSERT_EQ(StreckFinns, 0);
    preparedSystem();
    w().CBUtdelning->setChecked(true);
    calculate();
    EXPECT_EQ(shownTexts(), QStringList{q("Utdelningen kan inte beräknas då streckfördelningen saknas.")});
    EXPECT_FALSE(w().CBUtdelning->isChecked());
    // The same figures as without the tick: the message replaces only the payout calculation, not
    // the run.
    EXPECT_EQ(w().Label9->text(), QStringLiteral("32"));
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("7776"));
}

TEST_F(ChansWindow, NoWeightGivesZerosEverywhere)
{
    markTwoInA();
    // Both marked horses of leg 3 without points; an unmarked one has some,
    // so the leg is not refused, but every passing row weighs 0.
    HastPoang[3][1] = HastPoang[3][2] = 0;
    HastPoang[3][9] = 10;
    open();
    clickCorrectRow({1, 1, 1, 1, 1});
    typeAndLeave(w().Utd[6], QStringLiteral("1000"));
    calculate();
    EXPECT_TRUE(shownTexts().isEmpty());
    // Rows are counted when they pass, whatever they weigh, so the count is 32 although the total
    // weight is 0.
    EXPECT_EQ(w().Label9->text(), QStringLiteral("32"));
    // With a total weight of 0 there is no share to work out, and each class has to show a plain
    // 0.
    for (int k = 5; k <= 7; ++k) {
        EXPECT_EQ(w().Lch[k]->text(), QStringLiteral("0")) << k;
        EXPECT_EQ(w().Lverde[k]->text(), QStringLiteral("0")) << k;
    }
    EXPECT_EQ(w().Lsumverde->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Lprocentavinsats->text(), QStringLiteral(" 0 % "));
    EXPECT_FALSE(w().KnAvbryt->isVisible());
    // The wait cursor must be gone after the run, or it would stay over the whole program.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(ChansWindow, ClickStopsTheRunAndKeepsTheResults)
{
    preparedSystem();
    EXPECT_TRUE(w().KnAvbryt->isVisible());  // as the window first opens
    calculate();
    // Makes sure there are finished results on show, since the test is about keeping them through
    // the stop.
    ASSERT_EQ(w().Lverde[6]->text(), QStringLiteral("7776"));

    // The run is stopped at its seventh poll, and the count of 7 below shows one poll per row. The
    // chance and value labels keep the figures of the finished run and don't take over partial
    // ones.
    setStopAtPollForTests(7);
    calculate();
    EXPECT_EQ(shownTexts(), QStringList{q("Beräkningen avbruten.")});
    EXPECT_EQ(w().Label9->text(), QStringLiteral("7"));  // every row passes
    EXPECT_EQ(w().Lch[6]->text(), QStringLiteral("8"));
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("7776"));
    EXPECT_EQ(w().Lsumverde->text(), QStringLiteral("7776"));
    EXPECT_FALSE(w().KnAvbryt->isVisible());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A press on another horse moves the leg's winner, and a press on the current winner clears it.
// Both empty the figures that depend on the row, while the percentage and the row count stay until
// the next run.
TEST_F(ChansWindow, CorrectRowClicksMoveClearAndEmptyTheResults)
{
    preparedSystem();
    calculate();
    pressLabel(w().rr[2][2]);  // moved
    EXPECT_EQ(ChansRattRad[2], 2);
    EXPECT_EQ(w().rr[2][1]->text(), QString());
    EXPECT_EQ(w().rr[2][2]->text(), QStringLiteral("2"));
    EXPECT_EQ(w().Lch[6]->text(), QString());
    EXPECT_EQ(w().Lverde[6]->text(), QString());
    EXPECT_EQ(w().Lsumverde->text(), QString());
    EXPECT_EQ(w().Lprocentavinsats->text(), QStringLiteral(" 7776 % "));  // kept
    EXPECT_EQ(w().Label9->text(), QStringLiteral("32"));                  // kept

    pressLabel(w().rr[2][2]);  // cleared
    EXPECT_EQ(ChansRattRad[2], 0);
    EXPECT_EQ(w().rr[2][2]->text(), QString());
    EXPECT_EQ(w().rr[2][2]->palette().color(w().rr[2][2]->backgroundRole()), clWhite);

    // An unmarked horse is painted white, and the run never meets the row.
    pressLabel(w().rr[2][9]);
    EXPECT_EQ(w().rr[2][9]->text(), QStringLiteral("9"));
    // The row is complete, so the run isn't refused. Only horses 1 and 2 are played in leg 2, so
    // no row can have all five correct and the chance is 0.
    calculate();
    EXPECT_EQ(w().Lch[6]->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Lverde[6]->text(), QStringLiteral("0"));
}

TEST_F(ChansWindow, ShowingMirrorsTheSwitchesAndEmptiesTheResults)
{
    preparedSystem();
    calculate();
    // The switches are changed while the window is closed, so the boxes can only be right if they
    // are read again when it is shown.
    w().closeForm();
    V65x->VlkstartnrJA->setChecked(true);
    Gruppvillkor->CBA[2]->setChecked(true);
    w().CBVinnare->setChecked(false);
    // Unticking the box has emptied the results, so a text is put back; otherwise the check that
    // showing the window empties them would prove nothing.
    w().Lch[6]->setText(QStringLiteral("8"));  // as before the untick
    open();
    EXPECT_TRUE(w().CBStartnr->isChecked());
    EXPECT_FALSE(w().CBChans->isChecked());
    EXPECT_TRUE(w().cba[2]->isChecked());
    EXPECT_FALSE(w().cba[1]->isChecked());
    EXPECT_FALSE(w().CBVinnare->isChecked());  // the player's own choice stays
    EXPECT_EQ(w().Lch[6]->text(), QString());

    // This window's payout box empties nothing.
    calculate();
    ASSERT_EQ(w().Lch[6]->text(), QStringLiteral("8"));
    clickCheckBox(w().CBUtdelning);
    EXPECT_EQ(w().Lch[6]->text(), QStringLiteral("8"));
    // Unlike the payout box, this one takes part in choosing the rows, so the old figures no
    // longer apply.
    clickCheckBox(w().CBOvrigt);
    EXPECT_EQ(w().Lch[6]->text(), QString());
}

TEST_F(ChansWindow, TypedPayoutAndRowCountAreRewritten)
{
    open();
    // Accepted amounts run from 0 to 100000000; one above that, or a negative one, becomes the
    // upper bound. Short amounts are padded to eight characters, and the nine digits of the bound
    // stand without padding.
    const struct {
        const char* typed;
        const char* shown;
        int32_t value;
    } payouts[] = {
        {"1234", "    1234", 1234},     {"100000000", "100000000", 100000000}, {"100000001", "100000000", 100000000},
        {"-5", "100000000", 100000000}, {"tio", "100000000", 100000000},       {"0", "       0", 0}};
    for (const auto& p : payouts) {
        typeAndLeave(w().Utd[6], qs(p.typed));
        EXPECT_EQ(w().Utd[6]->text(), qs(p.shown)) << p.typed;
        EXPECT_EQ(KlassUtdelning[6], p.value) << p.typed;
    }

    // The row count must be 1 to 1000000, and a number outside falls back to 100. The order of the
    // cases matters: "x" is no number and leaves the 250 from the case before it.
    const struct {
        const char* typed;
        const char* shown;
    } counts[] = {{"0", "100"}, {"1000001", "100"}, {" 250", "250"}, {"x", "250"}, {"1000000", "1000000"}};
    for (const auto& c : counts) {
        typeAndLeave(w().EditNRader, qs(c.typed));
        EXPECT_EQ(w().EditNRader->text(), qs(c.shown)) << c.typed;
    }
    EXPECT_EQ(ChansRadantal, 1000000);
}

TEST_F(ChansWindow, EveryHiddenChansButtonOpensTheWindow)
{
    const std::array<Button*, 11> buttons = {V65x->Button27, V65x->Button33, V65x->Button38, V65x->Button39,
                                             V65x->Button40, V65x->Button41, V65x->Button42, V65x->Button45,
                                             V65x->Button46, V65x->Button47, V65x->Button48};
    for (Button* b : buttons) {
        // Closed before each click, so that a visible window afterwards is the work of this button
        // and not of the one before.
        w().closeForm();
        ASSERT_FALSE(w().isVisible());
        EXPECT_FALSE(b->isVisible());
        b->click();
        QApplication::processEvents();
        EXPECT_TRUE(w().isVisible()) << platform::toStd(b->objectName());
    }
}

}  // namespace
}  // namespace sitrel::test
