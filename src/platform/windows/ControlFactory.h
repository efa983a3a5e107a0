#pragma once
// Builds the controls of one window in the window's font: each control gets
// the factory's family and pixel height (bold or italic where asked), its
// name and its geometry in client pixels. A window keeps one factory per
// font it uses; on() gives the same font for controls inside a panel.
#include "platform/windows/Controls.h"

#include <QColor>
#include <QFont>
#include <QString>

class QComboBox;
class QListWidget;

namespace sitrel::platform {

class ControlFactory {
public:
    // Text styles, to be combined with |.
    enum Style { Plain = 0, Bold = 1, Italic = 2 };

    ControlFactory(QWidget* parent, const QString& family, int pixelHeight);

    // The same font on another parent, and another font on the same parent.
    ControlFactory on(QWidget* parent) const;
    ControlFactory withFont(const QString& family, int pixelHeight) const;
    ControlFactory withSize(int pixelHeight) const { return withFont(m_family, pixelHeight); }

    QFont font(int style = Plain) const;
    // The smallest pixel size a text is brought down to so that it fits.
    static constexpr int SmallestFittedSize = 8;
    QWidget* parent() const { return m_parent; }

    static constexpr Qt::Alignment AlignedLeft = Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::Alignment AlignedRight = Qt::AlignRight | Qt::AlignVCenter;
    static constexpr Qt::Alignment Centre = Qt::AlignCenter;
    static constexpr Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;  // a bare label's own

    // A transparent label.
    Label* label(const QString& name, int x, int y, int w, int h, const QString& text = QString(),
                 Qt::Alignment align = AlignedLeft, int style = Plain) const;
    // A filled, centred label: a count box, a selector, a heading.
    Label* box(const QString& name, int x, int y, int w, int h, const QString& text, const QColor& color,
               const QColor& fontColor, int style = Plain) const;
    Button* button(const QString& name, int x, int y, int w, int h, const QString& caption, int style = Plain) const;
    CheckBox* checkBox(const QString& name, int x, int y, int w, int h, const QString& caption = QString()) const;
    RadioButton* radioButton(const QString& name, int x, int y, int w, int h, const QString& caption = QString()) const;
    Edit* edit(const QString& name, int x, int y, int w, int h, const QString& text = QString()) const;
    // An edit for a whole number of at most `digits` characters (typing stops
    // there). Where that many digits would not show whole in the factory's
    // font, the edit's text is set a pixel smaller at a time until they do.
    Edit* numberEdit(const QString& name, int x, int y, int w, int h, int digits, const QString& text) const;
    // Bounds as SpinEdit::setRange; the text is set as it stands. The field
    // shows either bound whole, smaller where the factory's font is too wide.
    SpinEdit* spinEdit(const QString& name, int x, int y, int w, int h, int min, int max, const QString& text) const;
    // An up/down button pair (no text, so no font of its own).
    SpinButton* spinButton(const QString& name, int x, int y, int w, int h) const;
    Memo* memo(const QString& name, int x, int y, int w, int h) const;
    // The factory's font is the grid's, heading included.
    StringGrid* grid(const QString& name, int x, int y, int w, int h, int colCount, int rowCount) const;
    ScrollBar* scrollBar(const QString& name, int x, int y, int w, int h, int min, int max, int position,
                         Qt::Orientation orientation = Qt::Horizontal) const;
    Panel* panel(const QString& name, int x, int y, int w, int h, const QString& caption = QString(),
                 int style = Plain) const;
    QListWidget* listBox(const QString& name, int x, int y, int w, int h) const;
    QComboBox* comboBox(const QString& name, int x, int y, int w, int h) const;

    // Shapes draw no text. A plain shape: black pen, white brush.
    Shape* shape(const QString& name, int x, int y, int w, int h) const;
    // A filled rectangle, pen and brush of one colour.
    Shape* fill(const QString& name, int x, int y, int w, int h, const QColor& color, bool mouseThrough = false) const;
    // Lines around a region; the region stays clear and mouse presses pass through.
    Shape* frame(const QString& name, int x, int y, int w, int h, const QColor& pen, int penWidth = 1) const;
    // A framed area filled with a colour; mouse presses pass through.
    Shape* area(const QString& name, int x, int y, int w, int h, const QColor& pen, int penWidth,
                const QColor& brush) const;

private:
    QWidget* m_parent;
    QString m_family;
    int m_pixelHeight;
};

}  // namespace sitrel::platform
