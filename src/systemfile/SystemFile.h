#pragma once
// Saving and loading the system as a *.V5 file: "Spara system" and "Hämta
// system" on the main window, and the window work of a load. The format
// and the table work are in SystemFileFormat.h and SystemFileLoad.h.

namespace sitrel {

// Asks for a file in SaveDialogRank, writes the whole system to it with the
// extension ".V5" (asking before an existing file is replaced) and marks the
// system saved. The path is used whole. A failed write raises FileSaveError
// to the caller; nothing is marked saved then.
void SparaSystem();

// Asks for a file in OpenDialogRank and makes it the current system. A file
// that cannot be read or is refused shows why and changes nothing. What the
// recovery copies of the file say is shown first; a file that may be
// half-written is loaded only after the player says Ja to the notice.
void HamtaSystem();

namespace mainwindow {

// "Spara system": wait cursor, OmgangSparad := 0, SparaSystem.
void Button9Click();
// "Hämta system": the question before an unsaved built system is replaced,
// then HamtaSystem under the wait cursor.
void Button8Click();

}  // namespace mainwindow

}  // namespace sitrel
