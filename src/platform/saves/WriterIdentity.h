#pragma once
// Who wrote a save's leftover, and whether that writer may still run: what a
// save still running uses is never cleared, while what a dead save of this
// machine left goes at once.
//
// The safe writer (platform/saves/SafeWrite.h) names its temporary files after the
// machine (its boot id), the process namespace (a sandboxed or container-run
// copy of the program has one of its own, with process ids of its own) and
// the process that writes them (process id and start time): one whose writer
// is gone on this machine and in this namespace (or of an older version,
// which named none) is removed at once, one of another machine or namespace
// (a second computer on a shared folder, a sandboxed copy of the program)
// only when it is a day old, since this process cannot see whether that
// writer still runs. A recovery copy names its writer the same way in its
// header (platform/saves/RecoveryCopy.h). Start times are clock ticks since boot as
// read outside every time namespace, so that a copy of the program in a time
// namespace of its own names itself as others read it.

#include "platform/saves/SaveFields.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

// How old a leftover of another machine must be before it is cleared.
inline constexpr long ForeignLeftoverSeconds = 24 * 3600;

// The process namespace of a writer that did not say, or of this process
// when it cannot tell: matches no writer.
inline constexpr std::string_view UnknownSpace = "0-0";
// The writer of an older form, which named no namespace: one of this machine
// ran in this namespace as far as that version could tell, and is judged as
// one of ours, as it was then.
inline constexpr std::string_view OlderFormSpace = "older";

struct Writer {
    std::string machine;
    std::string space = std::string(UnknownSpace);  // its process namespace, "<device>-<inode>"
    long pid = 0;
    unsigned long long start = 0;
};

// This process as it names itself in what it writes.
Writer thisWriter();
// This machine and this process's namespace as the saves name them: the
// system's own, or what a test stands in through the hooks
// (platform/saves/SaveHooks.h).
std::string thisMachine();
std::string thisProcessNamespace();
// This boot of this machine as the kernel names it (32 hex digits): zeros
// where it does not tell, which match no writer.
std::string bootId();

// The start time of a running process in clock ticks since boot as a
// process outside every time namespace reads it, so that a writer and a
// reader in two time namespaces name one process alike; none when there is
// no such process, or only its remains (a zombie). An offset of a time
// namespace that is not a whole number of ticks may round two readings one
// tick apart: a writer whose start time is one tick off still runs.
std::optional<unsigned long long> processStartTime(long pid);

// Whether a writer still runs, as far as this process can see.
enum class Liveness {
    Gone,
    Running,
    Unsure,  // of this machine, in another (or an unknown) process namespace
};

// A writer of this machine and process namespace (or of an older form, which
// named none) is looked up by its process id and start time; what one of
// another machine left is taken as running until it is a day old. One of
// this machine in another namespace is not ours to look up: a save in place
// holds its copy's lock while the copy exists, which the caller may ask.
Liveness writerState(const Writer& w, time_t modified);

// May what this writer left (a temporary, which holds no lock) be cleared
// now? One whose process this one cannot look up only once it is a day old.
bool writerGone(const Writer& w, time_t modified);

// Whether a leftover modified then is a day old.
bool dayOld(time_t modified);

// The mkstemp pattern of a temporary file of this process's saves in folder:
// ".sitrel-save-<machine>-<namespace>-<pid>-<start>-XXXXXX", the namespace
// as "<device>-<inode>" ("0-0" when it cannot be told).
std::string saveTempPattern(const std::string& folder);
// The same name without its folder.
std::string saveTempName();

// The writer of ".sitrel-save-<machine>-<namespace>-<pid>-<start>-XXXXXX",
// or of the form before it, ".sitrel-save-<machine>-<pid>-<start>-XXXXXX",
// which named no namespace.
std::optional<Writer> writerOfTemp(std::string_view name);

// A temporary of an older version: ".sitrel-save-XXXXXX" or
// ".sitrel-save-<pid>-<start>-XXXXXX", which name no machine.
bool isOlderTemp(std::string_view name);

// Removes, among the names of the folder open as dirFd (which may be open as
// a path only), the temporaries of the player's own whose writer is gone (as
// writerGone tells), each only while its name still leads to what was
// looked at; another user's, and those of a writer that may still run, stay.
void removeDeadWritersTemporaries(int dirFd, const std::vector<std::string>& names);

}  // namespace sitrel::platform
