/*
 * Keeps the tables of the ABCD conditions and turns them into a pass or fail flag for each group
 * row. A toggle edits the tables for the target in AbcdVillkorKlickKod, which must be set
 * beforehand. The caller then runs a recount, which rebuilds plane 12 and, from the rows it
 * excludes, the composition list.
 */
#include "groups/AbcdConditions.h"

#include "core/SystemDrop.h"

#include <cstring>

namespace sitrel {

SelectorState abcdCountState(int c, int k)
{
    // Impossible outranks forbidden: the forbidden flag is kept while a count is out of reach and
    // shows again once enough legs are in use.
    if (AbcdVillkorOmojligt[k][c] != 0)
        return SelectorState::Impossible;
    return AbcdVillkorForbjudet[k][c] != 0 ? SelectorState::Forbidden : SelectorState::Allowed;
}

AbcdHitToggle toggleAbcdHit(int c)
{
    SystemSparat = 0;
    AbcdHitToggle t;
    // Code 23 gives group 2 and leg 3.
    const int g = AbcdVillkorKlickKod / 10;
    const int L = AbcdVillkorKlickKod - 10 * g;
    t.group = g;
    t.leg = L;
    if (g < 1 || g > 4 || L < 1 || L > 7 || c < 1 || c > MaxVillkor)
        return t;

    uint8_t& hit = AbcdVillkorTraff[L][g][c];
    hit = hit == 1 ? 0 : 1;
    t.ticked = hit == 1;

    int n = 0;
    for (int leg = 1; leg <= 7; ++leg)
        if (AbcdVillkorTraff[leg][1][c] || AbcdVillkorTraff[leg][2][c] || AbcdVillkorTraff[leg][3][c] ||
            AbcdVillkorTraff[leg][4][c])
            ++n;
    AbcdVillkorTraff[0][0][c] = static_cast<uint8_t>(n);
    t.legsInUse = n;

    // One press changes the number of legs by at most one, so only the
    // counts at its edge move.
    auto setFlag = [&](int k, uint8_t v) {
        if (AbcdVillkorOmojligt[k][c] != v) {
            AbcdVillkorOmojligt[k][c] = v;
            t.countChanged[k] = true;
        }
    };
    // Counts 0..n are possible, but with no leg in use none is. Going from 2 legs to 3 clears flag
    // 3, going back sets it again, and the first leg clears flags 0 and 1 together.
    if (n == 0) {
        if (AbcdVillkorOmojligt[0][c] == 0) {
            setFlag(0, 1);
            setFlag(1, 1);
        }
    } else {
        if (AbcdVillkorOmojligt[n][c] == 1) {
            setFlag(n, 0);
            if (n == 1)
                setFlag(0, 0);
        }
        if (n < 7 && AbcdVillkorOmojligt[n + 1][c] == 0)
            setFlag(n + 1, 1);
    }
    return t;
}

bool toggleAbcdForbidden(int c)
{
    dropBuiltSystemAndRowShares();
    const int k = AbcdVillkorKlickKod;
    if (k < 0 || k > 7 || c < 1 || c > MaxVillkor)
        return false;
    uint8_t& f = AbcdVillkorForbjudet[k][c];
    f = f == 1 ? 0 : 1;
    return f == 1;
}

void computeAbcdVillkorOK()
{
    uint8_t* ok = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    for (int i = 1; i <= GruppRadAntal; ++i)
        ok[i] = 1;
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);

    for (int c = 1; c <= MaxVillkor; ++c) {
        // An unused condition would give every row 0 hits, so a forbidden flag left on count 0
        // would exclude them all.
        if (AbcdVillkorTraff[0][0][c] == 0)
            continue;
        // Per leg, the groups that hit, as a 4-bit set; a row's hits are then
        // seven bit tests.
        uint8_t hitSet[8];
        for (int L = 1; L <= 7; ++L) {
            hitSet[L] = 0;
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] == 1)
                    hitSet[L] |= static_cast<uint8_t>(1u << g);
        }
        uint8_t forbidden[8];
        for (int k = 0; k <= 7; ++k)
            forbidden[k] = AbcdVillkorForbjudet[k][c] == 1;
        for (int i = 1; i <= GruppRadAntal; ++i) {
            if (ok[i] != 1)
                continue;
            int hits = 0;
            // Hits on groups 1 and 3 make the set 10: a row with group 3 in that leg gives (10 >>
            // 3) & 1 = 1, one with group 2 gives (10 >> 2) & 1 = 0.
            for (int L = 1; L <= 7; ++L)
                hits += (hitSet[L] >> grupp[L][i]) & 1;
            if (forbidden[hits])
                ok[i] = 0;
        }
    }
}

namespace {

CompositionListUpdate recountPlane12()
{
    computeAbcdVillkorOK();
    return applyExcludedRows(sumExcludedPerComposition(false));
}

}  // namespace

AbcdRecount recountAbcdConditions()
{
    dropBuiltSystemAndRowShares();
    AbcdRecount r;
    r.list = recountPlane12();
    int n = 0;
    for (int c = 1; c <= MaxVillkor; ++c)
        if (AbcdVillkorTraff[0][0][c] > 0)
            ++n;
    if (n != AbcdVillkorAntal) {
        AbcdVillkorAntal = static_cast<uint8_t>(n);
        r.countChanged = true;
    }
    return r;
}

// A forbidden flag doesn't alter which legs are in use, and toggleAbcdForbidden has already
// dropped the built system, so neither step is repeated here.
CompositionListUpdate recountAbcdConditionsKeepCount() { return recountPlane12(); }

std::string abcdCountText() { return "Villkor, " + std::to_string(AbcdVillkorAntal) + " st"; }

void clearAbcdConditions()
{
    std::memset(AbcdVillkorTraff, 0, sizeof AbcdVillkorTraff);
    uint8_t* ok = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    for (int i = 1; i <= GruppRadAntal; ++i)
        ok[i] = 1;
    std::memset(AbcdVillkorForbjudet, 0, sizeof AbcdVillkorForbjudet);
    // The same state toggleAbcdHit leaves for a condition without legs, where even count 0 is
    // impossible.
    std::memset(AbcdVillkorOmojligt, 1, sizeof AbcdVillkorOmojligt);
    AbcdVillkorAntal = 0;
}

}  // namespace sitrel
