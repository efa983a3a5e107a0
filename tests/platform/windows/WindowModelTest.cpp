// The window model's rules, offscreen, with a desktop that records what the
// model asks of it and says who has the keyboard as the test sets it.
#include "platform/windows/Controls.h"
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/WindowModel.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QExposeEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace sitrel::platform;
using sitrel::test::closeTheBoxRunning;
using sitrel::test::DialogsShown;
using sitrel::test::settle;

namespace {
std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : std::string("-"); }

struct FakeDesktop : Desktop {
    std::vector<std::string> asked;  // what was asked, in turn
    bool otherProgramHasTheKeyboard = false;

    void keepAbove(QWidget* window, QWidget* keeper) override
    {
        asked.push_back("keep " + nameOf(window) + " above " + nameOf(keeper));
    }
    // Where the test says so, the window manager moves the keyboard as it
    // maps a window the program mapped anew (to that window, or on its way
    // there, to none), before the toolkit is told.
    enum class AtMapping { Untouched, ToTheWindowMapped, ToNone, ToAnother };
    AtMapping atMapping = AtMapping::Untouched;
    const QWidget* another = nullptr;  // the window given it for ToAnother
    std::optional<const QWidget*> keyboardOnTheServer;
    void keepAboveAgain(QWidget* window, QWidget* keeper, std::function<void()> mapped) override
    {
        asked.push_back("keep again " + nameOf(window) + " above " + nameOf(keeper));
        if (!mapped || !window->isVisible() || window->isMinimized())
            return;
        if (atMapping == AtMapping::ToTheWindowMapped)
            keyboardOnTheServer = window;
        else if (atMapping == AtMapping::ToNone)
            keyboardOnTheServer = nullptr;
        else if (atMapping == AtMapping::ToAnother)
            keyboardOnTheServer = another;
        mapped();
        keyboardOnTheServer.reset();
    }
    std::string lastBoxBelongsTo;  // the window the last box belongs to, as the model told it
    void keepAboveTheProgram(QWidget* box, QWidget* outerBox, QWidget* window) override
    {
        asked.push_back("box " + nameOf(box) + " above " + (outerBox ? nameOf(outerBox) : "the program"));
        lastBoxBelongsTo = nameOf(window);
    }
    void boxClosed(QWidget* box) override { asked.push_back("closed " + nameOf(box)); }
    // Where the test holds them, what waits for the window manager to let
    // a box go runs when the test says (letGo()); else at once.
    bool holdLetGo = false;
    std::vector<std::function<void()>> waitingForLetGo;
    void afterLetGo(QWidget* box, std::function<void()> then) override
    {
        asked.push_back("after let go " + nameOf(box));
        if (holdLetGo)
            waitingForLetGo.push_back(std::move(then));
        else if (then)
            then();
    }
    void letGo()
    {
        for (auto& then : std::exchange(waitingForLetGo, {}))
            if (then)
                then();
    }
    void setStaysOnTop(QWidget* window, bool on) override
    {
        asked.push_back((on ? "on top " : "down ") + nameOf(window));
    }
    void openWithoutTheKeyboard(QWidget* box) override { asked.push_back("no keyboard " + nameOf(box)); }
    void giveTheKeyboard(QWidget* window) override { asked.push_back("keyboard " + nameOf(window)); }
    bool programHasTheKeyboard() const override { return !otherProgramHasTheKeyboard; }
    // Windows the desktop does not yet give the keyboard to.
    std::vector<const QWidget*> heldBack;
    bool hasTheKeyboard(const QWidget* window) const override
    {
        if (keyboardOnTheServer)
            return window == *keyboardOnTheServer;
        return !otherProgramHasTheKeyboard && window->isActiveWindow() &&
               std::find(heldBack.begin(), heldBack.end(), window) == heldBack.end();
    }
    // Minimised by the window manager, the toolkit not yet told.
    std::vector<const QWidget*> minimisedUntold;
    bool onTheScreen(const QWidget* window) const override
    {
        return window->isVisible() &&
               std::find(minimisedUntold.begin(), minimisedUntold.end(), window) == minimisedUntold.end();
    }

    // What lies over a window, as the test says; unknown where it says nothing.
    std::map<const QWidget*, std::vector<const QWidget*>> over;
    std::optional<std::vector<const QWidget*>> windowsOver(const QWidget* window) const override
    {
        const auto at = over.find(window);
        return at == over.end() ? std::nullopt : std::optional(at->second);
    }

    bool saw(const std::string& what) const { return std::find(asked.begin(), asked.end(), what) != asked.end(); }
    // The last thing asked that starts so, "" if none.
    std::string last(const std::string& start) const
    {
        for (auto it = asked.rbegin(); it != asked.rend(); ++it)
            if (it->rfind(start, 0) == 0)
                return *it;
        return {};
    }
};

struct WindowModelTest : ::testing::Test {
    FakeDesktop fake;
    Form main{QStringLiteral("Main"), 400, 300};
    void SetUp() override
    {
        setDesktopForTests(&fake);
        Form::setMainForm(&main);
        main.show();
        QApplication::setActiveWindow(&main);
        settle();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible())
                w->hide();
        Form::setMainForm(nullptr);
        setDesktopForTests(nullptr);
    }
    // A window made active by the window manager, as a press would make it.
    static void use(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        settle();
    }
    // `marking`, opened from `lists`, minimised; then `lists` closed, so the
    // main window keeps it anew.
    void keepAnewWhileMinimised(Form& lists, Form& marking)
    {
        use(&main);
        lists.showModeless();
        use(&lists);
        marking.showModeless();
        settle();
        marking.setWindowState(marking.windowState() | Qt::WindowMinimized);
        use(&lists);
        lists.closeForm();
        settle();
    }
    // The window in sight again, as the toolkit tells it.
    static void exposed(QWidget& w)
    {
        QExposeEvent exposed(QRegion(QRect(QPoint(), w.size())));
        QCoreApplication::sendEvent(w.windowHandle(), &exposed);
        settle();
    }
    // A message box of the program that the program closes itself as soon
    // as it runs.
    static void runClosedByTheProgram(const QString& name, QWidget* parent)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Sitrel"), QStringLiteral("Text"), QMessageBox::Ok,
                        parent);
        box.setObjectName(name);
        QTimer::singleShot(0, &box, [&] { box.done(0); });
        box.exec();
    }
    // A message box of the program, run while `during` runs; its answer
    // closes it with the keyboard (a press of the player's on its button).
    static void runBox(const QString& name, QWidget* parent, const std::function<void(QMessageBox&)>& during)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Sitrel"), QStringLiteral("Text"), QMessageBox::Ok,
                        parent);
        box.setObjectName(name);
        QTimer::singleShot(0, &box, [&] {
            QApplication::setActiveWindow(&box);
            settle();
            during(box);
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        box.exec();
    }
};
}  // namespace

