/*
 * Turns the lines of a saved points file into a points table and a comment; copying the table into
 * the window's globals is a separate step, so a failed read leaves DataPoang as it was.
 */
#include "startlists/ListPoints.h"

#include "core/Globals.h"
#include "startlists/StartListOrder.h"

namespace sitrel {

ListPoints readListPointsLines(const std::vector<std::string>& lines)
{
    if (static_cast<int>(lines.size()) < PointsFileLineCount) {
        const int n = static_cast<int>(lines.size());
        throw PointsFileError(n + 1, "Poängfilen har " + std::to_string(n) + " rader; den ska ha " +
                                         std::to_string(PointsFileLineCount) + ".");
    }
    ListPoints r;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            r.points[L][n] = pointsFileInteger(lines, 15 * (L - 1) + n, 0, 100, "poängen");
    r.comment = platform::toSystemText(lines[PointsFileLineCount - 1], 40);
    return r;
}

ListPoints readListPointsFile(const std::string& path)
{
    return readListPointsLines(platform::readTextLines(path, {PointsFileMaxBytes, PointsFileLineCount}));
}

void applyListPoints(const ListPoints& points)
{
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            DataPoang[L][n] = points.points[L][n];
    PoangFilInlast = 1;
}

}  // namespace sitrel
