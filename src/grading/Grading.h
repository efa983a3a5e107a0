#pragma once
// Grading a built system against the results entered after the races: the
// winners (RattRad), the scratched horses (Strukna), the operator's reserve
// order (Turordning) and the reserve settings. A scratched horse the system
// plays is replaced from the reserve rule's two reserves, then from the
// reserve order. Coupons are counted by class from per-leg counts, never by
// walking their rows. No Qt.

#include "core/Globals.h"
#include "coupons/Reserves.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sitrel {

// Candidates for a scratched horse: R1, R2, then places 1 to 15 of the
// reserve order. Coupons and the winning-rows list look at all of them;
// single rows and the next-leg outlook at the first ten.
inline constexpr int KandidatAntal = 17;
inline constexpr int EnkelradKandidater = 10;
using Kandidater = std::array<uint8_t, KandidatAntal>;

// The candidate list of leg L for a row or coupon that plays S.
Kandidater gradingCandidates(int L, StartNumberSet S);

// Whether c can stand in for a scratched horse of leg L: a start number that
// is not scratched.
bool validCandidate(int L, int c);

// The horse a single row plays in leg L when it names h: h itself unless it
// is scratched, else the first valid one of the first `count` candidates, 0
// when there is none (and 0 for a value that is no start number).
uint8_t singleRowHorse(int L, int h, int count);

// The scratched horses of leg L as a set.
StartNumberSet scratchedSet(int L);

// One coupon leg after its scratched horses have taken their candidates.
struct CouponLeg {
    int horses = 0;          // the start numbers the coupon plays, C
    int correct = 0;         // entries of the winner, R
    bool scratched = false;  // the coupon plays a scratched horse here
};
// How a replaced scratched horse is counted. The grading moves its entry to
// the candidate, so the leg's entries stay the horses played. The next-leg
// outlook lets the scratched horse keep its own entry as well (wrong is then
// still the horses played less the correct entries).
enum class ScratchedEntry { Moves, Stays };
CouponLeg gradeCouponLeg(int L, StartNumberSet played, int winner, int candidateCount, ScratchedEntry rule);

// Rows with exactly k correct legs, k = 0..7, of a coupon whose legs have
// `correct[L]` right and `wrong[L]` wrong entries (L = 1..7).
std::array<int64_t, 8> classCounts(const std::array<int, 8>& correct, const std::array<int, 8>& wrong);

// Per kept coupon: rows with 5, 6 and 7 correct legs at [5], [6], [7], and
// [8] 1 when any of them is above 0.
struct TKupongRatt {
    int32_t Klass[9] = {};
};

// The result of the last grading.
struct TRattning {
    // Rows with exactly k correct legs at entry 7 - k (entry 0 is seven correct).
    int64_t AntalRatt[8] = {};
    TKupongRatt KupongRatt[MaxKuponger + 1];  // by position among the kept coupons
    int32_t VinstKuponger = 0;
    int32_t VinstRader = 0;
    int32_t ForstaVisadRad = 1;
    // Correct legs of single row i at entry i - 1; sized for every row the
    // system table can hold.
    uint8_t RadRatt[MaxRader] = {};
};
extern TRattning Rattning;

inline int64_t rowsWithCorrect(int k) { return Rattning.AntalRatt[7 - k]; }

// What the grading window shows beyond the tables.
struct GradingOutcome {
    bool reserveUsed = false;  // "Ordinarie har ersatts med reserv"
    // Position of the last kept coupon with exactly one row of five correct
    // legs ("Kupongnr j"), 0 when none.
    int32_t singleTopCoupon = 0;
    bool nextLegFound = false;  // NestaAvd and BastaKlass were set
};

// The correct row of the win-chance window per leg, 0 for none; the grading
// window copies each winner it enters into it.
extern uint8_t ChansRattRad[8];
// The system's row count N of the win-chance window (1..1,000,000): the last
// valid value of its "Systemets radantal:" box, 100 at start.
extern int32_t ChansRadantal;
// Sets Rattning, ChansRattRad and ChansRadantal to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setGradingStartValues();

// Whether there is a system to grade: a coupon system or single rows.
bool gradingPossible();

// "Rätta": grades the single rows or the kept coupons into Rattning, sets
// KlassVinst, Rattad := 1 and, when the winners so far are exactly legs 1 to
// k (k < 5), NestaAvd := k + 1 and BastaKlass. Reads only the tables.
GradingOutcome gradeSystem();

// The first leg without a winner when no later leg of 1 to 5 has one.
std::optional<int> nextLegOfWinners(const uint8_t winners[8]);

// Class histogram (index k = correct legs) of the single rows against the
// given winners per leg, with `count` candidates for a scratched horse.
// Writes each row's class into `perRow` when given.
struct SingleRowCount {
    std::array<int64_t, 8> classes{};
    bool reserveUsed = false;
};
SingleRowCount countSingleRows(const uint8_t winners[8], int count, uint8_t* perRow);

// Rows of the kept coupons by class against the given winners, `count`
// candidates and the given entry rule.
std::array<int64_t, 8> countCouponClasses(const uint8_t winners[8], int count, ScratchedEntry rule);

// The next-leg count: rows with exactly BastaKlass + 1 correct legs when
// NestaHast wins leg NestaAvd.
int64_t RaknaNestaAvd(int nestaHast);

// Rows or coupons with a hit of the last grading, the number the list shows.
int32_t winningSingleRowCount();

}  // namespace sitrel
