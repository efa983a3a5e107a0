#pragma once
// The system file (*.V5): 28 positional blocks, one value a line. The
// writer builds the lines from the tables and the few window values passed
// in; the reader checks a whole file into a staging copy before anything of
// the system changes. No Qt.

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* SystemFileHeaderSingleRows = "V5 v9 mr";
inline constexpr const char* SystemFileHeaderCoupons = "V5 v9 ur";
inline constexpr const char* TextSystemNotLoaded = "Systemet kunde inte läsas in till version 9.";
inline constexpr const char* TextLoadWentWrong = "Något blev fel vid inläsningen. AVBRYT!";
inline constexpr const char* SystemFileExtension = ".V5";

// The most single rows a file may hold: the entries of RadTabell.
inline constexpr int32_t SystemFileMaxRows = MaxRader;
// The largest file taken. A file this program writes with a million single
// rows is under 30 MB; the rest leaves room for long texts.
inline constexpr std::uintmax_t SystemFileMaxBytes = 64ull * 1024 * 1024;

// The longest line taken. No text of a system is near it (the longest
// outside ones, a proposition line or a caption, run to a hundred
// characters or two); a longer line is no system's, and the writer cuts a
// text there so that what it writes is always taken.
inline constexpr std::size_t SystemFileMaxLineChars = 1000;
// The cells of the composition list (block 13) are the grid's texts: a
// composition of at most 21 characters, a row count, a "Kvar" percentage.
inline constexpr std::size_t SystemFileMaxCellChars = 21;

// The most lines a system file can have: the header and every block at its
// largest (every coupon, every condition in use, a million single rows,
// block 28). Blank lines after the last block count against it too, so a
// file padded with millions of them is refused like any file too long.
inline constexpr std::size_t SystemFileMaxLines = [] {
    constexpr std::size_t v = MaxVillkor;
    std::size_t n = 1;                                                              // header
    n += 7 * 15 * 2 + 7 * 15 + 7 * 15;                                              // blocks 2 to 4
    n += 4 + 2 + 5;                                                                 // 5, 6, 7
    n += 5 * (1 + 15 * 7);                                                          // 8
    n += 9;                                                                         // 9
    n += 7 * (1 + 15 + 4 * (1 + 15));                                               // 10
    n += 8 * 4 * 2;                                                                 // 11
    n += 5 * AbcAntal + 1 + (AbcAntal + 1) * 3;                                     // 12, 13
    n += MaxKuponger;                                                               // 14
    n += 8 * 5 * (v + 1) + 8 * (v + 1) * 2;                                         // 15, 16
    n += 8 + 7 * (15 * 3 + 2) + 3 + 3;                                              // 17 to 20
    n += 1 + v + v * (8 + 8 + 8 * 16);                                              // 21
    n += 1 + v + v + v * (2 + 7 * 15);                                              // 22
    n += 15 * 8 + 15 * 20 + 20 * 4 + 1;                                             // 23
    n += v * 9 + 7 + 8 + 3;                                                         // 24
    n += 1 + 7 * 15 * 2 + 7 + 1 + 7 * static_cast<std::size_t>(SystemFileMaxRows);  // 25
    n += v * 3 + 6 + 3 * 3 + v * 2 + 2;                                             // 26 to 28
    return n;
}();

// Window values that the file carries besides the tables.
struct SystemFileControls {
    std::string mainCaption;      // TV65x
    std::string dataCaption;      // TData
    bool utdelningAktiv = false;  // CBUtdelning
    bool vlkStartnr = false;      // VlkstartnrJA
    bool vlkVinstch = false;      // VlkvinstchJA
    bool vlkOvrigt = false;       // Vlkovrigt
    // The cells of columns 0..2 of grid rows 0..120 of ABClista, as shown.
    std::array<std::array<std::string, 3>, AbcAntal + 1> abcLista{};
    // Prisrader, Prisavg, Pristot as shown.
    std::array<std::string, 3> pris{};
};

// The file's lines from the tables as they stand. When no coupon system is
// built, AntalKuponger is set to 0 first (the save keeps that). A CR or LF
// inside a text is written as a blank, so every value stays on its line,
// and a text is cut to the length the reader takes (a composition cell to
// SystemFileMaxCellChars, any other to SystemFileMaxLineChars).
std::vector<std::string> systemFileLines(const SystemFileControls& controls);

