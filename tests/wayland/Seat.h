#pragma once
// A player's hand on weston's seat: presses, drags and keys sent to the X
// server weston takes its pointer and keyboard from (XTEST), so that weston
// sees them first and passes them on as it passes on a player's. Each
// returns once the X server has taken the input in; what weston and the
// program then do with it is awaited by the test.
#include <QPoint>

#include <string>
#include <vector>

struct xcb_connection_t;

namespace sitrel::test {

class Seat {
public:
    Seat();
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    // The pointer to a point of the screen.
    void move(const QPoint& p);
    // The left button pressed and let go at a point of the screen.
    void click(const QPoint& p);
    // A window moved as weston's own binding moves it (the Super key held,
    // the window pressed anywhere and dragged): weston alone sees it, the
    // window is neither pressed nor activated.
    void dragWindow(const QPoint& from, const QPoint& to);
    // Keys pressed and let go in turn, named by their X key symbols.
    void keys(const std::vector<unsigned>& syms);
    // Letters and digits typed.
    void type(const std::string& text);

private:
    unsigned char codeOf(unsigned sym) const;
    void roundTrip();
    xcb_connection_t* m_c = nullptr;
    unsigned m_root = 0;
};

}  // namespace sitrel::test
