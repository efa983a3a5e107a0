/*
 * Converts the ledger between its array of cells and a text file with one cell a line. Writing
 * goes through ledgerFileLines and reading through ledgerFromLines, and both rely on the position
 * of a line alone to tell which cell it is.
 */
#include "grading/Ledger.h"

#include "platform/saves/TextFile.h"

namespace sitrel {

// A line break left inside a cell would become an extra line in the file and shift every later
// cell by one.
std::string ledgerCellText(std::string_view typed)
{
    std::string s;
    s.reserve(typed.size());
    for (const char ch : typed)
        if (ch != '\r' && ch != '\n')
            s += ch;
    return s;
}

std::vector<std::string> ledgerFileLines(const LedgerCells& cells)
{
    std::vector<std::string> lines;
    lines.reserve(LedgerCellCount);
    for (const std::string& c : cells)
        lines.push_back(ledgerCellText(c));
    return lines;
}

LedgerCells ledgerFromLines(const std::vector<std::string>& lines, const std::string& path)
{
    // The count is checked first because the loop below indexes lines without a test of its own.
    if (lines.size() < static_cast<std::size_t>(LedgerCellCount))
        throw platform::FileReadError(path, "Den har " + std::to_string(lines.size()) +
                                                " rader, men en ekonomifil har " + std::to_string(LedgerCellCount) +
                                                ".");
    LedgerCells cells;
    for (int i = 0; i < LedgerCellCount; ++i)
        cells[i] = lines[i];
    return cells;
}

LedgerCells readLedgerFile(const std::string& path)
{
    // Lines after the 500th are not kept.
    return ledgerFromLines(platform::readTextLines(path, {LedgerMaxBytes, LedgerCellCount}), path);
}

void writeLedgerFile(const std::string& path, const LedgerCells& cells)
{
    platform::writeTextLines(path, ledgerFileLines(cells));
}

// A cell of blanks counts as filled, since only its length is tested.
bool ledgerRowEmpty(const LedgerCells& cells, int row)
{
    for (int c = 1; c <= LedgerColumns; ++c)
        if (!cells[ledgerIndex(row, c)].empty())
            return false;
    return true;
}

}  // namespace sitrel
