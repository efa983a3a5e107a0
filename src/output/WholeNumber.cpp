/*
 * Reads a signed decimal number in one pass, gathering it in 64 bits and refusing what int32
 * cannot hold.
 */
#include "output/WholeNumber.h"

namespace sitrel {

std::optional<int32_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // One past INT32_MAX may pass, so that -2147483648 can be read; stopping here keeps long
        // digit strings from overflowing v.
        if (v > int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace sitrel
