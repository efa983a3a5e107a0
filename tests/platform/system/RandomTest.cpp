/*
 * Pins the generator to exact numbers: each draw first steps the shared seed to seed * 134775813 +
 * 1 modulo 2^32, then scales the new seed.
 */
#include "platform/system/Random.h"

#include <gtest/gtest.h>

using namespace sitrel;

TEST(Random, SeedSequenceFromSeedCode765)
{
    setRandomSeed(765);
    const uint32_t expected[] = {24281842u, 3125892795u, 572988840u};
    for (uint32_t e : expected) {
        // 765 * 134775813 + 1 = 103103496946, which leaves 24281842 modulo 2^32.
        randomBelow(100);
        EXPECT_EQ(SlumpFro, e);
    }
}

TEST(Random, DrawIsHighWordOfSeedTimesN)
{
    setRandomSeed(765);
    // 24281842 * 100 < 2^32, so the first draw below 100 is 0.
    EXPECT_EQ(randomBelow(100), 0u);
    // 3125892795 * 100 >> 32 = 72.
    EXPECT_EQ(randomBelow(100), 72u);
}

TEST(Random, NegativeSeedIsTwosComplement)
{
    setRandomSeed(-1);
    EXPECT_EQ(SlumpFro, 0xFFFFFFFFu);
    randomBelow(10);
    EXPECT_EQ(SlumpFro, static_cast<uint32_t>(0xFFFFFFFFu * 134775813u + 1u));
}
