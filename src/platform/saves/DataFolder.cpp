#include "platform/saves/DataFolder.h"

#include "platform/saves/FileIo.h"
#include "platform/saves/SaveHooks.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemReason.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

bool isPlayersAlone(int fd, const struct stat& folder)
{
    return folder.st_uid == ::geteuid() && !othersMayWrite(fd, folder);
}

namespace {

// A folder the walk to the data folder looked up a name in, and what is
// wrong with it (Alone where nothing is).
struct FolderOnPath {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    DataFolderTrust fault = DataFolderTrust::Alone;
};

// What is wrong with a folder on the way to the data folder: another
// owner than the player or root, or others may write its names (unless its
// sticky bit keeps them from others' hands).
DataFolderTrust faultAbove(int fd, const struct stat& st)
{
    if (!isPlayersOrRoots(st))
        return DataFolderTrust::AboveOtherOwner;
    if ((st.st_mode & S_ISVTX) == 0 && othersMayWrite(fd, st))
        return DataFolderTrust::AboveOthersMayWrite;
    return DataFolderTrust::Alone;
}

}  // namespace

DataFolderLook lookAtDataFolder()
{
    const std::string data = absoluteDataFolder();
    if (data.empty())
        return DataFolderLook();
    // Each folder is looked at through the seam (where a test stands in
    // another owner), as the walk opened it.
    SaveSystemCalls& calls = saveSystemCalls();
    std::vector<FolderOnPath> onPath;
    const auto judge = [&](int fd, const std::string& path) {
        struct stat st {};
        if (calls.fstatat(fd, "", &st, AT_EMPTY_PATH) != 0) {
            onPath.push_back({0, 0, path, DataFolderTrust::AboveOtherOwner});
            return;
        }
        if (!onPath.empty() && onPath.back().device == st.st_dev && onPath.back().inode == st.st_ino)
            return;  // a second name looked up in the same folder (a link followed within it)
        onPath.push_back({st.st_dev, st.st_ino, path, faultAbove(fd, st)});
    };
    WalkedPath w;
    try {
        w = walkPath(data, judge);
    } catch (const WalkRefused& refused) {
        if (refused.reason == ForeignLinkReason)
            return {DataFolderTrust::ThroughForeignLink, data, FdGuard(), std::string()};
        DataFolderLook missing;
        missing.error = refused.error != 0 ? refused.error : ENOENT;
        return missing;
    }
    FdGuard at(calls.openat(w.folder.get(), w.name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (at.get() < 0 || calls.fstatat(at.get(), "", &st, AT_EMPTY_PATH) != 0 || !S_ISDIR(st.st_mode)) {
        DataFolderLook missing;
        missing.error = at.get() < 0 && errno != ELOOP ? errno : ENOTDIR;
        return missing;
    }
    // The data folder itself is the player's own: one of root's was made by
    // a start as root (sudo), and the player can neither write it nor mend it.
    if (st.st_uid != ::geteuid())
        return {st.st_uid == 0 ? DataFolderTrust::RootOwner : DataFolderTrust::OtherOwner, data, FdGuard(),
                std::string()};
    if (othersMayWrite(at.get(), st))
        return {DataFolderTrust::OthersMayWrite, data, FdGuard(), std::string()};
    // What lies above the home is the machine's: the folders are judged from
    // the home down, or from the root where the data folder lies outside it.
    struct stat home {};
    const char* homeVar = std::getenv("HOME");
    std::size_t from = 0;
    if (homeVar && *homeVar && ::stat(homeVar, &home) == 0)
        for (std::size_t i = 0; i < onPath.size(); ++i)
            if (onPath[i].device == home.st_dev && onPath[i].inode == home.st_ino)
                from = i;
    // The nearest folder at fault is named, as the player mends them from
    // the data folder up.
    for (std::size_t i = onPath.size(); i-- > from;)
        if (onPath[i].fault != DataFolderTrust::Alone)
            return {onPath[i].fault, onPath[i].path, FdGuard(), std::string()};
    const std::string path = (w.folderPath == "/" ? "" : w.folderPath) + "/" + w.name;
    return {DataFolderTrust::Alone, data, std::move(at), path};
}

bool dataFolderOpenToOthers()
{
    const DataFolderTrust t = lookAtDataFolder().trust;
    return t != DataFolderTrust::Alone && t != DataFolderTrust::Missing;
}

std::string dataFolderOpenReason(DataFolderTrust trust)
{
    switch (trust) {
    case DataFolderTrust::OthersMayWrite:
        return DataFolderOpenReason;
    case DataFolderTrust::OtherOwner:
        return DataFolderOwnerReason;
    case DataFolderTrust::RootOwner:
        return DataFolderRootReason;
    case DataFolderTrust::AboveOthersMayWrite:
        return DataFolderAboveOpenReason;
    case DataFolderTrust::AboveOtherOwner:
        return DataFolderAboveOwnerReason;
    case DataFolderTrust::ThroughForeignLink:
        return DataFolderLinkReason;
    case DataFolderTrust::Alone:
    case DataFolderTrust::Missing:
        break;
    }
    return {};
}

namespace {

// What the player is told of a data folder that is not the player's alone:
// why, and what to do.
std::string noticeOf(const DataFolderLook& look)
{
    const std::string data = boundedOutsideText(absoluteDataFolder(), 4096);
    const std::string folder = boundedOutsideText(look.folder, 4096);
    const std::string notUsed =
        "så programmet lägger inga anteckningar om återställningskopior och inga spärrar för sparande där.";
    switch (look.trust) {
    case DataFolderTrust::OthersMayWrite:
        return "Andra användare får skriva i programmets datamapp " + data + ", " + notUsed +
               " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.";
    case DataFolderTrust::OtherOwner:
        return "Programmets datamapp " + data + " tillhör en annan användare, " + notUsed +
               " Gör dig till mappens ägare, eller ta bort den så att programmet gör en ny, så används den som "
               "vanligt igen.";
    case DataFolderTrust::RootOwner:
        return "Programmets datamapp " + data +
               " tillhör root (superanvändaren), troligen för att programmet någon gång har startats med sudo, och "
               "du kan inte skriva där, " +
               notUsed +
               " Gör dig till mappens ägare med administratörsrätt (till exempel med sudo chown), eller ta bort den "
               "med administratörsrätt så att programmet gör en ny, så används den som vanligt igen.";
    case DataFolderTrust::AboveOthersMayWrite:
        return "Andra användare får skriva i mappen " + folder + " ovanför programmets datamapp " + data +
               " och kan flytta bort datamappen, " + notUsed + " Ta bort de andras skrivrätt till " + folder +
               ", så används datamappen som vanligt igen.";
    case DataFolderTrust::AboveOtherOwner:
        return "Mappen " + folder + " ovanför programmets datamapp " + data +
               " tillhör en annan användare, som kan flytta bort datamappen, " + notUsed +
               " Gör dig till mappens ägare, eller låt datamappen ligga i mappar som är dina, så används den som "
               "vanligt igen.";
    case DataFolderTrust::ThroughForeignLink:
        return "Sökvägen till programmets datamapp " + data +
               " går genom en symbolisk länk som en annan användare äger och kan peka om, " + notUsed +
               " Låt datamappens sökväg gå genom mappar och länkar som är dina, så används den som vanligt igen.";
    case DataFolderTrust::Alone:
    case DataFolderTrust::Missing:
        break;
    }
    return {};
}

}  // namespace

DataFolderLook savesDataFolder()
{
    DataFolderLook look = lookAtDataFolder();
    if (look.trust == DataFolderTrust::Alone || look.trust == DataFolderTrust::Missing)
        return look;  // the player's alone, or not there (which the saves find)
    static std::atomic<bool> told{false};
    if (!told.exchange(true) && saveHooks().notice)
        saveHooks().notice(noticeOf(look));
    return look;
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
