#pragma once
// The main window's display of the marks: the rank grid R1101..R7415, and
// the counts beside it (Maxrader, Lantalraderutan, Antalkusar with Label2).

#include <QColor>

#include "core/MarkDisplay.h"

namespace sitrel {

class TV65x;

class HuvfMarkDisplay : public MarkDisplay {
public:
    explicit HuvfMarkDisplay(TV65x& window) : m_window(window) {}
    void repaint(const MarkRepaintEvent& event) override;

private:
    TV65x& m_window;
};

}  // namespace sitrel
