/*
 * Clears from one folder what interrupted saves left there. The names are listed once and then
 * walked three times: temporary files are removed, recovery copies swept, and notes followed to
 * the copies they lead to. A folder that cannot be opened is passed over without an error.
 */
#include "platform/LeftoverSweep.h"

#include "platform/CopyNotes.h"
#include "platform/FileIo.h"
#include "platform/RecoveryCopy.h"
#include "platform/WriterIdentity.h"

#include <sys/stat.h>
#include <vector>

namespace sitrel::platform {

void clearInterruptedSaves(const std::string& folder)
{
    struct stat fst {};
    const FolderGuard d = openFolder(folder, fst);
    if (!d)
        return;
    const int dirFd = ::dirfd(d.get());
    const std::vector<std::string> names = namesIn(d.get());
    for (const std::string& n : names) {
        struct stat st {};
        if (const auto writer = writerOfTemp(n)) {
            // The order matters: isOwnPlainFile fills st, which the other two calls use. The file
            // of a writer still at work stays.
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
    // start-up clears what saves killed in any folder left.
    for (const std::string& n : names) {
        if (!isNoteName(n))
            continue;
        const std::string path = folder + "/" + n;
        // A note counts only under the name its own key gives; a renamed one is left alone.
        if (const auto note = readNote(path); note && n == noteName(note->key))
            sweepNote(*note, path);
    }
}

}  // namespace sitrel::platform
