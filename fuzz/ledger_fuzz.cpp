// A ledger file of any content: the reader either refuses it with its own
// error or gives 500 cells without line breaks, which write back to 500
// lines that read again to the same cells (byte for byte when the file was
// in the code page; a text in another encoding settles after one round).
#include "platform/saves/TextFile.h"
#include "grading/Ledger.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

sitrel::LedgerCells readBack(const sitrel::LedgerCells& cells)
{
    using namespace sitrel;
    std::string bytes;
    for (const std::string& line : ledgerFileLines(cells))
        bytes += platform::encodeCp1252(line) + "\r\n";
    if (bytes.size() < 1000)
        __builtin_trap();
    return ledgerFromLines(platform::splitLines(platform::decodeTextBytes(bytes), LedgerCellCount), "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size > LedgerMaxBytes)
        return 0;
    LedgerCells cells;
    try {
        cells = ledgerFromLines(platform::splitLines(platform::decodeTextBytes(bytes), LedgerCellCount), "fuzz");
    } catch (const platform::FileReadError&) {
        return 0;
    }
    for (const std::string& c : cells)
        if (c.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
    const LedgerCells once = readBack(cells);
    const bool bom =
        bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!bom && once != cells)
        __builtin_trap();
    if (readBack(once) != once)
        __builtin_trap();
    return 0;
}
