#pragma once
// The group-coupon builder (KonstrueraGruppkuponger): merges the group rows
// that pass the four group-level families into group coupons, in a fixed
// order of passes, and fills the coupon bookkeeping, the spread of the rows
// over the horses and the price. No Qt: the window side shows the coupon
// count at each pass through a callback and writes the labels afterwards.

#include "core/Globals.h"

#include <array>
#include <cstdint>
#include <functional>

namespace sitrel {

// Plane 0 of every group row: 1 where planes 9..12 are all 1 (in the frame,
// winners, not "Nej", ABCD), else 0. Both builders select the rows this way.
void selectGroupRows();

// Build order of the legs: position 1..7 -> leg, legs by ascending number of
// groups in use (A..D with a count above 0), ties by leg number.
std::array<int, 8> groupBuildOrder();

// The builder's exchange sort, descending by rows: for p = 1..n-1, each later
// coupon with more rows than the best so far is exchanged with coupon p.
// Coupons with equal rows may change their order; this exact exchange order
// decides the coupon numbers. rows and payload are indexed 1..n.
void exchangeSortByRows(int32_t* rows, uint32_t* payload, int n);

enum class GroupCouponOutcome {
    Built,          // at least one coupon
    NoRows,         // no group row passes: no coupon, no system
    Overlap,        // two coupons to merge had overlapping sets: show
                    // "Något blev FEL!   AVBRYT!"; nothing is built
    TooManyCoupons  // more coupons than the bookkeeping holds (5,500): show
                    // "Över 5 500 kuponger.  AVBRYT!"; nothing is built. Kept
                    // as a guard: the first merge pass joins rows that agree in
                    // six legs, which leaves at most 4^6 = 4,096 coupons
};

struct GroupCouponResult {
    GroupCouponOutcome outcome = GroupCouponOutcome::NoRows;
    int32_t selectedRows = 0;  // group rows taking part
    int32_t coupons = 0;       // AntalKuponger
    int passes = 0;            // merge passes run
};

// Called at the start of every merge pass with the current number of
// coupons (the window shows it in LabelKup and repaints that label).
using GroupCouponProgress = std::function<void(int32_t coupons)>;

// Runs the build. Reads planes 9..12 of GruppRader, Rank, RaderUtanTillaggsvillkor
// and BehallKupongMed; writes plane 0 of GruppRader, planes 0..7 of
// GruppKuponger, AntalKuponger, RaderPerKupong, KupongMed, BehallKupongMed,
// ValdaKuponger, AntalValdaKuponger, RaderPerHast, ProcentPerHast,
// ProcentPerHastGiltig, Kupongavgift and Totalpris, and on Built also
// RaderISystemet = RaderOreducerat = RaderUtanTillaggsvillkor,
// KupongsystemFinns := 1 and EnkelraderFinns := 0. KupongTyp is the caller's.
// After NoRows the price is still written: Kupongavgift 0 and Totalpris =
// RaderISystemet.
GroupCouponResult buildGroupCoupons(const GroupCouponProgress& progress = {});

}  // namespace sitrel
