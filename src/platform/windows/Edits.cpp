/*
 * Builds text and number entry from Qt line edits and push buttons. The spin edit keeps no number
 * of its own: its text is the value, parsed afresh on each value() call. Arrow clicks and the Up
 * and Down keys read that value, add or subtract the increment and write it back through
 * setValue(), which applies the bounds. An event filter on the inner line edit handles keys and
 * focus, so typed text may lie outside the bounds until the focus leaves. The spin button pair
 * just passes its clicks on as signals.
 */
#include "platform/windows/Edits.h"

#include "platform/windows/ControlKit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>

namespace sitrel::platform {

bool selectsAllOnFocus(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::OtherFocusReason:
        return true;
    // A popup such as the context menu gives the focus back with its own reason and lands here, so
    // the user's selection survives it.
    default:
        return false;
    }
}

// ---- Edit ----
Edit::Edit(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text)
    : QLineEdit(clientOf(parent))
{
    // Set before the connection below, so the starting text raises no changed().
    setText(text);
    connect(this, &QLineEdit::textChanged, this, &Edit::changed);
    placeControl(this, name, x, y, w, h);
}

void Edit::setColor(const QColor& color) { setControlColor(this, color); }
void Edit::setFontColor(const QColor& color) { setControlFontColor(this, color); }

namespace {
// Rejects user input that would make the text longer than the limit.
class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(int length, QObject* parent) : QValidator(parent), m_length(length) {}
    // Counts UTF-16 units: with a limit of 3, "abc" passes and "abcd" is refused.
    State validate(QString& input, int&) const override { return input.size() <= m_length ? Acceptable : Invalid; }

private:
    int m_length;
};
}  // namespace

void Edit::setMaxLength(int length)
{
    m_maxLength = length;
    // QLineEdit's own length limit would also cut text set by code; a validator acts on the user's
    // edits. The edit owns it as its parent.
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

// ---- SpinEdit ----
namespace {
// A whole number in the text, as the spin edit reads it; nullopt if none.
std::optional<int> parseWhole(const QString& text)
{
    // Leading spaces and one plus sign are dropped, so " +5" gives 5, while "5 " and "1-2" give
    // nullopt.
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
    // Only digits with an optional leading minus get this far, so a failed conversion means
    // overflow.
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
    // A third of the width, kept within 1 to 15 pixels: a width of 30 gives 10, a width of 60
    // gives 15.
    const int bw = std::min(15, std::max(w / 3, 1));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(name + QStringLiteral("_edit"));
    m_edit->setGeometry(0, 0, std::max(w - bw, 1), h);
    m_up = new QPushButton(QStringLiteral("▴"), this);
    m_down = new QPushButton(QStringLiteral("▾"), this);
    // Clicking an arrow leaves the focus in the text, so stepping does not set off the focus-out
    // handling.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setGeometry(w - bw, 0, bw, h / 2);
    // Takes the odd pixel: a height of 21 gives 10 above and 11 below.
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
    placeControl(this, name, x, y, w, h);
}

int SpinEdit::checkValue(int value) const
{
    if (m_max == m_min)
        return value;
    // The lower bound is tested first, which matters when the bounds are crossed: with min 10 and
    // max 5, 7 becomes 10 and 12 becomes 5.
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
// Not checked against the bounds here; a step or leaving the field does that.
void SpinEdit::setText(const QString& text) { m_edit->setText(text); }

void SpinEdit::stepUp()
{
    // setText() also works on a read-only line edit, so this test is what stops the buttons and
    // keys.
    if (m_edit->isReadOnly())
        return;
    // With max 100 and increment 5, 98 goes to 103 and is brought back to 100.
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
            // With bounds in order, an empty or unreadable text reads as the lower bound, which
            // passes, so that text stays as it is.
            if (checkValue(v) != v)
                setValue(v);
            // Sent after the correction, so a listener reads the final value.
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
            // Backspace and the like carry no printable text and pass, as do Ctrl shortcuts, so
            // pasted text is not filtered here.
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
    // Signal to signal: auto-repeat clicks while the button is held each arrive as another up().
    connect(m_up, &QPushButton::clicked, this, &SpinButton::up);
    connect(m_down, &QPushButton::clicked, this, &SpinButton::down);
    placeControl(this, name, x, y, w, h);
}

}  // namespace sitrel::platform
