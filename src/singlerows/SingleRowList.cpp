#include "singlerows/SingleRowList.h"

#include "core/Globals.h"
#include "coupons/Reserves.h"

namespace sitrel {

int32_t singleRowListMax(int32_t rows) { return rows <= 10 ? 1 : rows - 9; }

int32_t singleRowListPageStep(int32_t rows)
{
    if (rows >= 50000)
        return 1000;
    if (rows >= 20000)
        return 400;
    if (rows >= 10000)
        return 200;
    if (rows >= 5000)
        return 100;
    if (rows >= 1000)
        return 50;
    if (rows >= 30)
        return 10;
    return 0;
}

std::string singleRowReserveText(int L, int32_t h)
{
    // A row plays one start number in a leg: the coupon rule with that one
    // number gives the list's reserves (a number outside 1..15, only from a
    // damaged file, plays nothing).
    const StartNumberSet S = h >= 1 && h <= 15 ? startNumberBit(h) : StartNumberSet{0};
    const TReservVal r = ValjReserver(L, S);
    if (r.Antal == 0)
        return "0";
    std::string text = std::to_string(r.R1);
    if (r.Antal == 2)
        text += "," + std::to_string(r.R2);
    return text;
}

void clearEntriesAfterSingleRows(int32_t rows)
{
    if (rows < 0)
        rows = 0;
    for (int L = 1; L <= 7; ++L)
        for (int64_t j = int64_t{rows} + 1; j <= int64_t{rows} + 10 && j <= MaxRader; ++j)
            RadTabell[L][j] = 0;
}

}  // namespace sitrel
