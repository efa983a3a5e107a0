/*
 * Turns the start-list tables into text: quoted lines for the spreadsheet export, and the name,
 * stake and share texts of a leg's window. The functions read the global tables afresh on each
 * call and leave them unchanged. The one table kept here is Radplats, which the window's printout
 * reads for its row order.
 */
#include "startlists/StartListTexts.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

#include <cmath>
#include <cstring>

namespace sitrel {

int32_t Radplats[8][16] = {};

// A 0 matches none of the places 1 to 15 that the window's printout looks for, so no horse has a
// row there until the places are worked out.
void setRowPlaceStartValues() { std::memset(Radplats, 0, sizeof Radplats); }

namespace {

std::string csvLine(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvCell(cells[i]);
    }
    return line;
}

}  // namespace

std::string csvCell(std::string_view text)
{
    std::string cell = "\"";
    for (const char c : text) {
        if (c == '"')
            cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

std::vector<std::string> startListCsvLines()
{
    std::vector<std::string> lines;
    lines.push_back(csvLine({"", StartlistaRubrik}));
    lines.push_back(csvLine({"", "Hämtad " + HamtadTid}));
    for (int L = 1; L <= 7; ++L) {
        std::vector<std::string> heading{"", platform::cutToChars(PropRader[L][1], 10)};
        // These four titles follow an empty cell and the heading, so they stand over cells three
        // to six of the horse lines.
        if (L == 1)
            heading.insert(heading.end(), {"Streck", "Odds", "Poäng", "Strukna"});
        lines.push_back(csvLine(heading));
        for (int n = 1; n <= 15; ++n) {
            if (HastFinns[L][n] != 1)
                continue;
            lines.push_back(csvLine({std::to_string(n), HastNamn[L][n], std::to_string(StreckProcent[L][n]),
                                     std::to_string(OddsTal[L][n]), std::to_string(DataPoang[L][n]),
                                     StartStruken[L][n] == 1 ? std::to_string(n) : std::string()}));
        }
        lines.push_back(csvLine({""}));
    }
    return lines;
}

int printStr100(int L, int n)
{
    long long sum = 0;
    for (int k = 1; k <= 15; ++k)
        sum += StreckProcent[L][k];
    if (sum == 0)
        sum = 100;
    const int r = platform::roundHalfEven(static_cast<double>(StreckProcent[L][n]) * 100.0 / static_cast<double>(sum));
    // A share that rounds to 0 is raised to 1: a stake of 1 in a sum of 200 is 0.5, which goes to
    // the even 0 and is returned as 1.
    return r == 0 ? 1 : r;
}

std::string popupNameText(int L, int n)
{
    const std::string number = std::to_string(n);
    const std::string& name = HastNamn[L][n];
    // A blank or the end must follow the number, or horse 1 with the text "12 Foo" would pass as
    // numbered; it becomes "1 12 Foo".
    const bool numbered =
        name.compare(0, number.size(), number) == 0 && (name.size() == number.size() || name[number.size()] == ' ');
    return (numbered ? name : number + " " + name) + "  ";
}

std::string popupStakeText(int L, int n)
{
    const std::string& s = StreckText[L][n];
    if (s.empty())
        return {};
    if (s.back() == '%')
        return s;
    return s + " %";
}

std::vector<std::string> popupStr100Texts(int L)
{
    std::vector<std::string> texts(16);
    long long sum = 0;
    for (int k = 1; k <= 15; ++k)
        sum += StreckProcent[L][k];
    if (sum <= 0)
        return texts;
    for (int n = 1; n <= 15; ++n) {
        if (HastNamn[L][n].empty())
            continue;
        // Unlike printStr100 there is no floor of 1 here: 1 in a sum of 200 shows as "0 %".
        const int v =
            platform::roundHalfEven(100.0 * static_cast<double>(StreckProcent[L][n]) / static_cast<double>(sum));
        texts[static_cast<std::size_t>(n)] = std::to_string(v) + " %";
    }
    return texts;
}

}  // namespace sitrel
