/*
 * Counts how many rows each horse still has after the reduction, and shows or prints the spread.
 * beraknaFordelningEfter clears the table and walks the kept coupons, setting StreckKupongNr for
 * each; the two adders read that global, work out which horses the coupon plays and pass them to
 * shareOut. spreadCellText turns the counts into cell texts, and printRowSpread prints cells
 * handed to it without counting anything. The adders only add, so a recount has to begin with a
 * cleared table.
 */
#include "coupons/RowSpread.h"

#include "platform/print/PageScale.h"
#include "platform/text/Numbers.h"
#include "core/Globals.h"

#include <cstring>

namespace sitrel {

using platform::roundHalfEven;

int32_t RaderPerHastEfterReducering[8][16];
int32_t StreckKupongNr = 0;

void setRowSpreadStartValues()
{
    std::memset(RaderPerHastEfterReducering, 0, sizeof RaderPerHastEfterReducering);
    StreckKupongNr = 0;
}

namespace {

// Spreads the rows of the coupon evenly over its horses in each leg. A coupon of 6 rows with 3, 2,
// 1, 1, 1, 1 and 1 horses adds 2 to each horse of leg 1, 3 to each of leg 2 and 6 to each of the
// rest. StreckKupongNr must already be checked, since it indexes RaderPerKupong.
void shareOut(const std::array<uint16_t, 8>& played, const std::function<void()>& inconsistent)
{
    const int c = StreckKupongNr;
    std::array<int, 8> k{};
    int64_t product = 1;
    for (int L = 1; L <= 7; ++L) {
        for (int n = 1; n <= 15; ++n)
            k[L] += (played[L] >> (n - 1) & 1u) ? 1 : 0;
        product *= k[L];
    }
    const int32_t rows = RaderPerKupong[c];
    // A mismatch is only reported; the sharing goes on with the stored row count.
    if (product != rows && inconsistent)
        inconsistent();
    for (int L = 1; L <= 7; ++L) {
        // Avoids a division by zero for a leg without horses.
        if (k[L] == 0)
            continue;
        // Exact when the product matches the stored rows, as each k[L] then divides them; rounding
        // matters only after a mismatch.
        const int32_t share = roundHalfEven(static_cast<double>(rows) / k[L]);
        for (int n = 1; n <= 15; ++n)
            if (played[L] >> (n - 1) & 1u)
                RaderPerHastEfterReducering[L][n] += share;
    }
}

bool validCoupon() { return StreckKupongNr >= 1 && StreckKupongNr <= MaxKuponger; }

}  // namespace

void LaggTillHastkupong(const std::function<void()>& inconsistent)
{
    if (!validCoupon())
        return;
    std::array<uint16_t, 8> played{};
    // Keeps the fifteen start number bits and drops the top one.
    for (int L = 1; L <= 7; ++L)
        played[L] = static_cast<uint16_t>(RadTabell[L][StreckKupongNr] & 0x7FFF);
    shareOut(played, inconsistent);
}

void LaggTillGruppkupong(const std::array<unsigned, 8>& groupBits, const std::function<void()>& inconsistent)
{
    if (!validCoupon())
        return;
    std::array<uint16_t, 8> played{};
    for (int L = 1; L <= 7; ++L) {
        // Bit g - 1 stands for group g, so 5 means groups 1 and 3. Their horses are joined with
        // OR, which counts a horse once even if two chosen groups hold it.
        const unsigned groups = groupBits[static_cast<std::size_t>(L)];
        for (int g = 1; g <= 4; ++g) {
            if ((groups >> (g - 1) & 1u) == 0)
                continue;
            for (int n = 1; n <= 15; ++n)
                if (Rank[L][g][n] != 0)
                    played[L] = static_cast<uint16_t>(played[L] | 1u << (n - 1));
        }
    }
    shareOut(played, inconsistent);
}

void beraknaFordelningEfter(const std::function<unsigned(uint8_t)>& groupSet, const std::function<void()>& inconsistent)
{
    for (auto& leg : RaderPerHastEfterReducering)
        for (auto& v : leg)
            v = 0;
    // Bounded by MaxKuponger as well, so that a too large AntalKuponger cannot run past the coupon
    // tables.
    for (int32_t c = 1; c <= AntalKuponger && c <= MaxKuponger; ++c) {
        if (KupongMed[c] != 1)
            continue;
        StreckKupongNr = c;
        if (KupongTyp == 1) {
            std::array<unsigned, 8> bits{};
            // groupSet must be callable when KupongTyp is 1, whereas inconsistent may be empty.
            for (int L = 1; L <= 7; ++L)
                bits[static_cast<std::size_t>(L)] = groupSet(gruppKupongPlan(L)[c]);
            LaggTillGruppkupong(bits, inconsistent);
        } else
            LaggTillHastkupong(inconsistent);
    }
}

std::string spreadCellText(bool fore, bool antal, int L, int n)
{
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return "-";
    const int32_t before = RaderPerHast[L][n];
    if (antal) {
        const int32_t v = fore ? before : RaderPerHastEfterReducering[L][n];
        return v == 0 ? std::string("-") : std::to_string(v);
    }
    // Tests the rows before the reduction in both views, so "-" means never played, while a horse
    // that lost all its rows shows "0 %".
    if (before < 1)
        return "-";
    const int32_t total = fore ? RaderOreducerat : RaderISystemet;
    // A dropped system (or every coupon taken out) has no total to divide by.
    if (total <= 0)
        return "-";
    const int32_t v = fore ? before : RaderPerHastEfterReducering[L][n];
    // The product is formed in double, so a large count cannot overflow. Halves go to the even
    // number: 33 of 200 rows is 16.5 and shows "16 %".
    return std::to_string(roundHalfEven(static_cast<double>(v) * 100 / total)) + " %";
}

bool printRowSpread(platform::PrintTarget& t, const platform::PrintFont& printFont, bool fore, bool antal,
                    const SpreadCells& cells, const std::function<void()>& tooSmall)
{
    const int pageH = t.pageHeight();
    const int pageW = t.pageWidth();
    const platform::PageScale scale(t);
    const int s = scale.lineStep(t.fontPoints());
    t.setFont(printFont);
    const int T = scale.mmV(15);
    const int L = scale.mmH(15);
    const int printableH = pageH - 2 * T;
    const int printableW = pageW - 2 * L;
    t.setTitle("Streckfördelning");
    t.beginDoc();
    int wL = t.textWidth(" 7 ");
    int wC = t.textWidth("28888");
    // The width must hold fifteen cells and a leg number on both sides. The document is already
    // begun here, so giving up has to abort it.
    if (!scale.measured() || printableH < 12 || 2 * wL + 15 * wC > printableW) {
        if (tooSmall)
            tooSmall();
        t.abortDoc();
        return false;
    }
    t.setFont(printFont);
    const std::string title = [] {
        std::string name = SystemNamn.empty() || SystemNamn == "NN" ? std::string("Sitrel V75") : SystemNamn;
        // Changes the global itself, not only the title: a date of "DD" is emptied for later
        // readers too.
        if (SystemDatum == "DD")
            SystemDatum.clear();
        if (!SystemDatum.empty())
            name += "  " + SystemDatum;
        return name;
    }();
    t.textOut(L, T, title);
    int y = T + s;
    t.textOut(L, y, std::string(spreadTitle(fore)) + (antal ? "" : " [%]"));
    y += roundHalfEven(1.5 * s);
    const int y0 = y;
    wL = t.textWidth(" 7 ");
    wC = t.textWidth("28888");
    for (int n = 1; n <= 15; ++n) {
        const std::string txt = std::to_string(n);
        const int tw = t.textWidth(txt);
        // Centres the number, reckoned from the right edge of its cell: with wC = 50 and tw = 10
        // it steps back 30 and starts 20 into the cell.
        t.textOut(L + wL + n * wC - roundHalfEven((wC - tw) / 2.0 + tw), y0, txt);
    }
    for (int leg = 1; leg <= 7; ++leg) {
        const std::string txt = std::to_string(leg);
        const int tw = t.textWidth(txt);
        const int lx = L + roundHalfEven((wL - tw) / 2.0);
        t.textOut(lx, y0 + leg * s, txt);
        t.textOut(lx + wL + 15 * wC, y0 + leg * s, txt);
    }
    for (int leg = 1; leg <= 7; ++leg)
        for (int n = 1; n <= 15; ++n) {
            std::string txt = cells[static_cast<std::size_t>(leg)][static_cast<std::size_t>(n)];
            // The heading carries the percent sign, so the cells drop it: "25 %" prints as "25".
            // "100 %" is handled apart because its first two characters would read "10".
            if (!antal)
                txt = txt == "100 %" ? std::string("100") : txt.substr(0, 2);
            const int tw = t.textWidth(txt);
            t.textOut(L + (n - 1) * wC + roundHalfEven((wC - tw) / 2.0 + wL), y0 + leg * s, txt);
        }
    t.endDoc();
    return true;
}

}  // namespace sitrel
