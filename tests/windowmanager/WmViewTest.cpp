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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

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
// program has the keyboard, once with that program's window beside it and
// once with it covering the window: the request shows
// (_NET_WM_STATE_DEMANDS_ATTENTION) on the covered window under every window
// manager, and on the uncovered one unless
// WmCapabilities::marksAttentionOnlyOnACoveredWindow says so.
TEST_F(PlainWindows, ARequestForAttentionShowsAsTheCapabilitiesSay)
{
    const bool onlyCovered = sitrel::test::capabilities().marksAttentionOnlyOnACoveredWindow;
    OtherProgram* beside = add(QRect(100, 100, 300, 200), {.name = "Bredvid"});
    OtherProgram* covered = add(QRect(100, 500, 300, 200), {.name = "Under"});
    OtherProgram* working = add(QRect(150, 550, 300, 200), {.name = "Arbetar"});
    // mutter may put a window mapped while another has the keyboard under
    // that one a moment after mapping it, which takes a press meant for it
    // then: pressed again until it is on top with the keyboard.
    const auto workingOnTop = [&] {
        return view.activeWindow() == working->id() && placeOf(working->id()) > placeOf(covered->id());
    };
    for (int press = 0; press < 3 && !workingOnTop(); ++press) {
        view.click(seen(*working));
        view.waitUntil([&] { return workingOnTop() || view.activeWindow() != working->id(); });
    }
    ASSERT_TRUE(workingOnTop()) << view.describe();
    ASSERT_FALSE(view.state(beside->id()).attention || view.state(covered->id()).attention) << view.describe();

    covered->askForAttention();
    EXPECT_TRUE(view.waitUntil([&] { return view.state(covered->id()).attention; })) << view.describe();
    beside->askForAttention();
    view.settle();
    if (!onlyCovered)
        view.waitUntil([&] { return view.state(beside->id()).attention; });
    EXPECT_EQ(view.state(beside->id()).attention, !onlyCovered) << view.describe();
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

// A chain of windows each transient for the one before (a window, one
// opened from it, one opened from that), the last minimised, then the
// middle one: each time the window minimised and the windows transient for
// it go, and the windows it is transient for go too (up to the chain's top,
// and so the whole chain) only where
// WmCapabilities::minimisesTheParentWithATransient says so.
TEST_F(TransientWindows, MinimisingAWindowOfAChainTakesAlongAsTheCapabilitiesSay)
{
    const bool parentToo = sitrel::test::capabilities().minimisesTheParentWithATransient;
    OtherProgram* middle =
        add(QRect(300, 260, 260, 180), {.name = "Mitten", .transientFor = owner->id(), .normalType = true});
    OtherProgram* last =
        add(QRect(420, 360, 260, 180), {.name = "Sist", .transientFor = middle->id(), .normalType = true});
    const std::vector<OtherProgram*> chain{owner, middle, last};
    for (std::size_t minimised : {std::size_t(2), std::size_t(1)}) {
        SCOPED_TRACE(minimised == 2 ? "the last minimised" : "the middle one minimised");
        view.minimise(chain[minimised]->id());
        const auto goes = [&](std::size_t i) { return i >= minimised || parentToo; };
        EXPECT_TRUE(view.waitUntil([&] {
            for (std::size_t i = 0; i < chain.size(); ++i)
                if (view.state(chain[i]->id()).iconic != goes(i))
                    return false;
            return true;
        })) << view.describe();
        for (OtherProgram* w : chain)
            view.restore(w->id());
        ASSERT_TRUE(view.waitUntil([&] {
            return std::none_of(chain.begin(), chain.end(),
                                [&](const OtherProgram* w) { return view.state(w->id()).iconic; });
        })) << view.describe();
    }
}

// Two windows transient for a window, that window minimised (they go with
// it), and the second brought back from the task bar: it comes back with
// the keyboard; where the window manager brings back the window it is
// transient for and the other one with it (all but kwin), the other lies
// above that window, unless
// WmCapabilities::stacksWindowsBroughtBackWithTheWindowUnderTheirKeeper
// says it may leave it under that one.
TEST_F(TransientWindows, BringingBackAWindowWhoseOwnerIsMinimisedKeepsTheOthersAboveItAsTheCapabilitiesSay)
{
    OtherProgram* first =
        add(QRect(150, 130, 420, 300), {.name = "Första", .transientFor = owner->id(), .normalType = true});
    OtherProgram* second =
        add(QRect(300, 300, 300, 150), {.name = "Andra", .transientFor = owner->id(), .normalType = true});
    view.minimise(owner->id());
    ASSERT_TRUE(view.waitUntil([&] {
        return view.state(owner->id()).iconic && view.state(first->id()).iconic && view.state(second->id()).iconic;
    })) << view.describe();
    view.restore(second->id());
    EXPECT_TRUE(view.waitUntil([&] {
        return !view.state(second->id()).iconic && view.activeWindow() == second->id() &&
               placeOf(second->id()) > placeOf(owner->id());
    })) << view.describe();
    const bool allBack = !view.state(owner->id()).iconic && !view.state(first->id()).iconic;
    if (allBack && !sitrel::test::capabilities().stacksWindowsBroughtBackWithTheWindowUnderTheirKeeper) {
        EXPECT_GT(placeOf(first->id()), placeOf(owner->id())) << view.describe();
    }
}

// Three transient windows and one transient for the second of them, one of
// them pressed, then the window they are transient for pressed (on its
// client area, on its caption), and that window minimised and brought back:
// each time all three come up with it, above it, and, where
// WmCapabilities::keepsTheOrderOfKeptWindows says so, in the order they had
// among themselves, the one pressed last on top, also where that is the
// window transient for a transient one (the others' window of a window
// opened from another, "Enkelrader" of "Reducera").
TEST_F(TransientWindows, RaisingAWindowKeepsItsTransientsOrderAsTheCapabilitiesSay)
{
    const bool expected = sitrel::test::capabilities().keepsTheOrderOfKeptWindows;
    std::vector<OtherProgram*> kept{addTransient("Första", 320, 300), addTransient("Andra", 380, 360),
                                    addTransient("Tredje", 440, 420)};
    OtherProgram* inner =
        add(QRect(560, 520, 220, 140), {.name = "Inre", .transientFor = kept[1]->id(), .normalType = true});
    std::vector<OtherProgram*> order = kept;  // bottom to top, as the presses leave them
    ASSERT_TRUE(view.waitUntil([&] {
        return placeOf(kept[0]->id()) < placeOf(kept[1]->id()) && placeOf(kept[1]->id()) < placeOf(kept[2]->id());
    })) << view.describe();
    // The windows in the order the presses left them, the inner one above
    // the window it is transient for.
    const auto inOrder = [&] {
        int below = placeOf(owner->id());
        for (const OtherProgram* w : order) {
            if (placeOf(w->id()) <= below)
                return false;
            below = placeOf(w->id());
        }
        return placeOf(inner->id()) > placeOf(kept[1]->id());
    };
    const struct {
        const char* what;
        std::size_t pressed;  // the transient window pressed first (3: the inner one)
        std::function<void()> bringUp;
    } steps[] = {
        {"a press on its client area", 0, [&] { view.click(seen(*owner)); }},
        {"a press on its client area after the inner window", 3, [&] { view.click(seen(*owner)); }},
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
        OtherProgram* pressed = step.pressed < kept.size() ? kept[step.pressed] : inner;
        view.click(seen(*pressed));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == pressed->id(); })) << view.describe();
        // The one pressed on top (the others' order among themselves is
        // the window manager's: kwin turns it round), and that order the
        // one to keep.
        order = kept;
        std::sort(order.begin(), order.end(),
                  [&](const OtherProgram* a, const OtherProgram* b) { return placeOf(a->id()) < placeOf(b->id()); });
        // (Its own transient window above it.)
        const auto onTop = [&] {
            for (const OtherProgram* w : {kept[0], kept[1], kept[2], inner})
                if (w != pressed && !(w == inner && pressed == kept[1]) && placeOf(w->id()) > placeOf(pressed->id()))
                    return false;
            return true;
        };
        ASSERT_TRUE(onTop()) << view.describe();
        ASSERT_TRUE(inOrder()) << view.describe();
        step.bringUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == owner->id(); })) << view.describe();
        for (const OtherProgram* w : {kept[0], kept[1], kept[2], inner})
            EXPECT_GT(placeOf(w->id()), placeOf(owner->id())) << view.describe();
        keptAlways &= inOrder() && onTop();
        seenOrders += std::string("\n") + step.what + ": " + view.describe();
    }
    // Held where claimed (xfwm4 keeps it with these windows now and then,
    // and is not claimed to).
    if (expected) {
        EXPECT_TRUE(keptAlways) << seenOrders;
    }
}

