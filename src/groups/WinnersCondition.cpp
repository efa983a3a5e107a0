/*
 * Holds which numbers of winners each group may have and marks the group rows that obey. A toggle
 * flips one entry of VinnareTillaten; the recount then drops the built system, rewrites the
 * VinnareOK plane from that table and passes the excluded rows on to the composition list.
 */
#include "groups/WinnersCondition.h"

#include "core/SystemDrop.h"

namespace sitrel {

SelectorState winnersSelectorState(int g, int k)
{
    // Impossible outranks the allowed entry, which is kept underneath.
    if (VinnareOmojlig[k][g] != 0)
        return SelectorState::Impossible;
    return VinnareTillaten[k][g] != 0 ? SelectorState::Allowed : SelectorState::Forbidden;
}

WinnersToggle toggleWinnersCount(int g)
{
    const int k = VinnareValtAntal;
    WinnersToggle t;
    if (k < 0 || k > 7 || g < 1 || g > 4 || VinnareOmojlig[k][g] != 0)
        return t;
    VinnareTillaten[k][g] = VinnareTillaten[k][g] == 0 ? 1 : 0;
    t.toggled = true;
    t.allowed = VinnareTillaten[k][g] == 1;
    return t;
}

void computeVinnareOK()
{
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);
    uint8_t* ok = gruppRadPlan(GruppRadPlan::VinnareOK);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        // A row A A B C D A A gives n[1] = 4 and 1 for each other group. Seven legs keep the
        // counts within 0..7, the range of the table.
        int n[5] = {0, 0, 0, 0, 0};
        for (int L = 1; L <= 7; ++L)
            ++n[grupp[L][i]];
        ok[i] = (VinnareTillaten[n[1]][1] != 0 && VinnareTillaten[n[2]][2] != 0 && VinnareTillaten[n[3]][3] != 0 &&
                 VinnareTillaten[n[4]][4] != 0)
                    ? 1
                    : 0;
    }
}

CompositionListUpdate recountWinnersCondition()
{
    dropBuiltSystemAndRowShares();
    computeVinnareOK();
    return applyExcludedRows(sumExcludedPerComposition(true));
}

}  // namespace sitrel
