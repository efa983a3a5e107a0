#include "WmCapabilities.h"
#include "WmView.h"
#include "XServer.h"

#include <QWidget>

#include <algorithm>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace sitrel::test {

bool minimisedOrRefused(WmView& view, unsigned window)
{
    view.minimise(window);
    if (view.minimisable(window))
        return view.waitUntil([&] { return view.state(window).iconic; });
    view.settle();
    return view.state(window).iconic;
}

void WmView::click(int x, int y)
{
    clickWithoutWaiting(QPoint(x, y));
    settle();
}

// The window manager's frame a point of the screen lies on, outside the
// window it frames (its caption, borders and buttons): 0 on a window's
// own area, on the root or on a window the window manager does not frame.
unsigned WmView::frameAt(const QPoint& p) const
{
    for (unsigned window : stacking()) {
        if (state(window).iconic)
            continue;
        const unsigned frame = rootChildHolding(m_c, m_root, window);
        if (frame == window || !topLevelOf(window).contains(p))
            continue;
        // The topmost top-level holding the point is the one pressed.
        bool covered = false;
        const std::vector<unsigned> all = stacking();
        for (auto above = std::find(all.begin(), all.end(), window) + 1; above != all.end(); ++above)
            covered = covered || (!state(*above).iconic && topLevelOf(*above).contains(p));
        if (covered)
            continue;
        const std::vector<unsigned> e = frameExtents(window);
        QRect client = frameOf(window);
        if (e.size() == 4)
            client.adjust(int(e[0]), int(e[2]), -int(e[1]), -int(e[3]));
        return client.contains(p) ? 0 : frame;
    }
    return 0;
}

void WmView::clickWithoutWaiting(const QPoint& p)
{
    // Two presses on one frame within the window manager's double-press
    // time are a double press to it (metacity and icewm tell one by time
    // and place, openbox by time alone), also with presses on windows'
    // own areas in between, which the window manager does not count: a
    // press that would make one waits that time out, as a player's hand
    // does between two presses.
    if (const unsigned frame = frameAt(p)) {
        if (frame == m_lastFramePressed) {
            const qint64 left = DoublePressMs - m_sinceFramePressed.elapsed();
            if (left > 0)
                usleep(useconds_t(left) * 1000);
        }
        m_lastFramePressed = frame;
        m_sinceFramePressed.start();
    }
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the X server has taken the press in when this returns.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void WmView::drag(const QPoint& from, const QPoint& to)
{
    const int fromX = from.x();
    const int fromY = from.y();
    const int toX = to.x();
    const int toY = to.y();
    // The window manager holds the pointer while the button is down: that
    // grab is the drag's own, not one to wait out.
    m_dragging = true;
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(fromX), int16_t(fromY), 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
    // In steps, as a hand moves: the window manager starts a move only past
    // its drag threshold.
    for (int step = 1; step <= 4; ++step)
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            int16_t(fromX + (toX - fromX) * step / 4), int16_t(fromY + (toY - fromY) * step / 4), 0);
    xcb_flush(m_c);
    settle();
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    m_dragging = false;
    settle();
}

// The free part of the caption runs from 40 pixels in from the frame's left
// (the window menu's icon) to 100 from its right (the buttons); each press
// lands 24 pixels further along than the one before, round again at the
// free part's end, on the first such spot that no window covers and no
// button of the window manager's takes (captionBar): further apart than any
// window manager's double-press distance (xfwm4, icewm and metacity tell a
// double press by time and place; openbox by time alone).
void WmView::clickCaption(const QWidget* window)
{
    const unsigned id = xid(window);
    const std::vector<unsigned> e = frameExtents(id);
    const int top = e.size() == 4 ? int(e[2]) : 20;
    const QRect frame = frameOf(id);
    const QRegion seen = uncovered(id) & captionBar(id);
    const int left = frame.left() + std::min(40, frame.width() / 2);
    const int room = std::max(1, frame.width() - 140);
    const int first = m_captionPresses++ * 24;
    QPoint spot(left + first % room, frame.top() + top / 2);
    for (int step = 0; step < room / 24 + 1; ++step) {
        const QPoint p(left + (first + step * 24) % room, spot.y());
        if (seen.contains(p)) {
            spot = p;
            break;
        }
    }
    click(spot);
}

void WmView::key(const std::vector<unsigned>& modifierSyms, unsigned sym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, uint8_t(first), uint8_t(count)), nullptr);
    if (!map)
        return;
    const auto* syms = xcb_get_keyboard_mapping_keysyms(map);
    const auto codeOf = [&](unsigned s) -> uint8_t {
        for (int i = 0; i < count * map->keysyms_per_keycode; ++i)
            if (syms[i] == s)
                return uint8_t(first + i / map->keysyms_per_keycode);
        return 0;
    };
    std::vector<uint8_t> mods;
    for (unsigned m : modifierSyms)
        mods.push_back(codeOf(m));
    const uint8_t code = codeOf(sym);
    free(map);
    for (uint8_t m : mods)
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, m, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    settle();
}

void WmView::minimise(const QWidget* window) { minimise(xid(window)); }
void WmView::restore(const QWidget* window) { restore(xid(window)); }

void WmView::minimise(unsigned window)
{
    sendToRoot(m_c, m_root, window, atom("WM_CHANGE_STATE"), {IconicWmState});
    settle();
}

void WmView::restore(unsigned window)
{
    // Source 2: a pager or taskbar, which the window manager always obeys.
    sendToRoot(m_c, m_root, window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
    settle();
}

bool WmView::minimisable(unsigned window) const
{
    if (capabilities().minimisesAWindowWithoutAMinimiseButton)
        return true;
    // Motif's hints: flags, functions, ...; functions count where flag 1 is
    // set, and name the functions taken away where their own bit 1 is set.
    const std::vector<unsigned> motif = cardinals(m_c, window, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"));
    if (motif.size() < 2 || !(motif[0] & 1u))
        return true;
    const bool minimise = motif[1] & 8u;
    return (motif[1] & 1u) ? !minimise : minimise;
}

void WmView::close(unsigned window)
{
    sendToRoot(m_c, m_root, window, atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2});
    settle();
}

}  // namespace sitrel::test
