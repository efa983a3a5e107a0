// A save that waits for another save's lock keeps the windows painting: the
// event loop runs through the wait, while typed input waits for its end and
// is dropped when the save is refused (its box follows). A left click ends
// the wait at once with the same refusal, as a click stops a build. However
// the wait ends, input is no longer held after it.
#include "platform/saves/SafeWrite.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using Clock = std::chrono::steady_clock;

namespace {

const auto PassEvent = static_cast<QEvent::Type>(QEvent::User + 48);

// Counts the passes of the event loop: each delivery posts the next event,
// which the loop delivers at its next pass. At the first pass the player's
// input (a key typed, a click) goes to its widget.
class PassCounter : public QObject {
public:
    std::vector<Clock::time_point> passes;
    QWidget* inputTo = nullptr;
    bool click = false;
    pid_t endAtFirstPass = -1;  // the other save, which then lets go of its lock

    bool event(QEvent* e) override
    {
        if (e->type() != PassEvent)
            return QObject::event(e);
        passes.push_back(Clock::now());
        if (passes.size() == 1 && endAtFirstPass > 0)
            ::kill(endAtFirstPass, SIGKILL);
        if (passes.size() == 1 && inputTo) {
            if (click) {
                const QPointF at(5, 5);
                QCoreApplication::postEvent(
                    inputTo, new QMouseEvent(QEvent::MouseButtonPress, at, inputTo->mapToGlobal(at), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    inputTo, new QMouseEvent(QEvent::MouseButtonRelease, at, inputTo->mapToGlobal(at), Qt::LeftButton,
                                             Qt::NoButton, Qt::NoModifier));
            } else {
                QCoreApplication::postEvent(
                    inputTo, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
            }
        }
        QCoreApplication::postEvent(this, new QEvent(PassEvent));
        return true;
    }
};

// A paint counter on a plain widget.
class Painted : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// How a wait for another save's lock ends.
enum class Ending {
    Refused,  // the other save holds its lock past the wait; a key was typed meanwhile
    Click,    // a left click ends it
    LetGo,    // the other save lets go at the first event pass; a key was typed meanwhile
};

// A save of a file whose lock another program holds, with the player's
// input at the first pass of the event loop during the wait.
void waitForTheLock(Ending ending)
{
    const bool click = ending == Ending::Click;
    const std::string path =
        sitrel::test::testTempDir() + "/locked-" + std::to_string(static_cast<int>(ending)) + ".V5";
    sitrel::test::writeBytes(path, "gammal\r\n");
    // Another program holds the file's save lock until it is ended.
    const pid_t holder = sitrel::test::heldSaveLock(path);
    ASSERT_GT(holder, 0) << "the other program took no lock";

    Form form(QStringLiteral("TTest"), 300, 200);
    auto* painted = new Painted(&form);
    painted->setGeometry(0, 0, 100, 100);
    auto* edit = new Edit(&form, QStringLiteral("Namn"), 110, 10, 100, 20);
    form.show();
    edit->setFocus();
    QApplication::processEvents();
    painted->paints = 0;
    painted->update();
    PassCounter counter;
    counter.inputTo = click ? static_cast<QWidget*>(painted) : edit;
    counter.click = click;
    if (ending == Ending::LetGo)
        counter.endAtFirstPass = holder;
    QCoreApplication::postEvent(&counter, new QEvent(PassEvent));

    std::string message;
    const auto start = Clock::now();
    try {
        writeTextFile(path, "ny\r\n");
    } catch (const FileSaveError& e) {
        message = e.text();
    }
    const auto end = Clock::now();
    const std::vector<Clock::time_point> passes = counter.passes;
    const int paints = painted->paints;
    sitrel::test::endChild(holder);
    // Input is held once for the wait and let go at its end, however it ended.
    EXPECT_FALSE(inputHeld()) << "input is still held after the wait";
    QApplication::processEvents();

    ASSERT_FALSE(passes.empty()) << "the event loop never ran during the wait";
    if (!click) {
        EXPECT_GT(paints, 0) << "the window was not painted during the wait";
    }
    if (ending == Ending::LetGo) {
        // The wait ended with the lock: the save went on, and the key typed
        // meanwhile reached its edit.
        EXPECT_EQ(message, "");
        EXPECT_EQ(sitrel::test::fileBytes(path), "ny\r\n");
        EXPECT_EQ(edit->text(), QStringLiteral("x"));
        return;
    }
    EXPECT_EQ(message, "Filen " + path + " kunde inte sparas. " + SaveBusyReason);
    EXPECT_EQ(sitrel::test::fileBytes(path), "gammal\r\n");
    // The key typed during the wait reached nothing: the box of the refusal
    // comes next.
    EXPECT_TRUE(edit->text().isEmpty());
    // A key typed after the refusal reaches its edit.
    QTest::keyClick(edit, Qt::Key_Y);
    EXPECT_EQ(edit->text(), QStringLiteral("y"));
    if (click) {
        // The click is delivered at the next pass, and the wait ends there,
        // long before its three seconds (what the wait takes unstopped).
        EXPECT_LE(passes.size(), 3u) << "the event loop ran on after the click";
        EXPECT_LT(end - start, std::chrono::milliseconds(SaveLockWaitMs)) << "the wait went on after the click";
    } else {
        EXPECT_GE(end - start, std::chrono::milliseconds(SaveLockWaitMs));
    }

    // The figure: the longest stretch of the wait without an event pass.
    auto longest = passes.front() - start;
    for (std::size_t i = 1; i < passes.size(); ++i)
        longest = std::max(longest, passes[i] - passes[i - 1]);
    longest = std::max(longest, end - passes.back());
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::cout << "wait " << duration_cast<milliseconds>(end - start).count() << " ms, " << passes.size()
              << " event passes, longest stretch without one " << duration_cast<milliseconds>(longest).count()
              << " ms\n";
}

}  // namespace

TEST(SaveWait, AWaitForAnotherSavesLockLetsTheWindowsPaint)
{
    for (const Ending ending : {Ending::Refused, Ending::Click, Ending::LetGo}) {
        SCOPED_TRACE(ending == Ending::Refused ? "a key typed during the wait, refused"
                     : ending == Ending::Click ? "a left click during the wait"
                                               : "a key typed during the wait, the lock let go");
        waitForTheLock(ending);
    }
}
