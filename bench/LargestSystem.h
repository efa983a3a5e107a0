#pragma once
// The largest V5 system the recount and group benchmarks share: 15 start
// numbers in each of legs 1..5 in groups A 4, B 4, C 4, D 3 (759,375 rows,
// 1,024 group rows in the frame), and the group-level conditions laid on it.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/RecountEngine.h"
#include "groups/WinnersCondition.h"

namespace sitrel::bench {

// The group of start number n in every leg of the system.
inline int largestSystemGroup(int n) { return n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4; }

// Fresh tables with the whole system marked and recounted.
inline void markLargestSystem()
{
    initialiseTables();
    fillCompositionTexts();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, largestSystemGroup(n) * 100 + n);
    recountUnreducedSystem();
}

// Winners: no B winner, five C winners, no D winner, all five A forbidden;
// four compositions "Nej"; an ABCD condition (C or D in legs 1..3, three
// hits forbidden). Each is laid only once, so a benchmark that sets up the
// same system again leaves it as it is.
inline void setLargestSystemConditions()
{
    const int forbid[4][2] = {{2, 0}, {3, 5}, {4, 0}, {1, 7}};
    for (const auto& f : forbid) {
        VinnareValtAntal = f[1];
        if (VinnareTillaten[f[1]][f[0]] != 0)
            toggleWinnersCount(f[0]);
    }
    recountWinnersCondition();
    for (int line : {3, 8, 13, 21})
        if (AbcNej[AbcListaIndex[line]] == 0)
            toggleNej(line);
    if (AbcdVillkorAntal == 0) {
        for (int code : {31, 41, 32, 42, 33, 43}) {
            AbcdVillkorKlickKod = code;
            toggleAbcdHit(1);
        }
        AbcdVillkorKlickKod = 3;
        toggleAbcdForbidden(1);
        recountAbcdConditions();
    }
}

}  // namespace sitrel::bench
