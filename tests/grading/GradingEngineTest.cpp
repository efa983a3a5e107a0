// The grading engine: class counts of group coupons, horse coupons and
// single rows worked out by hand, with and without scratched horses in each
// reserve mode; the next leg; the money texts; and a walk of every row of
// small random coupons against the counts formed from the legs.
#include "platform/saves/TextFile.h"
#include "output/TextReport.h"
#include "grading/GradingTexts.h"
#include "grading/ReserveOrder.h"
#include "support/TestSupport.h"
#include "GradingFixture.h"

#include <random>

namespace sitrel::test {
namespace {

// Checks the grading of systems laid by hand. A helper lays a coupon or single rows, then
// reserves, scratched horses and winners are set, and gradeSystem leaves its counts in the global
// tables which the assertions read. The order matters, since the counts, Rattning and the next
// leg's outlook describe the latest grading. Other tests compare texts and click through the
// reserve order. The two property tests build each row's horses from a separate model of the
// reserve rules and count again. topClasses gathers the rows with 0 to 5 correct, the index being
// the number correct.
std::array<int64_t, 6> topClasses()
{
    return {rowsWithCorrect(0), rowsWithCorrect(1), rowsWithCorrect(2),
            rowsWithCorrect(3), rowsWithCorrect(4), rowsWithCorrect(5)};
}

// Index 0 is an empty filler, so that legs are indexed 1 to 5. The coupon has 2 * 1 * 3 * 1 * 1 =
// 6 rows, the total its class counts must add up to.
const LegSets CouponA = {{{}, {1, 2}, {3}, {4, 5, 6}, {7}, {8}}};

TEST_F(GradingTest, GroupCouponWithoutScratchedHorses)
{
    groupCouponOfA(CouponA);
    winners({2, 3, 5, 7, 8});
    KlassUtdelning[5] = 12345;
    const GradingOutcome out = gradeSystem();
    // Legs 2, 4 and 5 are right in every row, leg 1 in one of its two horses and leg 3 in one of
    // three. That gives 1 row of five correct, 1 * 2 + 1 * 1 = 3 rows of four and 1 * 2 = 2 rows
    // of three.
    EXPECT_EQ(topClasses(), (std::array<int64_t, 6>{0, 0, 0, 2, 3, 1}));
    EXPECT_EQ(out.singleTopCoupon, 1);
    EXPECT_FALSE(out.reserveUsed);
    EXPECT_EQ(Rattad, 1);
    EXPECT_EQ(KlassVinst[5], 12345);
    EXPECT_EQ(Rattning.KupongRatt[1].Klass[5], 1);
    EXPECT_EQ(Rattning.KupongRatt[1].Klass[8], 1);
    EXPECT_EQ(Rattning.VinstKuponger, 1);
    // All five legs have a winner, so there is no leg left to look ahead to.
    EXPECT_FALSE(out.nextLegFound);
}

// The scratched horse's entry moves to its reserve: the coupon keeps its six
// rows, two of them through the reserve 4, which also won.
TEST_F(GradingTest, FixedReserveTakesTheScratchedHorsesEntry)
{
    groupCouponOfA(CouponA);
    ReservLage = ReservLageKod::FastaReserver;
    FastaReserver[3][1] = 4;
    FastaReserver[3][2] = 7;
    scratch(3, 5);
    winners({2, 3, 4, 7, 8});
    const GradingOutcome out = gradeSystem();
    // Leg 3 now stands for 4, 4 and 6, and two of these three entries match the winner 4. With leg
    // 1 right in one of two, that is 2 rows of five, 1 + 2 = 3 rows of four and 1 row of three.
    EXPECT_EQ(topClasses(), (std::array<int64_t, 6>{0, 0, 0, 1, 3, 2}));
    EXPECT_EQ(rowsWithCorrect(0) + rowsWithCorrect(1) + rowsWithCorrect(2) + rowsWithCorrect(3) + rowsWithCorrect(4) +
                  rowsWithCorrect(5),
              6);
    EXPECT_TRUE(out.reserveUsed);
    EXPECT_EQ(out.singleTopCoupon, 0) << "two rows of five correct name no coupon";
}

// Leg 3 plays 4, 5 and 6 with 5 scratched; the other legs are correct. A
// replaced 5 no longer counts as itself, only its reserve does; a 5 that
// finds no candidate keeps its own entry. A fixed reserve (R1 or R2) that
// the coupon already plays takes the entry all the same, so that horse
// counts twice (R2 too, when R1 is the scratched horse itself); an entry of
// the reserve order that the coupon plays gives way to the next. The coupon
// keeps its six rows.
TEST_F(GradingTest, ScratchedHorsesEntryGoesToItsReserve)
{
    // With c of leg 3's three entries right, the classes are {c, 3, 3 - c}. In {5, 4, 0, 4} R1 is
    // the scratched 5 itself, so R2 takes the entry, the leg stands for 4, 4, 6 and c is 2. In {0,
    // 0, 4, 4} the order offers only the played 4, so 5 keeps its entry and c is 1.
    const struct {
        int r1, r2;  // fixed reserves of leg 3 (0: none)
        int order1;  // first entry of leg 3's reserve order, the others empty (0: none)
        int winner;
        std::array<int64_t, 3> classes543;
    } cases[] = {
        {9, 0, 0, 5, {0, 3, 3}}, {9, 0, 0, 9, {1, 3, 2}}, {9, 0, 0, 4, {1, 3, 2}}, {0, 0, 0, 5, {1, 3, 2}},
        {0, 0, 0, 9, {0, 3, 3}}, {4, 0, 0, 4, {2, 3, 1}}, {5, 4, 0, 4, {2, 3, 1}}, {5, 4, 0, 5, {0, 3, 3}},
        {0, 0, 4, 4, {1, 3, 2}}, {0, 0, 4, 5, {1, 3, 2}}, {0, 0, 9, 9, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("R1 " + std::to_string(c.r1) + ", R2 " + std::to_string(c.r2) + ", order from " +
                     std::to_string(c.order1) + ", winner " + std::to_string(c.winner));
        // SetUp clears the tables once a test, and groupCouponOfA marks the horses again in each
        // case, so each case needs its own fresh start.
        freshTables();
        groupCouponOfA(CouponA);
        // The fresh order has each number on its own place and would supply a candidate in every
        // case. Emptied, it offers nothing but the one entry the case asks for.
        for (int p = 1; p <= 15; ++p)
            Turordning[3][p] = 0;
        Turordning[3][1] = static_cast<uint8_t>(c.order1);
        ReservLage = ReservLageKod::FastaReserver;
        FastaReserver[3][1] = static_cast<uint8_t>(c.r1);
        FastaReserver[3][2] = static_cast<uint8_t>(c.r2);
        scratch(3, 5);
        winners({2, 3, c.winner, 7, 8});
        const GradingOutcome out = gradeSystem();
        EXPECT_EQ((std::array<int64_t, 3>{rowsWithCorrect(5), rowsWithCorrect(4), rowsWithCorrect(3)}), c.classes543);
        EXPECT_TRUE(out.reserveUsed);
    }
}

TEST_F(GradingTest, HorseCouponCountedFromItsLegs)
{
    horseCoupons({CouponA});
    winners({2, 3, 9, 7, 8});
    gradeSystem();
    // Leg 3 does not play the winner 9, so no row gets past four correct. Leg 1 splits the six
    // rows into 3 with four and 3 with three.
    EXPECT_EQ(topClasses(), (std::array<int64_t, 6>{0, 0, 0, 3, 3, 0}));
}

TEST_F(GradingTest, NoReservesTakeTheLowestFreeNumbersInOrder)
{
    // Leg 1 plays 2, 3, 5; 2 and 3 are scratched and so is 4: in the start-up
    // reserve order 2 takes 1 and 3 takes 6.
    horseCoupons({{{{}, {2, 3, 5}, {1}, {1}, {1}, {1}}}});
    for (int n : {2, 3, 4})
        scratch(1, n);
    // After the replacements leg 1 stands for 1, 6 and 5: horse 3 passes the scratched 4 and the
    // played 5 before it reaches 6. Each of these three wins one row, while the scratched 4 wins
    // none and leaves all three rows at four correct. The system is graded four times without
    // being laid again, so each grading must count from zero.
    for (int w : {1, 6, 5, 4}) {
        winners({w, 1, 1, 1, 1});
        gradeSystem();
        EXPECT_EQ(rowsWithCorrect(5), w == 4 ? 0 : 1) << "winner " << w;
        EXPECT_EQ(rowsWithCorrect(4), w == 4 ? 3 : 2) << "winner " << w;
    }
}

TEST_F(GradingTest, SingleRowsReplaceFromTheFirstTenCandidates)
{
    singleRows({{1, 4, 1, 1, 1}, {1, 2, 1, 1, 1}});
    scratch(2, 4);
    // Reserve order of leg 2: 4 (scratched) and 7 first.
    Turordning[2][1] = 4;
    Turordning[2][2] = 7;
    // The numbers 1 and 2 move to the places that 4 and 7 left, so the order still holds each
    // number once.
    Turordning[2][4] = 1;
    Turordning[2][7] = 2;
    EXPECT_EQ(singleRowHorse(2, 4, EnkelradKandidater), 7);
    winners({1, 7, 1, 1, 1});
    const GradingOutcome out = gradeSystem();
    EXPECT_TRUE(out.reserveUsed);
    // RadRatt counts the rows from 0. Row 1 runs on 7 instead of 4 and has all five; row 2 keeps
    // its unscratched 2 against the winner 7 and has four, so only row 1 is a winning row.
    EXPECT_EQ(Rattning.RadRatt[0], 5);
    EXPECT_EQ(Rattning.RadRatt[1], 4);
    EXPECT_EQ(Rattning.VinstRader, 1);
}

// Places 1 to 8 hold nothing usable: a single row loses its horse, a coupon
// takes the horse of place 9; a single row takes place 8 when it is usable,
// a coupon place 15.
TEST_F(GradingTest, PlaceNineServesCouponsButNotSingleRows)
{
    for (int p = 1; p <= 15; ++p)
        Turordning[1][p] = 0;
    // A candidate list is the two reserves followed by places 1 to 15, which makes 17. The first
    // ten, all that a single row tries, end with place 8. Places 1 to 8 get the horses 2 to 9, all
    // scratched, so place 9 is the first that can help.
    for (int p = 1; p <= 8; ++p) {
        Turordning[1][p] = static_cast<uint8_t>(p + 1);
        scratch(1, p + 1);
    }
    Turordning[1][9] = 12;
    scratch(1, 1);
    EXPECT_EQ(singleRowHorse(1, 1, EnkelradKandidater), 0);
    EXPECT_EQ(singleRowHorse(1, 1, KandidatAntal), 12);
    Strukna[1][9] = 0;  // place 8, the last of a single row's ten candidates
    EXPECT_EQ(singleRowHorse(1, 1, EnkelradKandidater), 9);
    // Horse 9 is scratched again, which makes place 9 with horse 12 the first usable candidate
    // once more.
    Strukna[1][9] = 1;
    // The winner 12 is passed in, so the leg is graded without a system in the tables. Its only
    // horse, the scratched 1, hands its entry to 12, and the leg keeps one entry.
    const CouponLeg leg = gradeCouponLeg(1, setOf({1}), 12, KandidatAntal, ScratchedEntry::Moves);
    EXPECT_EQ(leg.horses, 1);
    EXPECT_EQ(leg.correct, 1);
    // The order's last place, the seventeenth candidate, still serves a coupon.
    Turordning[1][9] = 0;
    Turordning[1][15] = 13;
    EXPECT_EQ(gradeCouponLeg(1, setOf({1}), 13, KandidatAntal, ScratchedEntry::Moves).correct, 1);
    // Horse 12 is back on place 9, out of reach for a single row, so the row below has horse 0 in
    // leg 1 against the winner 0.
    Turordning[1][9] = 12;
    Turordning[1][15] = 0;
    singleRows({{1, 1, 1, 1, 1}});
    winners({0, 1, 1, 1, 1});
    gradeSystem();
    EXPECT_EQ(Rattning.RadRatt[0], 4) << "no horse is wrong also without a winner";
}

TEST_F(GradingTest, ReserveModesGiveTheirCandidates)
{
    // The mode decides the first two candidates. The chosen order gives the first two numbers not
    // played: 5 and 7 when 3 is played. NarmastLagre gives the two after the last played place: 4
    // and 5 after 3. At the end of the order it turns back, to 15 and 14 after 14, and to 14 and
    // 15 after 15.
    const struct {
        TReservLage mode;
        std::vector<int> order;
        StartNumberSet played;
        uint8_t r1, r2;
    } cases[] = {
        {ReservLageKod::ValdOrdning, {3, 5, 7, 1, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15}, setOf({3}), 5, 7},
        {ReservLageKod::NarmastLagre, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, setOf({14}), 15, 14},
        {ReservLageKod::NarmastLagre, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, setOf({15}), 14, 15},
        {ReservLageKod::NarmastLagre, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, setOf({3}), 4, 5},
        {ReservLageKod::IngaReserver, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, setOf({3}), 0, 0},
    };
    for (const auto& c : cases) {
        ReservLage = c.mode;
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[2][k] = static_cast<uint8_t>(c.order[static_cast<std::size_t>(k - 1)]);
        const Kandidater k = gradingCandidates(2, c.played);
        EXPECT_EQ(k[0], c.r1) << int(c.mode);
        EXPECT_EQ(k[1], c.r2) << int(c.mode);
        EXPECT_EQ(k[2], Turordning[2][1]);
        EXPECT_EQ(k[16], Turordning[2][15]);
    }
    // Chosen order 3, 5, 7: a row on 3 takes 5, or 7 when 5 is scratched too.
    ReservLage = ReservLageKod::ValdOrdning;
    // The loop above left leg 2 with the order 1 to 15, so the chosen order has to be laid again.
    for (int k = 1; k <= 15; ++k)
        ReservOrdning[2][k] = static_cast<uint8_t>(cases[0].order[static_cast<std::size_t>(k - 1)]);
    scratch(2, 3);
    EXPECT_EQ(singleRowHorse(2, 3, EnkelradKandidater), 5);
    scratch(2, 5);
    EXPECT_EQ(singleRowHorse(2, 3, EnkelradKandidater), 7);
}

TEST_F(GradingTest, NextLegAndBestClass)
{
    groupCouponOfA(CouponA);
    // No winner is set yet, so all six rows have 0 correct.
    gradeSystem();
    EXPECT_EQ(rowsWithCorrect(0), 6);

    // The next leg is the first without a winner when no later leg has one;
    // the outlook counts, per horse of that leg, the rows one better than
    // the best class so far. Without a next leg both values stay as they were.
    struct Case {
        std::array<int, 5> winners;
        bool found;
        int nextLeg, bestClass;
        std::vector<std::pair<int, int64_t>> outlook;  // horse of the next leg, rows; every other horse 0
    };
    // In {9, 3, 5, 7, 0} leg 1 is wrong, so the best class is 3, reached by the two rows with 5 in
    // leg 3, and horse 8 would lift both to 4. In {2, 0, 3, 0, 0} leg 3 has a winner after the gap
    // in leg 2, so there is no next leg.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, true, 1, 0, {{1, 3}, {2, 3}}},
        {{2, 0, 0, 0, 0}, true, 2, 1, {{3, 3}}},
        {{2, 3, 0, 0, 0}, true, 3, 2, {{4, 1}, {5, 1}, {6, 1}}},
        {{2, 3, 5, 0, 0}, true, 4, 3, {{7, 1}}},
        {{2, 3, 5, 7, 0}, true, 5, 4, {{8, 1}}},
        {{9, 3, 5, 7, 0}, true, 5, 3, {{8, 2}}},
        {{2, 0, 3, 0, 0}, false, 0, 0, {}},
        {{0, 0, 0, 0, 8}, false, 0, 0, {}},
        {{2, 3, 5, 0, 8}, false, 0, 0, {}},
        {{2, 3, 5, 7, 8}, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.winners));
        winners(c.winners);
        // No case in the table expects a leg 7 or a class 6, so a value that was kept can be told
        // from one that was written.
        NestaAvd = 7;  // what an earlier grading left
        BastaKlass = 6;
        ASSERT_EQ(gradeSystem().nextLegFound, c.found);
        if (!c.found) {
            EXPECT_EQ(NestaAvd, 7) << "kept from before";
            EXPECT_EQ(BastaKlass, 6) << "kept from before";
            continue;
        }
        EXPECT_EQ(NestaAvd, c.nextLeg);
        EXPECT_EQ(BastaKlass, c.bestClass);
        // All 15 horses are asked, so rows counted under a horse outside the outlook fail the test
        // too.
        for (int h = 1; h <= 15; ++h) {
            int64_t rows = 0;
            for (const auto& [horse, n] : c.outlook)
                if (horse == h)
                    rows = n;
            EXPECT_EQ(RaknaNestaAvd(h), rows) << "horse " << h;
        }
    }
}

TEST_F(GradingTest, WinningsHoldSixtyFourBits)
{
    // 22 rows at 100000000 make 2200000000, which is above 2147483647, the largest signed 32-bit
    // value. With 21 rows the sum would still fit.
    std::vector<std::array<int, 5>> rows(22, {1, 2, 3, 4, 5});
    singleRows(rows);
    winners({1, 2, 3, 4, 5});
    KlassUtdelning[5] = 100000000;
    gradeSystem();
    EXPECT_EQ(KlassVinst[5], 2200000000LL);
    EXPECT_EQ(totalWinningsText(), "2200000000");
}

// Six winning rows among others: the list shows four from the scroll
// position, a scratched horse as its replacement among all 17 candidates.
TEST_F(GradingTest, WinningRowsListedFourAtATime)
{
    std::vector<std::array<int, 5>> rows(10, {9, 9, 9, 9, 9});
    for (int i : {2, 3, 5, 7, 8, 10})
        rows[static_cast<std::size_t>(i - 1)] = {1, 2, 3, 4, 5};
    // Row 3 gets the scratched 6 in leg 5, which leaves rows 2, 5, 7, 8 and 10 with all five
    // correct.
    rows[2] = {1, 2, 3, 4, 6};
    singleRows(rows);
    scratch(5, 6);
    for (int p = 1; p <= 8; ++p)
        Turordning[5][p] = 0;
    Turordning[5][9] = 5;  // beyond the single rows' first ten, still listed
    winners({1, 2, 3, 4, 5});
    gradeSystem();
    EXPECT_EQ(Rattning.VinstRader, 5);
    EXPECT_EQ(Rattning.RadRatt[2], 4) << "row 3's horse finds no replacement in the first ten";
    // The argument is a position in the list of winning rows, counted from 1, and not a row
    // number. Position 1 shows rows 2, 5, 7 and 8, position 4 shows rows 8 and 10, and position 6
    // lies past the five.
    const auto first = winningRowSlots(1);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].row, 2);
    EXPECT_EQ(first[0].classText, "     5");
    EXPECT_EQ(first[0].horses, "1,2,3,4,5");
    EXPECT_EQ(first[3].row, 8);
    const auto last = winningRowSlots(4);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].row, 10);
    EXPECT_EQ(winningRowSlots(6).size(), 0u);
    EXPECT_EQ(singleRowHorse(5, 6, KandidatAntal), 5);
}

