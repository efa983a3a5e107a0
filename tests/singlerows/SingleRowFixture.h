#pragma once
// Fresh tables with marks and points set straight into the tables, and the
// built single rows read back leg by leg.

#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "singlerows/SingleRowBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace sitrel::test {

using Row = std::array<int, 6>;  // start number of legs 1..5 (entry 0 unused)

// "1-4-2-1-3" -> {_, 1, 4, 2, 1, 3}
inline Row rowOf(const std::string& text)
{
    Row r{};
    int leg = 1;
    for (char ch : text)
        if (ch == '-')
            ++leg;
        else
            r[leg] = r[leg] * 10 + (ch - '0');
    return r;
}

inline std::vector<Row> builtRows()
{
    std::vector<Row> rows;
    for (int32_t j = 1; j <= AntalEnkelrader; ++j) {
        Row r{};
        for (int L = 1; L <= 5; ++L)
            r[L] = RadTabell[L][j];
        rows.push_back(r);
    }
    return rows;
}

// Every table at its start value; in legs 1..5 the start numbers `marked` in
// group `group(n)` with `points(n)`.
inline void markLegs(
    std::initializer_list<int> marked, const std::function<int(int)>& points,
    const std::function<int(int)>& group = [](int) { return 1; })
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n : marked) {
            markStartNumber(L, group(n) * 100 + n);
            HastPoang[L][n] = static_cast<uint8_t>(points(n));
        }
}

// Marks 1..4 in legs 1..5 with points 10, 20, 30, 40.
inline void fourHorseSystem()
{
    markLegs({1, 2, 3, 4}, [](int n) { return 10 * n; });
}

inline SingleRowSettings seeded(int radskillnad = 1)
{
    SingleRowSettings s;
    s.normal = false;
    s.radskillnad = radskillnad;
    return s;
}

inline SingleRowResult build(const SingleRowSettings& s, int32_t wanted, const platform::PollFn& poll = {},
                             const std::function<void(int32_t)>& show = {})
{
    EnkelraderOnskade = wanted;
    return buildSingleRows(s, poll, show);
}

// A poll that answers stop at its n-th call.
inline platform::PollFn stopAt(int64_t n)
{
    auto calls = std::make_shared<int64_t>(0);
    return [calls, n] { return ++*calls >= n; };
}

}  // namespace sitrel::test
