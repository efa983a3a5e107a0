#pragma once
// The hourglass while a step runs on the window's thread, restored however
// the step ends, by a return or an exception. Inside it, WaitCursor::Lifted
// shows the arrow while a dialog waits for the player, who then points and
// types.
#include <QApplication>

namespace sitrel::platform {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    class Lifted {
    public:
        Lifted() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Lifted() { QApplication::restoreOverrideCursor(); }
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;
    };
};

}  // namespace sitrel::platform
