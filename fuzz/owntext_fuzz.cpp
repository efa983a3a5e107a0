// An own-text settings file of any content: the reader gives a font size and
// a memo width inside the window's limits, and what it gives writes to seven
// lines that read back to the same values. The same bytes as the text file:
// what it gives stays within the file's bounds, "Spara" takes it, and lines
// that "Spara" writes read back as they were written.
#include "platform/saves/TextFile.h"
#include "output/OwnText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sitrel;

std::string fileBytes(const sitrel::OwnTextSettingsRead& r)
{
    std::string bytes;
    for (const auto& line : sitrel::ownTextSettingsLines(r.font, r.memoWidth))
        bytes += sitrel::platform::encodeCp1252(line) + "\r\n";
    return bytes;
}

void checkTextFile(std::string_view bytes)
{
    using namespace sitrel;
    const auto lines = ownTextLinesOfBytes(bytes);
    if (!lines)
        return;
    if (lines->size() > OwnTextMaxFileLines)
        __builtin_trap();
    std::string written;
    bool representable = true;
    std::size_t allChars = 0;
    for (const std::string& l : *lines) {
        std::size_t chars = 0;
        for (const char c : l)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        allChars += chars;
        if (chars > OwnTextMaxLineChars || allChars > OwnTextMaxFileChars ||
            platform::longestCombiningRun(l) > platform::MaxCombiningRun)
            __builtin_trap();
        const std::string encoded = platform::encodeCp1252(l);
        representable = representable && platform::decodeTextBytes(encoded) == l;
        written += encoded + "\r\n";
    }
    // What reads, saves: a file within the bounds is also one "Spara" writes.
    if (!ownTextFits(*lines))
        __builtin_trap();
    if (!representable)
        return;
    const auto again = ownTextLinesOfBytes(written);
    if (!again || *again != *lines)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const OwnTextLimits limits{145, 600};
    const OwnTextFont start;
    checkTextFile(bytes);
    const OwnTextSettingsRead r = readOwnTextSettings(bytes, start, 285, limits);
    if (r.font.points < OwnTextMinPoints || r.font.points > OwnTextMaxPoints)
        __builtin_trap();
    if (r.memoWidth != 285 && (r.memoWidth < limits.minWidth || r.memoWidth > limits.maxWidth))
        __builtin_trap();

    // A file this program writes reads back to the values it was written
    // from, for every name that the code page and the line convention can
    // carry (others are written with "?" as every text file is).
    const std::string written = fileBytes(r);
    const auto nameLines =
        platform::splitLines(platform::decodeTextBytes(platform::encodeCp1252(r.font.name) + "\r\n"));
    if (nameLines.size() != 1 || nameLines[0] != r.font.name)
        return 0;
    const OwnTextSettingsRead again = readOwnTextSettings(written, start, 285, limits);
    if (!again.ok || !(again.font == r.font) || again.memoWidth != r.memoWidth || fileBytes(again) != written)
        __builtin_trap();
    return 0;
}
