#include "platform/windows/WindowModel.h"

#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/PlayerInput.h"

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
    std::vector<QPointer<QWidget>>& used = m_keyboard.used;
    std::erase_if(used, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
    used.emplace_back(form);
}

void WindowModel::forget(QWidget* form)
{
    std::erase_if(m_openers, [form](const Opened& o) { return o.form == form || o.by == form; });
    std::erase_if(m_keyboard.used, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
}

std::vector<QWidget*> WindowModel::boxes() const
{
    std::vector<QWidget*> running;
    for (const QPointer<QWidget>& b : m_boxes)
        if (b && b->isVisible())
            running.push_back(b);
    return running;
}

QWidget* WindowModel::windowWorkedIn(const QWidget* opening) const
{
    std::vector<QWidget*> running = boxes();
    std::erase(running, opening);
    if (!running.empty())
        return running.back();
    // Not a box just gone, nor a menu or tool tip.
    const auto worksIn = [opening](const QWidget* w) {
        return inSight(w) && !w->isModal() && w != opening && w->windowType() != Qt::Popup &&
               w->windowType() != Qt::ToolTip;
    };
    if (QWidget* pressed = playerInputWindow(); worksIn(pressed))
        return pressed;
    if (QWidget* active = QApplication::activeWindow(); worksIn(active))
        return active;
    if (QWidget* form = m_forms.activeForm ? m_forms.activeForm() : nullptr;
        form && form != opening && form->isVisible())
        return form;
    QWidget* main = m_forms.mainForm ? m_forms.mainForm() : nullptr;
    return main != opening ? main : nullptr;
}

QWidget* WindowModel::windowOfBox(const QWidget* box) const
{
    if (isForm(box))
        return m_forms.ownerOf ? m_forms.ownerOf(box) : nullptr;
    if (QWidget* parent = box->parentWidget())
        return parent->window();
    return m_keyboard.backTo;
}

void WindowModel::showingModeless(QWidget* form)
{
    // The window worked in opens it where it is another modeless window of
    // the program the player can use; a box or the window's owner leaves it
    // to its owner.
    QWidget* by = windowWorkedIn(form);
    if (!isForm(by) || by == (m_forms.ownerOf ? m_forms.ownerOf(form) : nullptr) || !by->isVisible() || by->isModal() ||
        blocked(by))
        by = nullptr;
    if (!form->isVisible())
        openedFrom(form, by);
    if (!form->isMinimized())
        return;
    std::vector<QWidget*> keepers;
    for (QWidget* k = keeperOf(form); k && keepers.size() < 16; k = isForm(k) ? keeperOf(k) : nullptr)
        keepers.push_back(k);
    for (auto it = keepers.rbegin(); it != keepers.rend(); ++it)
        if ((*it)->isMinimized())
            (*it)->setWindowState((*it)->windowState() & ~Qt::WindowMinimized);
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && boxes().empty())
        desktop().setStaysOnTop(form, true);
}

bool WindowModel::opensWithTheKeyboard() const
{
    return desktop().programHasTheKeyboard() || (m_keyboard.comingBack && handlingPlayerInput());
}

bool WindowModel::raisesOnActivation(const QWidget* window) const
{
    const QWidget* to = m_keyboard.handedTo;
    if (to && to != window && playerPresses() == m_keyboard.pressesAtHandOver && inSight(to) &&
        desktop().onTheScreen(to))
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
    // Only tells what happened; the transitions below decide.
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        exposed(static_cast<QWindow*>(watched));
        return false;
    }
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped: what the window manager reads
        // at the mapping is set here.
        if (!event->spontaneous())
            shown(w);
        break;
    case QEvent::Hide:
        if (!event->spontaneous())
            hidden(w);
        break;
    case QEvent::WindowActivate:
        activated(w);
        break;
    case QEvent::WindowDeactivate:
        deactivated(w);
        break;
    case QEvent::WindowStateChange:
        stateChanged(w);
        break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        blockedOrNot(w, event->type() == QEvent::WindowBlocked);
        break;
    default:
        break;
    }
    return false;
}

