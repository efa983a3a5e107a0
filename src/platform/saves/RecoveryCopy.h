#pragma once
// The recovery copy of a save in place, how a file gets its old bytes back
// from it, and what the player is told: a file written in place never stays
// half-written without a word, and a copy is never written into any other
// file, whoever made it.
//
// A save over a file with a second hard link writes the file in place.
// Before the first byte changes, the old and the new bytes are kept in a
// recovery copy beside it under an unguessable name; the copy goes only
// once the new bytes are synced. The copy is bound to the one file and
// moment it was made for: the folder (device and inode), the file's name in
// it, the file's device, inode and birth time, and the bytes the file may
// hold while the write runs (each byte old or new), and names its writer
// (platform/saves/WriterIdentity.h). Its old bytes go back only into a file that
// matches all of that, once the copy's save is over (its writer is gone, or,
// for a writer this process cannot look up, the copy's own lock, which its
// save holds while the copy exists, is free: platform/saves/SaveLock.h) and no
// other save of the file runs; the player is told once that the save was
// undone (where the copy cannot be removed, its note remembers that the
// player was told). A copy that matches nothing is left where it is and the
// player is told which file it belongs to and how to end the notice. A copy
// of an older version (".sitrel-restore-<device>-<inode>") names no file: it
// is left too, and the player is told where it lies. The copy is also noted
// in the data folder (platform/saves/CopyNotes.h), so that a name of the file in
// another folder finds it.
//
// A copy is decided on as it was opened: a plain file of this user that only
// the user may open (a file others may write could hold their bytes; the
// program makes its copies 0600), with no other name but the temporary it was
// made as, of the writer it names (which a save killed between naming its
// copy and removing that temporary leaves), the very file its name showed (in
// a folder others may write, a name can be given to another file between two
// looks, and a second link can be another user's way in). A copy of any other
// mode or with any other second name is neither read, written back nor
// removed: it cannot be reached, and its note (platform/saves/CopyNotes.h) tells
// the file half-written where the note's hashes show neither its old nor its
// new bytes; the note stays until they do or the file is saved again. A copy
// is removed within its folder, and only while its name still leads to it:
// also the copy of a save that completed.
//
// Where the old bytes cannot go back now (the writer may still run, the
// copy's folder no longer leads to the file or cannot be reached, the file
// cannot be written), a file opened while part of it holds new bytes is told
// of: "Filen <name> kan vara ofullständigt sparad. ..."; so is one whose
// copy was deleted, as its note tells (once: the note goes). The notices
// and their texts are platform/saves/RecoveryNotices.h's; they come before
// the reader reads a byte of the file.

#include "platform/saves/DataFolder.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/SaveFields.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace sitrel::platform {

struct CopyNote;

// Copies are never larger than the largest file the program reads; a sweep
// knows no reader, so it takes this bound.
inline constexpr std::uintmax_t LargestRestorable = 64ull * 1024 * 1024;

// Whether a name in a folder is a recovery copy's.
bool isCopyName(const std::string& name);

// The copies of a file that are not used as they were found (others may
// open them, they have a second name), met by a save of the file. Where the
// player has been told of one before (its note says so), end() removes it
// once the save is done, while its name still leads to the player's own file
// looked at, with its note, while that still points at it. One the save
// itself told of stays for the player to look at: where the save put a note
// of its own in the place of its note (a save in place), end() writes its
// note back, so that the next save ends it.
class PassedCopies {
public:
    void end();
    // Called by the copies' code: the copy `name` in the folder open as
    // folderFd, and its note `noteName` in the data folder open as dataFd.
    void add(int folderFd, const std::string& name, const struct stat& copy, int dataFd, const std::string& noteName,
             const struct stat& note);
    void keepNoted(int dataFd, const std::string& noteName, const CopyNote& note);

private:
    struct Passed {
        FdGuard folder;
        std::string name;
        struct stat copy {};
        FdGuard data;
        std::string noteName;
        struct stat note {};
    };
    std::vector<Passed> m_passed;
    struct Kept {
        FdGuard data;
        std::string noteName;
        std::shared_ptr<const CopyNote> note;
    };
    std::vector<Kept> m_kept;
};

