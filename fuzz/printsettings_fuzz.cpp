// A printout settings file ("ninst.pap") of any content: every value read
// lies in its control's range, and what a read gives writes to 18 lines that
// read back to the same values and the same bytes.
#include "platform/saves/TextFile.h"
#include "output/PrintSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sitrel;

std::string fileBytes(const SkrivInstallning& s)
{
    std::string bytes;
    for (const auto& line : skrivInstLines(s))
        bytes += platform::encodeCp1252(line) + "\r\n";
    return bytes;
}

bool inRange(const SkrivInstallning& s)
{
    for (int32_t m : {s.tmarginal, s.bmarginal, s.vmarginal, s.hmarginal})
        if (m < 0 || m > SkrivMarginalMax)
            return false;
    return s.fontSize >= SkrivTeckenMin && s.fontSize <= SkrivTeckenMax;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SkrivInstallning start;
    const SkrivInstRead r = readSkrivInstBytes(bytes, start);
    if (!inRange(r.settings))
        __builtin_trap();

    // A name the code page and the line convention cannot carry is written
    // with "?" as in every text file; the round trip holds for the others.
    const auto nameLines =
        platform::splitLines(platform::decodeTextBytes(platform::encodeCp1252(r.settings.fontName) + "\r\n"));
    if (nameLines.size() != 1 || nameLines[0] != r.settings.fontName)
        return 0;
    const std::string written = fileBytes(r.settings);
    const SkrivInstRead again = readSkrivInstBytes(written, start);
    if (!again.complete || !(again.settings == r.settings) || fileBytes(again.settings) != written)
        __builtin_trap();
    return 0;
}
