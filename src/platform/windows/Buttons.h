#pragma once
// The kit's push buttons, check boxes and radio buttons.
#include <QCheckBox>
#include <QColor>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// Enter and Return press a focused button, as Space does (and as they do in
// the message boxes and the standard dialogs).
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Connect to toggled(bool): it comes on every change, also from code.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
};

// Radio buttons with one parent exclude each other. toggled(true) comes for
// the button that becomes ticked.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
};

}  // namespace sitrel::platform