// The modeless window of the program it was opened from keeps a window,
// while that one is in sight; else its owner. A window is never kept by one
// it keeps, and a keeper hidden gives its windows to their owner.
TEST_F(WindowModelTest, AWindowIsKeptByTheWindowItWasOpenedFromWhileThatOneIsInSight)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form instructions(QStringLiteral("Instructions"), 200, 100);
    Form help(QStringLiteral("Help"), 200, 100);
    lists.showModeless();
    EXPECT_EQ(fake.last("keep Lists"), "keep Lists above Main");
    use(&lists);
    instructions.showModeless();
    EXPECT_EQ(fake.last("keep Instructions"), "keep Instructions above Lists");
    use(&instructions);
    help.showModeless();
    EXPECT_EQ(fake.last("keep Help"), "keep Help above Instructions");

    // Opened again from a window it keeps: its first keeper stays.
    use(&help);
    lists.showModeless();
    EXPECT_EQ(WindowModel::instance().keeperOf(&lists), &main);

    // The keeper hidden: its windows go to their owner.
    instructions.hide();
    EXPECT_TRUE(fake.saw("keep again Help above Main"));
    EXPECT_EQ(WindowModel::instance().keeperOf(&help), &main);

    // Shown again from the main window, a window is its owner's.
    help.hide();
    lists.hide();
    use(&main);
    help.showModeless();
    EXPECT_EQ(fake.last("keep Help"), "keep Help above Main");
}

// While boxes run, the program's stay-on-top windows step down into the
// layer of the others, also one shown meanwhile; all of them come back on
// top when the last box closes, not before, whether or not they were on top
// before it. A box opened from a box lies above that one.
TEST_F(WindowModelTest, TheStayOnTopWindowsComeBackOnTopWhenTheLastBoxCloses)
{
    Form instructions(QStringLiteral("Instructions"), 200, 100);
    Form later(QStringLiteral("Later"), 200, 100);
    instructions.setStayOnTop(true);
    later.setStayOnTop(true);
    instructions.showModeless();
    settle();
    fake.asked.clear();
    runBox(QStringLiteral("Outer"), &main, [&](QMessageBox& outer) {
        EXPECT_TRUE(fake.saw("down Instructions"));
        EXPECT_TRUE(fake.saw("box Outer above the program"));
        later.showModeless();
        EXPECT_TRUE(fake.saw("down Later"));
        runBox(QStringLiteral("Inner"), &outer, [&](QMessageBox&) { EXPECT_TRUE(fake.saw("box Inner above Outer")); });
        EXPECT_FALSE(fake.saw("on top Instructions"));
        EXPECT_FALSE(fake.saw("on top Later"));
    });
    EXPECT_TRUE(fake.saw("on top Instructions"));
    EXPECT_TRUE(fake.saw("on top Later"));
    EXPECT_TRUE(WindowModel::instance().boxes().empty());
}

// A box answered inside another box leaves the keyboard in the outer box;
// the last one, in the window it was opened from.
TEST_F(WindowModelTest, ABoxAnsweredInsideAnotherLeavesTheKeyboardInTheOuterBox)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    lists.showModeless();
    use(&lists);
    runBox(QStringLiteral("Outer"), &lists, [&](QMessageBox& outer) {
        runBox(QStringLiteral("Inner"), &outer, [](QMessageBox&) {});
        EXPECT_EQ(fake.last("keyboard"), "keyboard Outer");
    });
    EXPECT_EQ(fake.last("keyboard"), "keyboard Lists");
}

// A box answered asks for the keyboard back (for its opener, or for the box
// it was opened from) only once the window manager has let it go: a request
// before that may be undone by the window manager's own handing on as the
// box went (xfwm4 gives it to the window on top, another program's too).
// Where the player pressed a window meanwhile, nothing is asked.
TEST_F(WindowModelTest, ABoxAnsweredAsksForTheKeyboardBackOnceTheWindowManagerLetItGo)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    lists.showModeless();
    use(&lists);
    fake.holdLetGo = true;
    fake.asked.clear();
    runBox(QStringLiteral("Box"), &lists, [](QMessageBox&) {});
    EXPECT_TRUE(fake.saw("after let go Box"));
    EXPECT_FALSE(fake.saw("keyboard Lists")) << "asked before the box was let go";
    fake.letGo();
    EXPECT_EQ(fake.last("keyboard"), "keyboard Lists");

    runBox(QStringLiteral("Outer"), &lists, [&](QMessageBox& outer) {
        fake.asked.clear();
        runBox(QStringLiteral("Inner"), &outer, [](QMessageBox&) {});
        EXPECT_FALSE(fake.saw("keyboard Outer")) << "asked before the inner box was let go";
        fake.letGo();
        EXPECT_EQ(fake.last("keyboard"), "keyboard Outer");
    });
    fake.letGo();

    fake.asked.clear();
    runBox(QStringLiteral("Pressed"), &lists, [](QMessageBox&) {});
    use(&main);
    QTest::mouseClick(main.client(), Qt::LeftButton);
    fake.letGo();
    EXPECT_FALSE(fake.saw("keyboard Lists")) << "asked for after the player pressed another window";
}

// A modal window the player answered asks nothing for the window it was
// opened from as it hides: the keyboard is asked back once the window
// manager has let it go, and only where the window manager has not given
// that window the keyboard itself as the box went (xfwm4 takes every
// request to activate a window as one to bring back every window kept with
// it, those the player minimised too).
TEST_F(WindowModelTest, AModalWindowAnsweredAsksForItsOpenerOnlyWhereTheWindowManagerDidNotGiveItTheKeyboard)
{
    struct Case {
        const char* what;
        bool openerHasIt;  // as the window manager lets the box go
        bool asked;
    };
    for (const Case& c : {Case{"the window manager gave the opener the keyboard", true, false},
                          Case{"the window manager gave the keyboard to no window", false, true}}) {
        SCOPED_TRACE(c.what);
        Form textfile(QStringLiteral("Textfile"), 200, 100);
        Form info(QStringLiteral("Info"), 200, 100);
        textfile.showModeless();
        use(&textfile);
        fake.holdLetGo = true;
        QTimer::singleShot(0, &info, [&] {
            use(&info);
            fake.asked.clear();
            info.closeForm();
        });
        info.showModal();
        settle();
        EXPECT_NE(QApplication::activeWindow(), &textfile) << "made active before the box was let go";
        EXPECT_FALSE(fake.saw("keyboard Textfile")) << "asked before the box was let go";
        fake.keyboardOnTheServer = c.openerHasIt ? &textfile : nullptr;
        fake.letGo();
        fake.keyboardOnTheServer.reset();
        settle();
        EXPECT_EQ(fake.saw("keyboard Textfile"), c.asked) << ::testing::PrintToString(fake.asked);
        fake.holdLetGo = false;
    }
}

