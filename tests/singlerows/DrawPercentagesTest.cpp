/*
 * Checks how points become whole percentages, how typed points and seed codes are taken or
 * refused, and how a code seeds the generator. The functions under test work on globals, so the
 * first three tests start from initialiseTables, while the generator test sets its two globals by
 * hand. In the tables of typed texts the cases run in order, and a refused text must bring back
 * what the last accepted one stored.
 */
#include "platform/system/Random.h"
#include "core/Globals.h"
#include "core/MarkingEngine.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/SeedCode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sitrel;

namespace {

struct Horse {
    int nr;
    int points;
    bool marked = true;
};

std::vector<int> percentagesOf(const std::vector<Horse>& horses)
{
    initialiseTables();
    for (const auto& h : horses) {
        if (h.marked)
            markStartNumber(2, 100 + h.nr);
        HastPoang[2][h.nr] = static_cast<uint8_t>(h.points);
    }
    RaknaHastProcent();
    std::vector<int> out;
    for (const auto& h : horses)
        out.push_back(HastProcent[2][h.nr]);
    return out;
}

}  // namespace

TEST(DrawPercentages, PointsBecomeWholePercentagesSummingTo100)
{
    struct Case {
        std::vector<Horse> horses;
        std::vector<int> expected;
    };
    // Three equal horses get 33 each and the spare percent goes to the lowest start number, or to
    // a marked horse without points if there is one. Six equal horses at 17 would make 102, so two
    // of them get 16.
    const std::vector<Case> cases = {
        {{{1, 1}, {2, 7}}, {12, 88}},
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, {16, 16, 17, 17, 17, 17}},
        {{{1, 1}, {2, 1}, {3, 1}}, {34, 33, 33}},
        {{{1, 1}, {2, 1}, {3, 1}, {4, 0}}, {33, 33, 33, 1}},
        {{{3, 50}, {9, 100, false}, {12, 50}}, {50, 0, 50}},
        {{{7, 5}}, {100}},
        {{{1, 0}, {2, 0}}, {0, 0}},
        {{{15, 1}, {14, 1}, {13, 1}}, {33, 33, 34}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentagesOf(c.horses), c.expected);
}

TEST(DrawPercentages, PointTextIsTakenOrTheStoredPointsComeBack)
{
    initialiseTables();
    HastPoang[3][12] = 40;
    struct Case {
        const char* text;
        const char* shown;
        int stored;
    };
    const Case cases[] = {{"150", " 40", 40}, {"abc", " 40", 40},  {"", " 40", 40},  {"-1", " 40", 40},
                          {" 5", "   5", 5},  {"100", "100", 100}, {"0", "   0", 0}, {"42", " 42", 42}};
    for (const auto& c : cases) {
        // 312 is leg 3, start number 12, the cell read back below.
        EXPECT_EQ(takePointsText(312, c.text), c.shown) << c.text;
        EXPECT_EQ(HastPoang[3][12], c.stored) << c.text;
    }
    EXPECT_EQ(paddedNumberText(7), "   7");
}

TEST(SeedCode, EditAlwaysShowsTheCode)
{
    initialiseTables();
    struct Case {
        const char* text;
        const char* shown;
        int code;
    };
    const Case cases[] = {{"", "765", 765},  {"0765", "765", 765}, {"-12", "-12", -12},
                          {"-", "-12", -12}, {"12a", "-12", -12},  {"9999", "9999", 9999}};
    for (const auto& c : cases) {
        EXPECT_EQ(takeSeedCodeText(c.text), c.shown) << c.text;
        EXPECT_EQ(Rattningskod, c.code) << c.text;
    }
}

TEST(SeedCode, NegativeCodeSeedsAsTwosComplementNormalLeavesTheSeed)
{
    Rattningskod = -12;
    SlumpFro = 5;
    seedForConstruction(true);
    EXPECT_EQ(SlumpFro, 5u);
    seedForConstruction(false);
    // -12 wraps to 4294967296 - 12.
    EXPECT_EQ(SlumpFro, 4294967284u);
    // The generator's arithmetic from there: seed * 134775813 + 1, high half of seed * 100.
    const uint32_t next = 4294967284u * 134775813u + 1u;
    // The 32-bit product wraps to 2677657541, so the draw expected here is 62.
    EXPECT_EQ(randomBelow(100), static_cast<uint32_t>((uint64_t{next} * 100) >> 32));
}
