// The row difference worked out by hand: a candidate is refused when some
// accepted row holds the same start number in more than 7 - Radskillnad of
// the seven legs. The index and the plain scan must both give each answer,
// so a misreading they share cannot hide behind their agreement.
#include "core/Globals.h"
#include "singlerows/RowDifference.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace sitrel;

namespace {

using Row7 = std::array<int32_t, 8>;  // start number of legs 1..7 at [1..7]

Row7 row(int a, int b, int c, int d, int e, int leg6 = 1, int leg7 = 1) { return {0, a, b, c, d, e, leg6, leg7}; }

TEST(RowDifference, HandWorkedCases)
{
    // The candidate 1-2-3-4-5 with start number 1 in legs 6 and 7, as the draw gives it.
    const uint8_t candidate[8] = {0, 1, 2, 3, 4, 5, 1, 1};
    const struct {
        const char* name;
        std::vector<Row7> accepted;
        int radskillnad;
        bool refused;
    } cases[] = {
        {"the same row, difference 1", {row(1, 2, 3, 4, 5)}, 1, true},
        {"one leg differs, difference 1", {row(1, 2, 3, 4, 6)}, 1, false},
        {"one leg differs, difference 2", {row(1, 2, 3, 4, 6)}, 2, true},
        {"two legs differ, difference 2", {row(9, 2, 3, 4, 6)}, 2, false},
        {"two legs differ, difference 3", {row(9, 2, 3, 4, 6)}, 3, true},
        {"three legs differ, difference 3", {row(9, 8, 3, 4, 6)}, 3, false},
        {"three legs differ, difference 4", {row(9, 8, 3, 4, 6)}, 4, true},
        {"four legs differ, difference 4", {row(9, 8, 7, 4, 6)}, 4, false},
        {"four legs differ, difference 5", {row(9, 8, 7, 4, 6)}, 5, true},
        {"five legs differ, difference 5", {row(9, 8, 7, 6, 15)}, 5, false},
        // A blanked leg (0, no start number) differs from every candidate.
        {"blanked leg 2 is one difference, difference 1", {row(1, 0, 3, 4, 5)}, 1, false},
        {"blanked leg 2 is one difference, difference 2", {row(1, 0, 3, 4, 5)}, 2, true},
        {"blanked legs 1 and 5 are two differences, difference 2", {row(0, 2, 3, 4, 0)}, 2, false},
        // Legs 6 and 7 count among the seven: an old row off start number 1 there is farther away.
        {"blanked leg 6 and leg 5 differ, difference 2", {row(1, 2, 3, 4, 6, 0, 1)}, 2, false},
        {"blanked leg 6 and leg 5 differ, difference 3", {row(1, 2, 3, 4, 6, 0, 1)}, 3, true},
        {"legs 6 and 7 differ only, difference 2", {row(1, 2, 3, 4, 5, 0, 0)}, 2, false},
        {"legs 6 and 7 differ only, difference 3", {row(1, 2, 3, 4, 5, 2, 3)}, 3, true},
        {"legs 6, 7 and three more differ, difference 5", {row(1, 2, 7, 8, 9, 2, 2)}, 5, false},
        // Every accepted row is compared, not only the first.
        {"a far row, then one two legs off, difference 2", {row(9, 8, 7, 6, 15), row(1, 2, 3, 9, 9)}, 2, false},
        {"a far row, then one two legs off, difference 3", {row(9, 8, 7, 6, 15), row(1, 2, 3, 9, 9)}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        initialiseTables();
        RowDifferenceIndex index(c.radskillnad);
        int32_t count = 0;
        for (const Row7& r : c.accepted) {
            ++count;
            for (int L = 1; L <= 7; ++L)
                RadTabell[L][count] = r[static_cast<std::size_t>(L)];
            index.add(r.data());
        }
        EXPECT_EQ(index.tooClose(candidate), c.refused) << "index";
        EXPECT_EQ(tooCloseByScan(candidate, count, 7 - c.radskillnad), c.refused) << "scan";
    }
}

}  // namespace
