// The window-manager tests' own eyes: WmView::onTop and WmView::isAbove held
// against stackings this test makes itself and reads from the stacking
// directly, so that a helper that says "on top" of every window, or "above"
// of every two, fails here; and what the running window manager does with
// plain windows transient for another, held against what WmCapabilities
// says of it.
#include "Spots.h"
#include "XDesktop.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using sitrel::test::OtherProgram;
using sitrel::test::WmView;
using sitrel::test::xid;

namespace {

struct WmViewHelpers : ::testing::Test {
    WmView view;
    std::vector<std::unique_ptr<QWidget>> windows;

    QWidget* add(const char* title, int x, int y)
    {
        windows.push_back(std::make_unique<QWidget>());
        QWidget* w = windows.back().get();
        w->setWindowTitle(QString::fromLatin1(title));
        w->setGeometry(x, y, 240, 160);
        return w;
    }

    // The windows' places in the window manager's list, bottom first.
    int placeOf(const QWidget* w) const
    {
        const std::vector<unsigned> all = view.stacking();
        const auto at = std::find(all.begin(), all.end(), xid(w));
        return at == all.end() ? -1 : int(at - all.begin());
    }

    // Pressed one after the other, bottom first, until the stacking has
    // them so (a press, not a request of the program's: metacity turns a
    // program's request to raise its window into a request for attention).
    void stack(const std::vector<QWidget*>& bottomToTop)
    {
        for (QWidget* w : bottomToTop) {
            const std::optional<QPoint> spot = sitrel::test::blankSpot(view, w);
            ASSERT_TRUE(spot) << view.describe();
            view.click(*spot);
        }
        ASSERT_TRUE(view.waitUntil([&] {
            for (std::size_t i = 1; i < bottomToTop.size(); ++i)
                if (placeOf(bottomToTop[i - 1]) < 0 || placeOf(bottomToTop[i - 1]) >= placeOf(bottomToTop[i]))
                    return false;
            return true;
        })) << view.describe();
    }
};

}  // namespace

// Three windows of the program in every order, another program's window on
// top of them all, and a window never shown and one hidden again: "on top"
// holds of the program's highest shown window alone, "above" of each pair in
// the order the list has, and neither of a window the list does not hold.
TEST_F(WmViewHelpers, OnTopAndAboveTellTheStackingAsTheListHasIt)
{
    QWidget* a = add("A", 100, 100);
    QWidget* b = add("B", 160, 140);
    QWidget* c = add("C", 220, 180);
    QWidget* never = add("Aldrig", 300, 300);
    QWidget* hidden = add("Dold", 320, 320);
    for (QWidget* w : {a, b, c, hidden})
        w->show();
    ASSERT_TRUE(view.waitUntil([&] { return placeOf(a) >= 0 && placeOf(b) >= 0 && placeOf(c) >= 0; }))
        << view.describe();
    hidden->hide();
    ASSERT_TRUE(view.waitUntil([&] { return placeOf(hidden) < 0; })) << view.describe();
    OtherProgram other(QRect(400, 400, 200, 150));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << view.describe();

    const std::vector<std::vector<QWidget*>> orders{{a, b, c}, {c, a, b}, {b, c, a}, {a, c, b}};
    for (const auto& order : orders) {
        stack(order);
        ASSERT_FALSE(HasFatalFailure());
        const std::optional<QPoint> spot = sitrel::test::seenSpot(view, other.id());
        ASSERT_TRUE(spot) << view.describe();
        view.click(*spot);
        ASSERT_TRUE(view.waitUntil([&] { return view.stacking().back() == other.id(); })) << view.describe();
        std::string names;
        for (const QWidget* w : order)
            names += w->windowTitle().toStdString();
        SCOPED_TRACE("bottom to top: " + names);
        for (const QWidget* w : {a, b, c})
            EXPECT_EQ(view.onTop(w), w == order.back()) << w->windowTitle().toStdString() << "\n" << view.describe();
        for (const QWidget* upper : {a, b, c})
            for (const QWidget* lower : {a, b, c})
                EXPECT_EQ(view.isAbove(upper, lower), placeOf(upper) > placeOf(lower))
                    << upper->windowTitle().toStdString() << " over " << lower->windowTitle().toStdString();
        for (const QWidget* gone : {never, hidden}) {
            EXPECT_FALSE(view.onTop(gone));
            for (const QWidget* w : {a, b, c}) {
                EXPECT_FALSE(view.isAbove(gone, w));
                EXPECT_FALSE(view.isAbove(w, gone));
            }
        }
        EXPECT_FALSE(view.onTop(nullptr));
    }
}

