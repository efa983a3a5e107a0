// "Flerkupong" through the row engine (a condition switch ticked), its
// questions, refusals, stop and limits, the count mode, "Smart reducering"'s
// entrance question and the system name and date edits.
#include "platform/text/Utf8.h"
#include "platform/windows/Poll.h"
#include "conditions/SystemBuild.h"
#include "conditions/ovrigavlk.h"
#include "singlerows/ReducU.h"
#include "app/Build.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TableMarks.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCursor>

namespace sitrel::test {
namespace {

using Build = ProgramFixture;

using platform::Answer;

// Leg 1 start numbers 1, 2 in A and 3 in B; leg 2 A 1; leg 3 A 1, B 2, 3;
// leg 4 A 1..3; leg 5 A 1, C 2: 3 * 1 * 3 * 3 * 2 = 54 rows.
void plainFrame() { markedSystem({{{}, {0, 2, 1}, {0, 1}, {0, 1, 2}, {0, 3}, {0, 1, 0, 1}}}); }

void tickRowFamily() { V65x->VlkstartnrJA->setChecked(true); }

TEST_F(Build, RefusesWithoutMarks)
{
    pressFlerkupong();
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Markera först minst en häst i varje avdelning.")});
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::Plain);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("x"));
    EXPECT_EQ(KupongsystemFinns, 0);
}

TEST_F(Build, RowEngineBuildsHorseCoupons)
{
    plainFrame();
    tickRowFamily();
    // The count labels repaint at each poll, under the wait cursor.
    QStringList painted;
    bool waitCursor = true;
    struct Spy : QObject {
        QStringList* out;
        bool* wait;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                out->append(static_cast<platform::Label*>(o)->text());
                const QCursor* c = QApplication::overrideCursor();
                *wait = *wait && c && c->shape() == Qt::WaitCursor;
            }
            return false;
        }
    } spy;
    spy.out = &painted;
    spy.wait = &waitCursor;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(V65x));
    V65x->LRaderoreduc->installEventFilter(&spy);
    pressFlerkupong();
    V65x->LRaderoreduc->removeEventFilter(&spy);
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.front(), QStringLiteral("0"));  // the poll before the first accepted row
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Every row accepted: one coupon with the marked start numbers of each leg.
    EXPECT_EQ(KupongTyp, 0);
    expectBuilt(1, 54, 4);
    EXPECT_EQ(RadTabell[1][1], 0b111);
    EXPECT_EQ(RadTabell[2][1], 0b1);
    EXPECT_EQ(RadTabell[3][1], 0b111);
    EXPECT_EQ(RadTabell[4][1], 0b111);
    EXPECT_EQ(RadTabell[5][1], 0b11);
    EXPECT_EQ(RadTabell[6][1], 0b1);
    V65x->grab().save(shotFile("build-rows.png"));
}

TEST_F(Build, StopByClickLeavesNoSystem)
{
    plainFrame();
    tickRowFamily();
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    // The same build again, stopped at its first poll: the earlier system
    // is gone too.
    platform::setStopAtPollForTests(1);
    pressFlerkupong();
    platform::setStopAtPollForTests(0);
    expectNoSystemShown();
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("0"));
    EXPECT_EQ(ProcentPerHastGiltig, 0);
    EXPECT_EQ(EnkelraderFinns, 0);
}

TEST_F(Build, NoAcceptedRowBuildsNothing)
{
    plainFrame();
    pressFlerkupong();  // a group system first
    ASSERT_EQ(KupongsystemFinns, 1);
    // Other rules: every number of legs on odd start numbers is forbidden.
    for (int k = 0; k <= 5; ++k)
        OvrigaUdda[k] = 1;
    V65x->Vlkovrigt->setChecked(true);
    pressFlerkupong();
    EXPECT_EQ(KupongTyp, 0);
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("0"));
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
}

// Ten or eleven horses in A of each leg, rows with five different start
// numbers only (one pair or more removes the row).
void allDifferent(int horses)
{
    markedSystem({{{}, {0, horses}, {0, horses}, {0, horses}, {0, horses}, {0, horses}}});
    OvrigaPar[1] = 2;
    V65x->Vlkovrigt->setChecked(true);
}

TEST_F(Build, CouponLimit)
{
    // 10 horses: 10*9*8*7*6 rows; leg 5 merges first, one coupon per ordered
    // choice of legs 1..4 (5,040), each of 6 rows at 2 kr.
    allDifferent(10);
    platform::clearDialogLog();
    pressFlerkupong();
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    expectBuilt(5040, 30240, 10080);
    EXPECT_EQ(RaderPerKupong[5040], 6);
}

TEST_F(Build, TooManyCouponsIsRefused)
{
    // 11 horses: 11*10*9*8 = 7,920 coupons.
    allDifferent(11);
    platform::clearDialogLog();
    pressFlerkupong();
    ASSERT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Över 5 500 kuponger.  AVBRYT!")});
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::Error);
    expectNoSystemShown();
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("0"));
    EXPECT_FALSE(V65x->KnReducera->isEnabled());
}

TEST_F(Build, BoundCrossedIsRefused)
{
    plainFrame();
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    // Pinned legs without start number 1, as only a file edited by hand can
    // hold: the other rules would count legs below zero.
    for (int L : {6, 7}) {
        ASSERT_TRUE(markStartNumber(L, 101).valid);  // unmarks start number 1
        ASSERT_TRUE(markStartNumber(L, 102).valid);
    }
    recountUnreducedSystem();
    V65x->Vlkovrigt->setChecked(true);
    platform::clearDialogLog();
    pressFlerkupong();
    ASSERT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Något blev FEL!   AVBRYT!")});
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::Error);
    expectNoSystemShown();
}

