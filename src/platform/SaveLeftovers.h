#pragma once
// What a save that died leaves behind, and how the next run finds and clears
// it. The safe writer names its temporary files after the process that
// writes them (process id and the process's start time), so that one whose
// writer is gone can be told from one still being written. A save over a
// file with a second hard link writes the file in place; before the first
// byte changes, the old bytes are kept in a recovery copy beside it, which
// goes only once the new bytes are synced. A recovery copy whose writer is
// gone means the in-place write may have stopped half-way: the old bytes are
// written back.

#include <string>
#include <string_view>

#include <sys/stat.h>

namespace sitrel::platform {

// The mkstemp pattern of a temporary file of this process's saves in folder:
// ".sitrel-save-<pid>-<start>-XXXXXX".
std::string saveTempPattern(const std::string& folder);

// Clears what dead saves left in folder: their temporary files are removed,
// and a recovery copy is written back into its file (found by its inode in
// the folder) and removed, or removed alone when the file is gone. Files of
// saves still running (here or in another process) and files of other users
// are left alone. Temporary files of the older unnamed form are removed once
// they are an hour old. Never throws.
void clearInterruptedSaves(const std::string& folder);

// Called before a file is read: when an in-place save of it died, its old
// bytes go back first. Never throws; a copy that cannot be written back
// stays for the next try.
void restoreInterruptedSave(const std::string& path);

// The recovery copy of one in-place save.
class InPlaceRecovery {
public:
    InPlaceRecovery() = default;
    ~InPlaceRecovery() = default;
    InPlaceRecovery(const InPlaceRecovery&) = delete;
    InPlaceRecovery& operator=(const InPlaceRecovery&) = delete;

    // Keeps oldBytes, the whole content of the file described by st, in
    // folder, synced to the disk. 0 or the errno of the failure (then
    // nothing is left behind).
    int keep(const std::string& folder, const struct stat& st, std::string_view oldBytes);
    // The new bytes are synced (or the old ones put back): the copy goes.
    void drop();

private:
    std::string m_folder;
    std::string m_path;
};

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);
// Makes a rename or removal in folder last (fsync of the folder).
void syncFolder(const std::string& folder);

// ---- test seam ----
// The file name of the recovery copy of a file with this device and inode.
std::string recoveryCopyName(dev_t device, ino_t inode);

}  // namespace sitrel::platform
