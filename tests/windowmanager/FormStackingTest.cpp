// The windows of the form base under a real window manager: what the player
// sees stacked, minimised and active, read from the window manager itself.
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "ModalWatch.h"
#include "Spots.h"
#include "XDesktop.h"
#include "XServer.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

using namespace sitrel::platform;
using sitrel::test::capabilities;
using sitrel::test::minimisedOrRefused;
using sitrel::test::ModalWatch;
using sitrel::test::seenSpot;
using sitrel::test::WmView;
using sitrel::test::xid;

namespace {

constexpr unsigned AltKey = 0xffe9;  // XK_Alt_L
constexpr unsigned TabKey = 0xff09;  // XK_Tab

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
// A point of a window's client area on the screen (x() and y() are the frame's).
QPoint at(const QWidget* w, int x, int y) { return w->geometry().topLeft() + QPoint(x, y); }

// A main window with an edit, a label and a button, and modeless windows
// owned by it, each with a button, laid over one another as the program's
// windows lie over its main window.
struct FormStacking : ::testing::Test {
    // The point of the window's client area, or, where another window
    // covers it (the window manager placed or stacked them its own way), a
    // point of the window in sight.
    QPoint spotOf(const QWidget* w, int x, int y) const
    {
        const QPoint p = at(w, x, y);
        if (view.uncovered(xid(w)).contains(p))
            return p;
        return seenSpot(view, xid(w)).value_or(p);
    }

    WmView view;
    std::unique_ptr<Form> main;
    Edit* edit = nullptr;
    Label* label = nullptr;
    Button* mainButton = nullptr;
    std::vector<std::unique_ptr<Form>> own;
    std::vector<Button*> buttons;

