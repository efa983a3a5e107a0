#include "platform/windows/ControlKit.h"

#include "platform/windows/Form.h"

namespace sitrel::platform {

QWidget* clientOf(QWidget* parent)
{
    if (auto* form = qobject_cast<Form*>(parent))
        return form->client();
    return parent;
}

namespace {
QObject* findIn(QObject* parent, const QString& name)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isWindow())
            continue;  // another window: its controls are its own
        if (child->objectName() == name)
            return child;
        if (QObject* found = findIn(child, name))
            return found;
    }
    return nullptr;
}
}  // namespace

void placeControl(QWidget* w, const QString& name, int x, int y, int width, int height)
{
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    // Under a parent not yet shown the control already shows with it; only
    // a control added to a shown parent must be shown itself. (Showing it now
    // would also polish it, work that a window never opened need not do.)
    if (w->testAttribute(Qt::WA_WState_Hidden))
        w->show();
}

QObject* findControlObject(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    return findIn(window, name);
}

void setBackgroundRoles(QPalette& pal, const QColor& color)
{
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Button, color);
}

void setTextRoles(QPalette& pal, const QColor& color)
{
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
}

void setControlColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    setBackgroundRoles(pal, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setControlFontColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    setTextRoles(pal, color);
    w->setPalette(pal);
}

void hideForGood(QWidget* w)
{
    w->hide();
    w->setProperty("sitrelHiddenForGood", true);
}

bool hiddenForGood(const QWidget* w) { return w->property("sitrelHiddenForGood").toBool(); }

}  // namespace sitrel::platform
