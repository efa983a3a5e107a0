#pragma once
// What the stake and row-share labels of "Smart reducering" and the stake
// window show, and the rules of the row-count and payout edits. No Qt: the
// windows put the texts into their labels.

#include <cstdint>
#include <optional>
#include <string>

namespace sitrel {

// StreckFinns := 1 exactly when each of legs 1..5 has stakes (a non-zero
// sum of StreckProcent); returns the new value.
uint8_t checkStakesExist();

// The single rows' share of each horse, EnkelradProcent[L][n] for legs 1..7,
// rounded half to even. False (and nothing changed) without rows. A stored
// start number outside 1..15 counts for no horse.
bool computeSingleRowShares();

// The texts of the stake labels s<L><n> and leg sums ss<L>.
struct StakeTexts {
    bool cellsWritten = true;  // false: the s labels keep what they show
    std::string cell[8][16];
    std::string sum[8];
};
// "Streck": the imported texts (one character gets two blanks in front), or
// "  0" everywhere without stakes.
StakeTexts streckTexts();
// "Streck -100": each leg scaled to 100, at least 1 for a horse with a
// stake, empty for one without; also fills Streck100Tabell. Without stakes
// the cells and the table stay and every sum is "  0".
StakeTexts streck100Texts();

// The change rule of "Antal rader:": an empty text leaves EnkelraderOnskade;
// a whole number n stores max(n, 0); any other text gives back the text the
// edit must show instead (the stored count).
std::optional<std::string> takeRowCountText(const std::string& text);
// Whether leaving the edit with this text must say "Radantal?".
bool rowCountTextDiffers(const std::string& text);

// The change rule of the payout edits: a whole number is clamped into
// 0..100,000,000 and stored in `value`; anything else keeps it. Returns the
// text the edit must show, the stored value.
std::string takePayoutText(const std::string& text, int32_t& value);
inline constexpr int32_t MaxUtdelning = 100000000;

}  // namespace sitrel
