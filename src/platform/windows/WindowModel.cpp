#include "platform/windows/WindowModel.h"

#include "platform/windows/Application.h"
#include "platform/windows/Desktop.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace sitrel::platform {

namespace {
// How far a box may lie from the middle of its window and count as placed there.
constexpr int PlacedNear = 64;

bool inSight(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

// A window whose stay-on-top setting is the program's to step down: no
// tool tip, menu or window the window manager does not handle.
bool staysOnTop(const QWidget* w)
{
    const QWindow* native = w->windowHandle();
    const Qt::WindowFlags flags = native ? native->flags() : w->windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint) && !flags.testFlag(Qt::X11BypassWindowManagerHint) &&
           w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
}
}  // namespace

WindowModel& WindowModel::instance()
{
    static WindowModel* model = new WindowModel;  // lives as long as the program
    return *model;
}

void WindowModel::install(Forms forms)
{
    if (!m_forms.isForm)
        m_forms = std::move(forms);
    if (m_installed || !qApp)
        return;
    m_installed = true;
    qApp->installEventFilter(this);
}

QWidget* WindowModel::openerOf(const QWidget* form) const
{
    for (const Opened& o : m_openers)
        if (o.form == form)
            return o.by;
    return nullptr;
}

QWidget* WindowModel::keeperOf(const QWidget* form) const
{
    QWidget* by = openerOf(form);
    if (inSight(by))
        return by;
    return m_forms.ownerOf ? m_forms.ownerOf(form) : nullptr;
}

void WindowModel::openedFrom(QWidget* form, QWidget* by)
{
    // No chain of openers from `by` comes back to the form: it is opened
    // only while hidden, and a window hidden drops every record that names
    // it as an opener (keeperHidden).
    std::erase_if(m_openers, [form](const Opened& o) { return o.form.isNull() || o.form == form; });
    if (by)
        m_openers.push_back({form, by});
}

void WindowModel::opening(QWidget* form)
{
    if (QWidget* keeper = keeperOf(form))
        desktop().keepAbove(form, keeper);
}

