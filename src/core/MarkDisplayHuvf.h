#pragma once
// The main window's display of the marks: the rank grid R1101..R7415, and
// the counts beside it (Maxrader, Lantalraderutan, Antalkusar with Label2).

#include <QColor>

#include "core/MarkDisplay.h"

namespace sitrel {

class TV65x;

// Colour of group g (1 A fuchsia, 2 B yellow, 3 C aqua, 4 D silver), white
// for 0 (unmarked), as every window paints the marks.
QColor markColour(int g);

class HuvfMarkDisplay : public MarkDisplay {
public:
    explicit HuvfMarkDisplay(TV65x& window) : m_window(window) {}
    void repaint(const MarkRepaintEvent& event) override;

private:
    TV65x& m_window;
};

}  // namespace sitrel
