#include "platform/windows/Label.h"

#include "platform/windows/ControlKit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <optional>
#include <vector>

namespace sitrel::platform {

namespace {
// A filled label's colour: the palette holds it as for any control, but the
// label fills its own background when it paints. Filled by Qt instead
// (autoFillBackground) a label counts as opaque, and a window of hundreds of
// them then paints through a region cut by every one of them: megabytes of
// rectangles and much of the time to show the window.
//
// A filled label sets every role of its palette, the ones it does not colour
// as they are where it stands, so that its palette is a copy of one shared by
// all labels coloured alike: thousands of labels, a few dozen palettes. (A
// palette that leaves roles to the parent is copied and filled in per
// control.) What the label shows, its background and its text, is its own
// colour either way.
QPalette::ResolveMask everyRole()
{
    // NoRole included: a role left out is filled in from the parent, and the
    // filling in copies the whole palette.
    static const QPalette::ResolveMask mask = [] {
        QPalette p;
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto group = QPalette::ColorGroup(g);
                const auto role = QPalette::ColorRole(r);
                p.setBrush(group, role, p.brush(group, role));
            }
        return p.resolveMask();
    }();
    return mask;
}

struct SharedLabelPalette {
    QPalette base;
    std::optional<QColor> color;
    std::optional<QColor> fontColor;
    QPalette result;
};

QPalette labelPalette(const QPalette& base, std::optional<QColor> color, std::optional<QColor> fontColor)
{
    // Used by the window thread only.
    static std::vector<SharedLabelPalette> made;
    for (const SharedLabelPalette& e : made)
        if (e.color == color && e.fontColor == fontColor && e.base == base)
            return e.result;
    QPalette result = base;
    if (color)
        setBackgroundRoles(result, *color);
    if (fontColor)
        setTextRoles(result, *fontColor);
    result.setResolveMask(result.resolveMask() | everyRole());
    if (made.size() >= 256)
        made.clear();
    made.push_back({base, color, fontColor, result});
    return result;
}

void setLabelPalette(Label* l, std::optional<QColor> color, std::optional<QColor> fontColor)
{
    l->setPalette(labelPalette(l->palette(), color, fontColor));
    l->update();
}
}  // namespace

// ---- Label ----
namespace {
// What assistive technology reads of a label: static text named by its text.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const Label*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* labelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Label::staticMetaObject.className()) && object && object->isWidgetType())
        return new LabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
}  // namespace

Label::Label(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text)
    : QWidget(clientOf(parent)), m_text(text)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(labelAccessible);
        return true;
    }();
    (void)factoryInstalled;
    placeControl(this, name, x, y, w, h);
}

void Label::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // Asking for the accessible interface creates one; only do so for a listener.
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Label::setAlignment(Qt::Alignment align)
{
    if (align == m_align)
        return;
    m_align = align;
    update();
}

void Label::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    update();
}

int Label::textFlags() const
{
    const Qt::LayoutDirection dir = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(dir, m_align)) | (m_wordWrap ? int(Qt::TextWordWrap) : 0) |
           (dir == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

void Label::setColor(const QColor& color)
{
    m_color = color;
    m_transparent = false;
    setLabelPalette(this, color, std::nullopt);
}

void Label::setTransparent(bool on)
{
    m_transparent = on;
    if (on)
        setAutoFillBackground(false);
    else
        setLabelPalette(this, m_color, std::nullopt);
}

void Label::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (!m_transparent && !autoFillBackground())
        p.fillRect(e->rect(), palette().brush(backgroundRole()));
    if (m_text.isEmpty())
        return;
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawItemText(&p, contentsRect(), textFlags(), opt.palette, isEnabled(), m_text, foregroundRole());
}

void Label::setFontColor(const QColor& color)
{
    m_fontColor = color;
    if (m_transparent)
        setControlFontColor(this, color);
    else
        setLabelPalette(this, std::nullopt, color);
}

void Label::setColors(const QColor& color, const QColor& fontColor)
{
    m_color = color;
    m_fontColor = fontColor;
    m_transparent = false;
    setLabelPalette(this, color, fontColor);
}

void Label::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_leftDown = true;
    emit pressed(e->button());
    e->accept();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is a press like the first.
    if (e->button() == Qt::LeftButton)
        m_leftDown = true;
    emit pressed(e->button());
    e->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasDown = m_leftDown;
    if (e->button() == Qt::LeftButton)
        m_leftDown = false;
    if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    e->accept();
}

}  // namespace sitrel::platform
