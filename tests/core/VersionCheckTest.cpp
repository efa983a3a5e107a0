#include "platform/http/HttpInBackground.h"
#include "platform/http/LocalTlsServer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/Versionskoll.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::platform;
using sitrel::test::LocalTlsServer;
using sitrel::test::TestCertificate;

namespace {

// The answer of a check comes through the event loop: runs it until the
// check has handled its answer (or far past every time limit of the check).
void waitForTheCheck()
{
    ASSERT_TRUE(sitrel::test::runEventsUntil([] { return !versionCheckRunning(); }));
}

// Counts the times an answer that came from the network was offered to the
// window's thread (a queued call to a background request).
class AnswerOffers : public QObject {
public:
    AnswerOffers() { QCoreApplication::instance()->installEventFilter(this); }
    ~AnswerOffers() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && qobject_cast<HttpInBackground*>(receiver))
            ++count;
        return false;
    }
};

// A main window with just the label the check shows on failure.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTestMode(true);
        clearDialogLog();
        dir = sitrel::test::testTempDir();
        cert = TestCertificate::make(dir, "versionserver", "IP:127.0.0.1");
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
        main = std::make_unique<Form>(QStringLiteral("TV65x"), 200, 100);
        label = new Label(main.get(), QStringLiteral("LabelVersionskoll"), 0, 0, 200, 20,
                          QStringLiteral("Kunde inte kontrollera om det finns en nyare version."));
        label->setVisible(false);
        main->show();
        Form::setMainForm(main.get());
        VersionskollAntal = 0;
    }
    void TearDown() override { Form::setMainForm(nullptr); }

    void serveAndCheck(LocalTlsServer& server)
    {
        setenv("SITREL_VERSION_SERVER", server.hostAndPort().c_str(), 1);
        Versionskoll();
        waitForTheCheck();
    }

    std::string dir;
    TestCertificate cert;
    std::unique_ptr<Form> main;
    Label* label = nullptr;
};

TEST_F(VersionCheck, AnswerIsShownUnlessTheVersionStandsFromTheFourthCharacter)
{
    struct Case {
        const char* body;
        bool shown;
    };
    const Case cases[] = {
        {"Senaste versionen är 20.2", false},
        {"abc20.2", false},  // position 4
        {"ab20.2", true},    // position 3
        {"20.2 är senaste", true},
        {"Version 21.0 finns nu på webbplatsen.", true},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LocalTlsServer server(cert, {200, "text/plain; charset=utf-8", c.body});
        VersionskollAntal = 0;
        label->setVisible(true);  // every check starts by hiding it
        clearDialogLog();
        serveAndCheck(server);

        EXPECT_FALSE(label->isVisible());
        EXPECT_EQ(VersionskollAntal, 1);
        if (c.shown) {
            ASSERT_EQ(dialogLog().size(), 1u);
            EXPECT_EQ(dialogLog()[0].kind, DialogKind::Plain);
            EXPECT_EQ(dialogLog()[0].text, qs(c.body));
        } else {
            EXPECT_TRUE(dialogLog().empty());
        }
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].rfind("GET /SenasteV5.txt HTTP/1.1\r\n", 0), 0u);
        EXPECT_NE(requests[0].find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
    }
}

TEST_F(VersionCheck, OnlyTheFirstSuccessfulCheckShowsAMessage)
{
    LocalTlsServer server(cert, {200, "text/plain", "Ny version finns!"});
    serveAndCheck(server);
    serveAndCheck(server);
    EXPECT_EQ(VersionskollAntal, 2);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ny version finns!")});
}

TEST_F(VersionCheck, FailuresShowTheLabelAndNoBox)
{
    const auto stranger = TestCertificate::make(dir, "stranger", "IP:127.0.0.1");
    LocalTlsServer error500(cert, {500, "text/plain", "Serverfel"});
    LocalTlsServer untrusted(stranger, {200, "text/plain", "Ny version"});
    for (const std::string& where : {error500.hostAndPort(), untrusted.hostAndPort(), std::string("127.0.0.1:9")}) {
        SCOPED_TRACE(where);
        setenv("SITREL_VERSION_SERVER", where.c_str(), 1);
        label->setVisible(false);
        Versionskoll();
        waitForTheCheck();
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(VersionskollAntal, 0);
        EXPECT_TRUE(dialogLog().empty());
    }
}

TEST_F(VersionCheck, ALongAnswerIsShownCutAndALargerOneNotAtAll)
{
    // Within the body limit: shown, cut to 200 characters, line ends as blanks.
    std::string lang = "Ny version!\r\n";
    while (lang.size() < VersionAnswerMaxBytes)
        lang += "Läs mer på webbplatsen. ";
    lang.resize(VersionAnswerMaxBytes);
    {
        LocalTlsServer server(cert, {200, "text/plain; charset=utf-8", lang});
        serveAndCheck(server);
        ASSERT_EQ(shownTexts().size(), 1);
        const QString shown = shownTexts()[0];
        EXPECT_EQ(shown.size(), 201);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Ny version!  Läs mer"))) << toStd(shown);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026")));
        EXPECT_FALSE(label->isVisible());
    }
    // One byte over the limit: no answer, the label and no box.
    VersionskollAntal = 0;
    clearDialogLog();
    LocalTlsServer server(cert, {200, "text/plain; charset=utf-8", lang + "x"});
    serveAndCheck(server);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(dialogLog().empty());
    EXPECT_EQ(VersionskollAntal, 0);
}

