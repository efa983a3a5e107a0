// A request nothing waits for: the answer reaches the window's thread
// through its event loop, not in the middle of work that holds input, and
// a request given up ends at once without its answer.
#include "platform/HttpInBackground.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

#include "platform/LocalTlsServer.h"
#include "platform/Poll.h"
#include "support/TestSupport.h"

using namespace sitrel::platform;
using sitrel::test::LocalTlsServer;
using sitrel::test::TestCertificate;

namespace {

// Gives each test a certificate for 127.0.0.1. It is self-signed, so SITREL_CA_FILE has to name it
// before a request starts.
class HttpInBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = TestCertificate::make(sitrel::test::testTempDir(), "background", "IP:127.0.0.1");
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
    }

    // Runs the event loop until the request has handed over its answer.
    static void waitFor(const HttpInBackground& get, int ms)
    {
        // Gives up after ms without failing by itself, so callers must check afterwards whether
        // the answer came.
        QElapsedTimer t;
        t.start();
        while (get.running() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    TestCertificate cert;
};

TEST_F(HttpInBackgroundTest, TheAnswerComesThroughTheEventLoop)
{
    LocalTlsServer server(cert, {200, "text/plain; charset=utf-8", "svar åäö"});
    int calls = 0;
    HttpResult got;
    // The handler writes to calls and got by reference, so both are declared before the request
    // and outlive it.
    HttpInBackground get(server.hostAndPort(), "/fil.txt", {{"User-Agent", "test"}}, {}, [&](const HttpResult& r) {
        ++calls;
        got = r;
    });
    EXPECT_TRUE(get.running());
    EXPECT_EQ(calls, 0) << "the answer was handed over before the event loop ran";
    waitFor(get, 10000);
    EXPECT_FALSE(get.running());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "svar åäö");
}

// The request itself goes out while input is held; only the handing over of its answer is put off.
TEST_F(HttpInBackgroundTest, AnAnswerWaitsWhileInputIsHeld)
{
    LocalTlsServer server(cert, {200, "text/plain", "svar"});
    int calls = 0;
    HttpInBackground get(server.hostAndPort(), "/fil.txt", {}, {}, [&](const HttpResult&) { ++calls; });
    {
        // The event loop keeps turning for 1.5 seconds under the guard, time enough for the local
        // server to answer. The recorded request shows that the silence is not due to a request
        // that never left.
        BuildGuard holding;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(get.running());
    }
    // The guard is gone with its block, so the same answer is now delivered, once.
    waitFor(get, 5000);
    EXPECT_EQ(calls, 1);
}

// The server holds its reply for 5 seconds and giving up may take 1 second at most, so an
// implementation that waits for the reply cannot pass. Each round ends quickly all the same,
// because the server's destructor cuts the stall short.
TEST_F(HttpInBackgroundTest, ARequestGivenUpEndsAtOnceWithoutItsAnswer)
{
    struct Case {
        const char* what;
        bool cancelFirst;
    };
    for (const Case c : {Case{"destroyed", false}, Case{"cancelled, then destroyed", true}}) {
        SCOPED_TRACE(c.what);
        LocalTlsServer::Reply reply{200, "text/plain", "sent late"};
        reply.stallMs = 5000;
        LocalTlsServer server(cert, reply);
        int calls = 0;
        // Held by pointer so that the test can destroy the request while the server is still there
        // and stalling.
        auto get = std::make_unique<HttpInBackground>(server.hostAndPort(), "/fil.txt", std::vector<HttpHeader>{},
                                                      HttpLimits{}, [&](const HttpResult&) { ++calls; });
        // Wait until the server has read the request; otherwise it might be given up before it was
        // under way.
        QElapsedTimer t;
        t.start();
        while (server.requests().empty() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(server.requests().size(), 1u);
        // Only the giving up is timed, not the connecting before it.
        t.restart();
        // After cancel the request no longer counts as running, and destroying it must still work.
        if (c.cancelFirst) {
            get->cancel();
            EXPECT_FALSE(get->running());
        }
        get.reset();
        EXPECT_LT(t.elapsed(), 1000) << "giving up waited for the server";
        // An answer already queued for this thread would be delivered here and raise the count.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
