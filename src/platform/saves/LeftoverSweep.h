#pragma once
// The sweep of what dead saves left in a folder, run at start-up on the data
// folder and before every save in the save's folder: a killed save's
// temporary goes once its writer is gone (platform/saves/WriterIdentity.h), a
// killed save in place gets its file's old bytes back from its recovery copy
// (platform/saves/RecoveryCopy.h), and the notes in the data folder lead to the
// copies of files saved anywhere (platform/saves/CopyNotes.h).

#include <string>

namespace sitrel::platform {

// Clears what dead saves left in folder: their temporary files are removed,
// and each recovery copy whose file matches it is written back (or dropped
// when the file already holds its old or its whole new bytes); each note of
// a copy found there leads to its copy. Files of saves still running, of
// another machine younger than a day, of other users, and copies that match
// no file are left alone. In the data folder, the save slots of killed
// saves go too (platform/saves/SaveLock.h). Never throws.
void clearInterruptedSaves(const std::string& folder);
// The same for the folder open as folderFd (which may be open as a path
// only), named folder in what the player is told.
void clearInterruptedSavesAt(int folderFd, const std::string& folder);

}  // namespace sitrel::platform
