/*
 * Makes a Qt scroll bar that passes valueChanged on as changed().
 */
#include "platform/windows/ScrollBar.h"

#include "platform/windows/ControlKit.h"

namespace sitrel::platform {

// ---- ScrollBar ----
ScrollBar::ScrollBar(QWidget* parent, const QString& name, int x, int y, int w, int h, Qt::Orientation orientation)
    : QScrollBar(orientation, clientOf(parent))
{
    // Qt's default is 10; here a page move goes one position.
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::changed);
    placeControl(this, name, x, y, w, h);
}

}  // namespace sitrel::platform
