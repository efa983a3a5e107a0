/*
 * Finds the rows of a reduced system: it walks the selected group rows, combines the start numbers
 * each group gives its leg, and keeps the rows that pass the active conditions. forbered first
 * turns the global condition tables into compact ones indexed by position in the enumeration
 * order. ReduceraRader then runs an odometer over positions 1 to 6, with running totals per level
 * in Niva, and tests position 7 as a bit mask. Accepted rows go into RadKoder from index 1, and
 * byggHastkuponger takes over when coupons are wanted. Errors and interruptions leave through
 * misslyckat, which withdraws the system flags.
 */
#include "conditions/RadMotor.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Globals.h"

namespace sitrel {

// lasHeltal throws this with the whole text, blanks and sign included, so the message quotes
// exactly what was refused.
OgiltigtHeltal::OgiltigtHeltal(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value")
{
}

namespace {

// Counted in accepted rows, not in rows tried: poll is asked just before rows 1, 401, 801 and so
// on are stored.
constexpr int PollIntervall = 400;
constexpr uint16_t AllaStartnr = 0xFFFE;  // bits 1..15: start number n is bit n

// A set of up to 128 taking conditions, one bit each.
struct Villkorsmangd {
    uint64_t w[2] = {0, 0};
    // The word is k >> 6 and the bit k & 63, so condition 70 lies in w[1], bit 6.
    void satt(int k) { w[k >> 6] |= uint64_t{1} << (k & 63); }
};

// Everything one call needs, prepared once, with the per-leg tables already
// rearranged so that the leg index is the position in the enumeration order.
struct Forberedelse {
    std::array<int, 8> ordning{};  // position -> leg

    // Start-number conditions that take part (k = 0 .. antalSn-1, ascending c).
    bool snFamilj = false;
    int antalSn = 0;
    uint8_t snForbjudna[MaxVillkor];  // bit h: rows with h hits are removed
    // Hits as 4-bit counters, 16 conditions per word; per position and start number.
    uint64_t snMarkering[8][16][7];
    Villkorsmangd snMarkering7[16];  // the marks at position 7 as sets
    // A condition in this set removes a row by itself, while a member of an active group only
    // counts toward that group's fulfilled members.
    Villkorsmangd fristaende;        // members of no active group
    Villkorsmangd medlem[4];         // members of active group g (taking ones only)
    bool gruppAktiv[4] = {false, false, false, false};
    bool nagonGruppAktiv = false;
    uint8_t gruppLagst[4] = {0, 0, 0, 0};
    uint8_t gruppHogst[4] = {0, 0, 0, 0};

    // Point sums.
    int antalSumma = 0;
    // Signed and wide, because the points scored so far are subtracted from the bounds and the
    // result may be negative.
    int64_t summaLagst[MaxVillkor];
    int64_t summaHogst[MaxVillkor];
    bool summaKrav[MaxVillkor];
    uint8_t summaPoang[8][16][MaxVillkor];
    // Start numbers (bit n) whose points at position 7 are at most v.
    uint16_t summaUpptill7[MaxVillkor][256];

    // Point products.
    int antalProdukt = 0;
    double produktLagst[MaxVillkor];
    double produktHogst[MaxVillkor];
    bool produktKrav[MaxVillkor];
    double produktFaktor[8][16][MaxVillkor];

    // Payout interval.
    bool utdelningLagstAktiv = false;
    bool utdelningHogstAktiv = false;
    // qmax comes from the lowest payout and qmin from the highest: the payout is the constant
    // divided by the row's stake product, so a large product means a small payout.
    double qmax = 0;
    double qmin = 0;
    double insatsFaktor[8][16];

    // Other start-number rules.
    bool ovrigt = false;
    int antalForbjudnaNr = 0;
    uint8_t forbjudetNr[15];
    uint8_t forbjudetAntal[15];  // bit m: multiplicity m removes the row
    int antalNummergrupper = 0;
    // Nibble n - 1 is filled for member n, so an AND with the multiplicities leaves just the
    // members' counts.
    uint64_t nummergruppMask[20];  // nibble mask of the members
    int nummergruppLagst[20];
    int nummergruppHogst[20];
    bool nummergruppKrav[20];
    bool nummergruppTaBort[20];
    uint32_t likaMask = 0;  // bit k (2..6): some start number in exactly k legs removes
    bool lika1 = false;
    bool udda[6] = {false, false, false, false, false, false};
    bool nagonUdda = false;
    // For r = 1..3: 1 demands at least r start numbers that occur twice or more, 2 removes the
    // rows that have that many, and 0 asks for nothing.
    TParVal par[4] = {0, 0, 0, 0};
    bool nagotPar = false;
};

// The state of the rows' first t positions.
struct Niva {
    // Same layout as snMarkering, so adding one word adds 16 counters at once. A row adds at most
    // 7 to a counter, which keeps carries out of its neighbours.
    uint64_t traffar[7];
    int64_t summa[MaxVillkor];
    double produkt[MaxVillkor];
    double q;
    uint64_t antal;  // multiplicity of each start number, 4 bits each
    // The start number of position t sits at bit 4 * (7 - t): position 1 in bits 24 to 27,
    // position 7 in bits 0 to 3. The code follows the enumeration order, not the leg order.
    int32_t kod;
};

constexpr uint64_t NibbleEtta = 0x1111111111111111ull;
constexpr uint64_t UddaNibbles = 0x0F0F0F0F0F0F0F0Full;  // start numbers 1, 3, 5, ..., 15
constexpr uint64_t NibbleBit0 = 0x0111111111111111ull;    // bit 0 of nibbles 0..14

// Nibbles 2, 1 and 3 with the rest 0 give 6 in the top nibble of the product, which the shift
// brings down.
inline int nibbleSumma(uint64_t x)
{
    // Every partial sum stays below 16 (a row has seven legs), so no carry
    // crosses a nibble and the top nibble is the sum of all.
    return static_cast<int>((x * NibbleEtta) >> 60);
}

// Withdraws the flags and row counts that say a coupon system exists. EnkelraderFinns goes too
// only with avbrott set; a build that ends without rows leaves it as it was.
void slappSystemet(bool avbrott)
{
    KupongsystemFinns = 0;
    ProcentPerHastGiltig = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    if (avbrott)
        EnkelraderFinns = 0;
}

// The common way out for errors and interruptions. RaderGodkanda is not written on this path; the
// number reached travels only in the result.
RadMotorResultat misslyckat(RadMotorUtfall utfall, int32_t godkanda, int32_t kuponger = 0)
{
    slappSystemet(true);
    return RadMotorResultat{utfall, godkanda, kuponger};
}

// The bound texts read as integers: leading blanks, an optional sign, digits.
int32_t lasHeltal(const std::string& text)
{
    // Blanks are skipped only in front of the sign; one after the sign or after the digits is
    // refused.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negativ = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negativ = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (i >= text.size())
        throw OgiltigtHeltal(text);
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            throw OgiltigtHeltal(text);
        v = v * 10 + (ch - '0');
        // One above the largest int32, so that -2147483648 can still be read. Testing at each
        // digit also keeps v from overflowing on long texts.
        if (v > int64_t{2147483648})
            throw OgiltigtHeltal(text);
    }
    if (negativ)
        v = -v;
    // 2147483648 without a minus got through the loop and is refused here.
    if (v > 2147483647 || v < -2147483648LL)
        throw OgiltigtHeltal(text);
    return static_cast<int32_t>(v);
}

// round(a / b), half to even, for b != 0, exactly.
int64_t avrundaKvot(int64_t a, int64_t b)
{
    // The sign moves to the numerator, so the remainder tests below can count on b > 0.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    int64_t q = a / b;
    int64_t r = a % b;
    if (r < 0) {  // floor division
        q -= 1;
        r += b;
    }
    // 250 / 100 gives q 2 and r 50, a tie with even q, so 2 stays; 350 / 100 gives q 3 and rises
    // to 4. For -50 / 100 the floor is -1 with r 50, and the odd q rises to 0.
    if (2 * r > b || (2 * r == b && (q & 1) != 0))
        ++q;
    return q;
}

// Product bound of whole number t and zeros z; false leaves the old double.
bool produktgrans(int32_t t, int32_t z, double& b)
{
    // t = 25 with z = 6 gives 25000000. A number of zeros not listed here leaves b at the value
    // stored earlier.
    switch (z) {
    case 0: b = t; return true;
    // 32-bit integer product, wrapping as the integer arithmetic does.
    case 3: b = static_cast<int32_t>(static_cast<uint32_t>(t) * 1000u); return true;
    case 6: b = static_cast<double>(t) * 1e6; return true;
    case 9: b = static_cast<double>(t) * 1e9; return true;
    case 12: b = static_cast<double>(t) * 1e12; return true;
    default: return false;
    }
}

// The preparation, steps 1 to 12, in their order. Returns false when a table
// bound would be crossed (the stake sum of a leg is 0 while it holds a stake).
bool forbered(const Tillaggsbrytare& brytare, Forberedelse& f)
{
    // 1. Stake factors per leg and start number.
    int32_t faktor[8][16] = {};
    // Without stakes the table stays 0, which step 12 turns into the neutral factor 1.
    if (StreckFinns == 1) {
        for (int L = 1; L <= 5; ++L) {
            int64_t s = 0;
            for (int h = 1; h <= 15; ++h)
                s += StreckProcent[L][h];
            for (int h = 1; h <= 15; ++h) {
                const int64_t p = StreckProcent[L][h];
                if (p <= 0)
                    continue;
                // Takes negative entries that cancel the positive ones, since p is above 0 here.
                if (s == 0)
                    return false;  // would divide by zero
                int64_t v = avrundaKvot(p * 100, s);
                // A share that rounds to 0 counts as 1, so a small stake cannot turn the row's
                // product into 0: 1 of 300 gives round(100 / 300) = 0, then 1.
                if (v == 0)
                    v = 1;
                faktor[L][h] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
            }
        }
    }

    // 2. Payout bounds.
    if (StreckFinns == 1 && brytare.utdelning) {
        // A bound outside its range stays inactive. The upper limits differ: 100000000 is accepted
        // as the lowest payout but switches the highest bound off.
        if (UtdelningLagst >= 1 && UtdelningLagst <= 100000000) {
            f.utdelningLagstAktiv = true;
            f.qmax = static_cast<double>(static_cast<long double>(UtdelningKonstant) /
                                         static_cast<long double>(UtdelningLagst));
        }
        if (UtdelningHogst >= 1 && UtdelningHogst <= 99999999) {
            f.utdelningHogstAktiv = true;
            f.qmin = static_cast<double>(static_cast<long double>(UtdelningKonstant) /
                                         static_cast<long double>(UtdelningHogst));
        }
    }

    // 3-4. Group conditions: active flags and members.
    bool medlemFlagga[4][MaxVillkor + 1] = {};
    // Members are copied for active groups only, so step 9 treats the members of an inactive group
    // as free-standing conditions.
    for (int g = 1; g <= 3; ++g) {
        f.gruppAktiv[g] = GruppvillkorAktiv[g] != 0;
        if (f.gruppAktiv[g]) {
            f.nagonGruppAktiv = true;
            for (int k = 1; k <= MaxVillkor; ++k)
                medlemFlagga[g][k] = GruppvillkorMedlem[g][k] != 0;
        }
    }

    // 5. Product bounds of every point condition.
    for (int c = 1; c <= MaxVillkor; ++c) {
        // Writes the global doubles of all conditions, even with the point conditions switched
        // off. Step 11 copies them from there and so must come later.
        produktgrans(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c],
                     PoangVillkorProduktHogst[c]);
        produktgrans(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c],
                     PoangVillkorProduktLagst[c]);
    }

