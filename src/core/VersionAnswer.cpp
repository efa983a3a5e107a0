/*
 * Decides whether a version answer is shown by counting the UTF-16 units that stand before the
 * program's version text in it.
 */
#include "core/VersionAnswer.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

namespace sitrel {

bool versionAnswerShown(std::string_view utf8)
{
    const std::size_t at = utf8.find(ProgramversionText);
    if (at == std::string_view::npos)
        return true;
    // Position counted from 1 in UTF-16 units; shown below 4. Only the
    // first three units before the version matter.
    std::size_t units = 0;
    for (std::size_t i = 0; i < at && units < 3;) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = b < 0x80             ? 1
                                : (b & 0xE0) == 0xC0 ? 2
                                : (b & 0xF0) == 0xE0 ? 3
                                : (b & 0xF8) == 0xF0 ? 4
                                                     : 1;
        // A sequence that would run into the version text is not whole, so its bytes count one by
        // one.
        bool whole = i + len <= at;
        for (std::size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (len > 1 && whole) {
            // Four UTF-8 bytes make a surrogate pair, hence two units.
            units += len == 4 ? 2 : 1;
            i += len;
        } else {
            units += 1;
            i += 1;
        }
    }
    // "AB" before the version gives 2 and the answer is shown; "ABC" gives 3 and it is not.
    return units < 3;
}

std::string versionAnswerText(std::string_view utf8) { return platform::boundedOutsideText(utf8); }

}  // namespace sitrel
