#pragma once
// The scale of a printed page, the one every printout reckons in. Pixels per
// millimetre are the page's pixels divided by its whole millimetres (not the
// resolution / 25.4), down and across; a font of p points is
// p x (pixels per mm down) / 2.54 pixels high, a line is that height and a
// sixth of it, and lengths in millimetres become whole pixels rounded half to
// even. No Qt.
//
// A page that reports 0 mm on a side (a printable area under a millimetre, or
// a driver that cannot say) has no scale: measured() is false, and the side is
// reckoned as one millimetre so that no measure divides by zero. What each
// printout does with such a page:
//   ledger (grading/LedgerPrint)             TooLittleRoom, nothing drawn
//   start lists (startlists/StartListPrint)  TooLittleRoom, nothing drawn
//   start-list window (StartListWindowPrint) TooLittleRoom, nothing drawn
//   getting-started text (core/InfoPrint)    false, nothing drawn
//   grading (grading/GradingPrint)           TooLittleRoom, nothing drawn
//   row spread (coupons/RowSpread)           refused as too small: the job
//                                            begun is aborted, tooSmall called
//   system printout (output/Printout)        ForLitenYta, no job
//   paper coupons (output/PaperCoupon)       printed at one millimetre a side:
//                                            the coupon lands beyond the page,
//                                            as on any page too small for it,
//                                            which the coupon window never
//                                            refuses
// Each refusal is the one the printout already gives a page too small, with
// its message in the window.

#include "platform/print/PrintTarget.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitrel::platform {

class PageScale {
public:
    PageScale(int widthPx, int heightPx, int widthMm, int heightMm)
        : m_measured(widthMm > 0 && heightMm > 0),
          m_perMmH(static_cast<double>(widthPx) / (widthMm > 0 ? widthMm : 1)),
          m_perMmV(static_cast<double>(heightPx) / (heightMm > 0 ? heightMm : 1))
    {}
    explicit PageScale(const PrintTarget& page)
        : PageScale(page.pageWidth(), page.pageHeight(), page.pageWidthMm(), page.pageHeightMm())
    {}

    // Whether the page reports its millimetres both ways.
    bool measured() const { return m_measured; }
    // Pixels per millimetre, down and across.
    double perMmV() const { return m_perMmV; }
    double perMmH() const { return m_perMmH; }
    // Millimetres as whole pixels, down and across.
    int mmV(double mm) const { return roundHalfEven(mm * m_perMmV); }
    int mmH(double mm) const { return roundHalfEven(mm * m_perMmH); }
    // The pixel height of a font of the given points.
    double fontHeight(double points) const { return points * m_perMmV / 2.54; }
    // The line pitch of such a font: its height and a sixth, in pixels, and
    // that as whole pixels (the step from one line to the next). Lines per
    // page are counted with the pitch, not the rounded step.
    double linePitch(double points) const
    {
        const double f = fontHeight(points);
        return f + f / 6;
    }
    int lineStep(double points) const { return roundHalfEven(linePitch(points)); }
    // The lines of a font of the given points that a height in pixels holds
    // (the page less its margins), counted with the pitch.
    int linesIn(double heightPx, double points) const { return wholeLines(heightPx, linePitch(points)); }

    // The whole part of height / pitch, for a pitch of a printout's own (the
    // system printout's spacings) too; 0 for a pitch of nothing.
    static int wholeLines(double heightPx, double pitch)
    {
        if (!(pitch > 0))
            return 0;
        // A pitch of a hair would give more lines than an int holds.
        constexpr double IntMost = std::numeric_limits<int>::max();
        return static_cast<int>(std::trunc(std::clamp(heightPx / pitch, -IntMost, IntMost)));
    }
    // Lines counted with the whole-pixel step instead: height / step to the
    // nearest whole number (half to even), as the getting-started text, the
    // grading and the system printout's own text count them; 0 for a step of
    // nothing.
    static int nearestLines(double heightPx, int step) { return step > 0 ? roundHalfEven(heightPx / step) : 0; }

private:
    bool m_measured;
    double m_perMmH;
    double m_perMmV;
};

}  // namespace sitrel::platform