void WindowModel::exposed(const QWindow* window)
{
    if (window->isExposed()) {
        if (m_keyboard.shownNow && m_keyboard.shownNow->windowHandle() == window)
            m_keyboard.shownNow = nullptr;
        std::erase_if(m_remappedUnseen,
                      [window](const QPointer<QWidget>& w) { return w.isNull() || w->windowHandle() == window; });
        for (const QPointer<QWidget>& f : m_keptWhileDown)
            if (f && f->windowHandle() == window) {
                QTimer::singleShot(0, f, [this, f = f.data(), presses = playerPresses()] { cameBack(f, presses); });
                break;
            }
    }
    placeBox(window);
}

void WindowModel::shown(QWidget* window)
{
    if (window->isModal())
        boxOpening(window);
    else if (!boxes().empty())
        stepDown(window, false);
    if (!window->isModal() && isForm(window))
        m_keyboard.shownNow = window;
}

void WindowModel::hidden(QWidget* window)
{
    if (std::find(m_boxes.begin(), m_boxes.end(), window) != m_boxes.end()) {
        boxClosing(window);
    } else {
        // A window closed hands the keyboard on anew.
        m_keyboard.handedTo = nullptr;
        keeperHidden(window);
    }
}

void WindowModel::activated(QWidget* window)
{
    Keyboard& k = m_keyboard;
    if (window == k.handedTo && playerPresses() == k.pressesAtHandOver) {
        if (desktop().hasTheKeyboard(window) || k.askedAgain || !desktop().programHasTheKeyboard()) {
            k.handedTo = nullptr;
        } else {
            // Handed on to another window of the program meanwhile (a
            // window manager's own choice as the box went, xfwm4's):
            // asked for once more.
            k.askedAgain = true;
            desktop().giveTheKeyboard(window);
        }
    }
    k.lastWithIt = window;
    k.comingBack = false;
    if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip && blocked(window))
        desktop().giveTheKeyboard(boxes().back());
    if (!isForm(window) || !window->isVisible())
        return;
    // Used by the player: not a window a box keeps the player from.
    if (!blocked(window))
        used(window);
    // The window with the keyboard lies on top of the program's windows
    // (the window manager keeps the windows it keeps above it): also where
    // the window manager gave it the keyboard without raising it (when the
    // window that had it closed or was minimised). Only the window itself
    // is raised: a window manager may give the keyboard to any other
    // window the program raises. The toolkit may tell of an activation the
    // keyboard has already left: nothing is raised over the program that
    // has it now, nor over the window a box answered hands it to.
    if (desktop().hasTheKeyboard(window) && raisesOnActivation(window))
        window->raise();
}

void WindowModel::blockedOrNot(QWidget* window, bool blocked)
{
    // A window the toolkit's modality keeps the player from lies under the
    // box (the rule for boxes), pressed or not.
    if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
        desktop().blockedByABox(window, blocked);
}

void WindowModel::deactivated(QWidget* window)
{
    // Gone to another program (not a box of the program's that closes).
    if (m_keyboard.lastWithIt == window && !desktop().programHasTheKeyboard())
        m_keyboard.lastWithIt = nullptr;
}

void WindowModel::stateChanged(QWidget* window)
{
    // Minimised since: what the program asked for then is done with.
    if (window == m_keyboard.activating && window->isMinimized())
        m_keyboard.activating = nullptr;
    // Minimised with the keyboard (the toolkit tells of the keyboard's
    // going only after): it gets it back where the main window brings it
    // back with it (openbox minimises the whole program with any window of
    // it, and a task bar brings the program back by its main window).
    if (window->isMinimized() && !window->isModal() && isForm(window) &&
        (window == m_keyboard.lastWithIt || window == QApplication::activeWindow())) {
        m_keyboard.minimisedWithIt = window;
        m_keyboard.pressesAtMinimised = playerPresses();
    }
    // Looked at once the window manager's other changes of the same request
    // are taken in (it makes them together): only what it left is done here.
    if (!window->isModal() && isForm(window))
        QTimer::singleShot(0, window, [this, window, minimised = window->isMinimized()] {
            if (window->isMinimized() == minimised)
                minimisedOrBack(window);
        });
    if (!window->isModal() || !window->isMinimized())
        return;
    // A box minimised is brought back once the window manager's change has
    // been taken in; with the keyboard where the box had it (the player
    // pressed its minimise button), which the window manager gave to another
    // window or to none (kwin) as it minimised the box. A box minimised
    // while another program had the keyboard leaves it there.
    const bool wasActive = QApplication::activeWindow() == window;
    QTimer::singleShot(0, window, [window, wasActive] {
        if (!window->isVisible() || !window->isModal() || !window->isMinimized())
            return;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        if (wasActive && !desktop().hasTheKeyboard(window))
            desktop().giveTheKeyboard(window);
    });
}

