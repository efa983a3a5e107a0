/*
 * Answers both screen questions from two file-wide overrides while the size override is non-empty,
 * and from Qt's screens otherwise. With no screen at all, both fall back to 800 x 600.
 */
#include "platform/windows/Screen.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>

namespace sitrel::platform {

namespace {
QSize g_screenOverride;
QRect g_freeAreaOverride;

// Only the size decides: an empty one switches off the free area override too.
bool givenByATest() { return g_screenOverride.isValid() && !g_screenOverride.isEmpty(); }
}  // namespace

QSize screenSize()
{
    if (givenByATest())
        return g_screenOverride;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(800, 600);
}

void setScreenSizeForTests(const QSize& size) { setScreenForTests(size, QRect(QPoint(0, 0), size)); }

void setScreenForTests(const QSize& size, const QRect& freeArea)
{
    g_screenOverride = size;
    g_freeAreaOverride = freeArea;
}

QRect freeScreenArea(const QWidget* window)
{
    if (givenByATest())
        return g_freeAreaOverride;
    QScreen* s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

}  // namespace sitrel::platform
