#pragma once
// What every control of the kit shares: where a control goes on its window
// and how it is placed there and looked up by name, its colours, and the
// controls kept hidden. The controls themselves lie in rooms by family;
// Controls.h brings them all.
#include "platform/text/Utf8.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace sitrel::platform {

// The widget controls go on: a Form's client area, else the widget itself.
QWidget* clientOf(QWidget* parent);

// Looks a control up by name within one window (child windows are not searched).
QObject* findControlObject(QWidget* window, const QString& name);

template <class T>
T* findControl(QWidget* window, const QString& name)
{
    return qobject_cast<T*>(findControlObject(window, name));
}

// As findControl, but a missing control (or one of another type) is an error.
template <class T>
T* control(QWidget* window, const QString& name)
{
    T* c = findControl<T>(window, name);
    if (!c)
        throw std::logic_error("no control " + toStd(name) + " of the wanted type in " +
                               (window ? toStd(window->objectName()) : std::string("(null)")));
    return c;
}

// Gives a new control its name and geometry (in client pixels) and shows it
// where its parent is shown already.
void placeControl(QWidget* w, const QString& name, int x, int y, int width, int height);

// A control that the system keeps hidden for good (its Parts never show it):
// hidden, and marked so that checks of what a player sees pass it by.
void hideForGood(QWidget* w);
bool hiddenForGood(const QWidget* w);

// Sets the background colour of a control (filled) or makes it transparent.
void setControlColor(QWidget* w, const QColor& color);
void setControlFontColor(QWidget* w, const QColor& color);
// The palette roles a control's background and its text are drawn with.
void setBackgroundRoles(QPalette& pal, const QColor& color);
void setTextRoles(QPalette& pal, const QColor& color);

// Hides a control again however the block ends, an exception included: the
// "Avbryt" buttons shown while a long run goes on.
class HideOnExit {
public:
    explicit HideOnExit(QWidget* w) : m_w(w) {}
    ~HideOnExit() { m_w->hide(); }
    HideOnExit(const HideOnExit&) = delete;
    HideOnExit& operator=(const HideOnExit&) = delete;

private:
    QWidget* m_w;
};

}  // namespace sitrel::platform
