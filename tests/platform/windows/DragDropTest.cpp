/*
 * Exercises mouse dragging between controls by sending synthetic presses, moves and releases to a
 * native window and recording what the registered handlers are told. One fixture sets up two
 * windows with an accepting panel and a refusing label, and its drop handlers append to a shared
 * list that the tests read after each drag. The other lets a label follow the mouse across a row,
 * logging each drag-over position and the target reported at each drag's end. Both show their
 * windows before any input, since the input goes through the window handle.
 */
#include "platform/windows/Controls.h"
#include "platform/windows/DragDrop.h"
#include "platform/windows/Form.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace sitrel::platform;

namespace {
// One accepted drop as its handler saw it; pos is in the target's own coordinates.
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
        reserve.move(0, 0);
        other.move(400, 0);
        source = new Label(&reserve, QStringLiteral("L11"), 10, 10, 40, 20, QStringLiteral("3"));
        box = new Panel(&other, QStringLiteral("RutaA"), 50, 50, 100, 60, QStringLiteral("A"));
        insideBox = new Label(box, QStringLiteral("Inne"), 10, 10, 30, 20, QStringLiteral("x"));  // not a target itself
        refusing = new Label(&reserve, QStringLiteral("L12"), 100, 10, 40, 20, QStringLiteral("4"));
        makeDragSource(source);
        makeDropTarget(box, [this](QWidget* s, const QPoint& p) { drops.push_back({box, s, p}); });
        // The last callback decides acceptance. It turns away L11, the label every drag in this
        // fixture starts from, so an entry naming this target would mean the refusal was ignored.
        makeDropTarget(
            refusing,
            [this](QWidget* s, const QPoint& p) {
                drops.push_back({refusing, s, p});
            },
            [](QWidget* s, const QPoint&) { return s->objectName() != QStringLiteral("L11"); });
        reserve.show();
        other.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Press on the source, move in steps to a global point, release there:
    // all through the source's window, as the mouse grab delivers it.
    void dragTo(const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
    {
        QWindow* win = reserve.windowHandle();
        const QPoint start = source->mapTo(&reserve, QPoint(5, 5));
        // The end may lie outside the reserve window: a point in the other window, 400 pixels to
        // the right, becomes an x beyond this window's width of 300.
        const QPoint end = reserve.mapFromGlobal(global);
        QTest::mousePress(win, button, {}, start);
        QTest::mouseMove(win, start + QPoint(2, 0));
        QTest::mouseMove(win, (start + end) / 2);
        QTest::mouseMove(win, end);
        QTest::mouseRelease(win, button, {}, end);
    }
};
}  // namespace

TEST_F(DragDropTest, DropGoesToTheFirstAcceptingControlUpTheChain)
{
    QSignalSpy clicked(source, &Label::clicked);
    const QPoint global = insideBox->mapToGlobal(QPoint(4, 6));
    dragTo(global);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].target, box);
    EXPECT_EQ(drops[0].source, source);
    // The label sits at (10, 10) in the panel and the release is at (4, 6) in the label, giving
    // (14, 16).
    EXPECT_EQ(drops[0].pos, QPoint(14, 16)) << "relative to the accepting control";
    EXPECT_EQ(clicked.count(), 0) << "a drag is no click";
    EXPECT_FALSE(dragging());
}

// Both drags run in one test and add to the same list, so the second entry also shows that the
// first drag ended properly.
TEST_F(DragDropTest, AnyMouseButtonDrags)
{
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
        dragTo(insideBox->mapToGlobal(QPoint(4, 6)), b);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1].target, box);
    EXPECT_FALSE(dragging());
}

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
    // One pixel each way is too little to start a drag, so the release still counts as a click.
    QTest::mouseMove(win, start + QPoint(1, 1));
    QTest::mouseRelease(win, Qt::LeftButton, {}, start + QPoint(1, 1));
    EXPECT_EQ(pressed.count(), 1) << "the source still sees its press";
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(drops.empty());
}

// A source that follows the mouse over a row, as the reserve window's order
// labels do: the row hears every move over it, through the dragged label,
// but not a move over another label; the source hears the end of every drag.
struct FollowingDragTest : ::testing::Test {
    Form window{QStringLiteral("TReserver"), 300, 200};
    Shape* row = nullptr;
    Label* dragged = nullptr;
    Label* other = nullptr;
    std::vector<QPoint> overs;
    std::vector<QWidget*> ends;

    void SetUp() override
    {
        window.move(0, 0);
        // The row is created before the labels, its siblings, so they lie above it and take the
        // mouse where they overlap.
        row = new Shape(&window, QStringLiteral("A1"), 20, 20, 200, 26);
        dragged = new Label(&window, QStringLiteral("R11"), 30, 24, 16, 18, QStringLiteral("1"));
        other = new Label(&window, QStringLiteral("R12"), 100, 24, 16, 18, QStringLiteral("2"));
        makeDragSource(dragged);
        setDragOverHandler(row, [this](QWidget* s, const QPoint& p) {
            EXPECT_EQ(s, dragged);
            overs.push_back(p);
            // The press lands 8 pixels inside the label (38 - 30), so subtracting 8 keeps the
            // label under the mouse at the same grip.
            dragged->move(row->x() + p.x() - 8, dragged->y());
        });
        setEndDragHandler(dragged, [this](QWidget* target) { ends.push_back(target); });
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Takes points in client coordinates. The path must not be empty: its first point is the press
    // and its last the release.
    void dragThrough(std::initializer_list<QPoint> path)
    {
        QWindow* win = window.windowHandle();
        const auto at = [this](const QPoint& p) { return window.client()->mapTo(&window, p); };
        QTest::mousePress(win, Qt::LeftButton, {}, at(*path.begin()));
        for (const QPoint& p : path)
            QTest::mouseMove(win, at(p));
        QTest::mouseRelease(win, Qt::LeftButton, {}, at(*(path.end() - 1)));
    }
};

TEST_F(FollowingDragTest, TheRowHearsMovesThroughTheDraggedLabelButNotOverAnother)
{
    // The press point gives no drag-over; 52 starts the drag; at 56 the mouse
    // is over the dragged label itself; 108 lies over R12.
    dragThrough({{38, 33}, {52, 33}, {56, 33}, {108, 33}, {140, 33}});
    // The row starts at (20, 20), so 52, 56 and 140 become 32, 36 and 120, and y 33 becomes 13.
    EXPECT_EQ(overs, (std::vector<QPoint>{{32, 13}, {36, 13}, {120, 13}}));
    // The last move heard puts the label at 20 + 120 - 8 = 132, which is why the next drag can
    // pick it up at x 140.
    EXPECT_EQ(dragged->x(), 132);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], row) << "the row takes the drop (it has no drop work of its own)";

    // Let go over the other label: no target, but the end is heard all the same.
    dragThrough({{140, 33}, {108, 33}});
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], nullptr);
}

TEST_F(FollowingDragTest, TheSourceHearsTheEndOfADragDroppedNowhere)
{
    // The row covers y 20 to 45, so both later points miss it and the label never moves.
    dragThrough({{38, 33}, {38, 80}, {150, 150}});
    EXPECT_TRUE(overs.empty());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], nullptr);
    // A click is no drag: no end.
    QTest::mouseClick(dragged, Qt::LeftButton);
    EXPECT_EQ(ends.size(), 1u);
}