// A box minimised comes back at once. Where it had the keyboard (its
// minimise button pressed), it gets it back from wherever the window
// manager gave it (to another program's window, or to none); a box
// minimised while another program had the keyboard leaves it there.
TEST_F(WindowModelTest, ABoxMinimisedComesBackWithTheKeyboardItHad)
{
    for (const bool boxHadIt : {true, false}) {
        SCOPED_TRACE(boxHadIt ? "the box had the keyboard" : "another program had the keyboard");
        bool back = false;
        runBox(QStringLiteral("Box"), &main, [&](QMessageBox& box) {
            fake.asked.clear();
            if (!boxHadIt)
                QApplication::setActiveWindow(nullptr);
            // Where the window manager puts the keyboard as it minimises.
            fake.otherProgramHasTheKeyboard = true;
            box.setWindowState(box.windowState() | Qt::WindowMinimized);
            settle();
            back = !box.isMinimized() && box.isVisible();
            EXPECT_EQ(fake.last("keyboard"), boxHadIt ? "keyboard Box" : "");
            fake.otherProgramHasTheKeyboard = false;
            QApplication::setActiveWindow(&box);
            settle();
        });
        EXPECT_TRUE(back);
    }
}

// A box whose opener was closed or minimised while it ran (also where only
// the desktop knows it yet) leaves the keyboard in the window of the
// program used last that is still in sight.
TEST_F(WindowModelTest, ABoxWhoseOpenerWentLeavesTheKeyboardInTheWindowUsedLastInSight)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form reduce(QStringLiteral("Reduce"), 200, 100);
    Form rows(QStringLiteral("Rows"), 200, 100);
    for (Form* f : {&lists, &reduce, &rows}) {
        f->showModeless();
        use(f);
    }
    use(&reduce);
    use(&lists);
    use(&rows);
    // Used last: rows, then lists, then reduce, then main.
    runBox(QStringLiteral("ClosedOpener"), &rows, [&](QMessageBox&) { rows.hide(); });
    EXPECT_EQ(fake.last("keyboard"), "keyboard Lists");

    rows.showModeless();
    use(&rows);
    runBox(QStringLiteral("MinimisedOpener"), &rows, [&](QMessageBox&) {
        rows.showMinimized();
        lists.hide();
    });
    EXPECT_EQ(fake.last("keyboard"), "keyboard Reduce");

    // Minimised by the window manager a moment ago, the toolkit not yet
    // told: the opener is passed over as the desktop has it, since a
    // window off the screen given the keyboard would take it whenever it
    // came back.
    lists.showModeless();
    rows.showNormal();
    use(&lists);
    use(&rows);
    runBox(QStringLiteral("UntoldMinimise"), &rows, [&](QMessageBox&) { fake.minimisedUntold.push_back(&rows); });
    EXPECT_EQ(fake.last("keyboard"), "keyboard Lists");
}

// A box is opened from the window the player works in: the window the
// desktop made active, where it is the program's, else (another program
// has the keyboard) the window the program's rule takes as active. The box
// belongs to that window while it runs, and, answered, hands it the
// keyboard: one window for both, also where the program has just shown
// another window that the desktop has not yet made active.
TEST_F(WindowModelTest, ABoxBelongsToTheWindowItHandsTheKeyboardBackTo)
{
    struct Case {
        const char* what;
        bool otherProgramHasTheKeyboard;
        const char* opener;
    };
    for (const Case& c :
         {Case{"the player works in Lists", false, "Lists"}, Case{"another program has the keyboard", true, "Data"}}) {
        SCOPED_TRACE(c.what);
        Form lists(QStringLiteral("Lists"), 200, 100);
        Form data(QStringLiteral("Data"), 200, 100);
        Form box(QStringLiteral("Box"), 200, 100);
        lists.showModeless();
        use(&lists);
        if (c.otherProgramHasTheKeyboard) {
            QApplication::setActiveWindow(nullptr);
            settle();
        }
        fake.otherProgramHasTheKeyboard = c.otherProgramHasTheKeyboard;
        fake.asked.clear();
        // Shown by the program in the same handling as the box: the active
        // form by the program's rule, not yet made active by the desktop.
        data.show();
        ASSERT_EQ(Form::activeForm(), &data);
        ASSERT_EQ(QApplication::activeWindow(), c.otherProgramHasTheKeyboard ? nullptr : &lists);
        std::string owner;
        QTimer::singleShot(0, &box, [&] {
            owner = nameOf(box.owner());
            // The player comes to the box and answers it.
            fake.otherProgramHasTheKeyboard = false;
            use(&box);
            box.closeForm();
        });
        box.showModal();
        settle();
        EXPECT_EQ(owner, c.opener);
        EXPECT_EQ(fake.last("keyboard"), std::string("keyboard ") + c.opener);
    }
}

// A window closed hands the keyboard to the window used before it, unless
// that one is off the screen (minimised on the desktop, the toolkit not yet
// told).
TEST_F(WindowModelTest, AWindowClosedHandsTheKeyboardToNoWindowOffTheScreen)
{
    Form textfile(QStringLiteral("Textfile"), 200, 100);
    Form info(QStringLiteral("Info"), 200, 100);
    textfile.showModeless();
    use(&textfile);
    info.showModeless();
    use(&info);
    fake.minimisedUntold.push_back(&textfile);
    info.closeForm();
    settle();
    EXPECT_NE(QApplication::activeWindow(), &textfile);

    fake.minimisedUntold.clear();
    info.showModeless();
    use(&info);
    info.closeForm();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &textfile);
}

// The active form hidden, the model names the form that takes over: the one
// active before it while shown, else the main window; that one is the
// program's active form and gets the keyboard, where no box runs.
TEST_F(WindowModelTest, TheActiveFormHiddenHandsOnToTheFormActiveBeforeItElseTheMainWindow)
{
    WindowModel& model = WindowModel::instance();
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form info(QStringLiteral("Info"), 200, 100);
    lists.showModeless();
    use(&lists);
    struct Case {
        const char* what;
        bool listsShown;
        std::string takesOver;
    };
    for (const Case& c : {Case{"the form active before it, shown", true, "Lists"},
                          Case{"the form active before it hidden meanwhile", false, "Main"}}) {
        SCOPED_TRACE(c.what);
        if (c.listsShown) {
            lists.showModeless();
            use(&lists);
        }
        info.showModeless();
        use(&info);
        ASSERT_EQ(Form::activeForm(), &info);
        if (!c.listsShown)
            lists.hide();
        EXPECT_EQ(nameOf(model.formAfterHidden(&info, &lists)), c.takesOver);
        info.closeForm();
        settle();
        EXPECT_EQ(nameOf(Form::activeForm()), c.takesOver);
        EXPECT_EQ(nameOf(QApplication::activeWindow()), c.takesOver);
    }
    // Nothing shown to take over: none, never the form hidden itself.
    main.hide();
    EXPECT_EQ(model.formAfterHidden(&info, &lists), nullptr);
    EXPECT_EQ(model.formAfterHidden(&main, nullptr), nullptr);
    main.show();
}

