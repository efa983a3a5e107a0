/*
 * Creates the controls of a window on the factory's parent and returns plain pointers to them; a
 * parent, where there is one, owns them by Qt's rules. The factory itself is a small value of
 * parent, family and pixel height that its methods do not change, so on() and withFont() return
 * new factories. Text controls are built first and then given the font made by font(). Number
 * fields take one more step: widestNumber() makes the widest text expected, and fitText() shrinks
 * the edit's font until that text shows whole. The font must therefore be in place before the
 * fitting starts.
 */
#include "platform/windows/ControlFactory.h"

#include "platform/text/Style.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>

#include <unordered_map>

namespace sitrel::platform {

namespace {
// A control whose window already gives it the font keeps the inherited one:
// a font of its own would cost every control a resolved copy of it.
void giveFont(QWidget* w, const QFont& font)
{
    // A control skipped here goes on following its parent, so a later font change on the window
    // reaches it too.
    if (w->font() != font)
        w->setFont(font);
}
}  // namespace

ControlFactory::ControlFactory(QWidget* parent, const QString& family, int pixelHeight)
    : m_parent(parent), m_family(family), m_pixelHeight(pixelHeight)
{}

ControlFactory ControlFactory::on(QWidget* parent) const { return ControlFactory(parent, m_family, m_pixelHeight); }

ControlFactory ControlFactory::withFont(const QString& family, int pixelHeight) const
{
    return ControlFactory(m_parent, family, pixelHeight);
}

QFont ControlFactory::font(int style) const
{
    // Each bit is tested alone: Bold | Italic (3) gives both, Plain (0) neither.
    return pixelFont(m_family, m_pixelHeight, (style & Bold) != 0, (style & Italic) != 0);
}

Label* ControlFactory::label(const QString& name, int x, int y, int w, int h, const QString& text, Qt::Alignment align,
                             int style) const
{
    auto* l = new Label(m_parent, name, x, y, w, h, text);
    giveFont(l, font(style));
    l->setAlignment(align);
    return l;
}

Label* ControlFactory::box(const QString& name, int x, int y, int w, int h, const QString& text, const QColor& color,
                           const QColor& fontColor, int style) const
{
    Label* l = label(name, x, y, w, h, text, Centre, style);
    // One call for both colours marks the label as filled and looks up one shared palette for the
    // pair.
    l->setColors(color, fontColor);
    return l;
}

Button* ControlFactory::button(const QString& name, int x, int y, int w, int h, const QString& caption, int style) const
{
    auto* b = new Button(m_parent, name, x, y, w, h, caption);
    giveFont(b, font(style));
    return b;
}

CheckBox* ControlFactory::checkBox(const QString& name, int x, int y, int w, int h, const QString& caption) const
{
    auto* c = new CheckBox(m_parent, name, x, y, w, h, caption);
    giveFont(c, font());
    return c;
}

RadioButton* ControlFactory::radioButton(const QString& name, int x, int y, int w, int h, const QString& caption) const
{
    auto* r = new RadioButton(m_parent, name, x, y, w, h, caption);
    giveFont(r, font());
    return r;
}

// Brings the edit's text a pixel smaller at a time until `widest` stands whole
// in it: the control keeps its place and size, as the window lays it out.
static void fitText(QLineEdit* e, const QString& widest)
{
    QFont f = e->font();
    // The check reads the edit's own font, so each smaller size must be set before the next test.
    // From 12 px it tries 11, 10, 9 and 8, then stops even if the text is still too wide.
    while (!lineEditShowsWhole(e, widest) && f.pixelSize() > ControlFactory::SmallestFittedSize) {
        f.setPixelSize(f.pixelSize() - 1);
        e->setFont(f);
    }
}

// The widest whole number of `digits` digits in the edit's font. (The widest
// digit is found once per font.)
static QString widestNumber(const QLineEdit* e, int digits)
{
    struct FontHash {
        size_t operator()(const QFont& f) const noexcept { return qHash(f); }
    };
    // Kept for the life of the program and filled without a lock, so only the window thread may
    // come here. Each size of a family is a font of its own and gets its own entry.
    static auto* widestDigit = new std::unordered_map<QFont, QChar, FontHash>;
    const QFont font = e->font();
    auto it = widestDigit->find(font);
    if (it == widestDigit->end()) {
        const QFontMetrics fm(font);
        // Only a strictly wider digit replaces it, so a font whose digits are equally wide keeps
        // 0.
        QChar widest = QLatin1Char('0');
        for (char c = '1'; c <= '9'; ++c)
            if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(widest))
                widest = QLatin1Char(c);
        it = widestDigit->emplace(font, widest).first;
    }
    return QString(digits, it->second);
}

Edit* ControlFactory::edit(const QString& name, int x, int y, int w, int h, const QString& text) const
{
    auto* e = new Edit(m_parent, name, x, y, w, h, text);
    giveFont(e, font());
    return e;
}

Edit* ControlFactory::numberEdit(const QString& name, int x, int y, int w, int h, int digits, const QString& text) const
{
    Edit* e = edit(name, x, y, w, h, text);
    // The limit holds back typed input only; a longer starting text, set above, is not cut.
    e->setMaxLength(digits);
    fitText(e, widestNumber(e, digits));
    return e;
}