// Two windows of one program, the first pressed, the second raised by the
// program (QWidget::raise: a ConfigureRequest, stack mode Above): it comes
// above the first; the keyboard goes with it where
// WmCapabilities::givesTheKeyboardToAWindowItsProgramRaises says so, and
// stays with the window pressed otherwise; it asks for attention where
// WmCapabilities::asksAttentionForAWindowItsProgramRaises says so.
TEST_F(WmViewHelpers, AWindowItsProgramRaisesTakesTheKeyboardAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().givesTheKeyboardToAWindowItsProgramRaises;
    const bool attention = sitrel::test::capabilities().asksAttentionForAWindowItsProgramRaises;
    QWidget* pressed = add("Tryckt", 100, 100);
    QWidget* raised = add("Lyft", 420, 100);
    for (QWidget* w : {pressed, raised})
        w->show();
    ASSERT_TRUE(view.waitUntil([&] { return placeOf(pressed) >= 0 && placeOf(raised) >= 0; })) << view.describe();
    stack({raised, pressed});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(pressed); })) << view.describe();
    ASSERT_FALSE(view.state(xid(raised)).attention) << view.describe();
    raised->raise();
    ASSERT_TRUE(view.waitUntil([&] { return view.isAbove(raised, pressed); })) << view.describe();
    if (expected)
        view.waitUntil([&] { return view.activeWindow() == xid(raised); });
    EXPECT_EQ(view.activeWindow() == xid(raised), expected) << view.describe();
    EXPECT_EQ(view.state(xid(raised)).attention, attention) << view.describe();
}

namespace {

// Plain windows of no toolkit, each of an X connection of its own.
struct PlainWindows : ::testing::Test {
    WmView view;
    std::vector<std::unique_ptr<OtherProgram>> windows;

    OtherProgram* add(const QRect& area, const sitrel::test::WindowKind& kind)
    {
        windows.push_back(std::make_unique<OtherProgram>(area, kind));
        OtherProgram* w = windows.back().get();
        EXPECT_TRUE(view.waitUntil([&] { return view.state(w->id()).managed; })) << view.describe();
        return w;
    }

    int placeOf(unsigned id) const
    {
        const std::vector<unsigned> all = view.stacking();
        const auto at = std::find(all.begin(), all.end(), id);
        return at == all.end() ? -1 : int(at - all.begin());
    }

    // A spot of the window's client area no other window covers.
    QPoint seen(const OtherProgram& w) const
    {
        const std::optional<QPoint> spot = sitrel::test::seenSpot(view, w.id());
        EXPECT_TRUE(spot) << view.describe();
        return spot.value_or(w.area().center());
    }
};

// A window and, at its lower right, windows transient for it.
struct TransientWindows : PlainWindows {
    OtherProgram* owner = nullptr;

    void SetUp() override { owner = add(QRect(100, 100, 500, 400), {.name = "Ägare"}); }

    OtherProgram* addTransient(const std::string& name, int x, int y)
    {
        return add(QRect(x, y, 220, 140), {.name = name, .transientFor = owner->id()});
    }
};

}  // namespace

// A window with the minimise function and one without (as a window without
// a minimise button is): the first minimised when asked under every window
// manager, the second as WmCapabilities::minimisesAWindowWithoutAMinimiseButton
// says, and WmView::minimisable tells both beforehand.
TEST_F(PlainWindows, AWindowWithoutTheMinimiseFunctionIsMinimisedAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().minimisesAWindowWithoutAMinimiseButton;
    OtherProgram* with = add(QRect(100, 100, 300, 200), {.name = "Med"});
    OtherProgram* without = add(QRect(500, 100, 300, 200), {.name = "Utan", .noMinimise = true});
    EXPECT_TRUE(view.minimisable(with->id()));
    EXPECT_EQ(view.minimisable(without->id()), expected);
    for (OtherProgram* w : {with, without}) {
        view.minimise(w->id());
        if (w == with || expected)
            EXPECT_TRUE(view.waitUntil([&] { return view.state(w->id()).iconic; })) << view.describe();
        else
            EXPECT_FALSE(view.state(w->id()).iconic) << view.describe();
    }
}

