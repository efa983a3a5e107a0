#include "platform/HttpInBackground.h"

#include <QMetaObject>
#include <QTimer>

#include "platform/Guarded.h"
#include "platform/Poll.h"

namespace sitrel::platform {

namespace {

// How long a delivery waits before it looks again while input is held.
constexpr int kHeldRetryMs = 50;

}  // namespace

HttpInBackground::HttpInBackground(std::string hostAndPort, std::string path, std::vector<HttpHeader> headers,
                                   HttpLimits limits, Done done, QObject* parent)
    : QObject(parent), m_done(std::move(done))
{
    m_worker = std::thread(
        [this, hostAndPort = std::move(hostAndPort), path = std::move(path), headers = std::move(headers), limits] {
            // The poll only looks at the stop flag: this thread has no events.
            m_result = httpsGet(hostAndPort, path, headers, limits, [this] { return m_stop.load(); });
            if (!m_stop)
                QMetaObject::invokeMethod(this, &HttpInBackground::deliver, Qt::QueuedConnection);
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
    if (inputHeld()) {
        QTimer::singleShot(kHeldRetryMs, this, &HttpInBackground::deliver);
        return;
    }
    m_running = false;
    if (m_worker.joinable())
        m_worker.join();
    if (m_done)
        guarded(m_done)(m_result);
}

}  // namespace sitrel::platform
