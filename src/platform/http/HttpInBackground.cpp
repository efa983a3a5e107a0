#include "platform/http/HttpInBackground.h"

#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

namespace sitrel::platform {

namespace {

// How long a delivery waits before it looks again while it is held.
constexpr int HeldRetryMs = 50;

// The answer comes between the player's steps: not in the middle of a build
// or a fetch that holds input, nor over a modal window of the program, whose
// questions the player is still answering.
bool mustWait()
{
    if (inputHeld())
        return true;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

}  // namespace

HttpInBackground::HttpInBackground(std::string hostAndPort, std::string path, std::vector<HttpHeader> headers,
                                   HttpLimits limits, Done done, QObject* parent)
    : QObject(parent), m_done(std::move(done))
{
    m_worker = std::thread(
        [this, hostAndPort = std::move(hostAndPort), path = std::move(path), headers = std::move(headers), limits] {
            // The poll only looks at the stop flag: this thread has no events.
            m_result = httpsGet(hostAndPort, path, headers, limits, [this] { return m_stop.load(); });
            if (!m_stop) {
                QMetaObject::invokeMethod(this, &HttpInBackground::deliver, Qt::QueuedConnection);
                // Set after the delivery is posted: whoever sees it and then
                // lets the event loop run has let the delivery try.
                m_answered = true;
            }
        });
}

HttpInBackground::~HttpInBackground()
{
    // A delivery posted meanwhile goes with this object.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void HttpInBackground::cancel()
{
    m_stop = true;
    m_running = false;
}

void HttpInBackground::deliver()
{
    if (!m_running)
        return;
    if (mustWait()) {
        QTimer::singleShot(HeldRetryMs, this, &HttpInBackground::deliver);
        return;
    }
    m_running = false;
    if (m_worker.joinable())
        m_worker.join();
    if (m_done)
        guarded(m_done)(m_result);
}

}  // namespace sitrel::platform
