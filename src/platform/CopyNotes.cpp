#include "platform/CopyNotes.h"

#include "platform/DataFolder.h"
#include "platform/FileIo.h"
#include "platform/FilePath.h"
#include "platform/SaveFields.h"
#include "platform/WriterIdentity.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace sitrel::platform {

namespace {

using fields::bytesOfHex;
using fields::hexOf;
using fields::isHex;
using fields::takeChar;
using fields::takeMachine;
using fields::takeNumber;

constexpr std::string_view kNotePrefix = ".sitrel-copy-";
constexpr std::string_view kNoteMagic = "SITREL-COPY 1 ";
// The line holds a folder path of up to 4,096 bytes in hex and little more.
constexpr std::size_t kMaxNoteBytes = 3 * 4096;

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

// The data folder without its closing "/"; empty when there is none to name.
std::string dataFolder()
{
    std::string d = dataFolderPath();
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d.empty() || d[0] != '/' ? std::string() : d;
}

std::optional<CopyNote> parseNote(std::string_view s)
{
    if (s.size() > kMaxNoteBytes || s.empty() || s.back() != '\n' || s.substr(0, kNoteMagic.size()) != kNoteMagic)
        return std::nullopt;
    std::string_view l = s.substr(kNoteMagic.size(), s.size() - kNoteMagic.size() - 1);
    CopyNote e;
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
    const auto blank = l.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    auto folder = bytesOfHex(l.substr(0, blank));
    auto copy = bytesOfHex(l.substr(blank + 1));
    if (!folder || folder->empty() || (*folder)[0] != '/' || folder->size() > 4096 ||
        folder->find('\0') != std::string::npos)
        return std::nullopt;
    if (!copy || copy->size() > 255 || copy->rfind(kRecoveryPrefix, 0) != 0 || copy->find('/') != std::string::npos ||
        copy->find('\0') != std::string::npos)
        return std::nullopt;
    e.folder = std::move(*folder);
    e.copy = std::move(*copy);
    return e;
}

}  // namespace

FileKey keyOf(const struct stat& st, std::pair<long long, unsigned> birth)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(birth.first), birth.second};
}

bool isNoteName(const std::string& name) { return name.rfind(kNotePrefix, 0) == 0; }

std::string noteName(const FileKey& k)
{
    return std::string(kNotePrefix) + std::to_string(k.device) + "-" + std::to_string(k.inode) + "-" +
           std::to_string(k.birthSec) + "-" + std::to_string(k.birthNsec);
}

std::string notePathOf(const FileKey& key)
{
    const std::string data = dataFolder();
    return data.empty() ? std::string() : data + "/" + noteName(key);
}

std::optional<CopyNote> readNote(const std::string& path)
{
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

int writeNote(const FileKey& key, const std::string& folder, const std::string& copy, std::string& path,
              struct stat& written)
{
    const std::string data = dataFolder();
    if (data.empty())
        return ENOENT;
    const std::string line = std::string(kNoteMagic) + computerId() + " " + std::to_string(key.device) + " " +
                             std::to_string(key.inode) + " " + std::to_string(key.birthSec) + " " +
                             std::to_string(key.birthNsec) + " " + hexOf(folder) + " " + hexOf(copy) + "\n";
    std::string tmp = saveTempPattern(data);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return errno;
    // Its bytes are written with the plain write, like a copy's.
    SaveSystemCalls& calls = saveSystemCalls();
    int err = writeAll(fd, line);
    if (err == 0 && calls.fsync(fd) != 0)
        err = errno;
    if (err == 0 && ::fstat(fd, &written) != 0)
        err = errno;
    if (calls.close(fd) != 0 && err == 0)
        err = errno;
    const std::string note = data + "/" + noteName(key);
    if (err == 0 && calls.rename(tmp.c_str(), note.c_str()) != 0)
        err = errno;
    if (err != 0) {
        calls.unlink(tmp.c_str());
        return err;
    }
    syncFolder(data);
    path = note;
    return 0;
}

void forgetNote(const FileKey& key, const std::string& copyName)
{
    const std::string path = notePathOf(key);
    if (path.empty())
        return;
    if (const auto e = readNote(path); e && e->copy == copyName)
        removeNote(path, e->file);
}

}  // namespace sitrel::platform
