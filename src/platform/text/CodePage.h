#pragma once
// Text as the system keeps it: code page 1252 in files, UTF-8 inside the
// program; this is the one place that converts. Also the cleaning of text
// from outside before it is shown, and cutting a text to its characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

// Appends the UTF-8 form of one code point (1 to 4 bytes).
void appendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 character at i and advances i; a malformed sequence
// gives U+FFFD and consumes one byte.
char32_t nextUtf8(std::string_view s, std::size_t& i);

// Code page 1252 bytes to UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 ... U+009D.
std::string decodeCp1252(std::string_view bytes);

// UTF-8 to code page 1252; a character without a code-page form (and a
// malformed UTF-8 sequence) becomes "?".
std::string encodeCp1252(std::string_view utf8);
// The same, appended to out.
void appendCp1252(std::string& out, std::string_view utf8);
// Whether the text is plain ASCII, which is its own code-page form.
bool isAscii(std::string_view text);

// The bytes of a text file as UTF-8: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE (and is dropped); without one the bytes are code
// page 1252.
std::string decodeTextBytes(std::string_view bytes);

// Splits at CR, LF or CR LF. A line end at the very end starts no further
// line, so "a\r\nb\r\n" gives two lines and "" gives none. Only the first
// maxLines lines are kept; the rest of the text is not looked at.
std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines = SIZE_MAX);

// Text from outside (a file, a page, a server) as it may be shown in a box or
// a label: control characters (bidi embeddings, overrides, isolates and marks,
// U+061C among them, too) become blanks, malformed UTF-8 becomes U+FFFD, and
// a text longer than maxChars characters is cut there and ends in "…".
inline constexpr std::size_t OutsideTextChars = 200;
std::string boundedOutsideText(std::string_view utf8, std::size_t maxChars = OutsideTextChars);

// The first n characters (code points) of a UTF-8 text.
std::string cutToChars(std::string_view utf8, std::size_t n);

// A text as the system stores it: in the code page (a character without a
// form there becomes "?") and at most maxChars characters long.
std::string toSystemText(std::string_view utf8, std::size_t maxChars);

}  // namespace sitrel::platform
