// Windows of the form base shown again under a real window manager: after
// they were hidden (placed anew with the frame the window manager gives
// them), and stay-on-top windows brought back from minimised by the button
// that opens them (on top again).
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "Spots.h"
#include "XDesktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace sitrel::platform;
using sitrel::test::WmView;
using sitrel::test::xid;

namespace {

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
QPoint at(const QWidget* w, int x, int y) { return w->geometry().topLeft() + QPoint(x, y); }

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

struct ShownAgain : ::testing::Test {
    WmView view;
    std::unique_ptr<Form> main;
    Button* mainButton = nullptr;

    void SetUp() override
    {
        main = std::make_unique<Form>(QStringLiteral("TV65x"), 640, 480);
        main->setWindowTitle(QStringLiteral("Huvudfönster"));
        Form::setMainForm(main.get());
        mainButton = new Button(main.get(), QStringLiteral("Knapp"), 20, 100, 80, 24, QStringLiteral("Knapp"));
        main->move(100, 100);
        main->show();
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(main.get()) >= 0; })) << view.describe();
        view.click(at(main.get(), 300, 300));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    }

    void TearDown() override
    {
        Form::setMainForm(nullptr);
        main.reset();
    }

    // The screen's free area, as the window manager states it.
    static QRect freeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

}  // namespace

// A window shown, hidden and shown again (once the window manager let it
// go, and in one go) is placed with the frame the
// window manager gives it, each time: one laid out past the screen's lower
// right corner lies with its whole frame in the screen's free area (where
// the program or the window manager put it: kwin places such a window in
// the screen's upper left corner); one centred on the screen has its
// frame's centre at the free area's, also after its stay-on-top setting
// changed while it was hidden.
TEST_F(ShownAgain, AWindowShownAgainIsPlacedWithItsFrame)
{
    Form corner(QStringLiteral("THorn"), 300, 200);
    corner.setWindowTitle(QStringLiteral("Hörn"));
    Form centred(QStringLiteral("TMitt"), 300, 200);
    centred.setWindowTitle(QStringLiteral("Mitt"));
    centred.setPosition(Form::Position::ScreenCenter);
    const auto placed = [&] {
        const QRect area = freeArea();
        const QRect c = view.frameOf(xid(&corner));
        const QRect m = view.frameOf(xid(&centred));
        return view.indexOf(&corner) >= 0 && view.indexOf(&centred) >= 0 && area.contains(c) &&
               (m.center() - area.center()).manhattanLength() <= 2;
    };
    const auto expectPlaced = [&](const char* showing) {
        EXPECT_TRUE(view.waitUntil(placed))
            << showing << ": corner " << text(view.frameOf(xid(&corner))) << ", centred "
            << text(view.frameOf(xid(&centred))) << ", free area " << text(freeArea()) << "\n"
            << view.describe();
    };
    const auto showBoth = [&] {
        corner.move(sitrel::test::XDesktop::ScreenWidth - 100, sitrel::test::XDesktop::ScreenHeight - 80);
        for (Form* f : {&corner, &centred})
            f->showModeless();
    };
    showBoth();
    expectPlaced("shown the first time");
    // Hidden by the program, once the window manager let them go.
    for (Form* f : {&corner, &centred})
        f->hide();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(&corner) < 0 && view.indexOf(&centred) < 0; }))
        << view.describe();
    showBoth();
    expectPlaced("shown again after they were let go");
    // A stay-on-top window whose setting stepped down and back while it was
    // hidden (as a box does), shown again.
    for (Form* f : {&corner, &centred})
        f->hide();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(&corner) < 0 && view.indexOf(&centred) < 0; }))
        << view.describe();
    for (const bool on : {true, false, true})
        for (Form* f : {&corner, &centred})
            f->setStayOnTop(on);
    showBoth();
    expectPlaced("shown again after its stay-on-top setting changed while hidden");
    // Hidden and shown in one go (as a change of a shown window's flags
    // does), a few times: what the toolkit tells of the frame meanwhile
    // depends on how far the window manager got.
    for (int time = 0; time < 5; ++time) {
        for (Form* f : {&corner, &centred})
            f->hide();
        showBoth();
        expectPlaced("hidden and shown in one go");
    }
}

