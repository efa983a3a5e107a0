/*
 * Tests dragging a control from one form to another, or within the same form, with simulated mouse
 * events sent to the source's window. The fixture builds both forms, one source and two drop
 * targets, whose handlers append to a shared list. Each test performs a press, moves and a
 * release, then reads that list and the label's signals to see whether a drop, a click or nothing
 * came of it.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "platform/DragDrop.h"
#include "platform/Form.h"

using namespace sitrel::platform;

namespace {
// One call of a drop handler. The target is filled in by the handler that ran, while source and
// position are what the drag code passed to it.
struct Drop {
    QWidget* target;
    QWidget* source;
    QPoint pos;
};

struct DragDropTest : ::testing::Test {
    Form reserve{QStringLiteral("TReserver"), 300, 200};
    Form other{QStringLiteral("TData"), 300, 200};
    Label* source = nullptr;
    Panel* box = nullptr;
    Label* insideBox = nullptr;
    Label* refusing = nullptr;
    std::vector<Drop> drops;

    void SetUp() override
    {
        // The forms stand side by side without overlapping, so a global point belongs to one of
        // them at most.
        reserve.move(0, 0);
        other.move(400, 0);
        source = new Label(&reserve, QStringLiteral("L11"), 10, 10, 40, 20, QStringLiteral("3"));
        box = new Panel(&other, QStringLiteral("RutaA"), 50, 50, 100, 60, QStringLiteral("A"));
        insideBox = new Label(box, QStringLiteral("Inne"), 10, 10, 30, 20, QStringLiteral("x"));  // not a target itself
        refusing = new Label(&reserve, QStringLiteral("L12"), 100, 10, 40, 20, QStringLiteral("4"));
        makeDragSource(source);
        makeDropTarget(box, [this](QWidget* s, const QPoint& p) { drops.push_back({box, s, p}); });
        // The third argument decides whether a drop is accepted. This one turns away the control
        // named L11, which is the only drag source here.
        makeDropTarget(
            refusing, [this](QWidget* s, const QPoint& p) { drops.push_back({refusing, s, p}); },
            [](QWidget* s, const QPoint&) { return s->objectName() != QStringLiteral("L11"); });
        reserve.show();
        other.show();
        // Lets the windows be created and shown before a test asks for windowHandle or maps points
        // to the screen.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Press on the source, move in steps to a global point, release there:
    // all through the source's window, as the mouse grab delivers it.
    void dragTo(const QPoint& global)
    {
        QWindow* win = reserve.windowHandle();
        const QPoint start = source->mapTo(&reserve, QPoint(5, 5));
        // May lie outside the reserve form: a point in the other form gets an x beyond this form's
        // width of 300.
        const QPoint end = reserve.mapFromGlobal(global);
        QTest::mousePress(win, Qt::LeftButton, {}, start);
        QTest::mouseMove(win, start + QPoint(2, 0));
        QTest::mouseMove(win, (start + end) / 2);
        QTest::mouseMove(win, end);
        QTest::mouseRelease(win, Qt::LeftButton, {}, end);
    }
};
}  // namespace

// The label under the pointer is no target, so the search goes on to its parent, the panel. The
// label sits at (10, 10) in the panel and the release is at (4, 6) in the label, which makes (14,
// 16).
TEST_F(DragDropTest, DropGoesToTheFirstAcceptingControlUpTheChain)
{
    QSignalSpy clicked(source, &Label::clicked);
    const QPoint global = insideBox->mapToGlobal(QPoint(4, 6));
    dragTo(global);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].target, box);
    EXPECT_EQ(drops[0].source, source);
    EXPECT_EQ(drops[0].pos, QPoint(14, 16)) << "relative to the accepting control";
    EXPECT_EQ(clicked.count(), 0) << "a drag is no click";
    EXPECT_FALSE(dragging());
}

// The first drag ends on a target that refuses the source, and the form behind it is no target
// either. The second ends at (250, 150), clear of both labels.
TEST_F(DragDropTest, RefusedOrEmptyPlaceDropsNothing)
{
    dragTo(refusing->mapToGlobal(QPoint(5, 5)));
    dragTo(reserve.client()->mapToGlobal(QPoint(250, 150)));
    EXPECT_TRUE(drops.empty());
}

TEST_F(DragDropTest, AShortMoveIsAClickNotADrag)
{
    QSignalSpy clicked(source, &Label::clicked);
    QSignalSpy pressed(source, &Label::pressed);
    QWindow* win = reserve.windowHandle();
    const QPoint start = source->mapTo(&reserve, QPoint(5, 5));
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    // One pixel each way is too little to start a drag, so the release must still complete the
    // click.
    QTest::mouseMove(win, start + QPoint(1, 1));
    QTest::mouseRelease(win, Qt::LeftButton, {}, start + QPoint(1, 1));
    EXPECT_EQ(pressed.count(), 1) << "the source still sees its press";
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(drops.empty());
}
