#include "platform/saves/BoundedRead.h"

#include "platform/saves/RecoveryCopy.h"
#include "platform/text/CodePage.h"
#include "platform/text/CombiningMarks.h"
#include "platform/text/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sitrel::platform {

namespace {

std::string tooLargeReason(std::uintmax_t maxBytes)
{
    return "Filen är större än " + std::to_string(maxBytes) + " byte.";
}

// The file at path opened for reading as a save walks its path (no link of
// another user's followed: ForeignLinkReason), after a save over it in place
// that died half-way is undone; the file opened is the one the walk led to,
// in the folder it held. A link put under the name after the walk is looked
// at as the walk would have.
FdGuard openWalked(const std::string& path, std::uintmax_t maxBytes)
{
    for (int attempt = 0;; ++attempt) {
        WalkedPath w;
        try {
            w = walkPath(path);
        } catch (const WalkRefused& refused) {
            throw FileReadError(path, refused.reason);
        }
        restoreInterruptedSaveAt(w.folder.get(), w.folderPath, w.name, path, maxBytes);
        // Not blocking: a named pipe must not hang the reader; it is refused
        // by the caller.
        FdGuard f(::openat(w.folder.get(), w.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (f.get() >= 0)
            return f;
        if (errno != ELOOP || attempt == 8)
            throw FileReadError(path, systemReason(errno));
    }
}

// A plain file of at most maxBytes, opened for reading; its size.
FdGuard openBounded(const std::string& path, std::uintmax_t maxBytes, std::uintmax_t& size)
{
    FdGuard f = openWalked(path, maxBytes);
    struct stat st {};
    if (::fstat(f.get(), &st) != 0)
        throw FileReadError(path, systemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw FileReadError(path, "Det är ingen vanlig fil.");
    size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes)
        throw FileReadError(path, tooLargeReason(maxBytes));
    return f;
}

// Reads at most `most` bytes of the file to out (fewer only at its end):
// how many. The size may change while the file is read: the limit holds
// for what is read (`read` so far), too.
std::size_t readPieceOf(int fd, char* out, std::size_t most, std::uintmax_t& read, std::uintmax_t maxBytes,
                        const std::string& path)
{
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = ::read(fd, out + got, most - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileReadError(path, systemReason(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    read += got;
    if (read > maxBytes)
        throw FileReadError(path, tooLargeReason(maxBytes));
    return got;
}

// The bytes of a plain file of at most maxBytes.
std::string readBoundedBytes(const std::string& path, std::uintmax_t maxBytes)
{
    std::uintmax_t size = 0;
    const FdGuard f = openBounded(path, maxBytes, size);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::uintmax_t read = 0;
    char buffer[65536];
    while (const std::size_t n = readPieceOf(f.get(), buffer, sizeof buffer, read, maxBytes, path))
        bytes.append(buffer, n);
    return bytes;
}

// Counts the lines and their characters before any line is made, so that a
// file of millions of short lines or one endless line costs one pass.
void checkLineLimits(std::string_view text, const ReadLimits& limits, const std::string& path)
{
    if (limits.maxLines == SIZE_MAX && limits.maxLineChars == SIZE_MAX && limits.maxCombiningRun == SIZE_MAX &&
        limits.maxChars == SIZE_MAX)
        return;
    const bool marks = limits.maxCombiningRun != SIZE_MAX;
    std::size_t lines = 0;
    std::size_t chars = 0;
    std::size_t allChars = 0;
    CombiningRun run;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size && lines < limits.keepLines;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            chars = 0;
            run.reset();
            i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
            if (lines > limits.maxLines)
                throw FileReadError(path, "Filen har fler än " + std::to_string(limits.maxLines) + " rader.");
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        const bool starts = (byte & 0xC0) != 0x80;
        if (starts && ++chars > limits.maxLineChars)
            throw FileReadError(path, "Rad " + std::to_string(lines + 1) + " är längre än " +
                                          std::to_string(limits.maxLineChars) + " tecken.");
        if (starts && ++allChars > limits.maxChars)
            throw FileReadError(path, "Filen har fler än " + std::to_string(limits.maxChars) + " tecken.");
        if (marks && starts) {
            // An ASCII byte is its own character: no decoding for it.
            std::size_t at = i;
            if (run.add(byte < 0x80 ? char32_t(byte) : nextUtf8(text, at)) > limits.maxCombiningRun)
                throw FileReadError(path, "Rad " + std::to_string(lines + 1) + " har ett tecken med fler än " +
                                              std::to_string(limits.maxCombiningRun) + " kombinerande tecken.");
        }
        ++i;
        // The last line has no line end; it counts once it has a character.
        if (i == size && lines + 1 > limits.maxLines)
            throw FileReadError(path, "Filen har fler än " + std::to_string(limits.maxLines) + " rader.");
    }
}

}  // namespace

std::string readFileBytes(const std::string& path, std::uintmax_t maxBytes) { return readBoundedBytes(path, maxBytes); }

std::vector<std::string> textLinesOfBytes(std::string_view bytes, const ReadLimits& limits, const std::string& path)
{
    if (bytes.size() > limits.maxBytes)
        throw FileReadError(path, tooLargeReason(limits.maxBytes));
    const std::string text = decodeTextBytes(bytes);
    checkLineLimits(text, limits, path);
    return splitLines(text, limits.keepLines);
}

bool linesFit(const std::vector<std::string>& lines, const ReadLimits& limits)
{
    if (lines.size() > limits.maxLines)
        return false;
    std::uintmax_t bytes = 0;
    std::size_t allChars = 0;
    for (const std::string& l : lines) {
        std::size_t chars = 0;
        for (const char c : l)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        if (chars > limits.maxLineChars)
            return false;
        allChars += chars;
        bytes += chars + 2;
        if (bytes > limits.maxBytes || allChars > limits.maxChars)
            return false;
    }
    return true;
}

std::vector<std::string> readTextLines(const std::string& path, const ReadLimits& limits)
{
    return textLinesOfBytes(readBoundedBytes(path, limits.maxBytes), limits, path);
}

TextLineReader::TextLineReader(const std::string& path, std::uintmax_t maxBytes) : m_path(path), m_maxBytes(maxBytes)
{
    std::uintmax_t& size = m_fileSize;
    m_file = openBounded(path, maxBytes, size);
    // The first piece tells a byte-order mark; a file that has one is read
    // whole and converted.
    readPiece();
    const std::string_view b(m_text);
    if ((b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") ||
        (b.size() >= 2 && (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF"))) {
        m_text.reserve(static_cast<std::size_t>(size));
        while (readPiece()) {
        }
        take(std::move(m_text));
    }
}

TextLineReader TextLineReader::fromBytes(std::string bytes)
{
    TextLineReader r;
    r.take(std::move(bytes));
    return r;
}

void TextLineReader::take(std::string bytes)
{
    const std::string_view b(bytes);
    const bool bom = (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") ||
                     (b.size() >= 2 && (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF"));
    if (bom) {
        // Rare: such a file is converted whole; a code-page file line by line.
        m_text = decodeTextBytes(b);
        m_codePage = false;
    } else {
        m_text = std::move(bytes);
        m_codePage = true;
    }
    m_pos = 0;
}

bool TextLineReader::readPiece()
{
    if (m_file.get() < 0)
        return false;
    // What was handed out goes first: the room holds the line being read
    // and the piece after it.
    m_text.erase(0, m_pos);
    m_pos = 0;
    const std::size_t before = m_text.size();
    if (before + PieceBytes > m_text.capacity()) {
        // A line longer than a piece takes room for the rest of the file at
        // once (and the read that finds its end), instead of room grown and
        // copied again piece by piece.
        const std::uintmax_t rest = m_fileSize > m_bytesRead ? m_fileSize - m_bytesRead : 0;
        m_text.reserve(before + PieceBytes + (before > PieceBytes ? static_cast<std::size_t>(rest) : 0));
    }
    // Read into room of its own that stays in the cache, then appended: the
    // text's new room is written once, not cleared first.
    if (!m_piece)
        m_piece.reset(new char[PieceBytes]);
    std::size_t got = 0;
    try {
        got = readPieceOf(m_file.get(), m_piece.get(), PieceBytes, m_bytesRead, m_maxBytes, m_path);
    } catch (...) {
        m_file = FdGuard();
        throw;
    }
    m_text.append(m_piece.get(), got);
    if (got < PieceBytes)
        m_file = FdGuard();  // the file's end
    return got > 0;
}

bool TextLineReader::next(std::string_view& line)
{
    // The line's end is looked for in what is read; where it is not there
    // (or a CR ends what is read, and an LF may follow), the next piece is
    // read and the look goes on where it stopped.
    std::size_t i = m_pos;
    bool high = false;
    for (;;) {
        const std::size_t size = m_text.size();
        const char* data = m_text.data();
        while (i < size && data[i] != '\r' && data[i] != '\n') {
            high |= static_cast<unsigned char>(data[i]) >= 0x80;
            ++i;
        }
        if ((i < size && !(data[i] == '\r' && i + 1 == size)) || m_file.get() < 0)
            break;
        const std::size_t handedOut = m_pos;  // goes from the front as the piece is read
        readPiece();
        i -= handedOut;
    }
    const std::size_t size = m_text.size();
    if (m_pos >= size)
        return false;
    const char* data = m_text.data();
    const std::string_view raw(data + m_pos, i - m_pos);
    m_lineEnded = i < size;
    if (i < size)
        i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
    m_pos = i;
    ++m_lineNumber;
    if (m_codePage && high) {
        m_decoded = decodeCp1252(raw);
        line = m_decoded;
    } else {
        line = raw;
    }
    return true;
}

}  // namespace sitrel::platform
