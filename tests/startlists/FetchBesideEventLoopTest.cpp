// The teletext fetches as a player meets them on a bad network: a server
// that takes the request and then says nothing. The windows go on answering
// while they wait, what the player typed meanwhile does not reach the
// windows behind the failure, and a click that stops a fetch says so.
#include "platform/http/LocalTlsServer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "startlists/ATGData.h"
#include "startlists/Datavisa.h"
#include "startlists/Huvud.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextFetch.h"
#include "startlists/TeletextUpdate.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

// Each of the three fetches: its window and button, its pages, and how it
// tells a failure and a stop.
struct Fetch {
    const char* what;
    std::function<Form*()> window;
    std::function<QPushButton*()> button;
    std::vector<const char*> paths;
    const char* failureBox;         // the box of a failed fetch, or null
    std::function<QString()> told;  // the label that tells a failure or a stop, or null: a box
    const char* failureText;        // what that label says after a failure
};

std::vector<Fetch> fetches()
{
    return {
        {"Uppdatera (page 575)",
         [] { return static_cast<Form*>(Data); },
         [] { return Data->Button20; },
         {Page575Paths[0], Page575Paths[1], Page575Paths[2], Page575Paths[3]},
         MsgFetchFailed575,
         nullptr,
         nullptr},
        {"pages 573 and 572",
         [] { return static_cast<Form*>(Form1); },
         [] { return Form1->Button2; },
         {Page573Path, Page572Path},
         MsgV75RequestFailed,
         [] { return Form1->Labellista->text(); },
         MsgV75NoConnection},
        {"page 574",
         [] { return static_cast<Form*>(ATG); },
         [] { return ATG->Button2; },
         {Page574Path},
         nullptr,
         [] { return ATG->Rubrikbana->text(); },
         MsgRequestFailed574},
    };
}

class FetchBesideEventLoop : public ProgramFixture {
protected:
    void SetUp() override
    {
        cert = TestCertificate::make(testTempDir(), "teletext", "IP:127.0.0.1");
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
        // The server answers when the test lets it: the fetch's own time
        // limit must not end it first on a loaded machine.
        setTeletextLimitForTests(HangCeilingMs);
        ProgramFixture::SetUp();
    }

    // Every page: the request is taken, then nothing until the test lets the
    // server answer, then "not found".
    std::unique_ptr<LocalTlsServer> serveStalling()
    {
        LocalTlsServer::Reply reply{404, "text/html; charset=utf-8", "<html>saknas</html>"};
        reply.stallMs = LocalTlsServer::UntilReleased;
        auto server = std::make_unique<LocalTlsServer>(cert, reply);
        setEnvironment("SITREL_TELETEXT_SERVER", server->hostAndPort().c_str());
        return server;
    }

    // Runs what was posted so far: input held during a fetch and let go
    // after it (a second fetch would start from here and end in it).
    static void runPostedEvents() { QCoreApplication::processEvents(); }

    TestCertificate cert;
};

// The longest time between two ticks of a 10 ms timer while fn runs (the
// longest time the window did not answer, a figure to read); each tick also
// runs onTick.
qint64 longestPause(const std::function<void()>& fn, const std::function<void()>& onTick)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
        onTick();
    });
    ticker.start(10);
    fn();
    ticker.stop();
    return std::max(longest, clock.elapsed() - last);
}

// Ordered by events: the server answers only once the window has handled a
// run of timer events (and the player's keys) while it holds the request;
// a window frozen by the fetch never lets it answer, and the fetch then ends
// at its time limit with the server's answer never given.
TEST_F(FetchBesideEventLoop, TheWindowAnswersWhileAPageIsAwaitedAndTheFailureIsToldOnce)
{
    for (const Fetch& f : fetches()) {
        SCOPED_TRACE(f.what);
        auto server = serveStalling();
        f.window()->showModeless();
        QCoreApplication::processEvents();
        clearDialogLog();

        // Space on the button, twice over, while the page is awaited: a
        // player who thinks nothing happened.
        QPushButton* button = f.button();
        constexpr int TicksWhileHeld = 10;
        int ticksWhileHeld = 0;
        const auto whileHeld = [&] {
            if (ticksWhileHeld >= TicksWhileHeld || server->requests().empty())
                return;
            ++ticksWhileHeld;
            if (ticksWhileHeld == 1 || ticksWhileHeld == 2) {
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
            }
            if (ticksWhileHeld == TicksWhileHeld)
                server->release();
        };
        const qint64 pause = longestPause([&] { QTest::mouseClick(button, Qt::LeftButton); }, whileHeld);
        std::printf("%s: the longest pause while the page was awaited %lld ms\n", f.what,
                    static_cast<long long>(pause));
        EXPECT_EQ(ticksWhileHeld, TicksWhileHeld) << "the window froze while the page was awaited";

        const std::size_t requests = server->requests().size();
        runPostedEvents();
        // The keys went with the failure: no second fetch, no second box.
        EXPECT_EQ(server->requests().size(), requests);
        EXPECT_EQ(shownTexts(), f.failureBox ? QStringList{qs(f.failureBox)} : QStringList());
        if (f.told) {
            EXPECT_EQ(f.told(), qs(f.failureText));
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        f.window()->closeForm();
        QCoreApplication::processEvents();
    }
}

// The click comes once the server has the request (and holds its answer):
// only the click can end the fetch before its time limit, which would say
// it failed.
TEST_F(FetchBesideEventLoop, AClickThatStopsAFetchSaysItStopped)
{
    for (const Fetch& f : fetches()) {
        SCOPED_TRACE(f.what);
        auto server = serveStalling();
        f.window()->showModeless();
        QCoreApplication::processEvents();
        clearDialogLog();
        Form* window = f.window();
        bool clicked = false;
        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (clicked || server->requests().empty())
                return;
            clicked = true;
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
        });
        clicker.start(5);
        QTest::mouseClick(f.button(), Qt::LeftButton);
        clicker.stop();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(server->requests().size(), 1u);
        if (f.told) {
            EXPECT_EQ(f.told(), qs(MsgFetchStopped));
            EXPECT_TRUE(shownTexts().isEmpty());
        } else {
            EXPECT_EQ(shownTexts(), QStringList{qs(MsgFetchStopped)});
        }
        f.window()->closeForm();
        QCoreApplication::processEvents();
    }
}

}  // namespace
