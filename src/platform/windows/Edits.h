#pragma once
// The kit's edits: a line edit, a spin edit and a spin button pair.
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// Whether an edit that gets the focus for this reason selects its whole text,
// so that typing replaces it: by the keyboard (Tab, Backtab, a shortcut), by
// the window's opening or activation, or by code; a mouse click places the
// cursor instead.
bool selectsAllOnFocus(Qt::FocusReason reason);

// changed() on every change of the text, by the user or by code.
// exited() when the focus leaves the edit.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    Edit(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
    // Limits what the user can type or paste; text set by code is kept whole,
    // as the windows expect when they fill an edit from a file.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
signals:
    void changed();
    void exited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_maxLength = 32767;
};

// A spin edit: free typing; changed() on every change of the text, also from
// code; value() of a text that is no whole number is the lower bound; when the
// field is left a value outside [min, max] is set to the bound it passed
// (which comes as one more change). Equal bounds mean no bounds. An upper
// bound below the lower one is allowed: then every value ends up at one bound.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(QWidget* parent, const QString& name, int x, int y, int w, int h);
    int value() const;
    // Sets the text to the value brought into the bounds.
    void setValue(int value);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setMinValue(int v) { m_min = v; }
    void setMaxValue(int v) { m_max = v; }
    void setRange(int min, int max)
    {
        m_min = min;
        m_max = max;
    }
    int increment() const { return m_increment; }
    void setIncrement(int inc) { m_increment = inc; }
    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    void stepUp();
    void stepDown();
    // The bound a value is brought to.
    int checkValue(int value) const;
signals:
    void changed();
    void exited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_up;
    QPushButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
};

// An up/down pair of arrow buttons with no value of its own: up() and down()
// on each press (repeated while held); the window decides what a step does.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(QWidget* parent, const QString& name, int x, int y, int w, int h);
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
signals:
    void up();
    void down();

private:
    QPushButton* m_up;
    QPushButton* m_down;
};

}  // namespace sitrel::platform
