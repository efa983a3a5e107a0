#include "output/PrintSettings.h"

#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace sitrel {

namespace {

const char* spacingWord(Radavstand a)
{
    switch (a) {
    case Radavstand::ExtraStor:
        return "extrastort";
    case Radavstand::Stor:
        return "stort";
    case Radavstand::Liten:
        return "litet";
    case Radavstand::Normal:
        break;
    }
    return "normalt";
}

std::string flag(bool on, const char* word) { return on ? std::string(word) : std::string("ej") + word; }

}  // namespace

std::vector<std::string> skrivInstLines(const SkrivInstallning& s)
{
    return {
        flag(s.rank, "Rank"),
        flag(s.chanser, "Chanser"),
        flag(s.vinnare, "Vinnare"),
        flag(s.villkor, "Villkor"),
        flag(s.avskrifter, "Avskrifter"),
        flag(s.egenText, "EgenText"),
        std::to_string(s.tmarginal),
        std::to_string(s.bmarginal),
        std::to_string(s.vmarginal),
        std::to_string(s.hmarginal),
        spacingWord(s.avstand),
        platform::cutToChars(s.fontName, SkrivInstMaxNameChars),
        std::to_string(s.fontSize),
        s.portrait ? "Portrait" : "Landscape",
        flag(s.fet, "Fet"),
        flag(s.kursiv, "Kursiv"),
        flag(s.understruken, "Understruken"),
        flag(s.genomstruken, "Genomstruken"),
    };
}

SkrivInstRead readSkrivInst(const std::vector<std::string>& lines, const SkrivInstallning& current)
{
    SkrivInstRead r;
    r.settings = current;
    SkrivInstallning& s = r.settings;
    std::size_t i = 0;
    const auto next = [&](std::string& out) {
        if (i >= lines.size())
            return false;
        out = lines[i++];
        return true;
    };
    std::string line;
    bool* boxes[] = {&s.rank, &s.chanser, &s.vinnare, &s.villkor, &s.avskrifter, &s.egenText};
    const char* words[] = {"Rank", "Chanser", "Vinnare", "Villkor", "Avskrifter", "EgenText"};
    for (int k = 0; k < 6; ++k) {
        if (!next(line))
            return r;
        *boxes[k] = line == words[k];
    }
    int32_t* margins[] = {&s.tmarginal, &s.bmarginal, &s.vmarginal, &s.hmarginal};
    for (int32_t* m : margins) {
        if (!next(line))
            return r;
        // The margin fields hold 0 to 999; a line that is no number gives 0.
        const auto v = platform::parseInteger(line, INT64_MIN, INT64_MAX);
        *m = v ? static_cast<int32_t>(std::clamp<int64_t>(*v, 0, SkrivMarginalMax)) : 0;
    }
    if (!next(line))
        return r;
    if (line == "extrastort")
        s.avstand = Radavstand::ExtraStor;
    else if (line == "stort")
        s.avstand = Radavstand::Stor;
    else if (line == "normalt")
        s.avstand = Radavstand::Normal;
    else if (line == "litet")
        s.avstand = Radavstand::Liten;
    if (!next(line))
        return r;
    s.fontName = platform::cutToChars(line, SkrivInstMaxNameChars);
    if (!next(line))
        return r;
    const auto size = platform::parseInteger(line, INT64_MIN, INT64_MAX);
    if (!size)
        return r;
    s.fontSize = static_cast<int32_t>(std::clamp<int64_t>(*size, SkrivTeckenMin, SkrivTeckenMax));
    r.sizeRead = true;
    if (!next(line))
        return r;
    s.portrait = line == "Portrait";
    if (!next(line))
        return r;
    // The styles start afresh once line 15 is there.
    s.fet = line == "Fet";
    s.kursiv = s.understruken = s.genomstruken = false;
    if (!next(line))
        return r;
    s.kursiv = line == "Kursiv";
    if (!next(line))
        return r;
    s.understruken = line == "Understruken";
    if (!next(line))
        return r;
    s.genomstruken = line == "Genomstruken";
    r.complete = true;
    return r;
}

SkrivInstRead readSkrivInstBytes(std::string_view bytes, const SkrivInstallning& current)
{
    if (bytes.size() > SkrivInstMaxBytes)
        return SkrivInstRead{current, false, false};
    return readSkrivInst(platform::splitLines(platform::decodeTextBytes(bytes), 18), current);
}

SkrivInstRead loadSkrivInst(const std::string& folder, const SkrivInstallning& current, bool* found)
{
    const std::string path = folder + SkrivInstNamn;
    const bool exists = platform::fileExists(path);
    if (found)
        *found = exists;
    if (!exists)
        return SkrivInstRead{current, false, false};
    try {
        return readSkrivInst(platform::readTextLines(path, {SkrivInstMaxBytes, 18}), current);
    } catch (const platform::FileReadError&) {
        // A file that cannot be read ends the reading like a short one.
        return SkrivInstRead{current, false, false};
    }
}

void saveSkrivInst(const std::string& folder, const SkrivInstallning& s)
{
    platform::writeTextLines(folder + SkrivInstNamn, skrivInstLines(s));
}

}  // namespace sitrel
