#include "platform/windows/Controls.h"

#include "platform/text/CombiningMarks.h"
#include "platform/text/FontFallback.h"
#include "platform/text/SoftWrap.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

#include <limits>
#include <optional>
#include <vector>

namespace sitrel::platform {

QWidget* clientOf(QWidget* parent)
{
    if (auto* form = qobject_cast<Form*>(parent))
        return form->client();
    return parent;
}

namespace {
QObject* findIn(QObject* parent, const QString& name)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isWindow())
            continue;  // another window: its controls are its own
        if (child->objectName() == name)
            return child;
        if (QObject* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

void place(QWidget* w, const QString& name, int x, int y, int width, int height)
{
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    // Under a parent not yet shown the control already shows with it; only
    // a control added to a shown parent must be shown itself. (Showing it now
    // would also polish it, work that a window never opened need not do.)
    if (w->testAttribute(Qt::WA_WState_Hidden))
        w->show();
}
}  // namespace

QObject* findControlObject(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    return findIn(window, name);
}

namespace {
void setBackgroundRoles(QPalette& pal, const QColor& color)
{
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Button, color);
}

void setTextRoles(QPalette& pal, const QColor& color)
{
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
}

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

void setControlColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    setBackgroundRoles(pal, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setControlFontColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    setTextRoles(pal, color);
    w->setPalette(pal);
}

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

// ---- Line edits ----
namespace {
constexpr int LineEditMargin = 2;  // Qt's own, on either side of the text

QRect lineEditContents(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
}
}  // namespace

QSize captionRoom(const QWidget* w)
{
    if (auto* l = qobject_cast<const Label*>(w))
        return l->wordWrap() ? QSize() : l->contentsRect().size();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText)
            return {};
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        return QSize(r.width() - std::max(l->indent(), 0), r.height());
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).size();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const auto element =
            qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return b->style()->subElementRect(element, &opt, b).size();
    }
    return {};
}

namespace {
QString captionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const Label*>(w))
        return l->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}
}  // namespace

bool captionShowsWhole(const QWidget* w)
{
    const QString text = captionOf(w);
    const QSize room = captionRoom(w);
    if (text.isEmpty() || room.isEmpty())
        return true;
    const QFont font = w->font();
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, textWidth(font, QString(line).remove(QLatin1Char('&'))));
    // The line gap under the last line may go: the letters still show.
    const int height = fontHeight(font) * int(lines.size()) - std::max(fontLeading(font), 0) - 2;
    return width <= room.width() && height <= room.height();
}

void fitCaption(QWidget* w)
{
    QFont f = w->font();
    while (!captionShowsWhole(w) && f.pixelSize() > 8) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
    }
}

void hideForGood(QWidget* w)
{
    w->hide();
    w->setProperty("sitrelHiddenForGood", true);
}

bool hiddenForGood(const QWidget* w) { return w->property("sitrelHiddenForGood").toBool(); }

int lineEditTextRoom(const QLineEdit* edit) { return lineEditContents(edit).width() - 2 * LineEditMargin; }

bool lineEditShowsWhole(const QLineEdit* edit, const QString& text)
{
    // The text, and one pixel for the cursor behind it.
    return textWidth(edit->font(), text) + 1 <= lineEditTextRoom(edit);
}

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
    place(this, name, x, y, w, h);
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

// ---- Button ----
Button::Button(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QPushButton(caption, clientOf(parent))
{
    setAutoDefault(false);
    place(this, name, x, y, w, h);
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

bool selectsAllOnFocus(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// ---- Edit ----
Edit::Edit(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text)
    : QLineEdit(clientOf(parent))
{
    setText(text);
    connect(this, &QLineEdit::textChanged, this, &Edit::changed);
    place(this, name, x, y, w, h);
}

void Edit::setColor(const QColor& color) { setControlColor(this, color); }
void Edit::setFontColor(const QColor& color) { setControlFontColor(this, color); }

namespace {
// Rejects user input that would make the text longer than the limit.
class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(int length, QObject* parent) : QValidator(parent), m_length(length) {}
    State validate(QString& input, int&) const override { return input.size() <= m_length ? Acceptable : Invalid; }

private:
    int m_length;
};
}  // namespace

void Edit::setMaxLength(int length)
{
    m_maxLength = length;
    setValidator(new MaxLengthValidator(length, this));
}

void Edit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (selectsAllOnFocus(e->reason()))
        selectAll();
}

void Edit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit exited();
}

