#pragma once
// Whether a control's caption or an edit's text stands whole in the room the
// control gives it, and the caption brought smaller until it does.
#include <QLineEdit>
#include <QSize>
#include <QString>
#include <QWidget>

namespace sitrel::platform {

// The width a line edit gives its text (inside its frame and margins), and
// whether a text stands whole in it, unscrolled. Every edit of the kit, the
// spin edits' included, shows a text that fits this room from its start.
int lineEditTextRoom(const QLineEdit* edit);
bool lineEditShowsWhole(const QLineEdit* edit, const QString& text);
// The room a label, push button, check box or radio button gives its caption
// (an empty size for a control that shows no caption of its own).
QSize captionRoom(const QWidget* w);
// Whether the control's caption (every line of it) stands whole in that room.
bool captionShowsWhole(const QWidget* w);
// Brings the caption a pixel smaller at a time (down to 8 px) until it stands
// whole; the control keeps its place and size.
void fitCaption(QWidget* w);

}  // namespace sitrel::platform
