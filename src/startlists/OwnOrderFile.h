#pragma once
// The own row order of the start-list window as a file (*.odg): 105 lines,
// line 15 * (leg - 1) + place holds the start number shown at that place,
// legs 1..7. No Qt: the window asks for the file and places the rows.

#include "platform/saves/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr int OwnOrderLineCount = 105;
// 105 short numbers, lines after the 105th ignored but not kept; room for
// a file saved in UTF-16 with trailing blank lines.
inline constexpr std::uintmax_t OwnOrderMaxBytes = 16 * 1024;

struct OwnOrder {
    int32_t place[8][16] = {};  // [leg 1..7][place 1..15] -> start number
};

// A file that is no own order: the failing line (1-based) and the reason.
class OwnOrderFileError : public platform::TextError {
public:
    OwnOrderFileError(int line, const std::string& reason) : platform::TextError(reason), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

// The current EgenOrdning as the file's 105 lines.
std::vector<std::string> ownOrderFileLines();
std::vector<std::string> ownOrderFileLines(const OwnOrder& order);

// Checks every line before anything is returned: at least 105 lines, each
// a whole number, and every leg an arrangement of 1..15. Lines after the
// 105th are not looked at. Throws OwnOrderFileError.
OwnOrder readOwnOrderLines(const std::vector<std::string>& lines);

// A read order becomes the shown and the saved own order: EgenOrdning and
// EgenOrdningSparad of legs 1..7, Lordning "egen", EgenOrdningVisas := 1,
// EgenOrdningLast := 1. EgenOrdningAktiv is not changed.
void applyOwnOrder(const OwnOrder& order);

// Reads the file at path (throws platform::FileReadError for an unreadable
// or oversized file, OwnOrderFileError for bad content); changes nothing.
OwnOrder readOwnOrderFile(const std::string& path);

}  // namespace sitrel
