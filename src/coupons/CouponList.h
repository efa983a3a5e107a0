#pragma once
// The coupon list of a built system: which coupons are kept, the list of
// kept coupons every consumer walks, the rows, the reduction percentage, the
// coupon fees and the total price, and the ways the coupon-reduction window
// changes the keep flags (one coupon, a range with a step, a maximum number
// of rows, undo of the last range, restore of all). No Qt: the window side
// (RaknaKupongerOchPris, TReducera) calls these and writes the labels from
// the tables and the texts below.

#include "core/Globals.h"

#include <cstdint>
#include <string>

namespace sitrel {

// The coupon shown and toggled in the coupon-reduction window, 1 to
// AntalKuponger while a coupon list exists; 1 at start-up.
extern int32_t ReduceraKupong;
// 1 for each coupon that the last range removal took out.
extern uint8_t AngraKupong[MaxKuponger + 1];
// Sets these tables to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setCouponListStartValues();

// A dropped or never built system is no coupon list: the keep flags and the
// coupons in memory then belong to nothing the player sees.
bool couponListExists();

// The kept coupons of the current coupon system: AntalValdaKuponger while a
// coupon system is built, 0 with single rows or none (the list in memory is
// then left over from an earlier build).
int32_t keptCouponCount();

// The table part of the recount: ValdaKuponger, AntalValdaKuponger,
// RaderISystemet, SystemReducerat, Reduceringsgrad, Kupongavgift and
// Totalpris from AntalKuponger, KupongMed, RaderPerKupong and
// RaderOreducerat. Never changes a keep flag.
void recountKeptCoupons();

// 100 - kept * 100 / before, rounded half to even; 0 when before is 0.
int32_t reductionPercent(int32_t keptRows, int32_t rowsBefore);

// "63 %": the percentage with a blank and a percent sign.
std::string percentText(int32_t percent);
// Whole kronor, and ",50" after them while a fraction of a krona remains.
std::string kronorText(double kronor);

// The texts the recount writes, from the tables as they stand.
struct CouponListTexts {
    std::string keptRows;     // RaderISystemet: LRaderefterreduc, LabelRadantal, Prisrader
    std::string keptCoupons;  // AntalValdaKuponger: LKupongerefterreduc, LabelKup
    std::string percent;      // Reduceringsgrad: LReducprocent, LReducgrad
    std::string fees;         // Kupongavgift: Prisavg
    std::string total;        // Totalpris: Pristot
};
CouponListTexts couponListTexts();

// Each change below returns whether it changed anything and recounted; false
// means nothing happened (no coupon list, or nothing to do), so the window
// leaves its labels and its "Ångra" as they are.

// KnTB: flips the keep flag of coupon c (1 to AntalKuponger), then recounts.
bool toggleCoupon(int32_t c);

// Button4: takes out the kept coupons at positions from, from + step, ... up
// to position to of ValdaKuponger (positions are clamped to 1 to
// AntalValdaKuponger, the step to 1 to 3) and remembers them in AngraKupong.
// AngraKupong is emptied first in every case: a range whose first coupon
// lies after its last, or one with no coupon kept, takes nothing out and
// leaves "Ångra" nothing to put back (it returns false; the window leaves
// "Ångra" shown or hidden as it was).
bool removeCouponRange(int32_t from, int32_t to, int32_t step);

// KAngra: keeps again every coupon that the last range removal took out.
bool undoRangeRemoval();

// Button5: keeps every coupon.
bool restoreAllCoupons();

// Button6: first fit in coupon order (largest first): a kept coupon that
// would take the sum above maxRows is taken out. maxRows is clamped to 0 to
// RaderISystemet, the bounds of its spin edit.
bool keepUpToRows(int32_t maxRows);

// The navigation of the coupon-reduction window: up by step stops at count
// and does nothing at or above it; down stops at 1 and does nothing at or
// below it. Returns the new coupon number (the same one when nothing moves).
int32_t stepReduceraCoupon(int32_t current, int32_t count, int32_t step, bool up);

// The caption of KnTB for coupon c: "Ta bort kupongen" while it is kept,
// "Lägg till kupongen" otherwise.
std::string keepButtonText(int32_t c);

}  // namespace sitrel
