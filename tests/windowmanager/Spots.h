#pragma once
// Points a player presses to use a window without pressing any of its
// controls: a blank spot of its client area, or its caption bar, where no
// other window covers it.
#include "XDesktop.h"

#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>
#include <random>
#include <vector>

namespace sitrel::test {

// Whether a point of the window (in its own coordinates) is on no control:
// the client area itself or the scroll area's viewport under it.
inline bool blankAt(const QWidget* window, const QPoint& local)
{
    const QWidget* w = window->childAt(local);
    if (!w)
        return true;
    const QString name = w->objectName();
    return name.startsWith(QStringLiteral("__form")) || name == QStringLiteral("qt_scrollarea_viewport");
}

inline QPoint pick(const std::vector<QPoint>& spots, std::mt19937* rng)
{
    return rng ? spots[std::uniform_int_distribution<std::size_t>(0, spots.size() - 1)(*rng)] : spots.front();
}

// A blank spot of the window's client area that the player sees, on the
// screen: at random where `rng` is given, else the first from the top left.
inline std::optional<QPoint> blankSpot(const WmView& view, const QWidget* window, std::mt19937* rng = nullptr)
{
    const QRegion seen = view.uncovered(xid(window));
    const QRect client = window->geometry();
    std::vector<QPoint> spots;
    for (int y = 4; y < client.height() - 4; y += 6)
        for (int x = 4; x < client.width() - 4; x += 6) {
            const QPoint screen = client.topLeft() + QPoint(x, y);
            if (seen.contains(screen) && blankAt(window, QPoint(x, y)))
                spots.push_back(screen);
        }
    if (spots.empty())
        return std::nullopt;
    return pick(spots, rng);
}

// The point `local` of the window's client area (in its own coordinates) on
// the screen where the player sees it there, else the seen blank spot
// nearest to it: the window managers' frames differ in size, so a window
// laid over another covers more of it under one than under another.
inline QPoint seenNear(const WmView& view, const QWidget* window, const QPoint& local)
{
    const QRegion seen = view.uncovered(xid(window));
    const QRect client = window->geometry();
    QPoint best = client.topLeft() + local;
    if (seen.contains(best))
        return best;
    int nearest = -1;
    for (int y = 4; y < client.height() - 4; y += 6)
        for (int x = 4; x < client.width() - 4; x += 6) {
            const QPoint screen = client.topLeft() + QPoint(x, y);
            const int distance = (QPoint(x, y) - local).manhattanLength();
            if ((nearest < 0 || distance < nearest) && seen.contains(screen) && blankAt(window, QPoint(x, y))) {
                nearest = distance;
                best = screen;
            }
        }
    return best;
}

// The spots of the window's caption bar that the player sees, left to
// right along its middle, clear of the window manager's buttons
// (WmView::captionBar).
inline std::vector<QPoint> captionSpots(const WmView& view, unsigned window)
{
    const QRegion seen = view.uncovered(window) & view.captionBar(window);
    const std::vector<unsigned> e = view.frameExtents(window);
    const int top = e.size() == 4 ? int(e[2]) : 0;
    const QRect frame = view.frameOf(window);
    std::vector<QPoint> spots;
    for (int x = frame.left() + 40; x < frame.right() - 100; x += 6) {
        const QPoint p(x, frame.top() + top / 2);
        if (top > 0 && seen.contains(p))
            spots.push_back(p);
    }
    return spots;
}

// One of them: at random where `rng` is given, else the leftmost.
inline std::optional<QPoint> captionSpot(const WmView& view, unsigned window, std::mt19937* rng = nullptr)
{
    const std::vector<QPoint> spots = captionSpots(view, window);
    if (spots.empty())
        return std::nullopt;
    return pick(spots, rng);
}

// A spot of the client area of another program's window that the player sees.
inline std::optional<QPoint> seenSpot(const WmView& view, unsigned window, std::mt19937* rng = nullptr)
{
    const QRegion seen = view.uncovered(window);
    const std::vector<unsigned> e = view.frameExtents(window);
    QRect client = view.frameOf(window);
    if (e.size() == 4)
        client.adjust(int(e[0]), int(e[2]), -int(e[1]), -int(e[3]));
    std::vector<QPoint> spots;
    for (int y = client.top() + 2; y < client.bottom() - 2; y += 8)
        for (int x = client.left() + 2; x < client.right() - 2; x += 8)
            if (seen.contains(QPoint(x, y)))
                spots.push_back(QPoint(x, y));
    if (spots.empty())
        return std::nullopt;
    return pick(spots, rng);
}

}  // namespace sitrel::test
