#pragma once
// The single-row builder of "Smart reducering": rows drawn at random, each
// leg's start number weighted by its draw percentage, kept when they pass
// every condition family switched on and differ from every kept row in at
// least Radskillnad of legs 1..5. No Qt: the window passes its switches, the
// stop poll and a callback for the running count, and shows the result.

#include "platform/windows/StopPoll.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sitrel {

inline constexpr const char* TextEnkelrader = "enkelrader";
inline constexpr const char* TextRadantal = "Radantal?";
inline constexpr int32_t MaxEnkelrader = 99999;  // the five-digit row-count edit

// "Det är bara nollprocentare i avd. <leg>. Ändra!"
std::string zeroPercentMessage(int leg);
// "<have> rader kan inte utökas till <wanted>."
std::string cannotExtendMessage(int32_t have, int32_t wanted);

// Which window's builder runs. The second single-row window's builder is the
// same draw and the same tests with four differences: legs 6 and 7 are drawn
// by their own chances instead of being pinned (so a chance of 0 there is a
// zero-percent leg), there is no payout interval, a pair rule asks for
// exactly N repeated start numbers instead of at least N, and the running
// count is reported after every accepted row instead of every hundredth.
enum class SingleRowVariant { SmartReduction, SecondWindow };

// How accepted rows are looked up; the scan is the reference the index must
// agree with (tests and benchmarks compare them).
enum class RowDifferenceCheck { Index, PlainScan };

// The window's settings for one run, read when the run starts.
struct SingleRowSettings {
    // The six family switches of "Aktiva begränsningar".
    bool vinnare = false;    // CBVinnare "Vinnare"
    bool abcd = false;       // CBABCD "ABCD-listan"
    bool villkor = false;    // CBVillkor "Villkor"
    bool startnr = false;    // CBStartnr "Startnummer"
    bool chans = false;      // CBChans "Poängvillkor"
    bool ovrigt = false;     // CBovrigt "Övrigt"
    int radskillnad = 1;     // RBSkillnad1..5
    bool nytt = true;        // RBNytt "Nytt"; false: "Utöka till ..."
    bool normal = true;      // TSlump.KnappNormal chosen
    bool utdelning = false;  // TV65x.CBUtdelning ticked (not read by the second window's builder)
    SingleRowVariant variant = SingleRowVariant::SmartReduction;
    RowDifferenceCheck differenceCheck = RowDifferenceCheck::Index;
};

// The six "Aktiva begränsningar" boxes of the second single-row window
// (TReducerader) as they stand: the boxes write it, and the printout of a
// single-row system lists a condition family only while its box is ticked.
// No control opens that window, so the boxes keep these first states unless
// code sets them.
struct ActiveFamilies {
    bool vinnare = true;  // CBVinnare "Vinnare": winners per group
    bool villkor = true;  // CBVillkor "Villkor": ABCD conditions
    bool abcd = true;     // CBABCD "ABCD-listan": the composition list
    bool startnr = true;  // CBStartnr "Startnummer": start-number and group conditions
    bool chans = false;   // CBChans "Chans/poäng": point conditions
    bool ovrigt = false;  // CBOvrigt "Övrigt": other start-number rules
};
extern ActiveFamilies secondWindowFamilies;

enum class SingleRowOutcome {
    ZeroPercentLeg,  // a leg cannot be drawn in: show `message`; nothing drawn
    CannotExtend,    // "Utöka till" to no more rows than exist: show `message`
    NoCountAsked,    // no rows asked for: show `message` ("Radantal?")
    Built,           // the asked-for count was reached
    Stopped,         // the poll answered stop; the rows accepted so far are the set
};

struct SingleRowResult {
    SingleRowOutcome outcome = SingleRowOutcome::Built;
    std::string message;     // the plain message of a refusal
    int32_t rows = 0;        // rows of the set after the run
    int64_t candidates = 0;  // rows drawn
};

// One run of "Konstruera system" (or "Konstruera" of the second window, see
// SingleRowVariant). Every run: seeds from Rattningskod unless "Normal" is
// chosen, recomputes HastProcent, pins legs 6 and 7 (HastPoang 1, HastProcent
// 100, AvdPoangSumma 1; not in the second window). Refusals end there. A run
// that reaches the draw loop calls showCount(V) once before the first draw and
// at every multiple of 100 accepted rows (every accepted row in the second
// window), polls after every candidate, and at its end
// writes EnkelraderOnskade, AntalEnkelrader := V, EnkelraderFinns (V >= 1),
// KupongsystemFinns := 0 when V >= 1, RadKoder[1..V] and RadTabell planes
// 0..7 of entries 1..V in ascending code order.
// The window then shows V in LRader, Editradantal and TChans.EditNRader;
// when V >= 1 LabelRadantal V, LabelKup TextEnkelrader, Prisrader V (shown),
// Prisavg and Pristot empty; when V = 0 the dropped system (showSystemDropped).
// "Utöka till" extends the rows only while RadTabell still holds the rows of
// the last run or load (see rememberSingleRows); after a coupon merge wrote
// over them it starts from no rows.
// Throws InvalidInteger (conditions/GroupBound.h) before the first draw when a
// group-bound text is not a whole number.
SingleRowResult buildSingleRows(const SingleRowSettings& settings, const platform::PollFn& poll,
                                const std::function<void(int32_t)>& showCount);

// Notes that entries 1..AntalEnkelrader of RadTabell are the current single
// rows; the builder does it itself, the system-file load calls it after it
// stored rows.
void rememberSingleRows();
// True while entries 1..AntalEnkelrader of RadTabell are still the rows last
// noted.
bool singleRowsStillStored();

// Sets the second window's families and the rows noted to their start
// values again, as a fresh process has them: for a program started anew in
// one process (app/Program.h).
void setSingleRowBuilderStartValues();

}  // namespace sitrel
