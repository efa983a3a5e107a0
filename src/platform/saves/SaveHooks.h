#pragma once
// What the saves' code without Qt reaches beyond itself, as one set of hooks
// installed once at start (platform::Application): the player, told of a
// recovery copy that was left or of a file that may be half-written
// (platform/saves/RecoveryCopy.h); the windows, kept painting while a save waits
// for another save's lock (platform/saves/SaveLock.h); and who this writer is
// (platform/saves/WriterIdentity.h), for which a test stands in a second machine,
// another process or time namespace or a writer this machine cannot see. A test
// installs its own set, or changes one hook of it.

#include <string>

namespace sitrel::platform {

struct SaveHooks {
    // The player is told (the program shows a box). None: the notice is
    // dropped.
    void (*notice)(const std::string& text) = nullptr;

    // A save waits for another save's lock: waitBegins when the wait starts,
    // waitStep every ten milliseconds (true: the player asked to stop
    // waiting), waitEnds when it is over (with whether the lock was taken).
    // None: the wait only sleeps.
    void (*waitBegins)() = nullptr;
    bool (*waitStep)() = nullptr;
    void (*waitEnds)(bool locked) = nullptr;

    // Who this machine is (32 hex digits), whether a writer of this machine
    // and namespace still runs (its process id and start time, in clock
    // ticks since boot as read outside every time namespace), and which
    // process namespace this process is in ("<device>-<inode>", "0-0" when it
    // cannot be told). None: the system's own answers.
    std::string (*machine)() = nullptr;
    bool (*writerRuns)(long pid, unsigned long long start) = nullptr;
    std::string (*processNamespace)() = nullptr;
    // The offsets of this process's time namespace as
    // /proc/self/timens_offsets gives them ("boottime <sec> <nsec>" among
    // others). None: the system's own.
    std::string (*timeOffsets)() = nullptr;
};

// The hooks in use.
inline SaveHooks& saveHooks()
{
    static SaveHooks hooks;
    return hooks;
}

inline void installSaveHooks(const SaveHooks& hooks) { saveHooks() = hooks; }

}  // namespace sitrel::platform
