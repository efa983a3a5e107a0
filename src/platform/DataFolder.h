#pragma once
// The per-user data folder and the few file-system calls the system makes.

#include <string>

namespace sitrel::platform {

// "$LOCALAPPDATA/Sitrel/V5/" when LOCALAPPDATA is set, else
// "$XDG_DATA_HOME/Sitrel/V5/", else "$HOME/.local/share/Sitrel/V5/".
// Always ends in "/"; a trailing "/" of the variable is not doubled.
std::string dataFolderPath();

// The data folder as the saves name what they keep there (the notes of
// recovery copies, the save slots): dataFolderPath() without its closing
// "/"; empty when that is no absolute path.
std::string absoluteDataFolder();

// Creates the folder and every missing parent. Throws std::runtime_error
// ("Mappen <path> kunde inte skapas." and the system's reason) on failure.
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
