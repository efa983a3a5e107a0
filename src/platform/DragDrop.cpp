/*
 * Runs drags through one shared event filter, which holds the drop targets, the pressed source and
 * whether a drag is active. Press, move and release on a source pass through the filter in that
 * order; the release looks up a target and calls its handler. The global functions work on the
 * same filter, so one drag at a time is tracked for the whole program.
 */
#include "platform/DragDrop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <map>

namespace sitrel::platform {

namespace {

struct Target {
    DropHandler onDrop;
    DropAccept accept;
};

class DragFilter : public QObject {
public:
    std::map<QObject*, Target> targets;
    QPointer<QWidget> source;
    QPoint pressGlobal;
    Qt::MouseButton pressButton = Qt::NoButton;  // any button starts a drag
    bool active = false;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            source = w;
            pressGlobal = me->globalPosition().toPoint();
            pressButton = me->button();
            active = false;
            // Press and move are passed on, so the control still handles them as usual.
            return false;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Distance is the sum of both axes: with a drag distance of 10, a move from (100, 100)
            // to (106, 104) is enough.
            if (source == w && !active && (me->buttons() & pressButton) &&
                (me->globalPosition().toPoint() - pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
                active = true;
                QApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != pressButton || source != w) return false;
            const bool wasActive = active;
            // The drag state is cleared before the handler runs, so dragging() is already false
            // there. The guarded pointer turns null if the accept test deletes the source, and the
            // handler is then not called.
            QPointer<QWidget> src = source;
            source = nullptr;
            active = false;
            if (!wasActive) return false;
            QApplication::restoreOverrideCursor();
            QPoint local;
            QWidget* target = dropTargetAt(src, me->globalPosition().toPoint(), &local);
            if (target && src) {
                auto it = targets.find(target);
                if (it != targets.end() && it->second.onDrop) it->second.onDrop(src, local);
            }
            // A drag is no click: the release stops here.
            return true;
        }
        default:
            return false;
        }
    }
};

DragFilter* filter()
{
    static DragFilter* f = new DragFilter;
    return f;
}

QWidget* widgetAtGlobal(const QPoint& global)
{
    if (QWidget* w = QApplication::widgetAt(global)) return w;
    // Some platforms do not report the window under a point: look through ours.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        const QPoint local = top->mapFromGlobal(global);
        if (!top->rect().contains(local)) continue;
        QWidget* child = top->childAt(local);
        return child ? child : top;
    }
    return nullptr;
}

}  // namespace

void makeDragSource(QWidget* w)
{
    w->installEventFilter(filter());
    QObject::connect(w, &QObject::destroyed, filter(), [](QObject* o) {
        if (filter()->source == o) filter()->source = nullptr;
    });
}

void makeDropTarget(QWidget* w, DropHandler onDrop, DropAccept accept)
{
    filter()->targets[w] = Target{std::move(onDrop), std::move(accept)};
    // Targets are keyed by raw pointer: without this, a later widget at the same address would
    // inherit the old handler.
    QObject::connect(w, &QObject::destroyed, filter(), [](QObject* o) { filter()->targets.erase(o); });
}

bool dragging() { return filter()->active; }

QWidget* dropTargetAt(QWidget* source, const QPoint& globalPos, QPoint* localPos)
{
    // A disabled target, or one whose accept test refuses, passes the drop on to its parents.
    for (QWidget* w = widgetAtGlobal(globalPos); w; w = w->parentWidget()) {
        auto it = filter()->targets.find(w);
        if (it != filter()->targets.end() && w->isEnabled()) {
            const QPoint local = w->mapFromGlobal(globalPos);
            if (!it->second.accept || it->second.accept(source, local)) {
                if (localPos) *localPos = local;
                return w;
            }
        }
        // A dialog can have a parent widget in another window; the walk must not reach what lies
        // behind it.
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace sitrel::platform