// The point conditions in use: any point above 0, or a sum or product test on.
bool pointConditionInUse(int c);

// ---------------------------------------------------------------------------
// Reading

// Everything a file holds, checked, in the tables' own units. Texts are
// UTF-8 and already cut where the tables cut them (name and date 50
// characters, comments 40).
struct SystemFileContent {
    bool singleRows = false;  // "V5 v9 mr"

    // Blocks 2 to 4.
    int32_t streckProcent[8][16] = {};
    std::string streckText[8][16];
    int32_t procentPerHast[8][16] = {};
    int32_t banaStreckProcent[8][16] = {};
    // Block 5.
    int32_t utdelningLagst = 0;
    int32_t utdelningHogst = 0;
    bool utdelningAktiv = false;
    // Block 6: "NN" and "DD" already read as empty.
    std::string namn;
    std::string datum;
    // Block 7.
    std::string mainCaption;
    std::string dataCaption;
    std::string huvud;
    std::string rubrik;
    std::string omsattning;
    // Block 8, legs 1..5.
    std::string propRad[6];
    int32_t struken[6][16] = {};
    std::string namn2[6][16];
    std::string hastNamn[6][16];
    std::string kuskNamn[6][16];
    std::string oddsText[6][16];
    std::string banaStreckText[6][16];
    int32_t finns[6][16] = {};
    // Block 9.
    bool systemFinns = false;
    uint8_t kupongTyp = 0;
    int32_t antalKuponger = 0;
    int32_t raderInomRamen = 0;
    int32_t raderISystemet = 0;
    int32_t raderUtanTillaggsvillkor = 0;
    int32_t raderGodkanda = 0;
    int32_t antalValdaKuponger = 0;
    uint8_t abcNejAntal = 0;
    // Block 10.
    TRankAvd rank[8] = {};
    // Block 11.
    uint8_t vinnareTillaten[8][5] = {};
    uint8_t vinnareOmojlig[8][5] = {};
    // Block 12.
    uint8_t abcNej[AbcAntal + 1] = {};
    int32_t abcSparadeTal[AbcAntal + 1] = {};
    int32_t abcRader[AbcAntal + 1] = {};
    int32_t abcRaderKvar[AbcAntal + 1] = {};
    uint8_t abcListaIndex[AbcAntal + 1] = {};
    // Block 13: m and the cells of rows 0..m.
    int32_t abcListade = 0;
    std::array<std::array<std::string, 3>, AbcAntal + 1> abcLista{};
    // Block 14: KupongMed[1..antalKuponger].
    uint8_t kupongMed[MaxKuponger + 1] = {};
    // Blocks 15 and 16 (the condition-0 impossible flags are placeholders).
    uint8_t abcdVillkorTraff[8][5][MaxVillkor + 1] = {};
    uint8_t abcdVillkorForbjudet[8][MaxVillkor + 1] = {};
    uint8_t abcdVillkorOmojligt[8][MaxVillkor + 1] = {};
    // Blocks 17 and 18.
    uint8_t reservLage = 0;
    uint8_t reservNyAvd[8] = {};
    uint8_t reservPlats[8][16] = {};
    uint8_t reservNr[8][16] = {};
    uint8_t reservOrdning[8][16] = {};
    uint8_t fastaReserver[8][3] = {};
    // Block 19 is not used; block 20.
    bool vlkStartnr = false;
    bool vlkVinstch = false;
    bool vlkOvrigt = false;
    // Block 21 (conditions not used hold the cleared values).
    int32_t startnrVillkorAnvandAntal = 0;
    uint8_t startnrVillkorAnvand[MaxVillkor + 1] = {};
    uint8_t startnrVillkorForbjudet[8][MaxVillkor + 1] = {};
    uint8_t startnrVillkorOmojligt[8][MaxVillkor + 1] = {};
    uint8_t startnrVillkorMarkering[8][16][MaxVillkor + 1] = {};
    // Block 22 (conditions not in use hold the cleared values).
    uint8_t poangVillkorAktivAntal = 0;
    int32_t poangVillkorAktiv[MaxVillkor + 1] = {};
    int32_t poangVillkorSummaHogst[MaxVillkor + 1] = {};
    int32_t poangVillkorSummaLagst[MaxVillkor + 1] = {};
    uint8_t poangVillkorPoang[8][16][MaxVillkor + 1] = {};
    // Block 23.
    uint8_t ovrigaForbjudetAntal[16][8] = {};
    uint8_t ovrigaGruppMedlem[16][21] = {};
    uint8_t ovrigaGruppHogst[21] = {};
    uint8_t ovrigaGruppLagst[21] = {};
    uint8_t ovrigaGruppKrav[21] = {};
    uint8_t ovrigaGruppTaBort[21] = {};
    uint8_t ovrigaGruppAntal = 0;
    // Block 24.
    int32_t poangVillkorSummaAktiv[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktAktiv[MaxVillkor + 1] = {};
    int32_t poangVillkorSummaKrav[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktKrav[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktLagstTal[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktHogstTal[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktLagstNollor[MaxVillkor + 1] = {};
    int32_t poangVillkorProduktHogstNollor[MaxVillkor + 1] = {};
    uint8_t startnrVillkorAktiv[MaxVillkor + 1] = {};
    int32_t ovrigaLika[8] = {};
    int32_t ovrigaUdda[8] = {};
    int32_t ovrigaPar[4] = {};
    // Block 25 ("V5 v9 mr" only).
    int32_t rattningskod = 0;
    uint8_t hastPoang[8][16] = {};
    uint8_t hastProcent[8][16] = {};
    int32_t avdPoangSumma[8] = {};
    int32_t antalEnkelrader = 0;
    std::vector<uint8_t> rader;  // 7 start numbers a row, legs 1..7
    // Block 26.
    uint8_t gruppvillkorMedlem[4][MaxVillkor + 1] = {};  // the key begins with "a"
    uint8_t gruppvillkorGranser[6] = {};
    std::string gruppvillkorGransText[6];
    uint8_t gruppvillkorAktiv[4] = {};
    // Block 27.
    std::string startNumberConditionComment[MaxVillkor + 1];
    std::string poangVillkorKommentar[MaxVillkor + 1];
};

// Why a file was refused. A file that is no system for V5 at all (empty,
// binary, a program, text of another kind or encoding) says so and why; one
// that names another version of the format gets TextSystemNotLoaded; one
// that ends before its own blocks do, or whose last line stops without its
// line end, is told as cut off, with where it ends; any other fault names its
// line.
struct SystemFileRefusal {
    enum class Kind { NotASystem, OtherVersion, CutOff, Damaged };
    Kind kind = Kind::Damaged;
    // Damaged: the line at fault. CutOff: the first line missing, or the
    // last line when it has no line end.
    std::size_t line = 0;
    // NotASystem: why; CutOff: where the file ends; Damaged: the fault
    // (Swedish, e.g. "värdet ska vara 0 eller 1").
    std::string fault;
    std::string message() const;
};

struct SystemFileParse {
    std::unique_ptr<SystemFileContent> content;  // set when the file was taken
    std::optional<SystemFileRefusal> refusal;    // set when it was refused
};

// Reads and checks the whole file. Refused: a number that is not an
// optional "-" and digits within 32 bits; a stake, percentage or point
// outside 0..100; a flag other than 0 or 1; in the marks a group outside
// 0..4, member flags or counts that do not agree with the groups, legs 6 and
// 7 other than start number 1 in group A; more than 5,500 coupons or kept
// coupons, a coupon kind other than 0 or 1, more than 120 "Nej"; a composition
// count or index outside 0..120; reserve slots that are not an arrangement
// of 1..15 in a leg, reserve numbers or orders outside 0..15 or with a start
// number twice in a leg (0, a label without a horse, may stand several
// times), fixed reserves outside 0..15; a product's
// zeros other than 0, 3, 6, 9, 12; a pair rule outside 0..2; more than 20
// number groups or 100 conditions; more than a million single rows, a row
// with legs 1..5 outside 1..15 or legs 6 and 7 other than 1; a file that
// ends before the last line of block 28, or whose last line has no line end
// (cut off: every block is always written whole, with CR LF after each
// line), or has any line after block 28; a line longer than
// SystemFileMaxLineChars characters, a composition cell longer than
// SystemFileMaxCellChars. Texts, keywords, the block-16 placeholder, the
// reserved byte of each leg's marks, unused entries and numbers without a
// bound are taken as they come; bytes keep their low eight bits.
SystemFileParse parseSystemFile(platform::TextLineReader& reader);

}  // namespace sitrel
