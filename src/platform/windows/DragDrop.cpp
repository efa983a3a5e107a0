/*
 * Runs drags off one shared event filter that sees the press, move and release of every registered
 * source and keeps the target and end handlers in maps keyed by widget. The press records source,
 * point and button; a move far enough away makes the drag active and reports to the target below;
 * the release clears that state, then runs the drop handler and after it the end handler. Moves
 * and release find their target through dropTargetAt, which looks through the source and climbs
 * the parents. An end handler fires only for a widget that was also passed to makeDragSource,
 * since that call installs the filter.
 */
#include "platform/windows/DragDrop.h"

#include "platform/windows/Guarded.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <map>

namespace sitrel::platform {

namespace {

// Any of the three may be empty, so each is tested before it is called; an empty std::function
// would throw.
struct Target {
    DropHandler onDrop;
    DropAccept accept;
    DragOverHandler dragOver;
};

class DragFilter : public QObject {
public:
    // Keyed by QObject because the destroyed signal hands over a QObject pointer, whose widget
    // part is already gone by then.
    std::map<QObject*, Target> targets;
    std::map<QObject*, EndDragHandler> endDrags;
    QPointer<QWidget> source;
    QPoint pressGlobal;
    Qt::MouseButton pressButton = Qt::NoButton;  // any button starts a drag
    bool active = false;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            source = w;
            pressGlobal = me->globalPosition().toPoint();
            pressButton = me->button();
            active = false;
            // Returning false lets the press reach the widget, so a plain click still works on a
            // drag source.
            return false;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: with a start distance of 10, a press at
            // (100,100) and a move to (106,103) gives 9 and no drag, while (106,104) gives 10 and
            // starts it.
            if (source == w && !active && (me->buttons() & pressButton) &&
                (me->globalPosition().toPoint() - pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
                active = true;
                QApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            // Not an else branch: the move that starts the drag already reports to the target
            // under it.
            if (source == w && active)
                dragOver(w, me->globalPosition().toPoint());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != pressButton || source != w)
                return false;
            const bool wasActive = active;
            // The state is cleared before any handler runs, so dragging() is false inside them.
            // The guarded pointer turns null if the drop handler deletes the source, which the
            // test before the end handler relies on.
            QPointer<QWidget> src = source;
            source = nullptr;
            active = false;
            if (!wasActive)
                return false;
            QApplication::restoreOverrideCursor();
            QPoint local;
            QWidget* target = dropTargetAt(src, me->globalPosition().toPoint(), &local);
            if (target && src) {
                auto it = targets.find(target);
                // A target made only by setDragOverHandler has no drop handler, yet the end
                // handler still receives it as the target.
                if (it != targets.end() && it->second.onDrop)
                    guarded(it->second.onDrop)(src, local);
            }
            if (src) {
                auto end = endDrags.find(src);
                if (end != endDrags.end() && end->second)
                    guarded(end->second)(target);
            }
            // A drag is no click: the release stops here.
            return true;
        }
        default:
            return false;
        }
    }

    void dragOver(QWidget* src, const QPoint& global);
};

DragFilter* filter()
{
    // Never deleted, so widgets destroyed late in shutdown can still reach the maps.
    static DragFilter* f = new DragFilter;
    return f;
}

// The deepest visible child of parent at p (parent coordinates), topmost
// first, with skip and its children left out; nullptr when none.
QWidget* childAtSkipping(QWidget* parent, const QPoint& p, const QWidget* skip)
{
    const QObjectList& kids = parent->children();
    // Qt keeps later siblings on top, so the list is walked backwards to meet the topmost child
    // first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* c = qobject_cast<QWidget*>(*it);
        if (!c || c == skip || c->isWindow() || !c->isVisible() || c->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            !c->geometry().contains(p))
            continue;
        // The point is shifted into the child's coordinates: (50,40) with a child at (30,10)
        // becomes (20,30).
        if (QWidget* deeper = childAtSkipping(c, p - c->pos(), skip))
            return deeper;
        return c;
    }
    return nullptr;
}

// A widget counts as within itself; a null w gives false.
bool isWithin(const QWidget* w, const QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

QWidget* widgetAtGlobal(const QPoint& global)
{
    if (QWidget* w = QApplication::widgetAt(global))
        return w;
    // Some platforms do not report the window under a point: look through ours.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QPoint local = top->mapFromGlobal(global);
        if (!top->rect().contains(local))
            continue;
        QWidget* child = top->childAt(local);
        return child ? child : top;
    }
    return nullptr;
}

// The widget under a global point as the drag sees it: through the source.
QWidget* widgetUnderDrag(const QWidget* source, const QPoint& global)
{
    QWidget* w = widgetAtGlobal(global);
    // The slower search is needed only when the hit lands on the source or inside it.
    if (!w || !source || !isWithin(w, source))
        return w;
    QWidget* top = w->window();
    QWidget* under = childAtSkipping(top, top->mapFromGlobal(global), source);
    return under ? under : top;
}

void DragFilter::dragOver(QWidget* src, const QPoint& global)
{
    QPoint local;
    QWidget* target = dropTargetAt(src, global, &local);
    if (!target)
        return;
    auto it = targets.find(target);
    if (it != targets.end() && it->second.dragOver)
        guarded(it->second.dragOver)(src, local);
}

}  // namespace

void makeDragSource(QWidget* w)
{
    w->installEventFilter(filter());
    QObject::connect(w, &QObject::destroyed, filter(), [](QObject* o) {
        if (filter()->source == o)
            filter()->source = nullptr;
    });
}

void makeDropTarget(QWidget* w, DropHandler onDrop, DropAccept accept)
{
    // A second call for the same widget replaces the drop and accept handlers but keeps its
    // drag-over handler.
    Target& t = filter()->targets[w];
    t.onDrop = std::move(onDrop);
    t.accept = std::move(accept);
    // Without this, a new widget allocated at the same address would inherit the old handlers.
    // Erasing a missing key does nothing, so repeated connections do no harm.
    QObject::connect(w, &QObject::destroyed, filter(), [](QObject* o) { filter()->targets.erase(o); });
}

void setDragOverHandler(QWidget* w, DragOverHandler onDragOver)
{
    // The lookup protects an existing target: calling makeDropTarget regardless would empty its
    // drop and accept handlers.
    if (filter()->targets.find(w) == filter()->targets.end())
        makeDropTarget(w, {});
    filter()->targets[w].dragOver = std::move(onDragOver);
}

void setEndDragHandler(QWidget* w, EndDragHandler onEndDrag)
{
    filter()->endDrags[w] = std::move(onEndDrag);
    QObject::connect(w, &QObject::destroyed, filter(), [](QObject* o) { filter()->endDrags.erase(o); });
}

bool dragging() { return filter()->active; }

QWidget* dropTargetAt(QWidget* source, const QPoint& globalPos, QPoint* localPos)
{
    // A disabled or refusing target does not end the search; its parents are tried next, up to and
    // including the window, but not the window's owner. localPos is written only when a target is
    // found.
    for (QWidget* w = widgetUnderDrag(source, globalPos); w; w = w->parentWidget()) {
        auto it = filter()->targets.find(w);
        if (it != filter()->targets.end() && w->isEnabled()) {
            const QPoint local = w->mapFromGlobal(globalPos);
            if (!it->second.accept || it->second.accept(source, local)) {
                if (localPos)
                    *localPos = local;
                return w;
            }
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace sitrel::platform
