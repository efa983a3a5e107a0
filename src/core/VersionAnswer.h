#pragma once
// The answer of the start-up version check as text: whether it is to be
// shown. No Qt, so the rule can be fuzzed alone.

#include <string_view>

namespace sitrel {

// Whether a successful answer (UTF-8) is to be shown: the program's version
// text counts as present only when it begins at the fourth character or
// later, counted in characters from 1.
bool versionAnswerShown(std::string_view answer);

}  // namespace sitrel
