// A points file of any content: the reader either refuses it with its own
// error or returns values inside their ranges, and what it returns writes
// back to 114 lines that read again to the same lines.
#include "platform/saves/TextFile.h"
#include "conditions/PoangFil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes));
    try {
        const PointsFileContent read = readPointsFileLines(lines);
        const std::vector<std::string> written = pointsFileLines(read, ",");
        if (written.size() != 114)
            __builtin_trap();
        const std::vector<std::string> again = pointsFileLines(readPointsFileLines(written), ",");
        if (again != written)
            __builtin_trap();
    } catch (const PointsFileError&) {
    }
    return 0;
}
