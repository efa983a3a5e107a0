// The program natively on Wayland as a player uses it: weston with a seat
// (Compositor.h), pressed and typed on through its X server (Seat.h), with
// what weston shows read from its scene graph (Scene.h), and what the
// program told weston of its windows and weston told it of the keyboard and
// the pointer read from the program's protocol log (ProtocolLog.h). A step
// that must come to nothing (a press weston passes by the program) is
// followed by the pointer moved onto a window that takes it, and the test
// goes on once that window is told of it: weston passes on its seat's input
// in order, so everything sent before has been handled then.
//
// What the protocol lets a program state is a window's parent, above which
// the compositor keeps it; weston also gives the keyboard to a window's
// last child mapped in place of the window pressed. So a kept window is
// mapped with no parent (the window pressed gets the keyboard), a box with
// the window it was opened from (the box it was opened from), and a window
// used beside a box with the box; while a box runs, the windows it keeps
// the player from take no presses, so none comes over it.
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "app/Program.h"
#include "support/TestSupport.h"
#include "Compositor.h"
#include "ProtocolLog.h"
#include "Scene.h"
#include "Seat.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitrel::test {
namespace {

constexpr unsigned TabKey = 0xff09;     // XK_Tab
constexpr unsigned EscapeKey = 0xff1b;  // XK_Escape
constexpr unsigned EndKey = 0xff57;     // XK_End
constexpr const char* NoParent = "no parent";

// Where the test puts the windows, apart enough that each is pressed where
// the test means (weston places a new window anywhere on the screen): the
// main window at the top left, "Startlistor" at the bottom right and its
// instructions window at the top right.
constexpr QPoint MainAt(0, 40);
constexpr QPoint StartListsAt(790, 400);
constexpr QPoint InstructionsAt(800, 40);

std::string titleOf(const QWidget* w)
{
    return (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()).toStdString();
}

// The last pointer move the program's windows were told of, in the window's
// own coordinates: what the compositor sent before it (keys too) has been
// delivered to the program's windows then.
class MoveWatch : public QObject {
public:
    MoveWatch() { qApp->installEventFilter(this); }
    ~MoveWatch() override { qApp->removeEventFilter(this); }
    bool toldAt(const QWindow* window, const QPoint& local) const { return m_window == window && m_at == local; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWindowType() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
            m_window = static_cast<QWindow*>(watched);
            m_at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                      : static_cast<QEnterEvent*>(event)->position().toPoint();
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
    QPoint m_at;
};

// Runs `then` with each box (a modal window) the program shows, from the
// box's own loop of events once it is shown; the box is answered (as by
// Escape) after `then`, if it still runs.
class WhileABoxRuns : public QObject {
public:
    explicit WhileABoxRuns(std::function<void(QWidget*)> then) : m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }
    ~WhileABoxRuns() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        QTimer::singleShot(0, w, [this, box = QPointer<QWidget>(w)] {
            m_then(box);
            if (!box || !box->isVisible())
                return;
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else
                box->close();
        });
        return false;
    }

private:
    std::function<void(QWidget*)> m_then;
};

struct WaylandWindows : ::testing::Test {
    Seat seat;
    MoveWatch moves;
    int nudge = 0;