SpinEdit* ControlFactory::spinEdit(const QString& name, int x, int y, int w, int h, int min, int max,
                                   const QString& text) const
{
    auto* s = new SpinEdit(m_parent, name, x, y, w, h);
    // The inner line edit inherits this font, and it is measured below; the arrow buttons keep the
    // pixel size their constructor gave them.
    s->setFont(font());
    s->setRange(min, max);
    // No clamping here: with bounds 0 and 100, a text of 500 can stand until the field loses the
    // focus.
    s->setText(text);
    // Equal bounds are no bounds: then no value is the widest.
    if (min != max) {
        QLineEdit* e = s->lineEdit();
        // A bound's widest look-alike: its sign and as many of the widest digit.
        auto widestLike = [e](int bound) {
            // Removing the sign from the text, not negating the number, also works for the lowest
            // int, which has no positive counterpart.
            const QString digits = QString::number(bound).remove(QLatin1Char('-'));
            return (bound < 0 ? QStringLiteral("-") : QString()) + widestNumber(e, int(digits.size()));
        };
        // Where 0 is the widest digit, bounds of -50 and 1000 give -00 and 0000. With min below
        // max, a value between them has no more digits than the bound on its side of zero, so
        // fitting the wider text serves the whole range.
        const QString a = widestLike(min), b = widestLike(max);
        const QFont font = e->font();
        fitText(e, textWidth(font, a) >= textWidth(font, b) ? a : b);
    }
    return s;
}

SpinButton* ControlFactory::spinButton(const QString& name, int x, int y, int w, int h) const
{
    return new SpinButton(m_parent, name, x, y, w, h);
}

Memo* ControlFactory::memo(const QString& name, int x, int y, int w, int h) const
{
    auto* m = new Memo(m_parent, name, x, y, w, h);
    m->setFont(font());
    return m;
}

StringGrid* ControlFactory::grid(const QString& name, int x, int y, int w, int h, int colCount, int rowCount) const
{
    auto* g = new StringGrid(m_parent, name, x, y, w, h, colCount, rowCount);
    g->setGridFont(font());
    return g;
}

ScrollBar* ControlFactory::scrollBar(const QString& name, int x, int y, int w, int h, int min, int max, int position,
                                     Qt::Orientation orientation) const
{
    auto* s = new ScrollBar(m_parent, name, x, y, w, h, orientation);
    // The range goes in before the position, because a scroll bar keeps its value within its
    // current range. A new one runs from 0 to 99, so a position of 500 set first would be cut to
    // 99.
    s->setMin(min);
    s->setMax(max);
    s->setPosition(position);
    return s;
}

Panel* ControlFactory::panel(const QString& name, int x, int y, int w, int h, const QString& caption, int style) const
{
    auto* p = new Panel(m_parent, name, x, y, w, h, caption);
    // The caption and the controls placed on the panel inherit this font. On a bold panel a plain
    // label therefore differs from what it inherits and is given its own font.
    p->setFont(font(style));
    return p;
}

QListWidget* ControlFactory::listBox(const QString& name, int x, int y, int w, int h) const
{
    // A plain Qt widget, so the client area, name and geometry that the kit's constructors see to
    // are set here. It is not shown here: under a parent already on screen, the caller must show
    // it.
    auto* l = new QListWidget(clientOf(m_parent));
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    l->setFont(font());
    return l;
}

QComboBox* ControlFactory::comboBox(const QString& name, int x, int y, int w, int h) const
{
    auto* c = new QComboBox(clientOf(m_parent));
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    c->setFont(font());
    return c;
}

Shape* ControlFactory::shape(const QString& name, int x, int y, int w, int h) const
{
    return new Shape(m_parent, name, x, y, w, h);
}

Shape* ControlFactory::fill(const QString& name, int x, int y, int w, int h, const QColor& color,
                            bool mouseThrough) const
{
    auto* s = shape(name, x, y, w, h);
    s->setPenColor(color);
    s->setBrushColor(color);
    // A shape otherwise accepts the press and emits pressed, keeping it from whatever lies
    // beneath.
    if (mouseThrough)
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

Shape* ControlFactory::frame(const QString& name, int x, int y, int w, int h, const QColor& pen, int penWidth) const
{
    auto* s = shape(name, x, y, w, h);
    s->setPenColor(pen);
    // The pen is drawn inside the bounds: a width of 2 takes the outer 2 pixels on each side, and
    // the shape grows no larger.
    s->setPenWidth(penWidth);
    s->setBrushClear(true);
    s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

Shape* ControlFactory::area(const QString& name, int x, int y, int w, int h, const QColor& pen, int penWidth,
                            const QColor& brush) const
{
    // Siblings stack in order of creation, so a filled area must be made before the controls that
    // are to stand on it, or it covers them.
    auto* s = shape(name, x, y, w, h);
    s->setPenColor(pen);
    s->setPenWidth(penWidth);
    s->setBrushColor(brush);
    s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

}  // namespace sitrel::platform
