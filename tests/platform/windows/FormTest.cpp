#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QExposeEvent>
#include <QMessageBox>
#include <QMoveEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

using namespace sitrel::platform;
using sitrel::test::runEventsUntil;
using sitrel::test::settle;

namespace {
struct FormTest : ::testing::Test {
    void TearDown() override
    {
        setScreenSizeForTests(QSize());
        Form::setMainForm(nullptr);
    }
};

}  // namespace

TEST_F(FormTest, ClientAreaColourFontAndName)
{
    Form f(QStringLiteral("TV65x"), 772, 559);
    EXPECT_EQ(f.objectName(), QStringLiteral("TV65x"));
    EXPECT_EQ(f.clientWidth(), 772);
    EXPECT_EQ(f.clientHeight(), 559);
    EXPECT_EQ(f.size(), QSize(772, 559));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.font().family(), QStringLiteral("DejaVu Sans Condensed"));
    f.show();
    settle();
    const QImage img = f.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(700, 500)), QColor(255, 255, 232));
}

TEST_F(FormTest, WideScreenMove)
{
    struct Case {
        QSize screen;
        int dx, dy, dyByHeight;
    };
    const Case cases[] = {
        {{800, 600}, 0, 0, 0},                                 // laid out for this screen: no move
        {{1024, 768}, 112, 84, 84},                            // 512-400; 0.75*512-300; 384-300
        {{1280, 1024}, 240, 180, 212}, {{801, 600}, 0, 0, 0},  // 0.5 and 0.375 round to 0 (half to even)
        {{803, 700}, 2, 1, 50},                                // 1.5 -> 2, 1.125 -> 1
        {{640, 480}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        setScreenSizeForTests(c.screen);
        Form a(QStringLiteral("TA"), 300, 200);
        a.setDesignPosition(10, 20);
        a.moveForWideScreen();
        EXPECT_EQ(a.pos(), QPoint(10 + c.dx, 20 + c.dy)) << c.screen.width();
        Form b(QStringLiteral("TB"), 300, 200);
        b.setDesignPosition(10, 20);
        b.moveForWideScreenByHeight();
        EXPECT_EQ(b.pos(), QPoint(10 + c.dx, 20 + c.dyByHeight)) << c.screen.width();
    }
}

TEST_F(FormTest, ScrollBarsOnScreensBelow800By600)
{
    struct Case {
        QSize screen;
        bool h, v;
    };
    const Case cases[] = {
        {{800, 600}, false, false}, {{1024, 768}, false, false}, {{799, 600}, true, false},
        {{800, 599}, false, true},  {{640, 480}, true, true},
    };
    for (const Case& c : cases) {
        setScreenSizeForTests(c.screen);
        Form f(QStringLiteral("TV65x"), 772, 559);
        EXPECT_EQ(f.horizontalScrollBarVisible(), c.h) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(f.verticalScrollBarVisible(), c.v) << c.screen.width() << "x" << c.screen.height();
        // Only a window that gets bars has a scroll area between it and its client.
        auto* area = f.findChild<QScrollArea*>();
        EXPECT_EQ(area != nullptr, c.h || c.v) << c.screen.width() << "x" << c.screen.height();
        if (area) {
            EXPECT_EQ(area->horizontalScrollBarPolicy(), c.h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            EXPECT_EQ(f.client()->parentWidget(), area->viewport());
        } else {
            EXPECT_EQ(f.client()->parentWidget(), &f);
        }
        EXPECT_LE(f.width(), std::max(c.screen.width(), 772));
        if (c.h) {
            EXPECT_EQ(f.width(), std::min(772, c.screen.width()));
        }
        // The client keeps its size; the bars scroll it.
        EXPECT_EQ(f.clientWidth(), 772);
    }
    setScreenSizeForTests({640, 480});
    Form f(QStringLiteral("TInformation"), 700, 500);
    f.show();
    settle();
    auto* area = f.findChild<QScrollArea*>();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(FormTest, CentredOnTheMainFormWhenShown)
{
    setScreenSizeForTests({800, 600});
    Form main(QStringLiteral("TV65x"), 772, 559);
    Form::setMainForm(&main);
    main.setPosition(Form::Position::MainFormCenter);  // the main form itself: the screen
    main.show();
    settle();
    const QRect mainFrame = main.frameGeometry();
    EXPECT_EQ(mainFrame.topLeft(), QPoint((800 - mainFrame.width()) / 2, (600 - mainFrame.height()) / 2))
        << "the frame in the middle";
    const QSize frame = main.frameGeometry().size() - main.size();
    Form dlg(QStringLiteral("TDlg"), 300, 200);
    dlg.setPosition(Form::Position::MainFormCenter);
    dlg.move(0, 0);
    dlg.show();
    settle();
    const QSize mainOuter = main.frameGeometry().size();
    const QSize dlgOuter = QSize(300, 200) + frame;
    EXPECT_EQ(dlg.frameGeometry().size(), dlgOuter);
    EXPECT_EQ(dlg.pos(), main.pos() + QPoint((mainOuter.width() - dlgOuter.width()) / 2,
                                             (mainOuter.height() - dlgOuter.height()) / 2));
    // Each showing centres again.
    dlg.hide();
    main.move(5, 6);
    settle();
    dlg.show();
    settle();
    EXPECT_EQ(dlg.pos(), QPoint(5, 6) + QPoint((mainOuter.width() - dlgOuter.width()) / 2,
                                               (mainOuter.height() - dlgOuter.height()) / 2));
}

TEST_F(FormTest, ActivationRule)
{
    Form main(QStringLiteral("TV65x"), 400, 300);
    Form a(QStringLiteral("TA"), 200, 100);
    Form::setMainForm(&main);
    int mainCount = 0, aCount = 0;
    main.onActivate = [&] { ++mainCount; };
    a.onActivate = [&] { ++aCount; };

    main.show();
    settle();
    EXPECT_EQ(mainCount, 1) << "shown means activated";
    a.showModeless();
    settle();
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(mainCount, 1);

    // A message box the window opened itself: closing it does not re-activate the window.
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Sitrel för V5"), QStringLiteral("text"), QMessageBox::Ok,
                        &a);
        box.show();
        box.activateWindow();
        settle();
        box.hide();
        a.activateWindow();
        settle();
    }
    EXPECT_EQ(aCount, 1);

    // Going to another of the system's windows and back runs it.
    main.activateWindow();
    settle();
    EXPECT_EQ(mainCount, 2);
    a.activateWindow();
    settle();
    EXPECT_EQ(aCount, 2);
    // An activation with the window already active does not.
    a.activateWindow();
    settle();
    EXPECT_EQ(aCount, 2);

    // Closing the window hands activation back to the one before it.
    a.close();
    settle();
    EXPECT_EQ(mainCount, 3);
    EXPECT_EQ(Form::activeForm(), &main);
}

TEST_F(FormTest, CloseQueryCloseHidesAndModalResult)
{
    Form f(QStringLiteral("TDlg"), 200, 100);
    bool allow = false;
    int closes = 0;
    f.onCloseQuery = [&] { return allow; };
    f.onClose = [&] { ++closes; };
    f.show();
    settle();
    EXPECT_FALSE(f.closeForm());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(closes, 0);
    allow = true;
    EXPECT_TRUE(f.closeForm());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(closes, 1);
    // Hidden, not destroyed: it shows again with its controls.
    auto* b = new Button(&f, QStringLiteral("KnOK"), 0, 0, 50, 20, QStringLiteral("OK"));
    QObject::connect(b, &QPushButton::clicked, [&] { f.setModalResult(1); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(b, Qt::LeftButton); });
    const int result = f.showModal();
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(f.windowModality(), Qt::NonModal);
    // A plain close of a modal window answers 0.
    QTimer::singleShot(0, [&] { f.closeForm(); });
    EXPECT_EQ(f.showModal(), 0);
    // A visible window cannot be made modal.
    f.show();
    EXPECT_THROW(f.showModal(), std::runtime_error);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheMessageLoopUnlessRefused)
{
    Form main(QStringLiteral("TV65x"), 400, 300);
    Form other(QStringLiteral("TOther"), 100, 100);
    Form::setMainForm(&main);
    bool allow = false;
    main.onCloseQuery = [&] { return allow; };
    main.show();
    other.show();
    settle();
    // The loop's own end comes after the close was refused; the ceiling only
    // ends a loop the close never ends, and goes with the test.
    QObject ceiling;
    QTimer::singleShot(0, &ceiling, [&] {
        main.closeForm();
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QApplication::exec(), 7) << "refused: the program goes on";
    EXPECT_TRUE(main.isVisible());

    allow = true;
    QTimer::singleShot(0, &ceiling, [&] { main.closeForm(); });
    QTimer::singleShot(sitrel::test::HangCeilingMs, &ceiling, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(other.isVisible()) << "the other windows are not asked";
}

TEST_F(FormTest, StayOnTop)
{
    Form f(QStringLiteral("TReserver"), 100, 100);
    f.show();
    f.setStayOnTop(true);
    EXPECT_TRUE(f.stayOnTop());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FormTest, OnlyAResizableFrameChangesSizeAndTheControlsKeepTheirPlaces)
{
    Form fixedForm(QStringLiteral("TFixed"), 300, 200);
    EXPECT_FALSE(fixedForm.resizable());
    fixedForm.resize(500, 400);
    EXPECT_EQ(fixedForm.size(), QSize(300, 200));

    Form f(QStringLiteral("TSizeable"), 300, 200);
    auto* control = new QWidget(f.client());
    control->setGeometry(10, 20, 50, 30);
    f.setResizable(true);
    EXPECT_TRUE(f.resizable());
    f.show();
    settle();
    EXPECT_EQ(f.size(), QSize(300, 200)) << "opens at the client size";
    auto* area = f.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);

    f.resize(500, 400);
    settle();
    EXPECT_EQ(f.size(), QSize(500, 400));
    EXPECT_EQ(area->size(), QSize(500, 400));
    EXPECT_EQ(f.clientWidth(), 300);
    EXPECT_EQ(f.clientHeight(), 200);
    EXPECT_EQ(control->mapTo(&f, QPoint(0, 0)), QPoint(10, 20));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // The colour of the window fills what the client does not cover.
    EXPECT_EQ(QColor(f.grab().toImage().pixel(450, 350)), QColor(255, 255, 232));

    f.resize(200, 120);
    settle();
    EXPECT_EQ(f.size(), QSize(200, 120));
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(control->mapTo(&f, QPoint(0, 0)), QPoint(10, 20));
}

// A window without scroll bars has nothing between it and its controls that
// could take the focus: shown and active, its first control has the focus, so
// typing goes where the player looks.
TEST_F(FormTest, AShownWindowGivesTheFocusToItsFirstControl)
{
    Form f(QStringLiteral("TFokus"), 300, 200);
    auto* first = new Edit(&f, QStringLiteral("Edit1"), 10, 10, 100, 20);
    new Edit(&f, QStringLiteral("Edit2"), 10, 40, 100, 20);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    EXPECT_EQ(first->text(), QStringLiteral("abc"));
}

// A window with a scroll area (a screen below 800 x 600, or a frame the
// player can resize) still gives the focus to its first control: the scroll
// area takes none, by opening, Tab or Backtab.
TEST_F(FormTest, TheScrollAreaNeverTakesTheFocus)
{
    struct Case {
        const char* what;
        QSize screen;
        bool resizable;
    };
    for (const Case& c : {Case{"640 x 480", QSize(640, 480), false}, Case{"800 x 600 resizable", QSize(800, 600), true},
                          Case{"800 x 480", QSize(800, 480), false}}) {
        SCOPED_TRACE(c.what);
        setScreenSizeForTests(c.screen);
        Form f(QStringLiteral("TFokus"), 900, 700);
        f.setResizable(c.resizable);
        auto* first = new Edit(&f, QStringLiteral("Edit1"), 10, 10, 100, 20);
        auto* last = new Edit(&f, QStringLiteral("Edit2"), 10, 40, 100, 20);
        ASSERT_NE(f.findChild<QScrollArea*>(), nullptr);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(QApplication::focusWidget(), first);
        for (const auto& [key, wanted] : {std::pair{Qt::Key_Tab, last}, std::pair{Qt::Key_Tab, first},
                                          std::pair{Qt::Key_Backtab, last}, std::pair{Qt::Key_Backtab, first}}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(QApplication::focusWidget(), wanted);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        EXPECT_EQ(first->text(), QStringLiteral("abc"));
        f.hide();
    }
}

// A modeless window is kept above its owner by the window manager: the
// toolkit writes the relation (WM_TRANSIENT_FOR) only for a dialog, so the
// window is one, with its minimise button kept where it has one. It comes
// back, shown and active, from the button that opens it; while it runs modal
// the same window is kept above the whole program instead (no group window
// where the platform is not X11), never stay-on-top while it runs.
TEST_F(FormTest, AModelessWindowIsKeptByItsOwnerAndComesBackWhenOpened)
{
    Form main(QStringLiteral("TV65x"), 400, 300);
    Form::setMainForm(&main);
    main.show();
    Form data(QStringLiteral("TData"), 200, 100);
    Form fixed(QStringLiteral("TFast"), 200, 100);
    fixed.setBorderIcons(Form::MinimizeButton::Remove);
    ASSERT_TRUE(data.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    ASSERT_FALSE(fixed.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    for (Form* f : {&data, &fixed}) {
        SCOPED_TRACE(toStd(f->objectName()));
        f->showModeless();
        EXPECT_EQ(f->windowType(), Qt::Dialog);
        EXPECT_EQ(f->owner(), &main);
        ASSERT_NE(f->windowHandle(), nullptr);
        EXPECT_EQ(f->windowHandle()->transientParent(), main.windowHandle());
        f->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(f->isMinimized());
        f->showModeless();
        QApplication::processEvents();
        EXPECT_FALSE(f->isMinimized());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Form::activeForm(), f);
        f->hide();
    }
    EXPECT_TRUE(data.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(fixed.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    QTimer::singleShot(0, &data, [&] {
        EXPECT_EQ(data.windowType(), Qt::Dialog);
        ASSERT_NE(data.windowHandle(), nullptr);
        EXPECT_EQ(data.windowHandle()->transientParent(), nullptr);
        EXPECT_FALSE(data.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        data.closeForm();
    });
    data.showModal();
    data.showModeless();
    EXPECT_EQ(data.windowHandle()->transientParent(), main.windowHandle());
}

// The border icons a window asks for: the maximise button only where asked,
// and a tool window's caption in place of every flag the window had (a
// start-list leg window with or without its minimise and maximise buttons).
TEST_F(FormTest, BorderIconsGiveTheFlagsAsked)
{
    using M = Form::MinimizeButton;
    using F = Form::FrameHint;
    using X = Form::MaximizeButton;
    const Qt::WindowFlags tool = Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags minMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    Form window(QStringLiteral("TFlaggor"), 200, 100);
    const Qt::WindowFlags start = window.windowFlags() | Qt::WindowStaysOnTopHint | minMax;
    const struct {
        M minimize;
        F frame;
        X maximize;
        Qt::WindowFlags expected;
    } cases[] = {
        {M::Remove, F::None, X::Remove, start & ~minMax},
        {M::Keep, F::None, X::Remove, start & ~Qt::WindowMaximizeButtonHint},
        {M::Keep, F::None, X::Add, start},
        {M::Remove, F::FixedSize, X::Remove, (start & ~minMax) | Qt::MSWindowsFixedSizeDialogHint},
        {M::Remove, F::ToolCaption, X::Remove, tool},
        {M::Add, F::ToolCaption, X::Add, tool | minMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.minimize) << " " << int(c.frame) << " " << int(c.maximize));
        window.setWindowFlags(start);
        window.setBorderIcons(c.minimize, c.frame, c.maximize);
        EXPECT_EQ(window.windowFlags(), c.expected);
    }
}

namespace {
// The order in which windows are raised.
struct RaiseLog : QObject {
    std::vector<QString> raised;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            raised.push_back(watched->objectName());
        return false;
    }
};

void pressAndRelease(QWidget* window, const QPoint& at)
{
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
}

// The windows raised by a press and release on a blank spot of the owner.
std::vector<QString> pressesOn(QWidget& owner, RaiseLog& log)
{
    QApplication::setActiveWindow(&owner);
    QCoreApplication::processEvents();
    log.raised.clear();
    pressAndRelease(&owner, QPoint(owner.width() - 20, owner.height() - 20));
    QCoreApplication::processEvents();
    return log.raised;
}
}  // namespace

// The window manager keeps the windows the program's windows keep above
// them: a press, a part coming into sight or an activation raises no other
// window of the program (a window manager may give the keyboard to a window
// a program raises), only the window activated itself.
TEST_F(FormTest, NoPressExposeOrActivationRaisesAnotherWindow)
{
    Form main(QStringLiteral("TV65x"), 400, 300);
    Form::setMainForm(&main);
    main.show();
    Form a(QStringLiteral("TA"), 200, 100);
    Form b(QStringLiteral("TB"), 200, 100);
    RaiseLog log;
    for (Form* f : {&main, &a, &b})
        f->installEventFilter(&log);
    a.showModeless();
    b.showModeless();
    settle();

    EXPECT_EQ(pressesOn(main, log), std::vector<QString>{});
    log.raised.clear();
    QExposeEvent exposed(QRegion(0, 0, 50, 50));
    QCoreApplication::sendEvent(main.windowHandle(), &exposed);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.raised, std::vector<QString>{});
    QApplication::setActiveWindow(&a);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.raised, std::vector<QString>{QStringLiteral("TA")});
}

// A window manager that minimises a modal window takes its opener along, and
// the opener waits for the window: it comes back at once.
TEST_F(FormTest, AModalWindowIsNotMinimised)
{
    Form main(QStringLiteral("TV65x"), 400, 300);
    Form::setMainForm(&main);
    main.show();
    Form dlg(QStringLiteral("TDlg"), 200, 100);
    bool minimised = false;
    bool back = false;
    QTimer::singleShot(0, &dlg, [&] {
        dlg.showMinimized();
        minimised = dlg.isMinimized();
        QTimer::singleShot(0, &dlg, [&] {
            back = !dlg.isMinimized() && dlg.isVisible();
            dlg.closeForm();
        });
    });
    dlg.showModal();
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back);
}

// A window centred on the screen lies in the screen's free area, also where
// that area does not start at (0, 0): a panel at the top or at the left. The
// main window centres so, and a window too large for the free area moves
// into it.
TEST_F(FormTest, CentredWindowsLieInTheFreeAreaWhereverItStarts)
{
    const struct {
        const char* what;
        QRect free;
    } cases[] = {
        {"the whole screen", QRect(0, 0, 1024, 768)},
        {"a panel at the top", QRect(0, 40, 1024, 728)},
        {"a panel at the left", QRect(64, 0, 960, 768)},
        {"panels at the top and the left", QRect(64, 40, 960, 728)},
        {"panels at the bottom and the right", QRect(0, 0, 960, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setScreenForTests(QSize(1024, 768), c.free);
        for (Form::Position position : {Form::Position::ScreenCenter, Form::Position::MainFormCenter}) {
            Form f(QStringLiteral("TV65x"), 500, 300);
            f.setPosition(position);  // the main form itself: the screen
            f.move(0, 0);
            f.show();
            settle();
            const QRect frame = f.frameGeometry();
            EXPECT_TRUE(c.free.contains(frame)) << frame.x() << "," << frame.y();
            EXPECT_EQ(frame.topLeft(), c.free.topLeft() + QPoint((c.free.width() - frame.width()) / 2,
                                                                 (c.free.height() - frame.height()) / 2));
        }
        // Too large for the free area: it moves in, to the area's corner.
        Form large(QStringLiteral("TStor"), 1000, 740);
        large.move(0, 0);
        large.show();
        settle();
        EXPECT_EQ(large.frameGeometry().topLeft(), c.free.topLeft());
        EXPECT_TRUE(c.free.contains(large.frameGeometry()));
    }
}

namespace {
// What the toolkit tells of the windows' frames, as the X toolkit tells it:
// each window's own frame, but for the window shown (again) that the window
// manager has not framed (again) yet, a frame of 1 x 1 at the window's place:
// margins below zero, worked out from the frame the window manager has just
// made around it and not yet sized (seen under openbox at the window's first
// repaint, margins (0, 0, -506, -519) for "Hämta startlistor till V5").
struct ToolkitFrames {
    const QWidget* notFramed = nullptr;
    ToolkitFrames()
    {
        setFrameGeometryForTests([this](const QWidget* w) {
            return w == notFramed ? QRect(w->geometry().topLeft(), QSize(1, 1)) : w->frameGeometry();
        });
    }
    ~ToolkitFrames() { setFrameGeometryForTests({}); }
    ToolkitFrames(const ToolkitFrames&) = delete;
    ToolkitFrames& operator=(const ToolkitFrames&) = delete;
};

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

bool nearlyAt(const QPoint& a, const QPoint& b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

// Counts the times a window came into sight (its native window exposed).
struct CameIntoSight : QObject {
    int times = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            ++times;
        return false;
    }
};
}  // namespace

// A window hidden and shown again (the player closes "Hämta startlistor till
// V5" and opens it again), or mapped anew by the toolkit (its stay-on-top
// setting changed while shown), is placed and fitted onto the screen with
// its frame, also while the toolkit still tells of it the frame of a window
// the window manager has not framed again (margins below zero), that is as
// it comes into sight and until the window manager has framed it and moved
// it into the frame: where its rule puts it (centred on the main window or
// on the screen; where it was laid out), its whole frame in the screen's
// free area, and one grown higher than that area while hidden with its bar.
TEST_F(FormTest, AWindowShownAgainIsPlacedWithItsFrameBeforeTheWindowManagerFramesIt)
{
    const QRect free(0, 0, 1024, 740);  // a panel below
    setScreenForTests(QSize(1024, 768), free);
    ToolkitFrames frames;
    Form main(QStringLiteral("TV65x"), 640, 480);
    Form::setMainForm(&main);
    main.move(100, 60);
    main.show();
    ASSERT_TRUE(runEventsUntil([&] { return main.windowHandle() && main.windowHandle()->isExposed(); }));

    const struct {
        const char* what;
        Form::Position position;
        QSize client;
        bool resizable;
        std::function<void(Form&)> whileHidden;  // none: mapped anew in one go
        std::function<bool(const Form&, std::string&)> placed;
    } rows[] = {
        {"centred on the main window, which moved meanwhile (as \"Hämta startlistor till V5\")",
         Form::Position::MainFormCenter, QSize(507, 520), true, [&](Form&) { main.move(150, 90); },
         [&](const Form& f, std::string& why) {
             why = "centre off the main window's " + text(main.frameGeometry());
             return nearlyAt(f.frameGeometry().center(), main.frameGeometry().center());
         }},
        {"centred on the main window, mapped anew as its stay-on-top setting changes", Form::Position::MainFormCenter,
         QSize(507, 520), true, nullptr,
         [&](const Form& f, std::string& why) {
             why = "centre off the main window's " + text(main.frameGeometry());
             return nearlyAt(f.frameGeometry().center(), main.frameGeometry().center());
         }},
        {"centred on the screen", Form::Position::ScreenCenter, QSize(507, 520), false, [](Form&) {},
         [&](const Form& f, std::string& why) {
             why = "centre off the free area's";
             return nearlyAt(f.frameGeometry().center(), free.center());
         }},
        {"moved past the screen's lower right corner meanwhile", Form::Position::Designed, QSize(300, 200), false,
         [](Form& f) { f.move(960, 700); },
         [&](const Form& f, std::string& why) {
             why = "not moved in to the free area's corner";
             return f.frameGeometry().bottomRight() == free.bottomRight();
         }},
        {"grown higher than the screen's free area meanwhile", Form::Position::Designed, QSize(300, 200), false,
         [&](Form& f) { f.setClientSize(300, free.height() - 2); },
         [](const Form& f, std::string& why) {
             why = "no vertical bar";
             return f.verticalScrollBarVisible();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Form f(QStringLiteral("TATGBrowser"), row.client.width(), row.client.height());
        f.setPosition(row.position);
        f.setResizable(row.resizable);
        f.move(200, 30);
        f.showModeless();
        ASSERT_TRUE(runEventsUntil([&] { return f.windowHandle() && f.windowHandle()->isExposed(); }));
        settle();
        ASSERT_TRUE(free.contains(f.frameGeometry())) << "shown the first time: " << text(f.frameGeometry());

        CameIntoSight inSight;
        f.windowHandle()->installEventFilter(&inSight);
        // Shown again: mapped and in sight, not framed again yet.
        if (row.whileHidden) {
            f.hide();
            ASSERT_TRUE(runEventsUntil([&] { return !f.windowHandle()->isExposed(); }));
            row.whileHidden(f);
            frames.notFramed = &f;
            f.showModeless();
        } else {
            frames.notFramed = &f;
            f.setStayOnTop(!f.stayOnTop());
        }
        ASSERT_TRUE(runEventsUntil([&] { return inSight.times > 0; }));
        settle();
        // Framed now: the toolkit tells of the frame, and of the move into it.
        frames.notFramed = nullptr;
        QMoveEvent intoItsFrame(f.pos(), f.pos());
        QCoreApplication::sendEvent(&f, &intoItsFrame);
        settle();
        std::string why;
        const bool atItsPlace = row.placed(f, why);
        const QRect frame = f.frameGeometry();
        EXPECT_TRUE(free.contains(frame) && atItsPlace)
            << "shown again: frame " << text(frame) << (free.contains(frame) ? "" : ", out of the free area")
            << (atItsPlace ? "" : ", " + why);
    }
}

// A window with no frame to borrow (the main window, shown before any
// other) is fitted onto the screen with the frame the toolkit tells of it
// once the window manager has framed it and moved it into the frame: laid
// out past the free area's lower right corner, its whole frame comes into
// that corner.
TEST_F(FormTest, AWindowWithNoFrameToBorrowIsFittedAgainWithItsOwnOnceFramed)
{
    const QRect free(0, 0, 1024, 740);  // a panel below
    setScreenForTests(QSize(1024, 768), free);
    ToolkitFrames frames;
    Form main(QStringLiteral("TV65x"), 640, 480);
    Form::setMainForm(&main);
    main.move(600, 400);
    // Mapped and in sight, not framed yet.
    frames.notFramed = &main;
    main.show();
    ASSERT_TRUE(runEventsUntil([&] { return main.windowHandle() && main.windowHandle()->isExposed(); }));
    settle();
    // Framed now: the toolkit tells of the frame, and of the move into it.
    frames.notFramed = nullptr;
    QMoveEvent intoItsFrame(main.pos(), main.pos());
    QCoreApplication::sendEvent(&main, &intoItsFrame);
    settle();
    EXPECT_EQ(main.frameGeometry().bottomRight(), free.bottomRight()) << text(main.frameGeometry());
}