    // 6. Enumeration order.
    f.ordning = enumereringsordning();

    // 7. Group-row selection: the group-level families always apply.
    {
        uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
        const uint8_t* p9 = gruppRadPlan(GruppRadPlan::IRamen);
        const uint8_t* p10 = gruppRadPlan(GruppRadPlan::VinnareOK);
        const uint8_t* p11 = gruppRadPlan(GruppRadPlan::InteNej);
        const uint8_t* p12 = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
        for (int i = 1; i <= GruppRadAntal; ++i)
            vald[i] = (p9[i] == 1 && p10[i] == 1 && p11[i] == 1 && p12[i] == 1) ? 1 : 0;
    }

    // 8. Number groups that take part.
    f.ovrigt = brytare.ovrigt;
    for (int g = 1; g <= 20; ++g) {
        const bool krav = OvrigaGruppKrav[g] == 1;
        const bool taBort = OvrigaGruppTaBort[g] == 1;
        if (!krav && !taBort)
            continue;
        // A range that takes in 0 to 7 cannot tell rows apart, so the group is passed over in
        // either mode.
        if (!(OvrigaGruppHogst[g] < 7 || OvrigaGruppLagst[g] > 0))
            continue;
        uint64_t mask = 0;
        for (int n = 1; n <= 15; ++n)
            if (OvrigaGruppMedlem[n][g] == 1)
                mask |= uint64_t{0xF} << (4 * (n - 1));
        // A group without members is ignored, even when its lower bound is above 0.
        if (mask == 0)
            continue;
        const int k = f.antalNummergrupper++;
        f.nummergruppMask[k] = mask;
        f.nummergruppLagst[k] = OvrigaGruppLagst[g];
        f.nummergruppHogst[k] = OvrigaGruppHogst[g];
        f.nummergruppKrav[k] = krav;
        f.nummergruppTaBort[k] = taBort;
    }
    for (int n = 1; n <= 15; ++n) {
        uint8_t bitar = 0;
        // m = 0 counts as well: it removes the rows that lack start number n.
        for (int m = 0; m <= 7; ++m)
            if (OvrigaForbjudetAntal[n][m] == 1)
                bitar |= static_cast<uint8_t>(1u << m);
        if (bitar) {
            f.forbjudetNr[f.antalForbjudnaNr] = static_cast<uint8_t>(n);
            f.forbjudetAntal[f.antalForbjudnaNr] = bitar;
            ++f.antalForbjudnaNr;
        }
    }
    // k = 1 is kept apart in lika1 because it is tested differently: it removes the rows where no
    // start number repeats.
    for (int k = 2; k <= 6; ++k)
        if (OvrigaLika[k] == 1)
            f.likaMask |= 1u << k;
    f.lika1 = OvrigaLika[1] == 1;
    for (int k = 0; k <= 5; ++k) {
        f.udda[k] = OvrigaUdda[k] == 1;
        f.nagonUdda = f.nagonUdda || f.udda[k];
    }
    for (int r = 1; r <= 3; ++r) {
        f.par[r] = OvrigaPar[r];
        f.nagotPar = f.nagotPar || OvrigaPar[r] != 0;
    }

