#include "OtherProgram.h"

#include "XServer.h"

#include <stdexcept>
#include <xcb/xcb.h>

namespace sitrel::test {

OtherProgram::OtherProgram(const QRect& area, const WindowKind& kind) : m_area(area)
{
    m_c = xcb_connect(getenv("DISPLAY"), nullptr);
    if (!m_c || xcb_connection_has_error(m_c))
        throw std::runtime_error("cannot connect to the test's X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(kind.name.size()), kind.name.c_str());
    if (kind.transientFor)
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &kind.transientFor);
    if (kind.noMinimise) {
        // Flags: functions and decorations given. Functions: resize, move,
        // maximise, close. Decorations: border, resize handles, title, menu,
        // maximise button.
        const uint32_t motif[5] = {1 | 2, 2 | 4 | 16 | 32, 2 | 4 | 8 | 16 | 64, 0, 0};
        const unsigned type = internAtom(m_c, "_MOTIF_WM_HINTS");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, type, type, 32, 5, motif);
    }
    if (kind.stayOnTop) {
        const uint32_t above = internAtom(m_c, "_NET_WM_STATE_ABOVE");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, internAtom(m_c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            1, &above);
    }
    if (kind.normalType) {
        const uint32_t normal = internAtom(m_c, "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, internAtom(m_c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                            32, 1, &normal);
    }
    const char wmClass[] = "annat\0Annat";
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(sizeof wmClass), wmClass);
    // ICCCM WM_HINTS: the input hint set, so the window takes the keyboard.
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // WM_NORMAL_HINTS with a position and size of the user's (placed where
    // asked) and a fixed size (a double press on its caption maximises no
    // window of fixed size).
    const auto w = uint32_t(area.width());
    const auto h = uint32_t(area.height());
    const uint32_t normal[18] = {1 | 2 | 16 | 32, uint32_t(area.x()), uint32_t(area.y()), w, h, w, h, w, h};
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        normal);
    xcb_map_window(m_c, m_window);
    xcb_flush(m_c);
}

OtherProgram::~OtherProgram()
{
    if (m_c)
        xcb_disconnect(m_c);
}

void OtherProgram::sendState(bool add, const char* state)
{
    const unsigned root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // Source 1: a program's own request.
    sendToRoot(m_c, root, m_window, internAtom(m_c, "_NET_WM_STATE"), {add ? 1u : 0u, internAtom(m_c, state), 0, 1});
    // Handed to the window manager before anything the test asks after it.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void OtherProgram::setStayOnTop(bool onTop) { sendState(onTop, "_NET_WM_STATE_ABOVE"); }

void OtherProgram::askForAttention() { sendState(true, "_NET_WM_STATE_DEMANDS_ATTENTION"); }

int OtherProgram::keysTyped()
{
    // What reached the server before now has been sent to this connection.
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
            ++m_keys;
        free(e);
    }
    return m_keys;
}

}  // namespace sitrel::test
