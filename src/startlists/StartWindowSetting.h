#pragma once
// "Visa rutan vid start": whether the main window opens the instructions
// window along with the start lists, kept as the one line of
// Datamapp + "Startruta.txt".

#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* StartrutaFilnamn = "Startruta.txt";

// The file's lines for the box's state: "Visa ruta." or "Visa ej ruta.".
std::vector<std::string> startWindowLines(bool show);

// The box was clicked: VisaStartruta := its state, then the file is written
// anew without asking. A failed write throws platform::FileSaveError after
// VisaStartruta has changed.
void saveStartWindowSetting(bool show);

}  // namespace sitrel
