#include "output/AtgFile.h"

#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "core/Globals.h"
#include "groups/GroupCoupons.h"

#include <algorithm>
#include <charconv>

namespace sitrel {

namespace {

void appendNumber(std::string& s, int64_t v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
}

const std::array<uint16_t, 256> CrcTable = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? (c >> 1) ^ 0xA001u : c >> 1;
        t[i] = static_cast<uint16_t>(c);
    }
    return t;
}();

void appendOpening(std::string& s, AtgGame game, int32_t n, const std::string& date, const std::string& code)
{
    s += game == AtgGame::V5 ? "<v5Coupon couponid=\"" : "<v4Coupon couponid=\"";
    appendNumber(s, n);
    s += "\" date=\"";
    s += date;
    s += "\" trackcode=\"";
    s += code;
    s += "\" betmultiplier=\"1\">";
}

void appendLeg(std::string& s, AtgGame game, int L, const AtgCoupon& k)
{
    s += "<leg legno=\"";
    appendNumber(s, L);
    s += "\" marks=\"";
    for (int n = 1; n <= 15; ++n)
        s += (k.marks[L] >> (n - 1) & 1u) != 0 ? '1' : '0';
    if (game == AtgGame::V4)
        s += "00000";
    s += "\" ";
    if (k.reservesWritten) {
        if (k.reserves[L].R1 != 0) {
            s += " r1=\"";
            appendNumber(s, k.reserves[L].R1);
            s += '"';
        }
        if (k.reserves[L].R2 != 0) {
            s += " r2=\"";
            appendNumber(s, k.reserves[L].R2);
            s += '"';
        }
    }
    s += "/>";
}

// Adds a line to the text and its bytes, as the file will hold them, to the CRC.
void addLine(AtgFileText& t, std::string line)
{
    // Plain ASCII is its own code-page form; only the date can hold more.
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    t.crc = crc16Arc(ascii ? line : platform::encodeCp1252(line), t.crc);
    t.crc = crc16Arc("\r\n", t.crc);
    t.lines.push_back(std::move(line));
}

}  // namespace

StartNumberSet couponLegSet(int c, int L)
{
    StartNumberSet s = 0;
    if (c < 1 || c > MaxKuponger || L < 1 || L > 7)
        return s;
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
                const int32_t n = RadTabell[L][position];
                if (n >= 1 && n <= 15)
                    s = static_cast<StartNumberSet>(1u << (n - 1));
            }
        } else if (position >= 1 && position <= MaxKuponger) {
            s = couponLegSet(ValdaKuponger[position], L);
        }
        k.marks[L] = s;
        k.reserves[L] = ValjReserver(L, s);
    }
    for (int L = 1; L <= 5; ++L)
        if (k.reserves[L].Antal > 0)
            k.reservesWritten = true;
    return k;
}

int32_t atgFileCount()
{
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
    int32_t last = count;
    if (!request.wholeSystem && count > 0) {
        first = std::clamp(request.first, 1, count);
        last = std::clamp(request.last, 1, count);
    }
    const std::string date = xmlAttributeText(request.date);
    const std::string code = xmlAttributeText(request.trackCode);
    const int legs = request.game == AtgGame::V5 ? 5 : 4;
    const char* closing = request.game == AtgGame::V5 ? "</v5Coupon>" : "</v4Coupon>";

    AtgFileText t;
    if (last >= first)
        t.lines.reserve(static_cast<std::size_t>(last - first + 1) * (legs + 2) + 4);
    addLine(t, AtgIssuerLine);
    addLine(t, "<betcoupons>");
    std::string s;
    for (int32_t p = first; p <= last; ++p) {
        ++t.coupons;
        s.clear();
        appendOpening(s, request.game, t.coupons, date, code);
        addLine(t, s);
        const AtgCoupon k = fillAtgCoupon(p);
        for (int L = 1; L <= legs; ++L) {
            s.clear();
            appendLeg(s, request.game, L, k);
            addLine(t, s);
        }
        addLine(t, closing);
    }
    addLine(t, "</betcoupons>");
    addLine(t, "</issuer>");
    return t;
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
    for (const char ch : bytes)
        crc = static_cast<uint16_t>((crc >> 8) ^ CrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu]);
    return crc;
}

std::string checkDigits(uint16_t crc)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string s(4, '0');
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
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
    return out;
}

AtgFilePaths atgFilePaths(const std::string& chosen, uint16_t crc)
{
    const std::string xml = platform::replaceExtension(chosen, ".xml");
    const std::string base = xml.substr(0, xml.size() - 4);
    return {base + "-" + checkDigits(crc) + ".xml", base + "-Andr.S05"};
}

std::vector<std::string> companionLines(const AtgFileText& text)
{
    std::vector<std::string> out;
    out.reserve(text.lines.size());
    out.push_back(std::to_string(text.coupons));
    for (std::size_t i = 3; i < text.lines.size(); ++i)
        out.push_back(text.lines[i]);
    return out;
}

std::optional<int> parseBankCode(std::string_view text)
{
    const auto v = platform::parseInteger(text);
    if (!v || *v < 1 || *v > 99)
        return std::nullopt;
    return *v;
}

std::string twoDigitBankCode(int code) { return (code < 10 ? "0" : "") + std::to_string(code); }

const std::array<AtgTrack, 33> AtgTracks = {{
    {"Arvika", 36},     {"Axevalla", 8},   {"Bergsåker", 9},  {"Boden", 11},      {"Bollnäs", 12},  {"Dannero", 13},
    {"Eskilstuna", 14}, {"Färjestad", 15}, {"Gävle", 16},     {"Hagmyren", 17},   {"Halmstad", 18}, {"Hoting", 37},
    {"Jägersro", 7},    {"Kalmar", 19},    {"Karlshamn", 44}, {"Lindesberg", 21}, {"Lycksele", 38}, {"Mantorp", 22},
    {"Oviken", 39},     {"Romme", 23},     {"Rättvik", 24},   {"Skellefteå", 25}, {"Solvalla", 5},  {"Solänget", 26},
    {"Tingsryd", 46},   {"Umeå", 27},      {"Vaggeryd", 43},  {"Visby", 28},      {"Åby", 6},       {"Åmål", 29},
    {"Årjäng", 31},     {"Örebro", 32},    {"Östersund", 33},
}};

}  // namespace sitrel
