#pragma once
// Stop-on-click while a long build runs. A BuildGuard installs an
// application-wide filter: a left-button press asks to stop; every other input
// event is held back and re-posted when the build ends, so no other handler runs
// in the middle of a build; paint events go through. A window asked to close
// meanwhile stays open and is closed when the build ends. The wait cursor is
// shown.
#include "platform/windows/StopPoll.h"

#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace sitrel::platform {

class BuildGuard {
public:
    // closeStops: asking a window to close asks to stop as well (a fetch
    // from the network, which the player ends by closing its window).
    explicit BuildGuard(bool closeStops = false);
    ~BuildGuard();
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;
    bool stopRequested() const;
    // Forgets the input held so far: it was meant for the window as it was
    // before, and a box that follows must not take it. Windows asked to
    // close are still closed.
    void dropHeldInput();
};

// A fetch from the network under the hold of the long builds: the windows
// paint, a click or closing a window stops it (HttpResult::stopped), other
// input waits. A window given shows the caption meanwhile. Input held during
// the fetch reaches its windows only when end(true) is called (or the hold
// is simply left); a fetch that ends with a box or a failure calls
// end(false) first, so that nothing typed while waiting lands behind or in
// the box.
class FetchHold {
public:
    explicit FetchHold(QWidget* captionWindow = nullptr, const QString& caption = {});
    ~FetchHold();
    FetchHold(const FetchHold&) = delete;
    FetchHold& operator=(const FetchHold&) = delete;
    // Ends the hold (once; later calls do nothing).
    void end(bool replayInput);

private:
    std::optional<BuildGuard> m_guard;
    QPointer<QWidget> m_window;
    QString m_caption;
};

// Lets input through while a dialog the build itself shows is open (the user
// must be able to answer it); the hold resumes afterwards.
class InputHoldPause {
public:
    InputHoldPause();
    ~InputHoldPause();
    InputHoldPause(const InputHoldPause&) = delete;
    InputHoldPause& operator=(const InputHoldPause&) = delete;

private:
    bool m_paused = false;
};

// True once a stop was asked during the current build. Costs a flag test; the
// event queue is looked at only every few milliseconds.
bool pollStop();
// pollStop as the engine's PollFn.
PollFn stopPoll();

// Whether a build or a fetch holds input now (code that would show a box
// from the event loop waits until it ends).
bool inputHeld();

// A save that waits for another save's lock (platform/saves/SaveLock.h) waits
// under the hold of the long builds: the windows paint, a click stops the
// wait (the save is then refused as busy), other input waits and is dropped
// when the save is refused. The three wait hooks (platform/saves/SaveHooks.h),
// installed once by the application.
void saveWaitBegins();
bool saveWaitStep();
void saveWaitEnds(bool locked);

// ---- test seam ----
// The n-th call of pollStop from now answers stop (and later ones too, as after
// a real click); 0 turns this off.
void setStopAtPollForTests(int n);
// Calls of pollStop since the last setStopAtPollForTests.
int pollCountForTests();
// The next pollStop under a guard looks at the event queue whenever the last
// look was, so that a test need not wait out the few milliseconds between
// two looks.
void lookAtNextPollForTests();

}  // namespace sitrel::platform
