#include "conditions/RowEngine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "groups/GroupCoupons.h"
#include "platform/TextFile.h"

namespace sitrel {

InvalidInteger::InvalidInteger(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value")
{
}

namespace {

constexpr int PollIntervall = 400;
constexpr int SummaBlock = 16;
constexpr int ProduktBlock = 8;
constexpr int MaxSumma = 112;    // 100 conditions rounded up to whole blocks
constexpr int MaxProdukt = 104;

// A set of up to 128 taking conditions, one bit each.
struct Villkorsmangd {
    uint64_t w[2] = {0, 0};
    void satt(int k) { w[k >> 6] |= uint64_t{1} << (k & 63); }
};

// Everything one call needs, prepared once, with the per-leg tables already
// rearranged so that the leg index is the position in the enumeration order.
struct Forberedelse {
    std::array<int, 8> ordning{};  // position -> leg

    // Start-number conditions that take part (k = 0 .. antalSn-1, ascending c),
    // held bit-sliced: plane j at level 0 is the set of conditions whose
    // forbidden counts include j. A hit at a position shifts the forbidden mask
    // of the conditions hit down by one, so after six positions plane 0 is the
    // set forbidden without a hit at position 7 and plane 1 the set forbidden with one.
    bool snFamilj = false;
    int antalSn = 0;
    Villkorsmangd snPlan0[9];
    Villkorsmangd snTraff[8][16];  // conditions marking start number n at position t
    Villkorsmangd fristaende;      // members of no active group
    Villkorsmangd medlem[4];       // members of active group g (taking ones only)
    bool gruppAktiv[4] = {false, false, false, false};
    bool nagonGruppAktiv = false;
    uint8_t gruppLagst[4] = {0, 0, 0, 0};
    uint8_t gruppHogst[4] = {0, 0, 0, 0};

    // Point sums, in blocks of SummaBlock lanes; unused lanes never remove.
    int antalSumma = 0;
    int summaBlock = 0;
    // Sum bounds clamped to -2000..2000: a row sum lies in 0..1785, so the
    // decisions stay the same and everything fits 16-bit lanes.
    alignas(32) int16_t summaLagst[MaxSumma];
    alignas(32) int16_t summaHogst[MaxSumma];
    alignas(32) int16_t summaKravMask[MaxSumma];  // -1 Krav, 0 Ta bort
    alignas(32) int16_t summaPoang[8][16][MaxSumma];

    // Point products, in blocks of ProduktBlock lanes; unused lanes never remove.
    int antalProdukt = 0;
    int produktBlock = 0;
    alignas(32) double produktLagst[MaxProdukt];
    alignas(32) double produktHogst[MaxProdukt];
    alignas(32) int64_t produktKravMask[MaxProdukt];  // -1 Krav, 0 Ta bort
    alignas(32) double produktFaktor[8][16][MaxProdukt];

    // Payout interval.
    bool utdelningLagstAktiv = false;
    bool utdelningHogstAktiv = false;
    double qmax = 0;
    double qmin = 0;
    double insatsFaktor[8][16];

    // Other start-number rules.
    bool ovrigt = false;
    int antalForbjudnaNr = 0;
    uint8_t forbjudetNr[15];
    uint8_t forbjudetAntal[15];  // bit m: multiplicity m removes the row
    int antalNummergrupper = 0;
    uint64_t nummergruppMask[20];  // nibble mask of the members
    int nummergruppLagst[20];
    int nummergruppHogst[20];
    bool nummergruppKrav[20];
    bool nummergruppTaBort[20];
    uint32_t likaMask = 0;  // bit k (2..6): some start number in exactly k legs removes
    bool lika1 = false;
    bool udda[6] = {false, false, false, false, false, false};
    bool nagonUdda = false;
    TParVal par[4] = {0, 0, 0, 0};
    bool nagotPar = false;
};

// The state of the rows' first t positions.
struct Niva {
    Villkorsmangd snPlan[9];
    alignas(32) int16_t summa[MaxSumma];
    alignas(32) double produkt[MaxProdukt];
    double q;
    uint64_t antal;  // multiplicity of each start number, 4 bits each
    int32_t kod;
};

constexpr uint64_t NibbleEtta = 0x1111111111111111ull;
constexpr uint64_t UddaNibbles = 0x0F0F0F0F0F0F0F0Full;  // start numbers 1, 3, 5, ..., 15
constexpr uint64_t NibbleBit0 = 0x0111111111111111ull;    // bit 0 of nibbles 0..14

// The set bits of x, in plain arithmetic: the build targets machines
// without a population-count instruction, where std::popcount is a call.
inline int antalBitar(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

inline int nibbleSumma(uint64_t x)
{
    // Every partial sum stays below 16 (a row has seven legs), so no carry
    // crosses a nibble and the top nibble is the sum of all.
    return static_cast<int>((x * NibbleEtta) >> 60);
}

void slappSystemet(bool avbrott)
{
    KupongsystemFinns = 0;
    ProcentPerHastGiltig = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    if (avbrott)
        EnkelraderFinns = 0;
}

RowEngineResult misslyckat(RowEngineOutcome utfall, int32_t godkanda, int32_t kuponger = 0)
{
    slappSystemet(true);
    return RowEngineResult{utfall, godkanda, kuponger};
}

// The bound texts are read by the rule of the group-bound edits.
int32_t lasHeltal(const std::string& text)
{
    if (const auto v = platform::parseInteger(text))
        return static_cast<int32_t>(*v);
    throw InvalidInteger(text);
}

// round(a / b), half to even, for b != 0, exactly.
int64_t avrundaKvot(int64_t a, int64_t b)
{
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
    if (2 * r > b || (2 * r == b && (q & 1) != 0))
        ++q;
    return q;
}

// Product bound of whole number t and zeros z; false leaves the old double.
bool produktgrans(int32_t t, int32_t z, double& b)
{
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

// The start numbers a row can hold at position t: those of the leg in any
// of the four groups (the enumeration takes no other).
uint16_t mojligaNr(int L)
{
    uint16_t m = 0;
    for (int n = 1; n <= 15; ++n)
        if (Rank[L][0][n] >= 1 && Rank[L][0][n] <= 4)
            m |= static_cast<uint16_t>(1u << n);
    return m;
}

// Leaves out of the row test every condition that can remove no row of this
// system, decided exactly from the least and greatest value each position
// can add, before the enumeration. A left-out condition would have let every
// row through, so the accepted rows, their order and every outcome stay the
// same; only the work per row shrinks.
void slappOverflodiga(Forberedelse& f)
{
    uint16_t nr[8];
    for (int t = 1; t <= 7; ++t)
        nr[t] = mojligaNr(f.ordning[t]);

    // Start-number conditions: the hits of a row lie between the positions
    // where every possible start number is marked and those where any is.
    if (f.snFamilj) {
        int traffMin[MaxSumma] = {};
        int traffMax[MaxSumma] = {};
        for (int t = 1; t <= 7; ++t) {
            Villkorsmangd alla{~uint64_t{0}, ~uint64_t{0}};
            Villkorsmangd nagon;
            for (int n = 1; n <= 15; ++n) {
                if (!((nr[t] >> n) & 1))
                    continue;
                for (int w = 0; w < 2; ++w) {
                    alla.w[w] &= f.snTraff[t][n].w[w];
                    nagon.w[w] |= f.snTraff[t][n].w[w];
                }
            }
            for (int k = 0; k < f.antalSn; ++k) {
                traffMin[k] += static_cast<int>((alla.w[k >> 6] >> (k & 63)) & 1);
                traffMax[k] += static_cast<int>((nagon.w[k >> 6] >> (k & 63)) & 1);
            }
        }
        auto bit = [](const Villkorsmangd& m, int k) { return ((m.w[k >> 6] >> (k & 63)) & 1) != 0; };
        // Per condition: can it be forbidden, can it be fulfilled.
        bool kanForbjudas[MaxSumma] = {};
        bool kanUppfyllas[MaxSumma] = {};
        for (int k = 0; k < f.antalSn; ++k) {
            for (int h = traffMin[k]; h <= traffMax[k] && h <= 8; ++h) {
                if (bit(f.snPlan0[h], k))
                    kanForbjudas[k] = true;
                else
                    kanUppfyllas[k] = true;
            }
        }
        bool behovs[MaxSumma] = {};
        bool nagonKvar = false;
        for (int k = 0; k < f.antalSn; ++k)
            if (bit(f.fristaende, k) && kanForbjudas[k]) {
                behovs[k] = true;
                nagonKvar = true;
            }
        for (int g = 1; g <= 3; ++g) {
            if (!f.gruppAktiv[g])
                continue;
            int lagst = 0, hogst = 0;  // fulfilled members of a row lie in lagst..hogst
            for (int k = 0; k < f.antalSn; ++k) {
                if (!bit(f.medlem[g], k))
                    continue;
                lagst += !kanForbjudas[k];
                hogst += kanUppfyllas[k];
            }
            if (f.gruppLagst[g] <= lagst && hogst <= f.gruppHogst[g]) {
                f.gruppAktiv[g] = false;  // no row falls outside the bounds
                continue;
            }
            nagonKvar = true;
            for (int k = 0; k < f.antalSn; ++k)
                if (bit(f.medlem[g], k))
                    behovs[k] = true;
        }
        for (int k = 0; k < f.antalSn; ++k) {
            if (behovs[k])
                continue;
            const uint64_t bort = ~(uint64_t{1} << (k & 63));
            for (auto& plan : f.snPlan0)
                plan.w[k >> 6] &= bort;
            f.fristaende.w[k >> 6] &= bort;
        }
        f.snFamilj = nagonKvar;
    }

    // Point sums: a row's sum lies between the sums of the least and the
    // greatest points of each position.
    {
        int j = 0;
        for (int k = 0; k < f.antalSumma; ++k) {
            int lagst = 0, hogst = 0;
            for (int t = 1; t <= 7; ++t) {
                int mi = 1 << 20, ma = -(1 << 20);
                for (int n = 1; n <= 15; ++n) {
                    if (!((nr[t] >> n) & 1))
                        continue;
                    mi = std::min<int>(mi, f.summaPoang[t][n][k]);
                    ma = std::max<int>(ma, f.summaPoang[t][n][k]);
                }
                lagst += mi;
                hogst += ma;
            }
            const bool krav = f.summaKravMask[k] != 0;
            const bool kanTaBort = krav ? !(f.summaLagst[k] <= lagst && hogst <= f.summaHogst[k])
                                        : !(hogst < f.summaLagst[k] || lagst > f.summaHogst[k]);
            if (!kanTaBort)
                continue;
            if (j != k) {
                f.summaLagst[j] = f.summaLagst[k];
                f.summaHogst[j] = f.summaHogst[k];
                f.summaKravMask[j] = f.summaKravMask[k];
                for (int t = 1; t <= 7; ++t)
                    for (int n = 1; n <= 15; ++n)
                        f.summaPoang[t][n][j] = f.summaPoang[t][n][k];
            }
            ++j;
        }
        f.antalSumma = j;
        f.summaBlock = (j + SummaBlock - 1) / SummaBlock;
        for (int k = j; k < f.summaBlock * SummaBlock; ++k) {
            f.summaLagst[k] = -2000;
            f.summaHogst[k] = 2000;
            f.summaKravMask[k] = -1;
            for (int t = 1; t <= 7; ++t)
                for (int n = 1; n <= 15; ++n)
                    f.summaPoang[t][n][k] = 0;
        }
    }

    // Point products and the payout: the factors are at least 1, and a
    // rounded product grows with each factor, so the products taken in the
    // engine's order over the least and the greatest factors bound every row's.
    {
        int j = 0;
        for (int k = 0; k < f.antalProdukt; ++k) {
            double lagst = 1.0, hogst = 1.0;
            for (int t = 1; t <= 7; ++t) {
                double mi = std::numeric_limits<double>::infinity(), ma = 0;
                for (int n = 1; n <= 15; ++n) {
                    if (!((nr[t] >> n) & 1))
                        continue;
                    mi = std::min(mi, f.produktFaktor[t][n][k]);
                    ma = std::max(ma, f.produktFaktor[t][n][k]);
                }
                if (ma == 0)
                    mi = ma = 1.0;  // no start number: no row at all
                lagst *= mi;
                hogst *= ma;
            }
            const bool krav = f.produktKravMask[k] != 0;
            const bool kanTaBort = krav ? !(f.produktLagst[k] <= lagst && hogst <= f.produktHogst[k])
                                        : !(hogst < f.produktLagst[k] || lagst > f.produktHogst[k]);
            if (!kanTaBort)
                continue;
            if (j != k) {
                f.produktLagst[j] = f.produktLagst[k];
                f.produktHogst[j] = f.produktHogst[k];
                f.produktKravMask[j] = f.produktKravMask[k];
                for (int t = 1; t <= 7; ++t)
                    for (int n = 1; n <= 15; ++n)
                        f.produktFaktor[t][n][j] = f.produktFaktor[t][n][k];
            }
            ++j;
        }
        f.antalProdukt = j;
        f.produktBlock = (j + ProduktBlock - 1) / ProduktBlock;
        for (int k = j; k < f.produktBlock * ProduktBlock; ++k) {
            f.produktLagst[k] = -std::numeric_limits<double>::infinity();
            f.produktHogst[k] = std::numeric_limits<double>::infinity();
            f.produktKravMask[k] = -1;
            for (int t = 1; t <= 7; ++t)
                for (int n = 1; n <= 15; ++n)
                    f.produktFaktor[t][n][k] = 1.0;
        }

        if (f.utdelningLagstAktiv || f.utdelningHogstAktiv) {
            double lagst = 1.0, hogst = 1.0;
            for (int t = 1; t <= 7; ++t) {
                double mi = std::numeric_limits<double>::infinity(), ma = 0;
                for (int n = 1; n <= 15; ++n) {
                    if (!((nr[t] >> n) & 1))
                        continue;
                    mi = std::min(mi, f.insatsFaktor[t][n]);
                    ma = std::max(ma, f.insatsFaktor[t][n]);
                }
                if (ma == 0)
                    mi = ma = 1.0;
                lagst *= mi;
                hogst *= ma;
            }
            if (f.utdelningHogstAktiv && lagst >= f.qmin)
                f.utdelningHogstAktiv = false;
            if (f.utdelningLagstAktiv && hogst <= f.qmax)
                f.utdelningLagstAktiv = false;
        }
    }

    // Other rules: when legs 6 and 7 can hold only start number 1 (as the
    // pinned legs do), a row's counts come from legs 1..5 alone, and a
    // multiplicity or number-group count lies between the legs where every
    // possible start number counts and those where any does.
    if (f.ovrigt && mojligaNr(6) == 2 && mojligaNr(7) == 2) {
        uint16_t benNr[6];
        for (int L = 1; L <= 5; ++L)
            benNr[L] = mojligaNr(L);
        auto omrade = [&](uint16_t medlemmar, int& lagst, int& hogst) {
            lagst = hogst = 0;
            for (int L = 1; L <= 5; ++L) {
                lagst += (benNr[L] & ~medlemmar) == 0 && benNr[L] != 0;
                hogst += (benNr[L] & medlemmar) != 0;
            }
        };
        int j = 0;
        for (int i = 0; i < f.antalForbjudnaNr; ++i) {
            int lagst, hogst;
            omrade(static_cast<uint16_t>(1u << f.forbjudetNr[i]), lagst, hogst);
            uint8_t inom = 0;
            for (int m = lagst; m <= hogst; ++m)
                inom |= static_cast<uint8_t>(1u << m);
            if ((f.forbjudetAntal[i] & inom) == 0)
                continue;
            f.forbjudetNr[j] = f.forbjudetNr[i];
            f.forbjudetAntal[j] = f.forbjudetAntal[i];
            ++j;
        }
        f.antalForbjudnaNr = j;
        j = 0;
        for (int i = 0; i < f.antalNummergrupper; ++i) {
            uint16_t medlemmar = 0;
            for (int n = 1; n <= 15; ++n)
                if ((f.nummergruppMask[i] >> (4 * (n - 1))) & 1)
                    medlemmar |= static_cast<uint16_t>(1u << n);
            int lagst, hogst;
            omrade(medlemmar, lagst, hogst);
            const int lo = f.nummergruppLagst[i], hi = f.nummergruppHogst[i];
            const bool kanTaBort = (f.nummergruppTaBort[i] && !(hogst < lo || lagst > hi)) ||
                                   (f.nummergruppKrav[i] && !(lo <= lagst && hogst <= hi));
            if (!kanTaBort)
                continue;
            f.nummergruppMask[j] = f.nummergruppMask[i];
            f.nummergruppLagst[j] = lo;
            f.nummergruppHogst[j] = hi;
            f.nummergruppKrav[j] = f.nummergruppKrav[i];
            f.nummergruppTaBort[j] = f.nummergruppTaBort[i];
            ++j;
        }
        f.antalNummergrupper = j;
    }
}

// The preparation, steps 1 to 12, in their order. Returns false when a table
// bound would be crossed (the stake sum of a leg is 0 while it holds a stake).
bool forbered(const ConditionSwitches& brytare, Forberedelse& f)
{
    // 1. Stake factors per leg and start number.
    int32_t faktor[8][16] = {};
    if (StreckFinns == 1) {
        for (int L = 1; L <= 5; ++L) {
            int64_t s = 0;
            for (int h = 1; h <= 15; ++h)
                s += StreckProcent[L][h];
            for (int h = 1; h <= 15; ++h) {
                const int64_t p = StreckProcent[L][h];
                if (p <= 0)
                    continue;
                if (s == 0)
                    return false;  // would divide by zero
                int64_t v = avrundaKvot(p * 100, s);
                if (v == 0)
                    v = 1;
                faktor[L][h] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
            }
        }
    }

    // 2. Payout bounds.
    if (StreckFinns == 1 && brytare.payout) {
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
        produktgrans(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c],
                     PoangVillkorProduktHogst[c]);
        produktgrans(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c],
                     PoangVillkorProduktLagst[c]);
    }

    // 6. Enumeration order.
    f.ordning = enumerationOrder();

    // 7. Group-row selection: the group-level families always apply.
    selectGroupRows();

    // 8. Number groups that take part.
    f.ovrigt = brytare.otherRules;
    for (int g = 1; g <= 20; ++g) {
        const bool krav = OvrigaGruppKrav[g] == 1;
        const bool taBort = OvrigaGruppTaBort[g] == 1;
        if (!krav && !taBort)
            continue;
        if (!(OvrigaGruppHogst[g] < 7 || OvrigaGruppLagst[g] > 0))
            continue;
        uint64_t mask = 0;
        for (int n = 1; n <= 15; ++n)
            if (OvrigaGruppMedlem[n][g] == 1)
                mask |= uint64_t{0xF} << (4 * (n - 1));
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
        for (int m = 0; m <= 7; ++m)
            if (OvrigaForbjudetAntal[n][m] == 1)
                bitar |= static_cast<uint8_t>(1u << m);
        if (bitar) {
            f.forbjudetNr[f.antalForbjudnaNr] = static_cast<uint8_t>(n);
            f.forbjudetAntal[f.antalForbjudnaNr] = bitar;
            ++f.antalForbjudnaNr;
        }
    }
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
    int villkorNr[MaxVillkor];
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAnvand[c] != 1 || StartnrVillkorAktiv[c] != 1)
            continue;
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
        const uint8_t inomRackvidd = static_cast<uint8_t>((2u << rackvidd) - 1u);
        if ((forbjudna & inomRackvidd) == 0)
            continue;
        const int k = f.antalSn++;
        villkorNr[k] = c;
        for (int h = 0; h <= 7; ++h)
            if ((forbjudna >> h) & 1)
                f.snPlan0[h].satt(k);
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
    f.snFamilj = brytare.startNumbers && (f.antalSn > 0 || f.nagonGruppAktiv);

    // 10. Group bounds: the texts as integers, each kept as one byte.
    for (int g = 1; g <= 3; ++g) {
        f.gruppLagst[g] = static_cast<uint8_t>(lasHeltal(GruppvillkorGransText[2 * (g - 1)]));
        f.gruppHogst[g] = static_cast<uint8_t>(lasHeltal(GruppvillkorGransText[2 * (g - 1) + 1]));
    }

    // 11. Point conditions that take part.
    int summaNr[MaxVillkor];
    int produktNr[MaxVillkor];
    if (brytare.points) {
        for (int c = 1; c <= MaxVillkor; ++c) {
            // A Krav other than 1 (Krav) or 0 (Ta bort) removes nothing.
            if (PoangVillkorSummaAktiv[c] == 1 &&
                (PoangVillkorSummaKrav[c] == 1 || PoangVillkorSummaKrav[c] == 0)) {
                const int k = f.antalSumma++;
                summaNr[k] = c;
                f.summaLagst[k] = static_cast<int16_t>(std::clamp(PoangVillkorSummaLagst[c], -2000, 2000));
                f.summaHogst[k] = static_cast<int16_t>(std::clamp(PoangVillkorSummaHogst[c], -2000, 2000));
                f.summaKravMask[k] = PoangVillkorSummaKrav[c] == 1 ? -1 : 0;
            }
            if (PoangVillkorProduktAktiv[c] == 1 &&
                (PoangVillkorProduktKrav[c] == 1 || PoangVillkorProduktKrav[c] == 0)) {
                const int k = f.antalProdukt++;
                produktNr[k] = c;
                f.produktLagst[k] = PoangVillkorProduktLagst[c];
                f.produktHogst[k] = PoangVillkorProduktHogst[c];
                f.produktKravMask[k] = PoangVillkorProduktKrav[c] == 1 ? -1 : 0;
            }
        }
    }

    // Unused lanes of the last block: Krav over every possible value.
    f.summaBlock = (f.antalSumma + SummaBlock - 1) / SummaBlock;
    for (int k = f.antalSumma; k < f.summaBlock * SummaBlock; ++k) {
        f.summaLagst[k] = -2000;
        f.summaHogst[k] = 2000;
        f.summaKravMask[k] = -1;
    }
    f.produktBlock = (f.antalProdukt + ProduktBlock - 1) / ProduktBlock;
    for (int k = f.antalProdukt; k < f.produktBlock * ProduktBlock; ++k) {
        f.produktLagst[k] = -std::numeric_limits<double>::infinity();
        f.produktHogst[k] = std::numeric_limits<double>::infinity();
        f.produktKravMask[k] = -1;
    }

    // 12. Per-leg tables rearranged to positions.
    std::memset(f.summaPoang, 0, sizeof f.summaPoang);
    for (int t = 1; t <= 7; ++t) {
        const int L = f.ordning[t];
        for (int n = 1; n <= 15; ++n) {
            f.insatsFaktor[t][n] = faktor[L][n] == 0 ? 1.0 : static_cast<double>(faktor[L][n]);
            Villkorsmangd traff;
            for (int k = 0; k < f.antalSn; ++k)
                if (StartnrVillkorMarkering[L][n][villkorNr[k]] == 1)
                    traff.satt(k);
            f.snTraff[t][n] = traff;
            for (int k = 0; k < f.antalSumma; ++k)
                f.summaPoang[t][n][k] = PoangVillkorPoang[L][n][summaNr[k]];
            for (int k = 0; k < f.produktBlock * ProduktBlock; ++k) {
                const uint8_t p = k < f.antalProdukt ? PoangVillkorPoang[L][n][produktNr[k]] : 1;
                f.produktFaktor[t][n][k] = p == 0 ? 1.0 : static_cast<double>(p);
            }
        }
    }
    slappOverflodiga(f);
    return true;
}

// Lanes of conditions, tested side by side; the compiler maps them onto the
// machine's vector registers (or plain code where there are none).
using V8s = int16_t __attribute__((vector_size(16)));
using V2d = double __attribute__((vector_size(16)));
using V2l = int64_t __attribute__((vector_size(16)));

template <typename V, typename T>
inline V las(const T* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V, typename T>
inline void skriv(T* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <typename V>
inline bool nagonSatt(V v)
{
    uint64_t w[2];
    std::memcpy(w, &v, sizeof w);
    return (w[0] | w[1]) != 0;
}

enum class Radbesked { Godkand, Borttagen, Fel };

// Other start-number rules for one row, given the multiplicities of all seven legs.
inline Radbesked provaOvriga(const Forberedelse& f, uint64_t antal)
{
    if ((antal & 0xF) < 2)
        return Radbesked::Fel;  // the pinned legs do not hold start number 1
    antal -= 2;  // the pinned legs do not count
    for (int i = 0; i < f.antalForbjudnaNr; ++i) {
        const int m = static_cast<int>((antal >> (4 * (f.forbjudetNr[i] - 1))) & 0xF);
        if ((f.forbjudetAntal[i] >> m) & 1)
            return Radbesked::Borttagen;
    }
    for (int i = 0; i < f.antalNummergrupper; ++i) {
        const int n = nibbleSumma(antal & f.nummergruppMask[i]);
        const bool inom = f.nummergruppLagst[i] <= n && n <= f.nummergruppHogst[i];
        if ((f.nummergruppTaBort[i] && inom) || (f.nummergruppKrav[i] && !inom))
            return Radbesked::Borttagen;
    }
    if (f.likaMask) {
        uint32_t finns = 0;
        for (int n = 0; n < 15; ++n)
            finns |= 1u << ((antal >> (4 * n)) & 0xF);
        if (finns & f.likaMask)
            return Radbesked::Borttagen;
    }
    const int par = antalBitar(((antal >> 1) | (antal >> 2) | (antal >> 3)) & NibbleBit0);
    if (f.lika1 && par == 0)
        return Radbesked::Borttagen;
    if (f.nagonUdda) {
        const int u = nibbleSumma(antal & UddaNibbles);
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

struct Lista {
    uint8_t nr[16];
    int antal = 0;
    uint16_t mask = 0;
};

}  // namespace

std::array<int, 8> enumerationOrder()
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

RowEngineResult runRowEngine(const ConditionSwitches& brytare, const RowEnginePoll& poll)
{
    const bool bygg = ByggKuponger != 0;
    auto fp = std::make_unique<Forberedelse>();
    Forberedelse& f = *fp;
    if (!forbered(brytare, f))
        return misslyckat(RowEngineOutcome::Failed, 0);

    const bool sumFamilj = brytare.points && f.antalSumma > 0;
    const bool prodFamilj = brytare.points && f.antalProdukt > 0;
    const bool utdFamilj = f.utdelningLagstAktiv || f.utdelningHogstAktiv;
    const bool ovrFamilj = f.ovrigt;
    int testadeGrupper[3];
    int antalTestadeGrupper = 0;
    for (int g = 1; g <= 3; ++g)
        if (f.gruppAktiv[g])
            testadeGrupper[antalTestadeGrupper++] = g;
    const int summaLanes = f.summaBlock * SummaBlock;
    const int produktLanes = f.produktBlock * ProduktBlock;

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

    auto nivaer = std::make_unique<Niva[]>(7);
    Niva* niva = nivaer.get();
    std::memset(static_cast<void*>(&niva[0]), 0, sizeof(Niva));
    for (int j = 0; j <= 8; ++j)
        niva[0].snPlan[j] = f.snPlan0[j];
    niva[0].q = 1.0;
    for (int k = 0; k < MaxProdukt; ++k)
        niva[0].produkt[k] = 1.0;

    // The sum bounds less the sum of positions 1..6, clamped to what the
    // points of position 7 (0..255) can meet.
    alignas(32) int16_t summaLo[MaxSumma];
    alignas(32) int16_t summaHi[MaxSumma];

    auto uppdatera = [&](int t, int n) __attribute__((always_inline)) {
        const Niva& a = niva[t - 1];
        Niva& b = niva[t];
        if (f.snFamilj) {
            const Villkorsmangd& h = f.snTraff[t][n];
            for (int j = 0; j < 8; ++j)
                for (int w = 0; w < 2; ++w)
                    b.snPlan[j].w[w] = (a.snPlan[j].w[w] & ~h.w[w]) | (a.snPlan[j + 1].w[w] & h.w[w]);
        }
        if (sumFamilj) {
            const int16_t* p = f.summaPoang[t][n];
            for (int k = 0; k < summaLanes; k += 8)
                skriv(b.summa + k, las<V8s>(a.summa + k) + las<V8s>(p + k));
            if (t == 6) {
                const V8s minus1 = V8s{} - 1;
                const V8s tak = V8s{} + 256;
                for (int k = 0; k < summaLanes; k += 8) {
                    const V8s s6 = las<V8s>(b.summa + k);
                    V8s lo = las<V8s>(f.summaLagst + k) - s6;
                    V8s hi = las<V8s>(f.summaHogst + k) - s6;
                    lo = lo < minus1 ? minus1 : lo;
                    lo = lo > tak ? tak : lo;
                    hi = hi < minus1 ? minus1 : hi;
                    hi = hi > tak ? tak : hi;
                    skriv(summaLo + k, lo);
                    skriv(summaHi + k, hi);
                }
            }
        }
        if (prodFamilj) {
            const double* p = f.produktFaktor[t][n];
            for (int k = 0; k < produktLanes; k += 2)
                skriv(b.produkt + k, las<V2d>(a.produkt + k) * las<V2d>(p + k));
        }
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
            if (g < 1 || g > 4)
                return misslyckat(RowEngineOutcome::Failed, godkanda);
            pos[t] = &listor[L][g];
            if (pos[t]->antal == 0)
                tom = true;
        }
        if (tom)
            continue;  // no row of the marks lies in this group row

        int idx[8] = {};
        for (int t = 1; t <= 6; ++t)
            uppdatera(t, pos[t]->nr[0]);

        for (;;) {
            // Position 7, the fastest, over the state of positions 1..6.
            const Niva& n6 = niva[6];
            const Lista& l7 = *pos[7];
            // The start-number test first for the whole position, without
            // a branch per row (its outcome follows no pattern a branch
            // predictor could learn); the other families then run row by
            // row over the rows it kept, in the same order as before.
            uint32_t kvar = (1u << l7.antal) - 1u;
            if (f.snFamilj) {
                kvar = 0;
                const uint64_t p0a = n6.snPlan[0].w[0], p0b = n6.snPlan[0].w[1];
                const uint64_t p1a = n6.snPlan[1].w[0], p1b = n6.snPlan[1].w[1];
                for (int j = 0; j < l7.antal; ++j) {
                    // Forbidden: the conditions not hit at position 7 by plane 0,
                    // the ones hit by plane 1.
                    const Villkorsmangd& h = f.snTraff[7][l7.nr[j]];
                    const uint64_t fa = (p0a & ~h.w[0]) | (p1a & h.w[0]);
                    const uint64_t fb = (p0b & ~h.w[1]) | (p1b & h.w[1]);
                    bool bort = ((fa & f.fristaende.w[0]) | (fb & f.fristaende.w[1])) != 0;
                    for (int i = 0; i < antalTestadeGrupper; ++i) {
                        const int g = testadeGrupper[i];
                        const int uppfyllda = antalBitar(~fa & f.medlem[g].w[0]) + antalBitar(~fb & f.medlem[g].w[1]);
                        bort = bort | (uppfyllda < f.gruppLagst[g]) | (uppfyllda > f.gruppHogst[g]);
                    }
                    kvar |= static_cast<uint32_t>(!bort) << j;
                }
            }
            for (; kvar; kvar &= kvar - 1) {
                const int n = l7.nr[std::countr_zero(kvar)];

                if (utdFamilj) {
                    const double q = n6.q * f.insatsFaktor[7][n];
                    if ((f.utdelningHogstAktiv && q < f.qmin) || (f.utdelningLagstAktiv && q > f.qmax))
                        continue;
                }

                if (sumFamilj) {
                    // Lane k fails when "inside" differs from Krav.
                    const int16_t* p = f.summaPoang[7][n];
                    V8s bort{};
                    for (int k = 0; k < summaLanes; k += 8) {
                        const V8s pv = las<V8s>(p + k);
                        const V8s inom = (las<V8s>(summaLo + k) <= pv) & (pv <= las<V8s>(summaHi + k));
                        bort |= inom ^ las<V8s>(f.summaKravMask + k);
                    }
                    if (nagonSatt(bort))
                        continue;
                }

                if (prodFamilj) {
                    const double* a = f.produktFaktor[7][n];
                    V2l bort{};
                    for (int k = 0; k < produktLanes; k += 2) {
                        const V2d v = las<V2d>(n6.produkt + k) * las<V2d>(a + k);
                        const V2l inom = (las<V2d>(f.produktLagst + k) <= v) & (v <= las<V2d>(f.produktHogst + k));
                        bort |= inom ^ las<V2l>(f.produktKravMask + k);
                    }
                    if (nagonSatt(bort))
                        continue;
                }

                if (ovrFamilj) {
                    const Radbesked b = provaOvriga(f, n6.antal + (uint64_t{1} << (4 * (n - 1))));
                    if (b == Radbesked::Fel)
                        return misslyckat(RowEngineOutcome::Failed, godkanda);
                    if (b == Radbesked::Borttagen)
                        continue;
                }

                if (godkanda % PollIntervall == 0 && poll && poll(RowEnginePhase::Enumeration, godkanda))
                    return misslyckat(RowEngineOutcome::Stopped, godkanda);
                if (godkanda >= MaxRader)
                    return misslyckat(RowEngineOutcome::Failed, godkanda);
                RadKoder[++godkanda] = n6.kod | n;
            }

            // Advance the odometer over positions 6 .. 1.
            int t = 6;
            while (t >= 1) {
                if (++idx[t] < pos[t]->antal)
                    break;
                idx[t] = 0;
                --t;
            }
            if (t < 1)
                break;
            for (int u = t; u <= 6; ++u)
                uppdatera(u, pos[u]->nr[idx[u]]);
        }
    }

    RaderGodkanda = godkanda;
    if (godkanda == 0) {
        ByggKuponger = 0;
        if (bygg) {
            // No coupon system may stay flagged from an earlier build.
            slappSystemet(false);
            return RowEngineResult{RowEngineOutcome::NoRows, 0, 0};
        }
    }
    if (ByggKuponger == 0)
        return RowEngineResult{RowEngineOutcome::Counted, godkanda, 0};
    return buildHorseCoupons(godkanda, f.ordning, poll);
}

}  // namespace sitrel
