#include "conditions/GroupBound.h"

#include "platform/TextFile.h"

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

}  // namespace sitrel
