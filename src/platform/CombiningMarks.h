#pragma once
// Characters that join the one before them into one character as shown
// (combining marks and the like), and the bound on how many may: a base
// character carrying thousands of them takes a memo seconds to lay out,
// while no script puts more than a handful on one.

#include <cstddef>
#include <string_view>

namespace sitrel::platform {

// The most characters that may join one base character, as Unicode's
// stream-safe text format allows.
inline constexpr std::size_t kMaxCombiningRun = 30;

// Whether cp, following `previous`, belongs to the same character as shown:
// a combining mark (general categories Mn, Mc, Me), a zero-width joiner or
// non-joiner, an emoji modifier or tag, a halfwidth sound mark, or a Hangul
// jamo that continues a syllable.
bool continuesCharacter(char32_t previous, char32_t cp);

// The length of the run of joining characters at the last character fed in.
class CombiningRun {
public:
    std::size_t add(char32_t cp)
    {
        run_ = continuesCharacter(previous_, cp) ? run_ + 1 : 0;
        previous_ = cp;
        return run_;
    }
    void reset()
    {
        previous_ = 0;
        run_ = 0;
    }

private:
    char32_t previous_ = 0;
    std::size_t run_ = 0;
};

// The longest run of joining characters on one base character in a UTF-8 text.
std::size_t longestCombiningRun(std::string_view utf8);

}  // namespace sitrel::platform
