/*
 * Keeps the composition list's tables in step with the group rows. Each row belongs to one
 * composition, and its frame, winners, "Nej" and ABCD planes decide whether its weight still
 * counts. A toggle rewrites the "Nej" plane and moves RaderUtanTillaggsvillkor by the rows the
 * other three planes let through, while applyExcludedRows rebuilds that total from RaderInomRamen
 * and the excluded sums. List lines reach their composition through AbcListaIndex, and cell texts
 * are returned in structs for the window to write.
 */
#include "groups/CompositionList.h"

#include "platform/text/Numbers.h"
#include "core/SystemDrop.h"

namespace sitrel {

using platform::roundHalfEven;

namespace {

// Sum of the weights of the rows of composition k that lie in the frame and
// pass winners and ABCD (planes 9, 10 and 12); sets plane 11 of every row of k.
int64_t setNejPlaneAndSumKept(int k, uint8_t inteNej)
{
    const uint8_t* fordelning = gruppRadPlan(GruppRadPlan::Fordelning);
    const uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    const uint8_t* vinnare = gruppRadPlan(GruppRadPlan::VinnareOK);
    const uint8_t* abcd = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    uint8_t* plan11 = gruppRadPlan(GruppRadPlan::InteNej);
    int64_t s = 0;
    for (int i = 1; i <= GruppRadAntal; ++i) {
        if (fordelning[i] != k)
            continue;
        // Set before the filter below, so that rows outside the frame or failing another plane
        // also agree with AbcNej.
        plan11[i] = inteNej;
        // Plane 11 is left out of the test because it is what changes here: the sum is what the
        // flag takes away or gives back. With rows weighing 6, 4 and 10, where the 4 fails ABCD,
        // it is 16.
        if (iRamen[i] == 1 && vinnare[i] == 1 && abcd[i] == 1)
            s += GruppRadVikt[i];
    }
    return s;
}

}  // namespace

std::string kvarPercentText(int p)
{
    if (p == 100)
        return " 100 %";
    std::string t = "  ";
    if (p < 10)
        t += ' ';
    t += std::to_string(p);
    t += " %";
    return t;
}

std::string rowsText(int32_t rows)
{
    static constexpr int32_t bounds[8] = {100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10};
    std::string t;
    // 1234 is below the five bounds 10^8 to 10^4 and gets five blanks before its four digits; 0
    // gets eight blanks and one digit.
    for (int32_t b : bounds)
        if (rows < b)
            t += ' ';
    t += std::to_string(rows);
    return t;
}

int kvarPercentQuotientFirst(int64_t kvar, int64_t rows)
{
    // Needs rows above 0; applyExcludedRows skips compositions without rows before it gets here. A
    // tie goes to the even number: 3 of 8 is 37.5 and gives 38, 1 of 8 is 12.5 and gives 12.
    const long double q = static_cast<long double>(kvar) / static_cast<long double>(rows);
    return roundHalfEven(q * 100.0L);
}

int kvarPercentProductFirst(int64_t kvar, int64_t rows)
{
    // The product is formed in 64-bit integers, so the division is the only inexact step before
    // the rounding.
    const long double prod = static_cast<long double>(kvar * 100);
    return roundHalfEven(prod / static_cast<long double>(rows));
}

std::string compositionText(int k)
{
    int index = 0;
    // The loop order is the numbering: 1 is 7-0-0-0, 2 is 6-1-0-0, 3 is 6-0-1-0 and 4 is 6-0-0-1.
    // Another order would give the texts to other compositions.
    for (int a = 7; a >= 0; --a)
        for (int b = 7 - a; b >= 0; --b)
            for (int c = 7 - a - b; c >= 0; --c)
                if (++index == k) {
                    const int d = 7 - a - b - c;
                    const int played = a >= 2 ? a - 2 : 0;
                    return " " + std::to_string(played) + "  " + std::to_string(b) + "  " + std::to_string(c) + "  " +
                           std::to_string(d);
                }
    return std::string();
}

void fillCompositionTexts()
{
    for (int k = 1; k <= AbcAntal; ++k) {
        AbcKvarText[k] = " 100 %";
        AbcText[k] = compositionText(k);
    }
}

CompositionLine listedCompositionLine(int c)
{
    // Stored under "Nej" as well, where the cell shows the "Nej" text instead.
    AbcKvarText[c] = kvarPercentText(kvarPercentQuotientFirst(AbcRaderKvar[c], AbcRader[c]));
    CompositionLine line;
    line.composition = c;
    line.text = AbcText[c];
    line.rows = rowsText(AbcRader[c]);
    line.kvar = AbcNej[c] == 1 ? std::string(NejCellText) : AbcKvarText[c];
    return line;
}

ExcludedRows sumExcludedPerComposition(bool weightFromRank)
{
    ExcludedRows excl{};
    const uint8_t* fordelning = gruppRadPlan(GruppRadPlan::Fordelning);
    const uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    const uint8_t* vinnare = gruppRadPlan(GruppRadPlan::VinnareOK);
    const uint8_t* inteNej = gruppRadPlan(GruppRadPlan::InteNej);
    const uint8_t* abcd = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        // A row outside the frame is not part of RaderInomRamen and must not be subtracted from
        // it. A row that fails several planes is still added once.
        if (iRamen[i] != 1 || (vinnare[i] != 0 && inteNej[i] != 0 && abcd[i] != 0))
            continue;
        int64_t w;
        if (weightFromRank) {
            // Group counts of 2, 3, 1, 1, 2, 1 and 1 give a weight of 12.
            w = 1;
            for (int L = 1; L <= 7; ++L)
                w *= Rank[L].rad[grupp[L][i]][0];
        } else {
            w = GruppRadVikt[i];
        }
        excl[fordelning[i]] += w;
    }
    return excl;
}