namespace {

// What a program asks of the window manager for a window, through an X
// connection of the test's own (the X server takes it from any client).
struct Asking {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    Asking() = default;
    ~Asking() { xcb_disconnect(c); }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
    void send(xcb_window_t window, const char* type, std::vector<uint32_t> data) const
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = atom(type);
        for (std::size_t i = 0; i < data.size() && i < 5; ++i)
            e.data.data32[i] = data[i];
        xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
    }
    // Withdrawn as ICCCM 4.1.4 has it: unmapped, with the synthetic unmap.
    void withdraw(xcb_window_t window) const
    {
        xcb_unmap_window(c, window);
        xcb_unmap_notify_event_t e{};
        e.response_type = XCB_UNMAP_NOTIFY;
        e.event = root();
        e.window = window;
        xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
    }
    void setCardinal(xcb_window_t window, const char* name, uint32_t value) const
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_CARDINAL, 32, 1, &value);
    }
    void setAbove(xcb_window_t window) const
    {
        const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &above);
    }
    void map(xcb_window_t window) const
    {
        xcb_map_window(c, window);
        xcb_flush(c);
    }
};

}  // namespace

// A window mapped staying on top, stepped into the layer of the other
// windows and back while shown (the above state and the legacy layer hint
// _WIN_LAYER, as the program steps its stay-on-top windows down while a box
// runs), withdrawn, and mapped again with the above state alone, its layer
// hint still naming the other windows' layer: it stays on top again, over a
// window pressed afterwards, under every window manager. (So a window the
// program maps again needs no layer hint stated anew: icewm too reads the
// above state at a mapping.)
TEST_F(PlainWindows, AWindowMappedAgainWithTheAboveStateStaysOnTopWhateverItsLayerHintSays)
{
    const Asking program;
    OtherProgram* normal = add(QRect(100, 100, 400, 300), {.name = "Vanligt"});
    OtherProgram* top = add(QRect(300, 200, 400, 300), {.name = "Överst", .stayOnTop = true});
    ASSERT_TRUE(view.waitUntil([&] { return view.state(top->id()).above; })) << view.describe();
    for (const bool on : {false, true}) {
        program.send(top->id(), "_WIN_LAYER", {on ? 6u : 4u, 0});
        program.send(top->id(), "_NET_WM_STATE", {on ? 1u : 0u, program.atom("_NET_WM_STATE_ABOVE"), 0, 1});
        ASSERT_TRUE(view.waitUntil([&] { return view.state(top->id()).above == on; })) << view.describe();
    }
    program.withdraw(top->id());
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(top->id()).managed; })) << view.describe();
    program.setAbove(top->id());
    program.setCardinal(top->id(), "_WIN_LAYER", 4);
    program.map(top->id());
    ASSERT_TRUE(view.waitUntil([&] { return view.state(top->id()).managed; })) << view.describe();
    view.click(seen(*normal));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == normal->id(); })) << view.describe();
    EXPECT_TRUE(view.waitUntil([&] {
        return view.state(top->id()).above && placeOf(top->id()) > placeOf(normal->id());
    })) << view.describe();
}

