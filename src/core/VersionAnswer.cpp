#include "core/VersionAnswer.h"

#include "core/Globals.h"

namespace sitrel {

bool versionAnswerShown(std::string_view answer)
{
    const std::size_t at = answer.find(ProgramversionText);
    if (at == std::string_view::npos)
        return true;
    // The characters before it: every byte that does not continue one.
    std::size_t before = 0;
    for (std::size_t i = 0; i < at; ++i)
        before += (static_cast<unsigned char>(answer[i]) & 0xC0) != 0x80 ? 1 : 0;
    return before + 1 < 4;
}

}  // namespace sitrel
