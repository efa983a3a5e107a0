/*
 * Checks how ValjReserver picks up to two reserves for a leg, and how the group and horse viewers
 * put them into text. The tests write the mode, the order and the fixed reserves straight into the
 * shared tables ReservLage, ReservOrdning and FastaReserver, then call with the set of played
 * start numbers. Those tables must be filled before the call, and legs that a test doesn't set are
 * expected to hold the identity order 1 to 15. The mode letter takes its mode as an argument and
 * so needs no fixture.
 */
#include "coupons/Reserves.h"
#include "support/StartNumberSets.h"
#include "CouponsFixture.h"

namespace sitrel::test {
namespace {

// Fills from slot 1; slot 0 is not used. Slots beyond the end of the list keep their old values,
// so pass all fifteen.
void setOrder(int L, std::initializer_list<int> order)
{
    int k = 0;
    for (int n : order)
        ReservOrdning[L][++k] = static_cast<uint8_t>(n);
}

struct RuleCase {
    TReservLage mode;
    StartNumberSet played;
    int f1, f2;  // fixed reserves of the leg
    // The expected result: the number of reserves and the two start numbers, with 0 for a reserve
    // that isn't there.
    int antal, r1, r2;
    const char* what;
};

TEST_F(CouponsTest, ReserveRuleOfEveryModeWithTheIdentityOrder)
{
    namespace M = ReservLageKod;
    // Chosen order takes the first two unplayed slots and fills up from the last ones: all but 7
    // gives 7 and 15, and all but 15 gives 15 twice. Next lower starts after the last played slot:
    // {3,8} gives 9 and 10, while {14} has only 15 left and falls back to 14. Fixed reserves skip
    // a 0, so 0 and 5 give 5 as the first reserve; they are not checked against the played numbers
    // or each other.
    const RuleCase cases[] = {
        {M::ValdOrdning, setOf({1, 2, 3}), 1, 2, 2, 4, 5, "chosen order {1,2,3}"},
        {M::ValdOrdning, AllStartNumbers, 1, 2, 2, 14, 15, "chosen order, all fifteen"},
        {M::ValdOrdning, allBut(7), 1, 2, 2, 7, 15, "chosen order, all but 7"},
        {M::ValdOrdning, allBut(15), 1, 2, 2, 15, 15, "chosen order, all but 15"},
        {M::NarmastLagre, setOf({3, 8}), 1, 2, 2, 9, 10, "next lower {3,8}"},
        {M::NarmastLagre, setOf({13}), 1, 2, 2, 14, 15, "next lower {13}"},
        {M::NarmastLagre, setOf({14}), 1, 2, 2, 15, 14, "next lower {14}"},
        {M::NarmastLagre, setOf({15}), 1, 2, 2, 14, 15, "next lower {15}"},
        {M::NarmastLagre, setOf({1}), 1, 2, 2, 2, 3, "next lower {1}"},
        {M::NarmastLagre, 0, 1, 2, 2, 1, 2, "next lower, nothing played"},
        {M::FastaReserver, setOf({1}), 0, 5, 1, 5, 0, "fixed 0 and 5"},
        {M::FastaReserver, setOf({1}), 4, 0, 1, 4, 0, "fixed 4 and 0"},
        {M::FastaReserver, setOf({1}), 0, 0, 0, 0, 0, "fixed 0 and 0"},
        {M::FastaReserver, setOf({3}), 3, 9, 2, 3, 9, "fixed 3 and 9, 3 played"},
        {M::FastaReserver, setOf({1}), 6, 6, 2, 6, 6, "fixed 6 and 6"},
        {M::IngaReserver, setOf({1, 2}), 1, 2, 0, 0, 0, "no reserves"},
        {7, setOf({1, 2}), 1, 2, 0, 0, 0, "mode 7"},
        {0, setOf({1, 2}), 1, 2, 0, 0, 0, "mode 0"},
    };
    // Legs 1 and 7 are the ends of the valid range. The fixed reserves are written in every case,
    // so a mode that wrongly used them would show it.
    for (const RuleCase& c : cases)
        for (int L : {1, 5, 7}) {
            ReservLage = c.mode;
            FastaReserver[L][1] = static_cast<uint8_t>(c.f1);
            FastaReserver[L][2] = static_cast<uint8_t>(c.f2);
            const TReservVal r = ValjReserver(L, c.played);
            EXPECT_EQ(r.Antal, c.antal) << c.what << ", leg " << L;
            EXPECT_EQ(r.R1, c.r1) << c.what << ", leg " << L;
            EXPECT_EQ(r.R2, c.r2) << c.what << ", leg " << L;
        }
}

// Start number 5 sits in slot 1, so the next lower ones are slots 2 and 3, holding 1 and 2.
// Counting by start number would give 6 and 7, as leg 1 with its identity order shows for the
// first of them.
TEST_F(CouponsTest, NextLowerLooksAtThePlaceInTheOrder)
{
    ReservLage = ReservLageKod::NarmastLagre;
    setOrder(2, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    const TReservVal r = ValjReserver(2, setOf({5}));
    EXPECT_EQ(r.Antal, 2);
    EXPECT_EQ(r.R1, 1);
    EXPECT_EQ(r.R2, 2);
    // The other legs keep their own order.
    EXPECT_EQ(ValjReserver(1, setOf({5})).R1, 6);
}

// The walk passes 9 (played), takes 2, passes 11 (played) and takes 1.
TEST_F(CouponsTest, ChosenOrderWalksTheLegsOwnOrder)
{
    ReservLage = ReservLageKod::ValdOrdning;
    setOrder(3, {9, 2, 11, 1, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15});
    const TReservVal r = ValjReserver(3, setOf({9, 11}));
    EXPECT_EQ(r.R1, 2);
    EXPECT_EQ(r.R2, 1);
}

TEST_F(CouponsTest, ADamagedOrderSlotCountsAsNoStartNumber)
{
    ReservLage = ReservLageKod::ValdOrdning;
    setOrder(1, {0, 200, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // Slots 1 and 2 hold 0 and 200 and are passed over, 3 is played, so 4 and 5 remain.
    TReservVal r = ValjReserver(1, setOf({3}));
    EXPECT_EQ(r.Antal, 2);
    EXPECT_EQ(r.R1, 4);
    EXPECT_EQ(r.R2, 5);

    // The fallback slots 14 and 15 damaged: no reserve from them.
    setOrder(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 99});
    r = ValjReserver(1, AllStartNumbers);
    EXPECT_EQ(r.Antal, 0);
    // 7 is found by the walk, but the fill-up from slot 15 meets 99, so the second reserve stays
    // 0.
    r = ValjReserver(1, allBut(7));
    EXPECT_EQ(r.Antal, 1);
    EXPECT_EQ(r.R1, 7);
    EXPECT_EQ(r.R2, 0);

    ReservLage = ReservLageKod::NarmastLagre;
    r = ValjReserver(1, setOf({12}));  // slot 13 holds 13, slot 14 nothing
    EXPECT_EQ(r.Antal, 1);
    EXPECT_EQ(r.R1, 13);

    ReservLage = ReservLageKod::FastaReserver;
    // 16 is just above the valid range. It is dropped like a 0, and the 4 behind it moves up to
    // first reserve.
    FastaReserver[1][1] = 16;
    FastaReserver[1][2] = 4;
    r = ValjReserver(1, 0);
    EXPECT_EQ(r.Antal, 1);
    EXPECT_EQ(r.R1, 4);
}

TEST_F(CouponsTest, ALegOutsideOneToSevenGetsNoReserves)
{
    ReservLage = ReservLageKod::FastaReserver;
    // 0 and 8 are the nearest legs outside the range; a negative leg must be stopped before it is
    // used as an index.
    for (int L : {0, 8, -1}) {
        EXPECT_EQ(ValjReserver(L, 0).Antal, 0);
        EXPECT_EQ(horseViewerReserveText(L, 0), "");
        EXPECT_EQ(groupViewerReserveText(L, 0), "");
    }
}

struct TextCase {
    TReservLage mode;
    StartNumberSet played;
    const char* group;
    const char* horse;
};

// The group viewer leaves out the fill-up in the chosen order, so with all but 7 it shows "7"
// where the horse viewer shows "7, 15". It also puts two spaces after the comma in that mode. With
// fixed reserves both show the 0 in its place, although ValjReserver skips it.
TEST_F(CouponsTest, ViewerReserveTextsAndTheirSeparators)
{
    namespace M = ReservLageKod;
    FastaReserver[4][1] = 0;
    FastaReserver[4][2] = 5;
    const TextCase cases[] = {
        {M::ValdOrdning, setOf({1, 2, 3}), "4,  5", "4, 5"},
        {M::ValdOrdning, AllStartNumbers, "", "14, 15"},
        {M::ValdOrdning, allBut(7), "7", "7, 15"},
        {M::FastaReserver, setOf({1}), "0, 5", "0, 5"},
        {M::NarmastLagre, setOf({14}), "15, 14", "15, 14"},
        {M::NarmastLagre, setOf({15}), "14, 15", "14, 15"},
        {M::NarmastLagre, setOf({3, 8}), "9, 10", "9, 10"},
        {M::IngaReserver, setOf({1}), "", ""},
        {9, setOf({1}), "", ""},
    };
    for (const TextCase& c : cases) {
        ReservLage = c.mode;
        // The cast makes a failure show the mode as a number even if its type is character-sized.
        EXPECT_EQ(groupViewerReserveText(4, c.played), c.group) << int(c.mode);
        EXPECT_EQ(horseViewerReserveText(4, c.played), c.horse) << int(c.mode);
    }
}

TEST(ReserveModeLetter, OneLetterPerMode)
{
    EXPECT_STREQ(reserveModeLetter(1), "-");
    EXPECT_STREQ(reserveModeLetter(2), "V");
    EXPECT_STREQ(reserveModeLetter(3), "F");
    EXPECT_STREQ(reserveModeLetter(4), "L");
    // A mode outside 1 to 4 gives the same letter as no reserves.
    EXPECT_STREQ(reserveModeLetter(0), "-");
    EXPECT_STREQ(reserveModeLetter(200), "-");
}

}  // namespace
}  // namespace sitrel::test
