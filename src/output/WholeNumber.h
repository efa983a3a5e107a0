#pragma once
// Whole numbers as the output windows and their settings file read them:
// leading blanks, an optional sign, decimal digits and nothing after them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sitrel {

// Nothing for an empty text, another character, or a value outside int32.
std::optional<int32_t> parseWholeNumber(std::string_view text);

}  // namespace sitrel
