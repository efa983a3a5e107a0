#pragma once
// Reading the start lists of legs 1 to 5 from the text of the operator's
// start-list page as the user copied it to the clipboard. No Qt: the window
// hands in the clipboard text, shows the messages and repaints.
//
// Reading is two steps. readStartListPage() checks the page and parses it
// without touching any table, so a refused page changes nothing; only a page
// that was read whole goes to applyStartListPage(), which writes the tables.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

// Messages of the reader, exactly as the user sees them.
inline constexpr const char* MsgSeeHowTo = "Se Hur gör man?";
inline constexpr const char* MsgAllFiveLegs = "Välj sidan med alla 5 avd.";
inline constexpr const char* MsgSimpleList =
    "Strykningar, Trend och Odds visas inte i Enkel Lista. Byt till Populär eller Detaljerad och starta "
    "om programmet.";
inline constexpr const char* MsgNumberOrder =
    "Du har väl hästarna i nummerordning på atg-sidan. Annars får hästarna fel nr.";
inline constexpr const char* MsgStakeDecimals = "Något blev fel. Försök med procenten utan decimaler.";
inline constexpr const char* MsgStakeUnreadable = "Procenten kan inte visas.";

// A clipboard text above this size is no start-list page (a whole page of
// five legs is some tens of kilobytes).
inline constexpr std::size_t MaxClipboardBytes = 4u << 20;
// Fewer lines than this: the operator's simple list, which lacks the
// scratchings, trends and odds.
inline constexpr int MinDetailedPageLines = 700;
// The odds number of odds that do not read.
inline constexpr int32_t UnreadableOdds = 99999;

enum class PageLayout { Chrome, Firefox };

// One horse as the page gives it; the fields go to the start-list tables of
// its leg and start number.
struct PageHorse {
    bool present = false;      // HastFinns
    std::string name;          // HastNamn: start number, a blank, the name line
    std::string driver;        // KuskNamn
    std::string stakeText;     // StreckText
    int32_t stakePercent = 0;  // StreckProcent, 0..100
    std::string trend;         // TrendText
    std::string oddsText;      // OddsText
    int32_t odds = 0;          // OddsTal: hundredths, UnreadableOdds when unread
    int32_t scratched = 0;     // StartStruken
};

struct StartListPage {
    PageLayout layout = PageLayout::Chrome;
    PageHorse horse[6][16];   // [leg 1..5][start number 1..15]
    int horseCount[6] = {};   // horses found per leg, at most 15
    std::string propLine[6];  // PropRader[leg][1]
    std::string heading;      // StartlistaRubrik: the first header line of leg 5
    // Stake lines that did not read, one message per such horse, in page
    // order; the window shows them after MsgNumberOrder.
    std::vector<std::string> notices;
};

struct PageReadResult {
    std::optional<std::string> refusal;  // set: the page is refused with this message
    StartListPage page;                  // the values, when not refused
};

// Checks and parses the text (lines split at CR LF, LF or CR). Touches no
// table. Refused: text above MaxClipboardBytes or without the marker lines
// (MsgSeeHowTo), no "Avdelning 2" after the game line or a leg whose header
// is missing (MsgAllFiveLegs), fewer than MinDetailedPageLines lines
// (MsgSimpleList).
PageReadResult readStartListPage(std::string_view text);

// Writes a read page into legs 1 to 5: clears their stakes, odds, trends,
// scratched and present flags, stores every horse found and each leg's
// header line, then StreckFinns := 1, StartlistaInlast := 1 and
// StartlistaRubrik. Names and drivers of start numbers the page does not
// reach keep their values; legs 6 and 7 are not touched.
void applyStartListPage(const StartListPage& page);

// The main window's caption after an import.
std::string mainCaptionAfterImport(const std::string& heading, const std::string& webAddress);
// The start-list window's caption after an import.
std::string startListCaption(const std::string& heading, const std::string& gameDate);

}  // namespace sitrel
