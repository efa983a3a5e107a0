/*
 * Tests how a long build on the window's thread is stopped through its polls. While a BuildGuard
 * lives, a poll answers true once a left click, or the call number a test has chosen, asks for a
 * stop, and the guard then reports it as well. Other input waits until the guard is gone and
 * events run again, but painting goes through. The chosen call number outlives a test, so the
 * fixture sets it to 0, which chooses none, before and after each one.
 */
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace sitrel::platform;

namespace {
// A builder as the engine writes one: polls after every candidate.
int buildUntilStopped(const PollFn& poll, int candidates)
{
    int done = 0;
    for (int i = 0; i < candidates; ++i) {
        // Counted before the poll, so the candidate at which the stop comes is included: a stop at
        // the fifth call returns 5.
        ++done;
        if (poll())
            break;
    }
    return done;
}

struct PollTest : ::testing::Test {
    Form form{QStringLiteral("TV65x"), 300, 200};
    void SetUp() override
    {
        setStopAtPollForTests(0);
        form.show();
        QApplication::processEvents();
    }
    void TearDown() override { setStopAtPollForTests(0); }
};
}  // namespace

TEST_F(PollTest, StopsAtTheChosenCall)
{
    setStopAtPollForTests(5);
    {
        BuildGuard guard;
        EXPECT_EQ(buildUntilStopped(stopPoll(), 100), 5) << "the candidate in progress is finished";
        EXPECT_TRUE(guard.stopRequested());
    }
    setStopAtPollForTests(0);
    BuildGuard guard;
    EXPECT_EQ(buildUntilStopped(stopPoll(), 100), 100);
    // Not 105: the five polls of the stopped build are not carried over.
    EXPECT_EQ(pollCountForTests(), 100);
}

TEST_F(PollTest, LeftClickStopsOtherInputIsHeldBackAndDeliveredAfter)
{
    auto* edit = new Edit(&form, QStringLiteral("Namn"), 10, 10, 100, 20);
    auto* label = new Label(&form, QStringLiteral("R1101"), 10, 40, 14, 14);
    auto* button = new Button(&form, QStringLiteral("Button1"), 10, 70, 80, 20, QStringLiteral("Stopp"));
    QSignalSpy labelPressed(label, &Label::pressed);
    QSignalSpy buttonClicked(button, &QPushButton::clicked);
    edit->setFocus();
    {
        BuildGuard guard;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::mousePress(label, Qt::RightButton, {}, QPoint(3, 3));
        lookAtNextPollForTests();
        EXPECT_FALSE(pollStop());
        EXPECT_EQ(edit->text(), QStringLiteral("")) << "no handler runs in the middle of a build";
        EXPECT_EQ(labelPressed.count(), 0);
        // The stop click is used up: the button under it does not act.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(pollStop());
        EXPECT_TRUE(guard.stopRequested());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The held input arrives only here, after the guard's scope has ended; the stop click does not
    // come with it.
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(labelPressed.count(), 1);
    EXPECT_EQ(buttonClicked.count(), 0);
}

TEST_F(PollTest, PaintGoesThroughWhileTheBuildRuns)
{
    struct Counting : QWidget {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    auto* w = new Counting(form.client());
    w->setGeometry(0, 0, 50, 50);
    w->show();
    QApplication::processEvents();
    const int before = w->paints;
    BuildGuard guard;
    // update() only schedules a paint, and no events are run before the poll, so the poll itself
    // has to let it through.
    w->update();
    lookAtNextPollForTests();
    EXPECT_FALSE(pollStop());
    EXPECT_GT(w->paints, before);
}

TEST_F(PollTest, NoGuardNoStop) { EXPECT_FALSE(pollStop()); }
