/*
 * Makes the text of the coupon file and the names it is saved under. atgFileCount and
 * atgRangeRefusal settle which positions exist and which are wanted; atgFileText then walks them,
 * turning each into an AtgCoupon with marks and reserves and that into XML lines, and ends with a
 * CRC over the code-page bytes. atgFilePaths puts that CRC into the file name, and companionText
 * reuses the finished text. The coupons come from the global tables, which must stay unchanged
 * while the text is made.
 */
#include "output/AtgFile.h"

#include "platform/saves/TextFile.h"
#include "platform/system/LargePages.h"
#include "platform/text/FilePath.h"
#include "core/Globals.h"
#include "groups/GroupCoupons.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace sitrel {

namespace {

void appendNumber(std::string& s, int64_t v)
{
    // A 64-bit number takes at most 20 characters with its sign. to_chars writes no terminating
    // zero, so the end pointer marks the length.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
}

// CrcTables[0] is the byte table; CrcTables[k][b] is byte b followed by
// k zero bytes, so that eight bytes are taken in one step.
const std::array<std::array<uint16_t, 256>, 8> CrcTables = [] {
    std::array<std::array<uint16_t, 256>, 8> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        // One pass per bit, lowest bit first: a 1 shifted out brings in the polynomial.
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? (c >> 1) ^ 0xA001u : c >> 1;
        t[0][i] = static_cast<uint16_t>(c);
    }
    // Appending one more zero byte to the previous table's value gives the next table, so the
    // tables must be filled in rising order of k.
    for (int k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu]);
    return t;
}();

void appendOpening(std::string& s, AtgGame game, int32_t n, const std::string& date, const std::string& code)
{
    // The date and code are inserted as they are and must already have passed xmlAttributeText.
    s += game == AtgGame::V5 ? "<v5Coupon couponid=\"" : "<v4Coupon couponid=\"";
    appendNumber(s, n);
    s += "\" date=\"";
    s += date;
    s += "\" trackcode=\"";
    s += code;
    s += "\" betmultiplier=\"1\">";
}

// The longest leg line with its line end: the marks of a V4 leg and two
// reserves of two digits.
constexpr std::size_t LongestLeg = 80;

// Room for a text of `size` bytes. A text of megabytes takes its pages 2 MiB
// at a time where the kernel offers them: one page fault for each instead of
// 512 (the faults cost more than the text's making). Its room is then at
// least 32 MiB, which malloc always maps apart (its largest threshold), so
// that the advice holds for that block alone and goes with it; room the text
// does not fill is never touched.
void reserveText(std::string& s, std::size_t size)
{
    constexpr std::size_t Large = platform::LargePageSize;
    constexpr std::size_t MappedApart = std::size_t{32} << 20;
    // A block of two large pages or more holds at least one whole aligned page wherever it starts;
    // below that the advice could come to nothing.
    if (size < 2 * Large) {
        s.reserve(size);
        return;
    }
    s.reserve(std::max(size, MappedApart));
    const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
    // The start is rounded up and the end down, so the advice covers whole pages inside the block
    // and no neighbouring memory. A block from 5 to 37 MiB gives 6 to 36 MiB. The masks need a
    // page size that is a power of two.
    const std::uintptr_t from = (begin + Large - 1) & ~std::uintptr_t{Large - 1};
    const std::uintptr_t to = (begin + s.capacity()) & ~std::uintptr_t{Large - 1};
    if (to > from)
        platform::adviseLargePages(reinterpret_cast<std::byte*>(from), to - from, true);
}

template <std::size_t N>
char* put(char* out, const char (&text)[N])
{
    // N counts the literal's terminating zero, which is not copied. Nothing checks the room at
    // out; the caller must provide it.
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// Leg L's line with its line end, written at out; returns its end.
char* putLeg(char* out, AtgGame game, int L, const AtgCoupon& k)
{
    out = put(out, "<leg legno=\"");
    out = std::to_chars(out, out + 11, L).ptr;
    out = put(out, "\" marks=\"");
    // Bit n - 1 stands for start number n, so the set of 1 and 3 is written as 101 followed by
    // twelve zeros.
    for (int n = 1; n <= 15; ++n)
        *out++ = (k.marks[L] >> (n - 1) & 1u) != 0 ? '1' : '0';
    // A V4 leg has 20 mark positions, and the last five are filled with zeros.
    if (game == AtgGame::V4)
        out = put(out, "00000");
    out = put(out, "\" ");
    if (k.reservesWritten) {
        // A reserve of 0 means none, and its attribute is left out. With both reserves at two
        // digits a V4 line takes 64 characters, within LongestLeg.
        if (k.reserves[L].R1 != 0) {
            out = put(out, " r1=\"");
            out = std::to_chars(out, out + 3, k.reserves[L].R1).ptr;
            *out++ = '"';
        }
        if (k.reserves[L].R2 != 0) {
            out = put(out, " r2=\"");
            out = std::to_chars(out, out + 3, k.reserves[L].R2).ptr;
            *out++ = '"';
        }
    }
    return put(out, "/>\r\n");
}

}  // namespace

