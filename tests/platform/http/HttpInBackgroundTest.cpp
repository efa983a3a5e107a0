// A request nothing waits for: the answer reaches the window's thread
// through its event loop, not in the middle of work that holds input, and
// a request given up ends at once without its answer.
#include "platform/http/HttpInBackground.h"
#include "platform/http/LocalTlsServer.h"
#include "platform/windows/Poll.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace sitrel::platform;
using sitrel::test::LocalTlsServer;
using sitrel::test::TestCertificate;

namespace {

// Counts the times the request's answer was offered to the window's
// thread (the queued call that hands it over).
class AnswerOffers : public QObject {
public:
    explicit AnswerOffers(HttpInBackground& get) : m_get(get) { m_get.installEventFilter(this); }
    ~AnswerOffers() override { m_get.removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }

private:
    HttpInBackground& m_get;
};

class HttpInBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = TestCertificate::make(sitrel::test::testTempDir(), "background", "IP:127.0.0.1");
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
    }

    // Runs the event loop until the request has handed over its answer.
    static void waitFor(const HttpInBackground& get)
    {
        sitrel::test::runEventsUntil([&] { return !get.running(); });
    }

    TestCertificate cert;
};

TEST_F(HttpInBackgroundTest, TheAnswerComesThroughTheEventLoop)
{
    LocalTlsServer server(cert, {200, "text/plain; charset=utf-8", "svar åäö"});
    int calls = 0;
    HttpResult got;
    HttpInBackground get(server.hostAndPort(), "/fil.txt", {{"User-Agent", "test"}}, {}, [&](const HttpResult& r) {
        ++calls;
        got = r;
    });
    EXPECT_TRUE(get.running());
    EXPECT_EQ(calls, 0) << "the answer was handed over before the event loop ran";
    waitFor(get);
    EXPECT_FALSE(get.running());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "svar åäö");
}

TEST_F(HttpInBackgroundTest, AnAnswerWaitsWhileInputIsHeld)
{
    LocalTlsServer server(cert, {200, "text/plain", "svar"});
    int calls = 0;
    HttpInBackground get(server.hostAndPort(), "/fil.txt", {}, {}, [&](const HttpResult&) { ++calls; });
    {
        BuildGuard holding;
        // The answer is offered to this thread (a queued call), which holds it.
        AnswerOffers offers(get);
        ASSERT_TRUE(sitrel::test::runEventsUntil([&] { return offers.count > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(get.running());
    }
    waitFor(get);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpInBackgroundTest, ARequestGivenUpEndsAtOnceWithoutItsAnswer)
{
    struct Case {
        const char* what;
        bool cancelFirst;
    };
    for (const Case c : {Case{"destroyed", false}, Case{"cancelled, then destroyed", true}}) {
        SCOPED_TRACE(c.what);
        // The server answers only when it goes, and the request would wait
        // for it far longer than the ceiling below.
        LocalTlsServer::Reply reply{200, "text/plain", "sent late"};
        reply.stallMs = LocalTlsServer::UntilReleased;
        LocalTlsServer server(cert, reply);
        HttpLimits patient;
        patient.totalTimeoutMs = 2 * sitrel::test::HangCeilingMs;
        int calls = 0;
        auto get = std::make_unique<HttpInBackground>(server.hostAndPort(), "/fil.txt", std::vector<HttpHeader>{},
                                                      patient, [&](const HttpResult&) { ++calls; });
        ASSERT_TRUE(sitrel::test::runEventsUntil([&] { return !server.requests().empty(); }));
        QElapsedTimer t;
        t.start();
        if (c.cancelFirst) {
            get->cancel();
            EXPECT_FALSE(get->running());
        }
        get.reset();
        EXPECT_LT(t.elapsed(), sitrel::test::HangCeilingMs) << "giving up waited for the server";
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