// Two windows, the upper one on top with the keyboard: a press on the
// leftmost and on the rightmost caption spot the tests press (captionSpots)
// leaves it so, moved nowhere, under every window manager. (Under icewm a
// press next to the window menu's icon, on its raise/lower button, lowers
// a window on top and gives the keyboard to the one under it.)
TEST_F(PlainWindows, ACaptionSpotPressedLeavesTheWindowOnTopWithTheKeyboard)
{
    OtherProgram* under = add(QRect(100, 100, 400, 300), {.name = "Under"});
    OtherProgram* upper = add(QRect(300, 220, 400, 300), {.name = "Över"});
    for (const bool rightmost : {false, true}) {
        SCOPED_TRACE(rightmost ? "the rightmost spot" : "the leftmost spot");
        view.click(seen(*under));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == under->id(); })) << view.describe();
        view.click(seen(*upper));
        ASSERT_TRUE(view.waitUntil([&] {
            return view.activeWindow() == upper->id() && placeOf(upper->id()) > placeOf(under->id());
        })) << view.describe();
        const std::vector<QPoint> spots = sitrel::test::captionSpots(view, upper->id());
        ASSERT_FALSE(spots.empty()) << view.describe();
        const QRect frame = view.frameOf(upper->id());
        view.click(rightmost ? spots.back() : spots.front());
        EXPECT_EQ(view.activeWindow(), upper->id()) << view.describe();
        EXPECT_GT(placeOf(upper->id()), placeOf(under->id())) << view.describe();
        EXPECT_FALSE(view.state(upper->id()).iconic) << view.describe();
        EXPECT_EQ(view.frameOf(upper->id()), frame) << view.describe();
    }
}

// A caption pressed, another window brought back from the task bar over
// it, and the same caption spot pressed again: the second press raises the
// window too, under every window manager. The view waits the double-press
// time out between two presses on one frame: the window manager counts
// only the presses on its frames, and under metacity two there in quick
// succession are a double press, which gives the keyboard and raises
// nothing.
TEST_F(PlainWindows, ACaptionSpotPressedAgainAfterAnotherWindowCameBackRaisesIt)
{
    OtherProgram* under = add(QRect(100, 100, 400, 300), {.name = "Under"});
    OtherProgram* upper = add(QRect(300, 220, 400, 300), {.name = "Över"});
    view.minimise(upper->id());
    ASSERT_TRUE(view.waitUntil([&] { return view.state(upper->id()).iconic; })) << view.describe();
    const std::vector<QPoint> spots = sitrel::test::captionSpots(view, under->id());
    ASSERT_FALSE(spots.empty()) << view.describe();
    const QPoint spot = spots.front();
    view.click(spot);
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == under->id(); })) << view.describe();
    view.restore(upper->id());
    ASSERT_TRUE(view.waitUntil([&] {
        return view.activeWindow() == upper->id() && placeOf(upper->id()) > placeOf(under->id());
    })) << view.describe();
    ASSERT_TRUE(view.uncovered(under->id()).contains(spot)) << view.describe();
    view.click(spot);
    EXPECT_TRUE(view.waitUntil([&] {
        return view.activeWindow() == under->id() && placeOf(under->id()) > placeOf(upper->id());
    })) << view.describe();
}

// A window its program puts on top and takes off again, under every window
// manager; and one mapped on top and taken off by its program, as
// WmCapabilities::takesAWindowOffTheTopWhenItsProgramAsks says.
TEST_F(PlainWindows, AWindowMappedOnTopLeavesTheTopAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().takesAWindowOffTheTopWhenItsProgramAsks;
    OtherProgram* later = add(QRect(100, 100, 300, 200), {.name = "Senare"});
    later->setStayOnTop(true);
    ASSERT_TRUE(view.waitUntil([&] { return view.state(later->id()).above; })) << view.describe();
    later->setStayOnTop(false);
    EXPECT_TRUE(view.waitUntil([&] { return !view.state(later->id()).above; })) << view.describe();

    OtherProgram* mapped = add(QRect(500, 100, 300, 200), {.name = "Från början", .stayOnTop = true});
    ASSERT_TRUE(view.waitUntil([&] { return view.state(mapped->id()).above; })) << view.describe();
    mapped->setStayOnTop(false);
    view.settle();
    if (expected)
        view.waitUntil([&] { return !view.state(mapped->id()).above; });
    EXPECT_EQ(!view.state(mapped->id()).above, expected) << view.describe();
}

