#pragma once
// What the start-list outputs and the per-leg windows show of the start-list
// tables: the spreadsheet export's lines, the stake scaled to 100, and the
// texts of a per-leg window. No Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

// The place of each start number's row in the start-list window
// [leg 1..7][start number 1..15], worked out from the rows' tops before
// every printout; a row off the places keeps its entry (0 at start-up).
extern int32_t Radplats[8][16];
// Sets this table to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setRowPlaceStartValues();

inline constexpr const char* MsgReadStartListFirst = "Läs in startlistan först!";

// A spreadsheet cell: the text between double quotes, a quote inside
// written twice.
std::string csvCell(std::string_view text);

// The export of legs 1..7: the heading and the time stamp, then per leg its
// heading (the first 10 characters of the leg's first proposition line;
// leg 1 adds the column titles), a line per horse in start-number order
// (number, horse, stake, odds, points, the number again when scratched) and
// a closing line of one empty cell.
std::vector<std::string> startListCsvLines();

// The printout's Str100 value of a horse: its stake over the leg's sum
// (100 when the sum is 0) times 100, rounded half to even, and at least 1.
int printStr100(int L, int n);

// The per-leg window's texts of start number n of leg L.
// The name: the number, a blank, the horse text, two blanks; a horse text
// that already begins with its number (as the clipboard import stores it)
// does not get it twice.
std::string popupNameText(int L, int n);
// The stake: the stake text followed by " %", or nothing for an empty text;
// a text that already ends in "%" is shown as it stands.
std::string popupStakeText(int L, int n);
// Str-100 of every start number of the leg ([1..15]): 100 * stake / the
// leg's sum, rounded half to even, followed by " %", for a named horse;
// all empty when the sum is not above 0.
std::vector<std::string> popupStr100Texts(int L);

}  // namespace sitrel
