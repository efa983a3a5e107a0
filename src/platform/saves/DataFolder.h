#pragma once
// The per-user data folder and the few file-system calls the system makes.

#include <string>
#include <sys/stat.h>

namespace sitrel::platform {

// "$LOCALAPPDATA/Sitrel/V5/" when LOCALAPPDATA is set, else
// "$XDG_DATA_HOME/Sitrel/V5/", else "$HOME/.local/share/Sitrel/V5/".
// Always ends in "/"; a trailing "/" of the variable is not doubled.
std::string dataFolderPath();

// The data folder as the saves name what they keep there (the notes of
// recovery copies, the save slots): dataFolderPath() without its closing
// "/"; empty when that is no absolute path.
std::string absoluteDataFolder();

// The data folder where the saves keep what is the player's alone (the notes
// of recovery copies, the save slots): absoluteDataFolder() unless it is a
// folder another user owns or others may write (made so by hand, or under a
// umask of 000 by an earlier version), where another user could remove what
// lies there or take its names first. Such a folder is not used for them:
// empty, and the player is told once in a run (through the notice hook of
// platform/saves/SaveHooks.h).
std::string savesDataFolder();
// Whether the data folder is there but not the player's alone, as above.
bool dataFolderOpenToOthers();
// Whether a folder is the player's alone: the player's own, and others may
// not write in it.
bool isPlayersAlone(const struct stat& folder);
// The reason of an in-place save refused because its copy cannot be noted in
// a data folder others may write (after platform/saves/CopyNotes.h, kNoNoteReason).
inline constexpr const char* kDataFolderOpenReason = "Andra användare får skriva i datamappen.";

// Creates the folder and every missing parent, each only the player may
// open (0700, whatever the umask); a level that is there stays as it is.
// Throws std::runtime_error ("Mappen <path> kunde inte skapas." and the
// system's reason) on failure.
void ensureFolder(const std::string& path);

// What a path names, symbolic links followed: the one test of whether a
// file is there. A folder (or a device, a pipe) that bears the name is no
// file: a reader finds no file to read, and no save can replace it.
// Nothing also where the name cannot be looked up.
enum class PathKind { Nothing, File, Folder, Other };
PathKind pathKind(const std::string& path);

// True when the path names an existing regular file (pathKind is File).
bool fileExists(const std::string& path);

// Deletes a file; true when it was deleted.
bool deleteFile(const std::string& path);

}  // namespace sitrel::platform
