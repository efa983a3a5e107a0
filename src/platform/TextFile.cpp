#include "platform/TextFile.h"

#include "platform/SaveLeftovers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemReason.h"

namespace sitrel::platform {

namespace {

// Code points of the bytes 0x80..0x9F; the five undefined bytes map to the
// C1 control of the same number so that they survive a round trip.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at i and advances i; a malformed sequence
// gives U+FFFD and consumes one byte.
char32_t nextUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + len > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

int cp1252ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHighTable[k] == cp)
            return 0x80 + k;
    return -1;
}

std::string utf8Validated(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        appendUtf8(out, nextUtf8(bytes, i));
    return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        char32_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            u = kReplacement;
        appendUtf8(out, u);
    }
    if (i < bytes.size())  // an odd byte at the end
        appendUtf8(out, kReplacement);
    return out;
}

std::string errnoText(int err) { return systemReason(err); }

SaveSystemCalls g_saveCalls{&::write, &::fsync, &::close, &::rename};

// Closes a descriptor on every way out unless released.
struct FdGuard {
    int fd;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes all bytes through the seam; a write that stops without an error
// counts as an input/output error rather than looping for ever.
int writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = g_saveCalls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a save through path really writes: symbolic links are followed
// to the end, even one that points to a file not yet made.
std::string resolveLinks(const std::string& path)
{
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat ls {};
        if (::lstat(p.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode))
            return p;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0)
            throw FileSaveError(path, errnoText(errno));
        link.resize(static_cast<std::size_t>(n));
        p = (!link.empty() && link[0] == '/') ? link : folderOf(p) + "/" + link;
    }
    throw FileSaveError(path, errnoText(ELOOP));
}

