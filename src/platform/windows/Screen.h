#pragma once
// The screen as the placement rules see it: its size and the part of it a
// window may take. Tests may fix both.
#include <QRect>
#include <QSize>

class QWidget;

namespace sitrel::platform {

// The screen size the placement rules use; tests may fix it.
QSize screenSize();
void setScreenSizeForTests(const QSize& size);  // an empty size restores the real one
// A screen of this size whose free area (without the desktop's panels) is
// `freeArea`, which need not start at (0, 0); an empty size restores the real one.
void setScreenForTests(const QSize& size, const QRect& freeArea);
// The part of the window's screen a window may take (without the desktop's
// panels); with a screen given by a test, its free area.
QRect freeScreenArea(const QWidget* window);

}  // namespace sitrel::platform
