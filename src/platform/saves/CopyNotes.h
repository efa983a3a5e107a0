#pragma once
// The notes of recovery copies in the data folder: a file with names in two
// folders finds its copy whichever name opens it.
//
// An in-place save notes its copy (platform/saves/RecoveryCopy.h) in the data
// folder under the file's device, inode and birth time:
// ".sitrel-copy-<device>-<inode>-<sec>-<nsec>", one line "SITREL-COPY 2
// <computer> <device> <inode> <sec> <nsec> <old size> <old hash> <new size>
// <new hash> <folder> <copy> <name>" (the hashes SHA-256 of the old and the
// new bytes, folder, copy name and the file's name beside the copy in hex).
// A note only points: whether the copy is written back is decided by the
// copy's own checks, in its folder. What it says of the bytes tells a whole
// file (old or new) from a half-written one where the copy cannot be looked
// at (its folder out of reach, or the copy deleted). The previous form,
// "SITREL-COPY 1 <computer> <device> <inode> <sec> <nsec> <folder> <copy>",
// is still read; it says nothing of the bytes (a save writes it first, as
// the note of a copy it is about to make: writeIntentNote). A note whose
// save was undone and told of while its copy could not be removed (its
// folder read-only), or whose copy is not used and was told of, ends in
// " told", so that the player is told once, not at every start. A
// note is followed only when
// it is a plain file of this user that only the user may open, with no other
// name (a data folder may be shared, and a second link may be another user's
// way in), and names this computer; it is removed only while its name still
// leads to the note read or written. Where the note cannot be written (the data folder missing or
// full) and the file has a name in another folder, the in-place save is
// refused before a byte changes (NoNoteReason).

#include "platform/saves/DataFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace sitrel::platform {

// The reason of an in-place save refused because its copy cannot be noted in
// the data folder while the file has a name in another folder (the system's
// reason follows).
inline constexpr const char* NoNoteReason =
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

// The sizes and SHA-256 hashes (64 lower-case hex digits) of a save's old
// and new bytes.
struct SavedBytes {
    std::uintmax_t oldSize = 0;
    std::string oldHash;
    std::uintmax_t newSize = 0;
    std::string newHash;
};

struct CopyNote {
    std::string computer;
    FileKey key;
    std::string folder;               // absolute
    std::string copy;                 // the copy's name in it
    std::string name;                 // the file's name beside the copy; empty in the previous form
    std::optional<SavedBytes> saved;  // none in the previous form
    bool told = false;                // the restore it leads to has been told of
    struct stat file {};              // the note's own file, as it was read or written
};

// Whether a name in a folder is a note's.
bool isNoteName(const std::string& name);
// The name of the note of the file with this key in the data folder.
std::string noteName(const FileKey& key);

// The note `name` in the folder open as dirFd (the data folder as the saves
// opened it, platform/saves/DataFolder.h, savesDataFolder; or a folder the
// sweep looks at) when it may be followed; none otherwise.
std::optional<CopyNote> readNote(int dirFd, const std::string& name);

// Notes in the data folder (as the saves opened it, every step within it)
// where the copy of the file `name` in folder lies and what its old and new
// bytes are, the way a save writes (a synced temporary renamed over the
// note): 0, with the note's file in `written`; or the errno of the failure
// where the data folder is missing or cannot be written (EACCES where it is
// not the player's alone).
int writeNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
              const std::string& name, std::string_view oldBytes, std::string_view newBytes, struct stat& written);
// The same with the sizes and hashes already taken (as a save takes them
// while it writes its copy, in one pass over the bytes).
int writeNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
              const std::string& name, const SavedBytes& saved, struct stat& written);
// Notes where the copy of the file will lie before its save makes it, in
// the previous form, which says nothing of the bytes (written over by the
// whole note before the copy gets its name): a save killed while it writes
// its copy leaves its temporary where the data folder leads to it. Not
// synced: a killed process loses nothing its writes gave the system.
int writeIntentNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
                    struct stat& written);

// What the open file holds by what its note says of the bytes: all of its
// old bytes, all of its new ones, neither (half-written, or changed since),
// or unknown (a note of the previous form, or a file that cannot be read).
enum class NotedBytes { Old, New, Neither, Unknown };
NotedBytes notedBytesOf(const CopyNote& note, int fd);

// SHA-256 of the bytes as 64 lower-case hex digits.
std::string hashOf(std::string_view bytes);
// The same taken piece by piece, as the bytes pass.
class HashPass {
public:
    HashPass();
    ~HashPass();
    HashPass(const HashPass&) = delete;
    HashPass& operator=(const HashPass&) = delete;
    void add(std::string_view bytes);
    // The hash of all the bytes added (64 zeros, which match no file, where
    // the hashing failed).
    std::string hex();

private:
    void* m_context;
    bool m_failed = false;
};

// Removes the note `name` in the folder open as dirFd while its name still
// leads to `was`.
void removeNote(int dirFd, const std::string& name, const struct stat& was);

// In the data folder open as dataFd (none where it is below 0): the copy
// has been used, and its note, when it still points at it, goes.
void forgetNote(int dataFd, const FileKey& key, const std::string& copyName);
// Whether the note of the file, pointing at the copy, says that the player
// has been told of it (its restore, or that the copy is not used); and the
// note so marked (a copy that could not be removed, whose note stays; a
// copy not used, which a save of the file then ends).
bool toldOf(int dataFd, const FileKey& key, const std::string& copyName);
void rememberTold(int dataFd, const FileKey& key, const std::string& copyName);
// Writes a note as it was read back into the data folder open as dataFd
// (where a save of its file put a note of its own in its place and removed
// it): 0, or the errno of the failure.
int writeNoteAgain(int dataFd, const CopyNote& note);

}  // namespace sitrel::platform
