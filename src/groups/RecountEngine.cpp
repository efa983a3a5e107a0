/*
 * Derives the figures of the unreduced system from the marks in Rank: the row product, the weight
 * of each group row, the composition list and the winners counts that cannot occur. The tables are
 * shared globals, and what the window has to repaint is handed back in the result.
 * recountUnreducedSystem settles the winners toggles, drops the built system, computes
 * RaderInomRamen, then the impossible flags, and then the list, which starts from that product.
 * The two clearing functions belong on either side of a recount.
 */
#include "groups/RecountEngine.h"

#include <cstring>

namespace sitrel {

int32_t computeRaderInomRamen()
{
    // A leg without marks makes the whole product 0. Leg counts of 2, 1, 3, 1, 1, 4 and 1 give 24
    // rows; 15 in all seven legs give 170859375, which still fits in 32 bits.
    int64_t product = 1;
    for (int L = 1; L <= 7; ++L) {
        const TRankAvd& avd = Rank[L];
        product *= avd.rad[1][0] + avd.rad[2][0] + avd.rad[3][0] + avd.rad[4][0];
    }
    RaderInomRamen = static_cast<int32_t>(product);
    return RaderInomRamen;
}

int legsWithGroup(int g)
{
    int legs = 0;
    for (int L = 1; L <= 7; ++L)
        if (Rank[L].rad[g][0] > 0)
            ++legs;
    return legs;
}

CompositionListUpdate fillCompositionList()
{
    // Group counts per leg, so that a row's weight is seven lookups.
    int32_t count[8][5];
    for (int L = 1; L <= 7; ++L) {
        // A group row that holds 0 for a leg gets weight 0 through this entry.
        count[L][0] = 0;
        for (int g = 1; g <= 4; ++g)
            count[L][g] = Rank[L].rad[g][0];
    }
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);
    const uint8_t* fordelning = gruppRadPlan(GruppRadPlan::Fordelning);
    uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    const uint8_t* vinnare = gruppRadPlan(GruppRadPlan::VinnareOK);
    const uint8_t* inteNej = gruppRadPlan(GruppRadPlan::InteNej);
    const uint8_t* abcd = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);

    int64_t rows[AbcAntal + 1] = {};
    int64_t excluded[AbcAntal + 1] = {};
    for (int i = 1; i <= GruppRadAntal; ++i) {
        const int32_t w = count[1][grupp[1][i]] * count[2][grupp[2][i]] * count[3][grupp[3][i]] *
                          count[4][grupp[4][i]] * count[5][grupp[5][i]] * count[6][grupp[6][i]] * count[7][grupp[7][i]];
        GruppRadVikt[i] = w;
        if (w == 0) {
            iRamen[i] = 0;
            continue;
        }
        iRamen[i] = 1;
        const int c = fordelning[i];
        rows[c] += w;
        // A row that fails several conditions is still subtracted once. With 24 rows in a
        // composition and 6 failing, AbcRader becomes 24, AbcRaderKvar 18, and
        // RaderUtanTillaggsvillkor falls by 6.
        if (vinnare[i] == 0 || inteNej[i] == 0 || abcd[i] == 0)
            excluded[c] += w;
    }

    RaderUtanTillaggsvillkor = RaderInomRamen;
    CompositionListUpdate u;
    int r = 1;
    for (int c = 1; c <= AbcAntal; ++c) {
        AbcRader[c] = static_cast<int32_t>(rows[c]);
        AbcRaderKvar[c] = static_cast<int32_t>(rows[c]);
        if (rows[c] <= 0)
            continue;
        AbcRaderKvar[c] = static_cast<int32_t>(rows[c] - excluded[c]);
        RaderUtanTillaggsvillkor -= static_cast<int32_t>(excluded[c]);
        // r moves on just for compositions with rows, so the list has no gaps. Entries past the
        // last listed line keep their old values.
        AbcListaIndex[r] = static_cast<uint8_t>(c);
        u.line[r] = listedCompositionLine(c);
        ++r;
    }
    u.listed = r - 1;
    return u;
}

