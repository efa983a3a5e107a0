// Any bytes read from a text file: decoding, line splitting and the way back
// to code page 1252 must never crash, and decoding a 1252 encoding of the
// decoded text must give the same text back. Any bytes cut for showing stay
// within 200 characters and the ellipsis, with no control character left
// (bidi controls included).
#include "platform/saves/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = decodeTextBytes(bytes);
    for (const std::string& line : splitLines(text)) {
        const std::string encoded = encodeCp1252(line);
        const std::string again = encodeCp1252(decodeCp1252(encoded));
        if (again != encoded)
            __builtin_trap();
    }
    const std::string shown = boundedOutsideText(bytes);
    std::size_t chars = 0;
    for (const char c : shown) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++chars;
        if (b < 0x20 || b == 0x7F)
            __builtin_trap();
        if (b == 0xC2 && &c + 1 < shown.data() + shown.size()) {
            const auto next = static_cast<unsigned char>(*(&c + 1));
            if (next >= 0x80 && next < 0xA0)
                __builtin_trap();  // a C1 control
        }
    }
    for (std::size_t i = 0; i + 1 < shown.size(); ++i)
        if (static_cast<unsigned char>(shown[i]) == 0xD8 && static_cast<unsigned char>(shown[i + 1]) == 0x9C)
            __builtin_trap();  // U+061C
    for (std::size_t i = 0; i + 2 < shown.size(); ++i) {
        const auto b1 = static_cast<unsigned char>(shown[i + 1]);
        const auto b2 = static_cast<unsigned char>(shown[i + 2]);
        if (static_cast<unsigned char>(shown[i]) != 0xE2)
            continue;
        if ((b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) ||
            (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9))
            __builtin_trap();  // U+200E/F, U+202A-E, U+2066-9
    }
    if (chars > OutsideTextChars + 1)
        __builtin_trap();
    return 0;
}
