#pragma once
// The printout window's settings file "ninst.pap" in the data folder: 18
// lines, one value each. No Qt: the window hands over its boxes, margins,
// spacing and the printer's font and orientation, and takes back what a read
// gives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* SkrivInstNamn = "ninst.pap";
// 18 short lines; a larger file is no settings file of this program.
inline constexpr std::uintmax_t SkrivInstMaxBytes = 4096;
inline constexpr std::size_t SkrivInstMaxNameChars = 63;
inline constexpr int32_t SkrivMarginalMax = 999;
inline constexpr int32_t SkrivTeckenMin = 1;
inline constexpr int32_t SkrivTeckenMax = 72;

enum class Radavstand { ExtraStor, Stor, Normal, Liten };

struct SkrivInstallning {
    bool rank = true;        // Kollarank
    bool chanser = true;     // Kollachanser
    bool vinnare = true;     // Kollavinnare
    bool villkor = true;     // Kollavillkor
    bool avskrifter = true;  // Kollaavskrifter
    bool egenText = true;    // Kollatext
    int32_t tmarginal = 0, bmarginal = 0, vmarginal = 0, hmarginal = 0;
    Radavstand avstand = Radavstand::Normal;
    // The printer's font and orientation.
    std::string fontName;
    int32_t fontSize = 10;  // points
    bool portrait = true;
    bool fet = false, kursiv = false, understruken = false, genomstruken = false;
    bool operator==(const SkrivInstallning&) const = default;
};

// The 18 lines as "Spara inställningarna" writes them.
std::vector<std::string> skrivInstLines(const SkrivInstallning& s);

// What a read gives: the settings over those passed in; a failure ends the
// reading silently and what was read before stays. sizeRead says whether
// line 13 (the size the page engine computes with) was taken.
struct SkrivInstRead {
    SkrivInstallning settings;
    bool sizeRead = false;
    bool complete = false;
};
SkrivInstRead readSkrivInst(const std::vector<std::string>& lines, const SkrivInstallning& current);
// The same from the file's bytes (code page 1252, CR LF), as the fuzz target
// feeds them; more than SkrivInstMaxBytes reads nothing.
SkrivInstRead readSkrivInstBytes(std::string_view bytes, const SkrivInstallning& current);

// The file in the data folder: nothing when it does not exist or cannot be
// read (the window keeps its values); writing throws platform::FileSaveError.
SkrivInstRead loadSkrivInst(const std::string& folder, const SkrivInstallning& current, bool* found = nullptr);
void saveSkrivInst(const std::string& folder, const SkrivInstallning& s);

}  // namespace sitrel
