/*
 * Keeps one-line notes in the data folder, each tying a file's identity to a copy of it, with the
 * sizes and SHA-256 hashes of its old and new bytes. writeNote builds the line and renames it into
 * place under a name made from the file's key, so a file has at most one note under that name.
 * readNote accepts a note only if it parses and comes from this computer. notedBytesOf then tells
 * which of the two contents a file holds, and forgetNote drops the note of a given copy.
 */
#include "platform/CopyNotes.h"

#include "platform/DataFolder.h"
#include "platform/FileIo.h"
#include "platform/FilePath.h"
#include "platform/SaveFields.h"
#include "platform/WriterIdentity.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace sitrel::platform {

namespace {

using fields::bytesOfHex;
using fields::hexOf;
using fields::isHex;
using fields::takeChar;
using fields::takeMachine;
using fields::takeNumber;

constexpr std::string_view kNotePrefix = ".sitrel-copy-";
constexpr std::string_view kNoteMagic = "SITREL-COPY 2 ";
// The older form has neither the saved sizes and hashes nor the file's name. Both magics must stay
// equally long, since parseNote cuts either one off by the length of kNoteMagic.
constexpr std::string_view kNoteMagicForm1 = "SITREL-COPY 1 ";
// The line holds a folder path of up to 4,096 bytes and two names of up to
// 255 in hex, and little more.
constexpr std::size_t kMaxNoteBytes = 3 * 4096;
// SHA-256 gives 32 bytes, two hex digits each.
constexpr std::size_t kHashDigits = 64;

// This computer across boots (/etc/machine-id), or this boot where it has
// none: a note of a computer that shares the data folder points at folders
// as that computer sees them, so it is not followed here.
const std::string& computerId()
{
    // Worked out once per process, on the first call.
    static const std::string id = [] {
        std::string out;
        FdGuard f(::open("/etc/machine-id", O_RDONLY | O_CLOEXEC));
        char buffer[64];
        const ssize_t n = f.get() < 0 ? -1 : ::read(f.get(), buffer, sizeof buffer);
        // A failed open or read leaves n at -1 and the loop unrun; fewer than 32 digits count as
        // no id.
        for (ssize_t i = 0; i < n && out.size() < 32 && isHex(buffer[i]); ++i)
            out += buffer[i];
        return out.size() == 32 ? out : bootId();
    }();
    return id;
}

// A name in a folder as a note may name it: one whole name, nothing more.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name != "." && name != "..";
}

std::optional<std::string> takeHash(std::string_view& s)
{
    // The length is tested first, as the range given to all_of would otherwise run past the end.
    if (s.size() < kHashDigits || !std::all_of(s.begin(), s.begin() + kHashDigits, isHex))
        return std::nullopt;
    std::string h(s.substr(0, kHashDigits));
    s.remove_prefix(kHashDigits);
    return h;
}

