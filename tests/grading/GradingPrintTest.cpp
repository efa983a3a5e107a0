// The grading printout's room checks on the recording canvas: a page must
// hold 14 lines below and above the margins and the widest coupon line
// between them, or nothing is drawn.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "grading/GradingPrint.h"

#include <gtest/gtest.h>

#include <string>

namespace sitrel {
namespace {

using platform::RecordingCanvas;

struct RoomCase {
    const char* name;
    int widthPx, heightPx, widthMm, heightMm, points;
    bool printed;
};

class GradingPrintRoom : public ::testing::TestWithParam<RoomCase> {};

// 20 pixels a millimetre across and 10 down: margins of 400 and 200 pixels;
// 12 points give a line of round(12 * 10 / 2.54 * 7 / 6) = 55 pixels.
TEST_P(GradingPrintRoom, APageTooSmallDrawsNothing)
{
    const RoomCase& rc = GetParam();
    RecordingCanvas canvas(rc.widthPx, rc.heightPx, rc.widthMm, rc.heightMm, 600);
    canvas.setFontSize(rc.points);
    platform::CanvasTarget target(canvas);
    const GradingPrintOutcome r = printGradingResult(target, rc.points);
    if (rc.printed) {
        EXPECT_EQ(r, GradingPrintOutcome::Printed);
        ASSERT_EQ(canvas.jobs.size(), 1u);
        EXPECT_TRUE(canvas.jobs[0].ended);
        ASSERT_FALSE(canvas.texts.empty());
        EXPECT_EQ(canvas.texts[0].x, 400);
        EXPECT_EQ(canvas.texts[0].y, 200);
        EXPECT_TRUE(canvas.texts[0].font.bold);
    } else {
        EXPECT_EQ(r, GradingPrintOutcome::TooLittleRoom);
        EXPECT_TRUE(canvas.jobs.empty());
        EXPECT_TRUE(canvas.texts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GradingPrintRoom,
                         ::testing::Values(
                             // 750 / 55 rounds to 14 lines.
                             RoomCase{"FourteenLines", 4000, 1150, 200, 115, 12, true},
                             // 720 / 55 rounds to 13.
                             RoomCase{"ThirteenLines", 4000, 1120, 200, 112, 12, false},
                             // 200 pixels between the side margins hold no coupon line.
                             RoomCase{"TooNarrow", 1000, 2540, 50, 254, 12, false},
                             RoomCase{"NoMillimetresDown", 4000, 2540, 200, 0, 12, false},
                             RoomCase{"NoMillimetresAcross", 4000, 2540, 0, 254, 12, false},
                             RoomCase{"ZeroPoints", 4000, 2540, 200, 254, 0, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sitrel
