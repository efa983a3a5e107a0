// The adapter's reading of what the window manager did, apart from the
// toolkit's view. Its wait for the window manager to let a hidden window go
// (Desktop::afterLetGo), held without a race: the window manager is held
// still (stopped) while the window is hidden and the adapter asked, so an
// action run before the window manager took in the hiding reads the window
// still held, every time; let go on again, the action must read it let go.
// And whether a window is on the screen (Desktop::onTheScreen), read as the
// window manager has it.
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/DesktopX11.h"
#include "support/TestSupport.h"
#include "XDesktop.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

using sitrel::test::WmView;
using sitrel::test::xid;

namespace {

// The adapter's looks the test lets pass while the window manager stands
// still: an adapter that takes the window for let go too soon acts at one.
constexpr unsigned LooksWhileHeld = 3;

struct LetGo : ::testing::Test {
    WmView view;
    xcb_connection_t* c = nullptr;

    void SetUp() override
    {
        c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
    }
    void TearDown() override { xcb_disconnect(c); }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    // Whether the window manager still holds the window, as the X server
    // has it now: its WM_STATE normal or iconic (ICCCM), or the window among
    // the window manager's clients (_NET_CLIENT_LIST).
    bool held(unsigned window) const
    {
        const xcb_atom_t wmState = atom("WM_STATE");
        xcb_get_property_reply_t* s =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr);
        const bool stated =
            s && xcb_get_property_value_length(s) >= 4 && *static_cast<const uint32_t*>(xcb_get_property_value(s)) != 0;
        std::free(s);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* l = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096), nullptr);
        bool listed = false;
        if (l && l->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(l));
            const int n = xcb_get_property_value_length(l) / 4;
            listed = std::find(ids, ids + n, window) != ids + n;
        }
        std::free(l);
        return stated || listed;
    }
};

}  // namespace

// A window shown, then hidden, and the adapter asked to act once the window
// manager let it go: inside the action the window is let go (its WM_STATE
// withdrawn or gone, and out of the window manager's clients), also where
// the toolkit destroyed the window right after hiding it (as a box's
// window goes with the box), and not before the window manager took the
// hiding in: held still meanwhile, the action waits. (The window manager is
// held for a few of the adapter's looks only, counted as they come, well
// under the adapter's ceiling for a window manager that never says.)
TEST_F(LetGo, TheAdapterActsOnlyOnceTheWindowManagerLetTheWindowGo)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the window destroyed after it was hidden" : "the window hidden");
        auto box = std::make_unique<QWidget>(nullptr, Qt::Window);
        box->setWindowTitle(QStringLiteral("Ruta"));
        box->setGeometry(300, 300, 240, 120);
        box->show();
        ASSERT_TRUE(view.waitUntil([&] { return xid(box.get()) && view.state(xid(box.get())).managed; }))
            << view.describe();
        const unsigned id = xid(box.get());
        ASSERT_TRUE(held(id));
        bool ran = false;
        bool heldInTheAction = true;
        {
            const sitrel::test::WindowManagerHeld still;
            ASSERT_TRUE(still.held()) << "the window manager is not held still";
            box->hide();
            sitrel::platform::desktop().afterLetGo(box.get(), [&] {
                ran = true;
                heldInTheAction = held(id);
            });
            if (destroyed)
                box.reset();
            // A few of the adapter's looks while the window manager stands
            // still, counted, not waited for in time.
            const unsigned looks = sitrel::platform::letGoLooksForTests();
            ASSERT_TRUE(sitrel::test::runEventsUntil(
                [&] { return ran || sitrel::platform::letGoLooksForTests() >= looks + LooksWhileHeld; }));
            EXPECT_FALSE(ran) << "the action ran while the window manager still held the window";
        }
        ASSERT_TRUE(view.waitUntil([&] { return ran; })) << view.describe();
        EXPECT_FALSE(heldInTheAction) << "the action ran before the window manager let the window go";
    }
}

// A window the window manager minimised is off the screen as the adapter
// reads it from the X server, and on it again once brought back: also under
// mutter, which keeps a minimised window mapped, under the windows in sight.
TEST_F(LetGo, TheAdapterTellsAWindowMinimisedIsOffTheScreen)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("Fönster"));
    window->setGeometry(300, 300, 240, 120);
    window->show();
    ASSERT_TRUE(view.waitUntil([&] { return xid(window.get()) && view.state(xid(window.get())).managed; }))
        << view.describe();
    // (Managed comes before the frame is mapped: on the screen once it is.)
    EXPECT_TRUE(view.waitUntil([&] { return sitrel::platform::desktop().onTheScreen(window.get()); }))
        << view.describe();
    view.minimise(xid(window.get()));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(xid(window.get())).iconic; })) << view.describe();
    EXPECT_FALSE(sitrel::platform::desktop().onTheScreen(window.get())) << view.describe();
    view.restore(xid(window.get()));
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(window.get())).iconic; })) << view.describe();
    EXPECT_TRUE(view.waitUntil([&] { return sitrel::platform::desktop().onTheScreen(window.get()); }))
        << view.describe();
}