// ---- CheckBox / RadioButton ----
CheckBox::CheckBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QCheckBox(caption, clientOf(parent))
{
    keepIndicatorColours(this);
    place(this, name, x, y, w, h);
}
void CheckBox::setColor(const QColor& color) { setIndicatorControlColor(this, color); }
void CheckBox::setFontColor(const QColor& color) { setCaptionColor(this, color); }

RadioButton::RadioButton(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption)
    : QRadioButton(caption, clientOf(parent))
{
    keepIndicatorColours(this);
    place(this, name, x, y, w, h);
}
void RadioButton::setColor(const QColor& color) { setIndicatorControlColor(this, color); }
void RadioButton::setFontColor(const QColor& color) { setCaptionColor(this, color); }

// ---- SpinEdit ----
namespace {
// A whole number in the text, as the spin edit reads it; nullopt if none.
std::optional<int> parseWhole(const QString& text)
{
    QString t = text;
    while (!t.isEmpty() && t.front().isSpace())
        t.remove(0, 1);
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.isEmpty())
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && t[i] == QLatin1Char('-')))
            return std::nullopt;
    if (t == QStringLiteral("-"))
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // A whole number beyond the int range is that far beyond every bound: it
    // reads as the int end on its side, so the field is brought to the bound
    // like any other value outside it.
    if (!ok)
        return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return v;
}
}  // namespace

SpinEdit::SpinEdit(QWidget* parent, const QString& name, int x, int y, int w, int h) : QWidget(clientOf(parent))
{
    const int bw = std::min(15, std::max(w / 3, 1));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(name + QStringLiteral("_edit"));
    m_edit->setGeometry(0, 0, std::max(w - bw, 1), h);
    m_up = new QPushButton(QStringLiteral("▴"), this);
    m_down = new QPushButton(QStringLiteral("▾"), this);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setGeometry(w - bw, 0, bw, h / 2);
    m_down->setGeometry(w - bw, h / 2, bw, h - h / 2);
    QFont small = font();
    small.setPixelSize(std::max(h / 3, 6));
    m_up->setFont(small);
    m_down->setFont(small);
    m_edit->setText(QStringLiteral("0"));
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &SpinEdit::changed);
    connect(m_up, &QPushButton::clicked, this, &SpinEdit::stepUp);
    connect(m_down, &QPushButton::clicked, this, &SpinEdit::stepDown);
    m_edit->installEventFilter(this);
    place(this, name, x, y, w, h);
}

int SpinEdit::checkValue(int value) const
{
    if (m_max == m_min)
        return value;
    if (value < m_min)
        return m_min;
    if (value > m_max)
        return m_max;
    return value;
}

int SpinEdit::value() const
{
    const auto v = parseWhole(m_edit->text());
    return v ? *v : m_min;
}

void SpinEdit::setValue(int value) { m_edit->setText(QString::number(checkValue(value))); }

QString SpinEdit::text() const { return m_edit->text(); }
void SpinEdit::setText(const QString& text) { m_edit->setText(text); }

void SpinEdit::stepUp()
{
    if (m_edit->isReadOnly())
        return;
    setValue(value() + m_increment);
}

void SpinEdit::stepDown()
{
    if (m_edit->isReadOnly())
        return;
    setValue(value() - m_increment);
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            // The edit's own focus handling keeps a selection made here.
            if (selectsAllOnFocus(static_cast<QFocusEvent*>(event)->reason()))
                m_edit->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field brings its value into the bounds.
            const int v = value();
            if (checkValue(v) != v)
                setValue(v);
            emit exited();
        } else if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Up) {
                stepUp();
                return true;
            }
            if (ke->key() == Qt::Key_Down) {
                stepDown();
                return true;
            }
            // Only digits and signs can be typed (plus editing keys).
            const QString t = ke->text();
            if (!t.isEmpty() && t[0].isPrint() && !ke->modifiers().testFlag(Qt::ControlModifier)) {
                for (QChar c : t)
                    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('+'))
                        return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- SpinButton ----

SpinButton::SpinButton(QWidget* parent, const QString& name, int x, int y, int w, int h) : QWidget(clientOf(parent))
{
    m_up = new QPushButton(QStringLiteral("▴"), this);
    m_down = new QPushButton(QStringLiteral("▾"), this);
    m_up->setObjectName(name + QStringLiteral("_up"));
    m_down->setObjectName(name + QStringLiteral("_down"));
    m_up->setGeometry(0, 0, w, h / 2);
    m_down->setGeometry(0, h / 2, w, h - h / 2);
    QFont small = font();
    small.setPixelSize(std::max(h / 3, 6));
    for (QPushButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFont(small);
    }
    connect(m_up, &QPushButton::clicked, this, &SpinButton::up);
    connect(m_down, &QPushButton::clicked, this, &SpinButton::down);
    place(this, name, x, y, w, h);
}

