#pragma once
// Small fixtures for the row-engine tests: a fresh table state, marks set
// straight into Rank, the frame plane of the group rows, and the accepted
// rows read back by leg.

#include "core/Globals.h"
#include "conditions/RowEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <vector>

namespace sitrel::test {

using EngineRow = std::array<int, 8>;  // start number per leg 1..7

inline void markStartNumber(int L, int nr, int g = 1)
{
    Rank[L][0][nr] = static_cast<uint8_t>(g);
    Rank[L][g][nr] = 1;
    Rank[L][g][0] = static_cast<uint8_t>(Rank[L][g][0] + 1);
}

inline void markLeg(int L, std::initializer_list<int> nr, int g = 1)
{
    for (int n : nr)
        markStartNumber(L, n, g);
}

// Plane 9: every group of the row holds a marked start number in its leg.
inline void countFrame()
{
    uint8_t* ram = gruppRadPlan(GruppRadPlan::IRamen);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        bool inom = true;
        for (int L = 1; L <= 7 && inom; ++L) {
            const int g = gruppRadPlan(L)[i];
            inom = Rank[L][g][0] > 0;
        }
        ram[i] = inom ? 1 : 0;
    }
}

// The usual start: every table at its start value, the given start numbers
// marked in group A in legs 1..5, the frame counted.
inline void fiveLegSystem(std::initializer_list<std::initializer_list<int>> avd)
{
    initialiseTables();
    int L = 1;
    for (auto nr : avd)
        markLeg(L++, nr);
    countFrame();
}

// The rows of RadKoder[1..antal], unpacked to legs by the engine's order.
inline std::vector<EngineRow> rowsOfCodes(int32_t antal)
{
    const auto ordning = enumerationOrder();
    std::vector<EngineRow> rader;
    for (int32_t j = 1; j <= antal; ++j) {
        EngineRow r{};
        for (int t = 1; t <= 7; ++t)
            r[ordning[t]] = (RadKoder[j] >> (4 * (7 - t))) & 0xF;
        rader.push_back(r);
    }
    return rader;
}

// Every row of the marks (legs 1..7), in leg order, whatever the group rows say.
inline std::vector<EngineRow> everyRow()
{
    std::vector<EngineRow> ut;
    std::vector<int> nr[8];
    for (int L = 1; L <= 7; ++L)
        for (int h = 1; h <= 15; ++h)
            if (Rank[L][0][h] != 0)
                nr[L].push_back(h);
    EngineRow r{};
    auto rek = [&](auto&& self, int L) -> void {
        if (L > 7) {
            ut.push_back(r);
            return;
        }
        for (int h : nr[L]) {
            r[L] = h;
            self(self, L + 1);
        }
    };
    rek(rek, 1);
    return ut;
}

// The engine the helpers below run: runRowEngine, or its build for machines
// without a population-count instruction.
inline bool engineWithoutPopcount = false;

inline RowEngineResult runEngine(const ConditionSwitches& b, BuildMode mode, const RowEnginePoll& poll)
{
    return engineWithoutPopcount ? runRowEngineWithoutPopcount(b, mode, poll) : runRowEngine(b, mode, poll);
}

inline RowEngineResult countRows(const ConditionSwitches& b, const RowEnginePoll& poll = {})
{
    return runEngine(b, BuildMode::Count, poll);
}

inline RowEngineResult buildRows(const ConditionSwitches& b, const RowEnginePoll& poll = {})
{
    return runEngine(b, BuildMode::Build, poll);
}

inline std::set<EngineRow> acceptedSet(int32_t antal)
{
    auto v = rowsOfCodes(antal);
    return {v.begin(), v.end()};
}

// The legs in their own order, for the merge called on its own.
inline const std::array<int, 8> IdentityOrder{0, 1, 2, 3, 4, 5, 6, 7};

// A row code from its start numbers, first field highest.
inline int32_t code(std::initializer_list<int> falt)
{
    int32_t k = 0;
    for (int s : falt)
        k = k * 16 + s;
    return k;
}

// A start-number mask: bit n - 1 for start number n.
inline int32_t mask(std::initializer_list<int> nr)
{
    int32_t m = 0;
    for (int n : nr)
        m |= 1 << (n - 1);
    return m;
}

}  // namespace sitrel::test
