#pragma once
// The spread of the system's rows over the start numbers, before the coupon
// reduction (the builders' RaderPerHast) and after it (counted here over the
// kept coupons), as counts or percentages, and its one-page printout. No Qt.

#include "platform/print/PrintTarget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace sitrel {

inline constexpr const char* TextNagotArFel = "Något är fel. Avbryt programmet!";
inline constexpr const char* TextForLitenSkrivytaStreck = "För liten skrivyta. Välj mindre tecken.";
inline constexpr const char* TextRubrikFore = "Radernas fördelning på startnr före ev. reducering";
inline constexpr const char* TextRubrikEfter = "Radernas fördelning på startnr efter ev. reducering";

// The window's own table: rows per start number over the kept coupons.
extern int32_t RaderPerHastEfterReducering[8][16];
extern int32_t StreckKupongNr;
// Sets these tables to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setRowSpreadStartValues();

// Adds coupon StreckKupongNr (horse-mask or group coupon) to the after
// table; a coupon whose legs do not multiply to its recorded rows calls
// `inconsistent` and is still shared out.
// A group coupon comes with the set of groups (bit g - 1 for group g) of
// its TGruppKod in each leg, as the group system decodes it.
void LaggTillHastkupong(const std::function<void()>& inconsistent);
void LaggTillGruppkupong(const std::array<unsigned, 8>& groupBits, const std::function<void()>& inconsistent);

// Clears the after table and adds every kept coupon; groupSet decodes a
// TGruppKod into its groups.
void beraknaFordelningEfter(const std::function<unsigned(uint8_t)>& groupSet,
                            const std::function<void()>& inconsistent);

// The text of cell (leg, start number) in a view: counts or percent, before
// or after the reduction. A percentage over a total of 0 shows "-".
std::string spreadCellText(bool fore, bool antal, int L, int n);
inline const char* spreadTitle(bool fore) { return fore ? TextRubrikFore : TextRubrikEfter; }

// The printout of the grid as shown: cells[L][n] are the captions of the
// window's labels. The line step follows the point size the printer holds
// before it takes the print font. False when the page is too small (the
// job then ends with nothing drawn and `tooSmall` has been called).
using SpreadCells = std::array<std::array<std::string, 16>, 8>;
bool printRowSpread(platform::PrintTarget& t, const platform::PrintFont& printFont, bool fore, bool antal,
                    const SpreadCells& cells, const std::function<void()>& tooSmall);

}  // namespace sitrel
