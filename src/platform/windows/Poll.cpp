/*
 * Keeps the windows painting while a long build, fetch or save wait runs on the window thread. The
 * outermost BuildGuard creates one InputHold, reached through g_hold, and installs it as the
 * application's event filter. The working code calls pollStop(), which now and then runs the event
 * loop; the filter then sees each event and sets the stop flag, stores the event or lets it pass.
 * When the last guard goes, the stored input is posted again and the windows asked to close are
 * closed. FetchHold and the save wait hooks are built on the same guard, so they nest with a
 * build.
 */
#include "platform/windows/Poll.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>
#include <vector>

namespace sitrel::platform {

namespace {

// How often the event queue is looked at while a build polls.
constexpr auto QueueInterval = std::chrono::milliseconds(5);

// The stop flag is set but not cleared here, so a stop asked under nested guards holds until the
// outermost one ends. Events outside the cases below, such as timers, still reach their handlers
// during a build; inputHeld() lets such code find out.
class InputHold : public QObject {
public:
    bool stop = false;
    bool closeStops = false;
    bool swallowLeftRelease = false;
    // In order of arrival, which is also the order of replay. The QPointer turns null if the
    // receiver is destroyed meanwhile.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
    // Windows asked to close meanwhile, closed afterwards.
    std::vector<QPointer<QWidget>> toClose;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                // The click that stops the build is used up, with its release.
                stop = true;
                swallowLeftRelease = true;
                return true;
            }
            hold(receiver, event);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // A left release whose press came before the hold finds the flag unset and is held
            // like other input, so the widget that took the press still gets its release.
            if (me->button() == Qt::LeftButton && swallowLeftRelease) {
                swallowLeftRelease = false;
                return true;
            }
            hold(receiver, event);
            return true;
        }
        case QEvent::Close:
            // The window stays open (an ignored close) and is closed once
            // the work ends, through its own close handling then.
            if (receiver->isWidgetType()) {
                event->ignore();
                toClose.emplace_back(static_cast<QWidget*>(receiver));
                if (closeStops)
                    stop = true;
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            hold(receiver, event);
            return true;
        case QEvent::MouseMove:
        case QEvent::HoverMove:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::Enter:
        case QEvent::Leave:
            // Pointer movement has no handler to hold back for; it is dropped.
            return isInputTarget(receiver);
        default:
            return false;
        }
    }

    static bool isInputTarget(QObject* o) { return o->isWidgetType() || o->isWindowType(); }

    void hold(QObject* receiver, QEvent* event)
    {
        // Only the first receiver of an event is kept: once held, it goes no further.
        held.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()));
    }

    // Posts the input first and the closes after it, so a window handles what was typed before it
    // closes. Receivers destroyed in the meantime are skipped. postEvent takes ownership of the
    // event, hence event.release().
    void release()
    {
        auto events = std::move(held);
        held.clear();
        for (auto& [receiver, event] : events)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        for (const QPointer<QWidget>& w : toClose)
            if (w)
                QMetaObject::invokeMethod(w.data(), &QWidget::close, Qt::QueuedConnection);
        toClose.clear();
    }
};

InputHold* g_hold = nullptr;
int g_guards = 0;
int g_stopAt = 0;
int g_pollCount = 0;
bool g_lookAtNextPoll = false;
std::chrono::steady_clock::time_point g_lastLook;

}  // namespace

