/*
 * Turns a KupongInstallning into lines of text and back. Writer and reader walk the same fixed
 * order, so a line added or moved in kupongInstLines must change the same way in readKupongInst.
 * Both readKupongInstBytes and loadKupongInst end in readKupongInst, which starts from the
 * caller's values and overwrites them one by one; a file that stops early therefore gives a mix of
 * read and kept values.
 */
#include "output/CouponSettings.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "output/PrinterFontLines.h"

#include <optional>

namespace sitrel {

namespace {

// The full 64-bit range lets a number too large for int32_t through to the clamp: 5000000000 as
// top margin becomes 2000 instead of failing the read.
std::optional<int64_t> whole(const std::string& line) { return platform::parseInteger(line, INT64_MIN, INT64_MAX); }

}  // namespace

std::vector<std::string> kupongInstLines(const KupongInstallning& s)
{
    const char* kind = s.sort == KupongSort::MedReserv ? "ja" : s.sort == KupongSort::UtanReserv ? "nej" : "ny";
    // Lines 1 to 8: the page, the coupon's size and what it holds.
    std::vector<std::string> lines;
    // Height goes before width. Swapped lines would not fail but clamp: 1600 read as height
    // becomes 680.
    for (const int32_t v : {s.tmarginal, s.vmarginal, s.hojd, s.bredd, s.tjocklek, s.langd})
        lines.push_back(std::to_string(v));
    lines.push_back(s.fyllaInsats ? "ja" : "nej");
    lines.push_back(kind);
    // Lines 9 to 15: the printer's font.
    const std::vector<std::string> font = printerFontLines(s, KupongInstMaxNameChars);
    lines.insert(lines.end(), font.begin(), font.end());
    // Lines 16 to 20: the kept number, the adjustments, the numbering.
    for (const int32_t v : {static_cast<int32_t>(s.sparatTal), s.justerS, s.justerH, s.vrid})
        lines.push_back(std::to_string(v));
    lines.push_back(s.numrera ? "Ja" : "Nej");
    return lines;
}

KupongInstRead readKupongInst(const std::vector<std::string>& lines, const KupongInstallning& current)
{
    KupongInstRead r;
    r.settings = current;
    KupongInstallning& s = r.settings;
    std::size_t i = 0;
    std::string line;
    const auto next = [&] {
        if (i >= lines.size())
            return false;
        line = lines[i++];
        return true;
    };
    // Reads a whole number into a field through its range.
    const auto number = [&](int32_t& field, SpinRange range) {
        // On failure the field keeps its value; an out-of-range number is clamped and does not
        // count as failure.
        if (!next())
            return false;
        const auto v = whole(line);
        if (!v)
            return false;
        field = range.clamp(*v);
        return true;
    };
    // Margins already read are overwritten too: a file of just 50, 60 and 600 gives margins 100
    // and 100 but keeps the height 600.
    const auto fail = [&] {
        s.tmarginal = 100;
        s.vmarginal = 100;
        s.fontSize = KupongTeckenReserv;
        return r;
    };
    if (!number(s.tmarginal, MarginalRange) || !number(s.vmarginal, MarginalRange) || !number(s.hojd, HojdRange) ||
        !number(s.bredd, BreddRange) || !number(s.tjocklek, TjocklekRange) || !number(s.langd, LangdRange))
        return fail();
    if (!next())
        return fail();
    s.fyllaInsats = line == "ja";
    if (!next())
        return fail();
    // An unknown word leaves the kind passed in and the reading goes on.
    if (line == "ja")
        s.sort = KupongSort::MedReserv;
    else if (line == "nej")
        s.sort = KupongSort::UtanReserv;
    else if (line == "ny")
        s.sort = KupongSort::Ny;
    if (!next())
        return fail();
    s.fontName = platform::cutToChars(line, KupongInstMaxNameChars);
    if (!number(s.fontSize, KupongTeckenRange))
        return fail();
    if (!next())
        return fail();
    s.portrait = line == "Portrait";
    // The styles start afresh before line 12, also where it is missing.
    s.fet = s.kursiv = s.understruken = s.genomstruken = false;
    if (!readPrinterFontStyles(s, [&](std::string& out) {
            if (!next())
                return false;
            out = line;
            return true;
        }))
        return fail();
    int32_t stored = 0;
    if (!number(stored, SpinRange{0, 255}))
        return fail();
    // The range 0..255 makes this cast lossless; a stored 300 has become 255.
    s.sparatTal = static_cast<uint8_t>(stored);
    if (!number(s.justerS, JusterRange) || !number(s.justerH, JusterRange) || !number(s.vrid, VridRange))
        return fail();
    if (!next())
        return fail();
    s.numrera = line == "Ja";
    r.complete = true;
    return r;
}

KupongInstRead readKupongInstBytes(std::string_view bytes, const KupongInstallning& current)
{
    // An empty list fails at the first line, so the caller gets its own values with the failure
    // margins and font size.
    if (bytes.size() > KupongInstMaxBytes)
        return readKupongInst({}, current);
    return readKupongInst(platform::splitLines(platform::decodeTextBytes(bytes), 20), current);
}

KupongInstRead loadKupongInst(const std::string& folder, const KupongInstallning& current, bool* found)
{
    // The name is appended directly, so folder must end with its separator.
    const std::string path = folder + KupongInstNamn;
    const bool exists = platform::fileExists(path);
    if (found)
        *found = exists;
    // A missing file changes nothing, not even the margins. complete is false here as after a
    // damaged file; only found tells them apart.
    if (!exists)
        return KupongInstRead{current, false};
    try {
        return readKupongInst(platform::readTextLines(path, {KupongInstMaxBytes, 20}), current);
    } catch (const platform::FileReadError&) {
        // An unreadable or oversized file fails like a damaged one.
        return readKupongInst({}, current);
    }
}

void saveKupongInst(const std::string& folder, const KupongInstallning& s)
{
    platform::writeTextLines(folder + KupongInstNamn, kupongInstLines(s));
}

}  // namespace sitrel
