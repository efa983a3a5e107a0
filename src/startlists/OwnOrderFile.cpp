/*
 * Converts the own row order of legs 1..7 between its tables and a list of 105 number lines.
 * Reading goes from readOwnOrderFile through readOwnOrderLines, which builds a separate OwnOrder
 * and throws at the first bad line, so the tables stay untouched until a caller hands the result
 * to applyOwnOrder. Writing takes EgenOrdning as it stands, without testing that a leg is an
 * arrangement.
 */
#include "startlists/OwnOrderFile.h"

#include "core/Globals.h"
#include "startlists/StartListOrder.h"

#include <algorithm>

namespace sitrel {

std::vector<std::string> ownOrderFileLines(const OwnOrder& order)
{
    std::vector<std::string> lines;
    lines.reserve(OwnOrderLineCount);
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            lines.push_back(std::to_string(order.place[L][p]));
    return lines;
}

std::vector<std::string> ownOrderFileLines()
{
    OwnOrder o;
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            o.place[L][p] = EgenOrdning[L][p];
    return ownOrderFileLines(o);
}

OwnOrder readOwnOrderLines(const std::vector<std::string>& lines)
{
    // Capped before the cast to int, so that a very long list cannot overflow it.
    const int count = static_cast<int>(std::min<std::size_t>(lines.size(), OwnOrderLineCount));
    if (count < OwnOrderLineCount)
        throw OwnOrderFileError(count + 1, "Filen har " + std::to_string(count) + " rader; den ska ha " +
                                               std::to_string(OwnOrderLineCount) + ".");
    OwnOrder o;
    for (int L = 1; L <= 7; ++L) {
        // Holds the line where a start number was first seen in this leg, 0 for not yet, so the
        // message about a duplicate can name both lines.
        int seenOn[16] = {};
        for (int p = 1; p <= 15; ++p) {
            const int line = 15 * (L - 1) + p;
            const std::string& text = lines[static_cast<std::size_t>(line - 1)];
            // With the full 64-bit range a number such as 99 gets the range message below instead
            // of being called no integer.
            const auto v = platform::parseInteger(text, INT64_MIN, INT64_MAX);
            if (!v)
                throw OwnOrderFileError(line, "Rad " + std::to_string(line) + " är inget heltal: \"" +
                                                  platform::boundedOutsideText(text, 40) + "\".");
            if (*v < 1 || *v > 15)
                throw OwnOrderFileError(line, "Rad " + std::to_string(line) +
                                                  ": startnumret ska vara 1 till 15, inte " + std::to_string(*v) + ".");
            const int s = static_cast<int>(*v);
            if (seenOn[s] != 0)
                throw OwnOrderFileError(line, "Rad " + std::to_string(line) + ": startnummer " + std::to_string(s) +
                                                  " står redan på rad " + std::to_string(seenOn[s]) + ".");
            seenOn[s] = line;
            // Fifteen different numbers within 1..15 fill the leg, so a missing one needs no test
            // of its own.
            o.place[L][p] = s;
        }
    }
    return o;
}

void applyOwnOrder(const OwnOrder& order)
{
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p) {
            EgenOrdning[L][p] = order.place[L][p];
            EgenOrdningSparad[L][p] = order.place[L][p];
        }
    Lordning = "egen";
    EgenOrdningVisas = 1;
    EgenOrdningLast = 1;
}

OwnOrder readOwnOrderFile(const std::string& path)
{
    return readOwnOrderLines(platform::readTextLines(path, {OwnOrderMaxBytes, OwnOrderLineCount}));
}

}  // namespace sitrel
