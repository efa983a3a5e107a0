#pragma once
// Whole files in and out, and names as the recovery copy writes them, for the
// fuzz targets that lay out files around a save.

#include "platform/saves/DataFolder.h"
#include "platform/saves/SaveFields.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fuzzfiles {

inline std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only its owner may open what is put, as the program makes its copies and
// notes (one that others may open is not used).
inline void put(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ::chmod(path.c_str(), 0600);
}

// A new folder of this process's own, made from a mkdtemp pattern ending in
// XXXXXX, and removed with all it holds when the process exits (libFuzzer
// ends a run through exit()), so that no run leaves folders in /tmp. A run
// that crashes ends without exit() and keeps it, to be looked at.
inline std::string madeFolder(const char* pattern)
{
    struct Made {
        std::vector<std::string> folders;
        ~Made()
        {
            for (const std::string& f : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(f, ignored);
            }
        }
    };
    static Made made;
    std::string folder(pattern);
    // Never a shared folder in its place: the exit would empty it.
    if (!::mkdtemp(folder.data()))
        std::abort();
    made.folders.push_back(folder);
    return folder;
}

// Lower-case hex, two digits a byte, as the recovery copy spells names.
using sitrel::platform::fields::hexOf;

// Two folders for a file with a name in each, and the data folder (made as
// the program makes it, named by LOCALAPPDATA), each from a mkdtemp pattern
// of the target's (its name in them).
struct TwoFoldersAndData {
    std::string a;
    std::string b;
    std::string data;
    explicit TwoFoldersAndData(const std::string& target)
        : a(madeFolder(("/tmp/sitrel-fuzz-" + target + "-a-XXXXXX").c_str())),
          b(madeFolder(("/tmp/sitrel-fuzz-" + target + "-b-XXXXXX").c_str()))
    {
        ::setenv("LOCALAPPDATA", madeFolder(("/tmp/sitrel-fuzz-" + target + "-data-XXXXXX").c_str()).c_str(), 1);
        data = sitrel::platform::dataFolderPath();
        sitrel::platform::ensureFolder(data);
    }
};

// Replaces every `from` in s by `to`.
inline void replaceAll(std::string& s, std::string_view from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace fuzzfiles
