#pragma once
// The system clipboard's text, for the memos' copy and paste and the data
// window's paste of a start list.
#include <QString>

namespace sitrel::platform {

QString clipboardText();
void setClipboardText(const QString& text);

}  // namespace sitrel::platform
