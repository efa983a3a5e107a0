#pragma once
// The printer's font as both print settings files hold it ("ninst.pap" of the
// printout, "ninstV75.kup" of the paper coupons): seven lines, the face name,
// the size in points, "Portrait"/"Landscape", then "Fet"/"ejFet",
// "Kursiv"/"ejKursiv", "Understruken"/"ejUnderstruken",
// "Genomstruken"/"ejGenomstruken". `Settings` is either settings struct (both
// carry fontName, fontSize, portrait, fet, kursiv, understruken,
// genomstruken). No Qt.

#include "platform/text/CodePage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sitrel {

// "Word" when on, "ejWord" when off, as every flag of these files is written.
inline std::string settingsFlag(bool on, const char* word) { return on ? std::string(word) : std::string("ej") + word; }

// The seven lines, the name cut to the file's field.
template <class Settings>
std::vector<std::string> printerFontLines(const Settings& s, std::size_t maxNameChars)
{
    return {
        platform::cutToChars(s.fontName, maxNameChars),
        std::to_string(s.fontSize),
        s.portrait ? "Portrait" : "Landscape",
        settingsFlag(s.fet, "Fet"),
        settingsFlag(s.kursiv, "Kursiv"),
        settingsFlag(s.understruken, "Understruken"),
        settingsFlag(s.genomstruken, "Genomstruken"),
    };
}

// The four style lines, each taken from next(line) (false at the end of the
// file): a style is on when its line is its word. Once the first line is
// there, the styles start afresh, so a style whose line is missing is off.
// True when all four were read.
template <class Settings, class Next>
bool readPrinterFontStyles(Settings& s, Next&& next)
{
    std::string line;
    if (!next(line))
        return false;
    s.fet = line == "Fet";
    s.kursiv = s.understruken = s.genomstruken = false;
    if (!next(line))
        return false;
    s.kursiv = line == "Kursiv";
    if (!next(line))
        return false;
    s.understruken = line == "Understruken";
    if (!next(line))
        return false;
    s.genomstruken = line == "Genomstruken";
    return true;
}

}  // namespace sitrel
