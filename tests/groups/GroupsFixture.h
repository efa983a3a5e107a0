#pragma once
// A fresh table state with the composition texts, and marks made through
// the marking engine, for the group-system tests.

#include <gtest/gtest.h>

#include <array>

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "groups/RecountEngine.h"
#include "groups/CompositionList.h"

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

// The list line showing composition c, 0 when it is not listed.
inline int lineOf(const CompositionListUpdate& u, int c)
{
    for (int r = 1; r <= u.listed; ++r)
        if (u.line[r].composition == c)
            return r;
    return 0;
}

}  // namespace sitrel::test
