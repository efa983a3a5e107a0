#pragma once
// The font block that the windows' own settings files begin with: the face
// name, the size in points, then "Fet"/"ejFet", "Kursiv"/"ejKursiv",
// "Understruken"/"ejUnderstruken", "Genomstruken"/"ejGenomstruken". No Qt.
// `Font` is any struct with name, points, bold, italic, underline, strikeOut.

#include "platform/saves/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

struct FontLineLimits {
    int32_t minPoints;
    int32_t maxPoints;
    std::size_t maxNameChars;
};

template <class Font>
std::vector<std::string> fontSettingLines(const Font& font)
{
    return {
        font.name,
        std::to_string(font.points),
        font.bold ? "Fet" : "ejFet",
        font.italic ? "Kursiv" : "ejKursiv",
        font.underline ? "Understruken" : "ejUnderstruken",
        font.strikeOut ? "Genomstruken" : "ejGenomstruken",
    };
}

// Reads the block into `font` as far as the lines go: what was read stays.
// A size that is no whole number stops before the styles; a size that is one
// is kept within the limits and clears the four styles before they are read.
// True when all six lines were read.
template <class Font>
bool readFontSettingLines(const std::vector<std::string>& lines, Font& font, const FontLineLimits& limits)
{
    if (lines.empty())
        return false;
    font.name = platform::cutToChars(lines[0], limits.maxNameChars);
    if (lines.size() < 2)
        return false;
    const auto points = platform::parseInteger(lines[1]);
    if (!points)
        return false;
    font.points = static_cast<int32_t>(std::clamp<int64_t>(*points, limits.minPoints, limits.maxPoints));
    font.bold = font.italic = font.underline = font.strikeOut = false;
    if (lines.size() < 3)
        return false;
    font.bold = lines[2] == "Fet";
    if (lines.size() < 4)
        return false;
    font.italic = lines[3] == "Kursiv";
    if (lines.size() < 5)
        return false;
    font.underline = lines[4] == "Understruken";
    if (lines.size() < 6)
        return false;
    font.strikeOut = lines[5] == "Genomstruken";
    return true;
}

}  // namespace sitrel
