#pragma once
// The points file (*.str): one point condition as 114 text lines, and the
// arithmetic of the point fills, and the point editor's whole-condition edits
// and sums. No Qt here: the editor window asks for the
// file, shows the boxes and puts the new points into its fields.
//
// Lines 1..105: the points, line 15 * (leg - 1) + nr; 106 highest sum; 107
// lowest sum; 108 highest product; 109 lowest product (general number format,
// the user's decimal separator); 110 sum test on; 111 product test on; 112
// sum mode (1 Krav, 0 Ta bort); 113 product mode; 114 the comment.

#include "platform/saves/TextFile.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr int PointsFileLineCount = 114;

// The largest points file taken: 114 lines of up to 256 characters, in
// UTF-16 as well. Lines after 114 are not kept.
inline constexpr std::uintmax_t PointsFileMaxBytes = 2 * 256 * 128;

// One point condition as the file holds it.
struct PointsFileContent {
    int32_t Poang[8][16] = {};  // [leg 1..7][start number 1..15]
    int32_t SummaHogst = 500;
    int32_t SummaLagst = 0;
    double ProduktHogst = 1e14;
    double ProduktLagst = 0;
    int32_t SummaAktiv = 0;
    int32_t ProduktAktiv = 0;
    int32_t SummaKrav = 1;
    int32_t ProduktKrav = 1;
    std::string Kommentar;  // at most 40 characters
};

// A points file that cannot be taken: too few lines or a line that is not a
// value of its kind. rad() is the line (1-based) that failed.
// The text quotes the failing line cut and cleaned for showing.
class PointsFileError : public platform::TextError {
public:
    PointsFileError(int rad, const std::string& text) : platform::TextError(text), m_rad(rad) {}
    int rad() const { return m_rad; }

private:
    int m_rad;
};

// Condition c (1..100) as the file would hold it.
PointsFileContent pointsFileOfCondition(int c);

// The 114 lines of a file. decimalSeparator is the user's decimal separator.
std::vector<std::string> pointsFileLines(const PointsFileContent& innehall, const std::string& decimalSeparator);

// Reads and checks every line before anything is returned: at least 114
// lines; points whole numbers 0..100, sums whole numbers 0..500, flags 0 or 1,
// products decimal numbers with comma or point. Lines after 114 are ignored.
// Throws PointsFileError.
PointsFileContent readPointsFileLines(const std::vector<std::string>& rader);

// The whole number of line rad (1-based) by the file's line rule (blanks
// around it allowed, at most eleven digits) within lagst..hogst; vad names
// the value in the error. Throws PointsFileError.
int32_t pointsFileInteger(const std::vector<std::string>& rader, int rad, int64_t lagst, int64_t hogst,
                          const char* vad);

// Stores what a read file gives besides the points (lines 106..114) into
// condition c: the sum range, the product doubles, the four flags and the
// comment. The whole numbers and zeros of the product bounds stay.
void storePointsFileValues(const PointsFileContent& innehall, int c);

// A number in the general format: up to 15 significant digits, fixed notation
// while the integer part has at most 15 digits (and the value is not below
// 0.00001), exponent notation ("1E16", "2,5E-7") otherwise, trailing zeros
// dropped.
std::string generalNumberFormat(double v, const std::string& decimalSeparator);

// ---- fills ----

// A leg scaled to the sum 100: each point * 100 / sum rounded, a point above
// 0 that would become 0 becomes 1; a leg whose sum is not above 0 becomes all 0.
// Entries 1..15 are used.
void scaleTo100(const int32_t in[16], int32_t ut[16]);

// The points of "Rank" for leg L: place p in the start-list order for each
// horse of the start list, 0 for every other start number.
void rankPoints(int L, int32_t ut[16]);

// The payout text of the editor: Round(1.3e13 / hi) + "  -  " +
// Round(1.3e13 / lo) + " kr" from the product bounds of condition c; nothing
// when a bound cannot be computed or is not above 0.
std::optional<std::string> productPayoutText(int c);

// Aktiv of every condition from its two test flags, and the count of active
// conditions.
void recountActivePointConditions();

// ---- the editor's whole-condition edits and its sums ----

// "Kopiera": condition c (points, sum and product bounds, flags, comment)
// into the clipboard, which becomes valid.
void copyPointCondition(int c);

// "Klistra in": the clipboard into condition c, the comment cut to 40
// characters. Does nothing and returns false while the clipboard is not valid.
// The active flags are the caller's to recount.
bool pastePointCondition(int c);

// What the rows of the marked legs 1..5 can score under condition c: the
// highest and lowest row sums (per leg the highest and lowest points among
// its marked start numbers, 0 for a leg without marks), and the legs whose
// marked start numbers hold a point above 0, in leg order.
struct PointSumRange {
    int highest = 0;
    int lowest = 0;
    int productLegCount = 0;
    int productLeg[6] = {};  // 1..productLegCount
};
PointSumRange pointSumRange(int c);

}  // namespace sitrel
