#pragma once
// What the row engine, the single-row builders and the win chances read from
// the tables by one rule, beside the group bounds (GroupBound.h): the stake
// factors of the payout interval, its bounds on a row's Q, and the product
// bounds of the point conditions. No Qt.

#include <cstdint>
#include <optional>

namespace sitrel {

// The stake factor ("Streck-100") of a start number with stake p in a leg
// whose stakes sum to s: round(p x 100 / s), a half to the even neighbour,
// and 1 where that rounds to 0. No factor (0) for a stake of 0 or less, nor
// in a leg whose stakes sum to 0 or less: it has no distribution to scale
// by, and each of its start numbers counts as a start number without stake.
int64_t stakeFactor(int64_t stake, int64_t legSum);

// The stake factors of legs 1..5 from StreckProcent while StreckFinns is 1;
// every other entry 0. A row's Q is the product of its factors, a missing
// one counting as 1.
struct StakeFactors {
    int64_t of[8][16] = {};  // [leg][start number]
};
StakeFactors stakeFactors();

// The payout interval as bounds on a row's Q: with the lower bound active
// (UtdelningLagst in 1..100,000,000) a row passes only with Q <= qmax, with
// the upper bound active (UtdelningHogst in 1..99,999,999) only with
// Q >= qmin; each is UtdelningKonstant divided by the bound in extended
// precision, kept as a double. Neither is active unless the caller's payout
// switch is on (`switchedOn`) and StreckFinns is 1.
struct PayoutBounds {
    bool lowestActive = false;
    bool highestActive = false;
    double qmax = 0;
    double qmin = 0;
};
PayoutBounds payoutBounds(bool switchedOn);

// A point condition's product bound "tal x 10^nollor" for the counts of zeros
// the editor offers (0, 3, 6, 9, 12): the exact product rounded once to a
// double. Nothing for another count.
std::optional<double> productBound(int32_t number, int32_t zeros);

// The lowest and highest product bound of point condition c from its whole
// number and zeros, or, for a count of zeros productBound does not take, the
// double the table holds (PoangVillkorProduktLagst, PoangVillkorProduktHogst).
double lowestProductBound(int c);
double highestProductBound(int c);

}  // namespace sitrel
