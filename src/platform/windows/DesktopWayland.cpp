#include "platform/windows/DesktopWayland.h"

#include "platform/windows/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <cstddef>
#include <dlfcn.h>
#include <functional>
#include <optional>
#include <vector>

namespace sitrel::platform {

namespace {
bool inSight(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

QWindow* nativeOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (!w->testAttribute(Qt::WA_WState_Created))
        w->winId();
    return w->windowHandle();
}

// An input region wholly off the window (its surface's own coordinates):
// a compositor passes a press there to whatever lies under it.
const QRegion NoPresses(QRect(-100000, -100000, 1, 1));

// The longest a window waits to be hidden for its last frame: the toolkit's
// own wait for a frame, past which it takes the window for one not shown.
constexpr int FrameCeilingMs = 100;

// The parent a kept window is mapped with. A compositor may treat a
// window's child as the one to activate in its place (weston activates
// the last child mapped of the window pressed), so a kept window is no
// child of its keeper: the window pressed gets the keyboard. A window used
// beside a box (kept by it) stays the box's: the toolkit's modality lets the
// player use only the box and the windows whose parent it is.
QWidget* parentOfKept(QWidget* keeper) { return keeper && keeper->isModal() ? keeper : nullptr; }

class WaylandDesktop : public Desktop {
public:
    void keepAbove(QWidget* window, QWidget* keeper) override { setParent(window, parentOfKept(keeper)); }

    void keepAboveAgain(QWidget* window, QWidget* keeper, std::function<void()> mapped) override
    {
        // Read at the next mapping; the window stays as it is meanwhile.
        setParent(window, parentOfKept(keeper));
        if (mapped && inSight(window))
            mapped();
    }

    void keepAboveTheProgram(QWidget* box, QWidget* outerBox, QWidget* window) override
    {
        setParent(box, outerBox ? outerBox : window);
    }

    void boxClosed(QWidget* box) override
    {
        if (QWindow* native = box->windowHandle()) {
            QWidget* parent = box->parentWidget();
            native->setTransientParent(parent ? nativeOf(parent->window()) : nullptr);
        }
    }

    // Qt's Wayland client before 6.5 frees a window's frame callback as the
    // window is hidden while its thread of frame events may be freeing the
    // same callback as the compositor answers it: the program aborts
    // ("wl_proxy_unref: Assertion") or its memory is corrupted, as a box
    // closes by Escape right after it was drawn anew. Hidden once its last
    // frame is answered (the toolkit's own wait), the callback is left to
    // that thread alone. The wait is not in Qt's public interface: taken
    // from the client library by its name, only where it is loaded.
    void aboutToHide(QWidget* window) override
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        using WaitForFrame = bool (*)(void* waylandWindow, int timeoutMs);
        static const WaitForFrame wait = [] {
            void* client = dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
            return client ? reinterpret_cast<WaitForFrame>(
                                dlsym(client, "_ZN15QtWaylandClient14QWaylandWindow16waitForFrameSyncEi"))
                          : nullptr;
        }();
        const QWindow* native = window->windowHandle();
        void* platform = native ? native->handle() : nullptr;
        if (!wait || !platform || !window->isVisible())
            return;
        // The platform window is a base of the client's window, which starts
        // its whole object: found as a cast to the whole object finds it, by
        // the offset the object's table of virtual functions keeps
        // (Itanium C++ ABI; the platform's header is not installed).
        const auto* table = *static_cast<const std::ptrdiff_t* const*>(platform);
        wait(static_cast<char*>(platform) + table[-2], FrameCeilingMs);
#else
        Q_UNUSED(window);
#endif
    }

    // The client's connection ends with the toolkit: a window still shown
    // then may still be answered a frame as it goes, into freed memory.
    // Every window is hidden first, each as above.
    void programEnds() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                aboutToHide(window);
                window->hide();
            }
    }

    void afterLetGo(QWidget*, std::function<void()> then) override
    {
        if (then)
            then();
    }

    // No layer for a program's windows on Wayland: left out.
    void setStaysOnTop(QWidget*, bool) override {}
    // The compositor keeps the keyboard where it is; no attention to ask.
    void openWithoutTheKeyboard(QWidget*) override {}
    // Asked through xdg-activation, where the compositor offers it (kwin,
    // mutter); nothing where it does not (weston 10).
    void giveTheKeyboard(QWidget* window) override { window->activateWindow(); }

    // No window is kept above a program's others by the compositor: a press
    // on a window the box keeps the player from would bring that window
    // over the box and give it the keyboard, which it cannot use. Such a
    // window takes no presses (its input region lies off it; the region
    // stays with the native window through a mapping anew): a press there
    // goes to what lies under it, and the box stays above.
    void blockedByABox(QWidget* window, bool blocked) override
    {
        // A window never shown has none yet; the toolkit tells it is
        // blocked once it is shown.
        if (QWindow* native = window->windowHandle())
            native->setMask(blocked ? NoPresses : QRegion());
    }

    bool programHasTheKeyboard() const override { return QApplication::activeWindow() != nullptr; }
    bool hasTheKeyboard(const QWidget* window) const override { return window->isActiveWindow(); }
    bool onTheScreen(const QWidget* window) const override { return inSight(window); }
    // The compositor publishes no stacking.
    std::optional<std::vector<const QWidget*>> windowsOver(const QWidget*) const override { return std::nullopt; }

private:
    static void setParent(QWidget* window, QWidget* parent)
    {
        QWindow* mine = nativeOf(window);
        QWindow* theirs = parent && parent != window ? nativeOf(parent) : nullptr;
        if (mine && mine->transientParent() != theirs)
            mine->setTransientParent(theirs);
    }
};
}  // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

Desktop& waylandDesktop()
{
    static WaylandDesktop* wayland = new WaylandDesktop;  // lives as long as the program
    return *wayland;
}

}  // namespace sitrel::platform