TEST(GradingTexts, RightAlignment)
{
    // Numbers are padded on the left to eight characters. Longer ones are kept whole, so the nine
    // digits of 100000000 come out without a blank.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "       0"},        {250, "     250"},        {12345, "   12345"},
        {99999999, "99999999"}, {100000000, "100000000"}, {2200000000LL, "2200000000"},
    };
    for (const auto& [v, t] : cases)
        EXPECT_EQ(rightAligned(v), t) << v;
}

TEST(GradingTexts, GridAndCouponTexts)
{
    // One and two digits fill seven characters, three and four digits fill six.
    EXPECT_EQ(gridPositionText(7), "      7");
    EXPECT_EQ(gridPositionText(42), "     42");
    EXPECT_EQ(gridPositionText(123), "   123");
    EXPECT_EQ(gridPositionText(1234), "  1234");
    EXPECT_EQ(gridSixText(3), "     3");
    EXPECT_EQ(gridSixText(1000), "1000");
    EXPECT_EQ(gridFiveText(12), "     12");
    // The arguments are the coupon number, then its rows of seven, six and five correct; a class
    // with 0 is left out. The blanks after the colon bring the results to one column: three after
    // "Kup 1:", two after "Kup 12:".
    EXPECT_EQ(couponResultText(1, 0, 0, 1), "Kup 1:   1 femma");
    EXPECT_EQ(couponResultText(12, 0, 1, 3), "Kup 12:  1 sexa + 3 femmor");
    EXPECT_EQ(couponResultText(3, 2, 0, 0), "Kup 3:   1 sjua");
    EXPECT_EQ(winningCouponsText(1), "1 kupong");
    EXPECT_EQ(winningRowsText(0), "Ingen vinstrad");
    EXPECT_EQ(winningRowsText(6), "6 vinstrader");
}