RecountResult recountUnreducedSystem()
{
    RecountResult res;

    // Step 2: a group that lost its last horse gets its count 0 back.
    for (int g = 1; g <= 4; ++g) {
        if (legsWithGroup(g) == 0 && VinnareTillaten[0][g] == 0) {
            // toggleWinnersCount takes its count from here. This step must come before step 7,
            // which marks count 0 impossible for a group without legs, because the toggle refuses
            // impossible counts.
            VinnareValtAntal = 0;
            res.winnersToggleCalled[g] = true;
            res.winnersToggle[g] = toggleWinnersCount(g);
            recountWinnersCondition();
        }
    }

    // Step 3: the row shares of the single-row window belong to the dropped system.
    res.clearRowShareLabels = ProcentPerHastGiltig == 1;
    ProcentPerHastGiltig = 0;

    // Step 4.
    dropBuiltSystem();

    // Step 5.
    computeRaderInomRamen();

    // Step 7: impossible winners counts from the legs each group holds.
    for (int g = 1; g <= 4; ++g) {
        const int legs = legsWithGroup(g);
        uint8_t flag[8];
        for (int k = 1; k <= 7; ++k)
            flag[k] = k > legs ? 1 : 0;
        // With 3 legs, counts 4 to 7 are impossible and 1 to 3 possible. Count 0 copies count 1,
        // so it is impossible just when the group has no leg. For group 1, count 1 then follows
        // count 2 and needs two legs; count 0 was copied before that and is not affected.
        flag[0] = flag[1];
        if (g == 1)
            flag[1] = flag[2];
        for (int k = 0; k <= 7; ++k) {
            if (flag[k] != VinnareOmojlig[k][g]) {
                VinnareOmojlig[k][g] = flag[k];
                res.changed[res.changedSelectors++] = SelectorChange{g, k};
            }
        }
    }

    // Step 8.
    res.list = fillCompositionList();

    // Step 9: with only the two fixed A legs, no A winner among the five
    // played legs cannot be chosen.
    const int legsA = legsWithGroup(1);
    if (legsA == 2) {
        // Step 7 has just cleared this flag for two legs, so it has to be set again after that
        // loop.
        VinnareOmojlig[2][1] = 1;
        res.repaintAvin2 = true;
    } else if (legsA > 2) {
        VinnareOmojlig[2][1] = 0;
        res.repaintAvin2 = true;
    }
    return res;
}

void clearMarksBeforeRecount()
{
    for (int L = 1; L <= 5; ++L)
        std::memset(&Rank[L], 0, sizeof(TRankAvd));
    // With every count allowed, step 2 of the recount that follows finds nothing to toggle.
    std::memset(VinnareTillaten, 1, sizeof VinnareTillaten);
    std::memset(VinnareOmojlig, 1, sizeof VinnareOmojlig);
    uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
    uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    uint8_t* vinnare = gruppRadPlan(GruppRadPlan::VinnareOK);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        vald[i] = 0;
        iRamen[i] = 0;
        vinnare[i] = 1;
    }
}

void clearMarksAfterRecount()
{
    AntalEnkelrader = 0;
    for (int L = 1; L <= 7; ++L)
        ReservNyAvd[L] = 1;
    std::memset(StartnrVillkorMarkering, 0, sizeof StartnrVillkorMarkering);
    std::memset(StartnrVillkorForbjudet, 0, sizeof StartnrVillkorForbjudet);
    std::memset(StartnrVillkorOmojligt, 1, sizeof StartnrVillkorOmojligt);
    std::memset(StartnrVillkorAnvand, 0, sizeof StartnrVillkorAnvand);
    StartnrVillkorAnvandAntal = 0;
}

int countMarkedHorses()
{
    int n = 0;
    for (int L = 1; L <= 5; ++L)
        for (int g = 1; g <= 4; ++g)
            n += Rank[L].rad[g][0];
    return n;
}

const char* horseWord(int n) { return n == 1 ? "häst" : "hästar"; }

}  // namespace sitrel
