#pragma once
// The fields in which a save's leftovers are named and described: a
// temporary's name, a recovery copy's name and header line, a note of a copy
// in the data folder. Each reader takes one field off the front of what is
// left of its text and refuses anything else, so that a name or a line that
// another program made is never half taken.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace sitrel::platform {

// The name prefixes of the writer's temporary files and recovery copies.
inline constexpr std::string_view SaveTempPrefix = ".sitrel-save-";
inline constexpr std::string_view RecoveryPrefix = ".sitrel-restore-";

}  // namespace sitrel::platform

namespace sitrel::platform::fields {

inline bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
inline bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A run of decimal digits at the front of s, taken off s.
template <class T>
std::optional<T> takeNumber(std::string_view& s)
{
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end == s.data() || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return value;
}

inline bool takeChar(std::string_view& s, char c)
{
    if (s.empty() || s[0] != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// 32 lower-case hex digits (a machine's or a computer's id) taken off the
// front of s.
inline std::optional<std::string> takeMachine(std::string_view& s)
{
    if (s.size() < 32 || !std::all_of(s.begin(), s.begin() + 32, isHex))
        return std::nullopt;
    std::string m(s.substr(0, 32));
    s.remove_prefix(32);
    return m;
}

// Bytes as lower-case hex, two digits a byte: a name written into a line.
inline std::string hexOf(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += Digits[static_cast<unsigned char>(c) >> 4];
        out += Digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

inline std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (!isHex(hex[i]) || !isHex(hex[i + 1]))
            return std::nullopt;
        auto v = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out += static_cast<char>(v(hex[i]) * 16 + v(hex[i + 1]));
    }
    return out;
}

}  // namespace sitrel::platform::fields
