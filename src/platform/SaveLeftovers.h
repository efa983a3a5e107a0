#pragma once
// What a save that died leaves behind, how the next run finds and clears
// it, and the lock that lets one save of a file run at a time.
//
// The safe writer (platform/SafeWrite.h) names its temporary files after the
// machine (its boot id), the process namespace (a sandboxed or container-run
// copy of the program has one of its own, with process ids of its own) and
// the process that writes them (process id and start time): one whose writer
// is gone on this machine and in this namespace (or of an older version,
// which named none) is removed at once, one of another machine or namespace
// (a second computer on a shared folder, a sandboxed copy of the program)
// only when it is a day old, since this process cannot see whether that
// writer still runs. A recovery copy of this machine is cleared at once in
// any namespace once its file's lock is free: its save held that lock while
// the copy existed.
//
// A save over a file with a second hard link writes the file in place.
// Before the first byte changes, the old and the new bytes are kept in a
// recovery copy beside it under an unguessable name; the copy goes only
// once the new bytes are synced. The copy is bound to the one file and
// moment it was made for: the folder (device and inode), the file's name in
// it, the file's device, inode and birth time, and the bytes the file may
// hold while the write runs (each byte old or new). Its old bytes go back
// only into a file that matches all of that; a copy that matches nothing is
// left where it is and the player is told which file it belongs to and how
// to end the notice. A copy of an older version
// (".sitrel-restore-<device>-<inode>") names no file: it is left too, and
// the player is told where it lies.
//
// A file with names in two folders may be opened through the one its copy
// does not lie beside: the copy is also noted in the data folder under the
// file's device, inode and birth time, so that it is found whichever name
// opens the file. Where the note cannot be written (the data folder missing
// or full) and the file has a name in another folder, the save is refused
// before a byte changes. The note only points; the copy's own checks
// decide.
//
// A copy is decided on as it was opened: a plain file of this user with no
// other name, the very file its name showed (in a folder others may write,
// a name can be given to another file between two looks, and a second link
// can be another user's way in). It is removed within its folder, and only
// while its name still leads to it.
//
// Where the old bytes cannot go back now (the writer may still run, the
// copy's folder no longer leads to the file or cannot be reached, the file
// cannot be written), a file opened while part of it holds new bytes is told
// of: "Filen <name> kan vara ofullständigt sparad. ..." A caller that must
// say so before anything of the file is shown catches the notices itself
// (LeftoverNoticeCatch).

#include "platform/FileIo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace sitrel::platform {

// The name prefixes of the writer's temporary files and recovery copies.
inline constexpr std::string_view kSaveTempPrefix = ".sitrel-save-";
inline constexpr std::string_view kRecoveryPrefix = ".sitrel-restore-";

// The reason of an in-place save refused because its copy cannot be noted in
// the data folder while the file has a name in another folder (the system's
// reason follows).
inline constexpr const char* kNoNoteReason =
    "Filen har ett namn även i en annan mapp, och programmets datamapp kan inte ta emot anteckningen om var filens "
    "återställningskopia ligger.";

// The mkstemp pattern of a temporary file of this process's saves in folder:
// ".sitrel-save-<machine>-<namespace>-<pid>-<start>-XXXXXX", the namespace
// as "<device>-<inode>" ("0-0" when it cannot be told).
std::string saveTempPattern(const std::string& folder);

// Clears what dead saves left in folder: their temporary files are removed,
// and each recovery copy whose file matches it is written back (or dropped
// when the file already holds its old or its whole new bytes). Files of
// saves still running, of another machine younger than a day, of other
// users, and copies that match no file are left alone. Never throws.
void clearInterruptedSaves(const std::string& folder);

// Called before a file is read: when an in-place save of it died, its old
// bytes go back first. A copy larger than maxBytes (the reader's own bound)
// is not read. Never throws; a copy that cannot be written back stays, and
// a file at path that holds part of its new bytes is told of.
void restoreInterruptedSave(const std::string& path, std::uintmax_t maxBytes);

