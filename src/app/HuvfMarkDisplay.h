#pragma once
// The main window's display of the marks: the rank grid R1101..R7415, and
// the counts beside it (Maxrader, Lantalraderutan, Antalkusar with Label2).

#include "core/MarkDisplay.h"

#include <QColor>

namespace sitrel {

class TV65x;

class HuvfMarkDisplay : public MarkDisplay {
public:
    explicit HuvfMarkDisplay(TV65x& window) : m_window(window) {}
    void startNumberPressed(int leg, int startNumber, int oldGroup, int pressedGroup) override;
    void clearGridAndRows() override;
    void paintGridFromRank(int firstLeg, int lastLeg) override;
    void rowsInFrame(int32_t rows) override;
    void rowsWithoutConditions(int32_t rows) override;
    void markedHorses(int32_t horses) override;

private:
    TV65x& m_window;
};

}  // namespace sitrel
