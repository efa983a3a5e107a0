#pragma once
// One save of a file at a time: a save takes the write lock of the file (an
// open-file-description lock, which another process, and another computer
// on a network folder that passes locks on, sees) and holds it until its
// new bytes are in place and its recovery copy is gone. A recovery copy
// whose file's lock is free is therefore no running save's
// (platform/RecoveryCopy.h). While a save waits for another save's lock, the
// window side keeps the windows painting and ends the wait at a left click
// (the wait hooks of platform/SaveHooks.h).

namespace sitrel::platform {

// Takes the write lock of an open file, waiting at most waitMs. False when
// another save holds it, or the player ended the wait. A file system that
// keeps no locks counts as locked: there is nothing to wait for.
bool lockForSave(int fd, int waitMs);

// Whether another save holds the lock of an open file now; None where the
// file system keeps no locks. Where it is free, fd takes it.
enum class SaveLockNow { Taken, Busy, None };
SaveLockNow saveLockNow(int fd);

}  // namespace sitrel::platform
