#pragma once
// The one safe writer: every save of the program goes through here.

#include "platform/saves/FileIo.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

// Writes the lines, each followed by CR LF, in code page 1252. The text goes
// to a temporary file beside the target, which is then renamed over it, so
// a failed write leaves the old file as it was. Throws FileSaveError.
//
// The path is walked once, each folder opened relative to the one before,
// and every step of the save (the temporary, the rename, the file opened to
// be written in place, its recovery copy) is made within the last folder so
// opened: a name on the path given to another folder or link after the walk
// looked at it sends no step of the save elsewhere.
//
// A name taken by a folder or anything else that is no file is refused
// (FolderReason, NotAFileReason). What the player set on the file is
// respected: a read-only file is refused;
// through a symbolic link the file it points to is written (beside itself),
// but only through the player's own links and root's: a save through
// another user's link, wherever it lies, is refused (ForeignLinkReason)
// before anything is written or made;
// permissions (and, where allowed, the owner) stay. A file with a second hard
// link cannot be replaced by a rename without splitting the names apart, so
// it is written in place (but not in a folder others may write, where the
// second name may be another user's way in: there a new file replaces it): its old bytes are kept in a recovery copy beside it
// until the new ones are synced, space is reserved before the first byte
// changes, and a failed write puts the old bytes back and gives the space
// back. One save of a file runs at a time: a save of a
// file that another save (of this or another program) is writing waits up to
// SaveLockWaitMs and is then refused. What an earlier save that died in
// this folder left (platform/saves/LeftoverSweep.h) is cleared first.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// Writes UTF-8 text as it stands (no line ends added) in code page 1252,
// the same safe way.
void writeTextFile(const std::string& path, std::string_view utf8Text);

inline constexpr int SaveLockWaitMs = 3000;
// The reason of a save refused because another one runs.
inline constexpr const char* SaveBusyReason = "Filen sparas just nu av ett annat program. Försök igen om en stund.";
// The reason of a save refused because the file changed under it (it ended
// before the old bytes read to keep them, or a link took its name): another
// program saves it.
inline constexpr const char* ChangedReason =
    "Filen ändrades medan den sparades, av ett annat program som sparar den. Försök igen om en stund.";
// The reason of a save refused because the file belongs to another user and
// lies in a folder that keeps others' names (its sticky bit, as /tmp): only
// its owner may replace it.
inline constexpr const char* OthersFileReason =
    "Filen tillhör en annan användare och ligger i en delad mapp, där bara filens ägare får ersätta den. Spara "
    "under ett annat namn.";
// The reason of a save refused because its path goes through another
// user's symbolic link: ForeignLinkReason (platform/saves/FileIo.h).
// The reasons of a save refused because the name is taken by a folder, or by
// something else that is no file (a device, a pipe): no save replaces it.
// (FolderReason: platform/saves/FileIo.h)
inline constexpr const char* NotAFileReason = "Det är ingen vanlig fil.";
// The reason of a save refused because a file written in place may be
// written but not read, so that its old bytes cannot be kept first.
inline constexpr const char* WriteOnlyReason =
    "Filen får skrivas men inte läsas, så dess gamla innehåll kan inte sparas undan innan den skrivs över.";

// Whether a save of path would be refused before anything is written because
// the path goes through another user's link
// (ForeignLinkReason): the question before a save is then not asked
// (platform/windows/Dialogs.h, askReplace).
bool throughForeignLink(const std::string& path);

}  // namespace sitrel::platform
