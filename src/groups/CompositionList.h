#pragma once
// The composition list's table work: the texts of its cells, the "Nej" flags
// and their toggles. No Qt: the window writes the cells and the labels from
// what these functions return.

#include "core/Globals.h"

#include <array>
#include <cstdint>
#include <string>

namespace sitrel {

inline constexpr const char* NejCellText = "  Nej ";

// "Kvar" text of a percentage 0..100: " 100 %", "  87 %", "   5 %" (six characters).
std::string kvarPercentText(int p);

// A row count right-aligned in nine characters: one blank for each of the
// bounds 10^8 .. 10 that the number is below, then its digits.
std::string rowsText(int32_t rows);

// Percentage left, the quotient first: (kvar / rows) * 100, both steps in
// 80-bit extended precision, rounded half to even. The recount, the winners
// recount and the ABCD recount compute it this way.
int kvarPercentQuotientFirst(int64_t kvar, int64_t rows);

// Percentage left, the product first: kvar * 100 / rows in extended
// precision, rounded half to even. Taking "Nej" away computes it this way;
// the two orders differ where the quotient is not exact (59 of 200: 29 against 30).
int kvarPercentProductFirst(int64_t kvar, int64_t rows);

// Display text of composition k (1..120): A legs less the two fixed legs
// (none below zero), then B, C and D: " 5  0  0  0" for composition 1.
std::string compositionText(int k);

// AbcText of every composition and " 100 %" in every AbcKvarText.
void fillCompositionTexts();

// One line of the list: the composition it shows and its three cells.
struct CompositionLine {
    int composition = 0;
    std::string text;  // column 0, AbcText
    std::string rows;  // column 1, rowsText(AbcRader)
    std::string kvar;  // column 2, "  Nej " or AbcKvarText
};

// Line of listed composition c (1..120, with rows): sets AbcKvarText[c] from
// AbcRaderKvar[c] and AbcRader[c] (quotient first), then gives AbcText, the
// rows and "  Nej " or AbcKvarText. The recount and the winners and ABCD
// recounts fill the list this way.
CompositionLine listedCompositionLine(int c);

// The lines of the list after a refill: lines 1..listed hold the compositions
// with rows in the frame in index order; lines listed+1..120 are emptied.
struct CompositionListUpdate {
    int listed = 0;
    std::array<CompositionLine, AbcAntal + 1> line{};
};

// Rows removed per composition by the group-level families: the weights of
// the group rows in the frame (plane 9) with 0 in plane 10, 11 or 12. The
// weight is GruppRadVikt, or, with weightFromRank, the product of the rows'
// group counts in Rank computed on the spot (the winners recount does so).
using ExcludedRows = std::array<int64_t, AbcAntal + 1>;
ExcludedRows sumExcludedPerComposition(bool weightFromRank);

// The end of the winners and ABCD recounts: RaderUtanTillaggsvillkor :=
// RaderInomRamen less every excluded row; AbcRaderKvar and AbcKvarText of
// each composition with rows; the rows and "Kvar" cells of the listed lines.
CompositionListUpdate applyExcludedRows(const ExcludedRows& excluded);

// Number of lines the list shows: the compositions with rows in the frame.
// A line above it is empty and names no composition.
int listedCompositionCount();

// The composition text's four digits (characters 2, 5, 8 and 11) add up to 5.
bool compositionTextSumsToFive(int composition);

// "<AbcNejAntal> Nej", the caption of NejPanel.
std::string nejPanelText();

// Taking "Nej" away from, or setting it on, the composition of list line
// `line` (1..listed). Drops the built system (flags and counts, with
// ProcentPerHastGiltig) first. The caller has checked the line is listed
// and shown "Något är fel. Avsluta!" when compositionTextSumsToFive fails.
struct NejToggle {
    int composition = 0;
    bool nej = false;      // the composition is "Nej" now
    std::string kvarCell;  // the new text of column 2 of the line
};
NejToggle toggleNej(int line);

// "Nej på alla": every listed composition not yet "Nej" becomes "Nej".
// Drops the built system first. lineSet[r] is true for each line whose
// column 2 now reads "  Nej ".
struct NejAll {
    std::array<bool, AbcAntal + 1> lineSet{};
};
NejAll nejOnAll();

// Plane 11 of every group row from AbcNej (after a load).
void applyNejFlagsToPlane();

// Clearing every "Nej" (the "0" button under the list): AbcNej 0, plane 11 1,
// AbcNejAntal 0. The caller recounts the frame.
void clearAllNej();

}  // namespace sitrel