    // The program is started once in the process: each test begins from the
    // main window alone, its name field empty, whatever an earlier test left.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        closeTheOtherWindows();
        V65x->Namn->clear();
        ASSERT_TRUE(shown(V65x));
        const Scene alone = sceneWhen([](const Scene& s) { return s.views().size() == 1; });
        ASSERT_EQ(alone.views().size(), 1u) << "weston shows " << alone.names();
        place(V65x, MainAt);
    }

    void TearDown() override
    {
        platform::setTestMode(true);
        closeTheOtherWindows();
    }

    static void closeTheOtherWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<platform::Form*>(w); f && f != V65x && f->isVisible())
                f->closeForm();
    }

    // weston's scene once it shows what `holds` asks for (else as it is
    // after the ceiling).
    static Scene sceneWhen(const std::function<bool(const Scene&)>& holds)
    {
        Scene scene;
        runEventsUntil([&] {
            scene = Scene::now();
            return holds(scene);
        });
        return scene;
    }

    // The window is shown, and weston shows it.
    static bool shown(QWidget* window)
    {
        return runEventsUntil([window] { return window->isVisible() && window->windowHandle()->isExposed(); }) &&
               sceneWhen([window](const Scene& s) { return s.viewOf(window) != nullptr; }).viewOf(window);
    }

    // The window moved as weston moves it for a hand, its corner to `at`.
    void place(QWidget* window, const QPoint& at)
    {
        const Scene before = Scene::now();
        const View* v = before.viewOf(window);
        ASSERT_NE(v, nullptr) << titleOf(window) << " is not shown; weston shows " << before.names();
        const std::optional<QPoint> grip = before.spotOn(window);
        ASSERT_TRUE(grip) << titleOf(window) << " is wholly covered: " << before.names();
        seat.dragWindow(*grip, *grip + (at - v->rect.topLeft()));
        const Scene after =
            sceneWhen([&](const Scene& s) { return s.viewOf(window) && s.viewOf(window)->rect.topLeft() == at; });
        ASSERT_TRUE(after.viewOf(window) && after.viewOf(window)->rect.topLeft() == at)
            << titleOf(window) << " did not move where it was dragged: at "
            << (after.viewOf(window) ? std::to_string(after.viewOf(window)->rect.left()) + ", " +
                                           std::to_string(after.viewOf(window)->rect.top())
                                     : std::string("none"))
            << " from " << v->rect.left() << ", " << v->rect.top() << ", pressed at " << grip->x() << ", " << grip->y();
    }

    // A press on the widget where the player sees it (no window of the
    // program over it there).
    void press(const QWidget* widget)
    {
        const Scene scene = Scene::now();
        const std::optional<QPoint> spot = scene.spotOn(widget);
        ASSERT_TRUE(spot) << widget->objectName().toStdString() << " of " << titleOf(widget->window())
                          << " is not in sight; weston shows " << scene.names();
        seat.click(*spot);
    }

    // A press on the window's caption (the toolkit's decoration), where the
    // player sees it: weston makes the window active, nothing of it is used.
    void pressCaption(const QWidget* window)
    {
        const Scene scene = Scene::now();
        const View* v = scene.viewOf(window);
        ASSERT_NE(v, nullptr) << titleOf(window) << " is not shown; weston shows " << scene.names();
        const int height = window->windowHandle()->frameMargins().top();
        ASSERT_GT(height, 0) << "no caption drawn by the toolkit";
        // Clear of the caption's buttons, at its right end.
        for (int x = v->rect.left() + height / 4; x < v->rect.right() - 4 * height; x += height / 4) {
            const QPoint p(x, v->rect.top() + height / 2);
            bool covered = false;
            for (const View* over = &scene.views().front(); over < v && !covered; ++over)
                covered = over->rect.contains(p);
            if (!covered) {
                seat.click(p);
                return;
            }
        }
        FAIL() << "the caption of " << titleOf(window) << " is covered; weston shows " << scene.names();
    }

    // Everything the seat sent so far has been passed on and taken in: the
    // pointer moved onto the window (where no other window covers it), the
    // compositor told the program of it there, and the window was told.
    void handled(QWidget* window)
    {
        const Scene scene = Scene::now();
        std::optional<QPoint> spot = scene.spotOn(window);
        ASSERT_TRUE(spot) << titleOf(window) << " is not in sight; weston shows " << scene.names();
        *spot += QPoint(nudge++ % 2, 0);
        const QPoint onSurface = *spot - scene.viewOf(window)->rect.topLeft();
        const QPoint onWindow = *spot - *scene.onScreen(window, QPoint(0, 0));
        seat.move(*spot);
        ASSERT_TRUE(runEventsUntil([&] {
            const std::optional<ProtocolLog::Pointer> p = ProtocolLog::pointer();
            return p && p->title == titleOf(window) && p->at == onSurface &&
                   moves.toldAt(window->windowHandle(), onWindow);
        })) << titleOf(window)
            << " was not told of the pointer over it";
    }

    // The parent the window was mapped with the first time after the first
    // `since` mappings of the program's windows (ProtocolLog::mappings()).
    static std::string parentMappedWith(const QWidget* window, std::size_t since)
    {
        std::optional<std::string> parent;
        runEventsUntil([&] { return (parent = ProtocolLog::parentMappedWith(titleOf(window), since)).has_value(); });
        return parent.value_or("not mapped");
    }
    static std::size_t mappedSoFar() { return ProtocolLog::mappings().size(); }

    // The window the compositor gave the keyboard, by its word.
    static std::string withTheKeyboard() { return ProtocolLog::withTheKeyboard().value_or("no window"); }
    static bool hasTheKeyboard(const QWidget* window) { return withTheKeyboard() == titleOf(window); }

    // What the player does while the box opened from the main window runs.
    void whileTheBoxRuns(QWidget* box, std::size_t mappedBeforeTheBox)
    {
        ASSERT_TRUE(shown(box));
        EXPECT_EQ(parentMappedWith(box, mappedBeforeTheBox), titleOf(V65x)) << "the parent the box was mapped with";

        // A press on each other window of the program and on its caption (as
        // the player drags a window), where the box does not lie: the box
        // stays above them all, with the keyboard.
        struct Case {
            const char* what;
            QWidget* pressed;
            bool caption;
        };
        const Case cases[] = {
            {"\"Startlistor\"", Data, false},
            {"the caption of the instructions window", ATGBrowser, true},
            {"the main window, which the box belongs to", V65x, false},
            {"the caption of \"Startlistor\"", Data, true},
            {"the instructions window", ATGBrowser, false},
            {"the caption of the main window", V65x, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.caption)
                pressCaption(c.pressed);
            else
                press(c.pressed);
            handled(box);
            const Scene scene = Scene::now();
            EXPECT_TRUE(scene.onTop(box)) << "weston shows, top first: " << scene.names();
            EXPECT_TRUE(hasTheKeyboard(box)) << "the keyboard is with " << withTheKeyboard();
        }

        // A key lands in the box: Tab moves its focus on, Escape answers it.
        const QWidget* focused = box->focusWidget();
        seat.keys({TabKey});
        handled(box);
        EXPECT_NE(box->focusWidget(), focused) << "Tab did not reach the box";
        QPointer<QWidget> running(box);
        seat.keys({EscapeKey});
        EXPECT_TRUE(runEventsUntil([&] { return !running || !running->isVisible(); }))
            << "Escape did not reach the box";
    }

    // "Startlistor" opened by its button, with its instructions window, both
    // put where the test keeps them.
    void openStartLists()
    {
        press(V65x->Button31);
        ASSERT_TRUE(shown(Data));
        ASSERT_TRUE(shown(ATGBrowser));
        place(Data, StartListsAt);
        place(ATGBrowser, InstructionsAt);
    }
};

