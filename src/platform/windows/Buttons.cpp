#include "platform/windows/Buttons.h"

#include "platform/windows/ControlKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>

#include <algorithm>

namespace sitrel::platform {

// Check boxes and radio buttons draw their indicator with the Base and Button
// roles. A coloured panel sets those roles for its children, which would paint
// the indicator in the panel colour (frame and tick all but gone, an enabled
// box like a disabled one), so the indicator keeps the program's own roles in
// every colour group; only the background follows the panel.
// The indicator fits the control's height: many boxes are lower than the
// style's indicator, which would then be cut at top and bottom.
class FittedIndicatorStyle : public QProxyStyle {
public:
    FittedIndicatorStyle() : QProxyStyle(QApplication::style()->name()) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            if (widget && widget->height() > 0)
                return std::min(base, widget->height());
            return base;
        default:
            return base;
        }
    }
};

QStyle* fittedIndicatorStyle()
{
    static QPointer<QStyle> style;
    if (!style)
        style = new FittedIndicatorStyle;
    return style;
}

void keepIndicatorColours(QWidget* w)
{
    w->setStyle(fittedIndicatorStyle());
    const QPalette app = QApplication::palette();
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Text, QPalette::Mid, QPalette::Dark,
                          QPalette::Light, QPalette::Midlight, QPalette::Shadow})
            pal.setColor(group, role, app.color(group, role));
    w->setPalette(pal);
}

void setIndicatorControlColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The caption of a box; the tick keeps its own colour.
void setCaptionColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// ---- Button ----
Button::Button(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QPushButton(caption, clientOf(parent))
{
    setAutoDefault(false);
    placeControl(this, name, x, y, w, h);
}

void Button::keyPressEvent(QKeyEvent* e)
{
    // Not the default-button machinery (the windows are no dialogs and have
    // none): only the button with the focus is pressed, once per key press.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat() &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---- CheckBox / RadioButton ----
CheckBox::CheckBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QCheckBox(caption, clientOf(parent))
{
    keepIndicatorColours(this);
    placeControl(this, name, x, y, w, h);
}
void CheckBox::setColor(const QColor& color) { setIndicatorControlColor(this, color); }
void CheckBox::setFontColor(const QColor& color) { setCaptionColor(this, color); }

RadioButton::RadioButton(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QRadioButton(caption, clientOf(parent))
{
    keepIndicatorColours(this);
    placeControl(this, name, x, y, w, h);
}
void RadioButton::setColor(const QColor& color) { setIndicatorControlColor(this, color); }
void RadioButton::setFontColor(const QColor& color) { setCaptionColor(this, color); }

}  // namespace sitrel::platform
