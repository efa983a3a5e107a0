#pragma once
// "Visa rutan vid start": whether the main window opens the instructions
// window along with the start lists, kept as the one line of
// Datamapp + "Startruta.txt".

#include "platform/saves/TextFile.h"

#include <optional>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* StartrutaFilnamn = "Startruta.txt";

// The file's lines for the box's state: "Visa ruta." or "Visa ej ruta.".
std::vector<std::string> startWindowLines(bool show);

// One short line is all the file holds; only that line is kept.
inline constexpr platform::ReadLimits StartWindowFileLimits{4096, 1};

// The box's state from the file's lines: hidden when the first line is
// exactly "Visa ej ruta.", shown for any other; nothing for a file without
// a line.
std::optional<bool> startWindowShown(const std::vector<std::string>& lines);

// The state kept in folder + "Startruta.txt"; nothing when the file is
// missing or has no line (it is then to be written anew). Throws
// platform::FileReadError for a file that cannot be read or is too large.
std::optional<bool> readStartWindowSetting(const std::string& folder);

// The box changed (a click, or the main window setting it): VisaStartruta :=
// its state, then the file is written anew without asking. A failed write
// throws platform::FileSaveError after VisaStartruta has changed.
void saveStartWindowSetting(bool show);

}  // namespace sitrel
