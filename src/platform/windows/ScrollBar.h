#pragma once
// The kit's scroll bar.
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// A scroll bar; changed() on every change of the position, also from code.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    ScrollBar(QWidget* parent, const QString& name, int x, int y, int w, int h,
              Qt::Orientation orientation = Qt::Horizontal);
    int position() const { return value(); }
    void setPosition(int p) { setValue(p); }
    void setMin(int m) { setMinimum(m); }
    void setMax(int m) { setMaximum(m); }
signals:
    void changed();
};

}  // namespace sitrel::platform
