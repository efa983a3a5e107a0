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

namespace {

// Whether the folder fst is the data folder where the saves keep their
// notes and slots (one others may write keeps none).
bool isSavesDataFolder(const struct stat& fst)
{
    const std::string data = savesDataFolder();
    struct stat st {};
    return !data.empty() && ::stat(data.c_str(), &st) == 0 && st.st_dev == fst.st_dev && st.st_ino == fst.st_ino;
}

}  // namespace

void clearInterruptedSavesAt(int folderFd, const std::string& folder)
{
    const FolderGuard d = namesOfFolder(folderFd);
    struct stat fst {};
    if (!d || ::fstat(::dirfd(d.get()), &fst) != 0)
        return;
    const int dirFd = ::dirfd(d.get());
    const std::vector<std::string> names = namesIn(d.get());
    for (const std::string& n : names) {
        struct stat st {};
        if (const auto writer = writerOfTemp(n)) {
            if (isOwnPlainFile(dirFd, n.c_str(), st) && writerGone(*writer, st.st_mtime))
                removeIfSame(dirFd, n, st);
        } else if (isOlderTemp(n)) {
            if (isOwnPlainFile(dirFd, n.c_str(), st) && writerGone(Writer{}, st.st_mtime))
                removeIfSame(dirFd, n, st);
        }
    }
    for (const std::string& n : names)
        if (isCopyName(n))
            sweepCopy(dirFd, fst, folder, n);
    // The data folder's notes lead to copies anywhere: the sweep there at
    // start-up clears what saves killed in any folder left. Notes are
    // followed only in a folder that is the player's alone, and the slots
    // of killed saves swept only in the data folder.
    const bool ownFolder = isPlayersAlone(fst);
    const bool dataFolder = ownFolder && isSavesDataFolder(fst);
    for (const std::string& n : names) {
        if (dataFolder && isSlotName(n)) {
            sweepSlot(dirFd, n);
            continue;
        }
        if (!ownFolder || !isNoteName(n))
            continue;
        const std::string path = folder + "/" + n;
        if (const auto note = readNote(path); note && n == noteName(note->key))
            sweepNote(*note, path);
    }
}

void clearInterruptedSaves(const std::string& folder)
{
    FdGuard f(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (f.get() >= 0)
        clearInterruptedSavesAt(f.get(), folder);
}

}  // namespace sitrel::platform
