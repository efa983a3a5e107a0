// The teletext fetches as a player meets them on a bad network: a server
// that takes the request and then says nothing. The windows go on answering
// while they wait, what the player typed meanwhile does not reach the
// windows behind the failure, and a click that stops a fetch says so.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "core/Windows.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/LocalTlsServer.h"
#include "startlists/ATGData.h"
#include "startlists/Datavisa.h"
#include "startlists/Huvud.h"
#include "startlists/Teletext.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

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
        ProgramFixture::SetUp();
    }

    // Every page: the request is taken, then nothing for stallMs, then "not found".
    std::unique_ptr<LocalTlsServer> serveStalling(int stallMs)
    {
        LocalTlsServer::Reply reply{404, "text/html; charset=utf-8", "<html>saknas</html>"};
        reply.stallMs = stallMs;
        auto server = std::make_unique<LocalTlsServer>(cert, reply);
        setenv("SITREL_TELETEXT_SERVER", server->hostAndPort().c_str(), 1);
        return server;
    }

    // Runs the event loop for a while (a held key that comes back runs its
    // handler here).
    static void settle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    TestCertificate cert;
};

// The longest time between two ticks of a 10 ms timer while fn runs: the
// longest time the window did not answer.
qint64 longestPause(const std::function<void()>& fn)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(10);
    fn();
    ticker.stop();
    return std::max(longest, clock.elapsed() - last);
}

TEST_F(FetchBesideEventLoop, TheWindowAnswersWhileAPageIsAwaitedAndTheFailureIsToldOnce)
{
    for (const Fetch& f : fetches()) {
        SCOPED_TRACE(f.what);
        auto server = serveStalling(1200);
        f.window()->showModeless();
        QCoreApplication::processEvents();
        clearDialogLog();

        // Space on the button, twice over, while the page is awaited: a
        // player who thinks nothing happened.
        QPushButton* button = f.button();
        for (const int at : {300, 600})
            QTimer::singleShot(at, [button] {
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
            });
        QElapsedTimer took;
        took.start();
        const qint64 pause = longestPause([&] { QTest::mouseClick(button, Qt::LeftButton); });
        const qint64 tookMs = took.elapsed();
        std::printf("%s: the fetch took %lld ms, the longest pause %lld ms\n", f.what, static_cast<long long>(tookMs),
                    static_cast<long long>(pause));
        EXPECT_GE(tookMs, 1100) << "the fetch did not wait for the server";
        EXPECT_LT(pause, 400) << "the window froze while the page was awaited";

        const std::size_t requests = server->requests().size();
        settle(300);
        // The keys went with the failure: no second fetch, no second box.
        EXPECT_EQ(server->requests().size(), requests);
        EXPECT_EQ(shownTexts(), f.failureBox ? QStringList{QString::fromUtf8(f.failureBox)} : QStringList());
        if (f.told) {
            EXPECT_EQ(f.told(), QString::fromUtf8(f.failureText));
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        f.window()->closeForm();
        QCoreApplication::processEvents();
    }
}

TEST_F(FetchBesideEventLoop, AClickThatStopsAFetchSaysItStopped)
{
    for (const Fetch& f : fetches()) {
        SCOPED_TRACE(f.what);
        auto server = serveStalling(3000);
        f.window()->showModeless();
        QCoreApplication::processEvents();
        clearDialogLog();
        Form* window = f.window();
        QTimer::singleShot(300, [window] { QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5)); });
        QElapsedTimer took;
        took.start();
        QTest::mouseClick(f.button(), Qt::LeftButton);
        EXPECT_LT(took.elapsed(), 2500) << "the click did not stop the fetch";
        EXPECT_EQ(server->requests().size(), 1u);
        if (f.told) {
            EXPECT_EQ(f.told(), QString::fromUtf8(MsgFetchStopped));
            EXPECT_TRUE(shownTexts().isEmpty());
        } else {
            EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(MsgFetchStopped)});
        }
        f.window()->closeForm();
        QCoreApplication::processEvents();
    }
}

}  // namespace