    void SetUp() override
    {
        main = std::make_unique<Form>(QStringLiteral("TV65x"), 640, 480);
        main->setWindowTitle(QStringLiteral("Huvudfönster"));
        Form::setMainForm(main.get());
        edit = new Edit(main.get(), QStringLiteral("Namn"), 20, 20, 120, 21);
        label = new Label(main.get(), QStringLiteral("Label1"), 20, 60, 80, 20, QStringLiteral("etikett"));
        mainButton = new Button(main.get(), QStringLiteral("Knapp"), 20, 100, 80, 24, QStringLiteral("Knapp"));
        main->move(300, 200);
        main->show();
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(main.get()) >= 0; })) << view.describe();
        // The player's first press: from then on the window manager gives
        // the program's new windows the focus.
        view.click(at(main.get(), 300, 300));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    }

    void TearDown() override
    {
        setTestMode(true);
        own.clear();
        Form::setMainForm(nullptr);
        main.reset();
    }

    // A modeless window of the main window at (x, y) with a button.
    Form* addModeless(const QString& name, int x, int y, bool stayOnTop = false)
    {
        auto f = std::make_unique<Form>(name, 300, 200);
        f->setWindowTitle(name);
        if (stayOnTop)
            f->setStayOnTop(true);
        buttons.push_back(new Button(f.get(), QStringLiteral("Knapp"), 20, 20, 80, 24, QStringLiteral("Knapp")));
        f->move(x, y);
        own.push_back(std::move(f));
        return own.back().get();
    }

    // Opened with the main window active, as from a button of it.
    void show(Form* f)
    {
        view.clickCaption(main.get());
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
        f->showModeless();
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(f) >= 0 && view.isAbove(f, main.get()); }))
            << view.describe();
    }

    // A modeless window of the main window and the window its button opens,
    // opened so: the second on top.
    Form* rowsOpener = nullptr;
    Form* rowsWindow = nullptr;
    void openRowsFromOpener()
    {
        rowsOpener = addModeless(QStringLiteral("TReduceraF"), 500, 260);
        rowsWindow = addModeless(QStringLiteral("TSeenkelrader"), 540, 320);
        QObject::connect(buttons[0], &QPushButton::clicked, [r = rowsWindow] { r->showModeless(); });
        show(rowsOpener);
        view.click(centreOf(buttons[0]));
        // On top, and the program has taken in that it has the keyboard
        // (the toolkit asks for it once it has seen the window mapped).
        ASSERT_TRUE(view.waitUntil([&] {
            return view.onTop(rowsWindow) && QApplication::activeWindow() == rowsWindow;
        })) << view.describe();
    }

    // Every shown modeless window above the main window, in this order.
    ::testing::AssertionResult ownAboveMainInOrder(const std::vector<const QWidget*>& bottomToTop) const
    {
        const QWidget* below = main.get();
        for (const QWidget* w : bottomToTop) {
            if (!view.isAbove(w, below))
                return ::testing::AssertionFailure() << view.describe();
            below = w;
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

// Presses of every kind on the main window (a field, a label, an empty
// spot, its caption, a drag of its caption, Alt+Tab to it) leave its
// modeless windows above it, the one active last on top, with four of them
// open.
TEST_F(FormStacking, ModelessWindowsStayAboveTheMainWindowAfterEveryPressOnIt)
{
    Form* a = addModeless(QStringLiteral("TA"), 500, 300);
    Form* b = addModeless(QStringLiteral("TB"), 580, 340);
    Form* c = addModeless(QStringLiteral("TC"), 660, 380);
    Form* d = addModeless(QStringLiteral("TD"), 740, 420);
    for (Form* f : {a, b, c, d})
        show(f);
    // The first shown made the last active, by a press on it.
    view.click(spotOf(a, 250, 10));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(a); })) << view.describe();
    const std::vector<const QWidget*> order{b, c, d, a};
    // Each above the main window and the one used last on top: the order of
    // the others among themselves is the window manager's (kwin turns it
    // round at a press on the main window).
    const auto keptWithTheLastOnTop = [&]() -> ::testing::AssertionResult {
        for (const QWidget* w : order)
            if (!view.isAbove(w, main.get()))
                return ::testing::AssertionFailure() << w->objectName().toStdString() << " under the main window\n"
                                                     << view.describe();
        if (!view.onTop(a))
            return ::testing::AssertionFailure() << "the window used last not on top\n" << view.describe();
        return ::testing::AssertionSuccess();
    };

    const struct {
        const char* what;
        std::function<void()> press;
    } presses[] = {
        {"a field", [&] { view.click(centreOf(edit)); }},
        {"a label", [&] { view.click(centreOf(label)); }},
        {"an empty spot", [&] { view.click(at(main.get(), 200, 460)); }},
        {"the caption", [&] { view.clickCaption(main.get()); }},
        {"a drag of the caption",
         [&] {
             const std::vector<unsigned> e = view.frameExtents(xid(main.get()));
             const QPoint caption = at(main.get(), 60, -(e.size() == 4 ? int(e[2]) / 2 : 10));
             view.drag(caption, caption + QPoint(-40, 30));
         }},
        {"a field again", [&] { view.click(centreOf(edit)); }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        p.press();
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
        EXPECT_TRUE(keptWithTheLastOnTop());
    }

    // Alt+Tab from a modeless window back to the main window.
    view.click(spotOf(a, 250, 10));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(a); })) << view.describe();
    view.key({AltKey}, TabKey);
    for (int i = 0; i < 5 && view.activeWindow() != xid(main.get()); ++i)
        view.key({AltKey}, TabKey);
    ASSERT_EQ(view.activeWindow(), xid(main.get())) << view.describe();
    // Alt+Tab made others active on its way: each still above the main window.
    for (const QWidget* w : order)
        EXPECT_TRUE(view.isAbove(w, main.get())) << view.describe();
}