void WindowModel::used(QWidget* form)
{
    std::erase_if(m_used, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
    m_used.emplace_back(form);
}

void WindowModel::activating(QWidget* form)
{
    m_activating = form;
    m_pressesAtActivating = playerPresses();
}

void WindowModel::forget(QWidget* form)
{
    std::erase_if(m_openers, [form](const Opened& o) { return o.form == form || o.by == form; });
    std::erase_if(m_used, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
}

std::vector<QWidget*> WindowModel::boxes() const
{
    std::vector<QWidget*> running;
    for (const QPointer<QWidget>& b : m_boxes)
        if (b && b->isVisible())
            running.push_back(b);
    return running;
}

QWidget* WindowModel::boxOpener(const QWidget* box) const
{
    std::vector<QWidget*> running = boxes();
    std::erase(running, box);
    if (!running.empty())
        return running.back();
    // The window the player works in (not a box just gone).
    if (QWidget* active = QApplication::activeWindow(); inSight(active) && !active->isModal() && active != box)
        return active;
    QWidget* form = m_forms.activeForm ? m_forms.activeForm() : nullptr;
    return form && form != box && form->isVisible() ? form : nullptr;
}

bool WindowModel::programHasTheKeyboard() const
{
    return desktop().programHasTheKeyboard() || (m_keyboardComingBack && handlingPlayerInput());
}

bool WindowModel::raisesOnActivation(const QWidget* window) const
{
    const QWidget* to = m_keyboardGoingTo;
    if (to && to != window && playerPresses() == m_pressesAtHandOver && inSight(to) && desktop().onTheScreen(to))
        return false;
    // Windows kept anew (mapped again by the program, or brought back from
    // the task bar with their new keeper) may not yet be where the window
    // manager puts them: until the player's next press, such a window is
    // raised on its activation, and any window while those mapped again are
    // not yet in sight; the order the desktop tells is not yet the one to go
    // by.
    if (playerPresses() == m_pressesAtRemap) {
        if (std::find(m_remapped.begin(), m_remapped.end(), window) != m_remapped.end())
            return true;
        if (std::any_of(m_remappedUnseen.begin(), m_remappedUnseen.end(),
                        [](const QPointer<QWidget>& w) { return w && w->isVisible() && !w->isMinimized(); }))
            return true;
    }
    return covered(window);
}

bool WindowModel::keeps(const QWidget* keeper, const QWidget* window) const
{
    // A kept window's keeper, or the window it was made for.
    const auto next = [this](const QWidget* w) -> const QWidget* {
        if (isForm(w))
            return keeperOf(w);
        return w->parentWidget() ? w->parentWidget()->window() : nullptr;
    };
    int depth = 0;
    for (const QWidget* w = next(window); w && depth < 64; w = next(w), ++depth)
        if (w == keeper)
            return true;
    return false;
}

bool WindowModel::covered(const QWidget* window) const
{
    const std::optional<std::vector<const QWidget*>> over = desktop().windowsOver(window);
    if (!over)
        return true;
    return std::any_of(over->begin(), over->end(),
                       [&](const QWidget* w) { return !w || !(w->isModal() || staysOnTop(w) || keeps(window, w)); });
}

bool WindowModel::blocked(const QWidget* window) const
{
    const std::vector<QWidget*> running = boxes();
    if (running.empty())
        return false;
    // A window made for the innermost box (its child) is used beside it.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == running.back())
            return false;
    return true;
}

bool WindowModel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        const auto* window = static_cast<QWindow*>(watched);
        if (window->isExposed()) {
            std::erase_if(m_remappedUnseen,
                          [window](const QPointer<QWidget>& w) { return w.isNull() || w->windowHandle() == window; });
            for (const QPointer<QWidget>& f : m_keptWhileDown)
                if (f && f->windowHandle() == window) {
                    QTimer::singleShot(0, f, [this, f = f.data(), presses = playerPresses()] { cameBack(f, presses); });
                    break;
                }
        }
        placeBox(window);
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped: what the window manager reads
        // at the mapping is set here.
        if (event->spontaneous())
            break;
        if (w->isModal())
            boxOpening(w);
        else if (!boxes().empty())
            stepDown(w, false);
        break;
    case QEvent::Hide:
        if (event->spontaneous())
            break;
        if (std::find(m_boxes.begin(), m_boxes.end(), w) != m_boxes.end()) {
            boxClosing(w);
        } else {
            // A window closed hands the keyboard on anew.
            m_keyboardGoingTo = nullptr;
            keeperHidden(w);
        }
        break;
    case QEvent::WindowActivate:
        if (w == m_keyboardGoingTo && playerPresses() == m_pressesAtHandOver) {
            if (desktop().hasTheKeyboard(w) || m_askedAgain || !desktop().programHasTheKeyboard()) {
                m_keyboardGoingTo = nullptr;
            } else {
                // Handed on to another window of the program meanwhile (a
                // window manager's own choice as the box went, xfwm4's):
                // asked for once more.
                m_askedAgain = true;
                desktop().giveTheKeyboard(w);
            }
        }
        m_hadTheKeyboard = w;
        m_keyboardComingBack = false;
        if (w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && blocked(w))
            desktop().giveTheKeyboard(boxes().back());
        break;
    case QEvent::WindowDeactivate:
        // Gone to another program (not a box of the program's that closes).
        if (m_hadTheKeyboard == w && !desktop().programHasTheKeyboard())
            m_hadTheKeyboard = nullptr;
        break;
    case QEvent::WindowStateChange:
        // Minimised since: what the program asked for then is done with.
        if (w == m_activating && w->isMinimized())
            m_activating = nullptr;
        if (w->isModal() && w->isMinimized()) {
            // Brought back once the window manager's change has been taken
            // in; with the keyboard where the box had it (the player pressed
            // its minimise button), which the window manager gave to another
            // window or to none (kwin) as it minimised the box. A box
            // minimised while another program had the keyboard leaves it
            // there.
            const bool hadTheKeyboard = QApplication::activeWindow() == w;
            QTimer::singleShot(0, w, [w, hadTheKeyboard] {
                if (!w->isVisible() || !w->isModal() || !w->isMinimized())
                    return;
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                if (hadTheKeyboard && !desktop().hasTheKeyboard(w))
                    desktop().giveTheKeyboard(w);
            });
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowModel::stepDown(QWidget* window, bool raise)
{
    if (!window->isVisible() || !staysOnTop(window) ||
        std::find(m_steppedDown.begin(), m_steppedDown.end(), window) != m_steppedDown.end())
        return;
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->winId();
    desktop().setStaysOnTop(window, false);
    m_steppedDown.emplace_back(window);
    // Out of the top layer, the window manager puts it under the other
    // programs' windows: it stays over them where the program has the keyboard.
    if (raise && !window->isMinimized())
        window->raise();
}

void WindowModel::boxOpening(QWidget* box)
{
    std::erase_if(m_boxes, [box](const QPointer<QWidget>& b) { return b.isNull() || b == box || !b->isVisible(); });
    QWidget* outer = m_boxes.empty() ? nullptr : m_boxes.back().data();
    const bool programActive = programHasTheKeyboard();
    m_keyboardComingBack = false;
    m_keyboardGoingTo = nullptr;
    if (!outer) {
        m_boxOpener = boxOpener(box);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != box)
                stepDown(t, programActive);
    }
    stepDown(box, false);
    m_boxes.emplace_back(box);
    if (!isForm(box))
        m_unplaced.emplace_back(box);
    if (programActive)
        m_askedFor.emplace_back(box);
    desktop().keepAboveTheProgram(box, outer);
    if (!programActive)
        desktop().openWithoutTheKeyboard(box);
}

void WindowModel::boxClosing(QWidget* box)
{
    // Answered by the player, mostly: the keyboard stays in the program,
    // where the window manager would give it to whichever window had it
    // before (another program's too) or refuse the program's own request.
    const bool hadTheKeyboard = m_hadTheKeyboard == box || handlingPlayerInput();
    std::erase_if(m_boxes, [box](const QPointer<QWidget>& b) { return b.isNull() || b == box || !b->isVisible(); });
    desktop().boxClosed(box);
    // The keyboard is asked for once the window manager has let the box go:
    // a request before that may be undone by the window manager's own
    // handing on as the box went (xfwm4, to the window on top, another
    // program's too).
    if (!m_boxes.empty()) {
        if (hadTheKeyboard) {
            m_keyboardComingBack = true;
            desktop().afterLetGo(box, [outer = QPointer<QWidget>(m_boxes.back())] {
                if (outer && outer->isVisible() && QApplication::activeModalWidget() == outer)
                    desktop().giveTheKeyboard(outer);
            });
        }
        return;
    }
    for (const QPointer<QWidget>& p : m_steppedDown)
        if (p)
            desktop().setStaysOnTop(p, p->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_steppedDown.clear();
    // Windows brought back while it ran are mapped anew once the window
    // manager has let the box go, after the keyboard was handed on from it
    // (the hand-over's own wait ends at the same moment, and acts first).
    desktop().afterLetGo(box, [this, kept = std::vector<QPointer<QWidget>>(m_keptWhileDown)] {
        for (const QPointer<QWidget>& f : kept)
            if (f && inSight(f))
                QTimer::singleShot(0, f, [this, f = f.data(), presses = playerPresses()] { cameBack(f, presses); });
    });
    QWidget* opener = m_boxOpener;
    m_boxOpener = nullptr;
    if (!hadTheKeyboard)
        return;
    const auto usable = [box](const QWidget* o) {
        return o != box && inSight(o) && !o->isModal() && desktop().onTheScreen(o);
    };
    // The opener minimised or closed while the box ran: the window of the
    // program used last that is still in sight.
    for (auto it = m_used.rbegin(); !usable(opener) && it != m_used.rend(); ++it)
        opener = it->data();
    if (!usable(opener))
        return;
    m_keyboardComingBack = true;
    m_keyboardGoingTo = opener;
    m_pressesAtHandOver = playerPresses();
    m_askedAgain = false;
    desktop().afterLetGo(box, [this, opener = QPointer<QWidget>(opener), presses = playerPresses()] {
        // Not where the player went on meanwhile, or a box opened.
        if (!opener || !inSight(opener) || playerPresses() != presses || !boxes().empty())
            return;
        opener->raise();
        opener->activateWindow();
        desktop().giveTheKeyboard(opener);
    });
}

void WindowModel::giveTheBoxItsKeyboard(QWidget* box)
{
    // A box the player asked for has the keyboard as it comes into sight.
    const auto at = std::find(m_askedFor.begin(), m_askedFor.end(), box);
    if (at == m_askedFor.end())
        return;
    m_askedFor.erase(at);
    if (!desktop().hasTheKeyboard(box) && desktop().programHasTheKeyboard())
        desktop().giveTheKeyboard(box);
}

void WindowModel::placeBox(const QWindow* window)
{
    std::erase_if(m_askedFor, [](const QPointer<QWidget>& b) { return b.isNull() || !b->isVisible(); });
    for (const QPointer<QWidget>& b : std::vector<QPointer<QWidget>>(m_askedFor))
        if (b && isForm(b) && b->windowHandle() == window && window->isExposed())
            giveTheBoxItsKeyboard(b);
    std::erase_if(m_unplaced, [](const QPointer<QWidget>& b) { return b.isNull() || !b->isVisible(); });
    const auto at = std::find_if(m_unplaced.begin(), m_unplaced.end(),
                                 [window](const QPointer<QWidget>& b) { return b->windowHandle() == window; });
    // Not at an exposure of a box the desktop maps again (one opened while
    // another program has the keyboard is mapped twice).
    if (at == m_unplaced.end() || !window->isExposed() || !desktop().mappedForGood(*at))
        return;
    QWidget* box = *at;
    m_unplaced.erase(at);
    giveTheBoxItsKeyboard(box);
    // A window manager that places a window of the whole program by a rule
    // of its own (icewm: the screen's corner) leaves it far from the window
    // it belongs to: it moves over the middle of that one, as the toolkit
    // meant to place it, within the screen.
    QWidget* over = box->parentWidget() ? box->parentWidget()->window()
                    : m_forms.mainForm  ? m_forms.mainForm()
                                        : nullptr;
    if (!inSight(over))
        return;
    // A frame the window manager has made and not yet sized (kwin's, 1×1,
    // as the box is first in sight) tells nothing of the box's size: its own
    // area stands for it.
    QRect frame = box->frameGeometry();
    if (!frame.contains(box->geometry()))
        frame = box->geometry();
    const QPoint wanted = over->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
    if ((frame.topLeft() - wanted).manhattanLength() <= PlacedNear)
        return;
    const QRect area = box->screen() ? box->screen()->availableGeometry() : QRect(wanted, frame.size());
    box->move(std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
              std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
}

void WindowModel::remapping()
{
    // Windows mapped anew since the player's last press or key add up;
    // those before it are done with.
    if (playerPresses() != m_pressesAtRemap) {
        m_remapped.clear();
        m_remappedUnseen.clear();
    }
    m_pressesAtRemap = playerPresses();
}

void WindowModel::cameBack(QWidget* form, unsigned presses)
{
    const auto at = std::find(m_keptWhileDown.begin(), m_keptWhileDown.end(), form);
    if (at == m_keptWhileDown.end() || !form->isVisible() || form->isMinimized())
        return;
    // A window mapped anew while a box runs would come up over the box:
    // kept again when the last box closes.
    if (!boxes().empty())
        return;
    m_keptWhileDown.erase(at);
    // Kept anew while minimised: not every window manager reads the new
    // keeper of a window it holds minimised (icewm keeps the window under
    // the main window from then on, raised or not). Mapped again with it as
    // it comes back, with the keyboard where it was.
    QWidget* keeper = keeperOf(form);
    if (!keeper)
        return;
    // With the keyboard also where the program asked for it for the player
    // (the button that opens it pressed) and the window manager has not yet
    // given it: mapped anew, the window would not get it (icewm).
    const bool hadTheKeyboard =
        desktop().hasTheKeyboard(form) || (m_activating == form && m_pressesAtActivating == playerPresses());
    remapping();
    m_remapped.emplace_back(form);
    m_remappedUnseen.emplace_back(form);
    // A press of the player's taken in since the window came back (before
    // the window manager moved the keyboard to the window pressed) is the
    // player going on elsewhere: the window is mapped anew, its keyboard not
    // asked back.
    desktop().keepAboveAgain(form, keeper, [form, hadTheKeyboard, presses] {
        if (playerPresses() != presses || !desktop().programHasTheKeyboard())
            return;
        if (hadTheKeyboard) {
            desktop().giveTheKeyboard(form);
            return;
        }
        // Mapped anew, it comes up on top, and a window manager may give it
        // the keyboard (icewm): the window with the keyboard now goes back
        // above it, with the keyboard. That is the one that has it as the
        // window is mapped, not the one that had it as the window came back:
        // a box that closed meanwhile has handed the keyboard on to the
        // window it was opened from.
        QWidget* active = QApplication::activeWindow();
        if (inSight(active) && active != form && !active->isModal() && desktop().hasTheKeyboard(active)) {
            active->raise();
            desktop().giveTheKeyboard(active);
        }
    });
}

void WindowModel::keeperHidden(QWidget* keeper)
{
    std::vector<QWidget*> kept;
    for (const Opened& o : m_openers)
        if (o.by == keeper && o.form && o.form->isVisible())
            kept.push_back(o.form);
    std::erase_if(m_openers, [keeper](const Opened& o) { return o.form.isNull() || o.by == keeper; });
    // A window mapped again comes up on top: the window with the keyboard
    // then (the window manager may have given it on meanwhile, as the
    // keeper went) goes back above it, once the last of them is mapped.
    auto pending = std::make_shared<int>(0);
    for (QWidget* f : kept)
        if (f->isVisible() && !f->isMinimized() && keeperOf(f))
            ++*pending;
    auto keptNow = std::make_shared<std::vector<QPointer<QWidget>>>(kept.begin(), kept.end());
    for (QWidget* f : kept)
        if (QWidget* to = keeperOf(f))
            desktop().keepAboveAgain(f, to, [pending, keptNow] {
                if (--*pending != 0)
                    return;
                QWidget* active = QApplication::activeWindow();
                if (inSight(active) && !active->isModal() && desktop().hasTheKeyboard(active) &&
                    std::find(keptNow->begin(), keptNow->end(), active) == keptNow->end())
                    active->raise();
            });
    if (!kept.empty())
        remapping();
    std::erase_if(m_keptWhileDown, [](const QPointer<QWidget>& f) { return f.isNull() || !f->isVisible(); });
    for (QWidget* f : kept) {
        m_remapped.emplace_back(f);
        if (!f->isMinimized())
            m_remappedUnseen.emplace_back(f);
        else if (std::find(m_keptWhileDown.begin(), m_keptWhileDown.end(), f) == m_keptWhileDown.end())
            m_keptWhileDown.emplace_back(f);
    }
}

}  // namespace sitrel::platform