// Opened while another program has the keyboard, a box leaves it there and
// asks for attention: also at the end of a press of the player's handled
// meanwhile (a save that waited for another writer), unless the keyboard is
// on its way back from a box the player answered in the same handling.
TEST_F(WindowModelTest, ABoxOpenedWhileAnotherProgramHasTheKeyboardLeavesItThere)
{
    auto* button = new QPushButton(QStringLiteral("Spara"), main.client());
    button->setObjectName(QStringLiteral("Save"));
    button->show();
    std::function<void()> handler;
    QObject::connect(button, &QPushButton::clicked, [&] { handler(); });

    // The player went to another program while the press was handled.
    handler = [&] {
        fake.otherProgramHasTheKeyboard = true;
        runClosedByTheProgram(QStringLiteral("Refusal"), &main);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(fake.saw("no keyboard Refusal"));
    fake.otherProgramHasTheKeyboard = false;

    // A question answered, then the next box of the same press while the
    // window manager still has the keyboard elsewhere for a moment.
    fake.asked.clear();
    handler = [&] {
        runBox(QStringLiteral("Question"), &main, [](QMessageBox&) {});
        fake.otherProgramHasTheKeyboard = true;
        runClosedByTheProgram(QStringLiteral("Next"), &main);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(fake.saw("box Next above the program"));
    EXPECT_FALSE(fake.saw("no keyboard Next"));
}

// A window of the program activated while a box runs that it cannot use
// hands the keyboard to the box; a window made for the box is used beside it.
TEST_F(WindowModelTest, AWindowActivatedWhileABoxRunsHandsTheKeyboardToTheBox)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    lists.showModeless();
    settle();
    Form fill(QStringLiteral("Fill"), 200, 100);
    Form beside(QStringLiteral("Beside"), 200, 100, &fill);
    QTimer::singleShot(0, &fill, [&] {
        use(&fill);
        fake.asked.clear();
        use(&lists);
        EXPECT_EQ(fake.last("keyboard"), "keyboard Fill");
        // Opened from the modal window while another window was pressed.
        beside.showModeless();
        EXPECT_EQ(fake.last("keep Beside"), "keep Beside above Fill");
        fake.asked.clear();
        use(&beside);
        EXPECT_EQ(fake.last("keyboard"), "");
        beside.hide();
        fill.closeForm();
    });
    fill.showModal();
}

// While the keyboard goes from a box the player answered to the window it
// was opened from, another window's activation (one the toolkit held back
// while the box ran, or the window manager's passing one) raises nothing,
// until the keyboard arrives or the player's next press; nor once a window
// closed hands the keyboard on anew. Where the window is activated without
// the keyboard (the window manager passed it on), it is asked for once
// more. A box the program closes itself hands nothing over.
TEST_F(WindowModelTest, AnActivationWhileTheKeyboardGoesBackFromABoxRaisesNoOtherWindow)
{
    WindowModel& model = WindowModel::instance();
    Form textfile(QStringLiteral("Textfile"), 200, 100);
    Form data(QStringLiteral("Data"), 200, 100);
    Form rows(QStringLiteral("Rows"), 200, 100);
    for (Form* f : {&data, &rows, &textfile}) {
        f->showModeless();
        use(f);
    }
    const auto askedFor = [&](const std::string& what) {
        return std::count(fake.asked.begin(), fake.asked.end(), what);
    };
    // The toolkit tells of activations in turn, as the test makes them.
    fake.asked.clear();
    fake.heldBack = {&textfile};
    runBox(QStringLiteral("Info"), &textfile, [&](QMessageBox&) { use(&data); });
    use(&data);
    EXPECT_FALSE(model.raisesOnActivation(&data));
    EXPECT_FALSE(model.raisesOnActivation(&rows));
    EXPECT_TRUE(model.raisesOnActivation(&textfile));
    use(&textfile);
    EXPECT_EQ(askedFor("keyboard Textfile"), 2) << "asked for once more";
    use(&data);
    EXPECT_FALSE(model.raisesOnActivation(&data)) << "an activation is no input of the player's";
    QTest::mouseClick(data.client(), Qt::LeftButton);
    EXPECT_TRUE(model.raisesOnActivation(&data));

    // The keyboard arrived: nothing waits for it.
    fake.heldBack.clear();
    use(&textfile);
    runBox(QStringLiteral("Arrives"), &textfile, [](QMessageBox&) {});
    use(&data);
    use(&textfile);
    EXPECT_TRUE(model.raisesOnActivation(&rows));

    fake.heldBack = {&textfile};
    runBox(QStringLiteral("Again"), &textfile, [](QMessageBox&) {});
    ASSERT_FALSE(model.raisesOnActivation(&rows));
    rows.closeForm();
    settle();
    EXPECT_TRUE(model.raisesOnActivation(&data));

    // The window handed the keyboard gone from the screen: nothing waits for it.
    rows.showModeless();
    use(&rows);
    use(&textfile);
    runBox(QStringLiteral("Minimised"), &textfile, [](QMessageBox&) {});
    ASSERT_FALSE(model.raisesOnActivation(&data));
    ASSERT_EQ(fake.last("keyboard"), "keyboard Textfile");
    fake.minimisedUntold.push_back(&textfile);
    EXPECT_TRUE(model.raisesOnActivation(&data));
    fake.minimisedUntold.clear();

    runClosedByTheProgram(QStringLiteral("Closed"), &textfile);
    EXPECT_TRUE(model.raisesOnActivation(&data));
    fake.heldBack.clear();
}

// A window activated is raised only where a window lies over it that the
// rules do not keep there; where the desktop cannot tell, it is raised.
TEST_F(WindowModelTest, AWindowActivatedIsRaisedOnlyWhereSomethingCoversIt)
{
    WindowModel& model = WindowModel::instance();
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    Form text(QStringLiteral("Text"), 200, 100);
    Form instructions(QStringLiteral("Instructions"), 200, 100);
    instructions.setStayOnTop(true);
    Form fill(QStringLiteral("Fill"), 200, 100);
    QWidget track(&fill, Qt::Window);  // made for the fill window
    // Opened from the main window; then "Marking" from "Lists".
    for (Form* f : {&text, &instructions, &lists}) {
        use(&main);
        f->showModeless();
    }
    use(&lists);
    marking.showModeless();
    settle();
    ASSERT_EQ(model.keeperOf(&marking), &lists);
    ASSERT_EQ(model.keeperOf(&text), &main);
    // The player works on (no window kept anew or keyboard handed over waits).
    QTest::mouseClick(lists.client(), Qt::LeftButton);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Sitrel"), QStringLiteral("Text"), QMessageBox::Ok, &main);
    box.setWindowModality(Qt::ApplicationModal);
    const QWidget* anotherProgram = nullptr;

    struct Case {
        const char* what;
        std::vector<const QWidget*> over;
        bool raised;
    };
    const std::vector<Case> cases = {
        {"nothing over it", {}, false},
        {"a window it keeps", {&marking}, false},
        {"a stay-on-top window", {&instructions}, false},
        {"a box", {&box}, false},
        {"another window of the program", {&text}, true},
        {"the main window, which keeps it", {&main}, true},
        {"another program's window", {anotherProgram}, true},
        {"a kept one, then another", {&marking, &text}, true},
    };
    for (const Case& c : cases) {
        fake.over[&lists] = c.over;
        EXPECT_EQ(model.raisesOnActivation(&lists), c.raised) << c.what;
    }
    // Kept by the window it was made for: the fill window keeps the track one.
    fake.over[&fill] = {&track};
    EXPECT_FALSE(model.raisesOnActivation(&fill));
    fake.over.clear();
    EXPECT_TRUE(model.raisesOnActivation(&lists)) << "the desktop cannot tell";
}

// A window opened by a press on another window's button is kept by the
// window pressed, also where the toolkit has not yet learnt that the window
// manager made that one active.
TEST_F(WindowModelTest, AWindowOpenedByAPressIsKeptByTheWindowPressed)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    lists.showModeless();
    auto* button = new QPushButton(QStringLiteral("Gruppmarkering"), lists.client());
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&] { marking.showModeless(); });
    use(&lists);
    use(&main);
    ASSERT_EQ(QApplication::activeWindow(), &main);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(WindowModel::instance().keeperOf(&marking), &lists);

    // Opened by the program itself, from the window active.
    marking.hide();
    use(&main);
    marking.showModeless();
    EXPECT_EQ(WindowModel::instance().keeperOf(&marking), &main);
}

