#pragma once
// One save of a file at a time, under a lock that nobody who may only read
// the file can hold.
//
// A save holds two locks until its new bytes are in place and its recovery
// copy is gone:
// - the player's save slot of the file in the data folder
//   (".sitrel-lock-<device>-<inode>", a file only the player may open):
//   every save of the player's, through any name of the file, in any
//   process, takes it first, so they exclude each other whatever others hold
//   (not in a data folder others may write: platform/saves/DataFolder.h,
//   savesDataFolder); a slot a killed save left is swept at start-up;
// - the file's own write lock (an open-file-description lock), which saves
//   of other users, of a copy of the program with a data folder of its own
//   (a sandbox, a container), of another computer on a network folder that
//   passes locks on, and of the previous version see. Anyone who may read the
//   file can hold a read lock on it and so keep a write lock out as long as
//   they like: a read lock is a reader's, never a save's (a save's lock is a
//   write lock), so a save does not wait for one and goes on without the
//   file's lock.
// A save in place also holds a write lock on its recovery copy while the copy
// exists (lockCopy), which only its owner can open: a copy whose lock is free
// is no running save's, in whatever namespace it ran (platform/saves/RecoveryCopy.h).
//
// While a save waits for another save's lock, the window side keeps the
// windows painting and ends the wait at a left click (the wait hooks of
// platform/saves/SaveHooks.h).

#include "platform/saves/FileIo.h"

#include <string>
#include <sys/stat.h>

namespace sitrel::platform {

// What one try of the save lock found: taken (the file's lock too, unless
// only readers hold it); busy (another save holds the slot, or a writer
// holds the file's write lock); or taken as far as it goes where the
// file's file system keeps no locks (the lock call fails with another error
// than "busy", as on some network folders), which says nothing of other
// saves.
enum class SaveLockNow { Taken, Busy, None };

// The save lock of one file while it lives. The file's own lock belongs to
// the descriptor it was taken through and goes when that is closed; the slot
// goes with this object (its name removed first, so that a save that takes
// the slot of a removed name tries again).
class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock() { release(); }
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // One try on the file open as fd (for writing, or for reading where only
    // the state is wanted), without waiting. Busy leaves nothing held. A file
    // whose lock a save on this thread holds already counts as taken, with
    // nothing more held: that save's own restore of the file's interrupted
    // save does not wait for itself.
    SaveLockNow takeNow(int fd);
    // Whether the last try took it (Taken or None).
    explicit operator bool() const { return m_taken; }
    void release();

private:
    FdGuard m_slot;
    FdGuard m_slotFolder;  // the data folder the slot was opened in (as a path)
    std::string m_slotName;
    struct stat m_slotFile {};
    bool m_taken = false;
    bool m_held = false;  // this lock holds the file for its thread
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Whether another save of the open file runs now (its slot or the file's
// write lock held, by another process or another save); never one that
// holds it on this thread.
bool saveRuns(int fd);

// Takes the save lock of an open file, waiting at most waitMs: false when
// another save holds it, or the player ended the wait. A file system that
// keeps no locks counts as locked: there is nothing to wait for.
SaveLock lockForSave(int fd, int waitMs);

// Whether a name in the data folder is a save slot's; and the sweep of one
// (platform/saves/LeftoverSweep.h) in the data folder open as dirFd: a slot that
// no running save holds (one a killed save left) is removed, one that a
// save holds stays.
bool isSlotName(const std::string& name);
void sweepSlot(int dirFd, const std::string& name);

// A recovery copy's own lock. lockCopy takes the write lock of a copy being
// made (its descriptor must stay open while the copy exists); copyLockOf
// tells whether its save holds it now.
void lockCopy(int fd);
enum class CopyLock { Held, Free, None };
CopyLock copyLockOf(int fd);

}  // namespace sitrel::platform
