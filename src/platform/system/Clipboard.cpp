/*
 * Reads and replaces the clipboard's plain text through Qt, which needs a QGuiApplication to
 * exist.
 */
#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace sitrel::platform {

QString clipboardText() { return QGuiApplication::clipboard()->text(); }
void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace sitrel::platform
