#include "platform/saves/DataFolder.h"

#include "platform/saves/SaveHooks.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemReason.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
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

bool isPlayersAlone(const struct stat& folder)
{
    return folder.st_uid == ::geteuid() && (folder.st_mode & S_IWOTH) == 0;
}

bool dataFolderOpenToOthers()
{
    const std::string d = absoluteDataFolder();
    struct stat st {};
    return !d.empty() && ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !isPlayersAlone(st);
}

std::string savesDataFolder()
{
    if (!dataFolderOpenToOthers())
        return absoluteDataFolder();  // the player's alone, or not there (which the saves find)
    static std::atomic<bool> told{false};
    if (!told.exchange(true) && saveHooks().notice)
        saveHooks().notice("Andra användare får skriva i programmets datamapp " +
                           boundedOutsideText(absoluteDataFolder(), 4096) +
                           ", så programmet lägger inga anteckningar om återställningskopior och inga spärrar för "
                           "sparande där. Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.");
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
