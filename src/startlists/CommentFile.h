#pragma once
// The comment window's files: the note itself (*.kom, its lines as they
// stand) and the remembered font "inst.kmo" in the data folder (six lines:
// name, size in points, then "Fet"/"ejFet", "Kursiv"/"ejKursiv",
// "Understruken"/"ejUnderstruken", "Genomstruken"/"ejGenomstruken"). No Qt.

#include "platform/saves/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* KommentarInstNamn = "inst.kmo";

struct CommentFont {
    std::string name = "Arial";
    int32_t points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const CommentFont&) const = default;
};

// What the font dialog offers; a size read from the file is kept inside.
inline constexpr int32_t CommentMinPoints = 6;
inline constexpr int32_t CommentMaxPoints = 72;
inline constexpr int32_t CommentFallbackPoints = 10;  // after a read that did not complete
inline constexpr std::size_t CommentMaxNameChars = 63;

// Larger files are refused: the settings as damaged, a note as no note.
inline constexpr std::uintmax_t CommentSettingsMaxBytes = 4096;
// A note is what its memo holds and shows without stalling: up to 1 MiB in
// at most 10,000 lines of at most 10,000 characters. (A memo of a million
// empty lines takes seconds to fill, one unbroken line of a million
// characters minutes; 10,000 lines or a 10,000-character line, well under
// a second.) No character may carry more than MaxCombiningRun combining
// marks (thousands on one letter take seconds too). "Spara" keeps to the
// same bounds, so a saved note loads (a mark has no code-page form: it is
// saved as "?").
inline constexpr std::uintmax_t CommentNoteMaxBytes = 1u << 20;
inline constexpr std::size_t CommentNoteMaxLines = 10000;
inline constexpr std::size_t CommentNoteMaxLineChars = 10000;
inline constexpr platform::ReadLimits CommentNoteReadLimits{CommentNoteMaxBytes, SIZE_MAX, CommentNoteMaxLines,
                                                            CommentNoteMaxLineChars, platform::MaxCombiningRun};
inline constexpr const char* MsgCommentNoteTooLarge =
    "Kommentaren kan inte sparas. Den får ha högst 10000 rader med högst 10000 tecken och vara högst 1 MB.";
// A paste or drop that would take the note beyond its bounds is refused.
inline constexpr const char* MsgCommentPasteTooLarge =
    "Texten får inte plats i kommentaren. Den får ha högst 10000 rader med högst 10000 tecken och vara högst 1 MB, "
    "och inget tecken får bära fler än 30 kombinerande tecken.";

std::vector<std::string> commentSettingsLines(const CommentFont& font);

struct CommentSettingsRead {
    CommentFont font;
    bool ok = false;  // all six lines were read
};

// Reads the bytes over the current font: line 1 the name, line 2 the size,
// then the style is cleared and each of lines 3..6 switches its style on
// when it holds the "on" word. A missing line or a size that is no whole
// number ends the read there with the size 10; what was read before stays.
CommentSettingsRead readCommentSettings(std::string_view bytes, const CommentFont& current);

// The settings file of the folder, when it exists; found is false without
// one (the font stays). An unreadable or oversized file reads as a failure.
struct CommentSettingsLoad {
    bool found = false;
    CommentSettingsRead settings;
};
CommentSettingsLoad loadCommentSettings(const std::string& folder, const CommentFont& current);

// Reads a note (throws platform::FileReadError, also for a file beyond the
// note's bounds; nothing is read then).
std::vector<std::string> readCommentNote(const std::string& path);

// Whether the lines, written as a note, stay within the note's bounds.
bool commentNoteFits(const std::vector<std::string>& lines);

}  // namespace sitrel
