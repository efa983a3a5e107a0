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
// of recovery copies, the save slots): absoluteDataFolder() where it and
// every folder above it up to the home (or, outside the home, up to the
// root) belong to the player or to root and no one else may write them
// (platform/saves/FileIo.h, othersMayWrite: group write counts, but for the
// player's own group with no other member; a folder above that keeps
// others' names with its sticky bit, as /tmp, cannot lose the data folder
// and counts as closed). Elsewhere another user could remove what lies
// there, take its names first or move the data folder away. Such a folder
// is not used for them: empty, and the player is told once in a run, with
// the true reason (through the notice hook of platform/saves/SaveHooks.h).
std::string savesDataFolder();

// What the data folder is to the saves, as above, with the folder at fault
// (the data folder, or the first folder above it that is not closed).
enum class DataFolderTrust { Alone, Missing, OthersMayWrite, OtherOwner, AboveOthersMayWrite, AboveOtherOwner };
struct DataFolderLook {
    DataFolderTrust trust = DataFolderTrust::Missing;
    std::string folder;
};
DataFolderLook lookAtDataFolder();
// Whether the data folder is there but not the player's alone, as above.
bool dataFolderOpenToOthers();
// Whether a folder is the player's alone: the player's own, and no one else
// may write in it.
bool isPlayersAlone(const struct stat& folder);
// The reason of an in-place save refused because its copy cannot be noted in
// a data folder that is not the player's alone (after
// platform/saves/CopyNotes.h, NoNoteReason), one for each way it is not.
inline constexpr const char* DataFolderOpenReason = "Andra användare får skriva i datamappen.";
inline constexpr const char* DataFolderOwnerReason = "Datamappen tillhör en annan användare.";
inline constexpr const char* DataFolderAboveOpenReason = "Andra användare får skriva i en mapp ovanför datamappen.";
inline constexpr const char* DataFolderAboveOwnerReason = "En mapp ovanför datamappen tillhör en annan användare.";
// The one of them that is true now (empty where the folder is the player's
// alone or missing).
std::string dataFolderOpenReason();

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