// A window whose program asks that it ask for attention while another
// program has the keyboard: _NET_WM_STATE_DEMANDS_ATTENTION on it as
// WmCapabilities::showsARequestForAttentionInTheState says.
TEST_F(PlainWindows, ARequestForAttentionShowsInTheStateAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().showsARequestForAttentionInTheState;
    OtherProgram* asking = add(QRect(100, 100, 300, 200), {.name = "Ber"});
    OtherProgram* working = add(QRect(500, 100, 300, 200), {.name = "Arbetar"});
    view.click(seen(*working));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == working->id(); })) << view.describe();
    ASSERT_FALSE(view.state(asking->id()).attention) << view.describe();
    asking->askForAttention();
    view.settle();
    if (expected)
        view.waitUntil([&] { return view.state(asking->id()).attention; });
    EXPECT_EQ(view.state(asking->id()).attention, expected) << view.describe();
}

// Minimising a window: its transient window minimised with it, or left
// shown, as WmCapabilities::minimisesTransientsWithTheirParent says of the
// running window manager.
TEST_F(TransientWindows, MinimisingAWindowMinimisesItsTransientAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().minimisesTransientsWithTheirParent;
    OtherProgram* t = addTransient("Dialog", 400, 380);
    view.minimise(owner->id());
    ASSERT_TRUE(view.waitUntil([&] {
        return view.state(owner->id()).iconic && (!expected || view.state(t->id()).iconic);
    })) << view.describe();
    EXPECT_EQ(view.state(t->id()).iconic, expected) << view.describe();
    view.restore(owner->id());
    EXPECT_TRUE(view.waitUntil([&] { return !view.state(owner->id()).iconic && !view.state(t->id()).iconic; }))
        << view.describe();
}

// Three transient windows, one of them pressed, then the window they are
// transient for pressed (on its client area, on its caption), and that
// window minimised and brought back: each time all three come up with it,
// above it, and in the order they had among themselves (the one pressed
// last on top) where WmCapabilities::keepsTheOrderOfKeptWindows says so.
TEST_F(TransientWindows, RaisingAWindowKeepsItsTransientsOrderAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().keepsTheOrderOfKeptWindows;
    std::vector<OtherProgram*> kept{addTransient("Första", 320, 300), addTransient("Andra", 380, 360),
                                    addTransient("Tredje", 440, 420)};
    std::vector<OtherProgram*> order = kept;  // bottom to top, as the presses leave them
    ASSERT_TRUE(view.waitUntil([&] {
        return placeOf(kept[0]->id()) < placeOf(kept[1]->id()) && placeOf(kept[1]->id()) < placeOf(kept[2]->id());
    })) << view.describe();
    const auto inOrder = [&] {
        int below = placeOf(owner->id());
        for (const OtherProgram* w : order) {
            if (placeOf(w->id()) <= below)
                return false;
            below = placeOf(w->id());
        }
        return true;
    };
    const struct {
        const char* what;
        std::size_t pressed;  // the transient window pressed first
        std::function<void()> bringUp;
    } steps[] = {
        {"a press on its client area", 0, [&] { view.click(seen(*owner)); }},
        {"a press on its caption", 1,
         [&] {
             const std::optional<QPoint> spot = sitrel::test::captionSpot(view, owner->id());
             ASSERT_TRUE(spot) << view.describe();
             view.click(*spot);
         }},
        {"minimised and brought back", 2,
         [&] {
             view.minimise(owner->id());
             ASSERT_TRUE(view.waitUntil([&] { return view.state(owner->id()).iconic; })) << view.describe();
             view.restore(owner->id());
         }},
    };
    std::string seenOrders;
    bool keptAlways = true;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        OtherProgram* pressed = kept[step.pressed];
        view.click(seen(*pressed));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == pressed->id(); })) << view.describe();
        // The one pressed on top (the others' order among themselves is
        // the window manager's: kwin turns it round), and that order the
        // one to keep.
        order = kept;
        std::sort(order.begin(), order.end(),
                  [&](const OtherProgram* a, const OtherProgram* b) { return placeOf(a->id()) < placeOf(b->id()); });
        ASSERT_EQ(order.back(), pressed) << view.describe();
        ASSERT_TRUE(inOrder()) << view.describe();
        step.bringUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == owner->id(); })) << view.describe();
        for (const OtherProgram* w : kept)
            EXPECT_GT(placeOf(w->id()), placeOf(owner->id())) << view.describe();
        keptAlways &= inOrder();
        seenOrders += std::string("\n") + step.what + ": " + view.describe();
    }
    // The capability also asks for the windows transient for these in
    // turn, which only openbox keeps in order: held here where claimed.
    if (expected) {
        EXPECT_TRUE(keptAlways) << seenOrders;
    }
}
