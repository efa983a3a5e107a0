#include "platform/saves/CopyNotes.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/WriterIdentity.h"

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

constexpr std::string_view NotePrefix = ".sitrel-copy-";
constexpr std::string_view NoteMagic = "SITREL-COPY 2 ";
constexpr std::string_view NoteMagicForm1 = "SITREL-COPY 1 ";
// Ends the line of a note whose restore the player has been told of.
constexpr std::string_view ToldMark = " told";
// The line holds a folder path of up to 4,096 bytes and two names of up to
// 255 in hex, and little more.
constexpr std::size_t MaxNoteBytes = 3 * 4096;
constexpr std::size_t HashDigits = 64;

// This computer across boots (/etc/machine-id), or this boot where it has
// none: a note of a computer that shares the data folder points at folders
// as that computer sees them, so it is not followed here.
const std::string& computerId()
{
    static const std::string id = [] {
        std::string out;
        FdGuard f(::open("/etc/machine-id", O_RDONLY | O_CLOEXEC));
        char buffer[64];
        const ssize_t n = f.get() < 0 ? -1 : ::read(f.get(), buffer, sizeof buffer);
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
    if (s.size() < HashDigits || !std::all_of(s.begin(), s.begin() + HashDigits, isHex))
        return std::nullopt;
    std::string h(s.substr(0, HashDigits));
    s.remove_prefix(HashDigits);
    return h;
}

std::optional<CopyNote> parseNote(std::string_view s)
{
    const bool form1 = s.substr(0, NoteMagicForm1.size()) == NoteMagicForm1;
    if (s.size() > MaxNoteBytes || s.empty() || s.back() != '\n' ||
        (!form1 && s.substr(0, NoteMagic.size()) != NoteMagic))
        return std::nullopt;
    std::string_view l = s.substr(NoteMagic.size(), s.size() - NoteMagic.size() - 1);
    CopyNote e;
    if (l.size() >= ToldMark.size() && l.substr(l.size() - ToldMark.size()) == ToldMark) {
        e.told = true;
        l.remove_suffix(ToldMark.size());
    }
    auto computer = takeMachine(l);
    if (!computer || !takeChar(l, ' '))
        return std::nullopt;
    e.computer = std::move(*computer);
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
        e.saved = SavedBytes{*oldSize, std::move(*oldHash), *newSize, std::move(*newHash)};
    }
    // The hex fields, blank between two.
    std::vector<std::string> parts;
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
    if (!isPlainName(copy) || copy.rfind(RecoveryPrefix, 0) != 0)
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

// The line of a note, in the form it was read in (or the present one).
std::string lineOf(const CopyNote& e)
{
    std::string line = std::string(e.saved ? NoteMagic : NoteMagicForm1) + e.computer;
    for (const unsigned long long v : {e.key.device, e.key.inode, e.key.birthSec, e.key.birthNsec})
        line += " " + std::to_string(v);
    if (e.saved)
        line += " " + std::to_string(e.saved->oldSize) + " " + e.saved->oldHash + " " +
                std::to_string(e.saved->newSize) + " " + e.saved->newHash;
    line += " " + hexOf(e.folder) + " " + hexOf(e.copy);
    if (e.saved)
        line += " " + hexOf(e.name);
    return line + (e.told ? std::string(ToldMark) : std::string()) + "\n";
}

// Writes the note's line the way a save writes (a temporary renamed over the
// note, synced unless only a kill need be survived) into the data folder
// open as dir: 0, with the note's file in `written`; or the errno of the
// failure.
int writeLine(int dir, const CopyNote& e, struct stat& written, bool synced = true)
{
    std::string tmp = saveTempName();
    const int fd = createUniqueAt(dir, tmp);
    if (fd < 0)
        return errno;
    // Its bytes are written with the plain write, like a copy's.
    SaveSystemCalls& calls = saveSystemCalls();
    int err = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (err == 0)
        err = writeAll(fd, lineOf(e));
    if (err == 0 && synced && calls.fsync(fd) != 0)
        err = errno;
    struct stat made {};
    if (err == 0 && ::fstat(fd, &made) != 0)
        err = errno;
    if (calls.close(fd) != 0 && err == 0)
        err = errno;
    const std::string name = noteName(e.key);
    if (err == 0 && calls.renameat(dir, tmp.c_str(), dir, name.c_str()) != 0)
        err = errno;
    if (err != 0) {
        calls.unlinkat(dir, tmp.c_str(), 0);
        return err;
    }
    if (synced)
        syncFolderFd(dir);
    written = made;
    return 0;
}

// The note of the file with this key in the data folder open as dataFd when
// it points at the copy copyName.
std::optional<CopyNote> noteOfCopy(int dataFd, const FileKey& key, const std::string& copyName)
{
    if (dataFd < 0)
        return std::nullopt;
    std::optional<CopyNote> e = readNote(dataFd, noteName(key));
    if (!e || e->copy != copyName)
        return std::nullopt;
    return e;
}

// The note of this computer that the copy `copy` in folder is of the file
// with this key (in the previous form, until more is set).
CopyNote noteOf(const FileKey& key, const std::string& folder, const std::string& copy)
{
    CopyNote e;
    e.computer = computerId();
    e.key = key;
    e.folder = folder;
    e.copy = copy;
    return e;
}

// The errno of a note that the data folder cannot take: missing, or not
// the player's alone.
int noFolder(const DataFolderLook& data) { return data.trust == DataFolderTrust::Missing ? data.error : EACCES; }

}  // namespace