// Two windows of the program and another program's window, pressed in turn
// (the other program's, the program's first, the other program's again,
// the program's second); the
// second withdrawn, as a box the player answered goes, and the first asked
// for at once with the keyboard, as a program asks for its own window
// (source 1, no time) or as a pager asks for the player (source 2): the
// first gets the keyboard either way, under every window manager. So a
// program that asks for the keyboard only right after a window of its own
// went, or after a press of the player's on one, need not ask as a pager.
// (Asked while the other program's window was pressed last, kwin refuses a
// program's request and grants a pager's: a moment the program never asks in.)
TEST_F(WmViewHelpers, RightAfterAWindowOfTheProgramWentItsRequestForTheKeyboardIsGrantedAsAPagers)
{
    const Asking asking;
    OtherProgram other(QRect(100, 600, 300, 200));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << view.describe();
    for (const uint32_t source : {1u, 2u}) {
        SCOPED_TRACE(source == 1 ? "asked as the program" : "asked as a pager");
        QWidget* first = add("Första", 100, 100);
        QWidget* second = add("Andra", 500, 100);
        for (QWidget* w : {first, second})
            w->show();
        ASSERT_TRUE(view.waitUntil([&] { return placeOf(first) >= 0 && placeOf(second) >= 0; })) << view.describe();
        for (QWidget* pressed : {static_cast<QWidget*>(nullptr), first, static_cast<QWidget*>(nullptr), second}) {
            const unsigned id = pressed ? xid(pressed) : other.id();
            const std::optional<QPoint> spot =
                pressed ? sitrel::test::blankSpot(view, pressed) : sitrel::test::seenSpot(view, id);
            ASSERT_TRUE(spot) << view.describe();
            // (mutter now and then lets a press on a window just mapped
            // pass: the player presses again.)
            for (int press = 0; press < 3 && view.activeWindow() != id; ++press) {
                view.click(*spot);
                view.settle();
            }
            ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == id; })) << view.describe();
        }
        second->hide();
        asking.send(xid(first), "_NET_ACTIVE_WINDOW", {source, 0, 0});
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(first); })) << view.describe();
        first->hide();
        ASSERT_TRUE(view.waitUntil([&] { return placeOf(first) < 0 && placeOf(second) < 0; })) << view.describe();
    }
}

