#include "platform/saves/LeftoverSweep.h"

#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/SaveLock.h"
#include "platform/saves/WriterIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace sitrel::platform {

void clearInterruptedSavesAt(int folderFd, const std::string& folder)
{
    const FolderGuard d = namesOfFolder(folderFd);
    struct stat fst {};
    if (!d || ::fstat(::dirfd(d.get()), &fst) != 0)
        return;
    const int dirFd = ::dirfd(d.get());
    const std::vector<std::string> names = namesIn(d.get());
    // The data folder where the saves keep their notes and slots (one that
    // is not the player's alone keeps none), opened once for the sweep.
    const DataFolderLook data = savesDataFolder();
    const int dataFd = data.opened.get();
    struct stat dataSt {};
    const bool dataFolder =
        dataFd >= 0 && ::fstat(dataFd, &dataSt) == 0 && dataSt.st_dev == fst.st_dev && dataSt.st_ino == fst.st_ino;
    // A dead writer's temporary that holds a copy its save never named goes
    // with the note of that copy; the other temporaries of dead writers go.
    std::vector<std::string> temps;
    for (const std::string& n : names)
        if ((writerOfTemp(n) || isOlderTemp(n)) && !sweepUnnamedCopy(dirFd, fst, n, dataFd))
            temps.push_back(n);
    removeDeadWritersTemporaries(dirFd, temps);
    for (const std::string& n : names)
        if (isCopyName(n))
            sweepCopy(dirFd, fst, folder, n, dataFd);
    // The data folder's notes lead to copies anywhere: the sweep there at
    // start-up clears what saves killed in any folder left. Notes are
    // followed only in a folder that is the player's alone, and the slots
    // of killed saves swept only in the data folder.
    const bool ownFolder = isPlayersAlone(dirFd, fst);
    for (const std::string& n : names) {
        if (dataFolder && isSlotName(n)) {
            sweepSlot(dirFd, n);
            continue;
        }
        if (!ownFolder || !isNoteName(n))
            continue;
        if (const auto note = readNote(dirFd, n); note && n == noteName(note->key))
            sweepNote(*note, dirFd, n, dataFd);
    }
}

void clearInterruptedSaves(const std::string& folder)
{
    // Walked as a save walks its path: no link of another user's followed.
    try {
        const WalkedPath w = walkPath(folder);
        FdGuard f(::openat(w.folder.get(), w.name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (f.get() >= 0)
            clearInterruptedSavesAt(f.get(), (w.folderPath == "/" ? "" : w.folderPath) + "/" + w.name);
    } catch (const WalkRefused&) {
    }
}

}  // namespace sitrel::platform
