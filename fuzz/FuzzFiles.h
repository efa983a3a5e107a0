#pragma once
// Whole files in and out, and names as the recovery copy writes them, for the
// fuzz targets that lay out files around a save.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzzfiles {

inline std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lower-case hex, two digits a byte.
inline std::string hexOf(std::string_view s)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : s) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

}  // namespace fuzzfiles
