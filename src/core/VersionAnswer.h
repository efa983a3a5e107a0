#pragma once
// The version server's answer as the start-up check reads it, without Qt, so
// that the whole way from the answer's bytes to what is shown can be fuzzed.
#include <cstddef>
#include <string>
#include <string_view>

namespace sitrel {

// The largest answer the check takes.
inline constexpr std::size_t VersionAnswerMaxBytes = 64 * 1024;

// Whether an answer (UTF-8) is to be shown: the program's version text
// counts as present only when it begins at the fourth character or later
// (characters counted as the window system counts them, one per UTF-16
// unit; a byte that begins no whole UTF-8 sequence counts as one).
bool versionAnswerShown(std::string_view utf8);

// The text of the box that shows an answer: bounded and cleaned as every
// text from outside.
std::string versionAnswerText(std::string_view utf8);

}  // namespace sitrel
