#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace sitrel::platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> parseDecimal(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    text = text.substr(b, e - b);

    // [sign] digits [sep [digits]] | [sign] sep digits, then [e|E [sign] digits]
    std::string normal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        normal += text[i++];
        ++digits;
    }
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        normal += '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            normal += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            normal += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int64_t> parseInteger(std::string_view text, int64_t min, int64_t max)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Past 2^63 the magnitude stays just above it: no int64_t bound lets it through.
    constexpr uint64_t Cap = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        if (magnitude > Cap / 10)
            magnitude = Cap + 1;
        else
            magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (magnitude > Cap || (!negative && magnitude == Cap))
        return std::nullopt;
    const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

int64_t roundedQuotient(int64_t a, int64_t b)
{
    int64_t q = a / b;        // towards zero
    const int64_t r = a % b;  // of the sign of a, |r| < |b|
    if (r == 0)
        return q;
    // The rest against what is left of b, as magnitudes (no product that
    // could overflow): above a half, or a half with an odd q, moves q one
    // step on in the direction of the exact quotient.
    const uint64_t rest = r < 0 ? uint64_t{0} - static_cast<uint64_t>(r) : static_cast<uint64_t>(r);
    const uint64_t whole = b < 0 ? uint64_t{0} - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    if (rest > whole - rest || (rest == whole - rest && (q & 1) != 0))
        q += (r < 0) != (b < 0) ? -1 : 1;
    return q;
}

}  // namespace sitrel::platform
