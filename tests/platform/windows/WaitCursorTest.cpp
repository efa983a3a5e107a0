// The hourglass of a step on the window's thread: shown for the step's
// scope, lifted to the arrow while a dialog waits, and gone however the step
// ends, also when it throws.
#include "platform/windows/WaitCursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace sitrel::platform {
namespace {

// The shape the program shows now, or nothing when no override is set.
std::optional<Qt::CursorShape> shownCursor()
{
    const QCursor* c = QApplication::overrideCursor();
    if (!c)
        return std::nullopt;
    return c->shape();
}

TEST(WaitCursor, ShowsTheHourglassForItsScopeAndTheArrowWhileLifted)
{
    ASSERT_EQ(shownCursor(), std::nullopt);
    {
        const WaitCursor wait;
        EXPECT_EQ(shownCursor(), Qt::WaitCursor);
        {
            const WaitCursor::Lifted lifted;
            EXPECT_EQ(shownCursor(), Qt::ArrowCursor);
        }
        EXPECT_EQ(shownCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(shownCursor(), std::nullopt);
}

TEST(WaitCursor, AStepThatThrowsLeavesNoHourglass)
{
    ASSERT_EQ(shownCursor(), std::nullopt);
    EXPECT_THROW(
        {
            const WaitCursor wait;
            const WaitCursor::Lifted lifted;
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ(shownCursor(), std::nullopt);
}

TEST(WaitCursor, NestedStepsRestoreTheOuterHourglass)
{
    const WaitCursor outer;
    try {
        const WaitCursor inner;
        throw std::runtime_error("inner step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(shownCursor(), Qt::WaitCursor);
}

}  // namespace
}  // namespace sitrel::platform