std::optional<CopyNote> parseNote(std::string_view s)
{
    const bool form1 = s.substr(0, kNoteMagicForm1.size()) == kNoteMagicForm1;
    // The closing newline is required, so a line cut short is refused.
    if (s.size() > kMaxNoteBytes || s.empty() || s.back() != '\n' ||
        (!form1 && s.substr(0, kNoteMagic.size()) != kNoteMagic))
        return std::nullopt;
    // The magic ends in a blank and the text in a newline, so s is longer than the magic and this
    // length cannot wrap below zero.
    std::string_view l = s.substr(kNoteMagic.size(), s.size() - kNoteMagic.size() - 1);
    CopyNote e;
    auto computer = takeMachine(l);
    if (!computer || !takeChar(l, ' '))
        return std::nullopt;
    e.computer = std::move(*computer);
    // The same order as writeNote puts them in, each number followed by one blank.
    for (unsigned long long* v : {&e.key.device, &e.key.inode, &e.key.birthSec, &e.key.birthNsec}) {
        const auto got = takeNumber<unsigned long long>(l);
        if (!got || !takeChar(l, ' '))
            return std::nullopt;
        *v = *got;
    }
    if (!form1) {
        SavedBytes b;
        const auto oldSize = takeNumber<std::uintmax_t>(l);
        if (!oldSize || !takeChar(l, ' '))
            return std::nullopt;
        auto oldHash = takeHash(l);
        if (!oldHash || !takeChar(l, ' '))
            return std::nullopt;
        const auto newSize = takeNumber<std::uintmax_t>(l);
        if (!newSize || !takeChar(l, ' '))
            return std::nullopt;
        auto newHash = takeHash(l);
        if (!newHash || !takeChar(l, ' '))
            return std::nullopt;
        // Notes of the older form leave this empty, and notedBytesOf answers Unknown for them.
        e.saved = SavedBytes{*oldSize, std::move(*oldHash), *newSize, std::move(*newHash)};
    }
    // The hex fields, blank between two.
    std::vector<std::string> parts;
    // A blank must follow each field but the last: with three fields, counts 3 and 2 need one and
    // count 1 must have none, so a fourth field is refused.
    for (std::size_t count = form1 ? 2 : 3; count > 0; --count) {
        const auto blank = l.find(' ');
        if ((count > 1) != (blank != std::string_view::npos))
            return std::nullopt;
        auto bytes = bytesOfHex(l.substr(0, blank));
        if (!bytes)
            return std::nullopt;
        parts.push_back(std::move(*bytes));
        l.remove_prefix(count > 1 ? blank + 1 : l.size());
    }
    const std::string& folder = parts[0];
    const std::string& copy = parts[1];
    if (folder.empty() || folder[0] != '/' || folder.size() > 4096 || folder.find('\0') != std::string::npos)
        return std::nullopt;
    // Only a name starting with kRecoveryPrefix is taken as a copy.
    if (!isPlainName(copy) || copy.rfind(kRecoveryPrefix, 0) != 0)
        return std::nullopt;
    if (!form1 && !isPlainName(parts[2]))
        return std::nullopt;
    e.folder = folder;
    e.copy = copy;
    if (!form1)
        e.name = parts[2];
    return e;
}

// SHA-256 of what the descriptor holds from its start, size bytes; none
// where it cannot be read.
std::optional<std::string> hashOfFile(int fd, std::uintmax_t size)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::vector<char> chunk(1 << 16);
    // The last piece may be shorter: 70,000 bytes are read as 65,536 and 4,464. Size 0 skips the
    // loop and gives the hash of empty input.
    for (std::uintmax_t at = 0; at < size; at += chunk.size()) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uintmax_t>(chunk.size(), size - at));
        if (!readAt(fd, chunk.data(), len, static_cast<off_t>(at)) ||
            EVP_DigestUpdate(ctx.get(), chunk.data(), len) != 1)
            return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return std::nullopt;
    return hexOf(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace

// The birth time tells a file from a later one that was given the same inode number.
FileKey keyOf(const struct stat& st, std::pair<long long, unsigned> birth)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(birth.first), birth.second};
}

bool isNoteName(const std::string& name) { return name.rfind(kNotePrefix, 0) == 0; }

// Device 2049, inode 77 and birth 1700000000 s 5 ns give ".sitrel-copy-2049-77-1700000000-5".
std::string noteName(const FileKey& k)
{
    return std::string(kNotePrefix) + std::to_string(k.device) + "-" + std::to_string(k.inode) + "-" +
           std::to_string(k.birthSec) + "-" + std::to_string(k.birthNsec);
}

// Empty when there is no data folder; callers must test for that.
std::string notePathOf(const FileKey& key)
{
    const std::string data = absoluteDataFolder();
    return data.empty() ? std::string() : data + "/" + noteName(key);
}

std::optional<CopyNote> readNote(const std::string& path)
{
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a pipe.
    // The checks below use the descriptor, so they concern the very file that is read.
    FdGuard f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !isOwnOnlyFile(st) ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxNoteBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (!readAt(f.get(), bytes.data(), bytes.size(), 0))
        return std::nullopt;
    std::optional<CopyNote> e = parseNote(bytes);
    if (!e || e->computer != computerId())
        return std::nullopt;
    // Kept so that removeNote can name the exact file that was read.
    e->file = st;
    return e;
}