StartNumberSet couponLegSet(int c, int L)
{
    StartNumberSet s = 0;
    if (c < 1 || c > MaxKuponger || L < 1 || L > 7)
        return s;
    // Coupons are stored in two forms. Type 1 holds a code for a set of groups, and the start
    // numbers are collected from the marks of those groups; otherwise the table holds the start
    // numbers directly as bits.
    if (KupongTyp == 1) {
        const unsigned groups = groupSetOfCode(gruppKupongPlan(L)[c]);
        for (int g = 1; g <= 4; ++g) {
            if ((groups >> (g - 1) & 1u) == 0)
                continue;
            for (int n = 1; n <= 15; ++n)
                if (Rank[L][g][n] != 0)
                    s = static_cast<StartNumberSet>(s | 1u << (n - 1));
        }
    } else {
        // The mask keeps bits 0 to 14, the start numbers 1 to 15.
        s = static_cast<StartNumberSet>(RadTabell[L][c] & 0x7FFF);
    }
    return s;
}

AtgCoupon fillAtgCoupon(int position)
{
    AtgCoupon k;
    for (int L = 1; L <= 7; ++L) {
        StartNumberSet s = 0;
        if (EnkelraderFinns == 1) {
            if (position >= 1 && position <= MaxRader) {
                // For single rows the table holds one start number per leg, not a bit set. A value
                // outside 1..15 leaves the leg without marks.
                const int32_t n = RadTabell[L][position];
                if (n >= 1 && n <= 15)
                    s = static_cast<StartNumberSet>(1u << (n - 1));
            }
        } else if (position >= 1 && position <= MaxKuponger) {
            // The position is a place in the list of chosen coupons, which gives the coupon's own
            // number.
            s = couponLegSet(ValdaKuponger[position], L);
        }
        k.marks[L] = s;
        k.reserves[L] = ValjReserver(L, s);
    }
    // One reserve in legs 1 to 5 turns the reserves on for the whole coupon; legs 6 and 7 do not
    // count here.
    for (int L = 1; L <= 5; ++L)
        if (k.reserves[L].Antal > 0)
            k.reservesWritten = true;
    return k;
}

int32_t atgFileCount()
{
    // Single rows go before coupons when both flags are set, the same choice as in fillAtgCoupon.
    // The clamp keeps later positions inside the tables.
    if (EnkelraderFinns == 1)
        return std::clamp(AntalEnkelrader, 0, MaxRader);
    if (KupongsystemFinns == 1)
        return std::clamp(AntalValdaKuponger, 0, MaxKuponger);
    return 0;
}

std::optional<std::string> atgRangeRefusal(const AtgFileRequest& request)
{
    if (request.wholeSystem)
        return std::nullopt;
    const int32_t count = atgFileCount();
    int32_t first = request.first;
    int32_t last = request.last;
    // Clamping comes before the comparison, as in atgFileText. With 10 coupons, 12 to 20 becomes
    // 10 to 10 and passes, while 12 to 4 becomes 10 to 4 and is refused.
    if (count > 0) {
        first = std::clamp(first, 1, count);
        last = std::clamp(last, 1, count);
    }
    if (last < first)
        return std::string(SkrivaFranTillText);
    return std::nullopt;
}

AtgFileText atgFileText(const AtgFileRequest& request)
{
    const int32_t count = atgFileCount();
    int32_t first = 1;
    // With no coupons last is 0, the loop below does not run, and the text is just its opening and
    // closing lines.
    int32_t last = count;
    if (!request.wholeSystem && count > 0) {
        first = std::clamp(request.first, 1, count);
        last = std::clamp(request.last, 1, count);
    }
    const std::string date = xmlAttributeText(request.date);
    const std::string code = xmlAttributeText(request.trackCode);
    const int legs = request.game == AtgGame::V5 ? 5 : 4;
    const char* closing = request.game == AtgGame::V5 ? "</v5Coupon>\r\n" : "</v4Coupon>\r\n";

    AtgFileText t;
    std::string& s = t.text;
    // Room for the longest lines a coupon can have.
    constexpr std::size_t Frame = 200;
    // A V5 coupon with a ten-character date and a two-digit code gets 200 + 10 + 2 + 400 = 612
    // bytes.
    const std::size_t perCoupon = Frame + date.size() + code.size() + static_cast<std::size_t>(legs) * LongestLeg;
    reserveText(s, Frame + (last >= first ? static_cast<std::size_t>(last - first + 1) * perCoupon : 0));
    s += AtgIssuerLine;
    s += "\r\n<betcoupons>\r\n";
    for (int32_t p = first; p <= last; ++p) {
        // Numbering starts at 1 in each file: positions 5 to 7 get the coupon ids 1 to 3.
        ++t.coupons;
        appendOpening(s, request.game, t.coupons, date, code);
        s += "\r\n";
        const AtgCoupon k = fillAtgCoupon(p);
        // The leg lines made apart and added in one piece.
        char lines[5 * LongestLeg];
        char* end = lines;
        for (int L = 1; L <= legs; ++L)
            end = putLeg(end, request.game, L, k);
        s.append(lines, end);
        s += closing;
    }
    s += "</betcoupons>\r\n</issuer>\r\n";
    // Plain ASCII is its own code-page form; only the date can hold more.
    if (platform::isAscii(s))
        t.crc = crc16Arc(s);
    else
        t.crc = crc16Arc(platform::encodeCp1252(s));
    return t;
}

