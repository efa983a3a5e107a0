#pragma once
// Stop-on-click while a long build runs. A BuildGuard installs an
// application-wide filter: a left-button press asks to stop; every other input
// event is held back and re-posted when the build ends, so no other handler runs
// in the middle of a build; paint events go through. A window asked to close
// meanwhile stays open and is closed when the build ends. The wait cursor is
// shown.
#include "platform/StopPoll.h"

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

// ---- test seam ----
// The n-th call of pollStop from now answers stop (and later ones too, as after
// a real click); 0 turns this off.
void setStopAtPollForTests(int n);
// Calls of pollStop since the last setStopAtPollForTests.
int pollCountForTests();

}  // namespace sitrel::platform
