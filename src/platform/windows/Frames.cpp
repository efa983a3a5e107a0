/*
 * Gives a window a drawn shape, a bevelled captioned panel and a group box, each parented through
 * clientOf() and positioned by placeControl(). Shape paints itself from its stored pen, brush and
 * kind, and reports presses. Panel leaves its text to a child label stretched over it and turns
 * left releases into clicked().
 */
#include "platform/windows/Frames.h"

#include "platform/windows/ControlKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

namespace sitrel::platform {

// ---- Shape ----
Shape::Shape(QWidget* parent, const QString& name, int x, int y, int w, int h, Kind kind)
    : QWidget(clientOf(parent)), m_kind(kind)
{
    placeControl(this, name, x, y, w, h);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(m_pen);
    pen.setWidth(m_penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt draws a pen of width 0 as a one-pixel line, so no outline needs NoPen.
    p.setPen(m_penWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(m_brushClear ? QBrush(Qt::NoBrush) : QBrush(m_brush));
    // The pen lies inside the shape's bounds.
    const qreal inset = m_penWidth / 2.0;
    // With a pen of 3 on a 100 by 50 shape, the inset is 1.5 and the outline's centre line spans
    // 97 by 47.
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    switch (m_kind) {
    case Kind::Rectangle:
        p.drawRect(r);
        break;
    case Kind::RoundRect:
        p.drawRoundedRect(r, 4, 4);
        break;
    case Kind::Ellipse:
        p.drawEllipse(r);
        break;
    }
}

void Shape::mousePressEvent(QMouseEvent* e)
{
    emit pressed(e->button());
    e->accept();
}

// Qt sends the second press of a double click here, not to mousePressEvent, so both presses emit
// pressed().
void Shape::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit pressed(e->button());
    e->accept();
}

// ---- Panel ----
Panel::Panel(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QFrame(clientOf(parent))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Created before placeControl() because resizeEvent() dereferences it.
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setText(caption);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setGeometry(rect());
    placeControl(this, name, x, y, w, h);
}

void Panel::setColor(const QColor& color) { setControlColor(this, color); }
void Panel::setFontColor(const QColor& color) { setControlFontColor(m_caption, color); }

// The pressed widget also receives a release made outside it, hence the bounds test.
void Panel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(e);
}

void Panel::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    m_caption->setGeometry(rect());
}

// ---- GroupBox ----
GroupBox::GroupBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QGroupBox(caption, clientOf(parent))
{
    placeControl(this, name, x, y, w, h);
}
void GroupBox::setColor(const QColor& color) { setControlColor(this, color); }

}  // namespace sitrel::platform