// Called before a file is read or saved, for the file `name` in the folder
// open as dirFd (which may be open as a path only; a reader walks the path
// as the save does, platform/saves/FileIo.h, walkPath, and reads the file
// within that folder), named folderPath, the file named shownAs in what the
// player is told: when an in-place save of it died, its old bytes go back
// first. A copy larger than maxBytes (the reader's own bound) is not read.
// Never throws; a copy that cannot be written back stays, and a file that
// holds part of its new bytes is told of. A save calls it once it holds the
// file's lock, so that a copy whose save still runs is waited for, never
// told of; it passes `passed`, where the copies it will end go in place of
// their notice (PassedCopies). A copy in another folder (the file has a name
// there too) is found through the note of it in the data folder (opened
// once for the call) and written back through its own folder's name of the
// file; where that name no longer leads to the file, or the copy's folder
// cannot be reached, the player is told which copy holds the old bytes.
void restoreInterruptedSaveAt(int dirFd, const std::string& folderPath, const std::string& name,
                              const std::string& shownAs, std::uintmax_t maxBytes, PassedCopies* passed = nullptr);

// What the sweep of a folder (platform/saves/LeftoverSweep.h) does with a
// copy it finds there (the folder open as dirFd, described by folder), and
// with a note it finds (in the folder open as noteDirFd): the copy written
// back into its file, removed when the file is whole, or left. dataFd is
// the data folder as the sweep opened it (below 0: none), where the notes of
// the copies lie. Never throw.
void sweepCopy(int dirFd, const struct stat& folder, const std::string& folderPath, const std::string& copyName,
               int dataFd);
void sweepNote(const CopyNote& note, int noteDirFd, const std::string& noteName, int dataFd);
// The sweep's look at a temporary of a writer that is gone (the folder open
// as dirFd, described by folder): one that holds a whole copy its save
// noted but never named (killed before the name, so not a byte of the file
// changed) goes with its note, where that note points at no copy in this
// folder; whether it was one.
bool sweepUnnamedCopy(int dirFd, const struct stat& folder, const std::string& tempName, int dataFd);

// The recovery copy of one in-place save.
class InPlaceRecovery {
public:
    InPlaceRecovery() = default;
    ~InPlaceRecovery() = default;
    InPlaceRecovery(const InPlaceRecovery&) = delete;
    InPlaceRecovery& operator=(const InPlaceRecovery&) = delete;

    // Reads size old bytes of the file from offset at into out: empty, or
    // why they cannot be read, as the player reads it.
    using OldBytesRead = std::function<std::string(char* out, std::size_t size, std::uintmax_t at)>;
    // Keeps the old and the new bytes of the file `name` (open as fileFd,
    // described by st; its st_size old bytes read through readOld a piece at
    // a time as the copy is written) in the folder open as folderFd (which
    // may be open as a path only) and named folder (absolute, without links)
    // in the note, synced to the disk, before the file is changed: the note
    // in the data folder first, then the copy's name. Empty, or the reason
    // of the failure as the player reads it (then nothing is left behind).
    std::string keep(int folderFd, const std::string& folder, const std::string& name, int fileFd,
                     const struct stat& st, const OldBytesRead& readOld, std::string_view newBytes);
    // A write of the new bytes failed: the copy's old bytes go back over the
    // file open as fileFd, cut to their size and synced (the plain calls);
    // whether they are whole on the disk again.
    bool putOldBack(int fileFd) const;
    // The new bytes are synced (or the old ones put back): the copy and its
    // note go, each only while its name still leads to what this save made.
    void drop();

private:
    FdGuard m_folderFd;  // the folder the copy was made in
    std::string m_copyName;
    struct stat m_copy {};
    FdGuard m_copyLock;            // holds the copy's lock while it exists (and reads it back)
    std::size_t m_headerSize = 0;  // the copy's first line, before the old bytes
    std::size_t m_oldSize = 0;
    DataFolderLook m_data;   // the data folder as this save opened it
    std::string m_noteName;  // the note of the copy there, if it could be written
    struct stat m_note {};
};

}  // namespace sitrel::platform
