// A points file read beside the start list, of any content: refused with
// the points file's own error, or 105 points of 0..100 and a comment of at
// most 40 characters.
#include "platform/saves/TextFile.h"
#include "startlists/ListPoints.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    if (size > PointsFileMaxBytes)
        return 0;  // refused before reading
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes), PointsFileLineCount);
    try {
        const ListPoints read = readListPointsLines(lines);
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                if (read.points[L][n] < 0 || read.points[L][n] > 100)
                    __builtin_trap();
        if (platform::cutToChars(read.comment, 40) != read.comment)
            __builtin_trap();
    } catch (const PointsFileError&) {
    }
    return 0;
}
