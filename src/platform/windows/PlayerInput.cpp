#include "platform/windows/PlayerInput.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace sitrel::platform {

namespace {
int g_playerInput = 0;            // presses and keys of the player's being handled, nested
unsigned g_playerPresses = 0;     // presses and keys of the player's taken in so far
QPointer<QWidget> g_inputWindow;  // the window of the press or key being handled

bool isPlayerInput(const QEvent* event)
{
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool handlingPlayerInput() { return g_playerInput > 0; }
unsigned playerPresses() { return g_playerPresses; }
QWidget* playerInputWindow() { return g_playerInput > 0 ? g_inputWindow.data() : nullptr; }

PlayerInputHandling::PlayerInputHandling(QObject* receiver, const QEvent* event)
    : m_input(isPlayerInput(event)), m_windowBefore(g_inputWindow)
{
    if (!m_input)
        return;
    ++g_playerInput;
    // The window the input is for, while it is handled.
    if (receiver->isWidgetType())
        g_inputWindow = static_cast<QWidget*>(receiver)->window();
    // A release ends the press it follows; it is no new input.
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::Shortcut)
        ++g_playerPresses;
}

PlayerInputHandling::~PlayerInputHandling()
{
    if (!m_input)
        return;
    g_inputWindow = m_windowBefore;
    --g_playerInput;
}

}  // namespace sitrel::platform
