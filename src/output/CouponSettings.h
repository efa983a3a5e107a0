#pragma once
// The paper-coupon window's settings file "ninstV75.kup" in the data folder:
// 20 lines in a fixed order. No Qt: the window hands over its spin values,
// boxes, coupon kind and the printer's font and orientation, and takes back
// what a read gives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* KupongInstNamn = "ninstV75.kup";
inline constexpr std::uintmax_t KupongInstMaxBytes = 4096;
inline constexpr std::size_t KupongInstMaxNameChars = 63;

// The kind of paper coupon: the new one, the old long and the old short.
enum class KupongSort { Ny, MedReserv, UtanReserv };

// A spin edit's range.
struct SpinRange {
    int32_t min, max;
    int32_t clamp(int64_t v) const { return static_cast<int32_t>(v < min ? min : v > max ? max : v); }
};
inline constexpr SpinRange MarginalRange{0, 2000};
inline constexpr SpinRange BreddRange{1500, 1700};
inline constexpr SpinRange HojdRange{560, 680};
inline constexpr SpinRange JusterRange{-50, 50};
inline constexpr SpinRange VridRange{-20, 20};
inline constexpr SpinRange TjocklekRange{-20, 20};
inline constexpr SpinRange LangdRange{5, 99};
// The font dialog offers sizes up to 14 points.
inline constexpr SpinRange KupongTeckenRange{1, 14};
inline constexpr int32_t KupongTeckenReserv = 10;  // the size after a failed read

struct KupongInstallning {
    int32_t tmarginal = 100;  // tmarginalK, 0.1 mm
    int32_t vmarginal = 100;  // vmarginalK
    int32_t hojd = 620;       // skrivhojdK
    int32_t bredd = 1600;     // skrivbrK
    int32_t tjocklek = 10;    // strecktjocklekK, printer pixels
    int32_t langd = 40;       // StrecklengdK
    bool fyllaInsats = true;  // Fyllaiinsatsen
    KupongSort sort = KupongSort::Ny;
    std::string fontName = "System";
    int32_t fontSize = 10;  // points
    bool portrait = true;
    bool fet = false, kursiv = false, understruken = false, genomstruken = false;
    uint8_t sparatTal = 1;  // line 16, kept and written back
    int32_t justerS = 0;    // JusterpS
    int32_t justerH = 0;    // JusterpH
    int32_t vrid = 0;       // VridN
    bool numrera = false;   // Numrerakupong
    bool operator==(const KupongInstallning&) const = default;
};

std::vector<std::string> kupongInstLines(const KupongInstallning& s);

// A read over the values passed in. Any failure (a missing line, a line that
// is no whole number where one is wanted) stops the reading: the top and
// left margins become 100 and the font size 10; what was read before stays.
struct KupongInstRead {
    KupongInstallning settings;
    bool complete = false;
};
KupongInstRead readKupongInst(const std::vector<std::string>& lines, const KupongInstallning& current);
KupongInstRead readKupongInstBytes(std::string_view bytes, const KupongInstallning& current);

KupongInstRead loadKupongInst(const std::string& folder, const KupongInstallning& current, bool* found = nullptr);
void saveKupongInst(const std::string& folder, const KupongInstallning& s);

}  // namespace sitrel
