#pragma once
// A folder of this benchmark run under the system's temporary folder, made
// on first use (private to the user, with a name no other run takes) and
// removed with everything in it as the process ends, so that runs leave
// nothing behind. The files a benchmark makes (its inputs, its saves, a data
// folder in place of the player's) go here.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sitrel::bench {

inline const std::string& runFolder()
{
    static const struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "sitrel-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("no folder could be made for the benchmark's files in " +
                                         std::filesystem::temp_directory_path().string());
            path = pattern;
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

}  // namespace sitrel::bench
