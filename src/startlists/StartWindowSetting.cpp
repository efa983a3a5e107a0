/*
 * Keeps a show-or-hide choice as one line of text in a file. Reading gives no value when the file
 * is missing or has no lines, and leaves VisaStartruta alone; saving sets it before writing the
 * file.
 */
#include "startlists/StartWindowSetting.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "core/Globals.h"

namespace sitrel {

std::vector<std::string> startWindowLines(bool show) { return {show ? "Visa ruta." : "Visa ej ruta."}; }

std::optional<bool> startWindowShown(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return std::nullopt;
    // Only the exact text "Visa ej ruta." means hidden; any other first line counts as shown.
    return lines.front() != startWindowLines(false).front();
}

std::optional<bool> readStartWindowSetting(const std::string& folder)
{
    const std::string path = folder + StartrutaFilnamn;
    if (!platform::fileExists(path))
        return std::nullopt;
    return startWindowShown(platform::readTextLines(path, StartWindowFileLimits));
}

void saveStartWindowSetting(bool show)
{
    VisaStartruta = show ? 1 : 0;
    platform::writeTextLines(Datamapp + StartrutaFilnamn, startWindowLines(show));
}

}  // namespace sitrel
