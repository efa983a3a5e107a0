#pragma once
// Text files as the system keeps them: code page 1252 with CR LF line ends.
// Inside the program every text is UTF-8; this is the one place that
// converts.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace sitrel::platform {

// An error whose text is carried whole with its length: a text quoted from a
// file may hold a NUL byte, at which what() would end. Show text(), not what().
class TextError : public std::runtime_error {
public:
    explicit TextError(std::string text) : std::runtime_error(text), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A file could not be written. The text is "Filen <path> kunde inte sparas."
// followed by the system's reason.
class FileSaveError : public TextError {
public:
    FileSaveError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file could not be opened or read, or is larger than its format allows.
// The text is "Filen <path> kunde inte läsas." followed by the reason.
class FileReadError : public TextError {
public:
    FileReadError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Appends the UTF-8 form of one code point (1 to 4 bytes).
void appendUtf8(std::string& out, char32_t cp);

// Code page 1252 bytes to UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 ... U+009D.
std::string decodeCp1252(std::string_view bytes);

// UTF-8 to code page 1252; a character without a code-page form (and a
// malformed UTF-8 sequence) becomes "?".
std::string encodeCp1252(std::string_view utf8);

// The bytes of a text file as UTF-8: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE (and is dropped); without one the bytes are code
// page 1252.
std::string decodeTextBytes(std::string_view bytes);

// Splits at CR, LF or CR LF. A line end at the very end starts no further
// line, so "a\r\nb\r\n" gives two lines and "" gives none. Only the first
// maxLines lines are kept; the rest of the text is not looked at.
std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines = SIZE_MAX);

// How much of a file its format allows: a larger file is refused before it
// is read whole, and only the lines the reader uses are kept. A reader that
// keeps every line (into a memo) also bounds their number and length: a
// file with more lines, or a line longer than maxLineChars characters among
// those kept, is refused before a single line is made.
struct ReadLimits {
    std::uintmax_t maxBytes;
    std::size_t keepLines = SIZE_MAX;
    std::size_t maxLines = SIZE_MAX;
    std::size_t maxLineChars = SIZE_MAX;
};

// Reads a text file as UTF-8 lines. A file larger than limits.maxBytes, one
// beyond the line limits, or one that is no plain file, is refused with the
// reason: "Filen är större än <n> byte.", "Filen har fler än <n> rader.",
// "Rad <k> är längre än <n> tecken.". Throws FileReadError. An in-place save
// of the file that died half-way is undone first (SaveLeftovers.h).
std::vector<std::string> readTextLines(const std::string& path, const ReadLimits& limits);

// The lines of bytes already read, by the rules of readTextLines; path only
// names the file in the error.
std::vector<std::string> textLinesOfBytes(std::string_view bytes, const ReadLimits& limits, const std::string& path);

// Hands out the lines of a text file one at a time, by the rules of
// readTextLines (size limit, plain files only, byte-order mark, otherwise
// code page 1252, a line ends at CR, LF or CR LF, a line end at the very end
// starts no further line), without a string per line: a file of millions of
// lines costs its bytes once. Throws FileReadError from the constructor.
class TextLineReader {
public:
    TextLineReader(const std::string& path, std::uintmax_t maxBytes);
    // The lines of bytes already read (tests and fuzz targets).
    static TextLineReader fromBytes(std::string bytes);

    // The next line as UTF-8, valid until the next call; false at the end.
    bool next(std::string_view& line);
    // The number (1-based) of the line last handed out; 0 before the first.
    std::size_t lineNumber() const { return lineNumber_; }

private:
    TextLineReader() = default;
    void take(std::string bytes);

    std::string text_;      // raw code-page bytes, or UTF-8 after a byte-order mark
    bool codePage_ = true;  // lines are decoded one at a time
    std::size_t pos_ = 0;
    std::size_t lineNumber_ = 0;
    std::string decoded_;  // the last line with bytes above 127, decoded
};

// Text from outside (a file, a page, a server) as it may be shown in a box or
// a label: control characters become blanks, malformed UTF-8 becomes U+FFFD,
// and a text longer than maxChars characters is cut there and ends in "…".
inline constexpr std::size_t kOutsideTextChars = 200;
std::string boundedOutsideText(std::string_view utf8, std::size_t maxChars = kOutsideTextChars);

// Writes the lines, each followed by CR LF, in code page 1252. The text goes
// to a temporary file beside the target, which is then renamed over it, so
// a failed write leaves the old file as it was. Throws FileSaveError.
//
// What the player set on the file is respected: a read-only file is refused;
// through a symbolic link the file it points to is written (beside itself);
// permissions (and, where allowed, the owner) stay. A file with a second hard
// link cannot be replaced by a rename without splitting the names apart, so
// it is written in place: its old bytes are kept in a recovery copy beside it
// until the new ones are synced, space is reserved first, and a failed write
// puts the old bytes back. What an earlier save that died in this folder left
// (platform/SaveLeftovers.h) is cleared first.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// Writes UTF-8 text as it stands (no line ends added) in code page 1252,
// the same safe way.
void writeTextFile(const std::string& path, std::string_view utf8Text);

// A decimal number as a user or a file writes it: decimal comma or point,
// an optional sign and exponent ("12,5", "-0.25", "1,5e3", "2E-2");
// surrounding blanks are allowed. Empty text, thousands separators, two
// separators, and values beyond the range of double give no value.
std::optional<double> parseDecimal(std::string_view text);

// ---- test seam ----
// The system calls of the writer, so that tests can make each of them fail.
struct SaveSystemCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
SaveSystemCalls& saveSystemCalls();
// The name prefix of the writer's temporary files.
inline constexpr std::string_view kSaveTempPrefix = ".sitrel-save-";
// A whole number as the system's edits and files hold one: blanks (spaces)
// before it, an optional sign, then ASCII digits up to the very end of the
// text. Empty text, a sign alone, any other character (a blank after the
// digits too) and a value outside [min, max] give no value.
std::optional<int64_t> parseInteger(std::string_view text, int64_t min = std::numeric_limits<int32_t>::min(),
                                    int64_t max = std::numeric_limits<int32_t>::max());

// The first n characters (code points) of a UTF-8 text.
std::string cutToChars(std::string_view utf8, std::size_t n);

// A text as the system stores it: in the code page (a character without a
// form there becomes "?") and at most maxChars characters long.
std::string toSystemText(std::string_view utf8, std::size_t maxChars);

}  // namespace sitrel::platform
