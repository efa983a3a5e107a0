#pragma once
// What the program and the compositor tell each other of the program's
// windows, read from the program's own Wayland protocol log (libwayland's
// WAYLAND_DEBUG, which it writes to the standard error): each window mapped
// (xdg_toplevel made) with its title and the parent it named (set_parent),
// as the compositor received them, and where the compositor says the
// keyboard and the pointer are (wl_keyboard and wl_pointer enter, leave
// and motion), as it said it. Started before the program connects; the
// log's other lines go to the standard error as before. The log is read as
// the program reads its connection: what the compositor said shows here
// once the program has run its events.
#include <QPoint>

#include <optional>
#include <string>
#include <vector>

namespace sitrel::test {

class ProtocolLog {
public:
    // Turns the log on for the connection made next; once per process.
    static void start();

    struct Mapping {
        std::string title;
        std::string parent;  // the parent's title, or "no parent"
    };
    // The windows mapped so far, in order.
    static std::vector<Mapping> mappings();
    // The parent named at the first mapping of the window with the title
    // after the first `since` mappings, once the log holds it.
    static std::optional<std::string> parentMappedWith(const std::string& title, std::size_t since);
    // The title of the window the compositor gave the keyboard to last, if
    // it has not taken it back.
    static std::optional<std::string> withTheKeyboard();
    // The window the pointer is over by the compositor's last word, and
    // where on it (its surface's own coordinates).
    struct Pointer {
        std::string title;
        QPoint at;
    };
    static std::optional<Pointer> pointer();
};

}  // namespace sitrel::test