// Minimising a window by its frame's own minimise button (where the window
// manager makes it a window of its own; else asked as that button asks)
// takes along the windows opened from it and leaves the others as they
// were, never its opener or the main window; brought back from the task
// bar, it comes back with them, with the keyboard, each above the window
// that keeps it, the others as they were. Under openbox the whole program
// goes with one minimise (its rule for a window transient for another,
// every program's alike); brought back by the main window from the task
// bar, every window that was in sight is back in sight, in the order it
// had, with the keyboard in the window that had it.
TEST_F(FormStacking, MinimisingAWindowTakesAlongTheWindowsItKeeps)
{
    Form* a = addModeless(QStringLiteral("TA"), 420, 240);
    Form* b = addModeless(QStringLiteral("TB"), 560, 330);
    Form* c = addModeless(QStringLiteral("TC"), 820, 560);
    QObject::connect(buttons[0], &QPushButton::clicked, [b] { b->showModeless(); });
    show(c);
    show(a);
    view.click(centreOf(buttons[0]));
    ASSERT_TRUE(view.waitUntil([&] { return view.onTop(b) && QApplication::activeWindow() == b; })) << view.describe();
    const bool wholeProgram = capabilities().minimisesTheParentWithATransient;
    const std::vector<Form*> all{main.get(), a, b, c};
    const auto orderOfTheProgram = [&] {
        std::vector<const QWidget*> order;
        for (unsigned id : view.stacking())
            for (Form* f : all)
                if (xid(f) == id)
                    order.push_back(f);
        return order;
    };
    for (Form* f : {b, a}) {
        SCOPED_TRACE(f->objectName().toStdString());
        view.clickCaption(f);
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(f); })) << view.describe();
        const std::vector<const QWidget*> before = orderOfTheProgram();
        const std::string seenBefore = view.describe();
        if (const std::optional<QPoint> button = view.minimiseButton(xid(f)))
            view.click(*button);
        else
            view.minimise(f);
        // Gone: the window and those opened from it, or the whole program.
        const auto goes = [&](const Form* w) { return wholeProgram || w == f || (f == a && w == b); };
        ASSERT_TRUE(view.waitUntil([&] {
            for (Form* w : all)
                if (view.state(xid(w)).iconic != goes(w))
                    return false;
            return true;
        })) << "before:\n"
            << seenBefore << "\nafter:\n"
            << view.describe();
        view.restore(wholeProgram ? main.get() : f);
        EXPECT_TRUE(view.waitUntil([&] {
            for (Form* w : all)
                if (view.state(xid(w)).iconic)
                    return false;
            return view.activeWindow() == xid(f) && orderOfTheProgram() == before;
        })) << "before:\n"
            << seenBefore << "\nbrought back:\n"
            << view.describe();
    }
}

// A window minimised takes along the windows it keeps, a stay-on-top one
// too (the instructions window "Startlistor" opens), and brings them back
// with it.
TEST_F(FormStacking, MinimisingAWindowTakesAlongAStayOnTopWindowItKeeps)
{
    Form* opener = addModeless(QStringLiteral("TStartlistor"), 420, 240);
    Form* top = addModeless(QStringLiteral("THurGorMan"), 520, 330, true);
    QObject::connect(buttons[0], &QPushButton::clicked, [top] { top->showModeless(); });
    show(opener);
    view.click(centreOf(buttons[0]));
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(top) >= 0 && view.onTop(top); })) << view.describe();
    if (!minimisedOrRefused(view, xid(opener)))
        GTEST_SKIP() << "the window manager offers no minimise for the window";
    EXPECT_TRUE(view.waitUntil([&] { return view.state(xid(top)).iconic; })) << view.describe();
    view.restore(opener);
    EXPECT_TRUE(view.waitUntil([&] {
        return !view.state(xid(opener)).iconic && !view.state(xid(top)).iconic && view.onTop(top);
    })) << view.describe();
}

// The main window minimised takes along a stay-on-top window it keeps
// itself (the main window's button opens it; xfwm4 leaves such a window in
// sight as the main window goes), and brings it back with it.
TEST_F(FormStacking, MinimisingTheMainWindowTakesAlongAStayOnTopWindowItKeeps)
{
    Form* top = addModeless(QStringLiteral("THurGorMan"), 520, 330, true);
    QObject::connect(mainButton, &QPushButton::clicked, [top] { top->showModeless(); });
    view.click(centreOf(mainButton));
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(top) >= 0 && view.onTop(top); })) << view.describe();
    if (!minimisedOrRefused(view, xid(main.get())))
        GTEST_SKIP() << "the window manager offers no minimise for the main window";
    EXPECT_TRUE(view.waitUntil([&] { return view.state(xid(top)).iconic; })) << view.describe();
    view.restore(main.get());
    EXPECT_TRUE(view.waitUntil([&] {
        return !view.state(xid(main.get())).iconic && !view.state(xid(top)).iconic && view.onTop(top);
    })) << view.describe();
}