    // 9. Start-number conditions that take part.
    std::memset(f.snMarkering, 0, sizeof f.snMarkering);
    // Leads from the dense index k back to condition c when step 12 fills the tables.
    int villkorNr[MaxVillkor];
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAnvand[c] != 1 || StartnrVillkorAktiv[c] != 1)
            continue;
        // The number of legs where the condition marks at least one horse of the system, which is
        // the highest number of hits a row can reach.
        int rackvidd = 0;
        for (int L = 1; L <= 7; ++L) {
            for (int nr = 1; nr <= 15; ++nr) {
                if (StartnrVillkorMarkering[L][nr][c] == 1 && Rank[L][0][nr] != 0) {
                    ++rackvidd;
                    break;
                }
            }
        }
        uint8_t forbjudna = 0;
        for (int h = 0; h <= 7; ++h)
            if (StartnrVillkorForbjudet[h][c] == 1)
                forbjudna |= static_cast<uint8_t>(1u << h);
        // Reach 3 gives (2 << 3) - 1 = 15, bits 0 to 3. If only 5 hits are forbidden, the AND is
        // 0: the condition cannot remove a row, takes no slot and is not counted in its groups
        // either.
        const uint8_t inomRackvidd = static_cast<uint8_t>((2u << rackvidd) - 1u);
        if ((forbjudna & inomRackvidd) == 0)
            continue;
        const int k = f.antalSn++;
        villkorNr[k] = c;
        f.snForbjudna[k] = forbjudna;
        bool iGrupp = false;
        for (int g = 1; g <= 3; ++g) {
            if (medlemFlagga[g][c]) {
                f.medlem[g].satt(k);
                iGrupp = true;
            }
        }
        if (!iGrupp)
            f.fristaende.satt(k);
    }
    // Active groups keep the family on even with no condition left, because a lower bound above 0
    // then fails every row.
    f.snFamilj = brytare.startnr && (f.antalSn > 0 || f.nagonGruppAktiv);

    // 10. Group bounds: the texts as integers, each kept as one byte.
    for (int g = 1; g <= 3; ++g) {
        // Entries 0 and 1 belong to group 1, entries 2 and 3 to group 2. The texts of inactive
        // groups are read too, and one that is no integer throws out of the whole call. Only the
        // low byte is kept: 300 becomes 44.
        f.gruppLagst[g] = static_cast<uint8_t>(lasHeltal(GruppvillkorGransText[2 * (g - 1)]));
        f.gruppHogst[g] = static_cast<uint8_t>(lasHeltal(GruppvillkorGransText[2 * (g - 1) + 1]));
    }

    // 11. Point conditions that take part.
    int summaNr[MaxVillkor];
    int produktNr[MaxVillkor];
    if (brytare.poang) {
        for (int c = 1; c <= MaxVillkor; ++c) {
            // A Krav other than 1 (Krav) or 0 (Ta bort) removes nothing.
            if (PoangVillkorSummaAktiv[c] == 1 &&
                (PoangVillkorSummaKrav[c] == 1 || PoangVillkorSummaKrav[c] == 0)) {
                // Sums and products are numbered separately, so a condition with only one of the
                // tests active takes no slot in the other.
                const int k = f.antalSumma++;
                summaNr[k] = c;
                f.summaLagst[k] = PoangVillkorSummaLagst[c];
                f.summaHogst[k] = PoangVillkorSummaHogst[c];
                f.summaKrav[k] = PoangVillkorSummaKrav[c] == 1;
            }
            if (PoangVillkorProduktAktiv[c] == 1 &&
                (PoangVillkorProduktKrav[c] == 1 || PoangVillkorProduktKrav[c] == 0)) {
                const int k = f.antalProdukt++;
                produktNr[k] = c;
                f.produktLagst[k] = PoangVillkorProduktLagst[c];
                f.produktHogst[k] = PoangVillkorProduktHogst[c];
                f.produktKrav[k] = PoangVillkorProduktKrav[c] == 1;
            }
        }
    }

    // 12. Per-leg tables rearranged to positions.
    for (int t = 1; t <= 7; ++t) {
        const int L = f.ordning[t];
        for (int n = 1; n <= 15; ++n) {
            // A horse without stake counts as 1, which leaves the product untouched.
            f.insatsFaktor[t][n] = faktor[L][n] == 0 ? 1.0 : static_cast<double>(faktor[L][n]);
            Villkorsmangd m7;
            for (int k = 0; k < f.antalSn; ++k) {
                if (StartnrVillkorMarkering[L][n][villkorNr[k]] == 1) {
                    f.snMarkering[t][n][k >> 4] |= uint64_t{1} << (4 * (k & 15));
                    m7.satt(k);
                }
            }
            if (t == 7)
                f.snMarkering7[n] = m7;
            for (int k = 0; k < f.antalSumma; ++k)
                f.summaPoang[t][n][k] = PoangVillkorPoang[L][n][summaNr[k]];
            for (int k = 0; k < f.antalProdukt; ++k) {
                const uint8_t p = PoangVillkorPoang[L][n][produktNr[k]];
                // Points of 0 become factor 1 as well, so such a leg drops out of the product
                // instead of making it 0.
                f.produktFaktor[t][n][k] = p == 0 ? 1.0 : static_cast<double>(p);
            }
        }
    }
    // Builds a running mask over the point values for each condition, so the last leg can be
    // judged by lookup. If only start numbers 2 and 5 have points, 10 and 20, entry 15 holds every
    // start number except 5.
    for (int k = 0; k < f.antalSumma; ++k) {
        uint16_t mask = 0;
        int n7[256];
        std::fill(std::begin(n7), std::end(n7), 0);
        for (int n = 1; n <= 15; ++n)
            n7[f.summaPoang[7][n][k]] |= 1 << n;
        for (int v = 0; v < 256; ++v) {
            mask |= static_cast<uint16_t>(n7[v]);
            f.summaUpptill7[k][v] = mask;
        }
    }
    return true;
}