// The window pressed is the window the player works in, also where the
// toolkit still takes another for the active one: a box of the dialogs, a
// modal window and a modeless window that the press opens all belong to
// it, and the desktop is told so (where it can state no more than a
// window's parent, that parent is all it keeps a box by).
TEST_F(WindowModelTest, WhatAPressOpensBelongsToTheWindowPressed)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    Form fill(QStringLiteral("Fill"), 200, 100);
    lists.showModeless();
    auto* button = new QPushButton(QStringLiteral("Öppna"), main.client());
    button->show();
    // The box the press opened, as it runs: the window it belongs to as Qt
    // has it, and as the desktop was told; then closed.
    std::string parent;
    const auto noteAndClose = [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        const auto* form = qobject_cast<const Form*>(box);
        parent = nameOf(form ? form->owner() : box->parentWidget() ? box->parentWidget()->window() : nullptr);
        closeTheBoxRunning();
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        bool box;
    };
    const Case cases[] = {
        {"a message box", [] { showMessage(QStringLiteral("Text")); }, true},
        {"a question", [] { askYesNo(QStringLiteral("Text")); }, true},
        {"a modal window", [&] { fill.showModal(); }, true},
        {"a modeless window", [&] { marking.showModeless(); }, false},
    };
    const DialogsShown shown;
    const Case* pressed = nullptr;
    QObject::connect(button, &QPushButton::clicked, [&] {
        if (pressed->box)
            QTimer::singleShot(0, noteAndClose);
        pressed->open();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(&lists);
        ASSERT_EQ(QApplication::activeWindow(), &lists);
        parent.clear();
        fake.lastBoxBelongsTo.clear();
        pressed = &c;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        if (c.box) {
            EXPECT_EQ(parent, "Main");
            EXPECT_EQ(fake.lastBoxBelongsTo, "Main");
        } else {
            EXPECT_EQ(WindowModel::instance().keeperOf(&marking), &main);
            marking.hide();
        }
    }
}

// Once a keeper closed and the windows it kept were mapped again, an
// activation raises the window whatever the desktop tells of the order:
// any window until those windows are in sight again, a window kept anew
// itself (also one brought back from the task bar later) until the
// player's next press.
TEST_F(WindowModelTest, AfterWindowsAreKeptAnewAnActivationRaisesUntilTheyAreInSightOrThePlayersNextPress)
{
    WindowModel& model = WindowModel::instance();
    for (const bool byPress : {true, false}) {
        SCOPED_TRACE(byPress ? "the player's next press" : "in sight again");
        Form lists(QStringLiteral("Lists"), 200, 100);
        Form marking(QStringLiteral("Marking"), 200, 100);
        use(&main);
        lists.showModeless();
        use(&lists);
        marking.showModeless();
        settle();
        ASSERT_EQ(model.keeperOf(&marking), &lists);
        fake.over[&marking] = {};
        fake.over[&main] = {};
        ASSERT_FALSE(model.raisesOnActivation(&marking));
        lists.closeForm();
        settle();
        ASSERT_TRUE(fake.saw("keep again Marking above Main"));
        EXPECT_TRUE(model.raisesOnActivation(&marking));
        EXPECT_TRUE(model.raisesOnActivation(&main));
        if (byPress) {
            QTest::mouseClick(marking.client(), Qt::LeftButton);
        } else {
            QExposeEvent exposed(QRegion(QRect(QPoint(), marking.size())));
            QCoreApplication::sendEvent(marking.windowHandle(), &exposed);
        }
        EXPECT_EQ(model.raisesOnActivation(&marking), !byPress) << "the window kept anew itself";
        EXPECT_FALSE(model.raisesOnActivation(&main)) << "another window";
        marking.hide();
        fake.over.erase(&marking);
        fake.over.erase(&main);
    }
}

