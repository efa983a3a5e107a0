#pragma once
// What the program asks of the desktop for its windows: the relations the
// window manager keeps between them, stated through the standard hints, and
// who has the keyboard. The window manager keeps what is stated here by
// itself; the program never restacks its windows to make up for one.
// The desktop of the running program talks to the X server (DesktopX11.h),
// or natively on Wayland states the one relation a compositor takes from a
// program (DesktopWayland.h); where there is neither (the offscreen
// platform) the toolkit's own view stands in. Which of them the windows are
// on is chosen in DesktopChoice.h, where tests give a desktop of their own
// and read what was asked of it.
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace sitrel::platform {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Before the window is mapped: the window manager keeps `window` above
    // `keeper` and minimises it with the keeper where it does so (the window
    // is transient for the keeper), while it stays a normal window with its
    // own caption buttons and task bar entry.
    virtual void keepAbove(QWidget* window, QWidget* keeper) = 0;
    // The same for a window shown already (its keeper closed), or
    // minimised; one in sight is withdrawn and mapped again, a while later:
    // `mapped` runs once it is mapped (not where it is not).
    virtual void keepAboveAgain(QWidget* window, QWidget* keeper, std::function<void()> mapped) = 0;
    // Before a box (a modal window) is mapped: above every window of the
    // program and no higher, or, opened from a box, above that one.
    // `window` is the window it belongs to, for a desktop that can state
    // no more than a window's parent (Wayland's).
    virtual void keepAboveTheProgram(QWidget* box, QWidget* outerBox, QWidget* window) = 0;
    // The box is hidden: the window's own settings stand again.
    virtual void boxClosed(QWidget* box) = 0;
    // The window is about to be hidden or to end (Wayland: see there).
    virtual void aboutToHide(QWidget* /*window*/) {}
    // The toolkit is about to end, with the windows still shown.
    virtual void programEnds() {}
    // Runs `then` once the window manager has let the hidden box go, and so
    // has handed the keyboard on as it saw fit (xfwm4 may do so only after
    // a request the program made meanwhile, which then comes to nothing).
    virtual void afterLetGo(QWidget* box, std::function<void()> then) = 0;
    // A stay-on-top window steps down into the layer of the other windows
    // (off) and back (on), shown or not.
    virtual void setStaysOnTop(QWidget* window, bool on) = 0;
    // Before a box is mapped while another program has the keyboard: the
    // keyboard stays there, the box asks for attention until it closes.
    virtual void openWithoutTheKeyboard(QWidget* box) = 0;
    // Whether the box is mapped as it stays, not withdrawn to be mapped
    // again (as the desktop may map a box opened without the keyboard).
    virtual bool mappedForGood(const QWidget* box) const { return box != nullptr; }
    // The toolkit's modality now keeps the player from the window while a
    // box runs (blocked), or no longer: where the window manager does not
    // keep a box above every window of the program (natively on Wayland),
    // the desktop sees to it that a press on the window cannot bring the
    // window over the box. Under X the window manager keeps the box above
    // the program's group, and nothing is done.
    virtual void blockedByABox(QWidget* /*window*/, bool /*blocked*/) {}
    // Asks the window manager to give the window the keyboard, as a program
    // asks for its own window (_NET_ACTIVE_WINDOW, source 1): the program
    // asks only right after a window of its own went or a press of the
    // player's on one, where every window manager tried grants it (none
    // tells such a request from a pager's then; see the plan).
    virtual void giveTheKeyboard(QWidget* window) = 0;
    // Whether no other program has the keyboard, as the desktop has it now
    // (the toolkit learns of a change only a while later).
    virtual bool programHasTheKeyboard() const = 0;
    virtual bool hasTheKeyboard(const QWidget* window) const = 0;
    // Whether the window is on the screen as the desktop has it now: the
    // toolkit learns only a while later that the window manager minimised
    // it, and a window not on the screen that is given the keyboard takes
    // it whenever it comes back, from whatever window has it then.
    virtual bool onTheScreen(const QWidget* window) const = 0;
    // The windows on the screen whose frames lie over some of the window's
    // frame, as the X server stacks them now, lowest first: a window of the
    // program as itself, another program's as nullptr. Nothing where the
    // desktop cannot tell.
    virtual std::optional<std::vector<const QWidget*>> windowsOver(const QWidget* window) const = 0;
};

}  // namespace sitrel::platform
