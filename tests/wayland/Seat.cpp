#include "Seat.h"

#include "Compositor.h"

#include <cstdlib>
#include <stdexcept>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace sitrel::test {

namespace {
constexpr unsigned SuperL = 0xffeb;  // XK_Super_L
constexpr unsigned char LeftButton = 1;
// The steps of a drag: weston moves the window at each motion it sees.
constexpr int DragSteps = 8;
}  // namespace

Seat::Seat()
{
    m_c = xcb_connect(Compositor::xDisplay().c_str(), nullptr);
    if (!m_c || xcb_connection_has_error(m_c))
        throw std::runtime_error("cannot connect to the X server of weston's seat");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // weston's X backend moves its pointer by the X pointer's steps from
    // where it last saw the pointer come in: taken off weston's window and
    // back, so that weston knows where it is from the first press on.
    move(QPoint(Compositor::ScreenWidth + Compositor::OffScreen / 2,
                Compositor::ScreenHeight + Compositor::OffScreen / 2));
    move(QPoint(Compositor::ScreenWidth / 2, Compositor::ScreenHeight / 2));
}

Seat::~Seat() { xcb_disconnect(m_c); }

void Seat::roundTrip()
{
    // The X server has taken in every input asked for when this returns.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void Seat::move(const QPoint& p)
{
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
    roundTrip();
}

void Seat::click(const QPoint& p)
{
    move(p);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, LeftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, LeftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    roundTrip();
}

void Seat::dragWindow(const QPoint& from, const QPoint& to)
{
    const unsigned char super = codeOf(SuperL);
    move(from);
    xcb_test_fake_input(m_c, XCB_KEY_PRESS, super, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, LeftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (int step = 1; step <= DragSteps; ++step) {
        const QPoint p = from + (to - from) * step / DragSteps;
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
    }
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, LeftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_RELEASE, super, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    roundTrip();
}

unsigned char Seat::codeOf(unsigned sym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, uint8_t(first), uint8_t(count)), nullptr);
    if (!map)
        throw std::runtime_error("no keyboard map on weston's X server");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    unsigned char code = 0;
    for (int i = 0; i < count * map->keysyms_per_keycode && !code; ++i)
        if (syms[i] == sym)
            code = static_cast<unsigned char>(first + i / map->keysyms_per_keycode);
    free(map);
    if (!code)
        throw std::runtime_error("no key for the symbol " + std::to_string(sym));
    return code;
}

void Seat::keys(const std::vector<unsigned>& syms)
{
    for (unsigned sym : syms) {
        const unsigned char code = codeOf(sym);
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    roundTrip();
}

void Seat::type(const std::string& text)
{
    // Lower-case letters and digits are their own key symbols.
    std::vector<unsigned> syms;
    for (char ch : text) {
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
            throw std::invalid_argument("Seat::type takes lower-case letters and digits");
        syms.push_back(static_cast<unsigned char>(ch));
    }
    keys(syms);
}

}  // namespace sitrel::test