// A box its program maps while another program has the keyboard, as the
// program's desktop maps it: a dialog transient for the root in the
// program's group, with _NET_WM_USER_TIME 0 on the window itself, no modal
// state and asking for attention; withdrawn as it is first mapped, before
// the request the toolkit makes as it maps a modal window (_NET_ACTIVE_WINDOW,
// source 1, with the latest time the program saw), so that the request names
// a window the window manager lets go; and mapped again once let go. The
// keyboard stays in the other program under every window manager and a
// Return typed goes there; the box is shown, asks for attention where the
// window manager shows that in the state, and takes the keyboard at the
// player's press. (Tried alike, the toolkit's own way keeps the keyboard
// under some window managers only: the user time on the window
// _NET_WM_USER_TIME_WINDOW names is read by metacity and mutter alone for a
// window transient for the root; xfwm4 gives the keyboard to a window mapped
// with the modal state whatever its user time; every window manager but kwin
// grants the toolkit's request for a window it holds; and kwin gives a
// window first mapped unmanaged (override-redirect) no keyboard at a press
// afterwards.)
TEST_F(PlainWindows, ABoxMappedAsTheProgramMapsItWhileAnotherProgramHasTheKeyboardLeavesItThere)
{
    const Asking program;
    OtherProgram* mainWindow = add(QRect(100, 100, 500, 400), {.name = "Programmet"});
    OtherProgram* other = add(QRect(500, 420, 400, 300), {.name = "Annat"});
    for (const OtherProgram* pressed : {mainWindow, other}) {
        // (mutter now and then lets a press on a window just mapped pass:
        // the player presses again.)
        for (int press = 0; press < 3 && view.activeWindow() != pressed->id(); ++press) {
            view.click(seen(*pressed));
            view.settle();
        }
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == pressed->id(); })) << view.describe();
    }

    xcb_connection_t* c = program.c;
    const xcb_window_t box = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, box, screen->root, 250, 250, 400, 250, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const std::string name = "Rutan";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()),
                        name.c_str());
    const uint32_t hints[9] = {1u | 64u, 1, 0, 0, 0, 0, 0, 0, mainWindow->id()};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    const xcb_window_t root = screen->root;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    const xcb_atom_t dialog = program.atom("_NET_WM_WINDOW_TYPE_DIALOG");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, program.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dialog);
    const auto hintsAsMapped = [&] {
        program.setCardinal(box, "_NET_WM_USER_TIME", 0);
        const xcb_atom_t attention = program.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, program.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &attention);
    };
    hintsAsMapped();
    program.map(box);

    // Mapped; the time the program saw last, as a property changed now
    // tells it.
    bool mapped = false;
    uint32_t time = 0;
    program.setCardinal(box, "_NET_WM_PID", uint32_t(getpid()));
    xcb_flush(c);
    ASSERT_TRUE(view.waitUntil([&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                mapped = true;
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
            std::free(e);
        }
        return mapped && time != 0;
    })) << view.describe();
    program.withdraw(box);
    program.send(box, "_NET_ACTIVE_WINDOW", {1, time, 0});
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(box).managed; })) << view.describe();
    hintsAsMapped();
    program.map(box);
    ASSERT_TRUE(view.waitUntil([&] { return view.state(box).managed; })) << view.describe();
    view.settle();

    EXPECT_EQ(view.activeWindow(), other->id()) << view.describe();
    EXPECT_FALSE(view.state(other->id()).attention) << view.describe();
    const int keys = other->keysTyped();
    view.key({}, 0xff0d);  // Return
    EXPECT_TRUE(view.waitUntil([&] { return other->keysTyped() == keys + 1; })) << view.describe();
    EXPECT_FALSE(view.state(box).iconic) << view.describe();
    EXPECT_FALSE(view.uncovered(box).isEmpty()) << view.describe();
    if (!sitrel::test::capabilities().marksAttentionOnlyOnACoveredWindow) {
        EXPECT_TRUE(view.waitUntil([&] { return view.state(box).attention; })) << view.describe();
    }
    // Held, the box's user time no longer 0 (the program's desktop names
    // the toolkit's user-time window again).
    xcb_delete_property(c, box, program.atom("_NET_WM_USER_TIME"));
    xcb_flush(c);
    const std::optional<QPoint> spot = sitrel::test::seenSpot(view, box);
    ASSERT_TRUE(spot) << view.describe();
    view.click(*spot);
    EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == box; })) << view.describe();
    xcb_destroy_window(c, box);
    xcb_flush(c);
}