// A window the player minimised (lying clear of the main window) stays
// minimised through presses into the main window, on a field, a label, a
// button, an empty spot and the caption, until the player brings it back;
// each press lands where it was aimed.
TEST_F(FormStacking, AWindowThePlayerMinimisedStaysMinimisedThroughPressesIntoTheMainWindow)
{
    if (capabilities().minimisesTheParentWithATransient)
        GTEST_SKIP() << "the window manager minimises the main window with the window it keeps";
    Form* a = addModeless(QStringLiteral("TA"), 320, 740);
    show(a);
    int mainPressed = 0;
    QObject::connect(mainButton, &QPushButton::clicked, [&] { ++mainPressed; });
    if (!minimisedOrRefused(view, xid(a)))
        GTEST_SKIP() << "the window manager offers no minimise for the window (mutter's rule for a dialog)";
    ASSERT_TRUE(view.waitUntil([&] { return a->isMinimized(); })) << view.describe();
    const struct {
        const char* what;
        std::function<void()> press;
    } presses[] = {
        {"a field", [&] { view.click(centreOf(edit)); }},
        {"a label", [&] { view.click(centreOf(label)); }},
        {"a button", [&] { view.click(centreOf(mainButton)); }},
        {"an empty spot", [&] { view.click(at(main.get(), 200, 460)); }},
        {"the caption", [&] { view.clickCaption(main.get()); }},
        {"a field again", [&] { view.click(centreOf(edit)); }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        p.press();
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
        view.settle();
        EXPECT_TRUE(view.state(xid(a)).iconic) << view.describe();
    }
    EXPECT_EQ(mainPressed, 1);
    view.restore(a);
    EXPECT_TRUE(view.waitUntil([&] { return !view.state(xid(a)).iconic && view.isAbove(a, main.get()); }))
        << view.describe();
}

// A window the player minimised ("Startlistor") stays minimised when the
// main window's button opens another window ("Textfil"): the new window
// comes up above the main window with the keyboard, the minimised one
// stays so until the player brings it back, and comes back above the main
// window. (xfwm4 brings back every window a window keeps, minimised ones
// too, when a program asks it to activate one of them: a window opened is
// left to the window manager, which gives it the keyboard as it maps it.)
TEST_F(FormStacking, AWindowThePlayerMinimisedStaysMinimisedWhenTheMainWindowOpensAnother)
{
    if (capabilities().minimisesTheParentWithATransient)
        GTEST_SKIP() << "the window manager minimises the main window with the window it keeps";
    Form* lists = addModeless(QStringLiteral("TStartlistor"), 320, 700);
    Form* text = addModeless(QStringLiteral("TTextfil"), 700, 300);
    QObject::connect(mainButton, &QPushButton::clicked, [text] { text->showModeless(); });
    show(lists);
    ASSERT_TRUE(minimisedOrRefused(view, xid(lists))) << view.describe();
    ASSERT_TRUE(view.waitUntil([&] { return lists->isMinimized(); })) << view.describe();
    const std::string before = view.describe();
    view.click(centreOf(mainButton));
    EXPECT_TRUE(view.waitUntil([&] {
        return view.indexOf(text) >= 0 && view.activeWindow() == xid(text) && view.isAbove(text, main.get());
    })) << view.describe();
    EXPECT_TRUE(view.state(xid(lists)).iconic) << "before:\n" << before << "\nafter:\n" << view.describe();
    view.restore(lists);
    EXPECT_TRUE(view.waitUntil([&] {
        return !view.state(xid(lists)).iconic && view.activeWindow() == xid(lists) && view.isAbove(lists, main.get());
    })) << view.describe();
}

// A window opened comes up with the keyboard, and a press of the player's
// on the main window right after (before the program has taken in that the
// window is mapped) keeps the keyboard there: nothing of the program asks
// for it back for the new window.
TEST_F(FormStacking, APressElsewhereRightAfterAWindowComesUpKeepsTheKeyboardThere)
{
    Form* opener = addModeless(QStringLiteral("TReduceraF"), 420, 240);
    Form* rows = addModeless(QStringLiteral("TSeenkelrader"), 760, 480);
    show(opener);
    ASSERT_TRUE(view.waitUntil([&] { return QApplication::activeWindow() == opener; })) << view.describe();
    // Opened as its button opens it; what the program asked is sent, and
    // the window manager maps the window and gives it the keyboard while
    // the program's events wait.
    rows->showModeless();
    xcb_flush(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
    ASSERT_TRUE(sitrel::test::pollUntil([&] { return view.activeWindow() == xid(rows); })) << view.describe();
    const std::optional<QPoint> spot = sitrel::test::blankSpot(view, main.get());
    ASSERT_TRUE(spot) << view.describe();
    view.clickWithoutWaiting(*spot);
    EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    EXPECT_TRUE(view.waitUntil([&] { return QApplication::activeWindow() == main.get(); })) << view.describe();
    EXPECT_EQ(view.activeWindow(), xid(main.get())) << view.describe();
    EXPECT_TRUE(view.isAbove(rows, opener) && view.isAbove(opener, main.get())) << view.describe();
}

// A modal window's minimise is undone at once, and its opener stays.
TEST_F(FormStacking, AModalWindowsMinimiseIsUndone)
{
    Form modal(QStringLiteral("TModal"), 300, 200);
    modal.setWindowTitle(QStringLiteral("Modalt"));
    bool minimised = false;
    bool back = false;
    ModalWatch watch(view, [&](QWidget* w) {
        view.minimise(w);
        minimised = true;
        back = view.waitUntil([&] {
            const auto s = view.state(xid(w));
            return s.managed && !s.iconic && !view.state(xid(main.get())).iconic && view.onTop(w);
        });
    });
    modal.showModal();
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back) << view.describe();
}

namespace {
// Where a box is opened from.
enum class Opener { Main, Modeless, StayOnTop };
}  // namespace

// A box opens above every window of the program, stay-on-top ones
// included, with the focus, whichever window opens it; a press on another
// window while it runs leaves it on top; once it closes, the stay-on-top
// window is on top again and the modeless windows are where they were.
TEST_F(FormStacking, ABoxOpensAboveEveryWindowWhicheverWindowOpensIt)
{
    Form* a = addModeless(QStringLiteral("TA"), 500, 300);
    Form* b = addModeless(QStringLiteral("TB"), 580, 340);
    Form* top = addModeless(QStringLiteral("TOnTop"), 660, 260, true);
    show(a);
    show(b);
    show(top);
    ASSERT_TRUE(view.state(xid(top)).above) << view.describe();

    for (Opener opener : {Opener::Main, Opener::Modeless, Opener::StayOnTop}) {
        Form* from = opener == Opener::Main ? main.get() : opener == Opener::Modeless ? b : top;
        SCOPED_TRACE(from->objectName().toStdString());
        Button* button = from == main.get() ? mainButton : buttons[from == b ? 1 : 2];
        const QMetaObject::Connection opens =
            QObject::connect(button, &QPushButton::clicked, [] { showMessage(QStringLiteral("En ruta.")); });
        setTestMode(false);
        int looked = 0;
        ModalWatch watch(view, [&](QWidget* box) {
            ++looked;
            EXPECT_TRUE(view.onTop(box)) << "as it opens\n" << view.describe();
            EXPECT_EQ(view.activeWindow(), xid(box)) << view.describe();
            // Presses on the other windows while it runs.
            for (const QWidget* w : {static_cast<const QWidget*>(main.get()), static_cast<const QWidget*>(a),
                                     static_cast<const QWidget*>(top)}) {
                view.click(at(w, 5, 5));
                EXPECT_TRUE(view.waitUntil([&] { return view.onTop(box); }))
                    << "after a press on " << w->objectName().toStdString() << "\n"
                    << view.describe();
            }
        });
        // The window the box is opened from brought to the front, as a player
        // would, where a window pressed while the last box ran covers it.
        if (!view.uncovered(xid(from)).contains(centreOf(button))) {
            view.restore(from);
            ASSERT_TRUE(view.waitUntil([&] { return view.uncovered(xid(from)).contains(centreOf(button)); }))
                << view.describe();
        }
        view.click(centreOf(button));
        EXPECT_TRUE(view.waitUntil([&] { return looked == 1 && !QApplication::activeModalWidget(); }))
            << view.describe();
        QObject::disconnect(opens);
        setTestMode(true);
        // The order as it was: the stay-on-top window on top, the modeless
        // windows above the main window.
        EXPECT_TRUE(view.waitUntil([&] {
            return view.onTop(top) && view.state(xid(top)).above && view.isAbove(a, main.get()) &&
                   view.isAbove(b, main.get());
        })) << view.describe();
    }
}

// A file dialog and a modal window opened from the main window, and from the
// stay-on-top window, open above every window of the program, the
// stay-on-top window included.
TEST_F(FormStacking, AFileDialogAndAModalWindowOpenAboveTheStayOnTopWindow)
{
    Form* a = addModeless(QStringLiteral("TA"), 500, 300);
    Form* top = addModeless(QStringLiteral("TOnTop"), 660, 260, true);
    show(a);
    show(top);
    Form modal(QStringLiteral("TModal"), 300, 200);
    modal.setWindowTitle(QStringLiteral("Modalt"));
    const auto openBoth = [&] {
        FileDialogOptions o;
        o.filter = QStringLiteral("System (*.V5)|*.V5");
        openFileDialog(nullptr, o);
        modal.showModal();
    };
    for (Button* button : {mainButton, buttons[1]}) {
        SCOPED_TRACE(button->window()->objectName().toStdString());
        const QMetaObject::Connection opens = QObject::connect(button, &QPushButton::clicked, openBoth);
        setTestMode(false);
        std::vector<bool> onTop;
        ModalWatch watch(view, [&](QWidget* w) {
            onTop.push_back(view.onTop(w) && view.activeWindow() == xid(w));
            EXPECT_TRUE(onTop.back()) << w->metaObject()->className() << "\n" << view.describe();
        });
        view.click(centreOf(button));
        EXPECT_TRUE(view.waitUntil([&] { return onTop.size() == 2 && !QApplication::activeModalWidget(); }));
        QObject::disconnect(opens);
        setTestMode(true);
        EXPECT_EQ(onTop, (std::vector<bool>{true, true}));
        EXPECT_TRUE(view.waitUntil([&] { return view.onTop(top) && view.isAbove(a, main.get()); })) << view.describe();
    }
}

// A modeless window opened from a modeless window stays above its opener,
// the one active last on top, after every press on the main window: also
// after it was pressed and made active, and after it came back from
// minimised through the button that opens it.
TEST_F(FormStacking, AWindowOpenedByAModelessWindowStaysAboveItsOpener)
{
    ASSERT_NO_FATAL_FAILURE(openRowsFromOpener());
    Form* opener = rowsOpener;
    Form* rows = rowsWindow;

    const auto pressMain = [&] {
        view.click(at(main.get(), 620, 460));
        return view.waitUntil([&] { return view.activeWindow() == xid(main.get()); });
    };
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(ownAboveMainInOrder({opener, rows})) << "after a press on the main window";

    view.click(spotOf(rows, 250, 150));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(rows); })) << view.describe();
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(ownAboveMainInOrder({opener, rows})) << "after it was pressed";

    ASSERT_TRUE(minimisedOrRefused(view, xid(rows))) << view.describe();
    // Where the opener went with it, the player brings it back from the task bar.
    if (capabilities().minimisesTheParentWithATransient)
        view.restore(rows);
    else
        view.click(centreOf(buttons[0]));
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(rows)).iconic && !view.state(xid(opener)).iconic; }))
        << view.describe();
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(ownAboveMainInOrder({opener, rows})) << "after it came back from minimised";

    // The opener pressed: it goes on top, and its window with it.
    view.click(spotOf(opener, 250, 30));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(opener); })) << view.describe();
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(ownAboveMainInOrder({opener, rows})) << "after the opener was pressed";
}

