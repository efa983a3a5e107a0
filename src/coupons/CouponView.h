#pragma once
// What the two coupon viewers show of one kept coupon: per leg the start
// numbers played, the reserves and (group coupons) the group letters, the
// row-count line and "Kupong N av M", and how their step buttons move through
// the kept coupons. No Qt: VisaGruppkupong and VisaHastkupong write these
// texts into the labels.

#include "core/Globals.h"
#include "coupons/Reserves.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sitrel {

inline constexpr const char* TextIngaKupongerAttVisa = "Det finns inga kuponger att visa.";
inline constexpr const char* TextSystemetInteKonstruerat = "Systemet är inte konstruerat.";

// The kept coupons the viewers step over: AntalValdaKuponger while a coupon
// system exists, none once it is dropped.
int32_t viewerCouponCount();

// "Se kuponger": VisadKupongPlats := 1 and VisadKupong := the first kept
// coupon, 0 when there is none to show.
void startCouponViewing();

// Shows position p: VisadKupongPlats := p and VisadKupong := ValdaKuponger[p],
// 0 when p lies outside 1 to viewerCouponCount().
void showViewerPosition(int32_t p);

// One step of a viewer's spin button (step 1, 10, 100 or 1000) from position
// p over n kept coupons: the new position, or nothing when the button does
// nothing (a step of 1 at either end). Steps of 10 and more always redraw.
std::optional<int32_t> stepViewerPosition(int32_t p, int32_t n, int32_t step, bool up);

// "Kupong <p> av <n>".
std::string couponNumberText(int32_t p, int32_t n);

// The row-count line: the counts of legs 1 to 5 joined by " x ", " = ", the
// rows and " rader", or " rad" for at most one row; the group viewer puts a
// blank in front.
std::string rowCountText(const std::array<int, 5>& counts, int64_t rows, bool leadingBlank);

struct ViewedLeg {
    StartNumberSet played = 0;
    int count = 0;
    std::string numbers;  // Startnr<L>
    std::string reserve;  // Reservnr<L>
    std::string letters;  // ABC<L>, group coupons only
};

struct ViewedCoupon {
    std::array<ViewedLeg, 8> legs{};  // legs 1..7
    int64_t rows = 0;                 // group: legs 1..5; horse: all seven legs
    bool rowsMatch = false;           // rows equals RaderPerKupong of the coupon
    std::string rowLine;              // antalraderikup
};

// The group letters of a leg, one column per group A to D, ending after the
// last letter present: groups A and C give "A C", D alone "   D".
std::string groupLettersText(unsigned groupBits);

// Group coupon c; groupBits[L] is the set of groups (bit g - 1 for group g)
// of its TGruppKod in leg L, as the group system decodes it. The start
// numbers are those Rank marks in any of those groups, each after a blank.
ViewedCoupon viewGroupCoupon(int32_t c, const std::array<unsigned, 8>& groupBits);

// Horse coupon c: its masks in RadTabell, the start numbers joined by ", ".
ViewedCoupon viewHorseCoupon(int32_t c);

}  // namespace sitrel