TEST_F(GradingTest, ResultFileOfACoupon)
{
    groupCouponOfA(CouponA);
    winners({2, 3, 5, 7, 8});
    KlassUtdelning[5] = 12345;
    // NN and DD are treated as no name and no date: the file opens with the standard title, and
    // SystemDatum is empty afterwards.
    SystemNamn = "NN";
    SystemDatum = "DD";
    gradeSystem();
    // One payout has been entered, so the classes without one are written with 0 kr. The correct
    // row lists seven legs, with 0 for legs 6 and 7.
    EXPECT_EQ(resultFileLines(),
              (std::vector<std::string>{"Sitrel V75", "", "Storlek: 6 rader, 1 kuponger.", "",
                                        "Rätt rad: 2, 3, 5, 7, 8, 0, 0", "", "   7 rätt: 0 st  á 0 kr",
                                        "   6 rätt: 0 st  á 0 kr", "   5 rätt: 1 st  á 12345 kr", "",
                                        "   Vinst:    12345 kr.", "", "Kup 1:   1 femma"}));
    EXPECT_EQ(SystemDatum, "");
    EXPECT_EQ(reportTitle(true), "Sitrel V65");
}

TEST_F(GradingTest, ResultFileOfSingleRowsWithoutPayouts)
{
    std::vector<std::array<int, 5>> rows(120, {1, 1, 1, 1, 1});
    // Row numbers count from 1 and the vector from 0. The three rows have one, two and three
    // digits, and the padding must start each result after 13 characters.
    for (int i : {5, 99, 100})
        rows[static_cast<std::size_t>(i - 1)] = {2, 2, 2, 2, 2};
    singleRows(rows);
    winners({2, 2, 2, 2, 2});
    SystemNamn = "Lördag";
    SystemDatum = "2024-05-04";
    gradeSystem();
    // No class has a payout here, so the amounts are left out and the winnings read "?".
    EXPECT_EQ(
        resultFileLines(),
        (std::vector<std::string>{"Lördag  2024-05-04", "", "Storlek: 120 rader", "", "Rätt rad: 2, 2, 2, 2, 2, 0, 0",
                                  "", "   7 rätt: 0 st", "   6 rätt: 0 st", "   5 rätt: 3 st", "", "   Vinst:  ? kr",
                                  "", "Rad 5:       5 rätt", "Rad 99:      5 rätt", "Rad 100:     5 rätt"}));
}

