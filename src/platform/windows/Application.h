#pragma once
// The application object: its notify() is the program's default exception
// handler. An exception that escapes an event handler is shown in a plain box
// (caption "Sitrel för V5", OK) and the program goes on.
#include <QApplication>

#include <exception>

namespace sitrel::platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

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

// Work run once, before the next press or key of the player's is handled
// (the work given last; none after nullptr).
void beforeNextPlayerInput(void (*work)());

// Shows the text of an exception as the default handler does. Also for work
// outside event handlers whose errors must be reported the same way
// (e.g. a window's creation work at start-up).
void reportException(std::exception_ptr error);
void reportCurrentException();  // call inside a catch block

}  // namespace sitrel::platform
