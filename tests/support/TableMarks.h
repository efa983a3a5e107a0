#pragma once
// A fresh table state with the composition texts, marks made through the
// marking engine and ABCD conditions set through the engine's toggles, for
// the tests of the engine and the builds that start from laid marks.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "groups/AbcdConditions.h"
#include "groups/CompositionList.h"
#include "groups/RecountEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sitrel::test {

inline void freshTables()
{
    initialiseTables();
    fillCompositionTexts();
}

// Marks, in leg L, counts[g] start numbers in group g (A..D), numbered on
// from 1 in the order A, B, C, D.
inline void markLeg(int L, std::array<int, 5> counts)
{
    int n = 1;
    for (int g = 1; g <= 4; ++g)
        for (int i = 0; i < counts[g]; ++i) {
            const MarkChange ch = markStartNumber(L, g * 100 + n++);
            ASSERT_TRUE(ch.valid);
        }
}

// Legs 1..5 with the given A, B, C, D counts each, then the recount.
inline RecountResult markedSystem(const std::array<std::array<int, 5>, 6>& legs)
{
    for (int L = 1; L <= 5; ++L)
        markLeg(L, legs[L]);
    return recountUnreducedSystem();
}

// A and B with one horse each in legs 1..5: 32 rows, one per group row.
inline void abSystem()
{
    freshTables();
    markedSystem({{{}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}});
}

// The list line showing composition c, 0 when it is not listed.
inline int lineOf(const CompositionListUpdate& u, int c)
{
    for (int r = 1; r <= u.listed; ++r)
        if (u.line[r].composition == c)
            return r;
    return 0;
}

// ABCD condition c ticks group g in the given legs and forbids the given hit
// counts; set through the engine's own toggles before the marks are made.
inline void abcdCondition(int c, int g, const std::vector<int>& legs, const std::vector<int>& forbidden)
{
    for (int L : legs) {
        AbcdVillkorKlickKod = 10 * g + L;
        toggleAbcdHit(c);
    }
    for (int k : forbidden) {
        AbcdVillkorKlickKod = k;
        toggleAbcdForbidden(c);
    }
    recountAbcdConditions();
}

}  // namespace sitrel::test
