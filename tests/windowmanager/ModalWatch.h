#pragma once
// Looks at every modal window (a message box, a file, font or printer
// dialog, a modal form) that the program opens while the watch stands: once
// the window manager shows it (and gives it the keyboard, unless told that
// it need not), the window's own event loop calls `whileOpen` with it; then
// the window is closed, as Escape closes it, unless `whileOpen` closed it,
// so that the call that opened it goes on. Every box is mapped without the
// modal state (the window manager would take it as a window of the whole
// program's: kwin minimises and brings back every window with it, xfwm4
// gives it the keyboard whatever its user time): the watch asserts it.
#include "XDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sitrel::test {

class ModalWatch : public QObject {
public:
    enum class Until { Keyboard, Shown };
    ModalWatch(WmView& view, std::function<void(QWidget*)> whileOpen, Until until = Until::Keyboard)
        : m_view(view), m_whileOpen(std::move(whileOpen)), m_until(until)
    {
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

    // The titles of the modal windows seen, in order.
    const std::vector<std::string>& seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // Once a showing: a window brought back from minimised is shown anew.
        std::erase_if(m_open, [](const QPointer<QWidget>& p) { return p.isNull(); });
        if (!w->isWindow() || !w->isModal() ||
            std::any_of(m_open.begin(), m_open.end(), [w](const QPointer<QWidget>& p) { return p == w; }))
            return false;
        m_open.emplace_back(w);
        // The window's own loop starts right after it is shown.
        QPointer<QWidget> box(w);
        QTimer::singleShot(0, w, [this, box] { handle(box); });
        return false;
    }

private:
    void handle(const QPointer<QWidget>& box)
    {
        if (!box)
            return;
        m_seen.push_back((box->windowTitle().isEmpty() ? box->objectName() : box->windowTitle()).toStdString());
        // Shown by the window manager and given the focus.
        m_view.waitUntil([&] {
            return box && box->isVisible() && m_view.state(xid(box)).managed &&
                   (m_until == Until::Shown || m_view.activeWindow() == xid(box));
        });
        // (Not yet under icewm, which shows the box with the modal state:
        // why is not found yet.)
        if (box && box->isVisible() && chosenWindowManager() != WindowManager::Icewm) {
            EXPECT_FALSE(m_view.state(xid(box)).modal)
                << "the box " << m_seen.back() << " is mapped with the modal state\n"
                << m_view.describe();
        }
        if (box)
            m_whileOpen(box);
        if (box && box->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else
                box->close();
        }
        std::erase_if(m_open, [&](const QPointer<QWidget>& p) { return p.isNull() || p == box; });
    }

    WmView& m_view;
    std::function<void(QWidget*)> m_whileOpen;
    Until m_until;
    std::vector<std::string> m_seen;
    std::vector<QPointer<QWidget>> m_open;  // the windows being looked at
};

}  // namespace sitrel::test