TEST(VersionCheckAtStart, TheMainWindowsShowRunsTheCheck)
{
    setTestMode(true);
    clearDialogLog();
    const auto cert = TestCertificate::make(sitrel::test::testTempDir(), "startserver", "IP:127.0.0.1");
    setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
    LocalTlsServer server(cert, {200, "text/plain", "Version 21.0 finns."});
    setenv("SITREL_VERSION_SERVER", server.hostAndPort().c_str(), 1);
    startProgram();
    waitForTheCheck();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(V65x->LabelVersionskoll->isVisible());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Version 21.0 finns.")});
    EXPECT_EQ(VersionskollAntal, 1);
}

TEST(VersionCheckAtStart, NoServerShowsTheLabelAndTheProgramStarts)
{
    setTestMode(true);
    clearDialogLog();
    startProgram();  // the test environment points the check at a closed port
    waitForTheCheck();
    EXPECT_TRUE(V65x->isVisible());
    EXPECT_TRUE(V65x->LabelVersionskoll->isVisible());
    EXPECT_TRUE(shownTexts().isEmpty());
}

// A server that takes the request and then says nothing until the test lets
// it answer (a network that swallows packets looks the same to the program):
// the start does not wait for it, the window goes on answering while the
// check waits, and the answer is shown when it comes. Ordered by events: the
// server answers only once the window has handled a run of timer events
// with the request taken, which a start or a window that waited for the
// server could never let happen.
TEST(VersionCheckAtStart, AStallingServerNeitherDelaysTheStartNorFreezesTheWindow)
{
    setTestMode(true);
    clearDialogLog();
    const auto cert = TestCertificate::make(sitrel::test::testTempDir(), "stallserver", "IP:127.0.0.1");
    setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
    LocalTlsServer::Reply reply{200, "text/plain", "Version 21.0 finns."};
    reply.stallMs = LocalTlsServer::UntilReleased;
    LocalTlsServer server(cert, reply);
    setenv("SITREL_VERSION_SERVER", server.hostAndPort().c_str(), 1);

    QElapsedTimer clock;
    clock.start();
    startProgram();
    const qint64 startMs = clock.elapsed();
    EXPECT_TRUE(versionCheckRunning()) << "the start waited for the server";
    EXPECT_TRUE(V65x->isVisible());
    EXPECT_FALSE(V65x->LabelVersionskoll->isVisible());
    EXPECT_TRUE(shownTexts().isEmpty());

    // Timer events handled while the server holds the request: the window
    // answers. The longest time between two of them is printed as a figure.
    constexpr int TicksWhileHeld = 10;
    int ticksWhileHeld = 0;
    bool shownBeforeTheAnswer = false;
    qint64 lastTick = clock.elapsed();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        if (ticksWhileHeld >= TicksWhileHeld || server.requests().empty())
            return;
        shownBeforeTheAnswer = shownBeforeTheAnswer || !shownTexts().isEmpty();
        if (++ticksWhileHeld == TicksWhileHeld)
            server.release();
    });
    ticker.start(10);
    waitForTheCheck();
    ticker.stop();
    EXPECT_EQ(ticksWhileHeld, TicksWhileHeld) << "the window did not answer while the check waited";
    EXPECT_FALSE(shownBeforeTheAnswer) << "an answer came before the server gave it";
    std::printf("start-up %lld ms; longest time without an answer while the check waited %lld ms\n",
                static_cast<long long>(startMs), static_cast<long long>(longestGap));

    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Version 21.0 finns.")});
    EXPECT_FALSE(V65x->LabelVersionskoll->isVisible());
    EXPECT_EQ(VersionskollAntal, 1);
}

// An answer that comes while a fetch holds the player's input waits for its
// end: its box never opens in the middle of the work.
TEST_F(VersionCheck, AnAnswerWaitsForTheEndOfAFetchThatHoldsInput)
{
    LocalTlsServer server(cert, {200, "text/plain", "Ny version finns!"});
    setenv("SITREL_VERSION_SERVER", server.hostAndPort().c_str(), 1);
    {
        FetchHold holding;
        AnswerOffers offers;
        Versionskoll();
        // The answer arrives and is offered to the window, which holds it.
        ASSERT_TRUE(sitrel::test::runEventsUntil([&] { return offers.count > 0; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(versionCheckRunning());
        EXPECT_TRUE(dialogLog().empty());
        EXPECT_EQ(VersionskollAntal, 0);
    }
    waitForTheCheck();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ny version finns!")});
    EXPECT_EQ(VersionskollAntal, 1);
}

TEST(VersionCheckRule, PositionRule)
{
    EXPECT_TRUE(VersionskollVisarSvar(QStringLiteral("x20.")));
    EXPECT_FALSE(VersionskollVisarSvar(QStringLiteral("abc20.2")));
    EXPECT_TRUE(VersionskollVisarSvar(QStringLiteral("åä20.2")));       // characters count, not bytes
    EXPECT_TRUE(VersionskollVisarSvar(QStringLiteral("åä20.2 20.2")));  // the first occurrence counts
}

}  // namespace
