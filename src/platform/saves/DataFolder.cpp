#include "platform/saves/DataFolder.h"

#include "platform/saves/FileIo.h"
#include "platform/saves/SaveHooks.h"
#include "platform/text/CodePage.h"
#include "platform/text/FilePath.h"
#include "platform/text/SystemReason.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sitrel::platform {

namespace {

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

}  // namespace

std::string dataFolderPath()
{
    if (const char* local = nonEmptyEnv("LOCALAPPDATA"))
        return withSlash(local) + "Sitrel/V5/";
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
        return withSlash(xdg) + "Sitrel/V5/";
    const char* home = nonEmptyEnv("HOME");
    return withSlash(home ? home : "") + ".local/share/Sitrel/V5/";
}

std::string absoluteDataFolder()
{
    std::string d = dataFolderPath();
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d.empty() || d[0] != '/' ? std::string() : d;
}

bool isPlayersAlone(const struct stat& folder) { return folder.st_uid == ::geteuid() && !othersMayWrite(folder); }

DataFolderLook lookAtDataFolder()
{
    const std::string data = absoluteDataFolder();
    if (data.empty())
        return {};
    // The folders above are walked by "..", each looked at through the seam
    // (where a test stands in another owner); named as the real path does.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(data.c_str(), nullptr), &std::free);
    SaveSystemCalls& calls = saveSystemCalls();
    FdGuard at(::open(data.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!real || at.get() < 0 || calls.fstatat(at.get(), "", &st, AT_EMPTY_PATH) != 0 || !S_ISDIR(st.st_mode))
        return {};
    if (!isPlayersOrRoots(st))
        return {DataFolderTrust::OtherOwner, data};
    if (othersMayWrite(st))
        return {DataFolderTrust::OthersMayWrite, data};
    struct stat home {};
    const char* homeVar = std::getenv("HOME");
    const bool haveHome = homeVar && *homeVar && ::stat(homeVar, &home) == 0;
    std::string path = real.get();
    for (int depth = 0; depth < 4096; ++depth) {
        if (haveHome && st.st_dev == home.st_dev && st.st_ino == home.st_ino)
            break;  // the home checked, and what is above it is the machine's
        FdGuard up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (up.get() < 0 || calls.fstatat(up.get(), "", &above, AT_EMPTY_PATH) != 0)
            break;
        if (above.st_dev == st.st_dev && above.st_ino == st.st_ino)
            break;  // the root
        path = folderOf(path);
        // A sticky folder keeps others from moving what is not theirs.
        if (!isPlayersOrRoots(above))
            return {DataFolderTrust::AboveOtherOwner, path};
        if (othersMayWrite(above) && (above.st_mode & S_ISVTX) == 0)
            return {DataFolderTrust::AboveOthersMayWrite, path};
        at = std::move(up);
        st = above;
    }
    return {DataFolderTrust::Alone, data};
}

bool dataFolderOpenToOthers()
{
    const DataFolderTrust t = lookAtDataFolder().trust;
    return t != DataFolderTrust::Alone && t != DataFolderTrust::Missing;
}

std::string dataFolderOpenReason()
{
    switch (lookAtDataFolder().trust) {
    case DataFolderTrust::OthersMayWrite:
        return DataFolderOpenReason;
    case DataFolderTrust::OtherOwner:
        return DataFolderOwnerReason;
    case DataFolderTrust::AboveOthersMayWrite:
        return DataFolderAboveOpenReason;
    case DataFolderTrust::AboveOtherOwner:
        return DataFolderAboveOwnerReason;
    case DataFolderTrust::Alone:
    case DataFolderTrust::Missing:
        break;
    }
    return {};
}

std::string savesDataFolder()
{
    const DataFolderLook look = lookAtDataFolder();
    if (look.trust == DataFolderTrust::Alone || look.trust == DataFolderTrust::Missing)
        return absoluteDataFolder();  // the player's alone, or not there (which the saves find)
    static std::atomic<bool> told{false};
    if (told.exchange(true) || !saveHooks().notice)
        return {};
    const std::string data = boundedOutsideText(absoluteDataFolder(), 4096);
    const std::string folder = boundedOutsideText(look.folder, 4096);
    const std::string notUsed =
        "så programmet lägger inga anteckningar om återställningskopior och inga spärrar för sparande där.";
    std::string text;
    switch (look.trust) {
    case DataFolderTrust::OthersMayWrite:
        text = "Andra användare får skriva i programmets datamapp " + data + ", " + notUsed +
               " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.";
        break;
    case DataFolderTrust::OtherOwner:
        text = "Programmets datamapp " + data + " tillhör en annan användare, " + notUsed +
               " Gör dig till mappens ägare, eller ta bort den så att programmet gör en ny, så används den som "
               "vanligt igen.";
        break;
    case DataFolderTrust::AboveOthersMayWrite:
        text = "Andra användare får skriva i mappen " + folder + " ovanför programmets datamapp " + data +
               " och kan flytta bort datamappen, " + notUsed + " Ta bort de andras skrivrätt till " + folder +
               ", så används datamappen som vanligt igen.";
        break;
    case DataFolderTrust::AboveOtherOwner:
        text = "Mappen " + folder + " ovanför programmets datamapp " + data +
               " tillhör en annan användare, som kan flytta bort datamappen, " + notUsed +
               " Gör dig till mappens ägare, eller låt datamappen ligga i mappar som är dina, så används den som "
               "vanligt igen.";
        break;
    case DataFolderTrust::Alone:
    case DataFolderTrust::Missing:
        break;
    }
    saveHooks().notice(text);
    return {};
}

void ensureFolder(const std::string& path)
{
    if (path.empty())
        return;
    // Create each missing level from the top down, only the player's to
    // open: the umask may leave others every right (000), and the mode is
    // set again on what was made.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || pathKind(part) == PathKind::Folder)
            continue;
        if (::mkdir(part.c_str(), 0700) != 0) {
            const int err = errno;
            if (err == EEXIST && pathKind(part) == PathKind::Folder)
                continue;  // made meanwhile by another process: it stays as it is
            throw std::runtime_error("Mappen " + path + " kunde inte skapas. " +
                                     systemReason(err == EEXIST ? ENOTDIR : err));
        }
        struct stat st {};
        if (::lstat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 07777) != 0700)
            (void)::chmod(part.c_str(), 0700);
    }
}

PathKind pathKind(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return PathKind::Nothing;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool fileExists(const std::string& path) { return pathKind(path) == PathKind::File; }

bool deleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace sitrel::platform
