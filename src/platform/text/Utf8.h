#pragma once
// The program's texts are UTF-8 in std::string below the windows and QString
// in them; qs is the one way across for the program's own texts, toStd the
// one way back (each also for a list of lines). Text that came from outside
// (files, the network) goes through outsideText (platform/windows/Dialogs.h), which
// also cleans it.
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

inline QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
// A text constant; a null pointer gives the empty text.
inline QString qs(const char* utf8) { return utf8 ? qs(std::string_view(utf8)) : QString(); }
inline QStringList qs(const std::vector<std::string>& lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& l : lines)
        out << qs(l);
    return out;
}

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline std::vector<std::string> toStd(const QStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const auto& l : lines)
        out.push_back(toStd(l));
    return out;
}

}  // namespace sitrel::platform