CompositionListUpdate applyExcludedRows(const ExcludedRows& excluded)
{
    int64_t total = 0;
    for (int c = 1; c <= AbcAntal; ++c)
        total += excluded[c];
    RaderUtanTillaggsvillkor = static_cast<int32_t>(RaderInomRamen - total);

    CompositionListUpdate u;
    int r = 1;
    for (int c = 1; c <= AbcAntal; ++c) {
        AbcRaderKvar[c] = AbcRader[c];
        if (AbcRader[c] <= 0)
            continue;
        AbcRaderKvar[c] = static_cast<int32_t>(AbcRader[c] - excluded[c]);
        u.line[r] = listedCompositionLine(c);
        ++r;
    }
    u.listed = r - 1;
    return u;
}

int listedCompositionCount()
{
    int n = 0;
    // The same test as in applyExcludedRows, so this count equals its last line number.
    for (int c = 1; c <= AbcAntal; ++c)
        if (AbcRader[c] > 0)
            ++n;
    return n;
}

bool compositionTextSumsToFive(int composition)
{
    const std::string& t = AbcText[composition];
    int sum = 0;
    for (std::size_t pos : {1u, 4u, 7u, 10u}) {
        // An empty or short text fails here. A composition with fewer than two A legs fails on the
        // sum: 1-6-0-0 is written as 0, 6, 0, 0 and gives 6.
        if (pos >= t.size() || t[pos] < '0' || t[pos] > '9')
            return false;
        sum += t[pos] - '0';
    }
    return sum == 5;
}

std::string nejPanelText() { return std::to_string(AbcNejAntal) + " Nej"; }

NejToggle toggleNej(int line)
{
    dropBuiltSystemAndRowShares();
    NejToggle r;
    const int k = AbcListaIndex[line];
    r.composition = k;
    if (AbcNej[k] == 1) {
        AbcNej[k] = 0;
        --AbcNejAntal;
        const int64_t s = setNejPlaneAndSumKept(k, 1);
        AbcRaderKvar[k] = static_cast<int32_t>(s);
        // A listed composition always has rows; an empty one shows nothing left.
        const int p = AbcRader[k] > 0 ? kvarPercentProductFirst(s, AbcRader[k]) : 0;
        r.kvarCell = kvarPercentText(p);
        RaderUtanTillaggsvillkor += static_cast<int32_t>(s);
        r.nej = false;
    } else {
        AbcNej[k] = 1;
        ++AbcNejAntal;
        const int64_t s = setNejPlaneAndSumKept(k, 0);
        RaderUtanTillaggsvillkor -= static_cast<int32_t>(s);
        r.kvarCell = NejCellText;
        r.nej = true;
    }
    return r;
}

NejAll nejOnAll()
{
    dropBuiltSystemAndRowShares();
    NejAll r;
    const int listed = listedCompositionCount();
    for (int line = 1; line <= listed; ++line) {
        const int k = AbcListaIndex[line];
        // Subtracting the rows of a composition that is already "Nej" would take them off the
        // total twice.
        if (AbcNej[k] != 0)
            continue;
        AbcNej[k] = 1;
        ++AbcNejAntal;
        RaderUtanTillaggsvillkor -= static_cast<int32_t>(setNejPlaneAndSumKept(k, 0));
        r.lineSet[line] = true;
    }
    return r;
}

void applyNejFlagsToPlane()
{
    const uint8_t* fordelning = gruppRadPlan(GruppRadPlan::Fordelning);
    uint8_t* plan11 = gruppRadPlan(GruppRadPlan::InteNej);
    for (int i = 1; i <= GruppRadAntal; ++i)
        plan11[i] = AbcNej[fordelning[i]] == 1 ? 0 : 1;
}

// Covers compositions without rows too, and leaves RaderUtanTillaggsvillkor as it was, so that
// total is right again only after the recount.
void clearAllNej()
{
    for (int k = 1; k <= AbcAntal; ++k)
        AbcNej[k] = 0;
    uint8_t* plan11 = gruppRadPlan(GruppRadPlan::InteNej);
    for (int i = 1; i <= GruppRadAntal; ++i)
        plan11[i] = 1;
    AbcNejAntal = 0;
}

}  // namespace sitrel