// A stay-on-top window opened from another window, minimised, kept anew by
// the main window while minimised (its opener closed), and brought back by
// the button that opens it: it is on top again, over the other window the
// main window keeps. Kept anew, it comes back withdrawn and mapped again,
// and the window manager lets its states go with the withdrawal (metacity
// does): the state the program states again before that mapping is what
// keeps it on top. Minimised alone (the second round), metacity keeps the
// state; the re-statement at the button is held offscreen
// (WindowModelTest).
TEST_F(ShownAgain, AStayOnTopWindowBroughtBackByItsButtonIsOnTopAgain)
{
    Form opener(QStringLiteral("TStartlistor"), 300, 200);
    opener.setWindowTitle(QStringLiteral("Startlistor"));
    opener.move(500, 260);
    auto* opens = new Button(&opener, QStringLiteral("Knapp"), 20, 20, 80, 24, QStringLiteral("Knapp"));
    Form help(QStringLiteral("THjalp"), 300, 200);
    help.setWindowTitle(QStringLiteral("Hjälp"));
    help.move(540, 320);
    help.setStayOnTop(true);
    Form other(QStringLiteral("TReduceraF"), 300, 200);
    other.setWindowTitle(QStringLiteral("Reducera"));
    other.move(420, 240);
    QObject::connect(opens, &QPushButton::clicked, [&] { help.showModeless(); });
    QObject::connect(mainButton, &QPushButton::clicked, [&] { help.showModeless(); });

    other.showModeless();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(&other) >= 0 && view.activeWindow() == xid(&other); }))
        << view.describe();
    // (Moved clear of the main window's button.)
    other.move(800, 500);
    view.clickCaption(main.get());
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(main.get()); })) << view.describe();
    opener.showModeless();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(&opener) >= 0 && view.activeWindow() == xid(&opener); }))
        << view.describe();
    view.click(centreOf(opens));
    ASSERT_TRUE(view.waitUntil([&] { return view.onTop(&help) && view.state(xid(&help)).above; })) << view.describe();
    ASSERT_TRUE(sitrel::test::minimisedOrRefused(view, xid(&help))) << view.describe();
    // (Where the window manager takes its keepers along, it is not minimised alone.)
    if (sitrel::test::capabilities().minimisesTheParentWithATransient)
        return;
    view.close(xid(&opener));
    ASSERT_TRUE(view.waitUntil([&] { return !opener.isVisible() && view.indexOf(&opener) < 0; })) << view.describe();
    ASSERT_TRUE(view.waitUntil([&] { return view.uncovered(xid(main.get())).contains(centreOf(mainButton)); }))
        << view.describe();
    view.click(centreOf(mainButton));
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(&help)).iconic && view.indexOf(&help) >= 0; }))
        << "brought back\n"
        << view.describe();
    EXPECT_TRUE(view.waitUntil([&] { return view.state(xid(&help)).above && view.isAbove(&help, &other); }))
        << "on top again\n"
        << view.describe();

    // Minimised again, kept by the main window now, and brought back so.
    if (!sitrel::test::minimisedOrRefused(view, xid(&help)))
        return;
    ASSERT_TRUE(view.waitUntil([&] { return view.uncovered(xid(main.get())).contains(centreOf(mainButton)); }))
        << view.describe();
    view.click(centreOf(mainButton));
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(&help)).iconic && view.indexOf(&help) >= 0; }))
        << "brought back again\n"
        << view.describe();
    EXPECT_TRUE(view.waitUntil([&] { return view.state(xid(&help)).above && view.isAbove(&help, &other); }))
        << "on top again, kept by the main window\n"
        << view.describe();
}