// A modeless window that a modal window opens beside itself (its child, as
// the track window of the paper-coupon window), both placed as the program
// places those two (over the middle of the main window, so the window lies
// wholly inside the modal one): it opens on top of every window of the
// program, not covered by any, with the keyboard, and a press on its
// button reaches it; so too after a press on the modal window.
TEST_F(FormStacking, AWindowBesideAModalWindowIsAboveIt)
{
    Form* top = addModeless(QStringLiteral("TOnTop"), 660, 260, true);
    show(top);
    Form modal(QStringLiteral("TFyllikup"), 640, 430);
    modal.setWindowTitle(QStringLiteral("Modalt"));
    modal.setPosition(Form::Position::MainFormCenter);
    auto* opens = new Button(&modal, QStringLiteral("Knapp"), 20, 20, 80, 24, QStringLiteral("Knapp"));
    Form beside(QStringLiteral("TVeljbana"), 417, 376, &modal);
    beside.setWindowTitle(QStringLiteral("Bredvid"));
    beside.setPosition(Form::Position::MainFormCenter);
    int pressed = 0;
    auto* inside = new Button(&beside, QStringLiteral("Arvika"), 20, 20, 80, 24, QStringLiteral("Arvika"));
    QObject::connect(inside, &QPushButton::clicked, [&] { ++pressed; });
    QObject::connect(opens, &QPushButton::clicked, [&] { beside.showModeless(); });
    bool looked = false;
    ModalWatch watch(view, [&](QWidget* w) {
        looked = true;
        EXPECT_TRUE(view.onTop(w)) << view.describe();
        view.click(centreOf(opens));
        const auto inSight = [&] {
            return view.onTop(&beside) && !view.state(xid(&beside)).iconic &&
                   view.uncovered(xid(&beside)) == QRegion(view.frameOf(xid(&beside)));
        };
        EXPECT_TRUE(view.waitUntil([&] { return inSight() && view.activeWindow() == xid(&beside); }))
            << "opened\n"
            << view.describe();
        EXPECT_TRUE(view.frameOf(xid(w)).contains(view.frameOf(xid(&beside)))) << "placed inside the modal window";
        view.click(centreOf(inside));
        EXPECT_TRUE(view.waitUntil([&] { return pressed == 1; })) << "its button pressed\n" << view.describe();
        const QRegion modalSeen = view.uncovered(xid(w)) - QRegion(view.frameOf(xid(&beside)));
        ASSERT_FALSE(modalSeen.isEmpty()) << view.describe();
        view.clickCaption(w);
        EXPECT_TRUE(view.waitUntil([&] { return inSight() && view.isAbove(w, top); }))
            << "after a press on the modal window\n"
            << view.describe();
        view.click(centreOf(inside));
        EXPECT_TRUE(view.waitUntil([&] { return pressed == 2; })) << "pressed again\n" << view.describe();
        beside.hide();
    });
    modal.showModal();
    EXPECT_TRUE(looked);
}

