/*
 * Declares the two functions that exchange clipboard text as QString.
 */
#pragma once
#include <QString>

namespace sitrel::platform {

QString clipboardText();
void setClipboardText(const QString& text);

}  // namespace sitrel::platform
