/*
 * Turns the globals of the last grading into the texts of the grading window, the printout and the
 * result file. Small helpers pad and count numbers; the report functions each give one piece,
 * which the printout places itself and resultFileLines strings together. Rows and coupons are
 * looked up afresh at each call, so the texts follow the globals as they are then. Only
 * reportTitle changes one of them, SystemDatum.
 */
#include "grading/GradingTexts.h"

#include "platform/text/FilePath.h"
#include "core/Globals.h"
#include "grading/Grading.h"

#include <algorithm>

namespace sitrel {

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Divides by ten until one digit is left: 427 goes to 42 and then 4, which gives 3. Zero has one
// digit, and a minus sign is not counted.
int digitCount(int64_t v)
{
    int d = 1;
    for (int64_t x = v < 0 ? -v : v; x >= 10; x /= 10)
        ++d;
    return d;
}

// The blanks before a number of one, two, three and more digits.
std::string padded(int64_t v, std::array<std::size_t, 4> blanksByDigits)
{
    // Numbers of four digits and more share the last entry: 12345 uses blanksByDigits[3].
    const int d = std::min(digitCount(v), 4);
    return blanks(blanksByDigits[static_cast<std::size_t>(d - 1)]) + std::to_string(v);
}

// The text in one is complete, while many is only what follows the number and brings its own
// blank: 15 with " sexor" gives "15 sexor", and 1 gives "1 sexa".
std::string countPart(int64_t n, const char* one, const char* many)
{
    return n == 1 ? std::string(one) : std::to_string(n) + many;
}

int64_t totalWinnings() { return KlassVinst[5] + KlassVinst[6] + KlassVinst[7]; }

}  // namespace

std::string rightAligned(int64_t value)
{
    // For 12345 the bounds 10000000, 1000000 and 100000 add three blanks, which with five digits
    // makes eight characters. Zero gets seven blanks and its one digit.
    std::string text;
    for (int64_t bound = 10000000; bound >= 10; bound /= 10)
        if (value < bound)
            text += ' ';
    return text + std::to_string(value);
}

std::string gridPositionText(int32_t j) { return padded(j, {6, 5, 3, 2}); }
std::string gridSixText(int64_t n) { return padded(n, {5, 3, 1, 0}); }
std::string gridFiveText(int64_t n) { return padded(n, {7, 5, 3, 0}); }

std::string winningCouponsText(int32_t n)
{
    if (n == 1)
        return "1 kupong";
    return std::to_string(n) + " kuponger";
}

std::string winningRowsText(int32_t n)
{
    if (n == 0)
        return "Ingen vinstrad";
    if (n == 1)
        return "1 vinstrad";
    return std::to_string(n) + " vinstrader";
}

std::string singleRowClassText(int correct)
{
    switch (correct) {
    case 7:
        return "7 rätt";
    case 6:
        return "  6 rätt";
    case 5:
        return "     5 rätt";
    default:
        return {};
    }
}

std::string listClassText(int correct)
{
    switch (correct) {
    case 7:
        return "7";
    case 6:
        return "  6";
    case 5:
        return "     5";
    default:
        return {};
    }
}

std::string couponResultText(int32_t j, int64_t seven, int64_t six, int64_t five)
{
    // Classes without rows leave no part behind: j = 7 with 0, 2 and 1 gives "Kup 7:", three
    // blanks and "2 sexor + 1 femma". The plus sign goes before every part but the first.
    std::string text = "Kup " + std::to_string(j) + ":  " + (j < 10 ? " " : "");
    std::vector<std::string> parts;
    if (seven > 0)
        parts.emplace_back("1 sjua");
    if (six > 0)
        parts.push_back(countPart(six, "1 sexa", " sexor"));
    if (five > 0)
        parts.push_back(countPart(five, "1 femma", " femmor"));
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? " + " : "") + parts[i];
    return text;
}

