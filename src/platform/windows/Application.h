#pragma once
// The application object: its notify() is the program's default exception
// handler. An exception that escapes an event handler is shown in a plain box
// (caption "Sitrel för V5", OK) and the program goes on. It counts the
// player's presses and keys as it delivers them (PlayerInput.h).
#include <QApplication>

#include <exception>

namespace sitrel::platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the text of an exception as the default handler does. Also for work
// outside event handlers whose errors must be reported the same way
// (e.g. a window's creation work at start-up).
void reportException(std::exception_ptr error);
void reportCurrentException();  // call inside a catch block

}  // namespace sitrel::platform