// One program's windows as its desktop maps them: a main window leading the
// group, a window transient for it (a modeless window of the program) and a
// box, a dialog transient for the root in the group (a box of the whole
// program) without the modal state. The player minimises the window, the
// box opens, and the player minimises the box too; its program brings the
// box back at once (maps it again, as the toolkit does when a window leaves
// its minimised state). The box is in sight again and the window the player
// minimised stays minimised, under every window manager (mutter refuses to
// minimise a dialog). (With the modal
// state on the box, kwin 5.27 brings back every window of the group with it,
// the window the player minimised too; the others do as here.)
TEST_F(PlainWindows, ABoxWithoutTheModalStateBroughtBackLeavesTheWindowThePlayerMinimisedSo)
{
    const Asking program;
    xcb_connection_t* c = program.c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t leader = 0;
    const auto make = [&](const std::string& name, const QRect& r, xcb_window_t transientFor, bool box) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        if (!leader)
            leader = w;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()),
                            name.c_str());
        const char wmClass[] = "programmet\0Programmet";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(sizeof wmClass), wmClass);
        const uint32_t hints[9] = {1u | 64u, 1, 0, 0, 0, 0, 0, 0, leader};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, program.atom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, 32, 1,
                            &leader);
        const uint32_t pid = uint32_t(getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, program.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (transientFor)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                &transientFor);
        // The functions and decorations the toolkit gives each window: move,
        // resize, minimise and close; a border, resize handles, a title, a
        // menu and a minimise button (mutter lets a window transient for
        // another be minimised only where these hints give it the function).
        const uint32_t motif[5] = {1 | 2, 2 | 4 | 8 | 32, 2 | 4 | 8 | 16 | 32, 0, 0};
        const xcb_atom_t motifAtom = program.atom("_MOTIF_WM_HINTS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifAtom, motifAtom, 32, 5, motif);
        // Typed as the program types them (a normal window transient for
        // another, which mutter would take for a dialog, typed normal).
        const xcb_atom_t type = program.atom(box ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, program.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &type);
        program.map(w);
        EXPECT_TRUE(view.waitUntil([&] { return view.state(w).managed; })) << view.describe();
        return w;
    };
    const xcb_window_t mainWindow = make("Huvudfönstret", QRect(100, 100, 600, 450), 0, false);
    const xcb_window_t window = make("Fönstret", QRect(750, 150, 300, 250), mainWindow, false);
    const std::optional<QPoint> spot = sitrel::test::seenSpot(view, mainWindow);
    ASSERT_TRUE(spot) << view.describe();
    view.click(*spot);
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == mainWindow; })) << view.describe();
    view.minimise(window);
    ASSERT_TRUE(view.waitUntil([&] { return view.state(window).iconic; })) << view.describe();

    const xcb_window_t box = make("Rutan", QRect(250, 200, 300, 150), screen->root, true);
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(box).iconic && view.uncovered(box) == view.frameOf(box); }))
        << view.describe();
    // (mutter minimises no dialog: nothing to bring back there.)
    view.minimise(box);
    view.settle();
    if (view.state(box).iconic)
        program.map(box);
    EXPECT_TRUE(view.waitUntil([&] { return !view.state(box).iconic && !view.uncovered(box).isEmpty(); }))
        << view.describe();
    view.settle();
    EXPECT_TRUE(view.state(window).iconic) << view.describe();
    for (xcb_window_t w : {box, window, mainWindow})
        xcb_destroy_window(c, w);
    xcb_flush(c);
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(mainWindow).managed; })) << view.describe();
}

