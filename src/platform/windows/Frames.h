#pragma once
// The drawn shapes and the framed areas of a window: a shape, a bevelled
// panel, a group box.
#include "platform/text/Style.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// A drawn shape (rectangle, ellipse or rounded rectangle) with pen and brush.
// pressed() on the press of any mouse button.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRect, Ellipse };
    Shape(QWidget* parent, const QString& name, int x, int y, int w, int h, Kind kind = Kind::Rectangle);
    void setPenColor(const QColor& c)
    {
        m_pen = c;
        update();
    }
    QColor penColor() const { return m_pen; }
    void setPenWidth(int w)
    {
        m_penWidth = w;
        update();
    }
    void setBrushColor(const QColor& c)
    {
        m_brush = c;
        m_brushClear = false;
        update();
    }
    QColor brushColor() const { return m_brush; }
    void setBrushClear(bool clear)
    {
        m_brushClear = clear;
        update();
    }
    void setKind(Kind k)
    {
        m_kind = k;
        update();
    }
signals:
    void pressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Kind m_kind;
    QColor m_pen = clBlack;
    QColor m_brush = clWhite;
    int m_penWidth = 1;
    bool m_brushClear = false;
};

// A bevelled panel with a centred caption.
class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    QString caption() const { return m_caption->text(); }
    void setCaption(const QString& text) { m_caption->setText(text); }
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
    QLabel* captionLabel() const { return m_caption; }
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* m_caption;
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
};

}  // namespace sitrel::platform
