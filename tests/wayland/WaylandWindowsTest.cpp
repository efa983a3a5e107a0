// The program natively on Wayland (weston, headless): the compositor keeps a
// window above its parent and places it over it, and that parent is all a
// program can state there. So every kept window and every box has, in Qt's
// own view of the windows, the parent the window rules name: a kept window
// its keeper, a box the window it was opened from (the box it was opened
// from), modal for the whole program.
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitrel::test {
namespace {

std::string nameOf(const QWindow* w)
{
    if (!w)
        return "no parent";
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == w)
            return (t->windowTitle().isEmpty() ? t->objectName() : t->windowTitle()).toStdString();
    return "a window not the program's";
}

QWindow* nativeOf(QWidget* w)
{
    w->winId();
    return w->windowHandle();
}

// Each box the program opens while the watch stands: once the compositor
// shows it, its parent and modality are noted and it is closed, as Escape
// closes it.
class BoxWatch : public QObject {
public:
    struct Seen {
        std::string title;
        std::string parent;
        Qt::WindowModality modality;
    };
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        QPointer<QWidget> box(w);
        QTimer::singleShot(0, w, [this, box] {
            runEventsUntil([&] { return !box || (box->windowHandle() && box->windowHandle()->isExposed()); });
            if (!box)
                return;
            seen.push_back({(box->windowTitle().isEmpty() ? box->objectName() : box->windowTitle()).toStdString(),
                            nameOf(box->windowHandle()->transientParent()), box->windowHandle()->modality()});
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else
                box->close();
        });
        return false;
    }
};

struct WaylandWindows : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        ASSERT_TRUE(runEventsUntil([] { return V65x->windowHandle() && V65x->windowHandle()->isExposed(); }));
    }
};

TEST_F(WaylandWindows, EveryKeptWindowAndBoxHasTheParentTheRulesName)
{
    // "Startlistor" from the main window, which opens its instructions
    // window "Se Hur gör man?" over itself.
    QTest::mouseClick(V65x->Button31, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([] {
        return Data->isVisible() && ATGBrowser->isVisible() && Data->windowHandle()->isExposed() &&
               ATGBrowser->windowHandle()->isExposed();
    }));
    EXPECT_EQ(nameOf(Data->windowHandle()->transientParent()), nameOf(nativeOf(V65x)));
    // Opened with "Startlistor", it is the main window's; opened anew from
    // "Startlistor" ("Hur gör man?"), it is kept by that one.
    EXPECT_EQ(nameOf(ATGBrowser->windowHandle()->transientParent()), nameOf(nativeOf(V65x)));
    ATGBrowser->closeForm();
    ASSERT_TRUE(runEventsUntil([] { return !ATGBrowser->isVisible(); }));
    QTest::mouseClick(Data->Button25, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([] { return ATGBrowser->isVisible() && ATGBrowser->windowHandle()->isExposed(); }));
    EXPECT_EQ(nameOf(ATGBrowser->windowHandle()->transientParent()), nameOf(nativeOf(Data)));

    const std::string main = nameOf(nativeOf(V65x));
    const std::string startLists = nameOf(nativeOf(Data));
    struct Case {
        const char* what;
        QWidget* (*button)();
        std::string parent;
    };
    const Case cases[] = {
        {"the composition list's \"0\" question, from the main window",
         [] { return static_cast<QWidget*>(V65x->Button7); }, main},
        {"the import box, from \"Startlistor\"", [] { return static_cast<QWidget*>(Data->Button23); }, startLists},
        {"the modal window \"Komma igång\", from the main window", [] { return static_cast<QWidget*>(V65x->Button1); },
         main},
    };
    // No page copied. Emptied with clear(), which hands Qt no data: Qt's
    // Wayland clipboard drops, unfreed, the data of a text set where the
    // compositor offers no seat (as the headless one here).
    QGuiApplication::clipboard()->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player worked in "Startlistor" last: it is still the active
        // window as a press on the main window is handled (the compositor
        // tells of the window pressed only afterwards). A box belongs to
        // the window pressed.
        QApplication::setActiveWindow(Data);
        platform::setTestMode(false);
        BoxWatch watch;
        QTest::mouseClick(c.button(), Qt::LeftButton);
        ASSERT_TRUE(runEventsUntil([&] { return !watch.seen.empty() && !QApplication::activeModalWidget(); }));
        platform::setTestMode(true);
        for (const BoxWatch::Seen& s : watch.seen) {
            SCOPED_TRACE(s.title);
            EXPECT_EQ(s.parent, c.parent);
            EXPECT_EQ(s.modality, Qt::ApplicationModal);
        }
    }
}

}  // namespace
}  // namespace sitrel::test
