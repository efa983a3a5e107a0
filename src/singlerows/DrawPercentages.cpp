/*
 * Turns the points per horse into whole percentages per leg and takes typed points into the tables
 * they are worked out from. Points, marks, sums and percentages live in shared tables indexed by
 * leg and start number, both counted from 1. The two text functions store points but leave
 * HastProcent alone, so RaknaHastProcent has to run after an edit before the percentages agree
 * with it.
 */
#include "singlerows/DrawPercentages.h"

#include "platform/saves/TextFile.h"
#include "platform/text/Numbers.h"
#include "core/Globals.h"

namespace sitrel {

namespace {

void percentagesOfLeg(int L)
{
    int64_t points = 0;
    for (int n = 1; n <= 15; ++n)
        if (Rank[L][0][n] != 0)
            points += HastPoang[L][n];
    int sum = 0;
    for (int n = 1; n <= 15; ++n) {
        // A drawable horse has its own points in the divisor, so the division is never by zero.
        const bool drawable = Rank[L][0][n] != 0 && HastPoang[L][n] > 0;
        HastProcent[L][n] =
            drawable ? static_cast<uint8_t>(platform::roundedQuotient(HastPoang[L][n] * 100, points)) : 0;
        sum += HastProcent[L][n];
    }
    // The rest goes one point at a time, each time to the value that is then
    // largest (or smallest), so a horse just changed can be picked again.
    while (sum != 0 && sum != 100) {
        // 0 means none picked yet. Three marked horses with equal points get 33 each, sum 99, and
        // the first goes to 34; six get 17 each, sum 102, and the first two go to 16.
        int pick = 0;
        for (int n = 1; n <= 15; ++n) {
            if (Rank[L][0][n] == 0)
                continue;
            if (pick == 0 ||
                (sum > 100 ? HastProcent[L][n] > HastProcent[L][pick] : HastProcent[L][n] < HastProcent[L][pick]))
                pick = n;
        }
        if (sum > 100) {
            --HastProcent[L][pick];
            --sum;
        } else {
            ++HastProcent[L][pick];
            ++sum;
        }
    }
}

}  // namespace

void RaknaHastProcent()
{
    for (int L = 1; L <= 7; ++L)
        percentagesOfLeg(L);
}

std::string paddedNumberText(int32_t v)
{
    const std::string digits = std::to_string(v);
    if (digits.size() == 1)
        return "   " + digits;
    if (digits.size() == 2)
        return " " + digits;
    return digits;
}

std::string takePointsText(int32_t code, const std::string& text)
{
    // Code 712 is leg 7, number 12; 1500 gives leg 15 and is refused.
    const int leg = code / 100;
    const int nr = code - 100 * leg;
    if (leg < 1 || leg > 7 || nr < 1 || nr > 15)
        return text;  // no such edit
    int32_t v = HastPoang[leg][nr];
    if (const auto read = platform::parseInteger(text); read && *read >= 0 && *read <= 100)
        v = *read;
    HastPoang[leg][nr] = static_cast<uint8_t>(v);
    return paddedNumberText(v);
}

std::optional<std::string> takeChanceText(int L, int nr, const std::string& text)
{
    if (L < 1 || L > 7 || nr < 1 || nr > 15)
        return std::nullopt;
    uint8_t v = HastPoang[L][nr];
    if (!text.empty()) {
        const auto typed = platform::parseInteger(text);
        if (!typed)
            return std::to_string(v);
        if (*typed >= 0 && *typed <= 100)
            v = static_cast<uint8_t>(*typed);
    }
    // An empty text comes here with the stored value, so the sum is still renewed.
    HastPoang[L][nr] = v;
    int32_t sum = 0;
    for (int n = 1; n <= 15; ++n)
        sum += HastPoang[L][n];
    AvdPoangSumma[L] = sum;
    return std::nullopt;
}

}  // namespace sitrel