TEST_F(Build, CountModeLeavesTheBuiltSystem)
{
    plainFrame();
    tickRowFamily();
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    // A start-number condition: rows with start number 1 in leg 1 are removed.
    StartnrVillkorMarkering[1][1][1] = 1;
    StartnrVillkorAnvand[1] = 1;
    StartnrVillkorAktiv[1] = 1;
    StartnrVillkorForbjudet[1][1] = 1;
    ReduceraRader(BuildMode::Count);
    // 54 less the 18 rows with start number 1 in leg 1.
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("36"));
    EXPECT_EQ(V65x->LRaderoreduc->text(), QStringLiteral("36"));
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("1"));
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(RaderISystemet, 54);
    EXPECT_FALSE(V65x->Pristot->isHidden());

    // Built, the rows left are {2, 3} x the other legs: one coupon of 36 rows.
    pressFlerkupong();
    expectBuilt(1, 36, 2);
    EXPECT_EQ(RadTabell[1][1], 0b110);
}

// The build mode recorded is the last press's: a count leaves 0, and a
// "Flerkupong" after it that goes to the group-coupon builder (no condition
// switch ticked) records a build of coupons again.
TEST_F(Build, AGroupBuildAfterACountRecordsABuild)
{
    plainFrame();
    tickRowFamily();
    ReduceraRader(BuildMode::Count);
    ASSERT_EQ(ByggKuponger, 0);
    V65x->VlkstartnrJA->setChecked(false);
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(ByggKuponger, 1);
}

TEST_F(Build, SingleRowsAreDroppedOnlyOnYes)
{
    plainFrame();
    EnkelraderFinns = 1;
    OmgangSparad = 3;
    V65x->LabelRadantal->setText(QStringLiteral("7"));
    V65x->LReducgrad->hide();
    platform::clearDialogLog();
    platform::pushAnswer(Answer::No);
    pressFlerkupong();
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Enkelraderna raderas. Är det OK?    ")});
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::YesNo);
    EXPECT_EQ(OmgangSparad, 0);
    EXPECT_EQ(EnkelraderFinns, 1);
    EXPECT_EQ(V65x->LabelRadantal->text(), QStringLiteral("7"));
    EXPECT_TRUE(V65x->LReducgrad->isHidden());
    EXPECT_EQ(KupongsystemFinns, 0);

    platform::pushAnswer(Answer::Yes);
    pressFlerkupong();
    EXPECT_EQ(EnkelraderFinns, 0);
    EXPECT_FALSE(V65x->LReducgrad->isHidden());
    expectBuilt(1, 54, 4);
}

TEST_F(Build, SmartReduceringAsksBeforeUnsavedCouponsGo)
{
    plainFrame();
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    platform::clearDialogLog();
    platform::pushAnswer(Answer::No);
    mainwindow::BereknaeraderClick();
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Kupongerna raderas. Är det OK?    ")});
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_FALSE(V65x->LReducgrad->isHidden());

    platform::pushAnswer(Answer::Yes);
    mainwindow::BereknaeraderClick();
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_TRUE(V65x->LReducgrad->isHidden());
    EXPECT_TRUE(ReduceraF->isVisible());

    // A saved system goes without a question.
    pressFlerkupong();
    SystemSparat = 1;
    platform::clearDialogLog();
    mainwindow::BereknaeraderClick();
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    EXPECT_EQ(KupongsystemFinns, 0);
}

TEST_F(Build, NameAndDateAreCutToFiftyCharacters)
{
    const QString sixty = QStringLiteral("Åtta travare på Solvalla ") + QString(35, QChar(u'x'));
    V65x->Namn->setText(sixty);
    EXPECT_EQ(platform::qs(SystemNamn), sixty.left(50));
    QTest::keyClicks(V65x->Datum, QStringLiteral("2024 "));
    V65x->Datum->insert(QStringLiteral("Ω"));
    // Ω has no form in the code page.
    EXPECT_EQ(SystemDatum, "2024 ?");
    V65x->Namn->clear();
    EXPECT_EQ(SystemNamn, "");
}

TEST_F(Build, HiddenOtherRulesButtonTicksItsSwitchAndShowsTheEditor)
{
    plainFrame();
    pressFlerkupong();  // no row family on: a group build
    expectBuilt(1, 54, 4);
    ASSERT_FALSE(V65x->Vlkovrigt->isChecked());
    ASSERT_FALSE(ovrigavillkor->isVisible());

    // Pressed by its click signal: the button stays hidden where it is.
    emit V65x->Button17->clicked();
    EXPECT_TRUE(V65x->Button17->isHidden());
    EXPECT_TRUE(V65x->Vlkovrigt->isChecked());
    EXPECT_TRUE(ovrigavillkor->isVisible());
    for (platform::Label* count : {V65x->LabelRadantal, V65x->LabelKup, V65x->LRaderoreduc})
        EXPECT_EQ(count->text(), QStringLiteral("x")) << platform::toStd(count->objectName());
    expectNoSystemShown();

    // With the switch ticked already, a press drops nothing.
    ovrigavillkor->hide();
    pressFlerkupong();
    expectBuilt(1, 54, 4);
    emit V65x->Button17->clicked();
    expectBuilt(1, 54, 4);
    EXPECT_TRUE(ovrigavillkor->isVisible());
}

}  // namespace
}  // namespace sitrel::test
