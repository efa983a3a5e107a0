#pragma once
// Where each block of a system file starts, worked out from the format's
// block lengths alone (not from the writer), for the tests that look up or
// damage a line; and a saved file's lines.

#include "platform/saves/BoundedRead.h"
#include "platform/saves/TextFile.h"
#include "systemfile/SystemFileFormat.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::test {

// The quantities that fix the length of the variable blocks.
struct FileShape {
    int m = 0;                  // listed compositions
    int K = 0;                  // coupons
    bool couponSystem = false;  // block 9 "Systemfinns", block 19 present
    int u = 0;                  // used start-number conditions
    int p = 0;                  // point conditions in use
    bool singleRows = false;    // "V5 v9 mr", block 25 present
    int N = 0;                  // single rows
};

struct FileLayout {
    std::array<int, 30> start{};  // start[b]: 1-based line of block b's first line; start[29] one past the end
    int lines = 0;
};

inline FileLayout layoutOf(const FileShape& s)
{
    std::array<int, 29> len{};
    len[1] = 1;
    len[2] = 210;
    len[3] = 105;
    len[4] = 105;
    len[5] = 4;
    len[6] = 2;
    len[7] = 5;
    len[8] = 530;
    len[9] = 9;
    len[10] = 560;
    len[11] = 64;
    len[12] = 600;
    len[13] = 1 + 3 * (s.m + 1);
    len[14] = s.K;
    len[15] = 4040;
    len[16] = 1616;
    len[17] = 8;
    len[18] = 329;
    len[19] = s.couponSystem ? 3 : 0;
    len[20] = 3;
    len[21] = s.u > 0 ? 101 + 144 * s.u : 1;
    len[22] = 201 + 107 * s.p;
    len[23] = 501;
    len[24] = 918;
    len[25] = s.singleRows ? 219 + 7 * s.N : 0;
    len[26] = 315;
    len[27] = 200;
    len[28] = 2;
    FileLayout l;
    l.start[1] = 1;
    for (int b = 2; b <= 29; ++b)
        l.start[b] = l.start[b - 1] + len[b - 1];
    l.lines = l.start[29] - 1;
    return l;
}

// The file's length by the format's formula.
inline int formulaLength(const FileShape& s)
{
    return 10330 + 3 * (s.m + 1) + s.K + 107 * s.p + (s.couponSystem ? 3 : 0) + (s.u > 0 ? 100 + 144 * s.u : 0) +
           (s.singleRows ? 219 + 7 * s.N : 0);
}

// A saved system file's lines, read as the program reads one.
inline std::vector<std::string> fileLines(const std::string& path)
{
    return platform::readTextLines(path, platform::ReadLimits{SystemFileMaxBytes});
}

// Lines back to file bytes: code page text with CR LF after every line.
inline std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) {
        out += platform::encodeCp1252(l);
        out += "\r\n";
    }
    return out;
}

}  // namespace sitrel::test