FileKey keyOf(const struct stat& st, std::pair<long long, unsigned> birth)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(birth.first), birth.second};
}

bool isNoteName(const std::string& name) { return name.rfind(NotePrefix, 0) == 0; }

std::string noteName(const FileKey& k)
{
    return std::string(NotePrefix) + std::to_string(k.device) + "-" + std::to_string(k.inode) + "-" +
           std::to_string(k.birthSec) + "-" + std::to_string(k.birthNsec);
}

std::optional<CopyNote> readNote(int dirFd, const std::string& name)
{
    if (dirFd < 0)
        return std::nullopt;
    FdGuard f(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !isOwnOnlyFile(st) ||
        static_cast<std::uintmax_t>(st.st_size) > MaxNoteBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (!readAt(f.get(), bytes.data(), bytes.size(), 0))
        return std::nullopt;
    std::optional<CopyNote> e = parseNote(bytes);
    if (!e || e->computer != computerId())
        return std::nullopt;
    e->file = st;
    return e;
}

void removeNote(int dirFd, const std::string& name, const struct stat& was)
{
    if (dirFd >= 0 && removeIfSame(dirFd, name, was))
        syncFolderFd(dirFd);
}

std::string hashOf(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::string(HashDigits, '0');  // matches no file: it is then told of as half-written
    return hexOf(std::string_view(reinterpret_cast<const char*>(digest), length));
}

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

HashPass::HashPass() : m_context(EVP_MD_CTX_new())
{
    m_failed = !m_context || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_context), EVP_sha256(), nullptr) != 1;
}

HashPass::~HashPass() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_context)); }

void HashPass::add(std::string_view bytes)
{
    if (!m_failed && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_context), bytes.data(), bytes.size()) != 1)
        m_failed = true;
}

std::string HashPass::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_context), digest, &length) != 1)
        return std::string(HashDigits, '0');  // matches no file: it is then told of as half-written
    return hexOf(std::string_view(reinterpret_cast<const char*>(digest), length));
}

int writeNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
              const std::string& name, std::string_view oldBytes, std::string_view newBytes, struct stat& written)
{
    return writeNote(data, key, folder, copy, name,
                     SavedBytes{oldBytes.size(), hashOf(oldBytes), newBytes.size(), hashOf(newBytes)}, written);
}

int writeNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
              const std::string& name, const SavedBytes& saved, struct stat& written)
{
    if (data.opened.get() < 0)
        return noFolder(data);
    CopyNote e = noteOf(key, folder, copy);
    e.name = name;
    e.saved = saved;
    return writeLine(data.opened.get(), e, written);
}

int writeIntentNote(const DataFolderLook& data, const FileKey& key, const std::string& folder, const std::string& copy,
                    struct stat& written)
{
    if (data.opened.get() < 0)
        return noFolder(data);
    return writeLine(data.opened.get(), noteOf(key, folder, copy), written, false);
}

void forgetNote(int dataFd, const FileKey& key, const std::string& copyName)
{
    if (const auto e = noteOfCopy(dataFd, key, copyName))
        removeNote(dataFd, noteName(key), e->file);
}

bool toldOf(int dataFd, const FileKey& key, const std::string& copyName)
{
    const auto e = noteOfCopy(dataFd, key, copyName);
    return e && e->told;
}

int writeNoteAgain(int dataFd, const CopyNote& note)
{
    struct stat file {};
    return dataFd < 0 ? ENOENT : writeLine(dataFd, note, file);
}

void rememberTold(int dataFd, const FileKey& key, const std::string& copyName)
{
    std::optional<CopyNote> e = noteOfCopy(dataFd, key, copyName);
    if (!e || e->told)
        return;
    e->told = true;
    struct stat file {};
    (void)writeLine(dataFd, *e, file);
}

}  // namespace sitrel::platform