void WindowModel::minimisedOrBack(QWidget* window)
{
    // Opened from the window, directly or through another: the windows it
    // keeps while it is in sight (once minimised, they count as kept by
    // their owners, so the opener's record is what tells), and those kept
    // by it as their owner, which have no record (every window the main
    // window keeps: xfwm4 leaves one that stays on top in sight as the main
    // window goes).
    QWidget* main = m_forms.mainForm ? m_forms.mainForm() : nullptr;
    const auto openedFromIt = [this, window, main](const QWidget* f) {
        const auto openedBy = [this, main](const QWidget* w) -> const QWidget* {
            if (QWidget* by = openerOf(w))
                return by;
            QWidget* owner = m_forms.ownerOf ? m_forms.ownerOf(w) : nullptr;
            return owner ? owner : (w != main ? main : nullptr);
        };
        int depth = 0;
        for (const QWidget* w = openedBy(f); w && depth < 64; w = openedBy(w), ++depth)
            if (w == window)
                return true;
        return false;
    };
    std::vector<QPointer<QWidget>> along;
    for (TookAlong& t : m_tookAlong)
        if (t.window == window)
            along = std::move(t.along);
    std::erase_if(m_tookAlong, [window](const TookAlong& t) { return t.window.isNull() || t.window == window; });
    if (window->isMinimized()) {
        // Those the window manager left in sight (xfwm4 a stay-on-top one)
        // are minimised as the player's own request would (the toolkit's
        // WM_CHANGE_STATE); one minimised before stays out of the list,
        // and so stays minimised when the window comes back.
        TookAlong took{window, {}};
        for (QWidget* f : QApplication::topLevelWidgets()) {
            if (f == window || !isForm(f) || f->isModal() || !f->isVisible() || f->isMinimized() || !openedFromIt(f))
                continue;
            took.along.emplace_back(f);
            if (desktop().onTheScreen(f))
                f->setWindowState(f->windowState() | Qt::WindowMinimized);
        }
        if (!took.along.empty())
            m_tookAlong.push_back(std::move(took));
        return;
    }
    // Back: what it took along comes back with it where the window manager
    // did not bring it back itself (mapped, as ICCCM brings back a
    // minimised window).
    for (const QPointer<QWidget>& f : along)
        if (f && f->isVisible() && f->isMinimized() && openedFromIt(f))
            f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    // The main window back, and with it the window minimised with the
    // keyboard (the player pressed nothing of the program's meanwhile): that
    // one gets the keyboard back, not the main window the task bar named.
    QWidget* had = m_keyboard.minimisedWithIt;
    const bool mainBack = main && window == main;
    if (mainBack)
        m_keyboard.minimisedWithIt = nullptr;
    if (mainBack && had && had != window && inSight(had) && playerPresses() == m_keyboard.pressesAtMinimised &&
        boxes().empty() && desktop().onTheScreen(had) && desktop().programHasTheKeyboard() &&
        !desktop().hasTheKeyboard(had))
        desktop().giveTheKeyboard(had);
}

void WindowModel::activate(QWidget* form)
{
    // Used from now on, also before the window manager tells it is active
    // (a window brought back from its minimised state is not shown anew);
    // mapped anew before the desktop made it active, it is given the
    // keyboard once mapped (cameBack).
    used(form);
    m_keyboard.activating = form;
    m_keyboard.pressesAtActivating = playerPresses();
    // A window shown now (hidden before) is left to the window manager,
    // which maps it on top and gives it the keyboard as it maps it (the
    // toolkit names the player's last input as its user time): a request
    // to activate it would reach the window manager only once it is mapped,
    // after a press of the player's elsewhere meanwhile, and xfwm4 takes a
    // request to activate or raise a window as one to bring back every
    // window kept with it, those the player minimised too.
    if (m_keyboard.shownNow == form) {
        m_keyboard.shownNow = nullptr;
        return;
    }
    form->raise();
    form->activateWindow();
}

