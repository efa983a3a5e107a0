#pragma once
// The texts of a grading: the right-aligned money and count fields of the
// grading window, its coupon grid and winning-rows list, and the report in
// its two forms (paper and the result file), built from the last grading.
// No Qt.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* TextIngetSystemAttRatta = "Det finns inget system att rätta.";
inline constexpr const char* TextRattaInnanUtskrift = "Rätta innan resultatet kan skrivas ut.";
inline constexpr const char* TextRattaInnanSpara = "Rätta innan resultatet kan sparas.";
inline constexpr const char* TextGradingPrintTooSmall = "För liten skrivyta. Välj mindre tecken.";
// The widest coupon line the printout must hold.
inline constexpr const char* TextProvrad = "Kup 23:  1 sjua + 15 sexor + 427 femmmor";

// One blank for each of 10,000,000, 1,000,000, ..., 10 that the value lies
// below, then its digits: eight characters up to 99,999,999, none added
// from 100,000,000 on.
std::string rightAligned(int64_t value);

// The coupon grid's cells: position, rows with six and with five correct.
std::string gridPositionText(int32_t j);
std::string gridSixText(int64_t n);
std::string gridFiveText(int64_t n);

// "Visaantal" after a coupon grading (empty result: keep the text) and after
// a single-row grading.
std::string winningCouponsText(int32_t n);
std::string winningRowsText(int32_t n);

// The class text of a single row: "7 rätt", "  6 rätt", "     5 rätt";
// empty below five.
std::string singleRowClassText(int correct);
// The short class text of the winning-rows list: "7", "  6", "     5".
std::string listClassText(int correct);

// "Kup j:  " (one more blank below 10) and the parts for seven, six and five
// correct joined by " + ".
std::string couponResultText(int32_t j, int64_t seven, int64_t six, int64_t five);

// One slot of the winning-rows list.
struct WinningRowSlot {
    std::string classText;
    int32_t row = 0;
    std::string horses;  // legs 1 to 5, replacements in place, "," between
};
// The winning single rows from the `first`-th on, at most four.
std::vector<WinningRowSlot> winningRowSlots(int32_t first);

// The report of the last grading. paper selects the title of the printout
// ("Sitrel V65") over the file's ("Sitrel V75"). A date "DD" is emptied in
// SystemDatum on the way.
std::string reportTitle(bool paper);
std::string reportSizeText();
std::string reportWinnerText();
bool payoutsKnown();
// The listed entries: winning single rows ("Rad i: " and the class text on
// paper) or the texts of the winning coupons.
std::vector<std::string> reportEntries(bool paper);
// The total as VinstSummaEdit shows it.
std::string totalWinningsText();

// The whole result file, line by line.
std::vector<std::string> resultFileLines();

// The result file's path: the chosen path with its extension set to ".txt".
std::string resultFilePath(const std::string& chosen);

}  // namespace sitrel