// A window kept anew while it was minimised (the window manager may not
// read the new keeper of a window it holds minimised) is kept again, mapped
// anew, once it is back in sight, once; with the keyboard where it came
// back with it (asked for again for the window that has it, which a window
// manager may have given to the window mapped anew, or be moving there as
// the program looks: xfwm4), unless the window manager gave it to another
// window of the program.
TEST_F(WindowModelTest, AWindowKeptAnewWhileMinimisedIsKeptAgainAsItComesBack)
{
    using At = FakeDesktop::AtMapping;
    Form other(QStringLiteral("Other"), 200, 100);
    const struct {
        const char* what;
        bool withTheKeyboard;
        At atMapping;
        const char* keyboard;  // the last request for the keyboard
    } cases[] = {
        {"brought back with the keyboard", true, At::Untouched, "keyboard Marking"},
        {"brought back without it", false, At::Untouched, "keyboard Main"},
        {"without it, given the window mapped", false, At::ToTheWindowMapped, "keyboard Main"},
        {"without it, on its way to the window mapped", false, At::ToNone, "keyboard Main"},
        {"without it, given another window", false, At::ToAnother, ""},
    };
    other.show();
    settle();
    fake.another = &other;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form lists(QStringLiteral("Lists"), 200, 100);
        Form marking(QStringLiteral("Marking"), 200, 100);
        keepAnewWhileMinimised(lists, marking);
        ASSERT_TRUE(fake.saw("keep again Marking above Main"));
        fake.asked.clear();

        fake.atMapping = c.atMapping;
        marking.setWindowState(marking.windowState() & ~Qt::WindowMinimized);
        use(c.withTheKeyboard ? static_cast<QWidget*>(&marking) : &main);
        exposed(marking);
        fake.atMapping = At::Untouched;
        EXPECT_TRUE(fake.saw("keep again Marking above Main"));
        EXPECT_EQ(fake.last("keyboard"), c.keyboard) << ::testing::PrintToString(fake.asked);
        fake.asked.clear();
        exposed(marking);
        EXPECT_FALSE(fake.saw("keep again Marking above Main")) << "kept again once";
        marking.hide();
    }
}

// A press of the player's on another window taken in before the window
// manager has moved the keyboard there (the window brought back still has
// it then) is the player going on: the window is mapped anew without
// asking its keyboard back.
TEST_F(WindowModelTest, AWindowKeptAnewAndBroughtBackLeavesTheKeyboardToAPressElsewhere)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    keepAnewWhileMinimised(lists, marking);
    fake.asked.clear();
    // Brought back with the keyboard, and pressed elsewhere before the
    // program has looked at it again.
    marking.setWindowState(marking.windowState() & ~Qt::WindowMinimized);
    QApplication::setActiveWindow(&marking);
    QExposeEvent exposed(QRegion(QRect(QPoint(), marking.size())));
    QCoreApplication::sendEvent(marking.windowHandle(), &exposed);
    QTest::mouseClick(main.client(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(fake.saw("keep again Marking above Main"));
    EXPECT_NE(fake.last("keyboard"), "keyboard Marking") << "asked back after the player pressed elsewhere";
    marking.hide();
}

// Brought back by the button that opens it, it gets the keyboard once mapped
// again, also where the window manager had not yet given it the keyboard
// when the program mapped it anew.
TEST_F(WindowModelTest, AWindowKeptAnewWhileMinimisedAndBroughtBackByItsButtonGetsTheKeyboard)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    keepAnewWhileMinimised(lists, marking);
    use(&main);
    fake.heldBack = {&marking};
    fake.asked.clear();
    marking.showModeless();
    exposed(marking);
    EXPECT_TRUE(fake.saw("keep again Marking above Main"));
    EXPECT_EQ(fake.last("keyboard"), "keyboard Marking");
    fake.heldBack.clear();
    marking.hide();
}

// Brought back while a box runs, it is kept again only once the box has
// closed (mapped anew, it would come up over the box).
TEST_F(WindowModelTest, AWindowKeptAnewWhileMinimisedAndBroughtBackUnderABoxIsKeptAgainAfterIt)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    keepAnewWhileMinimised(lists, marking);
    runBox(QStringLiteral("Box"), &main, [&](QMessageBox&) {
        fake.asked.clear();
        marking.setWindowState(marking.windowState() & ~Qt::WindowMinimized);
        exposed(marking);
        EXPECT_FALSE(fake.saw("keep again Marking above Main")) << "while the box runs";
    });
    settle();
    EXPECT_TRUE(fake.saw("keep again Marking above Main")) << "after the box";
    marking.hide();
}

// A window is kept by the window it was opened from only while that one is
// in sight: with its opener minimised (not hidden: the record of the
// opener stays), the owner keeps it, and the button that brings it back
// from minimised leaves the opener where the player put it; once the opener
// is back in sight, it keeps the window again.
TEST_F(WindowModelTest, AWindowWhoseOpenerIsMinimisedIsKeptByItsOwner)
{
    WindowModel& model = WindowModel::instance();
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    use(&main);
    lists.showModeless();
    use(&lists);
    marking.showModeless();
    settle();
    ASSERT_EQ(model.keeperOf(&marking), &lists);

    lists.setWindowState(lists.windowState() | Qt::WindowMinimized);
    marking.setWindowState(marking.windowState() | Qt::WindowMinimized);
    use(&main);
    ASSERT_EQ(model.openerOf(&marking), &lists) << "the opener is minimised, not gone";
    EXPECT_EQ(model.keeperOf(&marking), &main);
    marking.showModeless();
    settle();
    EXPECT_FALSE(marking.isMinimized());
    EXPECT_TRUE(lists.isMinimized()) << "the minimised opener was brought back with the window";

    lists.setWindowState(lists.windowState() & ~Qt::WindowMinimized);
    settle();
    EXPECT_EQ(model.keeperOf(&marking), &lists);
}

// A stay-on-top window minimised and brought back by the button that opens
// it is stated on top again (a window manager may let the state go while the
// window was minimised: metacity); while a box runs, it stays down with the
// other windows and comes back on top only when the box closes.
TEST_F(WindowModelTest, AStayOnTopWindowBroughtBackByItsButtonIsOnTopAgain)
{
    Form instructions(QStringLiteral("Instructions"), 200, 100);
    instructions.setStayOnTop(true);
    instructions.showModeless();
    settle();
    instructions.setWindowState(instructions.windowState() | Qt::WindowMinimized);
    use(&main);
    fake.asked.clear();
    instructions.showModeless();
    settle();
    ASSERT_FALSE(instructions.isMinimized());
    EXPECT_EQ(fake.last("on top"), "on top Instructions");

    instructions.setWindowState(instructions.windowState() | Qt::WindowMinimized);
    use(&main);
    runBox(QStringLiteral("Box"), &main, [&](QMessageBox&) {
        fake.asked.clear();
        instructions.showModeless();
        settle();
        EXPECT_FALSE(fake.saw("on top Instructions")) << "while the box runs";
    });
    settle();
    EXPECT_TRUE(fake.saw("on top Instructions")) << "after the box";
}