// A window opened from a modeless window, brought back from the task bar
// while its opener is minimised (the minimise took it along): it is in
// sight above the main window, and stays so at every press on the main
// window; with its opener brought back too (the window manager may bring
// it back with the window), it lies above the opener, the opener above the
// main window. (Under openbox the whole program goes and comes back.)
TEST_F(FormStacking, AWindowWhoseOpenerIsMinimisedStaysAboveTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(openRowsFromOpener());
    Form* opener = rowsOpener;
    Form* rows = rowsWindow;
    ASSERT_TRUE(minimisedOrRefused(view, xid(opener))) << view.describe();
    ASSERT_TRUE(view.waitUntil([&] { return view.state(xid(rows)).iconic; })) << view.describe();
    view.restore(rows);
    const auto inSightAboveMain = [&] {
        return !view.state(xid(rows)).iconic && !view.state(xid(main.get())).iconic && view.isAbove(rows, main.get()) &&
               (view.state(xid(opener)).iconic || view.isAbove(rows, opener));
    };
    ASSERT_TRUE(view.waitUntil([&] { return inSightAboveMain() && view.activeWindow() == xid(rows); }))
        << view.describe();
    for (const QPoint& p : {QPoint(620, 460), QPoint(200, 460), QPoint(620, 460)}) {
        view.click(spotOf(main.get(), p.x(), p.y()));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
        EXPECT_TRUE(inSightAboveMain()) << view.describe();
    }
    if (view.state(xid(opener)).iconic)
        view.restore(opener);
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(opener)).iconic; })) << view.describe();
    view.click(spotOf(main.get(), 620, 460));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    EXPECT_TRUE(!view.state(xid(rows)).iconic && ownAboveMainInOrder({opener, rows}));
}

