/*
 * Draws numbers by stepping one shared 32-bit seed, which either seeding function overwrites.
 */
#include "platform/system/Random.h"

#include <chrono>

namespace sitrel {

uint32_t SlumpFro = 0;

void seedRandomFromClock()
{
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    SlumpFro = static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

void setRandomSeed(int64_t seed) { SlumpFro = static_cast<uint32_t>(seed); }

uint32_t randomBelow(uint32_t n)
{
    SlumpFro = SlumpFro * 134775813u + 1u;
    // A seed of 0x80000000 with n = 6 gives 3.
    return static_cast<uint32_t>((static_cast<uint64_t>(SlumpFro) * n) >> 32);
}

}  // namespace sitrel
