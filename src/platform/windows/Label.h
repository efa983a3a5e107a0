#pragma once
// A label of the kit: plain text that can be pressed and coloured.
#include "platform/text/Style.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// A label: plain text only, fixed geometry. pressed() comes on the press of
// any mouse button (both presses of a double click); clicked() on a completed
// left click.
//
// Windows hold thousands of labels (grids of boxes), so a label is a plain
// widget that paints its own text as a QLabel paints plain text (same style
// call, same rectangle and flags), without QLabel's rich-text, selection and
// pixmap machinery, and it tells assistive technology of a new text only when
// such a client is listening.
class Label : public QWidget {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text = QString());
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }
    Qt::Alignment alignment() const { return m_align; }
    void setAlignment(Qt::Alignment align);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // Captions come from outside (horse names, file texts): never markup.
    Qt::TextFormat textFormat() const { return Qt::PlainText; }
    void setColor(const QColor& color);  // filled background (not transparent)
    QColor color() const { return m_color; }
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }
    void setFontColor(const QColor& color);
    QColor fontColor() const { return m_fontColor; }
    // setColor and setFontColor at once (one palette change instead of two).
    void setColors(const QColor& color, const QColor& fontColor);
signals:
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int textFlags() const;

    QString m_text;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    QColor m_color = clWindowColor;
    QColor m_fontColor = clBlack;
    bool m_transparent = true;
    bool m_leftDown = false;
};

}  // namespace sitrel::platform
