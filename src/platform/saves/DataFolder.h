#pragma once
// The per-user data folder and the few file-system calls the system makes.

#include "platform/saves/FileIo.h"

#include <cerrno>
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

// What the data folder is to the saves, which keep there what is the
// player's alone (the notes of recovery copies, the save slots). Its path
// is walked as a save walks a file's (platform/saves/FileIo.h, walkPath: no
// name through a link of another user's) and judged on what the walk
// opened: the data folder itself must be the player's own (not root's,
// unless the player is root) and no one else may write it; every folder the
// walk looks up a name in, from the home down (or, outside the home, from
// the root), must belong to the player or to root and no one else may write
// it (othersMayWrite: group write counts, but for the player's own group
// with no other member; so do the entries of an access control list), but
// for a folder that keeps others' names with its sticky bit, as /tmp, which
// cannot lose the names on the way. Elsewhere another user could remove what
// lies there, take its names first, move the data folder away or point a
// link on its path elsewhere. Such a folder is not used for them, and the
// player is told once in a run, with the true reason (through the notice
// hook of platform/saves/SaveHooks.h). The folder at fault is the data
// folder, or the first folder above it that is not closed.
enum class DataFolderTrust {
    Alone,
    Missing,
    OthersMayWrite,
    OtherOwner,
    RootOwner,
    AboveOthersMayWrite,
    AboveOtherOwner,
    ThroughForeignLink,
};
struct DataFolderLook {
    DataFolderTrust trust = DataFolderTrust::Missing;
    std::string folder;  // the folder at fault
    // Where the folder is the player's alone: the data folder as walked,
    // open as a path only, and its path. Every step of a save in the data
    // folder is made within it, so that the folder looked at is the one
    // used, whatever is done to its path meanwhile.
    FdGuard opened;
    std::string path;
    // Where it is missing: the system's error number of the step that
    // failed (ENOENT where nothing is there).
    int error = ENOENT;
};
DataFolderLook lookAtDataFolder();
// The same, for the saves: the player told once in a run where the folder
// is not the player's alone (opened then holds nothing).
DataFolderLook savesDataFolder();
// Whether the data folder is there but not the player's alone, as above.
bool dataFolderOpenToOthers();
// Whether a folder (open as fd, which may be open as a path only) is the
// player's alone: the player's own, and no one else may write in it.
bool isPlayersAlone(int fd, const struct stat& folder);
// The reason of an in-place save refused because its copy cannot be noted in
// a data folder that is not the player's alone (after
// platform/saves/CopyNotes.h, NoNoteReason), one for each way it is not.
inline constexpr const char* DataFolderOpenReason = "Andra användare får skriva i datamappen.";
inline constexpr const char* DataFolderOwnerReason = "Datamappen tillhör en annan användare.";
inline constexpr const char* DataFolderRootReason = "Datamappen tillhör root (superanvändaren).";
inline constexpr const char* DataFolderAboveOpenReason = "Andra användare får skriva i en mapp ovanför datamappen.";
inline constexpr const char* DataFolderAboveOwnerReason = "En mapp ovanför datamappen tillhör en annan användare.";
inline constexpr const char* DataFolderLinkReason =
    "Sökvägen till datamappen går genom en symbolisk länk som en annan användare äger.";
// The one of them that is true of trust (empty where the folder is the
// player's alone or missing).
std::string dataFolderOpenReason(DataFolderTrust trust);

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