// ---- StringGrid ----
class StringGridModel : public QAbstractTableModel {
public:
    int cols = 5;
    int rows = 5;                             // including the heading row 0
    std::vector<std::vector<QString>> cells;  // [row][col]

    void resizeCells()
    {
        cells.resize(std::max(rows, 1));
        for (auto& r : cells)
            r.resize(std::max(cols, 0));
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(rows - 1, 0);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid())
            return cells[index.row() + 1][index.column()];
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < cols)
            return cells[0][section];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
    void setCell(int col, int row, const QString& text)
    {
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            throw std::out_of_range("grid index out of range");
        if (cells[row][col] == text)
            return;
        cells[row][col] = text;
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else
            emit dataChanged(index(row - 1, col), index(row - 1, col), {Qt::DisplayRole});
    }
    void resize(int c, int r)
    {
        beginResetModel();
        cols = std::max(c, 0);
        rows = std::max(r, 1);
        resizeCells();
        endResetModel();
    }
};

StringGrid::StringGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount, int rowCount)
    : QTableView(clientOf(parent)), m_model(new StringGridModel)
{
    m_model->setParent(this);
    m_model->resize(colCount, rowCount);
    setModel(m_model);
    // Row 0 is the heading: the horizontal header, which stays put when the rows scroll.
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->viewport()->installEventFilter(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setDefaultRowHeight(m_rowHeight);
    setDefaultColWidth(m_defaultColWidth);
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& cur, const QModelIndex&) { emit rowChanged(cur.isValid() ? cur.row() + 1 : -1); });
    place(this, name, x, y, w, h);
}

int StringGrid::colCount() const { return m_model->cols; }
int StringGrid::rowCount() const { return m_model->rows; }

void StringGrid::setColCount(int n)
{
    std::vector<int> widths;
    for (int c = 0; c < m_model->cols; ++c)
        widths.push_back(columnWidth(c));
    m_model->resize(n, m_model->rows);
    for (int c = 0; c < n; ++c)
        setColumnWidth(c, c < int(widths.size()) ? widths[c] : m_defaultColWidth);
}

void StringGrid::setRowCount(int n)
{
    // Cells keep their texts where the row stays.
    auto keep = m_model->cells;
    std::vector<int> widths;
    for (int c = 0; c < m_model->cols; ++c)
        widths.push_back(columnWidth(c));
    m_model->resize(m_model->cols, n);
    for (int r = 0; r < std::min<int>(keep.size(), m_model->rows); ++r)
        m_model->cells[r] = keep[r];
    for (int c = 0; c < int(widths.size()); ++c)
        setColumnWidth(c, widths[c]);
}

QString StringGrid::cells(int col, int row) const
{
    if (col < 0 || col >= m_model->cols || row < 0 || row >= m_model->rows)
        return QString();
    return m_model->cells[row][col];
}

void StringGrid::setCells(int col, int row, const QString& text) { m_model->setCell(col, row, text); }

void StringGrid::setColWidth(int col, int width) { setColumnWidth(col, width); }
int StringGrid::colWidth(int col) const { return columnWidth(col); }

void StringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < m_model->cols; ++c)
        setColumnWidth(c, width);
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

int StringGrid::row() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() + 1 : -1;
}

void StringGrid::setRow(int row)
{
    if (row < 1 || row >= m_model->rows)
        return;
    const int col = std::max(currentIndex().column(), 0);
    setCurrentIndex(m_model->index(row - 1, col));
}

void StringGrid::clearRow()
{
    selectionModel()->clearCurrentIndex();
    clearSelection();
}

