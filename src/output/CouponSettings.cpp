#include "output/CouponSettings.h"

#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <optional>

namespace sitrel {

namespace {

std::string flag(bool on, const char* word) { return on ? std::string(word) : std::string("ej") + word; }

std::optional<int64_t> whole(const std::string& line) { return platform::parseInteger(line, INT64_MIN, INT64_MAX); }

}  // namespace

std::vector<std::string> kupongInstLines(const KupongInstallning& s)
{
    const char* kind = s.sort == KupongSort::MedReserv ? "ja" : s.sort == KupongSort::UtanReserv ? "nej" : "ny";
    return {
        std::to_string(s.tmarginal),
        std::to_string(s.vmarginal),
        std::to_string(s.hojd),
        std::to_string(s.bredd),
        std::to_string(s.tjocklek),
        std::to_string(s.langd),
        s.fyllaInsats ? "ja" : "nej",
        kind,
        platform::cutToChars(s.fontName, KupongInstMaxNameChars),
        std::to_string(s.fontSize),
        s.portrait ? "Portrait" : "Landscape",
        flag(s.fet, "Fet"),
        flag(s.kursiv, "Kursiv"),
        flag(s.understruken, "Understruken"),
        flag(s.genomstruken, "Genomstruken"),
        std::to_string(s.sparatTal),
        std::to_string(s.justerS),
        std::to_string(s.justerH),
        std::to_string(s.vrid),
        s.numrera ? "Ja" : "Nej",
    };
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
        if (!next())
            return false;
        const auto v = whole(line);
        if (!v)
            return false;
        field = range.clamp(*v);
        return true;
    };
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
    // The styles start afresh before line 12.
    s.fet = s.kursiv = s.understruken = s.genomstruken = false;
    if (!next())
        return fail();
    s.fet = line == "Fet";
    if (!next())
        return fail();
    s.kursiv = line == "Kursiv";
    if (!next())
        return fail();
    s.understruken = line == "Understruken";
    if (!next())
        return fail();
    s.genomstruken = line == "Genomstruken";
    int32_t stored = 0;
    if (!number(stored, SpinRange{0, 255}))
        return fail();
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
    if (bytes.size() > KupongInstMaxBytes)
        return readKupongInst({}, current);
    return readKupongInst(platform::splitLines(platform::decodeTextBytes(bytes), 20), current);
}

KupongInstRead loadKupongInst(const std::string& folder, const KupongInstallning& current, bool* found)
{
    const std::string path = folder + KupongInstNamn;
    const bool exists = platform::fileExists(path);
    if (found)
        *found = exists;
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
