#pragma once
// What weston shows: its scene graph, read through its debug protocol
// (weston-debug scene-graph), as it stands when asked. Only the program's
// top-level windows are kept, each by its title, top first, with the
// rectangle of its surface on the screen (the toolkit's decoration
// included).
#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace sitrel::test {

struct View {
    std::string title;
    QRect rect;
};

class Scene {
public:
    // weston's scene graph now; empty where it cannot be read.
    static Scene now();

    const std::vector<View>& views() const { return m_views; }
    // The window's view (by its title), if weston shows it.
    const View* viewOf(const QWidget* window) const;
    // Whether `upper` lies above `lower` (both shown).
    bool above(const QWidget* upper, const QWidget* lower) const;
    // The window shown over every other window of the program.
    bool onTop(const QWidget* window) const;
    // A point of the screen on the widget's own area that no other window
    // of the program covers, if there is one.
    std::optional<QPoint> spotOn(const QWidget* widget) const;
    // The point of the screen of a point of the widget.
    std::optional<QPoint> onScreen(const QWidget* widget, const QPoint& local) const;
    // The titles top first, to name in a failure.
    std::string names() const;

private:
    std::vector<View> m_views;
};

}  // namespace sitrel::test
