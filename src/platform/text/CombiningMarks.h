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
inline constexpr std::size_t MaxCombiningRun = 30;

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
        m_run = continuesCharacter(m_previous, cp) ? m_run + 1 : 0;
        m_previous = cp;
        return m_run;
    }
    void reset()
    {
        m_previous = 0;
        m_run = 0;
    }

private:
    char32_t m_previous = 0;
    std::size_t m_run = 0;
};

// The longest run of joining characters on one base character in a UTF-8 text.
std::size_t longestCombiningRun(std::string_view utf8);

}  // namespace sitrel::platform
