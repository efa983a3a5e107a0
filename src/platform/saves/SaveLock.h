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
//   file's lock. It then marks the file itself as being saved, with an
//   extended attribute of its own ("user.sitrel-save-<writer>-<six
//   letters>", the writer named as in a temporary's name,
//   platform/saves/WriterIdentity.h), which only those who may write the file
//   can set, and looks for the marks of other saves and for a writer's lock
//   only after setting its own: of two saves that meet so, at least one sees
//   the other and waits, and a save that takes the file's lock waits for a
//   marked save too. A mark whose writer is gone (one of another namespace or
//   computer once the file has not changed for a day) is removed. Where the
//   file takes no such mark, a save kept from the file's lock cannot be sure
//   that no other save writes it at once (SaveLock::sure).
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
    // Whether no other save of this version can write the file while this
    // lock is held: false where a reader's lock kept the file's lock out
    // and the file takes no mark either. A save in place then refuses
    // (UnsureReason), since two such saves could mix their bytes.
    bool sure() const { return !m_unsure; }
    void release();

private:
    FdGuard m_marked;  // the file marked as being saved, and the mark's name
    std::string m_mark;
    bool m_unsure = false;
    FdGuard m_slot;
    FdGuard m_slotFolder;  // the data folder the slot was opened in (as a path)
    std::string m_slotName;
    struct stat m_slotFile {};
    bool m_taken = false;
    bool m_held = false;  // this lock holds the file for its thread
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// The reason of a save in place refused because a reader's lock keeps the
// file's own lock out and the file takes no mark either: the save cannot be
// sure that no other save writes the file at the same time.
inline constexpr const char* UnsureReason =
    "Ett annat program läser filen och håller den låst, och på den här filen kan programmet inte se om den samtidigt "
    "sparas av ett annat program. Försök igen när det andra programmet har släppt filen.";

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
