#pragma once
// An HTTPS GET that nothing waits for: httpsGet runs on a thread of its own
// and the answer is handed to the window's thread through its event loop.
// For a check the player did not ask for (the version check at start-up),
// which must neither delay the start nor hold the player's input.
#include "platform/http/Http.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace sitrel::platform {

class HttpInBackground : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const HttpResult&)>;

    // Starts the request at once. done runs on the window's thread from its
    // event loop, never in the middle of a build or a fetch that holds input
    // nor while a modal window of the program runs (it waits for their end),
    // and never after this object is gone.
    HttpInBackground(std::string hostAndPort, std::string path, std::vector<HttpHeader> headers, HttpLimits limits,
                     Done done, QObject* parent = nullptr);
    // Stops a request still under way (within milliseconds) and drops its answer.
    ~HttpInBackground() override;
    HttpInBackground(const HttpInBackground&) = delete;
    HttpInBackground& operator=(const HttpInBackground&) = delete;

    // Stops the request and drops its answer; done will not run. Safe to
    // call from done itself (then deleteLater the object).
    void cancel();

    // The answer has not been handed over yet.
    bool running() const { return m_running; }
    // The answer is here and waits to be handed over (or has been).
    bool answered() const { return m_answered; }

private:
    void deliver();

    Done m_done;
    HttpResult m_result;  // written by the worker before it posts the delivery
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    bool m_running = true;
    std::thread m_worker;
};

}  // namespace sitrel::platform
