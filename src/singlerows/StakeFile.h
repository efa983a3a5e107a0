#pragma once
// The stake file "OS.txt" in the data folder as the second single-row window
// reads it: the chances of every horse of legs 1..7 by position, and a heading
// from its first two lines. No Qt: the window shows the messages and fills its
// edits from what comes back.
//
// Lines: 1 the heading (used up to its first blank from the second character
// on), 2 the fetch time (used whole), 3 skipped, then six leg blocks of horse
// lines each closed by an empty line, and the rest of the file as leg 7. The
// k-th non-empty line of a block is start number k. A horse line's value is
// the digits from its fifth character on, at most three, 0 to 100.

#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* StreckFilnamn = "OS.txt";
inline constexpr const char* TextFilenFinnsEj = "Filen finns ej.";
inline constexpr const char* TextFilenKundeInteLasasIn = "Filen kunde inte läsas in.";

// The largest stake file taken: the 114 lines it can use, each far longer than
// any written one, in UTF-16 as well. Lines after the 114th are never read.
inline constexpr std::uintmax_t StakeFileMaxBytes = 64 * 1024;
inline constexpr std::size_t StakeFileUsedLines = 3 + 6 * 16 + 15;

struct StakeFileContent {
    uint8_t chance[8][16] = {};  // [leg 1..7][start number 1..15], 0..100
    std::string heading;         // "<line 1 up to its first blank>, <line 2>"
};

enum class StakeFileOutcome { Read, Missing, Unreadable };

struct StakeFileResult {
    StakeFileOutcome outcome = StakeFileOutcome::Read;
    std::string message;  // the box text of a failure
    StakeFileContent content;
};

// Reads the lines whole into a work table; any fault (an empty or missing
// first line, a line a block needs past the end, a value that is no number of
// 0..100) gives Unreadable and no content.
StakeFileResult readStakeFileLines(const std::vector<std::string>& lines);

// Datamapp + "OS.txt": Missing when there is no such file, Unreadable when it
// cannot be read, is larger than the format allows or fails as above.
StakeFileResult readStakeFile(const std::string& path);

}  // namespace sitrel
