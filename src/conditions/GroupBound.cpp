/*
 * Turns a group condition's two typed bound texts into byte values, and ends with InvalidInteger,
 * which quotes the text, when one does not parse.
 */
#include "conditions/GroupBound.h"

#include "platform/text/CodePage.h"
#include "platform/text/Numbers.h"
#include "core/Globals.h"

namespace sitrel {

InvalidInteger::InvalidInteger(const std::string& text)
    : std::runtime_error("'" + platform::boundedOutsideText(text, 40) + "' är inget giltigt heltal.")
{}

int32_t readGroupBound(const std::string& text)
{
    if (const auto v = platform::parseInteger(text))
        return static_cast<int32_t>(*v);
    throw InvalidInteger(text);
}

GroupBounds groupBounds(int g)
{
    GroupBounds b;
    // For g = 2 these are entries 2 and 3; a lowest text that does not parse throws before the
    // highest is read.
    b.lowest = static_cast<uint8_t>(readGroupBound(GruppvillkorGransText[2 * (g - 1)]));
    b.highest = static_cast<uint8_t>(readGroupBound(GruppvillkorGransText[2 * (g - 1) + 1]));
    return b;
}

}  // namespace sitrel
