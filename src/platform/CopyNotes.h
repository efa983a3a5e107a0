#pragma once
// The notes of recovery copies in the data folder: a file with names in two
// folders finds its copy whichever name opens it.
//
// An in-place save notes its copy (platform/RecoveryCopy.h) in the data
// folder under the file's device, inode and birth time:
// ".sitrel-copy-<device>-<inode>-<sec>-<nsec>", one line "SITREL-COPY 1
// <computer> <device> <inode> <sec> <nsec> <folder> <copy>" (folder and copy
// name in hex). A note only points: whether the copy is written back is
// decided by the copy's own checks, in its folder. A note is followed only
// when it is a plain file of this user with no other name (a data folder may
// be shared, and a second link may be another user's way in) and names this
// computer; it is removed only while its name still leads to the note read
// or written. Where the note cannot be written (the data folder missing or
// full) and the file has a name in another folder, the in-place save is
// refused before a byte changes (kNoNoteReason).

#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace sitrel::platform {

// The reason of an in-place save refused because its copy cannot be noted in
// the data folder while the file has a name in another folder (the system's
// reason follows).
inline constexpr const char* kNoNoteReason =
    "Filen har ett namn även i en annan mapp, och programmets datamapp kan inte ta emot anteckningen om var filens "
    "återställningskopia ligger.";

// A file as its notes name it, whichever name it has.
struct FileKey {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long birthSec = 0;
    unsigned long long birthNsec = 0;
    bool operator==(const FileKey&) const = default;
};
FileKey keyOf(const struct stat& st, std::pair<long long, unsigned> birth);

struct CopyNote {
    std::string computer;
    FileKey key;
    std::string folder;   // absolute
    std::string copy;     // the copy's name in it
    struct stat file {};  // the note's own file, as it was read or written
};

// Whether a name in a folder is a note's.
bool isNoteName(const std::string& name);
// The name of the note of the file with this key.
std::string noteName(const FileKey& key);
// Where the note of the file with this key lies; empty when there is no data
// folder to name.
std::string notePathOf(const FileKey& key);

// The note at path when it may be followed; none otherwise.
std::optional<CopyNote> readNote(const std::string& path);

// Notes where the copy of the file lies, the way a save writes (a synced
// temporary renamed over the note): 0, with the note's path and its file in
// `written`; or the errno of the failure where the data folder is missing or
// cannot be written.
int writeNote(const FileKey& key, const std::string& folder, const std::string& copy, std::string& path,
              struct stat& written);

// Removes the note at path while its name still leads to `was`.
void removeNote(const std::string& path, const struct stat& was);

// The copy has been used: its note, when it still points at it, goes.
void forgetNote(const FileKey& key, const std::string& copyName);

}  // namespace sitrel::platform