TEST_F(WaylandWindows, EveryKeptWindowAndBoxIsMappedWithTheParentTheRulesName)
{
    // "Startlistor" from the main window, which opens its instructions
    // window "Hämta startlistor till V5" over itself: kept windows, mapped
    // with no parent.
    const std::size_t before = mappedSoFar();
    openStartLists();
    EXPECT_EQ(parentMappedWith(Data, before), NoParent);
    EXPECT_EQ(parentMappedWith(ATGBrowser, before), NoParent);
    // Opened anew from "Startlistor" ("Hur gör man?"), it is kept by that one.
    ATGBrowser->closeForm();
    ASSERT_TRUE(runEventsUntil([] { return !ATGBrowser->isVisible(); }));
    const std::size_t beforeAgain = mappedSoFar();
    press(Data->Button25);
    ASSERT_TRUE(shown(ATGBrowser));
    EXPECT_EQ(parentMappedWith(ATGBrowser, beforeAgain), NoParent);
    place(ATGBrowser, InstructionsAt);

    // Each box from the window pressed: mapped with that window as its
    // parent, modal for the whole program.
    struct Case {
        const char* what;
        QWidget* (*button)();
        QWidget* (*parent)();
    };
    const Case cases[] = {
        {"the composition list's \"0\" question, from the main window",
         [] { return static_cast<QWidget*>(V65x->Button7); }, [] { return static_cast<QWidget*>(V65x); }},
        {"the import box, from \"Startlistor\"", [] { return static_cast<QWidget*>(Data->Button23); },
         [] { return static_cast<QWidget*>(Data); }},
        {"the modal window \"Komma igång\", from the main window", [] { return static_cast<QWidget*>(V65x->Button1); },
         [] { return static_cast<QWidget*>(V65x); }},
    };
    platform::setTestMode(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t beforeTheBox = mappedSoFar();
        bool seen = false;
        WhileABoxRuns watch([&](QWidget* box) {
            seen = true;
            ASSERT_TRUE(shown(box));
            EXPECT_EQ(parentMappedWith(box, beforeTheBox), titleOf(c.parent())) << titleOf(box);
            EXPECT_EQ(box->windowHandle()->modality(), Qt::ApplicationModal);
        });
        // The player worked in "Startlistor" last, then presses the button.
        pressCaption(Data);
        handled(Data);
        press(c.button());
        ASSERT_TRUE(runEventsUntil([&] { return seen && !QApplication::activeModalWidget(); }));
    }
    platform::setTestMode(true);
}