// Windows mapped with no state asked for: a window transient for the root
// window (one of its program's whole group, as the program's boxes are),
// a dialog or typed normal, is marked modal by the window manager where
// WmCapabilities::marksAWindowOfTheWholeGroupModal says so; a dialog
// transient for another window, and a window transient for none, never.
TEST_F(PlainWindows, AWindowOfTheWholeGroupIsMarkedModalAsTheCapabilitiesSay)
{
    const bool marks = sitrel::test::capabilities().marksAWindowOfTheWholeGroupModal;
    const Asking program;
    const OtherProgram* owner = add(QRect(100, 100, 400, 300), {.name = "Ägare"});
    struct Case {
        const char* name;
        unsigned transientFor;
        bool normalType;
        bool marked;
    };
    const Case cases[] = {
        {"a dialog of the whole group", program.root(), false, marks},
        {"a normal window of the whole group", program.root(), true, marks},
        {"a dialog of a window", owner->id(), false, false},
        {"a window of its own", 0, false, false},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OtherProgram* w = add(QRect(550 + 40 * at, 150 + 40 * at, 240, 140),
                                    {.name = c.name, .transientFor = c.transientFor, .normalType = c.normalType});
        ++at;
        view.settle();
        EXPECT_EQ(view.state(w->id()).modal, c.marked) << view.describe();
    }
}

