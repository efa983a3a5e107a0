/*
 * Converts the print settings to and from a fixed sequence of 18 text lines: six tick boxes, four
 * margins, the line spacing, then font and orientation. Lines are told apart by position alone, so
 * the writer and the reader have to keep the same order. Reading starts from the current settings
 * and replaces them one by one, which means a short file changes only the fields it reaches;
 * sizeRead and complete tell the caller how far it came.
 */
#include "output/PrintSettings.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "output/PrinterFontLines.h"

#include <algorithm>

namespace sitrel {

namespace {

// readSkrivInst compares these words exactly, so a change here needs the same change there.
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

}  // namespace

std::vector<std::string> skrivInstLines(const SkrivInstallning& s)
{
    std::vector<std::string> lines{
        settingsFlag(s.rank, "Rank"),
        settingsFlag(s.chanser, "Chanser"),
        settingsFlag(s.vinnare, "Vinnare"),
        settingsFlag(s.villkor, "Villkor"),
        settingsFlag(s.avskrifter, "Avskrifter"),
        settingsFlag(s.egenText, "EgenText"),
        std::to_string(s.tmarginal),
        std::to_string(s.bmarginal),
        std::to_string(s.vmarginal),
        std::to_string(s.hmarginal),
        spacingWord(s.avstand),
    };
    const std::vector<std::string> font = printerFontLines(s, SkrivInstMaxNameChars);
    lines.insert(lines.end(), font.begin(), font.end());
    return lines;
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
    // The two arrays run in parallel, in file order. A box is ticked only by its own word in its
    // own place; any other text unticks it.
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
    // An unknown word keeps the current spacing and reading goes on, unlike a bad font size, which
    // stops it.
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
    // Without a number the read ends here: the new font name is already in place, while size,
    // orientation and styles keep their current values.
    const auto size = platform::parseInteger(line, INT64_MIN, INT64_MAX);
    if (!size)
        return r;
    s.fontSize = static_cast<int32_t>(std::clamp<int64_t>(*size, SkrivTeckenMin, SkrivTeckenMax));
    r.sizeRead = true;
    if (!next(line))
        return r;
    // Any other word switches portrait off.
    s.portrait = line == "Portrait";
    // Lines 15 to 18.
    r.complete = readPrinterFontStyles(s, next);
    return r;
}

SkrivInstRead readSkrivInstBytes(std::string_view bytes, const SkrivInstallning& current)
{
    // Tested before decoding, so oversized input costs no work and returns the current settings
    // unchanged.
    if (bytes.size() > SkrivInstMaxBytes)
        return SkrivInstRead{current, false, false};
    return readSkrivInst(platform::splitLines(platform::decodeTextBytes(bytes), 18), current);
}

SkrivInstRead loadSkrivInst(const std::string& folder, const SkrivInstallning& current, bool* found)
{
    const std::string path = folder + SkrivInstNamn;
    const bool exists = platform::fileExists(path);
    // Set ahead of every return, since a missing file and an unreadable one otherwise give the
    // same result. Callers that don't need the difference may pass null.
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
