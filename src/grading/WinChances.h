#pragma once
// The win-chance calculation: every row of the marked system is tested
// against the families chosen in the win-chance window, weighted by the
// product of its horses' points, and compared with a correct row. From the
// weights come the expected number of winning rows among the system's N rows
// and the value of one row in öre. No Qt: the window passes its boxes and a
// poll, and shows the texts made here.
//
// The row test is the window's own: it follows the main row test but gates
// the group-level families by the window's boxes, keeps or removes rows with
// exactly 1, 2 or 3 pairs, and needs the window's payout box as well.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sitrel {

inline constexpr const char* TextRadenInteKomplett = "Raden är inte komplett.";
inline constexpr const char* TextBaraNollpoangare = "Det finns bara 0-poängare i reduceringsdelen i någon avd.";
inline constexpr const char* TextAngeHelaRaden = "Ange hela raden.";
inline constexpr const char* TextStreckfordelningSaknas = "Utdelningen kan inte beräknas då streckfördelningen saknas.";
inline constexpr const char* TextBerakningenAvbruten = "Beräkningen avbruten.";

// "Systemets radantal:" and the payouts: the bounds a typed number must keep.
inline constexpr int32_t ChansRadantalLagst = 1;
inline constexpr int32_t ChansRadantalHogst = 1000000;
inline constexpr int32_t ChansUtdelningHogst = 100000000;
// Label9 shows the running count every this many accepted rows.
inline constexpr int32_t ChansVisaVarje = 20000;

// The boxes of " Räkna med ".
struct ChanceFamilies {
    bool vinnare = true;                           // CBVinnare: winners per group
    bool villkor = true;                           // CBVillkor: ABCD conditions
    bool abcd = true;                              // CBABCD: the composition list's "Nej"
    bool startnr = false;                          // CBStartnr: start-number conditions and their groups
    bool chans = false;                            // CBChans: point conditions
    bool utdelning = false;                        // the window's CBUtdelning: payout interval
    bool ovrigt = false;                           // CBOvrigt: other start-number rules
    bool grupp[4] = {false, false, false, false};  // cba1..cba3 at 1..3
};

// Steps 1 to 3: legs 6 and 7 of the correct row become 1; then a leg 1..7
// without a correct horse, or a leg whose 15 horses all have 0 points,
// refuses the calculation with its message.
enum class ChanceCheck { Ok, RadenInteKomplett, BaraNollpoangare };
ChanceCheck checkCorrectRow(uint8_t correct[8]);

// Step 5: the window's payout box is ticked while no stake distribution is
// there. The window then says TextStreckfordelningSaknas, unticks its box
// and goes on without the payout test.
bool payoutNeedsStakes(bool windowPayoutBox);

enum class ChanceOutcome {
    Done,           // every row visited
    AngeHelaRaden,  // a leg has no marked horse: nothing calculated
    Stopped,        // the poll answered stop: `accepted` is the count so far
};

struct ChanceRun {
    ChanceOutcome outcome = ChanceOutcome::Done;
    int32_t accepted = 0;
    double U = 0;   // total weight of the passing rows
    double W5 = 0;  // weight of the rows with four of five correct
    double W6 = 0;  // weight of the rows with all five correct ("5 rätt")
    double W7 = 0;  // never receives weight in the five-leg game
};

// Called after every enumerated row, passing or not, with the rows accepted
// so far; true stops the run.
using ChancePoll = std::function<bool(int32_t accepted)>;

// Steps 6 to 8 over the shared tables: the marks, HastPoang, the condition
// tables, the group-condition tables (GruppvillkorMedlem of the groups
// ticked in `boxes`, the bounds from GruppvillkorGransText as the row engine
// reads them), the stakes and the payout interval. `mainPayoutSwitch` is the
// main window's CBUtdelning. Reads only. Throws InvalidInteger
// (conditions/GroupBound.h) for a group bound that is no whole number.
ChanceRun runWinChances(const uint8_t correct[8], const ChanceFamilies& boxes, bool mainPayoutSwitch,
                        const ChancePoll& poll);

// The texts of the result labels. With U = 0 every value and chance is "0".
struct ChanceTexts {
    std::string ch5, ch6, ch7;           // Lch5..Lch7
    std::string verde5, verde6, verde7;  // Lverde5..Lverde7
    std::string sumverde;                // Lsumverde
    std::string procent;                 // Lprocentavinsats: " " + sum + " % "
};
// payouts: KlassUtdelning entries 5..7 (whole kronor); n: the system's rows.
ChanceTexts chanceTexts(const ChanceRun& run, const int32_t payouts[9], int32_t n);

// "Chans / förväntat antal" of an expected count e: "1 chans på " and the
// rounded 1 / e for 0 < e < 1, else e rounded; a rounded 1 is always "1".
std::string expectedCountText(double e);

// A whole number rounded half to even, as plain decimal digits.
std::string roundedText(double v);

// The box texts read on leaving the box (a payout box then shows the value
// as rightAligned in grading/GradingTexts.h has it): the number when it is a whole number
// within the bounds, else the previous value.
int32_t payoutFromText(std::string_view text, int32_t previous);
int32_t radantalFromText(std::string_view text, int32_t previous);

}  // namespace sitrel
