#pragma once
// The program's texts are UTF-8 in std::string below the windows and QString
// in them; qs is the one way across for the program's own texts. Text that
// came from outside (files, the network) goes through outsideText
// (platform/Dialogs.h), which also cleans it.
#include <QString>

#include <string_view>

namespace sitrel::platform {

inline QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace sitrel::platform
