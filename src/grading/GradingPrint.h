#pragma once
// The printout of the last grading on the program's printer: title, size,
// winning row, the three top classes with their payouts, the total and the
// list of winning rows or coupons, continued on further pages.

#include <QFont>
#include <QString>

namespace sitrel {

namespace platform {
class Canvas;
}

// The font the grading window copies into its print font at each
// activation: the system printout's font.
QFont gradingPrintFont();

// Prints the last grading in the canvas's current font. Refuses, with the
// text to show and nothing printed, a page that cannot hold 14 lines or the
// widest coupon line; returns an empty text when printed.
QString printGradingResult(platform::Canvas& p);

}  // namespace sitrel
