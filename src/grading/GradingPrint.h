#pragma once
// The printout of the last grading: title, size, winning row, the three top
// classes with their payouts, the total and the list of winning rows or
// coupons, continued on further pages. It draws on a PrintTarget, so tests
// see its layout on the recording canvas.

#include <QFont>
#include <QString>

namespace sitrel {

namespace platform {
class PrintTarget;
}

enum class GradingPrintOutcome {
    Printed,
    // The page cannot hold 14 lines or the widest coupon line, or reports no
    // millimetres: nothing is drawn.
    TooLittleRoom,
};

// The font the grading window copies into its print font at each
// activation: the system printout's font.
QFont gradingPrintFont();

// Prints the last grading in the target's current font, whose size in points
// is fontPoints.
GradingPrintOutcome printGradingResult(platform::PrintTarget& target, int fontPoints);

}  // namespace sitrel
