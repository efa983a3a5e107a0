#pragma once
// The player's presses and keys as the program takes them in: whether one is
// being handled now, in which window, and how many have come so far. The
// application object counts them as it delivers them (Application.h); the
// window model reads them at its transitions (WindowModel.h): a press since
// a hand-over was asked for means the player went on.
#include <QPointer>
#include <QWidget>

class QEvent;
class QObject;

namespace sitrel::platform {

// Whether the program is handling a press or a key of the player's now
// (a window it opens is one the player asked for).
bool handlingPlayerInput();
// How many presses and keys of the player's the program has taken in (a
// release is not counted): what changes with the player's next input.
unsigned playerPresses();
// The window whose press or key of the player's is being handled, nullptr
// where none is (the window manager may not yet have told the toolkit that
// a window pressed is the active one).
QWidget* playerInputWindow();

// Counts the event for `receiver` while it is handled, where it is a press,
// a key or their release from the window system (a release ends its press;
// it is no new input).
class PlayerInputHandling {
public:
    PlayerInputHandling(QObject* receiver, const QEvent* event);
    ~PlayerInputHandling();
    PlayerInputHandling(const PlayerInputHandling&) = delete;
    PlayerInputHandling& operator=(const PlayerInputHandling&) = delete;

private:
    bool m_input;
    QPointer<QWidget> m_windowBefore;  // the window of the input around this one, given back after it
};

}  // namespace sitrel::platform
