// The row engine decides point conditions for a whole state of its first
// positions once every row that follows lies on one side of the bounds, and
// counts a group condition for all start numbers of the last position at
// once. Each system here switches on one family, with bounds at and around
// the edges of what its rows reach, and the accepted rows are compared with a
// plain reading of that family over every row of the marks.

#include "RowEngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// The rows of the marks that `keep` accepts must be exactly the rows the
// engine accepts, in count and in build mode.
void expectAcceptedRows(const ConditionSwitches& b, const std::function<bool(const EngineRow&)>& keep,
                        const std::string& fall)
{
    std::set<EngineRow> vantat;
    for (const EngineRow& r : everyRow())
        if (keep(r))
            vantat.insert(r);
    const RowEngineResult raknat = countRows(b);
    EXPECT_EQ(raknat.accepted, static_cast<int32_t>(vantat.size())) << fall;
    EXPECT_EQ(acceptedSet(raknat.accepted), vantat) << fall;
}

const ConditionSwitches OnlyStartNumbers{true, false, false, false};
const ConditionSwitches OnlyPoints{false, true, false, false};

// 24 conditions in group 1 that forbid 0 hits. Each marks start numbers of
// leg 5 (15 wide, so the last position) and of some of legs 1..4: when a row's
// first legs hit none of them, all depend on the last position, more than a
// nibble can count; start number 1 of leg 5 is marked by every one of them.
TEST(RowEngineEarlyDecision, GroupCountsWithManyMembersOpenAtTheLastPosition)
{
    struct Fall {
        const char* lagst;
        const char* hogst;
    };
    const Fall fall[] = {{"0", "24"}, {"24", "24"}, {"20", "24"}, {"16", "16"}, {"9", "15"}, {"0", "8"}, {"1", "23"}};
    for (const Fall& g : fall) {
        fiveLegSystem(
            {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}});
        for (int c = 1; c <= 24; ++c) {
            StartnrVillkorMarkering[5][1][c] = 1;
            for (int n = 2; n <= 15; ++n)
                StartnrVillkorMarkering[5][n][c] = (n * 7 + c) % 5 < 2 ? 1 : 0;
            if (c % 3 == 0)
                StartnrVillkorMarkering[1 + c % 4][1 + c % 3][c] = 1;
            StartnrVillkorForbjudet[0][c] = 1;
            StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
            GruppvillkorMedlem[1][c] = 1;
        }
        GruppvillkorAktiv[1] = 1;
        GruppvillkorGransText[0] = g.lagst;
        GruppvillkorGransText[1] = g.hogst;
        const int lagst = std::stoi(g.lagst), hogst = std::stoi(g.hogst);
        expectAcceptedRows(
            OnlyStartNumbers,
            [&](const EngineRow& r) {
                int uppfyllda = 0;
                for (int c = 1; c <= 24; ++c) {
                    int traffar = 0;
                    for (int L = 1; L <= 7; ++L)
                        traffar += StartnrVillkorMarkering[L][r[L]][c] == 1;
                    uppfyllda += traffar != 0;
                }
                return lagst <= uppfyllda && uppfyllda <= hogst;
            },
            std::string("group bounds ") + g.lagst + ".." + g.hogst);
    }
}

