#pragma once
// Points per horse and the whole-number draw percentages the single-row
// builders draw by. No Qt: the point edits of the window pass their text in
// and show the text handed back.

#include <cstdint>
#include <optional>
#include <string>

namespace sitrel {

// Recomputes HastProcent of legs 1..7 from HastPoang and the marks in Rank:
// each marked horse with points gets its share of the leg's points, rounded
// half to even, and the rounding rest is moved one point at a time to the
// first largest (or first smallest) marked horse until the leg sums to 100.
// A leg whose marked horses have no points is 0 throughout.
void RaknaHastProcent();

// The take-over of one typed point text (the edit p<leg><nr> being left):
// `code` is leg * 100 + start number. A text that is not a whole number, or a
// number outside 0..100, keeps the stored points. Stores the points in
// HastPoang and returns the padded text the edit must show.
std::string takePointsText(int32_t code, const std::string& text);

// The chance edit of the second single-row window for leg L (1..7) and
// start number nr (1..15), at every change of its text: a whole number of
// 0..100 is stored in HastPoang, anything out of range keeps the stored
// chance, an empty text stores nothing; then AvdPoangSumma[L] is summed over
// all fifteen start numbers. A text that is no whole number gives back the
// text the edit must show instead (the stored chance) and changes nothing.
std::optional<std::string> takeChanceText(int L, int nr, const std::string& text);

// 0..100 as the point edits and share labels show it: "   7", " 42", "100".
std::string paddedNumberText(int32_t v);

}  // namespace sitrel