void WindowModel::showBox(QWidget* box)
{
    box->show();
    // Opened while another program has the keyboard, the box leaves it
    // there (the desktop shows it asking for attention: boxOpening).
    if (box->isVisible() && m_keyboard.boxOpenedWithIt == box) {
        box->raise();
        box->activateWindow();
    }
}

QWidget* WindowModel::formAfterHidden(const QWidget* hidden, QWidget* before) const
{
    QWidget* next = before && before->isVisible() ? before : (m_forms.mainForm ? m_forms.mainForm() : nullptr);
    return next && next != hidden && next->isVisible() ? next : nullptr;
}

void WindowModel::activeFormHidden(QWidget* form)
{
    // While a box runs, the box keeps the keyboard; a window off the screen
    // given it would take it whenever it came back. A box the player
    // answered hands the keyboard back itself, once the window manager has
    // let it go (boxClosing): a request now, as the box goes, would be a
    // second one, and xfwm4 takes every request to activate a window as one
    // to bring back every window kept with it, those the player minimised
    // too.
    if (form->isModal() && m_keyboard.handedTo)
        return;
    QWidget* to = m_forms.activeForm ? m_forms.activeForm() : nullptr;
    if (to && to != form && to->isVisible() && boxes().empty() && desktop().onTheScreen(to))
        to->activateWindow();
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
    const bool programActive = opensWithTheKeyboard();
    m_keyboard.comingBack = false;
    m_keyboard.handedTo = nullptr;
    m_keyboard.handBackWaits = false;
    m_keyboard.boxOpenedWithIt = programActive ? box : nullptr;
    if (!outer) {
        m_keyboard.backTo = windowWorkedIn(box);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != box)
                stepDown(t, programActive);
    }
    stepDown(box, false);
    m_boxes.emplace_back(box);
    if (!isForm(box))
        m_unplaced.emplace_back(box);
    if (programActive)
        m_keyboard.askedFor.emplace_back(box);
    desktop().keepAboveTheProgram(box, outer, windowOfBox(box));
    if (!programActive)
        desktop().openWithoutTheKeyboard(box);
}

