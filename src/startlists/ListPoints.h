#pragma once
// The points of a saved point condition (*.str) shown beside the start
// list: lines 1..105 the points, line 114 the comment; the sum and product
// lines between are not used here. The lines follow the points file's own
// rules (conditions/PoangFil.h). No Qt.

#include "conditions/PoangFil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* MsgPointsNotRead = "Poängen kunde inte läsas in.";

struct ListPoints {
    int32_t points[8][16] = {};  // [leg 1..7][start number 1..15], 0..100
    std::string comment;         // at most 40 characters
};

// Checks lines 1..105 and that line 114 exists before anything is
// returned. Throws PointsFileError.
ListPoints readListPointsLines(const std::vector<std::string>& lines);

// Reads the file (throws platform::FileReadError when it cannot be read or
// is larger than a points file may be; PointsFileError for bad content).
ListPoints readListPointsFile(const std::string& path);

// A read file becomes the window's points: DataPoang of legs 1..7 and
// PoangFilInlast := 1.
void applyListPoints(const ListPoints& points);

}  // namespace sitrel