namespace {
// What the program itself asks of a window's minimised state, apart from
// what the window manager tells (tell()): a change to a state the window
// manager did not tell of is the toolkit carrying out a request of the
// program's, also one made while the toolkit tells of the window manager's
// changes.
struct StateRequests : QObject {
    std::vector<std::string> asked;  // in turn
    std::map<const QWidget*, bool> told;
    StateRequests() { qApp->installEventFilter(this); }
    ~StateRequests() override { qApp->removeEventFilter(this); }
    StateRequests(const StateRequests&) = delete;
    StateRequests& operator=(const StateRequests&) = delete;

    // The window manager minimises (or brings back) the windows together, as
    // one request of its own: each change is told in turn, with the
    // program's events run only after the last.
    void tell(const std::vector<Form*>& windows, bool minimised, FakeDesktop& fake)
    {
        for (Form* w : windows) {
            told[w] = minimised;
            w->setWindowState(minimised ? w->windowState() | Qt::WindowMinimized
                                        : w->windowState() & ~Qt::WindowMinimized);
            std::erase(fake.minimisedUntold, w);
        }
        settle();
    }

    // What was asked, in no order (the program asks for the windows in the
    // toolkit's order of its windows).
    std::vector<std::string> askedSorted() const
    {
        std::vector<std::string> sorted = asked;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const auto at = told.find(w);
        if (w->isWindow() && (at == told.end() ? w->isMinimized() : at->second != w->isMinimized())) {
            asked.push_back((w->isMinimized() ? "minimise " : "bring back ") + nameOf(w));
            told[w] = w->isMinimized();  // carried out, as the window manager carries it out
        }
        return false;
    }
};
}  // namespace

// Minimised, a window takes along the windows opened from it, directly or
// through another, that the window manager leaves in sight (xfwm4 a
// stay-on-top one), as the player's own minimise would; brought back, it
// brings back what it took along, where the window manager does not (here
// it brings back only the window). A window the player minimised before
// stays so, and a window of another keeper is left alone.
TEST_F(WindowModelTest, AWindowMinimisedTakesAlongTheWindowsOpenedFromItThatTheWindowManagerLeaves)
{
    const struct {
        const char* what;
        bool markingMinimisedBefore;    // by the player, before the lists are
        bool managerTakesMarking;       // the window manager minimises it with the lists
        std::vector<std::string> down;  // what the program asks as the lists go, sorted
        std::vector<std::string> back;  // ... and as they come back
    } cases[] = {
        {"both left in sight",
         false,
         false,
         {"minimise Help", "minimise Marking"},
         {"bring back Help", "bring back Marking"}},
        {"the one opened directly taken along by the window manager",
         false,
         true,
         {"minimise Help"},
         {"bring back Help"}},
        {"the one opened directly minimised before", true, false, {"minimise Help"}, {"bring back Help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form lists(QStringLiteral("Lists"), 200, 100);
        Form marking(QStringLiteral("Marking"), 200, 100);
        Form help(QStringLiteral("Help"), 200, 100);
        Form text(QStringLiteral("Text"), 200, 100);
        use(&main);
        text.showModeless();
        use(&main);
        lists.showModeless();
        use(&lists);
        marking.showModeless();
        use(&marking);
        help.showModeless();
        settle();
        ASSERT_EQ(WindowModel::instance().keeperOf(&help), &marking);
        StateRequests requests;
        if (c.markingMinimisedBefore) {
            requests.tell({&marking, &help}, true, fake);
            requests.tell({&help}, false, fake);
            ASSERT_TRUE(requests.asked.empty()) << requests.asked.front();
        }
        std::vector<Form*> taken{&lists};
        if (c.managerTakesMarking)
            taken.push_back(&marking);
        requests.tell(taken, true, fake);
        EXPECT_EQ(requests.askedSorted(), c.down);
        requests.asked.clear();
        requests.tell({&lists}, false, fake);
        EXPECT_EQ(requests.askedSorted(), c.back);
        EXPECT_EQ(marking.isMinimized(), c.markingMinimisedBefore || c.managerTakesMarking);
        EXPECT_FALSE(help.isMinimized());
        EXPECT_FALSE(text.isMinimized());
        for (Form* f : {&help, &marking, &lists, &text})
            f->hide();
        settle();
    }
}

// The main window minimised takes along every window of the program in
// sight that the window manager leaves (xfwm4 one that stays on top): one
// the main window keeps itself (its own button shows it, so no window of
// the program opened it) and one opened through another alike; brought
// back, it brings back what it took along. A window the player minimised
// before stays so.
TEST_F(WindowModelTest, TheMainWindowMinimisedTakesAlongTheWindowsTheWindowManagerLeaves)
{
    const struct {
        const char* what;
        std::string left;               // the window the window manager leaves in sight
        bool leftMinimisedBefore;       // by the player, before the main window goes
        std::vector<std::string> down;  // what the program asks as the main window goes
    } cases[] = {
        {"one the main window keeps", "Text", false, {"minimise Text"}},
        {"one opened through another", "Marking", false, {"minimise Marking"}},
        {"one the player minimised before", "Text", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form text(QStringLiteral("Text"), 200, 100);
        Form lists(QStringLiteral("Lists"), 200, 100);
        Form marking(QStringLiteral("Marking"), 200, 100);
        use(&main);
        text.showModeless();
        settle();
        use(&main);
        lists.showModeless();
        settle();
        use(&lists);
        marking.showModeless();
        settle();
        ASSERT_EQ(WindowModel::instance().keeperOf(&text), &main);
        ASSERT_EQ(WindowModel::instance().keeperOf(&lists), &main);
        ASSERT_EQ(WindowModel::instance().keeperOf(&marking), &lists);
        StateRequests requests;
        Form* left = c.left == "Text" ? &text : &marking;
        if (c.leftMinimisedBefore)
            requests.tell({left}, true, fake);
        std::vector<Form*> taken{&main};
        for (Form* f : {&text, &lists, &marking})
            if (f != left)
                taken.push_back(f);
        requests.tell(taken, true, fake);
        EXPECT_EQ(requests.askedSorted(), c.down);
        EXPECT_TRUE(left->isMinimized());
        requests.asked.clear();
        requests.tell(taken, false, fake);
        std::vector<std::string> back;
        for (const std::string& d : c.down)
            back.push_back("bring back " + d.substr(std::string("minimise ").size()));
        EXPECT_EQ(requests.askedSorted(), back);
        EXPECT_EQ(left->isMinimized(), c.leftMinimisedBefore);
        for (Form* f : {&marking, &lists, &text})
            f->hide();
        settle();
    }
}

// The window manager minimises a window and the windows it keeps in one
// go, and the toolkit tells of each change in turn: the program looks at
// what to take along only once all of them are told, so it asks for none of
// what the window manager did itself, on the way down nor back.
TEST_F(WindowModelTest, AWindowMinimisedWithTheWindowsItKeepsAsksNothingOfWhatTheWindowManagerDid)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    Form help(QStringLiteral("Help"), 200, 100);
    use(&main);
    lists.showModeless();
    use(&lists);
    marking.showModeless();
    use(&marking);
    help.showModeless();
    settle();
    StateRequests requests;
    requests.tell({&lists, &marking, &help}, true, fake);
    EXPECT_TRUE(requests.asked.empty()) << requests.asked.front();
    requests.tell({&lists, &marking, &help}, false, fake);
    EXPECT_TRUE(requests.asked.empty()) << requests.asked.front();
    EXPECT_FALSE(marking.isMinimized());
    EXPECT_FALSE(help.isMinimized());
}

// A box opened while the program has the keyboard is given it as it comes
// into sight; where the player went to another program between the box's
// showing and its coming into sight, the keyboard stays there (and the box
// is a message box or a modal window of the program's own alike).
TEST_F(WindowModelTest, ABoxLeavesTheKeyboardInAnotherProgramThePlayerWentToBeforeItCameIntoSight)
{
    // The player goes to another program once the box is shown, before it
    // comes into sight (the model has taken the showing in first).
    struct LeavesAtShow : QObject {
        FakeDesktop& fake;
        explicit LeavesAtShow(FakeDesktop& f) : fake(f) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                fake.otherProgramHasTheKeyboard = true;
            return false;
        }
    };
    for (const bool form : {false, true}) {
        SCOPED_TRACE(form ? "a modal window" : "a message box");
        fake.otherProgramHasTheKeyboard = false;
        use(&main);
        fake.asked.clear();
        LeavesAtShow leaves(fake);
        bool looked = false;
        const auto during = [&](QWidget* box) {
            exposed(*box);
            looked = true;
            EXPECT_TRUE(fake.otherProgramHasTheKeyboard);
            EXPECT_EQ(fake.last("keyboard"), "") << "the box was given the keyboard";
        };
        if (form) {
            Form box(QStringLiteral("Box"), 200, 100);
            box.installEventFilter(&leaves);
            QTimer::singleShot(0, &box, [&] {
                during(&box);
                box.closeForm();
            });
            box.showModal();
        } else {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Sitrel"), QStringLiteral("Text"), QMessageBox::Ok,
                            &main);
            box.setObjectName(QStringLiteral("Box"));
            box.installEventFilter(&leaves);
            QTimer::singleShot(0, &box, [&] {
                during(&box);
                box.done(0);
            });
            box.exec();
        }
        EXPECT_TRUE(looked);
        fake.otherProgramHasTheKeyboard = false;
    }
}

