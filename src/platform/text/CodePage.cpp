#include "platform/text/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sitrel::platform {

namespace {

// Code points of the bytes 0x80..0x9F; the five undefined bytes map to the
// C1 control of the same number so that they survive a round trip.
constexpr char32_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t Replacement = 0xFFFD;

// Where the run of ASCII from i ends, eight bytes looked at a time.
std::size_t asciiRunEnd(std::string_view s, std::size_t i)
{
    std::size_t end = i;
    for (std::uint64_t word = 0; end + 8 <= s.size(); end += 8) {
        std::memcpy(&word, s.data() + end, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80)
        ++end;
    return end;
}

}  // namespace

char32_t nextUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    if (i + len > s.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += len;
    return cp;
}

namespace {

int cp1252ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (HighTable[k] == cp)
            return 0x80 + k;
    return -1;
}

std::string utf8Validated(std::string_view bytes)
{
    // A whole sequence is its character's own encoding, so the bytes are
    // copied as they stand in runs; only a byte that begins no sequence
    // becomes the replacement character.
    std::string out;
    out.reserve(bytes.size());
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t at = i;
        const char32_t cp = nextUtf8(bytes, i);
        if (i - at > 1)
            continue;
        out.append(bytes.data() + run, at - run);
        appendUtf8(out, cp);
        run = i;
    }
    out.append(bytes.data() + run, bytes.size() - run);
    return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        char32_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            u = Replacement;
        appendUtf8(out, u);
    }
    if (i < bytes.size())  // an odd byte at the end
        appendUtf8(out, Replacement);
    return out;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string decodeCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        // A run of ASCII (the same byte in both) is copied as it stands.
        const std::size_t end = asciiRunEnd(bytes, i);
        out.append(bytes.data() + i, end - i);
        i = end;
        if (i == size)
            break;
        const auto b = static_cast<unsigned char>(bytes[i++]);
        appendUtf8(out, b < 0xA0 ? HighTable[b - 0x80] : char32_t(b));
    }
    return out;
}

void appendCp1252(std::string& out, std::string_view utf8)
{
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size;) {
        // A run of ASCII (the same byte in both) is copied as it stands.
        const std::size_t end = asciiRunEnd(utf8, i);
        out.append(utf8.data() + i, end - i);
        i = end;
        if (i == size)
            break;
        const int b = cp1252ByteOf(nextUtf8(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
}

bool isAscii(std::string_view text)
{
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

std::string encodeCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendCp1252(out, utf8);
    return out;
}

std::string decodeTextBytes(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return utf8Validated(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return utf16ToUtf8(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return utf16ToUtf8(bytes.substr(2), true);
    return decodeCp1252(bytes);
}

std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines)
{
    // Room for every line at once: a file of 120,000 short lines would
    // otherwise move its lines some seventeen times as the list grows.
    std::size_t ends = 1;
    for (std::size_t i = 0; i < text.size() && ends < maxLines; ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        ends += text[i] == '\n' || text[i] == '\r' ? 1 : 0;
    }
    std::vector<std::string> lines;
    lines.reserve(std::min(ends, maxLines));
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size() && lines.size() < maxLines)
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string boundedOutsideText(std::string_view utf8, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (chars == maxChars) {
            out += "\u2026";
            break;
        }
        const char32_t cp = nextUtf8(utf8, i);
        // Bidi embeddings, overrides, isolates and marks (the Arabic letter
        // mark too) would let the text reorder what stands around it in the
        // box: they go like controls.
        const bool bidi = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
                          cp == 0x200F || cp == 0x061C;
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 || bidi;
        appendUtf8(out, control ? U' ' : cp);
        ++chars;
    }
    return out;
}

std::string cutToChars(std::string_view utf8, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A byte that is not a continuation byte (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return std::string(utf8.substr(0, i));
            ++chars;
        }
    }
    return std::string(utf8);
}

std::string toSystemText(std::string_view utf8, std::size_t maxChars)
{
    return cutToChars(decodeCp1252(encodeCp1252(utf8)), maxChars);
}

}  // namespace sitrel::platform
