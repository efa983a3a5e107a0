#pragma once
// The ATG coupon file (*.xml) and its companion file: the coupons' marks and
// reserves, the text, the CRC-16/ARC check digits in the name and the file
// names. No Qt: the window TATGFilform takes the bank code, the date and the
// range, asks for the path and the overwrite, and writes the text through
// platform/saves/TextFile, which writes exactly the bytes atgFileBytes gives
// for its lines.

#include "coupons/Reserves.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel {

inline constexpr const char* AtgIssuerLine = "<issuer company=\"Sitrel\" version=\"20.1\" product=\"Sitrel for V5\">";
inline constexpr const char* OgiltigBankodText = "Ogiltig bankod.";
inline constexpr const char* SkrivaFranTillText = "Skriva från - till? Ändra!";

// The played start numbers of coupon c (a coupon number, not a position) in
// leg L by KupongTyp: for group coupons those that Rank marks in any group
// of the coupon's TGruppKod, for horse coupons the bits of its mask.
StartNumberSet couponLegSet(int c, int L);

// The marks and reserves of the coupon or single row at one position of the
// file (FyllAtgKupong): an index into ValdaKuponger for coupons, a row of
// RadTabell for single rows.
struct AtgCoupon {
    StartNumberSet marks[8] = {};  // legs 1..7
    TReservVal reserves[8] = {};   // legs 1..7, by ValjReserver
    bool reservesWritten = false;  // some leg 1..5 has a reserve (AtgReservFinns)
};
AtgCoupon fillAtgCoupon(int position);

// Coupons or rows the file can hold: AntalEnkelrader for a single-row
// system, AntalValdaKuponger for a coupon system, 0 while neither exists
// (the kept list of a dropped system is not written).
int32_t atgFileCount();

enum class AtgGame { V5, V4 };

struct AtgFileRequest {
    bool wholeSystem = true;  // "alla kuponger"; otherwise first..last
    int32_t first = 1;        // positions as the spin edits hold them; a value
    int32_t last = 1;         // outside 1..count counts as the nearer end
    std::string date;         // as typed; escaped in the file only
    std::string trackCode;    // BankodText
    AtgGame game = AtgGame::V5;
};

struct AtgFileText {
    // The file's text, made across in one piece (the largest file has some
    // 700,000 lines): each line followed by CR LF, in UTF-8; the file holds
    // it in code page 1252.
    std::string text;
    int32_t coupons = 0;  // coupon elements written
    uint16_t crc = 0;     // over the bytes written

    // The lines, without their ends.
    std::vector<std::string> lines() const;
};

// "Spara filen" with a range whose last position lies before its first (as
// the spin edits count them): the notice; the bank code is taken already.
std::optional<std::string> atgRangeRefusal(const AtgFileRequest& request);

// The file's text and check value.
AtgFileText atgFileText(const AtgFileRequest& request);

// The bytes of the file: each line in code page 1252 followed by CR LF.
std::string atgFileBytes(const std::vector<std::string>& lines);

// CRC-16/ARC (reflected 0x8005, start 0, no final xor), continuing from crc.
uint16_t crc16Arc(std::string_view bytes, uint16_t crc = 0);

// Four uppercase hexadecimal digits, most significant first.
std::string checkDigits(uint16_t crc);

// Text for an attribute value: & < > " ' as entities; tab, CR and LF as
// character references so the line stays one line; other control
// characters that XML does not allow are dropped.
std::string xmlAttributeText(std::string_view text);

struct AtgFilePaths {
    std::string file;       // <base>-<digits>.xml
    std::string companion;  // <base>-Andr.S05
};
// From the path chosen in the save dialog: its extension becomes ".xml"
// (added when it has none) and the base is that path less ".xml". Paths are
// kept whole.
AtgFilePaths atgFilePaths(const std::string& chosen, uint16_t crc);

// The companion file's text: the coupon file's lines less its first three,
// with the number of coupons written as the new first line.
std::string companionText(const AtgFileText& text);

// The bank code edit of either window (TATGFilform, TVeljbana): a whole
// number 1..99, else nothing.
std::optional<int> parseBankCode(std::string_view text);

// A code as two digits: BankodText before a file, and what ticking a track
// writes into either window's edit.
std::string twoDigitBankCode(int code);

// The track radio buttons of both windows: caption and bank code, in the
// windows' order (three columns of eleven, alphabetical, top to bottom and
// left to right).
struct AtgTrack {
    const char* name;
    int code;
};
extern const std::array<AtgTrack, 33> AtgTracks;

}  // namespace sitrel