// A window the program hides while a box runs (its active window, a box
// of the toolkit's above it) hands the keyboard to no window: the box keeps
// it, and where another program had it, it stays there. (Asked for the
// window the activation rule takes next, it would reach a window the box
// blocks, which hands it straight back to the box: a request too many,
// which takes the keyboard from another program and which xfwm4 takes as
// one to bring back the windows the player minimised.)
TEST_F(WindowModelTest, AWindowHiddenWhileABoxRunsHandsTheKeyboardToNoWindow)
{
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another program has the keyboard" : "the box has the keyboard");
        Form lists(QStringLiteral("Lists"), 200, 100);
        use(&main);
        lists.showModeless();
        use(&lists);
        runBox(QStringLiteral("Box"), &lists, [&](QMessageBox& box) {
            fake.otherProgramHasTheKeyboard = otherProgram;
            if (otherProgram)
                QApplication::setActiveWindow(nullptr);
            QWidget* activeBefore = QApplication::activeWindow();
            fake.asked.clear();
            lists.hide();
            settle();
            EXPECT_EQ(fake.last("keyboard"), "");
            EXPECT_EQ(QApplication::activeWindow(), activeBefore);
            fake.otherProgramHasTheKeyboard = false;
            QApplication::setActiveWindow(&box);
            settle();
        });
    }
}

// A box comes into sight over the middle of the window it belongs to,
// wherever the window manager put it (icewm: the screen's corner; kwin: over
// the middle already) and whatever the toolkit tells of its frame as it
// comes into sight: a frame sized (the box measured by it), a frame the
// window manager has made and not yet sized (kwin's 1×1, which tells nothing
// of the box's size: measured by it, the box went with its corner to the
// middle) or no frame yet (the frame is the box's own area).
TEST_F(WindowModelTest, ABoxComesOverTheMiddleOfItsWindowWhateverTheToolkitTellsOfItsFrame)
{
    enum class Frame { Sized, Unsized, None };
    struct Case {
        const char* name;
        bool atTheCorner;  // put there by the window manager, else over the middle
        Frame frame;
    };
    const Case cases[] = {
        {"at the corner, its frame sized", true, Frame::Sized},
        {"at the corner, its frame 1x1", true, Frame::Unsized},
        {"at the corner, no frame yet", true, Frame::None},
        {"over the middle, its frame sized", false, Frame::Sized},
        {"over the middle, its frame 1x1", false, Frame::Unsized},
        {"over the middle, no frame yet", false, Frame::None},
    };
    const QMargins margins(4, 24, 4, 4);
    main.move(100, 80);
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog box(&main);
        box.setObjectName(QStringLiteral("Box"));
        box.setFixedSize(300, 200);
        // What the toolkit tells of the frames: the box's as the case has
        // it, every other window's own, with the margins of a frame sized.
        setFrameGeometryForTests([&](const QWidget* w) {
            const QRect area = w->geometry();
            if (w != &box || c.frame == Frame::Sized)
                return area.marginsAdded(margins);
            return c.frame == Frame::Unsized ? QRect(area.topLeft(), QSize(1, 1)) : area;
        });
        const QPoint middle = main.geometry().marginsAdded(margins).center();
        if (c.atTheCorner)
            box.move(0, 0);
        bool looked = false;
        // (Else the toolkit puts it over the middle.)
        QTimer::singleShot(0, &box, [&] {
            exposed(box);
            looked = true;
            const QPoint off = box.geometry().center() - middle;
            EXPECT_LE(std::abs(off.x()), margins.left() + margins.right()) << off.x() << "," << off.y();
            EXPECT_LE(std::abs(off.y()), margins.top() + margins.bottom()) << off.x() << "," << off.y();
            box.reject();
        });
        box.exec();
        setFrameGeometryForTests({});
        EXPECT_TRUE(looked);
    }
}
