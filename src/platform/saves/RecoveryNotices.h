#pragma once
// What the player is told of recovery copies (platform/saves/RecoveryCopy.h):
// a save undone, a copy left, a file that may be half-written (its copy
// kept, out of reach, not trusted or gone), and the refusal of an in-place
// save whose copy may not be made. The texts go to the player through the
// notice hook (platform/saves/SaveHooks.h), once per copy and file in a run,
// or to a caller that catches them (LeftoverNoticeCatch). Names quoted from
// folders, copies and notes are cleaned as text from outside.

#include <string>
#include <vector>

namespace sitrel::platform {

// While one lives, the notices raised on this thread come here instead of to
// the player, each time (not once per run): a caller that reads a file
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

// The reason of an in-place save refused because its copy may not be made
// in the file's folder (the file itself may be writable): the folder named,
// and what the player can do.
inline std::string copyFolderNotWritable(const std::string& folder)
{
    return "Du får inte skapa filer i mappen " + folder +
           ", där filens återställningskopia läggs innan filen skrivs över. Spara i en annan mapp, eller skaffa rätt "
           "att skriva i mappen.";
}

// Tells the player that the copy `copy` in folder, of the file named file
// beside it, was left: it matches no file as it is now.
void tellLeft(const std::string& folder, const std::string& copy, const std::string& file);
// Tells the player that the copy of an older version, which names no file,
// was left where it lies.
void tellOlderLeft(const std::string& folder, const std::string& copy);
// Tells the player that the file opened as `file` is half-written and which
// copy (copyPath) holds its old bytes.
void tellHalfWritten(const std::string& file, const std::string& copyPath);
// Tells the player that the file opened as `file` may be half-written: a
// note says that a save of it kept its old bytes in a copy, in a folder that
// cannot be reached now (renamed, gone or not readable).
void tellUnreachable(const std::string& file, const std::string& folder, const std::string& copy);
// Tells the player that the file opened as `file` may be half-written: a
// note says that a save of it kept its old bytes in a copy that lies there
// but is not used as it was found (others may open it, or it has a second
// name). Saving the file again ends the note.
void tellUntrusted(const std::string& file, const std::string& folder, const std::string& copy);
// Tells the player that a save of the file was undone: the copy put its old
// bytes back (or found them there whole), so the save that was seen to start
// did not happen.
void tellRestored(const std::string& file, const std::string& copyPath);
// Tells the player that the file opened as `file` may be half-written: a
// note says that a save of it was killed, and the copy that held its old
// bytes is gone.
void tellCopyGone(const std::string& file, const std::string& folder, const std::string& copy);

}  // namespace sitrel::platform
