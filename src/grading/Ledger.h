#pragma once
// The betting ledger: 100 rows of five free-text cells (Datum, Insats,
// Vinst, Saldo, Anteckningar) and its file (*.eko): one cell a line, row by
// row, 500 lines, CR LF after each. Nothing is computed from the cells. No Qt.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr int LedgerRows = 100;
inline constexpr int LedgerColumns = 5;
inline constexpr int LedgerCellCount = LedgerRows * LedgerColumns;
inline constexpr const char* LedgerExtension = ".eko";
// A ledger of 500 typed lines has no use for more; a larger file is refused
// before it is read.
inline constexpr std::uintmax_t LedgerMaxBytes = 4u << 20;

// Cell (row r 1..100, column c 1..5) at index 5 * (r - 1) + (c - 1).
using LedgerCells = std::array<std::string, LedgerCellCount>;
inline int ledgerIndex(int row, int column) { return LedgerColumns * (row - 1) + (column - 1); }

// A cell as it may be stored: one line, so CR and LF are dropped.
std::string ledgerCellText(std::string_view typed);

// The 500 lines of the file, cell by cell.
std::vector<std::string> ledgerFileLines(const LedgerCells& cells);

// The cells from a file's lines: the first 500 lines; more are ignored.
// Fewer are refused with platform::FileReadError naming `path` and the
// count, before any cell is given.
LedgerCells ledgerFromLines(const std::vector<std::string>& lines, const std::string& path);

// Reads a whole ledger file (size limit, byte-order mark, code page 1252)
// and gives its cells; throws platform::FileReadError. Nothing is changed
// by a failed read.
LedgerCells readLedgerFile(const std::string& path);

// Writes the ledger through the one safe writer; throws platform::FileSaveError.
void writeLedgerFile(const std::string& path, const LedgerCells& cells);

// Whether every cell of a row (1..100) is empty: the print skips such rows.
bool ledgerRowEmpty(const LedgerCells& cells, int row);

}  // namespace sitrel
