#pragma once
// Reading a file no larger than its format allows: the bytes, the lines as
// UTF-8, or the lines one at a time. Every read first undoes an in-place
// save of the file that died half-way (platform/saves/RecoveryCopy.h), so a file
// is read one way everywhere.

#include "platform/saves/FileIo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

// How much of a file its format allows: a larger file is refused before it
// is read whole, and only the lines the reader uses are kept. A reader that
// keeps every line (into a memo) also bounds their number and length, and
// how many characters may join one base character (platform/text/CombiningMarks.h),
// and how many characters all the lines may hold together (line ends not
// counted): a file with more lines, a line longer than maxLineChars
// characters, a longer run of joining characters, or more characters, among
// those kept, is refused before a single line is made.
struct ReadLimits {
    std::uintmax_t maxBytes;
    std::size_t keepLines = SIZE_MAX;
    std::size_t maxLines = SIZE_MAX;
    std::size_t maxLineChars = SIZE_MAX;
    std::size_t maxCombiningRun = SIZE_MAX;
    std::size_t maxChars = SIZE_MAX;
};

// The bytes of a plain file of at most maxBytes, as they stand. A larger
// file, or one that is no plain file, is refused with the reason ("Filen är
// större än <n> byte.", "Det är ingen vanlig fil."). Throws FileReadError.
std::string readFileBytes(const std::string& path, std::uintmax_t maxBytes);

// Reads a text file as UTF-8 lines. A file larger than limits.maxBytes, one
// beyond the line limits, or one that is no plain file, is refused with the
// reason: "Filen är större än <n> byte.", "Filen har fler än <n> rader.",
// "Rad <k> är längre än <n> tecken.", "Rad <k> har ett tecken med fler än
// <n> kombinerande tecken.", "Filen har fler än <n> tecken.". Throws
// FileReadError.
std::vector<std::string> readTextLines(const std::string& path, const ReadLimits& limits);

// The lines of bytes already read, by the rules of readTextLines; path only
// names the file in the error.
std::vector<std::string> textLinesOfBytes(std::string_view bytes, const ReadLimits& limits, const std::string& path);

// Whether lines, written as the writer writes them (code page 1252, one byte
// a character, CR LF after each line), stay within the limits. A code-page
// file holds no combining mark, so the bound on marks cannot be passed.
bool linesFit(const std::vector<std::string>& lines, const ReadLimits& limits);

// Hands out the lines of a text file one at a time, by the rules of
// readTextLines (size limit, plain files only, byte-order mark, otherwise
// code page 1252, a line ends at CR, LF or CR LF, a line end at the very end
// starts no further line), without a string per line. A code-page file is
// read a piece at a time as its lines are asked for, so a file of millions
// of lines costs its bytes once and a reader that stops at the first line
// (a file that is no system) reads no more than the first piece; a file
// with a byte-order mark is read and converted whole. The constructor throws
// FileReadError (no file, no plain file, larger than maxBytes), and so does
// next() where the rest of the file cannot be read or has grown past
// maxBytes.
class TextLineReader {
public:
    // The bytes read at a time (tests place lines across its edges).
    static constexpr std::size_t PieceBytes = std::size_t{1} << 18;

    TextLineReader(const std::string& path, std::uintmax_t maxBytes);
    // The lines of bytes already read (tests and fuzz targets).
    static TextLineReader fromBytes(std::string bytes);

    // The next line as UTF-8, valid until the next call; false at the end.
    bool next(std::string_view& line);
    // The number (1-based) of the line last handed out; 0 before the first.
    std::size_t lineNumber() const { return m_lineNumber; }
    // Whether the line last handed out ended with a line end: only a file's
    // last line can end without one.
    bool lineEnded() const { return m_lineEnded; }

private:
    TextLineReader() = default;
    void take(std::string bytes);
    // Reads the next piece of the file after what is not yet handed out;
    // false at the file's end (the file is closed then).
    bool readPiece();

    FdGuard m_file;  // open while the file has bytes not yet read
    std::string m_path;
    std::uintmax_t m_maxBytes = 0;
    std::uintmax_t m_fileSize = 0;  // as it was opened
    std::uintmax_t m_bytesRead = 0;
    std::string m_text;      // raw code-page bytes not yet handed out, or UTF-8 after a byte-order mark
    bool m_codePage = true;  // lines are decoded one at a time
    std::size_t m_pos = 0;
    std::size_t m_lineNumber = 0;
    bool m_lineEnded = false;
    std::string m_decoded;            // the last line with bytes above 127, decoded
    std::unique_ptr<char[]> m_piece;  // where a piece is read
};

}  // namespace sitrel::platform
