#pragma once
// The rules of the 100 start-number conditions as tables: the derived used
// flags, impossible counts and the two counts, and the whole-condition edits
// of the editor (clear, copy, paste, delete). No Qt: the editor window
// (Radvlk) calls these and paints the labels from the tables.

#include <cstdint>
#include <string>

namespace sitrel {

// Code of the mark label pressed last in the editor: panel * 1000 + leg * 100
// + start number (1101..1715, 2101..2715); 0 at start, never reset.
extern int32_t StartnrVillkorKlickKod;
// Sets this entry to its start value again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setStartNumberClickStartValue();

// Number of legs 1..7 in which condition c marks at least one of start
// numbers 1..15.
int markedLegsOfStartNumberCondition(int c);

// What a recount of one condition found.
struct StartNumberConditionRecount {
    int legs = 0;              // legs with a mark
    bool usedChanged = false;  // the used flag (and so the used count) changed
};

// Brings the used flag (with StartnrVillkorAnvandAntal, one step at a time)
// and the impossible counts of condition c in line with its marks. The
// forbidden counts and the active flag are left alone.
StartNumberConditionRecount recountStartNumberCondition(int c);

// StartnrVillkorAktivAntal := the number of conditions 1..100 whose active
// flag is 1; returns it.
int32_t countActiveStartNumberConditions();

// Removes from all 100 conditions the marks of every start number (legs 1..7)
// whose group in Rank is 0.
void clearStartNumberMarksOutsideRank();

// recountStartNumberCondition for conditions 1..100.
void recountAllStartNumberConditions();

// The table part of the editor's "0": used count 0; every comment empty and
// every used flag 0; every mark and every forbidden count 0. The impossible
// counts and the active flags stay.
void clearAllStartNumberConditions();

// A comment as the table keeps it: the text in code page 1252 (a character
// without a form there becomes "?"), cut to its first 40 characters.
std::string startNumberConditionComment(const std::string& utf8);

// "Kopiera": condition c with the comment box's whole text into the clipboard.
void copyStartNumberCondition(int c, const std::string& kommentarText);

// "Klistra in": the clipboard into condition c (marks of legs 0..7, start
// numbers 1..15, forbidden and impossible counts, the comment cut to 40).
// Does nothing and returns false while the clipboard is not valid.
bool pasteStartNumberCondition(int c);

// "Radera": forbidden and impossible counts 0, marks of legs 0..7 and start
// numbers 1..15 0, comment empty. The used flag follows at the next recount.
void deleteStartNumberCondition(int c);

// The other start-number rules: OvrigaGruppAntal := the number of groups
// 1..20 with Krav or Ta bort set; returns it.
int countOtherRuleGroups();

}  // namespace sitrel