std::vector<std::string> AtgFileText::lines() const
{
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        // Needs a text in which the last line also ends with a line end, as atgFileText makes it.
        // The date cannot add line ends, since they are escaped.
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string atgFileBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        platform::appendCp1252(bytes, line);
        bytes += "\r\n";
    }
    return bytes;
}

uint16_t crc16Arc(std::string_view bytes, uint16_t crc)
{
    const auto& t = CrcTables;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint8_t b[8];
        std::memcpy(b, bytes.data() + i, 8);
        // The running CRC touches just the first two of the eight bytes. Each byte is then looked
        // up in the table for the number of bytes that follow it, so the first uses t[7] and the
        // last t[0].
        b[0] = static_cast<uint8_t>(b[0] ^ (crc & 0xFFu));
        b[1] = static_cast<uint8_t>(b[1] ^ (crc >> 8));
        crc = static_cast<uint16_t>(t[7][b[0]] ^ t[6][b[1]] ^ t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^ t[2][b[5]] ^
                                    t[1][b[6]] ^ t[0][b[7]]);
    }
    // The remaining zero to seven bytes go one at a time.
    for (; i < bytes.size(); ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ t[0][(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu]);
    return crc;
}

std::string checkDigits(uint16_t crc)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string s(4, '0');
    // Highest digit first, with leading zeros kept: 0x0A3F gives "0A3F".
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = hex[crc >> (12 - 4 * i) & 0xF];
    return s;
}

std::string xmlAttributeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        // Tabs and line breaks are written as character references, because an XML reader turns
        // raw ones in an attribute into spaces.
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Other control characters are dropped, as XML 1.0 does not allow them. The cast
            // matters: where char is signed, the bytes of a UTF-8 "å" are negative and would be
            // dropped too.
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
    return out;
}

AtgFilePaths atgFilePaths(const std::string& chosen, uint16_t crc)
{
    const std::string xml = platform::replaceExtension(chosen, ".xml");
    // The extension is now ".xml", so the last four characters can be cut. "lopp.txt" with CRC
    // 0x0A3F gives "lopp-0A3F.xml" and "lopp-Andr.S05".
    const std::string base = xml.substr(0, xml.size() - 4);
    return {base + "-" + checkDigits(crc) + ".xml", base + "-Andr.S05"};
}

std::string companionText(const AtgFileText& text)
{
    std::size_t from = 0;
    // Moves past the first three lines; the coupon count takes their place and the rest is copied
    // unchanged.
    for (int line = 0; line < 3 && from < text.text.size(); ++line)
        from = text.text.find("\r\n", from) + 2;
    const std::string count = std::to_string(text.coupons) + "\r\n";
    std::string out;
    reserveText(out, count.size() + text.text.size() - from);
    out += count;
    out.append(text.text, from);
    return out;
}

std::optional<int> parseBankCode(std::string_view text)
{
    const auto v = platform::parseInteger(text);
    // Text that is no number and numbers outside 1..99 are refused alike, which keeps
    // twoDigitBankCode at two digits: 5 gives "05".
    if (!v || *v < 1 || *v > 99)
        return std::nullopt;
    return *v;
}

std::string twoDigitBankCode(int code) { return (code < 10 ? "0" : "") + std::to_string(code); }

// The order decides the place in the window: the first eleven, Arvika to Halmstad, fill the first
// column. The codes follow no order and must stay with their names.
const std::array<AtgTrack, 33> AtgTracks = {{
    {"Arvika", 36},     {"Axevalla", 8},   {"Bergsåker", 9},  {"Boden", 11},      {"Bollnäs", 12},  {"Dannero", 13},
    {"Eskilstuna", 14}, {"Färjestad", 15}, {"Gävle", 16},     {"Hagmyren", 17},   {"Halmstad", 18}, {"Hoting", 37},
    {"Jägersro", 7},    {"Kalmar", 19},    {"Karlshamn", 44}, {"Lindesberg", 21}, {"Lycksele", 38}, {"Mantorp", 22},
    {"Oviken", 39},     {"Romme", 23},     {"Rättvik", 24},   {"Skellefteå", 25}, {"Solvalla", 5},  {"Solänget", 26},
    {"Tingsryd", 46},   {"Umeå", 27},      {"Vaggeryd", 43},  {"Visby", 28},      {"Åby", 6},       {"Åmål", 29},
    {"Årjäng", 31},     {"Örebro", 32},    {"Östersund", 33},
}};

}  // namespace sitrel