void WindowModel::boxClosing(QWidget* box)
{
    // Answered by the player, mostly: the keyboard stays in the program,
    // where the window manager would give it to whichever window had it
    // before (another program's too) or refuse the program's own request.
    const bool answeredByThePlayer = m_keyboard.lastWithIt == box || handlingPlayerInput();
    std::erase_if(m_boxes, [box](const QPointer<QWidget>& b) { return b.isNull() || b == box || !b->isVisible(); });
    desktop().boxClosed(box);
    // The keyboard is asked for once the window manager has let the box go:
    // a request before that may be undone by the window manager's own
    // handing on as the box went (xfwm4, to the window on top, another
    // program's too).
    if (!m_boxes.empty()) {
        if (answeredByThePlayer) {
            m_keyboard.comingBack = true;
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
    QWidget* opener = m_keyboard.backTo;
    m_keyboard.backTo = nullptr;
    if (!answeredByThePlayer)
        return;
    const auto usable = [box](const QWidget* o) {
        return o != box && inSight(o) && !o->isModal() && desktop().onTheScreen(o);
    };
    // The opener minimised or closed while the box ran: the window of the
    // program used last that is still in sight.
    for (auto it = m_keyboard.used.rbegin(); !usable(opener) && it != m_keyboard.used.rend(); ++it)
        opener = it->data();
    if (!usable(opener))
        return;
    m_keyboard.comingBack = true;
    m_keyboard.handedTo = opener;
    m_keyboard.pressesAtHandOver = playerPresses();
    m_keyboard.askedAgain = false;
    m_keyboard.handBackWaits = true;
    desktop().afterLetGo(box, [this, opener = QPointer<QWidget>(opener), presses = playerPresses()] {
        m_keyboard.handBackWaits = false;
        // Not where the player went on meanwhile, or a box opened.
        if (!opener || !inSight(opener) || playerPresses() != presses || !boxes().empty())
            return;
        opener->raise();
        // Where the window manager has given it the keyboard already as the
        // box went (xfwm4, to the window on top), nothing is asked: a
        // request to activate it would bring back the windows kept with it
        // that the player minimised (xfwm4 again).
        if (desktop().hasTheKeyboard(opener))
            return;
        opener->activateWindow();
        desktop().giveTheKeyboard(opener);
    });
}

void WindowModel::giveTheBoxItsKeyboard(QWidget* box)
{
    // A box the player asked for has the keyboard as it comes into sight.
    std::vector<QPointer<QWidget>>& askedFor = m_keyboard.askedFor;
    const auto at = std::find(askedFor.begin(), askedFor.end(), box);
    if (at == askedFor.end())
        return;
    askedFor.erase(at);
    if (!desktop().hasTheKeyboard(box) && desktop().programHasTheKeyboard())
        desktop().giveTheKeyboard(box);
}

void WindowModel::placeBox(const QWindow* window)
{
    std::erase_if(m_keyboard.askedFor, [](const QPointer<QWidget>& b) { return b.isNull() || !b->isVisible(); });
    for (const QPointer<QWidget>& b : std::vector<QPointer<QWidget>>(m_keyboard.askedFor))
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
    const auto frameOf = [this](const QWidget* w) { return m_forms.frameOf ? m_forms.frameOf(w) : w->frameGeometry(); };
    QRect frame = frameOf(box);
    if (!frame.contains(box->geometry()))
        frame = box->geometry();
    const QPoint wanted = frameOf(over).center() - QPoint(frame.width() / 2, frame.height() / 2);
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
    // kept again when the last box closes, once the window manager has let
    // the box go and the keyboard has been handed back from it (the window
    // may come into sight before, as the window manager hands it the
    // keyboard as the box goes: kwin).
    if (!boxes().empty() || m_keyboard.handBackWaits)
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
    // Not where a box answered hands the keyboard to another window: the
    // window manager may have given it to this one as the box went (icewm,
    // xfwm4).
    const bool handedElsewhere =
        m_keyboard.handedTo && m_keyboard.handedTo != form && m_keyboard.pressesAtHandOver == playerPresses();
    const bool takesItBack =
        !handedElsewhere && (desktop().hasTheKeyboard(form) ||
                             (m_keyboard.activating == form && m_keyboard.pressesAtActivating == playerPresses()));
    remapping();
    m_remapped.emplace_back(form);
    m_remappedUnseen.emplace_back(form);
    // A press of the player's taken in since the window came back (before
    // the window manager moved the keyboard to the window pressed) is the
    // player going on elsewhere: the window is mapped anew, its keyboard not
    // asked back.
    desktop().keepAboveAgain(form, keeper, [this, form, takesItBack, presses] {
        if (playerPresses() != presses || !desktop().programHasTheKeyboard())
            return;
        if (takesItBack) {
            desktop().giveTheKeyboard(form);
            return;
        }
        // Mapped anew, it comes up on top, and a window manager gives it
        // the keyboard as it maps it (icewm, xfwm4): the window with the
        // keyboard now goes back above it, with the keyboard. That is the
        // one that has it as the window is mapped, not the one that had it
        // as the window came back: a box that closed meanwhile has handed
        // the keyboard on to the window it was opened from. The toolkit's
        // active window tells it: the toolkit has not yet been told of the
        // mapping, while the window manager may already have moved the
        // keyboard to the window mapped, or be moving it there (xfwm4 gives
        // it to none of the program's windows on the way). Not where the
        // window manager gave it to another window of the program.
        QWidget* active = QApplication::activeWindow();
        const auto elsewhere = [&] {
            const QWidgetList all = QApplication::topLevelWidgets();
            return std::any_of(all.begin(), all.end(), [&](const QWidget* w) {
                return w != active && w != form && w->isVisible() && desktop().hasTheKeyboard(w);
            });
        };
        if (inSight(active) && active != form && !active->isModal() && boxes().empty() && !elsewhere()) {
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