void removeNote(const std::string& path, const struct stat& was)
{
    const std::string folder = folderOf(path);
    FdGuard d(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        removeIfSame(d.get(), fileNameOf(path), was);
    syncFolder(folder);
}

std::string hashOf(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::string(kHashDigits, '0');  // matches no file: it is then told of as half-written
    return hexOf(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// Sizes are compared first to spare the hashing: with 100 old and 120 new bytes, a file of 110 is
// Neither without being read. New is tested before Old, so a save that changed nothing counts as
// New.
NotedBytes notedBytesOf(const CopyNote& note, int fd)
{
    struct stat st {};
    if (!note.saved || ::fstat(fd, &st) != 0)
        return NotedBytes::Unknown;
    const SavedBytes& b = *note.saved;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size != b.oldSize && size != b.newSize)
        return NotedBytes::Neither;
    const std::optional<std::string> hash = hashOfFile(fd, size);
    if (!hash)
        return NotedBytes::Unknown;
    if (size == b.newSize && *hash == b.newHash)
        return NotedBytes::New;
    if (size == b.oldSize && *hash == b.oldHash)
        return NotedBytes::Old;
    return NotedBytes::Neither;
}

// Returns 0 or an errno value. The path is set only on success, while written may already be
// filled when a later step fails.
int writeNote(const FileKey& key, const std::string& folder, const std::string& copy, const std::string& name,
              std::string_view oldBytes, std::string_view newBytes, std::string& path, struct stat& written)
{
    const std::string data = absoluteDataFolder();
    if (data.empty())
        return ENOENT;
    // Must match the order parseNote reads. Hex keeps blanks and newlines in the folder and names
    // from splitting the line.
    const std::string line = std::string(kNoteMagic) + computerId() + " " + std::to_string(key.device) + " " +
                             std::to_string(key.inode) + " " + std::to_string(key.birthSec) + " " +
                             std::to_string(key.birthNsec) + " " + std::to_string(oldBytes.size()) + " " +
                             hashOf(oldBytes) + " " + std::to_string(newBytes.size()) + " " + hashOf(newBytes) + " " +
                             hexOf(folder) + " " + hexOf(copy) + " " + hexOf(name) + "\n";
    // The temporary file lies in the data folder itself, because rename cannot cross file systems.
    std::string tmp = saveTempPattern(data);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return errno;
    // Its bytes are written with the plain write, like a copy's.
    SaveSystemCalls& calls = saveSystemCalls();
    int err = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (err == 0)
        err = writeAll(fd, line);
    // Flushed before the rename, so that after a crash the note's name does not stand for bytes
    // that never reached the disk.
    if (err == 0 && calls.fsync(fd) != 0)
        err = errno;
    if (err == 0 && ::fstat(fd, &written) != 0)
        err = errno;
    // Closed even after an error, and the first error is the one kept.
    if (calls.close(fd) != 0 && err == 0)
        err = errno;
    const std::string note = data + "/" + noteName(key);
    // Replaces an earlier note for the same key in one step; on failure that earlier note remains
    // and only the temporary file is removed.
    if (err == 0 && calls.rename(tmp.c_str(), note.c_str()) != 0)
        err = errno;
    if (err != 0) {
        calls.unlink(tmp.c_str());
        return err;
    }
    // Makes the new directory entry itself last through a crash.
    syncFolder(data);
    path = note;
    return 0;
}

void forgetNote(const FileKey& key, const std::string& copyName)
{
    const std::string path = notePathOf(key);
    if (path.empty())
        return;
    // The note may by now belong to a newer copy of the same file; then it stays.
    if (const auto e = readNote(path); e && e->copy == copyName)
        removeNote(path, e->file);
}

}  // namespace sitrel::platform
