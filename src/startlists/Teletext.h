#pragma once
// The public teletext pages as the start-list fetches read them: page 575
// (the day's V5 games, stored per track in BanaData), page 574 (the six-leg
// start list written as a start-list file) and pages 573 and 572 (the
// seven-leg start list with its stakes). No Qt and no network: the windows
// fetch the page text and hand it in, and show what comes back.
//
// Every parser works on the page text alone and touches no table, so a page
// that is refused changes nothing. Positions and lengths are counted in
// characters, not bytes, so that å, ä and ö count as one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

// A page larger than this is no teletext page (one is a few tens of kB).
inline constexpr std::size_t MaxTeletextPageBytes = 2u << 20;

// ---- page 575: the V5 games of the day

inline constexpr const char* MsgFetchFailed575 = "Hämtningen misslyckades.";
inline constexpr const char* MsgNoGames =
    "Det finns inga startlistor att hämta just nu. Startlistor kan normalt hämtas bara under "
    "tävlingsdagen innan spelet startar.";
inline constexpr const char* MsgMoreThanTenGames = "Sidan har fler än 10 spel. Bara de 10 första hämtas.";
inline constexpr int MaxTeletextGames = 10;

// The four paths of page 575, tried in this order.
inline constexpr const char* Page575Paths[4] = {
    "/svttext/web/pages/575.html",
    "/svttext/webu/pages/575.html",
    "/svttext/tv/pages/575.html",
    "/svttext/tvu/pages/575.html",
};

// An answer counts as page 575 when its first "V5" begins at character 11
// or later; the page then begins one character before that "V5". Nothing
// when the answer is no page.
std::optional<std::string> validPage575(std::string_view answer);

// One game of page 575, as it goes into a slot of BanaData.
struct TeletextGame {
    std::string rubrik;             // the page heading; characters 6..25 caption the track buttons
    std::string huvud;              // the first heading of the game's block
    std::string omsattning;         // the turnover text after "Oms V5"
    std::string namn[6][16];        // [leg 1..5][start number 1..15]
    std::string streckText[6][16];  // at most three characters, empty when scratched
    int32_t struken[6][16] = {};
    int32_t finns[6][16] = {};
    int32_t streckProcent[6][16] = {};  // 0..100, 0 when the text is no percentage
};

struct Page575Result {
    std::optional<std::string> refusal;  // set: nothing is stored, show this
    std::vector<TeletextGame> games;     // at most MaxTeletextGames, in page order
    bool moreThanTen = false;            // the page had more games than are kept
};

// Splits a valid page (validPage575) into games and reads each. A page
// without "Avd 1" is refused with MsgNoGames; a leg table that is missing
// or shorter than fifteen lines refuses the whole page with
// MsgFetchFailed575.
Page575Result parsePage575(std::string_view page);

// Stores the games: slots 1..n of BanaData whole (legs 6 and 7 emptied),
// AntalBanor := n, StartlistaInlast := 1, and Rubrik of slots n+1..10
// emptied. Slot 11 and AktuellBana are not touched. A stake outside 0..100
// is stored as 0, so a system saved with the track loads again.
void storeTeletextGames(const std::vector<TeletextGame>& games);

// The caption of track button i (1..10): characters 6 to 25 of Rubrik of
// slot i.
std::string trackButtonCaption(int slot);

// ---- page 574: the six-leg start list

inline constexpr const char* Page574Path = "/svttext/web/pages/574.html";
inline constexpr const char* MsgFetching = "Hämtar. Vänta ...";
// A fetch the player stopped with a click or by closing its window.
inline constexpr const char* MsgFetchStopped = "Hämtningen avbröts.";
inline constexpr const char* MsgRequestFailed574 = "Hämtningen mislyckades.";
inline constexpr const char* MsgFetchFailed574 = "Hämtningen misslyckades.";
inline constexpr const char* MsgNoData = "Data ej tillgängligt.";
inline constexpr const char* MsgTryLater = "Försök senare.";

struct Page574Result {
    // Set: the fetch failed; the two texts go to Rubrikbana and Rubriktid.
    std::optional<std::string> failure;
    // The game date when the page got as far as giving one (also when the
    // page fails later), its control characters (bidi ones too) blanks as in
    // any text from outside; the window puts it into SpelDatum only when the
    // fetch succeeds.
    std::optional<std::string> spelDatum;
    // The 302 lines of the start-list file; empty when the page has no
    // stake table (no file is written, the last one is read instead).
    std::vector<std::string> fileLines;
};

Page574Result parsePage574(std::string_view page);

// ---- pages 573 and 572: the seven-leg start list

inline constexpr const char* Page573Path = "/svttext/web/pages/573.html";
inline constexpr const char* Page572Path = "/svttext/web/pages/572.html";
inline constexpr const char* MsgV75Failed = "Hämtningen misslyckades";
inline constexpr const char* MsgV75RequestFailed = "Hämtningen mislyckades.";
inline constexpr const char* MsgV75NoConnection = "Anslutning saknas";
inline constexpr const char* MsgV75StakesRequestFailed = "Hämtningen av strecken mislyckades.";
inline constexpr const char* MsgV75StakesUnreadable = "Strecken kan inte hämtas.";
inline constexpr const char* MsgV75Done = "Hämtningen är klar";
inline constexpr const char* MsgV75ListsFound = "Startlistor finns.";
inline constexpr const char* MsgV75DoneWithoutStakes = "Klar men ingen streckförd.";
inline constexpr const char* StartlistaV75FileName = "startlistaV75.txt";
inline constexpr int StartlistaV75Lines = 352;

enum class Page573Outcome {
    EmptyStamp,   // a message box, the heading hidden, no file
    NoData,       // "Data ej tillgängligt." shown, the heading hidden
    Failed,       // "Hämtningen misslyckades" shown
    WithOdds,     // the start list and odds read: page 572 comes next
    WithoutOdds,  // the layout without odds: the file is complete
};

struct Page573Result {
    Page573Outcome outcome = Page573Outcome::Failed;
    // What the heading label shows (the title and date, or the title alone
    // in the layout without odds); empty when it is left as it was.
    std::string heading;
    // WithOdds: the 247 lines of the file up to the stakes; WithoutOdds: all
    // 352 lines.
    std::vector<std::string> lines;
};

Page573Result parsePage573(std::string_view page);

enum class Page572Outcome {
    NoStakeTable,  // no "Så här sitter strecken": the stake fetch failed, no file
    Failed,        // a stake block shorter than fifteen lines: no file
    Unreadable,    // the file gets "0" for every stake, with a message
    Read,
};

struct Page572Result {
    Page572Outcome outcome = Page572Outcome::Failed;
    std::vector<std::string> lines;  // Unreadable or Read: all 352 lines of the file
};

// Adds the stakes of page 572 to the 247 lines of a WithOdds page 573.
Page572Result addPage572Stakes(const std::vector<std::string>& page573Lines, std::string_view page);

// ---- text helpers the parsers share (exposed for the tests)

// Removes every tag, from a "<" up to and including the next ">" after it,
// until no "<" is followed by a ">".
std::string removeTags(std::string_view text);

}  // namespace sitrel
