#pragma once
// Drag and drop inside a window and between the system's windows, built from
// press, move and release (no system drag): a press on a drag source
// records it, a move past the drag distance with the button held starts the
// drag, and the release hit-tests the control under the cursor, walks up to
// the first control that accepts drops and hands it the source and the point
// relative to that control. Any mouse button starts a drag; the release of
// that button ends it. While the drag moves, the control under the
// cursor that accepts the source hears of it (drag-over), and the source
// hears of the end of every drag, dropped or not. The hit tests look through
// the dragged control, so a source that follows the mouse never hides what
// lies under it.
#include <QPoint>
#include <QWidget>

#include <functional>

namespace sitrel::platform {

// Whether the target takes a drop of this source at this point (target coordinates).
using DropAccept = std::function<bool(QWidget* source, const QPoint& pos)>;
// The drop itself.
using DropHandler = std::function<void(QWidget* source, const QPoint& pos)>;

// While a drag moves over an accepting target (target coordinates).
using DragOverHandler = std::function<void(QWidget* source, const QPoint& pos)>;
// At the release of every drag that began: the target that took the drop,
// or nullptr when none did.
using EndDragHandler = std::function<void(QWidget* target)>;

// Makes w a drag source.
void makeDragSource(QWidget* w);
// Makes w a drop target; accept may be empty (takes every source).
void makeDropTarget(QWidget* w, DropHandler onDrop, DropAccept accept = {});
// Makes w a drop target (with no drop of its own, if it was none) and calls
// onDragOver at each move of a drag over it that it accepts.
void setDragOverHandler(QWidget* w, DragOverHandler onDragOver);
// Calls onEndDrag on the release of every drag of source w, after the drop.
void setEndDragHandler(QWidget* w, EndDragHandler onEndDrag);
// True while a drag is under way.
bool dragging();
// The control a drop at this global point would go to for this source, or
// nullptr; the source itself and its children are looked through.
QWidget* dropTargetAt(QWidget* source, const QPoint& globalPos, QPoint* localPos = nullptr);

}  // namespace sitrel::platform
