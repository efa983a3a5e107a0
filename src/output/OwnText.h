#pragma once
// The own-text block's two files in the data folder: the settings file
// "inst1.mmo" (font and memo width, seven lines) and the text file
// "inst2.mmo" (the memo's lines as displayed). No Qt: the window TEgentext
// hands over its font and width and takes back what a read gives.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* EgenTextInstNamn = "inst1.mmo";
inline constexpr const char* EgenTextFilNamn = "inst2.mmo";

// The block's font as the font dialog holds it.
struct OwnTextFont {
    std::string name = "MS Sans Serif";
    int32_t points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const OwnTextFont&) const = default;
};

// What the window allows; values read from a file are kept inside.
inline constexpr int32_t OwnTextMinPoints = 6;
inline constexpr int32_t OwnTextMaxPoints = 72;
inline constexpr int32_t OwnTextFallbackPoints = 10;  // after a failed read
inline constexpr std::size_t OwnTextMaxNameChars = 63;
struct OwnTextLimits {
    int32_t minWidth = 145;  // the spin button narrows only a memo wider than 150
    int32_t maxWidth = 600;  // the window's width less 45
};

// A settings file larger than this is refused as damaged.
inline constexpr std::uintmax_t OwnTextMaxSettingsBytes = 4096;
// What the memo takes from a paste: in lines as entered that it lays out
// well under a second (one unbroken line of 256 KiB takes seconds to wrap),
// with a CR LF after each line as a file holds them. A paste beyond them is
// refused.
inline constexpr std::uintmax_t OwnTextMaxTextBytes = 1u << 20;
inline constexpr std::size_t OwnTextMaxLines = 10000;
inline constexpr std::size_t OwnTextMaxLineChars = 10000;
inline constexpr const char* MsgOwnTextPasteTooLarge =
    "Texten får inte plats i den egna texten. Den får ha högst 10000 rader med högst 10000 tecken och vara högst "
    "1 MB, och inget tecken får bära fler än 30 kombinerande tecken.";
// "inst2.mmo" holds the lines as displayed, a soft break ending a line too,
// so it holds more lines than the memo takes: everything the memo takes,
// wrapped in the block's font at the narrowest width the memo can have (145
// pixels, about ten letters a line; 1 MiB of wide letters lays out as some
// 90,000 lines), and every file an earlier version wrote (at most 1 MiB,
// lines of at most 10,000 characters). Neither wrapping again nor reading
// back adds characters, so what is read saves again at any width that keeps
// it within the lines. "Läs in" refuses a file beyond these, or with a
// character carrying more than platform::MaxCombiningRun combining marks,
// which the memo could not lay out without stalling; "Spara" keeps to the
// same bounds (the code page holds no mark), so a saved text reads back
// whole. A larger font or a narrower memo may wrap a text past the lines;
// "Spara" then says so.
inline constexpr std::size_t OwnTextMaxFileLines = 120000;
inline constexpr std::size_t OwnTextMaxFileChars = OwnTextMaxTextBytes;
inline constexpr std::uintmax_t OwnTextMaxFileBytes = OwnTextMaxFileChars + 2 * OwnTextMaxFileLines;
inline constexpr const char* MsgOwnTextTooLarge =
    "Den egna texten kan inte sparas. Som den visas får den ha högst 120000 rader med högst 10000 tecken och vara "
    "högst 1 MB. En bredare spalt eller ett mindre teckensnitt ger färre rader.";

// The seven lines of "inst1.mmo".
std::vector<std::string> ownTextSettingsLines(const OwnTextFont& font, int32_t memoWidth);

// What a read gives. On a failure the font's size is the fallback and what
// was read before the failure stays.
struct OwnTextSettingsRead {
    OwnTextFont font;
    int32_t memoWidth = 0;
    bool widthRead = false;  // the memo takes memoWidth and is centred again
    bool ok = false;
};

// Reads the bytes of "inst1.mmo" over the current font and width.
OwnTextSettingsRead readOwnTextSettings(std::string_view bytes, const OwnTextFont& font, int32_t memoWidth,
                                        const OwnTextLimits& limits);

// "Läs in": the memo is emptied first; without "inst1.mmo" nothing more. A
// failure never shows a box.
struct OwnTextLoad {
    bool settingsFound = false;
    OwnTextSettingsRead settings;
    std::vector<std::string> lines;  // the memo's new lines
};
// The lines of the bytes of "inst2.mmo"; nothing when they are refused.
std::optional<std::vector<std::string>> ownTextLinesOfBytes(std::string_view bytes);

OwnTextLoad loadOwnText(const std::string& folder, const OwnTextFont& font, int32_t memoWidth,
                        const OwnTextLimits& limits);

// "Klistra in kommentarer": the text appended to the end of the memo, on its
// last line: the commented start-number conditions after "Villkor på
// startnr.  ", then the commented point conditions after "Villkor på
// chans/poäng.  ", each as number, ":", comment and three blanks. A family
// without a comment adds nothing.
std::string conditionCommentsText();

// Whether the memo's displayed lines, written as "Spara" writes them, are
// a file that "Läs in" takes.
bool ownTextFits(const std::vector<std::string>& displayedLines);

// "Spara": both files, overwritten without asking. False, with nothing
// written, when the lines do not fit (ownTextFits). Throws
// platform::FileSaveError.
bool saveOwnText(const std::string& folder, const OwnTextFont& font, int32_t memoWidth,
                 const std::vector<std::string>& displayedLines);

}  // namespace sitrel
