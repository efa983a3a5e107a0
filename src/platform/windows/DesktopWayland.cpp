#include "platform/windows/DesktopWayland.h"

#include "platform/windows/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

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

class WaylandDesktop : public Desktop {
public:
    void keepAbove(QWidget* window, QWidget* keeper) override { setParent(window, keeper); }

    void keepAboveAgain(QWidget* window, QWidget* keeper, std::function<void()> mapped) override
    {
        // Read at the next mapping; the window stays as it is meanwhile.
        setParent(window, keeper);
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

    void afterLetGo(QWidget*, std::function<void()> then) override
    {
        if (then)
            then();
    }

    // No layer for a program's windows on Wayland: left out.
    void setStaysOnTop(QWidget*, bool) override {}
    // The compositor keeps the keyboard where it is; no attention to ask.
    void openWithoutTheKeyboard(QWidget*) override {}
    // The compositor alone gives the keyboard: left out.
    void giveTheKeyboard(QWidget*) override {}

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
