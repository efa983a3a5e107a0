#pragma once
// Whether the texts of a window's controls stand whole with the fonts this
// machine has: the width and height a text needs against the room its control
// gives it, by the rules the controls draw with.

#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sitrel::test {

namespace detail {

inline std::string controlPath(const QWidget* w)
{
    QStringList names;
    for (const QWidget* x = w; x && !x->isWindow(); x = x->parentWidget())
        if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("__")) &&
            !x->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(x->objectName());
    return platform::toStd((w->window()->objectName() + QLatin1Char('.') + names.join(QLatin1Char('/'))));
}

inline QString shownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const sitrel::platform::Label*>(w))
        return l->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}

}  // namespace detail

// Every label, button, check box, radio button and edit of the window (the
// spin edits' included, hidden ones too: they show what they hold once shown)
// whose text does not stand whole: "window.path 'text' needs N px, has M".
inline std::vector<std::string> cutTexts(QWidget* window)
{
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || platform::hiddenForGood(w))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->displayText().isEmpty() && !platform::lineEditShowsWhole(e, e->displayText()))
                cut.push_back(detail::controlPath(e) + " '" + platform::toStd(e->displayText()) + "' needs " +
                              std::to_string(QFontMetrics(e->font()).horizontalAdvance(e->displayText()) + 1) +
                              " px, has " + std::to_string(platform::lineEditTextRoom(e)));
            continue;
        }
        const QString text = detail::shownText(w);
        const QSize room = platform::captionRoom(w);
        if (text.isEmpty() || room.isEmpty() || platform::captionShowsWhole(w))
            continue;
        cut.push_back(detail::controlPath(w) + " '" + platform::toStd(text) + "' needs " +
                      std::to_string(QFontMetrics(w->font()).horizontalAdvance(text)) + " px, has " +
                      std::to_string(room.width()) + "x" + std::to_string(room.height()));
    }
    return cut;
}

// Whether a line edit draws its text as it would with room to spare: the same
// pixels inside its frame as when it is made 200 pixels wider for a moment,
// nothing scrolled away or clipped at the right. For left-aligned edits.
inline bool drawsLikeARoomyEdit(QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    // The text's room: inside the frame, less the edit's margin and the
    // frame's rounded corners.
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(2, 1, -2, -1);
    const QImage shown = e->grab(room).toImage().convertToFormat(QImage::Format_RGB32);
    const QSize size = e->size();
    e->resize(size.width() + 200, size.height());
    const QImage roomy = e->grab(room).toImage().convertToFormat(QImage::Format_RGB32);
    e->resize(size);
    return shown == roomy;
}

}  // namespace sitrel::test
