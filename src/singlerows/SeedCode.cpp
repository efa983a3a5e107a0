/*
 * The functions meet only in the global Rattningskod: accepted text overwrites it at once, and a
 * later construction without the normal choice reseeds from it.
 */
#include "singlerows/SeedCode.h"

#include "platform/saves/TextFile.h"
#include "platform/system/Random.h"
#include "core/Globals.h"
#include "singlerows/DrawPercentages.h"

namespace sitrel {

std::string takeSeedCodeText(const std::string& text)
{
    if (const auto v = platform::parseInteger(text))
        Rattningskod = *v;
    return std::to_string(Rattningskod);
}

void seedForConstruction(bool normalChosen)
{
    if (!normalChosen)
        setRandomSeed(Rattningskod);
}

}  // namespace sitrel