int StringGrid::topRow() const
{
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void StringGrid::setTopRow(int row)
{
    if (row < 1 || row >= m_model->rows)
        return;
    verticalScrollBar()->setValue(row - 1);
}

std::pair<int, int> StringGrid::mouseToCell(const QPoint& pos) const
{
    // pos is in grid-widget coordinates: the heading, then the viewport.
    const QHeaderView* head = horizontalHeader();
    const QPoint inHead = head->mapFrom(this, pos);
    if (head->isVisible() && head->rect().contains(inHead)) {
        const int col = head->logicalIndexAt(inHead.x());
        return col < 0 ? std::pair{-1, -1} : std::pair{col, 0};
    }
    const QPoint inView = viewport()->mapFrom(this, pos);
    if (!viewport()->rect().contains(inView))
        return {-1, -1};
    const QModelIndex idx = indexAt(inView);
    if (!idx.isValid())
        return {-1, -1};
    return {idx.column(), idx.row() + 1};
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= m_model->cols || row < 0 || row >= m_model->rows)
        return QRect();
    if (row == 0) {
        const QHeaderView* head = horizontalHeader();
        const QRect r(head->sectionViewportPosition(col), 0, head->sectionSize(col), head->height());
        return QRect(head->mapTo(this, r.topLeft()), r.size());
    }
    const QRect r = visualRect(m_model->index(row - 1, col));
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

void StringGrid::setGridFont(const QFont& f)
{
    setFont(f);
    horizontalHeader()->setFont(f);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, me->position().toPoint());
        const auto [col, row] = mouseToCell(p);
        emit pressed(col, row, me->button());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::mousePressEvent(QMouseEvent* e)
{
    // The viewport's press comes here in viewport coordinates.
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    const auto [col, row] = mouseToCell(p);
    // Any button selects the row under it, as the grid's own mouse-down does.
    if (row >= 1)
        setRow(row);
    QTableView::mousePressEvent(e);
    emit pressed(col, row, e->button());
}

// ---- Memo ----

Memo::Memo(QWidget* parent, const QString& name, int x, int y, int w, int h) : QPlainTextEdit(clientOf(parent))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::changed);
    place(this, name, x, y, w, h);
    drawFromOwnFontOnly();
    m_fallback = new FallbackFormatter(document());
    keepGlyphsOfChangedParagraphs();
}

// A paragraph is shaped when it is laid out, and Qt throws the glyphs away
// after the layout unless told to keep them: drawing it then shapes it
// again. Each changed paragraph keeps them, told before the display lays
// it out (the document tells of a change before its layout hears of it).
void Memo::keepGlyphsOfChangedParagraphs()
{
    // The display lays out what is in view and, for the scroll bars, the
    // foot of the text: of a change of many paragraphs, its first and last
    // ones are told (the text is shown from its start after a fill).
    constexpr int Told = 256;
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(from + added);
        int n = 0;
        for (QTextBlock b = first; b.isValid() && n < Told; b = b.next(), ++n) {
            b.layout()->setCacheEnabled(true);
            if (b == last)
                return;
        }
        n = 0;
        for (QTextBlock b = last; b.isValid() && n < Told && b != first; b = b.previous(), ++n)
            b.layout()->setCacheEnabled(true);
    });
}

// The memo's font is never searched past: Qt would look for a character it
// lacks in every other font of the machine anew for each such character on
// every layout, so a memo full of them (a private-use or emoji text, a
// script no font here has) froze the window for seconds. A character
// another font holds is drawn from that font through the formats the
// fallback formatter gives the text (platform/text/FontFallback.h), as the
// printout draws it; one no font holds is the font's own box.
void Memo::drawFromOwnFontOnly()
{
    QFont f = document()->defaultFont();
    if (f.styleStrategy() & QFont::NoFontMerging)
        return;
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoFontMerging));
    document()->setDefaultFont(f);
}

void Memo::changeEvent(QEvent* event)
{
    // The widget's font reaches the document here; the document keeps the
    // rule above whatever font a window gives the memo.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        drawFromOwnFontOnly();
        m_fallback->refreshAll();
    }
}

QStringList Memo::lines() const
{
    const QString t = toPlainText();
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void Memo::setLines(const QStringList& lines) { fill(lines.join(QLatin1Char('\n'))); }

void Memo::setLines(const std::vector<std::string>& lines)
{
    // One string made across, not one for each of 120,000 lines.
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    std::string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    fill(qs(joined));
}

// Qt's setPlainText in two steps: Qt's own emptying, which leaves the undo
// history, the modified flag and the scroll bars as a fill does, then the
// text put in with the format the emptying gave the cursor, the memo
// holding no cursor meanwhile (as in Qt's fill: one in the text would move
// with it and be redrawn where it went), and the cursor at the start as
// Qt's fill leaves it. setPlainText itself selects the new text to give
// every character that format a second time (a pass over every paragraph,
// 8 % of "Läs in" of the largest own text), and the selection lays out the
// last paragraph and, for the scroll bars, the foot of the text before the
// layout has heard of the new text; the layout then drops that work and
// lays the foot out again (a third of the text report's fill of long lines
// with many marks).
void Memo::fill(const QString& text)
{
    setPlainText(QString());
    if (text.isEmpty())
        return;
    QTextDocument* doc = document();
    const QTextCharFormat format = textCursor().charFormat();
    setTextCursor(QTextCursor());
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).insertText(text, format);
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    QTextCursor start(doc);
    start.setCharFormat(format);
    setTextCursor(start);
}

