/*
 * Turns the shared stake and single-row tables into percentages and label texts, and applies typed
 * row counts and payout limits to their stored values. checkStakesExist has to run after the
 * stakes change and before the two text functions, since both choose between real figures and "
 * 0" by StreckFinns alone. The tables are globals indexed from 1, so the loops here leave leg 0
 * and horse 0 untouched.
 */
#include "singlerows/StakeDisplays.h"

#include "platform/saves/TextFile.h"
#include "platform/text/Numbers.h"
#include "core/Globals.h"
#include "conditions/BuilderInputs.h"
#include "singlerows/DrawPercentages.h"

namespace sitrel {

namespace {

std::string withBlanks(std::string text)
{
    // A one-character text would sit left in the label's column of numbers.
    return !text.empty() && platform::cutToChars(text, 1) == text ? "  " + text : text;
}

int64_t legStakeSum(int L)
{
    int64_t s = 0;
    for (int n = 1; n <= 15; ++n)
        s += StreckProcent[L][n];
    return s;
}

}  // namespace

uint8_t checkStakesExist()
{
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        if (legStakeSum(L) == 0)
            StreckFinns = 0;
    return StreckFinns;
}

bool computeSingleRowShares()
{
    const int32_t N = AntalEnkelrader;
    if (N <= 0)
        return false;
    for (int L = 1; L <= 7; ++L) {
        int64_t count[16] = {};
        for (int32_t j = 1; j <= N && j <= MaxRader; ++j) {
            const int32_t h = RadTabell[L][j];
            if (h >= 1 && h <= 15)
                ++count[h];
        }
        // The divisor is the number of rows, not the number of valid entries, so one occurrence in
        // 8 rows gives 100 / 8 = 12.5 and is stored as 12.
        for (int n = 1; n <= 15; ++n)
            EnkelradProcent[L][n] = static_cast<uint8_t>(platform::roundedQuotient(count[n] * 100, N));
    }
    return true;
}

StakeTexts streckTexts()
{
    StakeTexts t;
    const bool have = StreckFinns == 1;
    for (int L = 1; L <= 7; ++L) {
        for (int n = 1; n <= 15; ++n)
            t.cell[L][n] = have ? withBlanks(StreckText[L][n]) : "  0";
        t.sum[L] = have ? std::to_string(legStakeSum(L)) : "  0";
    }
    return t;
}

StakeTexts streck100Texts()
{
    StakeTexts t;
    if (StreckFinns != 1) {
        t.cellsWritten = false;
        for (int L = 1; L <= 7; ++L)
            t.sum[L] = "  0";
        return t;
    }
    for (int L = 1; L <= 7; ++L) {
        const int64_t s = legStakeSum(L);
        for (int n = 1; n <= 15; ++n) {
            // The factor the builders' payout interval uses; none for a horse without stake.
            const auto v = static_cast<int32_t>(stakeFactor(StreckProcent[L][n], s));
            Streck100Tabell[L][n] = v;
            if (v == 0)
                t.cell[L][n].clear();
            else
                t.cell[L][n] = withBlanks(std::to_string(v));
        }
        // A fixed text, not the sum of the cells: raising tiny shares to 1 can make the cells add
        // up to more than 100.
        t.sum[L] = "100";
    }
    return t;
}

std::optional<std::string> takeRowCountText(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    if (const auto n = platform::parseInteger(text)) {
        // A typed "-5" stores 0 while the edit goes on showing "-5"; rowCountTextDiffers then
        // finds that it does not match "0".
        EnkelraderOnskade = *n < 0 ? 0 : static_cast<int32_t>(*n);
        return std::nullopt;
    }
    return std::to_string(EnkelraderOnskade);
}

bool rowCountTextDiffers(const std::string& text) { return text != std::to_string(EnkelraderOnskade); }

std::string takePayoutText(const std::string& text, int32_t& value)
{
    // The full 64-bit range is accepted so that a huge number is clamped instead of refused:
    // 5000000000 becomes 100000000, which fits the 32-bit value.
    if (const auto n = platform::parseInteger(text, INT64_MIN, INT64_MAX)) {
        int64_t v = *n;
        if (v < 0)
            v = 0;
        if (v > MaxUtdelning)
            v = MaxUtdelning;
        value = static_cast<int32_t>(v);
    }
    return std::to_string(value);
}

}  // namespace sitrel