// A file with more than one name: written in place, so that every name keeps
// seeing the same file. That cannot be atomic, so the old bytes are first
// kept in a recovery copy beside it (synced), which goes once the new bytes
// are synced: a save killed half-way is undone at the next open of the file
// or the next save in the folder. The new size is reserved before the first
// byte changes, and a failed write puts the old bytes back at once.
void writeInPlace(const std::string& path, const std::string& target, const std::string& bytes)
{
    FdGuard f{::open(target.c_str(), O_RDWR | O_CLOEXEC)};
    if (f.fd < 0)
        throw FileSaveError(path, errnoText(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        throw FileSaveError(path, errnoText(errno));
    std::string old(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < old.size()) {
        const ssize_t n = ::pread(f.fd, old.data() + got, old.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileSaveError(path, errnoText(n < 0 ? errno : EIO));
        got += static_cast<std::size_t>(n);
    }
    if (bytes.size() > old.size()) {
        const int rc = ::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
        if (rc != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
            throw FileSaveError(path, errnoText(errno));
    }
    InPlaceRecovery recovery;
    if (const int err = recovery.keep(folderOf(target), st, old); err != 0)
        throw FileSaveError(path, errnoText(err));
    int err = 0;
    if (::lseek(f.fd, 0, SEEK_SET) != 0)
        err = errno;
    if (err == 0)
        err = writeAll(f.fd, bytes);
    if (err == 0 && ::ftruncate(f.fd, static_cast<off_t>(bytes.size())) != 0)
        err = errno;
    if (err == 0 && g_saveCalls.fsync(f.fd) != 0)
        err = errno;
    if (err != 0) {
        // The old bytes go back with the plain calls; the seam stands for the
        // faults of the new text's write.
        std::size_t put = 0;
        while (put < old.size()) {
            const ssize_t n = ::pwrite(f.fd, old.data() + put, old.size() - put, static_cast<off_t>(put));
            if (n <= 0 && errno != EINTR)
                break;
            if (n > 0)
                put += static_cast<std::size_t>(n);
        }
        // The copy stays unless the old bytes are whole on the disk again.
        if (put == old.size() && ::ftruncate(f.fd, static_cast<off_t>(old.size())) == 0 && ::fsync(f.fd) == 0)
            recovery.drop();
        throw FileSaveError(path, errnoText(err));
    }
    recovery.drop();
    const int fd = f.fd;
    f.fd = -1;
    if (g_saveCalls.close(fd) != 0)
        throw FileSaveError(path, errnoText(errno));
}

// Writes the bytes to a temporary file beside the target and renames it
// over the target.
void writeBytesSafely(const std::string& path, const std::string& bytes)
{
    const std::string target = resolveLinks(path);
    const std::string folder = folderOf(target);
    // What saves that died here left goes first (a half-written file gets
    // its old bytes back before anything else reads or replaces it).
    clearInterruptedSaves(folder);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            throw FileSaveError(path, "Det är ingen vanlig fil.");
        // A file without any write permission is protected by whoever set it
        // so, and the superuser is held to that too.
        if ((st.st_mode & 0222) == 0)
            throw FileSaveError(path, errnoText(EACCES));
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileSaveError(path, errnoText(errno));
    }
    if (exists && st.st_nlink > 1) {
        writeInPlace(path, target, bytes);
        return;
    }

    std::string tmp = saveTempPattern(folder);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throw FileSaveError(path, errnoText(errno));

    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw FileSaveError(path, errnoText(err));
    };

    // A replaced file keeps its permissions and, where the user may set it,
    // its owner; a new one gets the usual ones.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)::fchown(fd, st.st_uid, st.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    if (const int err = writeAll(fd, bytes); err != 0)
        fail(err);
    if (g_saveCalls.fsync(fd) != 0)
        fail(errno);
    if (g_saveCalls.close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throw FileSaveError(path, errnoText(err));
    }
    if (g_saveCalls.rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throw FileSaveError(path, errnoText(err));
    }
    syncFolder(folder);
}

std::string tooLargeReason(std::uintmax_t maxBytes)
{
    return "Filen är större än " + std::to_string(maxBytes) + " byte.";
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

FileSaveError::FileSaveError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte sparas. " + reason), path_(path)
{}

FileReadError::FileReadError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte läsas. " + reason), path_(path)
{}

std::string decodeCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            appendUtf8(out, kHighTable[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string encodeCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = cp1252ByteOf(nextUtf8(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string decodeTextBytes(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return utf8Validated(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return utf16ToUtf8(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return utf16ToUtf8(bytes.substr(2), true);
    return decodeCp1252(bytes);
}

std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size() && lines.size() < maxLines)
        lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// The bytes of a plain file of at most maxBytes.
std::string readBoundedBytes(const std::string& path, std::uintmax_t maxBytes)
{
    // A save over this file in place that died half-way is undone first.
    restoreInterruptedSave(path);
    // Not blocking: a named pipe must not hang the reader; it is refused below.
    FdGuard f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0)
        throw FileReadError(path, errnoText(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        throw FileReadError(path, errnoText(errno));
    if (!S_ISREG(st.st_mode))
        throw FileReadError(path, "Det är ingen vanlig fil.");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw FileReadError(path, tooLargeReason(maxBytes));
    // The size may change while the file is read: the limit holds for what
    // is read, too.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileReadError(path, errnoText(errno));
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw FileReadError(path, tooLargeReason(maxBytes));
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

namespace {

// Counts the lines and their characters before any line is made, so that a
// file of millions of short lines or one endless line costs one pass.
void checkLineLimits(std::string_view text, const ReadLimits& limits, const std::string& path)
{
    if (limits.maxLines == SIZE_MAX && limits.maxLineChars == SIZE_MAX)
        return;
    std::size_t lines = 0;
    std::size_t chars = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size && lines < limits.keepLines;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            chars = 0;
            i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
            if (lines > limits.maxLines)
                throw FileReadError(path, "Filen har fler än " + std::to_string(limits.maxLines) + " rader.");
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++chars > limits.maxLineChars)
            throw FileReadError(path, "Rad " + std::to_string(lines + 1) + " är längre än " +
                                          std::to_string(limits.maxLineChars) + " tecken.");
        ++i;
        // The last line has no line end; it counts once it has a character.
        if (i == size && lines + 1 > limits.maxLines)
            throw FileReadError(path, "Filen har fler än " + std::to_string(limits.maxLines) + " rader.");
    }
}

}  // namespace

std::vector<std::string> textLinesOfBytes(std::string_view bytes, const ReadLimits& limits, const std::string& path)
{
    if (bytes.size() > limits.maxBytes)
        throw FileReadError(path, tooLargeReason(limits.maxBytes));
    const std::string text = decodeTextBytes(bytes);
    checkLineLimits(text, limits, path);
    return splitLines(text, limits.keepLines);
}

std::vector<std::string> readTextLines(const std::string& path, const ReadLimits& limits)
{
    return textLinesOfBytes(readBoundedBytes(path, limits.maxBytes), limits, path);
}

TextLineReader::TextLineReader(const std::string& path, std::uintmax_t maxBytes)
{
    take(readBoundedBytes(path, maxBytes));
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
        text_ = decodeTextBytes(b);
        codePage_ = false;
    } else {
        text_ = std::move(bytes);
        codePage_ = true;
    }
}

bool TextLineReader::next(std::string_view& line)
{
    const std::size_t size = text_.size();
    if (pos_ >= size)
        return false;
    const char* data = text_.data();
    std::size_t i = pos_;
    bool high = false;
    while (i < size && data[i] != '\r' && data[i] != '\n') {
        high |= static_cast<unsigned char>(data[i]) >= 0x80;
        ++i;
    }
    const std::string_view raw(data + pos_, i - pos_);
    if (i < size)
        i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
    pos_ = i;
    ++lineNumber_;
    if (codePage_ && high) {
        decoded_ = decodeCp1252(raw);
        line = decoded_;
    } else {
        line = raw;
    }
    return true;
}

std::string boundedOutsideText(std::string_view utf8, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (chars == maxChars) {
            out += "\u2026";
            break;
        }
        const char32_t cp = nextUtf8(utf8, i);
        // Bidi embeddings, overrides, isolates and marks would let the text
        // reorder what stands around it in the box: they go like controls.
        const bool bidi = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
                          cp == 0x200F;
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 || bidi;
        appendUtf8(out, control ? U' ' : cp);
        ++chars;
    }
    return out;
}

SaveSystemCalls& saveSystemCalls() { return g_saveCalls; }

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        bytes += encodeCp1252(line);
        bytes += "\r\n";
    }
    writeBytesSafely(path, bytes);
}

void writeTextFile(const std::string& path, std::string_view utf8Text)
{
    writeBytesSafely(path, encodeCp1252(utf8Text));
}

std::optional<double> parseDecimal(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    text = text.substr(b, e - b);

    // [sign] digits [sep [digits]] | [sign] sep digits, then [e|E [sign] digits]
    std::string normal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        normal += text[i++];
        ++digits;
    }
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        normal += '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            normal += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            normal += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int64_t> parseInteger(std::string_view text, int64_t min, int64_t max)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Past 2^63 the magnitude stays just above it: no int64_t bound lets it through.
    constexpr uint64_t kCap = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        if (magnitude > kCap / 10)
            magnitude = kCap + 1;
        else
            magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (magnitude > kCap || (!negative && magnitude == kCap))
        return std::nullopt;
    const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::string cutToChars(std::string_view utf8, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A byte that is not a continuation byte (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return std::string(utf8.substr(0, i));
            ++chars;
        }
    }
    return std::string(utf8);
}

std::string toSystemText(std::string_view utf8, std::size_t maxChars)
{
    return cutToChars(decodeCp1252(encodeCp1252(utf8)), maxChars);
}

}  // namespace sitrel::platform