// A modeless window that a modal window opens beside itself (its child, as
// the track window of the paper-coupon window): mapped with the modal window
// as its parent, and used while that one runs.
TEST_F(WaylandWindows, AWindowBesideABoxIsItsAndTakesPressesWhileItRuns)
{
    platform::Form modal(QStringLiteral("TFyllikup"), 640, 430);
    modal.setWindowTitle(QStringLiteral("Modalt"));
    auto* opens =
        new platform::Button(modal.client(), QStringLiteral("Knapp"), 20, 20, 80, 24, QStringLiteral("Knapp"));
    platform::Form beside(QStringLiteral("TVeljbana"), 417, 376, &modal);
    beside.setWindowTitle(QStringLiteral("Bredvid"));
    int pressed = 0;
    auto* inside =
        new platform::Button(beside.client(), QStringLiteral("Arvika"), 20, 20, 80, 24, QStringLiteral("Arvika"));
    QObject::connect(inside, &QPushButton::clicked, [&] { ++pressed; });
    QObject::connect(opens, &QPushButton::clicked, [&] { beside.showModeless(); });
    bool tried = false;
    WhileABoxRuns watch([&](QWidget* box) {
        tried = true;
        ASSERT_TRUE(shown(box));
        const std::size_t before = mappedSoFar();
        press(opens);
        ASSERT_TRUE(shown(&beside));
        EXPECT_EQ(parentMappedWith(&beside, before), titleOf(&modal));
        press(inside);
        EXPECT_TRUE(runEventsUntil([&] { return pressed == 1; })) << "its button pressed";
        beside.hide();
    });
    modal.showModal();
    EXPECT_TRUE(tried);
}

TEST_F(WaylandWindows, APressIntoTheMainWindowWithStartlistorOpenGivesItTheKeyboard)
{
    press(V65x->Namn);
    seat.type("xy");
    ASSERT_TRUE(runEventsUntil([] { return V65x->Namn->text() == QStringLiteral("xy"); }))
        << "typed into the main window alone: " << V65x->Namn->text().toStdString();

    openStartLists();
    pressCaption(Data);  // "Startlistor" is the window the player works in
    handled(Data);
    ASSERT_TRUE(hasTheKeyboard(Data)) << withTheKeyboard();

    // Back to the main window: its field pressed and typed into at its end.
    press(V65x->Namn);
    seat.keys({EndKey});
    seat.type("abc");
    handled(V65x);
    EXPECT_TRUE(hasTheKeyboard(V65x)) << "the keyboard is with " << withTheKeyboard();
    EXPECT_EQ(V65x->Namn->text().toStdString(), "xyabc");
}

TEST_F(WaylandWindows, ABoxOpenedFromTheMainWindowIsItsAndStaysAboveWhereverThePlayerPresses)
{
    openStartLists();
    pressCaption(Data);
    handled(Data);
    ASSERT_TRUE(hasTheKeyboard(Data)) << withTheKeyboard();

    // The main window's "0": "Ska vi ta bort alla "Nej" i listan?". The box
    // runs its own loop of events: what the player does while it runs is
    // done from there, and the box is answered at the end, whatever failed.
    platform::setTestMode(false);
    bool tried = false;
    const std::size_t before = mappedSoFar();
    WhileABoxRuns watch([&](QWidget* box) {
        tried = true;
        whileTheBoxRuns(box, before);
    });
    press(V65x->Button7);
    ASSERT_TRUE(runEventsUntil([&] { return tried && !QApplication::activeModalWidget(); }));
    platform::setTestMode(true);

    // The box answered, the main window takes presses and keys again.
    press(V65x->Namn);
    seat.type("ok");
    handled(V65x);
    EXPECT_TRUE(hasTheKeyboard(V65x)) << "the keyboard is with " << withTheKeyboard();
    EXPECT_EQ(V65x->Namn->text().toStdString(), "ok");
}

}  // namespace
}  // namespace sitrel::test
