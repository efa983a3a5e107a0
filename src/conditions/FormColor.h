#pragma once
// Windows whose colour is not the system's usual window colour.
#include <QColor>
#include <QPalette>
#include <QScrollArea>

#include "platform/Form.h"

namespace sitrel {

// Gives the form, its scroll area and its client area one background colour.
inline void setFormColor(platform::Form* form, const QColor& color)
{
    auto paint = [&color](QWidget* w) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, color);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    };
    paint(form);
    paint(form->client());
    if (auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("__formScrollArea"))) {
        paint(scroll);
        paint(scroll->viewport());
    }
}

}  // namespace sitrel