QStringList Memo::displayedLines() const
{
    // A memo resized while hidden learns its new width when it is shown: its
    // viewport is brought up to that width now, as it will be shown.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resized(size(), QSize());
        QCoreApplication::sendEvent(const_cast<Memo*>(this), &resized);
    }
    // The display lays out only the paragraphs it has shown, so each one is
    // laid out here as the display does it: the document's font and wrapping
    // at the viewport's width less the document's margins.
    const QTextOption option = document()->defaultTextOption();
    const bool wraps = option.wrapMode() != QTextOption::NoWrap;
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (!wraps || text.isEmpty()) {
            out << text;
            continue;
        }
        const std::vector<WrappedLine> lines =
            wrapParagraph(text, document()->defaultFont(), option, FallbackFormatter::formatsOf(b), width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QString part = text.mid(lines[i].start, lines[i].length);
            // A soft break keeps its blank on the line before it; the display does not show it.
            if (i + 1 < lines.size()) {
                while (part.endsWith(QLatin1Char(' ')))
                    part.chop(1);
            }
            out << part;
        }
    }
    if (out.size() == 1 && out.front().isEmpty())
        return {};
    return out;
}

bool Memo::fits(const QString& text, const MemoBounds& bounds)
{
    qsizetype lines = 1;
    qsizetype lineChars = 0;
    qsizetype bytes = 0;
    CombiningRun run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            if (bounds.maxLines > 0 && ++lines > bounds.maxLines)
                return false;
            bytes += 2;
            lineChars = 0;
            run.reset();
            continue;
        }
        if (c.isLowSurrogate())
            continue;  // a pair is one character, written as one byte
        ++bytes;
        if (bounds.maxLineChars > 0 && ++lineChars > bounds.maxLineChars)
            return false;
        const char32_t cp = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                                ? QChar::surrogateToUcs4(c, text[i + 1])
                                : c.unicode();
        if (bounds.maxCombiningRun > 0 && run.add(cp) > static_cast<std::size_t>(bounds.maxCombiningRun))
            return false;
    }
    if (!text.isEmpty())
        bytes += 2;
    return bounds.maxFileBytes <= 0 || bytes <= bounds.maxFileBytes;
}

bool Memo::pasteText(const QString& text)
{
    QString insert = text;
    insert.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar end : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        insert.replace(end, QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    // The memo as it would stand afterwards, counted before anything changes
    // (a memo's positions are those of its plain text).
    QString after = toPlainText();
    after.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), insert);
    if (!fits(after, m_bounds)) {
        showMessage(m_bounds.refusal);
        return false;
    }
    cursor.insertText(insert);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void Memo::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    pasteText(source->text());
}

void Memo::setWordWrap(bool on) { setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
void Memo::setColor(const QColor& color) { setControlColor(this, color); }

// ---- ScrollBar ----
ScrollBar::ScrollBar(QWidget* parent, const QString& name, int x, int y, int w, int h, Qt::Orientation orientation)
    : QScrollBar(orientation, clientOf(parent))
{
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::changed);
    place(this, name, x, y, w, h);
}

// ---- Shape ----
Shape::Shape(QWidget* parent, const QString& name, int x, int y, int w, int h, Kind kind)
    : QWidget(clientOf(parent)), m_kind(kind)
{
    place(this, name, x, y, w, h);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(m_pen);
    pen.setWidth(m_penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(m_penWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(m_brushClear ? QBrush(Qt::NoBrush) : QBrush(m_brush));
    // The pen lies inside the shape's bounds.
    const qreal inset = m_penWidth / 2.0;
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
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setText(caption);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setGeometry(rect());
    place(this, name, x, y, w, h);
}

void Panel::setColor(const QColor& color) { setControlColor(this, color); }
void Panel::setFontColor(const QColor& color) { setControlFontColor(m_caption, color); }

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
    place(this, name, x, y, w, h);
}
void GroupBox::setColor(const QColor& color) { setControlColor(this, color); }

}  // namespace sitrel::platform