// Two modeless windows that open each other: the window opened first stays
// the main window's, never kept by the window it opened (which would keep
// each by the other, and a press on either would raise them in turn without
// end).
TEST_F(FormStacking, AWindowIsNeverKeptByAWindowItOpened)
{
    Form* a = addModeless(QStringLiteral("TA"), 500, 260);
    Form* b = addModeless(QStringLiteral("TB"), 560, 320);
    QObject::connect(buttons[0], &QPushButton::clicked, [b] { b->showModeless(); });
    QObject::connect(buttons[1], &QPushButton::clicked, [a] { a->showModeless(); });
    show(a);
    view.click(centreOf(buttons[0]));
    ASSERT_TRUE(view.waitUntil([&] { return view.onTop(b) && view.activeWindow() == xid(b); })) << view.describe();
    // Brought back by the window it opened, it has the keyboard, and keeps
    // that window above itself.
    view.click(centreOf(buttons[1]));
    ASSERT_TRUE(view.waitUntil([&] {
        return view.activeWindow() == xid(a) && view.onTop(b) && view.isAbove(a, main.get());
    })) << view.describe();

    for (Form* f : {a, b, main.get()}) {
        SCOPED_TRACE(f->objectName().toStdString());
        view.clickCaption(f);
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(f); })) << view.describe();
        view.click(at(main.get(), 620, 460));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
        EXPECT_TRUE(ownAboveMainInOrder({a, b})) << "b stays above a, the window that opened it";
    }
}

