// An own-order file of any content: the reader refuses it with its own error
// or gives every leg an arrangement of 1..15, and a read order writes back
// to 105 lines that read again to the same order.
#include "platform/saves/TextFile.h"
#include "startlists/OwnOrderFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    if (size > OwnOrderMaxBytes)
        return 0;  // refused before reading
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes), OwnOrderLineCount);
    try {
        const OwnOrder read = readOwnOrderLines(lines);
        for (int L = 1; L <= 7; ++L) {
            bool seen[16] = {};
            for (int p = 1; p <= 15; ++p) {
                const int s = read.place[L][p];
                if (s < 1 || s > 15 || seen[s])
                    __builtin_trap();
                seen[s] = true;
            }
        }
        const std::vector<std::string> written = ownOrderFileLines(read);
        if (written.size() != static_cast<std::size_t>(OwnOrderLineCount))
            __builtin_trap();
        const OwnOrder again = readOwnOrderLines(written);
        for (int L = 1; L <= 7; ++L)
            for (int p = 1; p <= 15; ++p)
                if (again.place[L][p] != read.place[L][p])
                    __builtin_trap();
    } catch (const OwnOrderFileError&) {
    }
    return 0;
}
