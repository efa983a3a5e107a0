#pragma once
// Drag and drop inside a window and between the system's windows, built from
// press, move and release (no system drag): a press on a drag source
// records it, a move past the drag distance with the button held starts the
// drag, and the release hit-tests the control under the cursor, walks up to
// the first control that accepts drops and hands it the source and the point
// relative to that control. Any mouse button starts a drag; the release of
// that button ends it.
#include <QPoint>
#include <QWidget>
#include <functional>

namespace sitrel::platform {

// Whether the target takes a drop of this source at this point (target coordinates).
using DropAccept = std::function<bool(QWidget* source, const QPoint& pos)>;
// The drop itself.
using DropHandler = std::function<void(QWidget* source, const QPoint& pos)>;

// Makes w a drag source.
void makeDragSource(QWidget* w);
// Makes w a drop target; accept may be empty (takes every source).
void makeDropTarget(QWidget* w, DropHandler onDrop, DropAccept accept = {});
// True while a drag is under way.
bool dragging();
// The control a drop at this global point would go to for this source, or nullptr.
QWidget* dropTargetAt(QWidget* source, const QPoint& globalPos, QPoint* localPos = nullptr);

}  // namespace sitrel::platform
