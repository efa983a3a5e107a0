#pragma once
// The program's one source of random draws, which the single-row builders
// and the random rows depend on to repeat a system from its seed code.
#include <cstdint>

namespace sitrel {

// The program's one pseudo-random generator: a 32-bit linear congruential
// generator. Every draw first advances the seed; the single-row builders
// depend on this exact sequence (a seed code must reproduce a system).
extern uint32_t SlumpFro;

// Seeds from a high-resolution clock (done once at start-up).
void seedRandomFromClock();

// Re-seeds; a negative seed code is taken as its two's complement.
void setRandomSeed(int64_t seed);

// Advances the seed, then returns the high 32 bits of seed * n: a draw in [0, n).
uint32_t randomBelow(uint32_t n);

}  // namespace sitrel