// Only the first guard sets up the filter and cursor; an inner one can add closeStops but not take
// it away. With an outer false and an inner true, closing a window stops the work until the outer
// guard ends. Setting g_lastLook to now puts the first regular look at the queue at least 5 ms
// after the start.
BuildGuard::BuildGuard(bool closeStops)
{
    if (g_guards++ > 0) {
        g_hold->closeStops = g_hold->closeStops || closeStops;
        return;
    }
    g_hold = new InputHold;
    g_hold->closeStops = closeStops;
    g_lastLook = std::chrono::steady_clock::now();
    if (qApp) {
        qApp->installEventFilter(g_hold);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

BuildGuard::~BuildGuard()
{
    if (--g_guards > 0)
        return;
    InputHold* hold = g_hold;
    g_hold = nullptr;
    if (qApp) {
        // The filter must be gone before the held events are delivered, or it would catch them
        // again.
        qApp->removeEventFilter(hold);
        QApplication::restoreOverrideCursor();
    }
    hold->release();
    delete hold;
}

// The arrow is pushed on top of the guard's wait cursor, so popping it brings the wait cursor
// back. m_paused stays false without a hold, and the destructor then pops nothing.
InputHoldPause::InputHoldPause()
{
    if (g_hold && qApp) {
        qApp->removeEventFilter(g_hold);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_paused = true;
    }
}

InputHoldPause::~InputHoldPause()
{
    if (m_paused && g_hold && qApp) {
        QApplication::restoreOverrideCursor();
        qApp->installEventFilter(g_hold);
    }
}

bool BuildGuard::stopRequested() const { return g_hold && g_hold->stop; }

void BuildGuard::dropHeldInput()
{
    if (g_hold)
        g_hold->held.clear();
}

FetchHold::FetchHold(QWidget* captionWindow, const QString& caption) : m_window(captionWindow)
{
    m_guard.emplace(true);
    if (m_window) {
        m_caption = m_window->windowTitle();
        m_window->setWindowTitle(caption);
    }
}

FetchHold::~FetchHold() { end(true); }

void FetchHold::end(bool replayInput)
{
    if (!m_guard)
        return;
    // Before the reset, because ending the guard posts whatever is still held. The emptied m_guard
    // is also what makes the destructor's end(true) do nothing after an earlier end(false).
    if (!replayInput)
        m_guard->dropHeldInput();
    m_guard.reset();
    if (m_window)
        m_window->setWindowTitle(m_caption);
    m_window.clear();
}

bool inputHeld() { return g_hold != nullptr; }

namespace {

// The hold of the saves waiting for a lock (nested waits share it). Only
// the window thread's waits run the event loop.
BuildGuard* g_saveWaitHold = nullptr;
// Tested and changed only after onWindowThread() has said yes, so other threads don't touch it and
// it needs no lock.
int g_saveWaits = 0;

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void saveWaitBegins()
{
    if (onWindowThread() && g_saveWaits++ == 0)
        g_saveWaitHold = new BuildGuard;
}

bool saveWaitStep() { return onWindowThread() && g_saveWaitHold && pollStop(); }

void saveWaitEnds(bool locked)
{
    if (!onWindowThread() || g_saveWaits == 0 || --g_saveWaits > 0)
        return;
    // A refused save shows its box next: what was typed meanwhile must not
    // land behind or in it.
    if (!locked)
        g_saveWaitHold->dropHeldInput();
    delete g_saveWaitHold;
    g_saveWaitHold = nullptr;
}

// Without a guard this returns false and leaves the event queue alone, except where a test has set
// a stop. setStopAtPollForTests(3) lets two calls go the normal way and makes the third and later
// ones return true.
bool pollStop()
{
    ++g_pollCount;
    if (g_stopAt > 0 && g_pollCount >= g_stopAt) {
        if (g_hold)
            g_hold->stop = true;
        return true;
    }
    if (!g_hold)
        return false;
    if (g_hold->stop)
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (g_lookAtNextPoll || now - g_lastLook >= QueueInterval) {
        g_lookAtNextPoll = false;
        // Stamped before the events run, so that a poll made from a handler doesn't look again at
        // once, and after them, so that their own time doesn't count. A look from 0 to 8 ms makes
        // the next one due at 13 ms, not right away.
        g_lastLook = now;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        g_lastLook = std::chrono::steady_clock::now();
    }
    // Read afresh, since handlers have run in between.
    return g_hold && g_hold->stop;
}

PollFn stopPoll()
{
    return [] { return pollStop(); };
}

void setStopAtPollForTests(int n)
{
    g_stopAt = n;
    g_pollCount = 0;
}

int pollCountForTests() { return g_pollCount; }

void lookAtNextPollForTests() { g_lookAtNextPoll = true; }

}  // namespace sitrel::platform
