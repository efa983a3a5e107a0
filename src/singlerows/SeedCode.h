#pragma once
// The seed code of the single-row construction (Rattningskod) and where a
// construction starts the program's random sequence.

#include <string>

namespace sitrel {

// The seed-code edit's change rule: a whole number becomes Rattningskod;
// anything else (an empty text too) keeps it. Returns the decimal text of
// Rattningskod, which the edit must show.
std::string takeSeedCodeText(const std::string& text);

// At the start of a construction: with "Normal" chosen the sequence goes on
// from where the last draw left it; otherwise it starts again from
// Rattningskod (a negative code as its 32-bit two's complement).
void seedForConstruction(bool normalChosen);

}  // namespace sitrel
