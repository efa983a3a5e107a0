#pragma once
// The row engine: enumerates every row of the marked system that the
// group-level families let through, tests it against the row-level families
// that are switched on, and either counts the accepted rows or sorts and
// merges them into horse coupons. No Qt here: the window side passes the four
// switches of the main window, a poll that may answer "stop", and writes the
// labels and shows the boxes from the result.

#include "coupons/CouponFees.h"
#include "conditions/GroupBound.h"  // InvalidInteger, which a run throws

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sitrel {

// The four "Tilläggsvillkor" switches of the main window, read once per call
// (by conditionSwitches, conditions/SystemBuild.h, their one reader).
struct ConditionSwitches {
    bool startNumbers = false;  // TV65x.VlkstartnrJA: start-number conditions and their three groups
    bool points = false;        // TV65x.VlkvinstchJA: point conditions
    bool otherRules = false;    // TV65x.Vlkovrigt: other start-number rules
    bool payout = false;        // TV65x.CBUtdelning: payout interval
};

enum class RowEnginePhase {
    Enumeration,  // before an accepted row is counted, when the count so far is 0, 400, 800, ...
    Sorting,      // between the phases of the sort of the accepted rows
};

// The poll. `accepted` is the number of rows accepted so far. Answers true to
// stop the run. At an Enumeration poll that does not stop, the window shows
// `accepted` in LabelRadantal and LRaderoreduc.
using RowEnginePoll = std::function<bool(RowEnginePhase phase, int32_t accepted)>;

enum class RowEngineOutcome {
    Counted,         // count mode ran to its end: RaderGodkanda and RadKoder written, system untouched
    NoRows,          // build mode accepted no row: no system (ByggKuponger := 0)
    Built,           // build mode stored the coupons and their bookkeeping
    Stopped,         // a poll answered stop: no system
    TooManyCoupons,  // more than 5,500 coupons: show TextTooManyCoupons; no system
    Failed,          // a table bound would have been crossed: show TextSomethingWentWrong; no system
};

struct RowEngineResult {
    RowEngineOutcome outcome = RowEngineOutcome::Counted;
    int32_t accepted = 0;  // rows accepted (so far, when the enumeration did not end)
    int32_t coupons = 0;   // coupons after the merge (also when above the limit)
};

// What a run of the row engine does with the rows it accepts; the value is
// the one ByggKuponger records.
enum class BuildMode : uint8_t {
    Count = 0,  // only counts them
    Build = 1,  // sorts and merges them into horse coupons
};

// Runs the row engine in the given mode; records it in ByggKuponger.
// Reads Rank, GruppRader planes 9..12, the start-number conditions with the
// group-condition tables (GruppvillkorAktiv, GruppvillkorMedlem,
// GruppvillkorGransText), the point conditions, the other start-number rules,
// StreckProcent, StreckFinns and the payout interval. Writes plane 0 of
// GruppRader, PoangVillkorProduktHogst/Lagst, RadKoder, RaderGodkanda when the
// enumeration ends, ByggKuponger := 0 when no row is accepted, and in build
// mode the coupons in RadTabell with all their bookkeeping (AntalKuponger,
// RaderPerKupong, KupongMed, BehallKupongMed, ValdaKuponger,
// AntalValdaKuponger, RaderISystemet, RaderOreducerat, KupongsystemFinns,
// KupongTyp, RaderPerHast, ProcentPerHast, ProcentPerHastGiltig,
// Kupongavgift, Totalpris, AbcSparadeTal).
// Every outcome but Counted and Built leaves no coupon system:
// KupongsystemFinns, ProcentPerHastGiltig, RaderISystemet and RaderOreducerat
// are 0 afterwards (and EnkelraderFinns 0 after Stopped, TooManyCoupons, Failed).
// Throws InvalidInteger for a bound text that is not an integer.
RowEngineResult runRowEngine(const ConditionSwitches& switches, BuildMode mode, const RowEnginePoll& poll);

// runRowEngine as built for machines without a population-count instruction,
// which runRowEngine runs on them: the same answers.
RowEngineResult runRowEngineWithoutPopcount(const ConditionSwitches& switches, BuildMode mode,
                                            const RowEnginePoll& poll);

// The enumeration order of the legs: position 1..7 -> leg (entry 0 unused),
// legs by ascending number of marked start numbers, ties by leg number.
std::array<int, 8> enumerationOrder();

// The build-mode continuation on its own: sorts RadKoder[1..accepted] (codes
// whose field t holds the start number of leg order[t]), merges them into
// coupons and writes the bookkeeping, as runRowEngine does after its
// enumeration. Outcomes: Built, Stopped, TooManyCoupons, Failed (a code of 0
// or out of range).
RowEngineResult buildHorseCoupons(int32_t accepted, const std::array<int, 8>& order, const RowEnginePoll& poll);

// A map of code values for the build: one 16-bit slice per code with its last
// field cleared, bit n of slice (code - base) / 16 set when the row `code`
// with n in its last field is accepted. The storage is taken zero from the
// engine's working storage (WorkingStorage.h) and is valid until the next
// build.
struct CodeMap {
    uint16_t* slices = nullptr;
    size_t count = 0;
    int32_t base = 0;
};

// A cleared map for codes from `smallest` to `largest` (no map for an empty
// or negative range).
CodeMap codeMapFor(int32_t smallest, int32_t largest);

// The build-mode continuation when the enumeration has laid the accepted rows
// into `map` as well as into RadKoder[1..accepted]: the map is read back in
// order instead of sorting the codes, with the sort's polls; otherwise as
// buildHorseCoupons.
RowEngineResult buildHorseCouponsFromMap(int32_t accepted, const std::array<int, 8>& order, const CodeMap& map,
                                         const RowEnginePoll& poll);

}  // namespace sitrel