// A long result file the program writes itself opens again in the text
// report's "Hämta": 4,100 winning rows make 4,112 lines.
TEST_F(GradingTest, LongResultFileOpensInTheTextReport)
{
    // Twelve lines come before the first row, as in the list of the test above, hence 4100 + 12 =
    // 4112.
    std::vector<std::array<int, 5>> rows(4100, {2, 2, 2, 2, 2});
    singleRows(rows);
    winners({2, 2, 2, 2, 2});
    gradeSystem();
    const std::vector<std::string> lines = resultFileLines();
    ASSERT_EQ(lines.size(), 4112u);
    const std::string path = testTempDir() + "/lang-rattning.txt";
    // The lines contain Swedish letters, as in "Rätt rad", so the comparison also covers how they
    // are encoded on writing and decoded on reading.
    platform::writeTextLines(path, lines);
    const TextReportLoad load = loadTextReport(path);
    ASSERT_TRUE(load.loaded) << (load.notices.empty() ? "" : load.notices[0]);
    EXPECT_EQ(load.lines, lines);
}

TEST(ReserveOrderClicks, SequencesOfClicks)
{
    freshTables();
    auto leg1 = [] { return std::vector<int>(Turordning[1] + 1, Turordning[1] + 16); };
    // A click raises the number on a place by one, and the place that held the new number takes
    // the old one. Over three clicks place 3 goes from 3 to 4, 5 and 6, and the numbers 3, 4 and 5
    // end up on places 4, 5 and 6.
    TurordningKlick(1, 3);
    EXPECT_EQ(leg1(), (std::vector<int>{1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    TurordningKlick(1, 3);
    TurordningKlick(1, 3);
    EXPECT_EQ(leg1(), (std::vector<int>{1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}))
        << "each click trades with the place that held the number";

    freshTables();
    // Five clicks take place 10 from 10 to 15 and push 10 to 14 one place down. The next click
    // empties the place, and one more brings 10 back from place 11, which is then empty itself.
    for (int i = 0; i < 5; ++i)
        TurordningKlick(1, 10);
    EXPECT_EQ(std::vector<int>(Turordning[1] + 10, Turordning[1] + 16), (std::vector<int>{15, 10, 11, 12, 13, 14}));
    TurordningKlick(1, 10);
    EXPECT_EQ(Turordning[1][10], 0);
    TurordningKlick(1, 10);
    EXPECT_EQ(Turordning[1][10], 10);
    EXPECT_EQ(Turordning[1][11], 0);

    freshTables();
    TurordningKlick(1, 1);
    EXPECT_EQ(leg1()[0], 2);
    EXPECT_EQ(leg1()[1], 1);
    // Place 15 goes from 15 to empty, back to 15 and to empty again, so three clicks leave it
    // empty.
    for (int i = 0; i < 3; ++i)
        TurordningKlick(1, 15);
    EXPECT_EQ(Turordning[1][15], 0);
    TurordningKlick(1, 15);
    EXPECT_EQ(Turordning[1][15], 15);
    for (int L = 2; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            EXPECT_EQ(Turordning[L][p], p) << "other legs stay";

    // Place 1 holding 15 and place 15 holding 1.
    freshTables();
    // Place 1 is not emptied after 15 as places 10 and 15 are. It wraps to 1 and trades with the
    // place that holds it.
    Turordning[1][1] = 15;
    Turordning[1][15] = 1;
    TurordningKlick(1, 1);
    EXPECT_EQ(Turordning[1][1], 1);
    EXPECT_EQ(Turordning[1][15], 15);
}

TEST(ReserveOrderClicks, RandomClicksKeepEveryNumberOnce)
{
    freshTables();
    // The seed is fixed and the numbers are cut by a plain remainder, so a failure comes back with
    // the same clicks.
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        const int L = 1 + static_cast<int>(rng() % 5);
        const int p = 1 + static_cast<int>(rng() % 15);
        TurordningKlick(L, p);
        int seen[16] = {};
        for (int q = 1; q <= 15; ++q) {
            // Places 1 to 9 must hold a number after each click. Places 10 to 15 may be empty, and
            // several empty places are no duplicates.
            if (q <= 9) {
                ASSERT_NE(Turordning[L][q], 0) << "place " << q;
            }
            if (Turordning[L][q] != 0) {
                ASSERT_EQ(++seen[Turordning[L][q]], 1);
            }
        }
    }
}

// ---- the walk of every row ------------------------------------------------

// The reserve rule as the reserve window describes it, written out again.
std::array<int, 2> modelReserves(int L, StartNumberSet S)
{
    const uint8_t* O = ReservOrdning[L];
    switch (ReservLage) {
    case ReservLageKod::FastaReserver:
        return {FastaReserver[L][1], FastaReserver[L][2]};
    case ReservLageKod::ValdOrdning: {
        std::vector<int> free;
        for (int k = 1; k <= 15; ++k)
            if (!plays(S, O[k]))
                free.push_back(O[k]);
        // When fewer than two numbers are unplayed, the end of the order fills up: places 14 and
        // 15 when all are played, place 15 behind a single unplayed number.
        if (free.empty())
            return {O[14], O[15]};
        if (free.size() == 1)
            return {free[0], O[15]};
        return {free[0], free[1]};
    }
    case ReservLageKod::NarmastLagre: {
        // z is the last place whose number is played, or 0 when none is, and the two places after
        // it are the reserves. The last two places need cases of their own, since z + 1 or z + 2
        // would run past place 15.
        int z = 0;
        for (int k = 1; k <= 15; ++k)
            if (plays(S, O[k]))
                z = k;
        if (z == 15)
            return {O[14], O[15]};
        if (z == 14)
            return {O[15], O[14]};
        return {O[z + 1], O[z + 2]};
    }
    default:
        return {0, 0};
    }
}

// The range is tested first, because an empty place or reserve is 0 and must not be looked up as a
// horse.
bool usable(int L, int c) { return c >= 1 && c <= 15 && !Strukna[L][c]; }

// The horses a coupon's leg stands for, one per row: each played horse, a
// scratched one replaced by its candidate.
std::vector<int> modelEntries(int L, StartNumberSet S)
{
    std::vector<int> list;
    const auto r = modelReserves(L, S);
    // The reserves go in even when the coupon plays them, while a played number of the order
    // becomes 0 and is passed over. A played horse can therefore gain a second entry through a
    // reserve but not through the order.
    list.push_back(r[0]);
    list.push_back(r[1]);
    for (int p = 1; p <= 15; ++p)
        list.push_back(plays(S, Turordning[L][p]) ? 0 : Turordning[L][p]);
    std::vector<int> entries;
    // next is not reset between scratched horses, so each place in the list serves one entry at
    // most, and the lowest start number chooses first.
    std::size_t next = 0;
    for (int n = 1; n <= 15; ++n) {
        if (!plays(S, n))
            continue;
        if (!Strukna[L][n]) {
            entries.push_back(n);
            continue;
        }
        while (next < list.size() && !usable(L, list[next]))
            ++next;
        // When the list is used up the horse keeps its own entry. The leg thus has as many entries
        // as played horses, and the coupon's row count does not change.
        entries.push_back(next < list.size() ? list[next++] : n);
    }
    return entries;
}

TEST(GradingProperty, ClassSumsMatchAWalkOfEveryRow)
{
    std::mt19937 rng(2024);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        freshTables();
        // The mode values 1 to 4 take turns, 100 rounds each.
        ReservLage = static_cast<TReservLage>(1 + round % 4);
        std::vector<LegSets> coupons(1 + static_cast<std::size_t>(pick(3)));
        for (int L = 1; L <= 5; ++L) {
            // Only the numbers 1 to 7 are dealt out and places 8 to 15 of Turordning stay empty,
            // so reserves are often played, scratched or used up. It also limits the walk to 7 * 7
            // * 7 * 7 * 7 = 16807 rows a coupon.
            std::vector<int> perm = {1, 2, 3, 4, 5, 6, 7};
            std::shuffle(perm.begin(), perm.end(), rng);
            for (int k = 1; k <= 7; ++k)
                ReservOrdning[L][k] = static_cast<uint8_t>(perm[static_cast<std::size_t>(k - 1)]);
            // pick(8) gives 0 to 7, and 0 means no reserve. The winner below is drawn the same
            // way, so some legs have none.
            FastaReserver[L][1] = static_cast<uint8_t>(pick(8));
            FastaReserver[L][2] = static_cast<uint8_t>(pick(8));
            std::shuffle(perm.begin(), perm.end(), rng);
            for (int p = 1; p <= 15; ++p)
                Turordning[L][p] = 0;
            for (int p = 1; p <= 7; ++p)
                Turordning[L][p] = static_cast<uint8_t>(perm[static_cast<std::size_t>(p - 1)]);
            for (int n = 1; n <= 7; ++n)
                Strukna[L][n] = pick(4) == 0;
            RattRad[L] = static_cast<uint8_t>(pick(8));
            for (LegSets& c : coupons) {
                auto& s = c[static_cast<std::size_t>(L)];
                for (int n = 1; n <= 7; ++n)
                    if (pick(3) == 0)
                        s.push_back(n);
                // A leg without horses would leave the coupon with no rows, so it gets one at
                // random.
                if (s.empty())
                    s.push_back(1 + pick(7));
            }
        }
        horseCoupons(coupons);
        gradeSystem();

        // Just five legs are walked, so classes 6 and 7 stay 0 here, and the grading must agree on
        // that too.
        std::array<int64_t, 8> walked{};
        for (const LegSets& c : coupons) {
            std::array<std::vector<int>, 6> e;
            for (int L = 1; L <= 5; ++L)
                e[static_cast<std::size_t>(L)] = modelEntries(L, setOf(c[static_cast<std::size_t>(L)]));
            for (int a : e[1])
                for (int b : e[2])
                    for (int cc : e[3])
                        for (int d : e[4])
                            for (int f : e[5]) {
                                const int row[6] = {0, a, b, cc, d, f};
                                int k = 0;
                                for (int L = 1; L <= 5; ++L)
                                    k += RattRad[L] != 0 && row[L] == RattRad[L];
                                ++walked[static_cast<std::size_t>(k)];
                            }
        }
        for (int k = 0; k <= 7; ++k)
            ASSERT_EQ(rowsWithCorrect(k), walked[static_cast<std::size_t>(k)]) << "round " << round << " class " << k;
    }
}

TEST(GradingProperty, SingleRowsMatchTheirFirstTenCandidates)
{
    std::mt19937 rng(99);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 100; ++round) {
        freshTables();
        ReservLage = static_cast<TReservLage>(1 + round % 4);
        for (int L = 1; L <= 5; ++L) {
            for (int n = 1; n <= 15; ++n)
                Strukna[L][n] = pick(3) == 0;
            FastaReserver[L][1] = static_cast<uint8_t>(pick(16));
            RattRad[L] = static_cast<uint8_t>(pick(16));
        }
        std::vector<std::array<int, 5>> rows(50);
        for (auto& r : rows)
            for (int& h : r)
                h = 1 + pick(15);
        singleRows(rows);
        gradeSystem();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            int k = 0;
            for (int L = 1; L <= 5; ++L) {
                const int h = rows[i][static_cast<std::size_t>(L - 1)];
                int horse = h;
                if (Strukna[L][h]) {
                    // A single row plays only its own horse, so its reserves are formed from a set
                    // of one number. That number needs no filter in the list, as it is scratched
                    // and usable turns it down.
                    const auto r = modelReserves(L, setOf({h}));
                    std::vector<int> list = {r[0], r[1]};
                    for (int p = 1; p <= 8; ++p)
                        list.push_back(Turordning[L][p]);
                    // Without a usable candidate the leg has no horse and is wrong, unlike a
                    // coupon's leg, where the scratched horse keeps its entry.
                    horse = 0;
                    for (int c : list)
                        if (usable(L, c)) {
                            horse = c;
                            break;
                        }
                }
                k += RattRad[L] != 0 && horse == RattRad[L];
            }
            ASSERT_EQ(Rattning.RadRatt[i], k) << "round " << round << " row " << i + 1;
        }
    }
}

}  // namespace
}  // namespace sitrel::test
