#pragma once
// The six-leg start-list file and its companions in the data folder: the
// fetched list "StartlistaV65.txt" with its ".bak" copy, a list the player
// saved ("*.slc"), the stake files "OS.txt" and "OSG.txt" and the reserve
// order "turoG.txt". No Qt: the windows read and write the lines through
// platform/saves/TextFile and show the messages.
//
// Reading is two steps, as for the clipboard: readStartListLines() checks
// and interprets the lines without touching a table, and only a list that
// was read whole goes to applyStartList().

#include "platform/saves/TextFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* StartlistaFileName = "StartlistaV65.txt";
inline constexpr const char* StartlistaBakName = "StartlistaV65.bak";
inline constexpr const char* StartlistaGFileName = "StartlistaGV65.txt";
inline constexpr const char* StreckFileName = "OS.txt";
inline constexpr const char* StreckGFileName = "OSG.txt";
inline constexpr const char* TurordningGFileName = "turoG.txt";

// A written list has 302 lines; a fetched one may hold up to ten
// proposition lines per leg, 332 lines in all.
inline constexpr int StartListFileLines = 302;
inline constexpr std::size_t MaxStartListFileLines = 332;
// Names and proposition lines are short; a larger file is no start list.
inline constexpr std::uintmax_t MaxStartListFileBytes = 256u << 10;
inline constexpr platform::ReadLimits StartListFileLimits{MaxStartListFileBytes, MaxStartListFileLines};

// Messages, exactly as the user sees them.
inline constexpr const char* MsgListOverwritten =
    "Aktuell startlista och streckfördelning skrivs över vid inläsningen.";
inline constexpr const char* MsgSavedListOverwritten =
    "Aktuell startlista, streckfördelning och turordning skrivs över vid inläsningen.";
inline constexpr const char* MsgNoFileTryBak = "Filen finns ej. Försöker med bakfil.";
inline constexpr const char* MsgNoBakEither = "Även bakfilen saknas.";
inline constexpr const char* MsgBakNotSaved = "Bakfilen kunde inte sparas.";
inline constexpr const char* MsgStakeFileNotSaved = "Kunde inte spara fil med streckprocent.";
inline constexpr const char* MsgOrderFileNotSaved = "Turordningen till rättningsdelen kunde inte sparas.";

// The fetched list reads up to ten proposition lines per leg, ending with
// its "Turordning" line; a saved one reads exactly five.
enum class StartListFileKind { Fetched, Saved };

// Legs 1..6 of the start-list tables as a file gives them.
struct StartListValues {
    std::string rubrik;     // StartlistaRubrik
    std::string hamtadTid;  // HamtadTid
    std::string hastNamn[7][16];
    std::string oddsText[7][16];
    std::string streckText[7][16];
    std::string propRader[7][11];  // [leg][line 1..10]
    uint8_t propAntal[7] = {};
    int32_t oddsTal[7][16] = {};
    int32_t streckProcent[7][16] = {};
    int32_t startTurordning[7][16] = {};  // [leg][place 1..15]
    int32_t hastFinns[7][16] = {};
    int32_t startStruken[7][16] = {};
};

struct StartListRead {
    std::optional<StartListValues> values;
    int failedLine = 0;  // 1-based line of the failure
    std::string reason;  // why, in the user's words; empty when read
};

// Interprets the lines of a start-list file. Touches no table.
StartListRead readStartListLines(const std::vector<std::string>& lines, StartListFileKind kind);

// The reserve-order line: from character 13 (after "Turordning: ") the
// start numbers of places 1..15, one or two digits each, "-" between them;
// places beyond the line are 0. Nothing when a number is no start number.
std::optional<std::array<int32_t, 16>> readTurordning(std::string_view line);

// Writes legs 1..6 of the start-list tables, StartlistaRubrik, HamtadTid,
// StartlistaInlast := 1 and OmgangSparad := 0. A fetched list sets
// PropAntal of legs 1..7 (leg 7 to 0); a saved one sets five proposition
// lines per leg, PropAntal 5, and empties lines 6..10.
void applyStartList(const StartListValues& values, StartListFileKind kind);

// The 302 lines of a saved list ("*.slc") from the tables.
std::vector<std::string> savedStartListLines();

// The stake file: "OS.txt" after a fetched list (the stake of every horse),
// "OSG.txt" after a saved one (0 for a scratched horse).
std::vector<std::string> streckFileLines(StartListFileKind kind);

// "turoG.txt": StartlistaRubrik, then the 90 places of legs 1..6.
std::vector<std::string> turordningFileLines();

// The list as the teletext window's memo shows it: per leg its first
// proposition line (a fetched list then an empty line; a saved one lines
// 2..5 and an empty line when withProp), one line per horse, two empty
// lines.
std::vector<std::string> startListMemoLines(StartListFileKind kind, bool withProp);

// One horse line of that list.
std::string startListHorseLine(int leg, int startNumber);

}  // namespace sitrel