// A modeless window clear of the main window (so nothing of the main window
// comes into sight when it is raised) stays above it in the window manager's
// stacking after a press on the main window's caption, with the main window
// already active, and after presses on the main window while a box runs,
// which the program is told nothing of.
TEST_F(FormStacking, AModelessWindowClearOfTheMainWindowStaysAboveItInTheStacking)
{
    Form* apart = addModeless(QStringLiteral("TApart"), 960, 40);
    show(apart);
    ASSERT_FALSE(apart->frameGeometry().intersects(main->frameGeometry())) << "the windows overlap";
    view.clickCaption(main.get());
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    for (int i = 0; i < 2; ++i) {
        view.clickCaption(main.get());
        EXPECT_TRUE(view.waitUntil([&] { return view.isAbove(apart, main.get()); }))
            << "after a press on the caption of the active main window\n"
            << view.describe();
    }

    const QMetaObject::Connection opens =
        QObject::connect(mainButton, &QPushButton::clicked, [] { showMessage(QStringLiteral("En ruta.")); });
    setTestMode(false);
    bool looked = false;
    ModalWatch watch(view, [&](QWidget* box) {
        looked = true;
        for (const auto& press : {std::function<void()>([&] { view.clickCaption(main.get()); }),
                                  std::function<void()>([&] { view.click(at(main.get(), 300, 300)); })}) {
            press();
            EXPECT_TRUE(view.waitUntil([&] { return view.isAbove(apart, main.get()) && view.onTop(box); }))
                << "after a press on the main window while a box runs\n"
                << view.describe();
        }
    });
    view.click(centreOf(mainButton));
    EXPECT_TRUE(view.waitUntil([&] { return looked && !QApplication::activeModalWidget(); }));
    QObject::disconnect(opens);
    setTestMode(true);
}

// A window minimised while the window that opened it keeps it, brought back
// from the task bar after that one closed (its keeper is the main window
// now): it comes back above the main window with the keyboard, and stays
// above it after a press on the main window.
TEST_F(FormStacking, AWindowMinimisedWhenItsOpenerClosesComesBackAboveTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(openRowsFromOpener());
    Form* opener = rowsOpener;
    Form* rows = rowsWindow;
    ASSERT_TRUE(minimisedOrRefused(view, xid(rows))) << view.describe();
    // (Where the window manager takes its keepers along, it is not minimised alone.)
    if (capabilities().minimisesTheParentWithATransient)
        return;
    view.click(spotOf(opener, 250, 150));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(opener); })) << view.describe();
    view.close(xid(opener));
    ASSERT_TRUE(view.waitUntil([&] { return !opener->isVisible() && view.indexOf(opener) < 0; })) << view.describe();
    view.restore(rows);
    ASSERT_TRUE(view.waitUntil([&] {
        return !view.state(xid(rows)).iconic && view.activeWindow() == xid(rows) && view.isAbove(rows, main.get());
    })) << "brought back\n"
        << view.describe();
    view.click(at(main.get(), 620, 460));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    EXPECT_TRUE(view.isAbove(rows, main.get())) << "after a press on the main window\n" << view.describe();
}

// A stay-on-top window whose opener closes (mapped again with the main
// window as its keeper) still stays on top: over the other window the main
// window keeps, also after that one is pressed.
TEST_F(FormStacking, AStayOnTopWindowKeptAnewStaysOnTop)
{
    Form* opener = addModeless(QStringLiteral("TStartlistor"), 500, 260);
    Form* help = addModeless(QStringLiteral("THjalp"), 540, 320, true);
    Form* other = addModeless(QStringLiteral("TReduceraF"), 420, 240);
    QObject::connect(buttons[0], &QPushButton::clicked, [help] { help->showModeless(); });
    show(opener);
    view.click(centreOf(buttons[0]));
    ASSERT_TRUE(view.waitUntil([&] { return view.onTop(help); })) << view.describe();
    show(other);
    view.close(xid(opener));
    ASSERT_TRUE(view.waitUntil([&] { return !opener->isVisible() && view.indexOf(opener) < 0; })) << view.describe();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(help) >= 0 && view.state(xid(help)).above; }))
        << "mapped again\n"
        << view.describe();
    view.click(spotOf(other, 150, 150));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(other); })) << view.describe();
    EXPECT_TRUE(view.waitUntil([&] { return view.isAbove(help, other) && view.isAbove(help, main.get()); }))
        << "after a press on another window\n"
        << view.describe();
}
