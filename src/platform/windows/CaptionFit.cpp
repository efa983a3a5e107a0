/*
 * Measures whether a control's text fits inside it at its current font, and shrinks the font when
 * it doesn't. For captions, the room comes from the widget's style or contents rectangle, the text
 * is measured line by line against it, and the fitting loop repeats that test after each smaller
 * font. Line edits take a separate path, with their own rectangle and margins, and are only
 * measured, never changed.
 */
#include "platform/windows/CaptionFit.h"

#include "platform/text/Style.h"
#include "platform/windows/Label.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>

namespace sitrel::platform {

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

// An empty size means there is no fixed room to compare with: wrapped or rich text, or a kind of
// widget not handled here. captionShowsWhole then answers true, so fitCaption leaves the font
// alone.
QSize captionRoom(const QWidget* w)
{
    if (auto* l = qobject_cast<const Label*>(w))
        return l->wordWrap() ? QSize() : l->contentsRect().size();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText)
            return {};
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A negative indent is QLabel's mark for an automatic one, so it must not widen the room.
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
    // Each round sets the font on the widget because the test reads it from there. The size stops
    // at 8 even if the text is still cut; a font set in points reports -1 and is left as it is.
    while (!captionShowsWhole(w) && f.pixelSize() > 8) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
    }
}

int lineEditTextRoom(const QLineEdit* edit) { return lineEditContents(edit).width() - 2 * LineEditMargin; }

// The text is passed in, so a value can be tried before the edit holds it.
bool lineEditShowsWhole(const QLineEdit* edit, const QString& text)
{
    // The text, and one pixel for the cursor behind it.
    return textWidth(edit->font(), text) + 1 <= lineEditTextRoom(edit);
}

}  // namespace sitrel::platform