std::vector<WinningRowSlot> winningRowSlots(int32_t first)
{
    std::vector<WinningRowSlot> slots;
    // The clamp keeps i inside the row tables whatever the count says; a negative count gives an
    // empty list.
    const int rows = std::clamp<int32_t>(AntalEnkelrader, 0, MaxRader);
    int32_t w = 0;
    // Here w counts the winners passed so far, listed or not. With winners in rows 2, 9, 14 and 30
    // and first = 3, the slots hold rows 14 and 30. RadRatt is indexed from 0 and RadTabell from
    // 1, hence i - 1 in one and i in the other.
    for (int i = 1; i <= rows && slots.size() < 4; ++i) {
        const int c = Rattning.RadRatt[i - 1];
        if (c < 5)
            continue;
        ++w;
        if (w < first)
            continue;
        WinningRowSlot s;
        s.classText = listClassText(c);
        s.row = i;
        for (int L = 1; L <= 5; ++L) {
            if (L > 1)
                s.horses += ',';
            s.horses += std::to_string(singleRowHorse(L, RadTabell[L][i], KandidatAntal));
        }
        slots.push_back(s);
    }
    return slots;
}

std::string reportTitle(bool paper)
{
    std::string title = SystemNamn.empty() || SystemNamn == "NN" ? (paper ? "Sitrel V65" : "Sitrel V75") : SystemNamn;
    if (SystemDatum == "DD")
        SystemDatum.clear();
    if (!SystemDatum.empty())
        title += "  " + SystemDatum;
    return title;
}

std::string reportSizeText()
{
    if (EnkelraderFinns == 1)
        return "Storlek: " + std::to_string(AntalEnkelrader) + " rader";
    return "Storlek: " + std::to_string(RaderISystemet) + " rader, " + std::to_string(AntalValdaKuponger) +
           " kuponger.";
}

std::string reportWinnerText()
{
    std::string text = "Rätt rad: ";
    for (int L = 1; L <= 7; ++L)
        text += (L > 1 ? ", " : "") + std::to_string(RattRad[L]);
    return text;
}

// One payout other than 0 is enough. A class still at 0 is then reported with a payout of 0
// instead of being left out.
bool payoutsKnown() { return KlassUtdelning[5] != 0 || KlassUtdelning[6] != 0 || KlassUtdelning[7] != 0; }

std::vector<std::string> reportEntries(bool paper)
{
    std::vector<std::string> entries;
    if (EnkelraderFinns == 1) {
        const int rows = std::clamp<int32_t>(AntalEnkelrader, 0, MaxRader);
        for (int i = 1; i <= rows; ++i) {
            const int c = Rattning.RadRatt[i - 1];
            if (c < 5)
                continue;
            // Paper gets one blank after the colon. The file pads by the length of the row number:
            // row 7 gets two blanks, row 42 one and row 123 none, so the class texts start in the
            // same column.
            std::string line = "Rad " + std::to_string(i) + ":";
            if (paper)
                line += ' ';
            else
                line += blanks((i < 100 ? 1u : 0u) + (i < 10 ? 1u : 0u));
            entries.push_back(line + singleRowClassText(c));
        }
        return entries;
    }
    const int coupons = std::clamp<int32_t>(AntalValdaKuponger, 0, MaxKuponger);
    for (int j = 1; j <= coupons; ++j) {
        // KupongRatt is indexed from 1, unlike RadRatt. A coupon is listed by its Klass[8] mark,
        // not by its counts.
        const TKupongRatt& k = Rattning.KupongRatt[j];
        if (k.Klass[8] == 1)
            entries.push_back(couponResultText(j, k.Klass[7], k.Klass[6], k.Klass[5]));
    }
    return entries;
}

std::string totalWinningsText() { return rightAligned(totalWinnings()); }

std::vector<std::string> resultFileLines()
{
    std::vector<std::string> lines;
    lines.push_back(reportTitle(false));
    lines.emplace_back();
    lines.push_back(reportSizeText());
    lines.emplace_back();
    lines.push_back(reportWinnerText());
    lines.emplace_back();
    const bool known = payoutsKnown();
    for (int k = 7; k >= 5; --k) {
        std::string line = "   " + std::to_string(k) + " rätt: " + std::to_string(rowsWithCorrect(k));
        line += known ? " st  á " + std::to_string(KlassUtdelning[k]) + " kr" : std::string(" st");
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.push_back(known ? "   Vinst: " + totalWinningsText() + " kr." : std::string("   Vinst:  ? kr"));
    lines.emplace_back();
    // The list is a temporary made for this loop, so its strings can be moved out instead of
    // copied.
    for (std::string& e : reportEntries(false))
        lines.push_back(std::move(e));
    return lines;
}

std::string resultFilePath(const std::string& chosen) { return platform::replaceExtension(chosen, ".txt"); }

}  // namespace sitrel
