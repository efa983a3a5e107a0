#include "platform/text/FilePath.h"

namespace sitrel::platform {

namespace {

// Where the name starts: after the last '/', or at 0.
std::size_t nameStart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Where the extension of the name starts (its dot), or npos.
std::size_t extensionStart(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && dot >= nameStart(path) ? dot : std::string::npos;
}

}  // namespace

std::string fileNameOf(const std::string& path) { return path.substr(nameStart(path)); }

std::string folderOf(const std::string& path)
{
    const std::size_t start = nameStart(path);
    if (start == 0)
        return ".";
    if (start == 1)
        return "/";
    return path.substr(0, start - 1);
}

std::string extensionOf(const std::string& path)
{
    const std::size_t dot = extensionStart(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string replaceExtension(const std::string& path, const std::string& ext)
{
    return path.substr(0, extensionStart(path)) + ext;
}

}  // namespace sitrel::platform
