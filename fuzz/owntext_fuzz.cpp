// An own-text settings file of any content: the reader gives a font size and
// a memo width inside the window's limits, and what it gives writes to seven
// lines that read back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/OwnText.h"
#include "platform/TextFile.h"

namespace {

using namespace sitrel;

std::string fileBytes(const sitrel::OwnTextSettingsRead& r)
{
    std::string bytes;
    for (const auto& line : sitrel::ownTextSettingsLines(r.font, r.memoWidth))
        bytes += sitrel::platform::encodeCp1252(line) + "\r\n";
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const OwnTextLimits limits{145, 600};
    const OwnTextFont start;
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
