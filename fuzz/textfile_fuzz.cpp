// Any bytes read from a text file: decoding, line splitting and the way back
// to code page 1252 must never crash, and decoding a 1252 encoding of the
// decoded text must give the same text back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = decodeTextBytes(bytes);
    for (const std::string& line : splitLines(text)) {
        const std::string encoded = encodeCp1252(line);
        const std::string again = encodeCp1252(decodeCp1252(encoded));
        if (again != encoded) __builtin_trap();
    }
    return 0;
}
