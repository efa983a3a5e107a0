/*
 * Derives the per-user data folder from the environment and wraps the stat, mkdir and unlink
 * calls. Nothing is cached: each request for the path reads the variables anew, and no folder
 * exists on disk until ensureFolder makes it. The existence test and the folder creation both rest
 * on pathKind.
 */
#include "platform/DataFolder.h"

#include "platform/SystemReason.h"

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
    // XDG_DATA_HOME set to "data" gives "data/Sitrel/V5", which lacks the leading slash, so the
    // result is empty.
    return d.empty() || d[0] != '/' ? std::string() : d;
}

void ensureFolder(const std::string& path)
{
    if (path.empty())
        return;
    // Create each missing level from the top down.
    std::size_t pos = 0;
    // "/a/b/" is tried as "/a", "/a/b" and "/a/b/"; the search begins after the first character,
    // so the root is not tried.
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || pathKind(part) == PathKind::Folder)
            continue;
        // Another process may make the level between the test and mkdir, so EEXIST is accepted
        // when a folder is there now.
        if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && pathKind(part) == PathKind::Folder)) {
            const int err = errno;
            throw std::runtime_error("Mappen " + path + " kunde inte skapas. " +
                                     systemReason(err == EEXIST ? ENOTDIR : err));
        }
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
