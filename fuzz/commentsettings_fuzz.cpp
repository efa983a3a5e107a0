// The comment window's font file of any content: the reader gives a size
// inside the font dialog's range and a name of bounded length, and what it
// gives writes to six lines that read back to the same font.
#include "platform/saves/TextFile.h"
#include "startlists/CommentFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CommentFont start;
    const CommentSettingsRead r = readCommentSettings(bytes, start);
    if (r.font.points < CommentMinPoints || r.font.points > CommentMaxPoints)
        __builtin_trap();
    if (platform::cutToChars(r.font.name, CommentMaxNameChars) != r.font.name)
        __builtin_trap();

    // A name the code page and the line convention carry reads back whole.
    const auto nameLines =
        platform::splitLines(platform::decodeTextBytes(platform::encodeCp1252(r.font.name) + "\r\n"));
    if (nameLines.size() != 1 || nameLines[0] != r.font.name)
        return 0;
    std::string written;
    for (const std::string& line : commentSettingsLines(r.font))
        written += platform::encodeCp1252(line) + "\r\n";
    const CommentSettingsRead again = readCommentSettings(written, start);
    if (!again.ok || !(again.font == r.font))
        __builtin_trap();
    return 0;
}