// Borttagen drops one row, while Fel ends the whole enumeration.
enum class Radbesked { Godkand, Borttagen, Fel };

// Other start-number rules for one row, given the multiplicities of all seven legs.
inline Radbesked provaOvriga(const Forberedelse& f, uint64_t antal)
{
    // With fewer than 2 in the lowest nibble, the subtraction below would borrow from the
    // neighbouring start numbers.
    if ((antal & 0xF) < 2)
        return Radbesked::Fel;  // the pinned legs do not hold start number 1
    antal -= 2;  // the pinned legs do not count
    for (int i = 0; i < f.antalForbjudnaNr; ++i) {
        const int m = static_cast<int>((antal >> (4 * (f.forbjudetNr[i] - 1))) & 0xF);
        if ((f.forbjudetAntal[i] >> m) & 1)
            return Radbesked::Borttagen;
    }
    for (int i = 0; i < f.antalNummergrupper; ++i) {
        // Counts the legs filled by members of the group, repeats included.
        const int n = nibbleSumma(antal & f.nummergruppMask[i]);
        const bool inom = f.nummergruppLagst[i] <= n && n <= f.nummergruppHogst[i];
        if ((f.nummergruppTaBort[i] && inom) || (f.nummergruppKrav[i] && !inom))
            return Radbesked::Borttagen;
    }
    if (f.likaMask) {
        // One bit per multiplicity that occurs: counted legs 4 4 9 9 2 set bits 2, 1 and 0, so a
        // likaMask with bit 2 removes the row.
        uint32_t finns = 0;
        for (int n = 0; n < 15; ++n)
            finns |= 1u << ((antal >> (4 * n)) & 0xF);
        if (finns & f.likaMask)
            return Radbesked::Borttagen;
    }
    // A nibble of 2 or more has one of its upper three bits set, so this counts the start numbers
    // that occur at least twice: 4 4 9 9 2 gives 2.
    const int par = std::popcount(((antal >> 1) | (antal >> 2) | (antal >> 3)) & NibbleBit0);
    if (f.lika1 && par == 0)
        return Radbesked::Borttagen;
    if (f.nagonUdda) {
        const int u = nibbleSumma(antal & UddaNibbles);
        // udda has entries for 0 to 5 only, so u is tested before it is used as an index.
        if (u <= 5 && f.udda[u])
            return Radbesked::Borttagen;
    }
    if (f.nagotPar) {
        for (int r = 1; r <= 3; ++r) {
            if ((f.par[r] == 1 && par < r) || (f.par[r] == 2 && par >= r))
                return Radbesked::Borttagen;
        }
    }
    return Radbesked::Godkand;
}