// Points 0..255 in every leg, the pinned legs scored too, so that products
// pass 2^53 where a double no longer holds them exactly. One condition at a
// time, Krav or Ta bort, with its bound at, one inside and one outside the
// least and greatest sum or product the rows reach (products as the engine
// forms them: factor by factor in its order, a 0 counting as 1).
TEST(RowEngineEarlyDecision, PointBoundsAtTheEdgesOfTheReachableValues)
{
    auto lagUpp = [](uint32_t seed) {
        fiveLegSystem({{1, 4, 9}, {2, 3, 5, 7}, {1, 6}, {3, 8, 11, 12, 14}, {1, 2, 3, 4, 5, 6, 7, 8}});
        std::mt19937 slump(seed);
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][1] =
                    static_cast<uint8_t>(n % 2 == 0 && slump() % 2 == 0 ? slump() % 8 : 200 + slump() % 56);
        for (int L = 6; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][1] = static_cast<uint8_t>(240 + L + n % 3);
    };
    auto summa = [](const EngineRow& r) {
        int s = 0;
        for (int L = 1; L <= 7; ++L)
            s += PoangVillkorPoang[L][r[L]][1];
        return s;
    };
    auto produkt = [](const EngineRow& r) {
        const auto ord = enumerationOrder();
        double p = 1.0;
        for (int t = 1; t <= 7; ++t) {
            const int v = PoangVillkorPoang[ord[t]][r[ord[t]]][1];
            p *= v == 0 ? 1 : v;
        }
        return p;
    };

    for (uint32_t seed : {3u, 17u, 2024u}) {
        lagUpp(seed);
        std::vector<int> summor;
        std::vector<double> produkter;
        for (const EngineRow& r : everyRow()) {
            summor.push_back(summa(r));
            produkter.push_back(produkt(r));
        }
        const auto [sMin, sMax] = std::minmax_element(summor.begin(), summor.end());
        const auto [pMin, pMax] = std::minmax_element(produkter.begin(), produkter.end());
        ASSERT_GT(*pMax, 9007199254740992.0) << "the products must pass 2^53";

        // Sums: the bounds themselves.
        const int s0 = *sMin, s1 = *sMax;
        const std::pair<int, int> sumFall[] = {{s0, s1},         {s0 + 1, s1},    {s0, s1 - 1},   {s0 - 1, s0},
                                               {s0 + 1, s1 - 1}, {s1, s1 + 5},    {s1 + 1, 2000}, {s0 + 3, s0 + 3},
                                               {-5, s0 - 1},     {s1 - 2, s1 - 2}};
        for (const int krav : {1, 0}) {
            for (const auto& [lo, hi] : sumFall) {
                lagUpp(seed);
                PoangVillkorSummaAktiv[1] = 1;
                PoangVillkorSummaKrav[1] = krav;
                PoangVillkorSummaLagst[1] = lo;
                PoangVillkorSummaHogst[1] = hi;
                expectAcceptedRows(
                    OnlyPoints,
                    [&](const EngineRow& r) {
                        const int s = summa(r);
                        return (lo <= s && s <= hi) == (krav == 1);
                    },
                    "seed " + std::to_string(seed) + " sum " + (krav ? "Krav " : "Ta bort ") + std::to_string(lo) +
                        ".." + std::to_string(hi));
            }
        }

        // Products: bounds of the form t x 10^z around the least and the
        // greatest product, in millions and in thousands of millions.
        struct Grans {
            int32_t tal;
            int32_t nollor;
        };
        // The fewest zeros (0, 6, 9 or 12) at or above `z` that leave the
        // whole number in range.
        auto nollorFor = [](double v, int z) {
            for (const int n : {0, 6, 9, 12})
                if (n >= z && v / std::pow(10.0, n) < 2e9)
                    return n;
            return 12;
        };
        auto nedat = [&](double v, int z) {
            const int n = nollorFor(v, z);
            return Grans{static_cast<int32_t>(std::floor(v / std::pow(10.0, n))), n};
        };
        auto uppat = [&](double v, int z) {
            const int n = nollorFor(v, z);
            return Grans{static_cast<int32_t>(std::ceil(v / std::pow(10.0, n))), n};
        };
        const double lagstaP = *pMin, hogstaP = *pMax;
        const std::pair<Grans, Grans> prodFall[] = {{Grans{1, 0}, uppat(hogstaP, 9)},
                                                    {Grans{1, 0}, nedat(hogstaP, 9)},
                                                    {uppat(lagstaP, 0), uppat(hogstaP, 9)},
                                                    {nedat(hogstaP, 9), Grans{2000000000, 12}},
                                                    {uppat(hogstaP, 9), Grans{2000000000, 12}},
                                                    {Grans{0, 0}, uppat(lagstaP, 0)},
                                                    {nedat(hogstaP * 0.9, 9), uppat(hogstaP * 0.95, 9)},
                                                    {nedat(lagstaP * 3, 0), uppat(lagstaP * 5, 0)},
                                                    {uppat(lagstaP, 0), nedat(lagstaP * 40, 0)}};
        for (const int krav : {1, 0}) {
            for (const auto& [lo, hi] : prodFall) {
                lagUpp(seed);
                PoangVillkorProduktAktiv[1] = 1;
                PoangVillkorProduktKrav[1] = krav;
                PoangVillkorProduktLagstTal[1] = lo.tal;
                PoangVillkorProduktLagstNollor[1] = lo.nollor;
                PoangVillkorProduktHogstTal[1] = hi.tal;
                PoangVillkorProduktHogstNollor[1] = hi.nollor;
                const double b0 = static_cast<double>(lo.tal) * std::pow(10.0, lo.nollor);
                const double b1 = static_cast<double>(hi.tal) * std::pow(10.0, hi.nollor);
                expectAcceptedRows(
                    OnlyPoints,
                    [&](const EngineRow& r) {
                        const double p = produkt(r);
                        return (b0 <= p && p <= b1) == (krav == 1);
                    },
                    "seed " + std::to_string(seed) + " product " + (krav ? "Krav " : "Ta bort ") +
                        std::to_string(lo.tal) + "e" + std::to_string(lo.nollor) + ".." + std::to_string(hi.tal) + "e" +
                        std::to_string(hi.nollor));
            }
        }
    }
}

}  // namespace