// The part of restoreInterruptedSave that finds a copy in another folder
// (the file has a name there too) through the note of it in the data folder;
// the copy is written back through its own folder's name of the file, and
// where that name no longer leads to the file, or the copy's folder cannot
// be reached, the player is told which copy holds the old bytes. Never
// throws.
void restoreThroughEntry(const std::string& path, std::uintmax_t maxBytes);

// Where the notice about a copy that was left, or a file that may be
// half-written, goes (the program shows it in a box), once per copy and file
// in a run. Without a receiver the notice is dropped. Names quoted from
// folders, copies and notes are cleaned as text from outside.
using LeftoverNotice = void (*)(const std::string& text);
void setLeftoverNotice(LeftoverNotice receiver);

// While one lives, the notices raised on this thread come here instead of to
// the receiver, each time (not once per run): a caller that reads a file
// shows them itself before anything of the file ("Hämta system").
class LeftoverNoticeCatch {
public:
    LeftoverNoticeCatch();
    ~LeftoverNoticeCatch();
    LeftoverNoticeCatch(const LeftoverNoticeCatch&) = delete;
    LeftoverNoticeCatch& operator=(const LeftoverNoticeCatch&) = delete;

    // The notices in the order they came.
    const std::vector<std::string>& texts() const { return m_texts; }
    // The notices that say the file read may be half-written.
    const std::vector<std::string>& halfWritten() const { return m_halfWritten; }
    // Called by the copies' code.
    void add(const std::string& text, bool halfWritten);

private:
    LeftoverNoticeCatch* m_outer;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_halfWritten;
};

// The recovery copy of one in-place save.
class InPlaceRecovery {
public:
    InPlaceRecovery() = default;
    ~InPlaceRecovery() = default;
    InPlaceRecovery(const InPlaceRecovery&) = delete;
    InPlaceRecovery& operator=(const InPlaceRecovery&) = delete;

    // Keeps the old and the new bytes of the file `name` in folder (open as
    // fileFd, described by st), synced to the disk, before the file is
    // changed, and notes the copy in the data folder. Empty, or the reason of
    // the failure as the player reads it (then nothing is left behind).
    std::string keep(const std::string& folder, const std::string& name, int fileFd, const struct stat& st,
                     std::string_view oldBytes, std::string_view newBytes);
    // The new bytes are synced (or the old ones put back): the copy goes.
    void drop();

private:
    std::string m_folder;
    std::string m_path;
    std::string m_entry;  // where the data folder notes the copy, if it could
};

// Takes the write lock of an open file (an open-file-description lock, which
// another process, and another computer on a network folder that passes
// locks on, sees), waiting at most waitMs. False when another save holds it.
// While it waits, the wait hooks run (the window side keeps its windows
// painting); a step that answers true ends the wait without the lock.
bool lockForSave(int fd, int waitMs);

// What the window side does while a save waits for another save's lock:
// begin when the wait starts, step every ten milliseconds (true: the player
// asked to stop waiting), end when it is over (with whether the lock was
// taken). Without hooks the wait only sleeps.
struct SaveWaitHooks {
    void (*begin)() = nullptr;
    bool (*step)() = nullptr;
    void (*end)(bool locked) = nullptr;
};
void setSaveWaitHooks(const SaveWaitHooks& hooks);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);
// Makes a rename or removal in folder last (fsync of the folder).
void syncFolder(const std::string& folder);

// ---- test seam ----
// Who this machine is, whether one of its writers still runs, and which
// process namespace this process is in. A test stands in for a second
// machine or namespace, or a writer this machine cannot see. Start times are
// clock ticks since boot as read outside every time namespace, so that a
// copy of the program in a time namespace of its own names itself as others
// read it.
struct WriterCheck {
    std::string (*machine)();                           // 32 hex digits
    bool (*alive)(long pid, unsigned long long start);  // a writer of this machine and namespace
    std::string (*processNamespace)();                  // "<device>-<inode>", "0-0" when unknown
};
WriterCheck& writerCheck();
// How old a leftover of another machine must be before it is cleared.
inline constexpr long kForeignLeftoverSeconds = 24 * 3600;

}  // namespace sitrel::platform
