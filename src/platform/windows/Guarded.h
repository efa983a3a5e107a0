#pragma once
// Slots that let no exception out. Qt must not be unwound through: an error
// in a handler is shown in the program's error box (as the application's
// default handler shows it) and the program goes on.
#include "platform/windows/Application.h"

#include <QObject>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace sitrel::platform {

template <class F>
class Guarded {
public:
    explicit Guarded(F handler) : m_handler(std::move(handler)) {}

    // Callable with exactly the arguments the handler takes, so that Qt
    // passes a signal only as many arguments as the handler wants.
    template <class... Args>
    requires std::invocable<F&, Args...>
    void operator()(Args&&... args)
    {
        try {
            std::invoke(m_handler, std::forward<Args>(args)...);
        } catch (...) {
            reportCurrentException();
        }
    }

private:
    F m_handler;
};

// Wraps a handler for a connection.
template <class F>
Guarded<std::decay_t<F>> guarded(F&& handler)
{
    return Guarded<std::decay_t<F>>(std::forward<F>(handler));
}

// QObject::connect with the handler guarded; context ends the connection
// when it is destroyed.
template <class Sender, class Signal, class F>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, F&& handler)
{
    return QObject::connect(sender, signal, context, guarded(std::forward<F>(handler)));
}

}  // namespace sitrel::platform
