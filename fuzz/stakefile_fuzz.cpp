// A stake file of any content: the reader either refuses it with the
// unreadable text, or gives a value of 0..100 for every one of the 105 horses
// and a heading that holds the ", " it joins the first two lines with.
#include "platform/saves/TextFile.h"
#include "singlerows/StakeFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    if (size > StakeFileMaxBytes)
        return 0;  // refused before it is read
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes), StakeFileUsedLines);
    const StakeFileResult r = readStakeFileLines(lines);
    if (r.outcome == StakeFileOutcome::Read) {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                if (r.content.chance[L][n] > 100)
                    __builtin_trap();
        if (r.content.heading.find(", ") == std::string::npos)
            __builtin_trap();
        if (!r.message.empty())
            __builtin_trap();
    } else if (r.outcome != StakeFileOutcome::Unreadable || r.message != TextFilenKundeInteLasasIn) {
        __builtin_trap();
    }
    return 0;
}
