// An answer nobody waits for never lands over a modal window of the program:
// the player is still answering that window's questions. It comes once the
// window is closed.
#include "platform/http/HttpInBackground.h"
#include "platform/http/LocalTlsServer.h"
#include "platform/windows/Form.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace sitrel::platform;
using sitrel::test::LocalTlsServer;
using sitrel::test::TestCertificate;

namespace {

// Runs the event loop until done says so; the deadline only catches a hang.
template <typename Done>
bool runUntil(Done done)
{
    const QDeadlineTimer ceiling(30000);
    while (!done() && !ceiling.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(HttpInBackgroundModal, TheAnswerWaitsWhileAModalWindowRuns)
{
    const TestCertificate cert = TestCertificate::make(sitrel::test::testTempDir(), "modal", "IP:127.0.0.1");
    setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
    LocalTlsServer server(cert, {200, "text/plain", "svar"});

    Form main(QStringLiteral("TV65x"), 400, 300);
    Form::setMainForm(&main);
    main.show();
    Form dialog(QStringLiteral("TDlg"), 200, 100);

    int calls = 0;
    bool whileModal = false;
    std::unique_ptr<HttpInBackground> get;
    bool answeredInTheModalLoop = false;
    bool heldInTheModalLoop = false;
    QTimer::singleShot(0, &dialog, [&] {
        whileModal = dialog.isModalShowing();
        get = std::make_unique<HttpInBackground>(server.hostAndPort(), "/svar.txt", std::vector<HttpHeader>{},
                                                 HttpLimits{}, [&](const HttpResult&) { ++calls; });
        answeredInTheModalLoop = runUntil([&] { return get->answered(); });
        // The delivery was posted before the answer was marked: it has tried.
        QCoreApplication::processEvents();
        heldInTheModalLoop = get->running() && calls == 0;
        dialog.closeForm();
    });
    dialog.showModal();
    ASSERT_TRUE(whileModal);
    ASSERT_TRUE(answeredInTheModalLoop);
    EXPECT_TRUE(heldInTheModalLoop);
    EXPECT_TRUE(runUntil([&] { return !get->running(); }));
    EXPECT_EQ(calls, 1);
    Form::setMainForm(nullptr);
}

}  // namespace
