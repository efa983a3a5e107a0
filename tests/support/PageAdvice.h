#pragma once
// What the kernel records of the advice on a mapping, for the tests of the
// blocks of large pages.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace sitrel::test {

// The VmFlags of /proc/self/smaps for the mapping that holds `p`, with a
// blank before and after each flag: " hg " where it is advised to huge pages,
// " nh " where to plain ones.
inline std::string flagsOfMappingAt(const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f)
        return "no smaps";
    char line[512];
    bool inside = false;
    std::string flags = "no mapping";
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo = 0, hi = 0;
        if (std::sscanf(line, "%lx-%lx ", &lo, &hi) == 2 && std::strchr(line, '-') < std::strchr(line, ' '))
            inside = lo <= at && at < hi;
        else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            flags = std::string(line + 8);
            break;
        }
    }
    std::fclose(f);
    if (!flags.empty() && flags.back() == '\n')
        flags.back() = ' ';
    return " " + flags;
}

// Whether this machine offers huge pages, read by the test itself: the word in
// brackets of the kernel's setting is "always" or "madvise".
inline bool machineOffersHugePages()
{
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return false;
    char text[256] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    const std::string setting(text, n);
    return setting.find("[always]") != std::string::npos || setting.find("[madvise]") != std::string::npos;
}

inline bool advisedHuge(const void* p) { return flagsOfMappingAt(p).find(" hg ") != std::string::npos; }
inline bool advisedPlain(const void* p) { return flagsOfMappingAt(p).find(" nh ") != std::string::npos; }

}  // namespace sitrel::test