// A window minimised before others, alone: it comes back with the window
// it is transient for (that one minimised after it and brought back from
// the task bar; the main window likewise) only where
// WmCapabilities::bringsBackAWindowMinimisedBeforeWithItsKeeper says so,
// and with another window transient for the same window, brought back or
// activated (as a program asks, or a task bar), only where
// WmCapabilities::bringsBackAMinimisedWindowAtAnActivationBesideIt says so.
// Under openbox a minimise takes the whole tree: the window is minimised
// before with the others, and comes back with them.
TEST_F(TransientWindows, AWindowMinimisedBeforeStaysMinimisedAsTheCapabilitiesSay)
{
    const sitrel::test::WmCapabilities can = sitrel::test::capabilities();
    enum class Then { KeeperBack, MainBack, BesideBack, BesideActivated, KeeperActivated };
    const struct {
        const char* what;
        Then then;
        bool comesBack;
    } cases[] = {
        {"the window it is transient for minimised and brought back", Then::KeeperBack,
         can.bringsBackAWindowMinimisedBeforeWithItsKeeper},
        {"the main window minimised and brought back", Then::MainBack,
         can.bringsBackAWindowMinimisedBeforeWithItsKeeper},
        {"another window beside it minimised and brought back", Then::BesideBack,
         can.bringsBackAMinimisedWindowAtAnActivationBesideIt},
        {"another window beside it activated as its program asks", Then::BesideActivated,
         can.bringsBackAMinimisedWindowAtAnActivationBesideIt},
        {"the window it is transient for activated as its program asks", Then::KeeperActivated,
         can.bringsBackAMinimisedWindowAtAnActivationBesideIt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The main window (the fixture's owner), a window transient for it,
        // and two transient for that one: the first minimised before.
        OtherProgram* keeper =
            add(QRect(300, 200, 500, 400), {.name = "Hållare", .transientFor = owner->id(), .normalType = true});
        OtherProgram* first =
            add(QRect(360, 260, 220, 140), {.name = "Första", .transientFor = keeper->id(), .normalType = true});
        OtherProgram* beside =
            add(QRect(520, 420, 220, 140), {.name = "Bredvid", .transientFor = keeper->id(), .normalType = true});
        view.click(seen(*beside));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == beside->id(); })) << view.describe();
        view.minimise(first->id());
        ASSERT_TRUE(view.waitUntil([&] { return view.state(first->id()).iconic; })) << view.describe();
        // (openbox takes all along: all are brought back before the step.)
        for (const OtherProgram* w : {owner, keeper, beside})
            if (view.state(w->id()).iconic)
                view.restore(w->id());
        ASSERT_TRUE(view.waitUntil([&] {
            return !view.state(owner->id()).iconic && !view.state(keeper->id()).iconic &&
                   !view.state(beside->id()).iconic;
        })) << view.describe();
        view.minimise(first->id());
        ASSERT_TRUE(view.waitUntil([&] { return view.state(first->id()).iconic; })) << view.describe();
        const Asking program;
        const auto minimiseAndBringBack = [&](const OtherProgram* w) {
            view.minimise(w->id());
            ASSERT_TRUE(view.waitUntil([&] { return view.state(w->id()).iconic; })) << view.describe();
            view.restore(w->id());
            ASSERT_TRUE(view.waitUntil([&] { return !view.state(w->id()).iconic; })) << view.describe();
        };
        switch (c.then) {
        case Then::KeeperBack:
            minimiseAndBringBack(keeper);
            break;
        case Then::MainBack:
            minimiseAndBringBack(owner);
            break;
        case Then::BesideBack:
            minimiseAndBringBack(beside);
            break;
        case Then::BesideActivated:
            program.send(beside->id(), "_NET_ACTIVE_WINDOW", {1, 0, 0});
            break;
        case Then::KeeperActivated:
            program.send(keeper->id(), "_NET_ACTIVE_WINDOW", {1, 0, 0});
            break;
        }
        ASSERT_FALSE(HasFatalFailure());
        view.settle();
        EXPECT_EQ(!view.state(first->id()).iconic, c.comesBack) << view.describe();
        windows.pop_back();
        windows.pop_back();
        windows.pop_back();
        view.settle();
    }
}
