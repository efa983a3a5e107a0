#pragma once
// Whole files in and out, and names as the recovery copy writes them, for the
// fuzz targets that lay out files around a save.

#include "platform/SaveFields.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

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

// Lower-case hex, two digits a byte, as the recovery copy spells names.
using sitrel::platform::fields::hexOf;

}  // namespace fuzzfiles
