/*
 * Polls for a save's write lock: lockForSave repeats the non-blocking try of saveLockNow about
 * every 10 ms, letting the wait hooks run between tries.
 */
#include "platform/SaveLock.h"

#include "platform/SaveHooks.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>

namespace sitrel::platform {

bool lockForSave(int fd, int waitMs)
{
    const SaveHooks& hooks = saveHooks();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool waiting = false;
    bool locked = false;
    for (;;) {
        if (saveLockNow(fd) != SaveLockNow::Busy) {
            locked = true;  // taken, or a file system without locks: nothing to wait for
            break;
        }
        // Checked after a try, so a waitMs of 0 still gets one try and calls no hook.
        if (std::chrono::steady_clock::now() >= until)
            break;
        if (!waiting && hooks.waitBegins)
            hooks.waitBegins();
        waiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (hooks.waitStep && hooks.waitStep())
            break;  // the player asked to stop waiting
    }
    if (waiting && hooks.waitEnds)
        hooks.waitEnds(locked);
    return locked;
}

SaveLockNow saveLockNow(int fd)
{
    // The zeroed start and length cover the whole file however it grows, and an
    // open-file-description lock needs l_pid to be 0.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int r;
    do
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return SaveLockNow::Taken;
    return errno == EAGAIN || errno == EACCES ? SaveLockNow::Busy : SaveLockNow::None;
}

}  // namespace sitrel::platform
