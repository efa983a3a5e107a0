#pragma once
// Looks at every modal window (a message box, a file, font or printer
// dialog, a modal form) that the program opens while the watch stands: once
// the window manager shows it (and gives it the keyboard, unless told that
// it need not), the window's own event loop calls `whileOpen` with it; then
// the window is closed, as Escape closes it, unless `whileOpen` closed it,
// so that the call that opened it goes on. Every box is mapped without the
// modal state (the window manager would take it as a window of the whole
// program's: kwin minimises and brings back every window with it, xfwm4
// gives it the keyboard whatever its user time): the watch asserts it of
// the state the window manager reads as it takes the box (held still from
// the box's show until the program's show has ended, so that it reads the
// box's hints only after the watch has), and of the state it shows once
// the box is in sight, where its own rule marks no box modal (icewm marks
// every window of a program's whole group so, asked or not:
// WmCapabilities::marksAWindowOfTheWholeGroupModal).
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
#include <memory>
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
    ~ModalWatch() override
    {
        qApp->removeEventFilter(this);
        m_held.reset();
    }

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
        // Not yet mapped: the window manager reads nothing of it until the
        // watch has looked.
        if (!m_held) {
            m_held = std::make_unique<WindowManagerHeld>();
            EXPECT_TRUE(m_held->held()) << "the window manager is not held still";
        }
        m_unread.emplace_back(w);
        // The window's own loop starts right after it is shown; the program's
        // show has ended at the next round of events (its own wait for the
        // end of the show, if any, was asked for after this one).
        QPointer<QWidget> box(w);
        QTimer::singleShot(0, this, [this, box] { QTimer::singleShot(0, this, [this, box] { handle(box); }); });
        return false;
    }

private:
    void handle(const QPointer<QWidget>& box)
    {
        // The state the window manager takes each box shown meanwhile with,
        // as the program asks for it: read at the first look, and the window
        // manager let on.
        if (m_held) {
            for (const QPointer<QWidget>& b : m_unread)
                if (b && b->isVisible() && m_view.state(xid(b)).modal)
                    m_askedModal.emplace_back(b);
            m_unread.clear();
            m_held.reset();
        }
        if (!box)
            return;
        const bool askedModal = std::find(m_askedModal.begin(), m_askedModal.end(), box) != m_askedModal.end();
        std::erase_if(m_askedModal, [&](const QPointer<QWidget>& p) { return p.isNull() || p == box; });
        m_seen.push_back((box->windowTitle().isEmpty() ? box->objectName() : box->windowTitle()).toStdString());
        EXPECT_FALSE(askedModal) << "the box " << m_seen.back() << " is mapped asking for the modal state";
        // Shown by the window manager and given the focus.
        m_view.waitUntil([&] {
            return box && box->isVisible() && m_view.state(xid(box)).managed &&
                   (m_until == Until::Shown || m_view.activeWindow() == xid(box));
        });
        if (box && box->isVisible()) {
            const WmState shown = m_view.state(xid(box));
            EXPECT_FALSE(shown.modal && !(shown.ofTheGroup && capabilities().marksAWindowOfTheWholeGroupModal))
                << "the box " << m_seen.back() << " is shown with the modal state\n"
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
    std::vector<QPointer<QWidget>> m_open;        // the windows being looked at
    std::unique_ptr<WindowManagerHeld> m_held;    // from a box's show until it is looked at
    std::vector<QPointer<QWidget>> m_unread;      // boxes shown while it is held
    std::vector<QPointer<QWidget>> m_askedModal;  // boxes mapped asking for the modal state
};

}  // namespace sitrel::test
