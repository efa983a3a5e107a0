// A paper-coupon settings file ("ninstV75.kup") of any content: every value
// read lies in its spin's range, and what a read gives writes to 20 lines
// that read back to the same values and the same bytes.
#include "platform/saves/TextFile.h"
#include "output/CouponSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace sitrel;

std::string fileBytes(const KupongInstallning& s)
{
    std::string bytes;
    for (const auto& line : kupongInstLines(s))
        bytes += platform::encodeCp1252(line) + "\r\n";
    return bytes;
}

bool in(int32_t v, SpinRange r) { return v >= r.min && v <= r.max; }

bool inRange(const KupongInstallning& s)
{
    return in(s.tmarginal, MarginalRange) && in(s.vmarginal, MarginalRange) && in(s.hojd, HojdRange) &&
           in(s.bredd, BreddRange) && in(s.tjocklek, TjocklekRange) && in(s.langd, LangdRange) &&
           in(s.fontSize, KupongTeckenRange) && in(s.justerS, JusterRange) && in(s.justerH, JusterRange) &&
           in(s.vrid, VridRange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const KupongInstallning start;
    const KupongInstRead r = readKupongInstBytes(bytes, start);
    if (!inRange(r.settings))
        __builtin_trap();

    const auto nameLines =
        platform::splitLines(platform::decodeTextBytes(platform::encodeCp1252(r.settings.fontName) + "\r\n"));
    if (nameLines.size() != 1 || nameLines[0] != r.settings.fontName)
        return 0;
    const std::string written = fileBytes(r.settings);
    const KupongInstRead again = readKupongInstBytes(written, start);
    if (!again.complete || !(again.settings == r.settings) || fileBytes(again.settings) != written)
        __builtin_trap();
    return 0;
}