// The horses of one leg in one group: nr in ascending order for the odometer, mask the same set as
// bits for position 7.
struct Lista {
    uint8_t nr[16];
    int antal = 0;
    uint16_t mask = 0;
};

}  // namespace

// Legs with the fewest marks come first, and ties keep the leg order. Counts 3 5 1 2 4 1 1 for
// legs 1 to 7 give the order 3 6 7 4 1 5 2. The leg with the most marks thus lands at position 7,
// where its start numbers are tested together.
std::array<int, 8> enumereringsordning()
{
    std::array<int, 8> ordning{};
    int markerade[8] = {};
    for (int L = 1; L <= 7; ++L) {
        ordning[L] = L;
        for (int g = 1; g <= 4; ++g)
            markerade[L] += Rank[L][g][0];
    }
    std::stable_sort(ordning.begin() + 1, ordning.end(),
                     [&](int a, int b) { return markerade[a] < markerade[b]; });
    return ordning;
}

// ByggKuponger must be set before the call: 0 asks for a count only. RadKoder is overwritten in
// both cases.
RadMotorResultat ReduceraRader(const Tillaggsbrytare& brytare, const RadMotorPoll& poll)
{
    const bool bygg = ByggKuponger != 0;
    auto fp = std::make_unique<Forberedelse>();
    Forberedelse& f = *fp;
    if (!forbered(brytare, f))
        return misslyckat(RadMotorUtfall::Fel, 0);

    const bool poang = brytare.poang;
    const bool sumFamilj = poang && f.antalSumma > 0;
    const bool prodFamilj = poang && f.antalProdukt > 0;
    const bool utdFamilj = f.utdelningLagstAktiv || f.utdelningHogstAktiv;
    const bool ovrFamilj = f.ovrigt;
    // Words needed at 16 counters each: 17 conditions take 2.
    const int snOrd = (f.antalSn + 15) / 16;

    // The start numbers of each leg in each group, ascending.
    Lista listor[8][5];
    for (int L = 1; L <= 7; ++L) {
        for (int h = 1; h <= 15; ++h) {
            const uint8_t g = Rank[L][0][h];
            if (g >= 1 && g <= 4) {
                Lista& l = listor[L][g];
                l.nr[l.antal++] = static_cast<uint8_t>(h);
                l.mask |= static_cast<uint16_t>(1u << h);
            }
        }
    }

    // Level 0 is the empty row, and levels 1 to 6 hold the totals after that many positions.
    // Position 7 needs no level, because its start numbers are tried against level 6.
    auto nivaer = std::make_unique<Niva[]>(7);
    Niva* niva = nivaer.get();
    std::memset(&niva[0], 0, sizeof(Niva));
    niva[0].q = 1.0;
    for (int k = 0; k < f.antalProdukt; ++k)
        niva[0].produkt[k] = 1.0;

    // Extends level t - 1 by start number n into level t, so the level below must be up to date.
    // Only the active families are kept up.
    auto uppdatera = [&](int t, int n) {
        const Niva& a = niva[t - 1];
        Niva& b = niva[t];
        if (f.snFamilj)
            for (int w = 0; w < snOrd; ++w)
                b.traffar[w] = a.traffar[w] + f.snMarkering[t][n][w];
        if (sumFamilj)
            for (int k = 0; k < f.antalSumma; ++k)
                b.summa[k] = a.summa[k] + f.summaPoang[t][n][k];
        if (prodFamilj)
            for (int k = 0; k < f.antalProdukt; ++k)
                b.produkt[k] = a.produkt[k] * f.produktFaktor[t][n][k];
        if (utdFamilj)
            b.q = a.q * f.insatsFaktor[t][n];
        b.antal = a.antal + (uint64_t{1} << (4 * (n - 1)));
        b.kod = a.kod | (n << (4 * (7 - t)));
    };

    int32_t godkanda = 0;
    const uint8_t* vald = gruppRadPlan(GruppRadPlan::Vald);
    const Lista* pos[8];

    for (int i = 1; i <= GruppRadAntal; ++i) {
        if (vald[i] != 1)
            continue;
        bool tom = false;
        for (int t = 1; t <= 7; ++t) {
            const int L = f.ordning[t];
            const uint8_t g = gruppRadPlan(L)[i];
            // Other values would index outside the lists, so the run ends as an error.
            if (g < 1 || g > 4)
                return misslyckat(RadMotorUtfall::Fel, godkanda);
            pos[t] = &listor[L][g];
            // Only noted here, so the group numbers of the remaining positions are still checked.
            if (pos[t]->antal == 0)
                tom = true;
        }
        if (tom)
            continue;  // no row of the marks lies in this group row

        int idx[8] = {};
        for (int t = 1; t <= 6; ++t)
            uppdatera(t, pos[t]->nr[0]);

        for (;;) {
            // Position 7, the fastest: every start number of its list at once.
            const Niva& n6 = niva[6];
            // One bit per start number still possible at position 7. Each family below clears
            // bits, and what remains are the accepted rows that share the first six positions.
            uint16_t mask = pos[7]->mask;

            if (f.snFamilj) {
                // f0 holds the conditions broken if the last horse is unmarked, f1 those broken if
                // it is marked. With 2 hits so far and only 3 forbidden, a condition is in f1 but
                // not in f0.
                Villkorsmangd f0, f1;
                for (int k = 0; k < f.antalSn; ++k) {
                    const int h = static_cast<int>((n6.traffar[k >> 4] >> (4 * (k & 15))) & 0xF);
                    const uint64_t bit = uint64_t{1} << (k & 63);
                    if ((f.snForbjudna[k] >> h) & 1)
                        f0.w[k >> 6] |= bit;
                    if ((f.snForbjudna[k] >> (h + 1)) & 1)
                        f1.w[k >> 6] |= bit;
                }
                // m is a copy that loses its lowest bit each turn, so clearing bits in mask does
                // not disturb the walk.
                for (uint16_t m = mask; m; m &= static_cast<uint16_t>(m - 1)) {
                    const int n = std::countr_zero(m);
                    const Villkorsmangd& mk = f.snMarkering7[n];
                    uint64_t forb[2];
                    bool bort = false;
                    for (int w = 0; w < 2; ++w) {
                        // Chooses between f0 and f1 for 64 conditions at a time, by whether each
                        // one marks start number n.
                        forb[w] = (f0.w[w] & ~mk.w[w]) | (f1.w[w] & mk.w[w]);
                        if (forb[w] & f.fristaende.w[w])
                            bort = true;
                    }
                    if (!bort && f.nagonGruppAktiv) {
                        for (int g = 1; g <= 3 && !bort; ++g) {
                            if (!f.gruppAktiv[g])
                                continue;
                            // A member is fulfilled when its hit count is not forbidden. Three
                            // members with one broken give 2, which must lie within the group's
                            // bounds.
                            const int uppfyllda = std::popcount(~forb[0] & f.medlem[g].w[0]) +
                                                  std::popcount(~forb[1] & f.medlem[g].w[1]);
                            if (uppfyllda < f.gruppLagst[g] || uppfyllda > f.gruppHogst[g])
                                bort = true;
                        }
                    }
                    if (bort)
                        mask &= static_cast<uint16_t>(~(1u << n));
                }
            }

            if (sumFamilj) {
                for (int k = 0; k < f.antalSumma && mask; ++k) {
                    // The range left for the last leg. With bounds 50 and 80 and 60 points so far,
                    // lo is -10 and hi is 20, so the start numbers worth at most 20 fit.
                    const int64_t lo = f.summaLagst[k] - n6.summa[k];
                    const int64_t hi = f.summaHogst[k] - n6.summa[k];
                    const uint16_t* upp = f.summaUpptill7[k];
                    // Points fit in a byte, so a remainder above 255 admits every start number and
                    // a negative one none. Both cases must be settled before the table is indexed.
                    const uint16_t tillHi = hi < 0 ? 0 : hi > 255 ? AllaStartnr : upp[hi];
                    const uint16_t underLo = lo - 1 < 0 ? 0 : lo - 1 > 255 ? AllaStartnr : upp[lo - 1];
                    const uint16_t inom = static_cast<uint16_t>(tillHi & ~underLo);
                    mask &= f.summaKrav[k] ? inom : static_cast<uint16_t>(~inom);
                }
            }

            if (prodFamilj) {
                for (int k = 0; k < f.antalProdukt && mask; ++k) {
                    const double p6 = n6.produkt[k];
                    const double lo = f.produktLagst[k];
                    const double hi = f.produktHogst[k];
                    const bool krav = f.produktKrav[k];
                    for (uint16_t m = mask; m; m &= static_cast<uint16_t>(m - 1)) {
                        const int n = std::countr_zero(m);
                        const double p = p6 * f.produktFaktor[7][n][k];
                        const bool inom = lo <= p && p <= hi;
                        // Krav keeps the products inside the bounds and Ta bort those outside, so
                        // a mismatch removes the start number.
                        if (inom != krav)
                            mask &= static_cast<uint16_t>(~(1u << n));
                    }
                }
            }

            if (utdFamilj) {
                for (uint16_t m = mask; m; m &= static_cast<uint16_t>(m - 1)) {
                    const int n = std::countr_zero(m);
                    const double q = n6.q * f.insatsFaktor[7][n];
                    if ((f.utdelningHogstAktiv && q < f.qmin) || (f.utdelningLagstAktiv && q > f.qmax))
                        mask &= static_cast<uint16_t>(~(1u << n));
                }
            }

            for (uint16_t m = mask; m; m &= static_cast<uint16_t>(m - 1)) {
                const int n = std::countr_zero(m);
                if (ovrFamilj) {
                    // These rules need the multiplicities of the complete row, so they run last,
                    // with the nibble of n added to level 6.
                    const Radbesked b = provaOvriga(f, n6.antal + (uint64_t{1} << (4 * (n - 1))));
                    if (b == Radbesked::Fel)
                        return misslyckat(RadMotorUtfall::Fel, godkanda);
                    if (b == Radbesked::Borttagen)
                        continue;
                }
                if (godkanda % PollIntervall == 0 && poll && poll(RadMotorSkede::Enumerering, godkanda))
                    return misslyckat(RadMotorUtfall::Avbrutet, godkanda);
                // Tested before the store, so row MaxRader is still taken and one more ends the
                // run.
                if (godkanda >= MaxRader)
                    return misslyckat(RadMotorUtfall::Fel, godkanda);
                RadKoder[++godkanda] = n6.kod | n;
            }

            // Advance the odometer over positions 6 .. 1.
            int t = 6;
            while (t >= 1) {
                // Position 6 turns fastest. A position that runs out goes back to its first horse
                // and carries to the one before; when position 1 runs out, the group row is done.
                if (++idx[t] < pos[t]->antal)
                    break;
                idx[t] = 0;
                --t;
            }
            if (t < 1)
                break;
            // The levels before t are unchanged, so only t to 6 are computed again, in rising
            // order.
            for (int u = t; u <= 6; ++u)
                uppdatera(u, pos[u]->nr[idx[u]]);
        }
    }

    RaderGodkanda = godkanda;
    // A build without rows reports IngaRader, while a plain count falls through to Raknat with 0.
    if (godkanda == 0) {
        ByggKuponger = 0;
        if (bygg) {
            // No coupon system may stay flagged from an earlier build.
            slappSystemet(false);
            return RadMotorResultat{RadMotorUtfall::IngaRader, 0, 0};
        }
    }
    if (ByggKuponger == 0)
        return RadMotorResultat{RadMotorUtfall::Raknat, godkanda, 0};
    // The order goes along because the codes in RadKoder are by position, and it tells which leg
    // each position stands for.
    return byggHastkuponger(godkanda, f.ordning, poll);
}

}  // namespace sitrel
