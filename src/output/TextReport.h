#pragma once
// The plain-text report of the system (Textfil): its lines as a function of
// the tables, the range rules of its window and the reading of a text file
// into its memo. No Qt: the window TTextfil puts the lines into MemoTextfil,
// shows the notices and writes the memo through platform/saves/TextFile.

#include "platform/saves/TextFile.h"
#include "coupons/Reserves.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* IngetSystemText = "Det finns inget system.";
inline constexpr const char* KlickaVisaText = "Klicka på knappen \"Visa\".";
inline constexpr int32_t TextReportMaxCoupons = 100;
inline constexpr int32_t TextReportMaxRows = 500;

// One line of the main window's composition grid as the report reads it.
struct CompositionCells {
    std::string composition;  // column 0
    std::string kvar;         // column 2, "Kvar"
};

// What the report takes besides the tables.
struct TextReportInput {
    int32_t from = 0;       // TextfilFran
    int32_t to = 0;         // TextfilTill
    bool onlyList = false;  // "Endast kuponger" / "Endast rader" ticked
    std::string priceRows;  // the main window's Prisrader, Prisavg and
    std::string priceFees;  // Pristot as they read
    std::string priceTotal;
    std::vector<CompositionCells> compositions;  // data rows 1.. of ABClista
};

// The report's lines (FyllTextfil); none while there is no system. Positions
// and rows outside 1..the list size are left out.
std::vector<std::string> textReportLines(const TextReportInput& input);

// The reserve text of leg L of coupon c that plays s: empty, or
// "    Res. " and the reserves in the report's own form of the rule.
std::string reportReserveText(int L, StartNumberSet s);

// What the window shows at each activation.
struct TextReportSetup {
    bool system = false;  // a coupon or single-row system exists
    bool singleRows = false;
    std::string rangeHeading;  // Label1
    std::string onlyCaption;   // the check box
    std::string memoText;      // the memo's one line
    std::string totalText;     // Label4
    int32_t from = 0;
    int32_t to = 0;
};
TextReportSetup textReportSetup();

// The size of the list the range edits take: kept coupons or single rows.
int32_t textReportListSize();

// A range edit's new value: the typed number when it lies in 0..the list
// size, else the previous value.
int32_t textReportRangeValue(std::string_view text, int32_t previous);

// "Visa": the notice when the range holds more than the report takes at a
// time, else nothing.
std::optional<std::string> textReportLimitRefusal(int32_t from, int32_t to);

// The path a saved or loaded report takes: the extension becomes ".txt".
std::string textReportPath(const std::string& chosen);

// What "Hämta" reads into the memo: any text file, not only a report, so
// the bounds are those of what a memo fills without stalling, the same as
// the comment note's: up to 1 MiB in at most 10,000 lines of at most 10,000
// characters (the largest such file fills the memo well under a second;
// a million empty lines, or one unbroken line of a million characters,
// would take seconds to minutes). The largest report the program writes
// (3,499 lines), a long grading result and a text with one paragraph per
// line fit. A character carrying more combining marks than any script puts
// on one (a line of one letter and thousands of accents takes the memo
// seconds) is refused too.
inline constexpr std::size_t TextReportMaxLines = 10000;
inline constexpr std::size_t TextReportMaxLineChars = 10000;
inline constexpr std::uintmax_t TextReportMaxFileBytes = 1u << 20;
inline constexpr platform::ReadLimits TextReportReadLimits{TextReportMaxFileBytes, SIZE_MAX, TextReportMaxLines,
                                                           TextReportMaxLineChars, platform::MaxCombiningRun};

// "Hämta": the lines of the file at textReportPath(chosen), or the notices
// to show one after the other (nothing is loaded then).
struct TextReportLoad {
    bool loaded = false;
    std::vector<std::string> lines;
    std::vector<std::string> notices;
};
TextReportLoad loadTextReport(const std::string& chosen);

}  // namespace sitrel
