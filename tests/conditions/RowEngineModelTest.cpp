// The engine against a plain reading of the conditions on many random small
// systems: every row of the marks tested on its own, condition by condition,
// its point products and payout product formed in doubles in the engine's
// order of the legs, without any pruning; then the seven merge stages with
// each entry compared against every later one, and the exchange order of the
// coupons. The accepted rows must come in the same order and the coupons must
// be the same, coupon by coupon.

#include "coupons/CouponFees.h"
#include "RowEngineFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

struct Model {
    const ConditionSwitches& b;
    std::array<int, 8> ordning{};

    // The start-number conditions that take part: used, active, and with a
    // forbidden count no greater than the number of legs they mark a
    // start number of. Found once per system.
    std::vector<int> deltar{};

    void findTakingConditions()
    {
        deltar.clear();
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (StartnrVillkorAnvand[c] != 1 || StartnrVillkorAktiv[c] != 1)
                continue;
            int reach = 0;
            for (int L = 1; L <= 7; ++L) {
                bool i = false;
                for (int n = 1; n <= 15; ++n)
                    i = i || (StartnrVillkorMarkering[L][n][c] == 1 && Rank[L][0][n] != 0);
                reach += i;
            }
            bool tar = false;
            for (int k = 0; k <= reach; ++k)
                tar = tar || StartnrVillkorForbjudet[k][c] == 1;
            if (tar)
                deltar.push_back(c);
        }
    }

    bool startNumbersPass(const EngineRow& r) const
    {
        int8_t forb[MaxVillkor + 1] = {};
        for (int c : deltar) {
            int hits = 0;
            for (int L = 1; L <= 7; ++L)
                hits += StartnrVillkorMarkering[L][r[L]][c] == 1;
            forb[c] = StartnrVillkorForbjudet[hits][c] == 1;
        }
        for (int c : deltar) {
            bool medlem = false;
            for (int g = 1; g <= 3; ++g)
                medlem = medlem || (GruppvillkorAktiv[g] && GruppvillkorMedlem[g][c]);
            if (!medlem && forb[c])
                return false;
        }
        for (int g = 1; g <= 3; ++g) {
            if (!GruppvillkorAktiv[g])
                continue;
            int f = 0;
            for (int c : deltar)
                f += GruppvillkorMedlem[g][c] && !forb[c];
            const int lo = std::stoi(GruppvillkorGransText[2 * g - 2]) & 0xFF;
            const int hi = std::stoi(GruppvillkorGransText[2 * g - 1]) & 0xFF;
            if (f < lo || f > hi)
                return false;
        }
        return true;
    }

    bool pointsPass(const EngineRow& r) const
    {
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (PoangVillkorSummaAktiv[c] == 1) {
                int s = 0;
                for (int t = 1; t <= 7; ++t)
                    s += PoangVillkorPoang[ordning[t]][r[ordning[t]]][c];
                const bool inom = PoangVillkorSummaLagst[c] <= s && s <= PoangVillkorSummaHogst[c];
                if ((PoangVillkorSummaKrav[c] == 1 && !inom) || (PoangVillkorSummaKrav[c] == 0 && inom))
                    return false;
            }
            if (PoangVillkorProduktAktiv[c] == 1) {
                double p = 1.0;
                for (int t = 1; t <= 7; ++t) {
                    const int v = PoangVillkorPoang[ordning[t]][r[ordning[t]]][c];
                    p *= v == 0 ? 1 : v;
                }
                const bool inom = PoangVillkorProduktLagst[c] <= p && p <= PoangVillkorProduktHogst[c];
                if ((PoangVillkorProduktKrav[c] == 1 && !inom) || (PoangVillkorProduktKrav[c] == 0 && inom))
                    return false;
            }
        }
        return true;
    }

    bool payoutPass(const EngineRow& r) const
    {
        if (!(b.payout && StreckFinns == 1))
            return true;
        const bool lagA = UtdelningLagst >= 1 && UtdelningLagst <= 100000000;
        const bool hogA = UtdelningHogst >= 1 && UtdelningHogst <= 99999999;
        double q = 1.0;
        for (int t = 1; t <= 7; ++t) {
            const int L = ordning[t];
            double fak = 0;
            if (L <= 5 && StreckProcent[L][r[L]] > 0) {
                double s = 0;
                for (int h = 1; h <= 15; ++h)
                    s += StreckProcent[L][h];
                fak = std::nearbyint(StreckProcent[L][r[L]] * 100.0 / s);  // ties to even
                if (fak == 0)
                    fak = 1;
            }
            q *= fak == 0 ? 1 : fak;
        }
        if (hogA && q < static_cast<double>(3.25e11L / UtdelningHogst))
            return false;
        if (lagA && q > static_cast<double>(3.25e11L / UtdelningLagst))
            return false;
        return true;
    }

    bool otherRulesPass(const EngineRow& r) const
    {
        int m[16] = {};
        for (int L = 1; L <= 5; ++L)
            ++m[r[L]];
        for (int n = 1; n <= 15; ++n)
            if (OvrigaForbjudetAntal[n][m[n]] == 1)
                return false;
        for (int g = 1; g <= 20; ++g) {
            bool medl = false;
            for (int n = 1; n <= 15; ++n)
                medl = medl || OvrigaGruppMedlem[n][g] == 1;
            const bool krav = OvrigaGruppKrav[g] == 1, tabort = OvrigaGruppTaBort[g] == 1;
            if (!medl || !(krav || tabort) || !(OvrigaGruppHogst[g] < 7 || OvrigaGruppLagst[g] > 0))
                continue;
            int cnt = 0;
            for (int L = 1; L <= 5; ++L)
                cnt += OvrigaGruppMedlem[r[L]][g] == 1;
            const bool inom = OvrigaGruppLagst[g] <= cnt && cnt <= OvrigaGruppHogst[g];
            if ((tabort && inom) || (krav && !inom))
                return false;
        }
        int par = 0, udda = 0, maxm = 0;
        for (int n = 1; n <= 15; ++n) {
            par += m[n] > 1;
            maxm = std::max(maxm, m[n]);
            if (n % 2 == 1)
                udda += m[n];
        }
        for (int k = 2; k <= 6; ++k)
            for (int n = 1; n <= 15; ++n)
                if (OvrigaLika[k] == 1 && m[n] == k)
                    return false;
        if (OvrigaLika[1] == 1 && maxm <= 1)
            return false;
        if (udda <= 5 && OvrigaUdda[udda] == 1)
            return false;
        for (int N = 1; N <= 3; ++N) {
            if (OvrigaPar[N] == 1 && par < N)
                return false;
            if (OvrigaPar[N] == 2 && par >= N)
                return false;
        }
        return true;
    }

    bool accepts(const EngineRow& r) const
    {
        if (b.startNumbers && !startNumbersPass(r))
            return false;
        if (b.points && !pointsPass(r))
            return false;
        if (!payoutPass(r))
            return false;
        if (b.otherRules && !otherRulesPass(r))
            return false;
        return true;
    }

    std::vector<int32_t> acceptedCodes()
    {
        ordning = enumerationOrder();
        findTakingConditions();
        std::vector<int32_t> ut;
        for (int i = 1; i <= GruppRadAntal; ++i) {
            bool vald = true;
            for (int p = 9; p <= 12; ++p)
                vald = vald && gruppRadPlan(p)[i] == 1;
            if (!vald)
                continue;
            std::vector<int> lista[8];
            for (int t = 1; t <= 7; ++t)
                for (int h = 1; h <= 15; ++h)
                    if (Rank[ordning[t]][0][h] == gruppRadPlan(ordning[t])[i])
                        lista[t].push_back(h);
            EngineRow r{};
            auto rek = [&](auto&& self, int t, int32_t kod) -> void {
                if (t > 7) {
                    if (accepts(r))
                        ut.push_back(kod);
                    return;
                }
                for (int h : lista[t]) {
                    r[ordning[t]] = h;
                    self(self, t + 1, kod * 16 + h);
                }
            };
            rek(rek, 1, 0);
        }
        return ut;
    }
};

struct ModelCoupon {
    std::array<int32_t, 8> m;
    int32_t rader;
};

// The plain merge of the codes, in sorted order: at each stage from position 7
// down to 1, each entry compared with every later one and joined with those
// equal in the six other positions; then the coupons ordered by descending
// rows, each exchanged with every later one that has more.
std::vector<ModelCoupon> modelMerge(std::vector<int32_t> koder, const std::array<int, 8>& ordning)
{
    std::sort(koder.begin(), koder.end());
    std::vector<std::array<int32_t, 8>> e;
    for (int32_t k : koder) {
        std::array<int32_t, 8> p{};
        for (int t = 1; t <= 7; ++t)
            p[t] = 1 << (((k >> (4 * (7 - t))) & 0xF) - 1);
        e.push_back(p);
    }
    for (int t = 7; t >= 1; --t) {
        std::vector<bool> bort(e.size(), false);
        for (size_t j = 0; j < e.size(); ++j) {
            if (bort[j])
                continue;
            for (size_t k = j + 1; k < e.size(); ++k) {
                if (bort[k])
                    continue;
                bool lika = true;
                for (int u = 1; u <= 7; ++u)
                    lika = lika && (u == t || e[j][u] == e[k][u]);
                if (lika) {
                    e[j][t] += e[k][t];
                    bort[k] = true;
                }
            }
        }
        std::vector<std::array<int32_t, 8>> kvar;
        for (size_t j = 0; j < e.size(); ++j)
            if (!bort[j])
                kvar.push_back(e[j]);
        e = kvar;
    }
    std::vector<ModelCoupon> k;
    for (auto& p : e) {
        ModelCoupon c{};
        c.rader = 1;
        for (int t = 1; t <= 7; ++t) {
            c.m[ordning[t]] = p[t];
            c.rader *= std::popcount(static_cast<uint32_t>(p[t]));
        }
        k.push_back(c);
    }
    for (size_t i = 0; i + 1 < k.size(); ++i)
        for (size_t j = i + 1; j < k.size(); ++j)
            if (k[j].rader > k[i].rader)
                std::swap(k[i], k[j]);
    return k;
}

// The prologue every random system starts with: one to mostHorses start
// numbers of each leg marked, in groups A..D or, with groupsPerLeg, in the
// groups up to one drawn for the leg; the frame counted; then each group row
// left out now and then (one in leaveOutOneIn) by one of the group-level
// families. The draws are taken in one fixed order, so a seed gives one system.
void markRandomLegs(std::mt19937& rng, int mostHorses, bool groupsPerLeg, int leaveOutOneIn)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    initialiseTables();
    for (int L = 1; L <= 5; ++L) {
        const int antal = u(1, mostHorses);
        std::vector<int> nr(15);
        for (int i = 0; i < 15; ++i)
            nr[i] = i + 1;
        std::shuffle(nr.begin(), nr.end(), rng);
        const int grupper = groupsPerLeg ? u(1, 4) : 4;
        for (int i = 0; i < antal; ++i)
            markStartNumber(L, nr[i], u(1, grupper));
    }
    countFrame();
    for (int i = 1; i <= GruppRadAntal; ++i)
        if (u(0, leaveOutOneIn - 1) == 0)
            gruppRadPlan(10 + u(0, 2))[i] = 0;
}

void randomSystem(std::mt19937& rng)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    markRandomLegs(rng, 5, false, 10);
    for (int c = 1; c <= 6; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = u(0, 3) == 0;
        if (u(0, 5) == 0)
            StartnrVillkorMarkering[6][1][c] = 1;
        for (int k = 0; k <= 7; ++k)
            StartnrVillkorForbjudet[k][c] = u(0, 3) == 0;
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorAktiv[c] = u(0, 4) != 0;
        for (int g = 1; g <= 3; ++g)
            GruppvillkorMedlem[g][c] = u(0, 2) == 0;
    }
    for (int g = 1; g <= 3; ++g) {
        GruppvillkorAktiv[g] = u(0, 2) == 0;
        GruppvillkorGransText[2 * g - 2] = std::to_string(u(0, 2));
        GruppvillkorGransText[2 * g - 1] = std::to_string(u(1, 4));
    }
    for (int c = 1; c <= 3; ++c) {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(L <= 5 ? u(0, 100) : 0);
        PoangVillkorSummaAktiv[c] = u(0, 1);
        PoangVillkorSummaKrav[c] = u(0, 1);
        PoangVillkorSummaLagst[c] = u(0, 250);
        PoangVillkorSummaHogst[c] = PoangVillkorSummaLagst[c] + u(0, 250);
        PoangVillkorProduktAktiv[c] = u(0, 1);
        PoangVillkorProduktKrav[c] = u(0, 1);
        PoangVillkorProduktLagstTal[c] = u(1, 999);
        PoangVillkorProduktLagstNollor[c] = 3 * u(0, 2);
        PoangVillkorProduktHogstTal[c] = u(1, 999);
        PoangVillkorProduktHogstNollor[c] = 3 * u(1, 3);
    }
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = u(0, 3) == 0 ? 0 : u(1, 40);
    UtdelningLagst = u(0, 1) ? u(1, 5000) : 0;
    UtdelningHogst = u(0, 1) ? u(1000, 10000000) : 100000000;
    for (int n = 1; n <= 15; ++n)
        for (int m = 0; m <= 5; ++m)
            OvrigaForbjudetAntal[n][m] = u(0, 40) == 0;
    for (int g = 1; g <= 3; ++g) {
        for (int n = 1; n <= 15; ++n)
            OvrigaGruppMedlem[n][g] = u(0, 3) == 0;
        OvrigaGruppKrav[g] = u(0, 3) == 0;
        OvrigaGruppTaBort[g] = !OvrigaGruppKrav[g] && u(0, 3) == 0;
        OvrigaGruppLagst[g] = static_cast<uint8_t>(u(0, 2));
        OvrigaGruppHogst[g] = static_cast<uint8_t>(u(1, 7));
    }
    for (int k = 1; k <= 6; ++k)
        OvrigaLika[k] = u(0, 8) == 0;
    for (int k = 0; k <= 5; ++k)
        OvrigaUdda[k] = u(0, 8) == 0;
    for (int N = 1; N <= 3; ++N)
        OvrigaPar[N] = u(0, 6) == 0 ? u(1, 2) : 0;
}

TEST(RowEngineModel, RandomSystemsGiveTheSameRowsAndCoupons)
{
    std::mt19937 rng(20240601);
    int medRader = 0;
    int medFleraKuponger = 0;
    for (int prov = 0; prov < 300; ++prov) {
        SCOPED_TRACE(prov);
        randomSystem(rng);
        const ConditionSwitches b{rng() % 2 == 0, rng() % 2 == 0, rng() % 3 == 0, rng() % 3 == 0};
        const auto r = buildRows(b);

        // The plain reading needs the product doubles the engine has just written.
        Model model{b};
        const std::vector<int32_t> vantat = model.acceptedCodes();
        ASSERT_EQ(r.accepted, static_cast<int32_t>(vantat.size()));
        if (vantat.empty()) {
            EXPECT_EQ(r.outcome, RowEngineOutcome::NoRows);
            continue;
        }
        ++medRader;
        // RadKoder now holds the sorted codes.
        std::vector<int32_t> sorterat = vantat;
        std::sort(sorterat.begin(), sorterat.end());
        ASSERT_TRUE(std::equal(sorterat.begin(), sorterat.end(), RadKoder + 1));

        ASSERT_EQ(r.outcome, RowEngineOutcome::Built);
        const auto kuponger = modelMerge(vantat, model.ordning);
        ASSERT_EQ(AntalKuponger, static_cast<int32_t>(kuponger.size()));
        medFleraKuponger += kuponger.size() > 1;
        for (int32_t c = 1; c <= AntalKuponger; ++c) {
            for (int L = 1; L <= 7; ++L)
                ASSERT_EQ(RadTabell[L][c], kuponger[c - 1].m[L]) << "coupon " << c << " leg " << L;
            ASSERT_EQ(RaderPerKupong[c], kuponger[c - 1].rader);
        }

        // Count mode keeps the order of acceptance.
        countRows(b);
        ASSERT_TRUE(std::equal(vantat.begin(), vantat.end(), RadKoder + 1));
    }
    // The random systems must exercise the merge, not only empty results.
    EXPECT_GT(medRader, 100);
    EXPECT_GT(medFleraKuponger, 50);
}

// What a build leaves beside the coupons, read from the plain coupons: rows
// per horse, percent per horse (half to even), the fee, the total and the
// kept flags.
void compareBookkeeping(const std::vector<ModelCoupon>& kuponger, int32_t rader)
{
    int64_t perHast[8][16] = {};
    int64_t avgift = 0;
    for (const ModelCoupon& k : kuponger) {
        for (int L = 1; L <= 7; ++L)
            for (int h = 1; h <= 15; ++h)
                if (k.m[L] & (1 << (h - 1)))
                    perHast[L][h] += k.rader / std::popcount(static_cast<uint32_t>(k.m[L]));
        avgift += kupongavgiftForRader(k.rader);
    }
    for (int L = 1; L <= 7; ++L) {
        int64_t summa = 0;
        for (int h = 1; h <= 15; ++h)
            summa += perHast[L][h];
        for (int h = 1; h <= 15; ++h) {
            ASSERT_EQ(RaderPerHast[L][h], perHast[L][h]) << "leg " << L << " horse " << h;
            const double procent = std::nearbyint(static_cast<double>(perHast[L][h]) * 100.0 / summa);
            ASSERT_EQ(ProcentPerHast[L][h], static_cast<int32_t>(procent)) << "leg " << L << " horse " << h;
        }
    }
    EXPECT_EQ(Kupongavgift, static_cast<double>(avgift));
    EXPECT_EQ(Totalpris, static_cast<double>(rader + avgift));
    EXPECT_EQ(RaderISystemet, rader);
    EXPECT_EQ(KupongsystemFinns, 1);
    EXPECT_EQ(ProcentPerHastGiltig, 1);
    EXPECT_EQ(AntalValdaKuponger, static_cast<int32_t>(kuponger.size()));
    for (size_t c = 1; c <= kuponger.size(); ++c) {
        ASSERT_EQ(KupongMed[c], 1);
        ASSERT_EQ(ValdaKuponger[c], static_cast<int32_t>(c));
    }
}

// The payout of row r as the plain reading computes it (constant / Q).
double payoutOfRow(const EngineRow& r, const std::array<int, 8>& ordning)
{
    double q = 1.0;
    for (int t = 1; t <= 7; ++t) {
        const int L = ordning[t];
        if (L > 5 || StreckProcent[L][r[L]] <= 0)
            continue;
        double s = 0;
        for (int h = 1; h <= 15; ++h)
            s += StreckProcent[L][h];
        const double fak = std::nearbyint(StreckProcent[L][r[L]] * 100.0 / s);
        q *= fak == 0 ? 1 : fak;
    }
    return static_cast<double>(3.25e11L / q);
}

// A wider draw than randomSystem: conditions at any index of the tables,
// legs 6 and 7 marked and scored, bounds at and beyond the ends of their
// ranges, every number group and rule, and payout bounds set on the payout
// of a row of the system (so that the row lies exactly on the bound) or at
// the ends of the bounds' valid ranges.
void randomWideSystem(std::mt19937& rng)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    markRandomLegs(rng, 6, true, 8);

    // Start-number conditions at random places of 1..100, some with marks
    // on every start number of a leg or on none, some members of groups.
    const int snCount = u(0, 6);
    for (int i = 0; i < snCount; ++i) {
        const int c = u(1, MaxVillkor);
        const int tathet = u(0, 4);
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = tathet == 4 ? 1 : u(0, 3) < tathet;
        if (u(0, 3) == 0)
            StartnrVillkorMarkering[6][1][c] = StartnrVillkorMarkering[7][1][c] = 1;
        for (int k = 0; k <= 7; ++k)
            StartnrVillkorForbjudet[k][c] = u(0, 6) == 0;
        StartnrVillkorAnvand[c] = u(0, 9) != 0;
        StartnrVillkorAktiv[c] = u(0, 5) != 0;
        for (int g = 1; g <= 3; ++g)
            GruppvillkorMedlem[g][c] = u(0, 3) == 0;
    }
    for (int g = 1; g <= 3; ++g) {
        GruppvillkorAktiv[g] = u(0, 2) == 0;
        const int lo = u(0, 3) == 0 ? 0 : u(0, 4);
        GruppvillkorGransText[2 * g - 2] = std::to_string(lo);
        GruppvillkorGransText[2 * g - 1] = std::to_string(u(0, 3) == 0 ? 100 : lo + u(-1, 3));
    }

    // Point conditions: sums and products that can and cannot remove.
    const int antalPv = u(0, 8);
    for (int i = 0; i < antalPv; ++i) {
        const int c = u(1, MaxVillkor);
        const int hogsta = u(0, 3) == 0 ? 255 : u(0, 100);
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(L <= 5 || u(0, 5) == 0 ? u(0, hogsta) : 0);
        PoangVillkorSummaAktiv[c] = u(0, 2) != 0;
        PoangVillkorSummaKrav[c] = u(0, 6) == 0 ? 2 : u(0, 1);
        switch (u(0, 3)) {
        case 0:  // the start values: every row inside
            PoangVillkorSummaLagst[c] = 0;
            PoangVillkorSummaHogst[c] = 500;
            break;
        case 1:  // far beyond any sum
            PoangVillkorSummaLagst[c] = u(0, 1) ? -2147483647 - 1 : u(-3000, 0);
            PoangVillkorSummaHogst[c] = u(0, 1) ? 2147483647 : u(1785, 5000);
            break;
        default:
            PoangVillkorSummaLagst[c] = u(0, 300);
            PoangVillkorSummaHogst[c] = PoangVillkorSummaLagst[c] + u(-5, 250);
        }
        PoangVillkorProduktAktiv[c] = u(0, 2) != 0;
        PoangVillkorProduktKrav[c] = u(0, 6) == 0 ? 3 : u(0, 1);
        PoangVillkorProduktLagstTal[c] = u(0, 3) == 0 ? 1 : u(0, 999);
        PoangVillkorProduktLagstNollor[c] = 3 * u(0, 2);
        PoangVillkorProduktHogstTal[c] = u(0, 3) == 0 ? 100 : u(1, 99999);
        PoangVillkorProduktHogstNollor[c] = u(0, 9) == 0 ? 7 : 3 * u(0, 4);
    }

    StreckFinns = u(0, 5) != 0;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = u(0, 3) == 0 ? 0 : u(1, 60);

    for (int n = 1; n <= 15; ++n)
        for (int m = 0; m <= 7; ++m)
            OvrigaForbjudetAntal[n][m] = u(0, 80) == 0;
    for (int g = 1; g <= 20; ++g) {
        if (u(0, 5) != 0)
            continue;
        for (int n = 1; n <= 15; ++n)
            OvrigaGruppMedlem[n][g] = u(0, 2) == 0;
        OvrigaGruppKrav[g] = u(0, 2) == 0;
        OvrigaGruppTaBort[g] = u(0, 3) == 0;
        OvrigaGruppLagst[g] = static_cast<uint8_t>(u(0, 3) == 0 ? 0 : u(0, 6));
        OvrigaGruppHogst[g] = static_cast<uint8_t>(u(0, 3) == 0 ? 5 : u(0, 7));
    }
    for (int k = 1; k <= 6; ++k)
        OvrigaLika[k] = u(0, 20) == 0;
    for (int k = 0; k <= 7; ++k)
        OvrigaUdda[k] = u(0, 20) == 0;
    for (int N = 1; N <= 3; ++N)
        OvrigaPar[N] = u(0, 6) == 0 ? u(1, 2) : 0;

    // Payout bounds: on a row's own payout (rounded either way), at the
    // ends of the valid ranges, or off.
    const auto ordning = enumerationOrder();
    const auto rader = everyRow();
    auto boundOn = [&]() -> int32_t {
        switch (u(0, 4)) {
        case 0:
            return u(0, 1) ? 0 : 1;
        case 1:
            return u(99999998, 100000001);
        default: {
            const double p = payoutOfRow(rader[u(0, static_cast<int>(rader.size()) - 1)], ordning);
            const double b = u(0, 1) ? std::floor(p) : std::ceil(p);
            return b > 2147483647.0 ? 2147483647 : static_cast<int32_t>(b);
        }
        }
    };
    UtdelningLagst = u(0, 2) == 0 ? 0 : boundOn();
    UtdelningHogst = u(0, 2) == 0 ? 100000000 : boundOn();
}

// One system through the engine in build and count mode against the plain
// reading: rows in the order of acceptance, sorted codes, coupons coupon by
// coupon and the bookkeeping. Returns the number of plain coupons (-1: no rows).
int compareSystem(const ConditionSwitches& b)
{
    const auto r = buildRows(b);
    Model model{b};
    const std::vector<int32_t> vantat = model.acceptedCodes();
    EXPECT_EQ(r.accepted, static_cast<int32_t>(vantat.size()));
    if (r.accepted != static_cast<int32_t>(vantat.size()))
        return -1;
    if (vantat.empty()) {
        EXPECT_EQ(r.outcome, RowEngineOutcome::NoRows);
        EXPECT_EQ(KupongsystemFinns, 0);
    } else {
        std::vector<int32_t> sorterat = vantat;
        std::sort(sorterat.begin(), sorterat.end());
        EXPECT_TRUE(std::equal(sorterat.begin(), sorterat.end(), RadKoder + 1));
    }
    const auto kuponger = modelMerge(vantat, model.ordning);
    if (!vantat.empty()) {
        const int32_t n = static_cast<int32_t>(kuponger.size());
        EXPECT_EQ(r.coupons, n);
        if (n > MaxKuponger) {
            EXPECT_EQ(r.outcome, RowEngineOutcome::TooManyCoupons);
            EXPECT_EQ(KupongsystemFinns, 0);
            EXPECT_EQ(RaderISystemet, 0);
        } else {
            EXPECT_EQ(r.outcome, RowEngineOutcome::Built);
            EXPECT_EQ(AntalKuponger, n);
            for (int32_t c = 1; c <= std::min(n, AntalKuponger); ++c) {
                for (int L = 1; L <= 7; ++L)
                    EXPECT_EQ(RadTabell[L][c], kuponger[c - 1].m[L]) << "coupon " << c << " leg " << L;
                EXPECT_EQ(RaderPerKupong[c], kuponger[c - 1].rader) << "coupon " << c;
            }
            compareBookkeeping(kuponger, r.accepted);
        }
    }
    // Count mode: the same rows in the order of acceptance, no system touched.
    KupongsystemFinns = 1;
    const auto rr = countRows(b);
    EXPECT_EQ(rr.outcome, RowEngineOutcome::Counted);
    EXPECT_EQ(RaderGodkanda, static_cast<int32_t>(vantat.size()));
    EXPECT_TRUE(std::equal(vantat.begin(), vantat.end(), RadKoder + 1));
    EXPECT_EQ(KupongsystemFinns, 1);
    return vantat.empty() ? -1 : static_cast<int>(kuponger.size());
}

// The two builds of the enumeration: the one this machine runs (with the
// population-count instruction where it has one) and the one for machines
// without it, whose own bit count decides the group conditions' counts.
enum class EngineBuild { AsRun, WithoutPopcount };

void PrintTo(EngineBuild b, std::ostream* os) { *os << (b == EngineBuild::AsRun ? "AsRun" : "WithoutPopcount"); }

class RowEngineBuilds : public ::testing::TestWithParam<EngineBuild> {
protected:
    void SetUp() override { engineWithoutPopcount = GetParam() == EngineBuild::WithoutPopcount; }
    void TearDown() override { engineWithoutPopcount = false; }
};

INSTANTIATE_TEST_SUITE_P(RowEngineModel, RowEngineBuilds,
                         ::testing::Values(EngineBuild::AsRun, EngineBuild::WithoutPopcount),
                         [](const ::testing::TestParamInfo<EngineBuild>& i) {
                             return ::testing::PrintToString(i.param);
                         });

TEST_P(RowEngineBuilds, WideRandomSystemsInBothModes)
{
    std::mt19937 rng(777001);
    int medRader = 0, fleraKuponger = 0, tommaFamiljer = 0;
    for (int prov = 0; prov < 600; ++prov) {
        SCOPED_TRACE(prov);
        randomWideSystem(rng);
        // Every family on in a third of the draws.
        const bool alla = rng() % 3 == 0;
        const ConditionSwitches b{alla || rng() % 2 == 0, alla || rng() % 2 == 0, alla || rng() % 2 == 0,
                                  alla || rng() % 2 == 0};
        const int n = compareSystem(b);
        if (::testing::Test::HasFailure())
            return;
        medRader += n > 0;
        fleraKuponger += n > 1;
        tommaFamiljer += n < 0;
    }
    // Enough of each kind of result (rows, several coupons, none) to mean something.
    EXPECT_GT(medRader, 120) << fleraKuponger << " " << tommaFamiljer;
    EXPECT_GT(fleraKuponger, 80);
    EXPECT_GT(tommaFamiljer, 10);
}

// The build for machines without a population-count instruction, which this
// machine may not run otherwise, against the plain reading as well.
TEST(RowEngineModel, WideRandomSystemsOnAMachineWithoutPopcount)
{
    engineWithoutPopcount = true;
    struct Back {
        ~Back() { engineWithoutPopcount = false; }
    } back;
    std::mt19937 rng(777002);
    int medRader = 0;
    for (int prov = 0; prov < 300; ++prov) {
        SCOPED_TRACE(prov);
        randomWideSystem(rng);
        const ConditionSwitches b{true, rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0};
        const int n = compareSystem(b);
        if (::testing::Test::HasFailure())
            return;
        medRader += n > 0;
    }
    EXPECT_GT(medRader, 60);
}

// The point conditions of a system redrawn with their bounds anywhere in
// what its rows reach, each bound taken from the sums and products of the
// system's own rows: at or beside the least or the greatest, on the value of
// some row (a window of one value), between two rows' values (narrow or
// wide, now and then the wrong way round), or beyond every row. Points are
// small (0..10), middling (0..100) or large (200..255, the pinned legs scored
// too, so that products pass 2^53 and round). A product bound is mostly a
// double set straight (a count of zeros the editor does not offer leaves it
// as it is): a row's product as the engine forms it, the next double above
// or below it, or the product of the same factors taken leg by leg, which
// may round differently; otherwise a whole number with zeros, rounded either
// way. Returns whether some product of the system passes 2^53.
bool drawPointBoundsAnywhere(std::mt19937& rng)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 0;
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = 0;
    }
    const auto ordning = enumerationOrder();
    const auto rader = everyRow();
    bool avrundade = false;
    // Now and then many conditions, most of which let most rows through: a
    // Krav that cuts the tails or a Ta bort of one value.
    const bool manga = u(0, 3) == 0;
    const int antal = manga ? u(9, 40) : u(1, 4);
    for (int i = 0; i < antal; ++i) {
        const int c = u(1, MaxVillkor);
        const int storlek = u(0, 2);
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n) {
                const bool fast = L >= 6;  // the pinned legs hold start number 1
                int p = storlek == 0 ? u(0, 10) : storlek == 1 ? u(0, 100) : u(200, 255);
                if (fast && storlek < 2 && u(0, 3) != 0)
                    p = 0;
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(p);
            }
        std::vector<double> summor, produkter, benvis;
        for (const EngineRow& r : rader) {
            double s = 0, p = 1.0, q = 1.0;
            for (int t = 1; t <= 7; ++t) {
                const int v = PoangVillkorPoang[ordning[t]][r[ordning[t]]][c];
                s += v;
                p *= v == 0 ? 1 : v;
            }
            for (int L = 1; L <= 7; ++L)
                q *= std::max<int>(PoangVillkorPoang[L][r[L]][c], 1);
            summor.push_back(s);
            produkter.push_back(p);
            benvis.push_back(q);
            avrundade = avrundade || p > 9007199254740992.0;
        }
        std::sort(summor.begin(), summor.end());
        std::sort(produkter.begin(), produkter.end());
        auto any = [&](const std::vector<double>& v) {
            return v[static_cast<size_t>(u(0, static_cast<int>(v.size()) - 1))];
        };
        // A bound of the values v; `steg` moves it beside a value.
        auto bound = [&](const std::vector<double>& v, const std::function<double(double, int)>& steg) {
            switch (u(0, 6)) {
            case 0:
                return steg(v.front(), u(-1, 1));
            case 1:
                return steg(v.back(), u(-1, 1));
            case 2:
                return steg(v.front(), -u(2, 50));
            case 3:
                return steg(v.back(), u(2, 50));
            default:
                return steg(any(v), u(-2, 2));
            }
        };
        // A window: a narrow one from a bound, or two bounds, in order but
        // for one draw in ten; among many conditions, tails or one value.
        auto window = [&](const std::vector<double>& v, const std::function<double(double, int)>& steg, int32_t krav) {
            if (manga) {  // tails of up to a twentieth each
                const int tjugondel = static_cast<int>(v.size()) / 20;
                if (krav == 1)
                    return std::pair{v[static_cast<size_t>(u(0, tjugondel))],
                                     v[v.size() - 1 - static_cast<size_t>(u(0, tjugondel))]};
                const double x = any(v);
                return std::pair{x, x};
            }
            const double lo = bound(v, steg);
            double hi = u(0, 2) == 0 ? steg(lo, u(0, 2)) : bound(v, steg);
            if (hi < lo && u(0, 9) != 0)
                return std::pair{hi, lo};
            return std::pair{lo, hi};
        };
        auto plus = [](double x, int d) { return x + d; };
        auto ulp = [&](double x, int d) {
            for (; d > 0; --d)
                x = std::nextafter(x, HUGE_VAL);
            for (; d < 0; ++d)
                x = std::nextafter(x, -HUGE_VAL);
            return x;
        };

        PoangVillkorSummaAktiv[c] = u(0, 5) != 0;
        PoangVillkorSummaKrav[c] = u(0, 9) == 0 ? 2 : u(0, manga ? 3 : 1) == 1;
        const auto [slo, shi] = window(summor, plus, PoangVillkorSummaKrav[c]);
        PoangVillkorSummaLagst[c] = static_cast<int32_t>(slo);
        PoangVillkorSummaHogst[c] = static_cast<int32_t>(shi);

        PoangVillkorProduktAktiv[c] = u(0, 5) != 0;
        PoangVillkorProduktKrav[c] = u(0, 9) == 0 ? 2 : u(0, manga ? 3 : 1) == 1;
        auto [plo, phi] = window(produkter, ulp, PoangVillkorProduktKrav[c]);
        if (avrundade && u(0, 1) == 0) {  // where rounding decides: one double at or beside a row's product
            plo = phi = ulp(any(produkter), u(-1, 1));
        }
        if (u(0, 4) == 0)
            plo = ulp(any(benvis), u(-1, 1));
        if (u(0, 4) == 0)
            phi = ulp(any(benvis), u(-1, 1));
        auto set = [&](double v, int32_t& tal, int32_t& nollor, double& dubbel) {
            if (u(0, 3) != 0) {
                nollor = 7;
                dubbel = v;
                return;
            }
            for (const int z : {0, 3, 6, 9, 12}) {
                const double skala = std::pow(10.0, z);
                if (std::fabs(v) / skala < 2e9 && (z != 3 || std::fabs(v) < 2e9)) {
                    tal = static_cast<int32_t>(u(0, 1) ? std::floor(v / skala) : std::ceil(v / skala));
                    nollor = z;
                    return;
                }
            }
            tal = 2000000000;
            nollor = 12;
        };
        set(plo, PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c], PoangVillkorProduktLagst[c]);
        set(phi, PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c], PoangVillkorProduktHogst[c]);
    }
    return avrundade;
}

// Point conditions with their bounds anywhere, over the systems of
// randomWideSystem with their other families, in both modes.
TEST(RowEngineModel, PointBoundsAnywhereInBothModes)
{
    std::mt19937 rng(5252);
    int medRader = 0, fleraKuponger = 0, avrundadeMedRader = 0;
    for (int prov = 0; prov < 800; ++prov) {
        SCOPED_TRACE(prov);
        randomWideSystem(rng);
        const bool avrundade = drawPointBoundsAnywhere(rng);
        const bool alla = rng() % 4 == 0;
        const ConditionSwitches b{alla || rng() % 3 == 0, true, alla || rng() % 3 == 0, alla || rng() % 3 == 0};
        const int n = compareSystem(b);
        if (::testing::Test::HasFailure())
            return;
        medRader += n > 0;
        fleraKuponger += n > 1;
        avrundadeMedRader += avrundade && n > 0;
    }
    // Enough draws with rows, with several coupons, and with rows whose
    // products round.
    EXPECT_GT(medRader, 120) << fleraKuponger << " " << avrundadeMedRader;
    EXPECT_GT(fleraKuponger, 90);
    EXPECT_GT(avrundadeMedRader, 60);
}

// The legs whose marked start numbers condition c marks some of.
int reachOf(int c)
{
    int reach = 0;
    for (int L = 1; L <= 7; ++L) {
        bool i = false;
        for (int n = 1; n <= 15; ++n)
            i = i || (StartnrVillkorMarkering[L][n][c] == 1 && Rank[L][0][n] != 0);
        reach += i;
    }
    return reach;
}

int hitsOf(int c, const EngineRow& r)
{
    int h = 0;
    for (int L = 1; L <= 7; ++L)
        h += StartnrVillkorMarkering[L][r[L]][c] == 1;
    return h;
}

// The start-number family at its limits: 65 to 100 conditions that take
// part, at any places of the table, their forbidden counts set around the
// hits of a reference row of the system ("at most", "at least", "not one
// more" and the like, most with a little room beyond the reference's
// count), so that the rows around it stand at the edge of a forbidden count
// of many conditions at once, and the reference row passes them all. How
// many conditions mark the leg the engine walks last varies from draw to
// draw: from a few at the edge of a row at once to dozens. Some conditions
// belong to the three groups, whose bounds lie on or near the reference
// row's count of fulfilled members.
void randomManyConditionsSystem(std::mt19937& rng)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    markRandomLegs(rng, 5, true, 16);

    const int sista = enumerationOrder()[7];
    const auto rader = everyRow();
    const EngineRow referens = rader[static_cast<std::size_t>(u(0, static_cast<int>(rader.size()) - 1))];

    std::vector<int> villkor(MaxVillkor);
    for (int c = 1; c <= MaxVillkor; ++c)
        villkor[static_cast<std::size_t>(c - 1)] = c;
    std::shuffle(villkor.begin(), villkor.end(), rng);
    villkor.resize(static_cast<std::size_t>(u(0, 2) == 0 ? MaxVillkor : u(65, MaxVillkor)));
    const int tathet = u(1, 3);  // quarters of a leg's start numbers marked
    const int sistaAndel =
        std::array{1, 3, 8, 20}[static_cast<std::size_t>(u(0, 3))];  // of 20: conditions marking the last leg
    const int gruppAndel = std::array{0, 4, 12}[static_cast<std::size_t>(u(0, 2))];  // of 20: conditions in groups
    const int tata = std::array{0, 1, 3}[static_cast<std::size_t>(u(0, 2))];  // of 20: conditions allowing no more
    for (int c : villkor) {
        for (int L = 1; L <= 5; ++L) {
            const bool marker = L != sista || u(0, 19) < sistaAndel;
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = marker && (L == sista ? u(0, 2) == 0 : u(0, 3) < tathet);
        }
        StartnrVillkorMarkering[6][1][c] = u(0, 5) == 0;
        StartnrVillkorMarkering[7][1][c] = u(0, 5) == 0;
        if (reachOf(c) == 0)
            StartnrVillkorMarkering[6][1][c] = 1;
        const int reach = reachOf(c);
        const int h = hitsOf(c, referens);
        const int slack = u(0, 19) < tata ? 0 : u(1, 3);  // counts beyond the reference's that stay allowed
        auto forbid = [c](int from, int to) {
            for (int k = std::max(from, 0); k <= std::min(to, 7); ++k)
                StartnrVillkorForbjudet[k][c] = 1;
        };
        switch (u(0, 4)) {
        case 0:  // at most h + slack
            forbid(h + 1 + slack, 7);
            break;
        case 1:  // at least h - slack
            forbid(0, h - 1 - slack);
            break;
        case 2:  // not one more than that
            forbid(h + 1 + slack, h + 1 + slack);
            break;
        case 3:  // neither one less nor one more
            forbid(h - 1 - slack, h - 1 - slack);
            forbid(h + 1 + slack, h + 1 + slack);
            break;
        default:  // any counts outside the slack
            for (int k = 0; k <= 7; ++k)
                StartnrVillkorForbjudet[k][c] = (k < h - slack || k > h + slack) && u(0, 3) == 0;
        }
        // Every drawn condition takes part: when no forbidden count was
        // drawn within its reach, one there beside the reference's count.
        bool tar = false;
        for (int k = 0; k <= reach; ++k)
            tar = tar || StartnrVillkorForbjudet[k][c] == 1;
        if (!tar)
            StartnrVillkorForbjudet[h < reach ? std::min(h + 1 + slack, reach) : std::max(h - 1 - slack, 0)][c] = 1;
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorAktiv[c] = 1;
        if (u(0, 19) < gruppAndel)
            for (int g = 1; g <= 3; ++g)
                GruppvillkorMedlem[g][c] = u(0, 1);
    }
    for (int g = 1; g <= 3; ++g) {
        GruppvillkorAktiv[g] = gruppAndel > 0 && u(0, 1) == 0;
        int f = 0;  // the reference row's fulfilled members
        for (int c : villkor)
            f += GruppvillkorMedlem[g][c] == 1 && StartnrVillkorForbjudet[hitsOf(c, referens)][c] == 0;
        GruppvillkorGransText[2 * g - 2] = std::to_string(std::max(0, f - u(0, 2)));
        GruppvillkorGransText[2 * g - 1] = std::to_string(u(0, 5) == 0 ? 100 : f + u(0, 2));
    }
}

// Run through both builds: 65 to 100 conditions fill both words of the
// condition sets, so a group's count of fulfilled members reaches past 4 and
// into the high half and the top byte of each word.
TEST_P(RowEngineBuilds, HundredStartNumberConditionsAtTheirEdgesInBothModes)
{
    std::mt19937 rng(65100);
    int medRader = 0, fleraKuponger = 0;
    for (int prov = 0; prov < 300; ++prov) {
        SCOPED_TRACE(prov);
        randomManyConditionsSystem(rng);
        const ConditionSwitches b{true, rng() % 4 == 0, rng() % 4 == 0, rng() % 4 == 0};
        Model taking{b};
        taking.findTakingConditions();
        ASSERT_GT(taking.deltar.size(), 64u);
        const int n = compareSystem(b);
        if (::testing::Test::HasFailure())
            return;
        medRader += n > 0;
        fleraKuponger += n > 1;
    }
    // Most draws keep rows (the reference row passes every condition), and
    // some make several coupons.
    EXPECT_GT(medRader, 250) << fleraKuponger;
    EXPECT_GT(fleraKuponger, 10);
}

TEST(RowEngineModel, CouponLimitAtItsExactPlace)
{
    // Points equal to the start number and a Krav of one exact sum: two
    // accepted rows always differ in at least two legs, so every row is a
    // coupon of its own. Legs of 8, 9, 9, 12, 12 horses hold 5,500 rows of
    // sum 27; legs of 8, 9, 9, 13, 13 hold 5,501 rows of sum 25.
    struct {
        int ben[5];
        int summa;
        int32_t kuponger;
        RowEngineOutcome outcome;
    } fall[] = {{{8, 9, 9, 12, 12}, 27, 5500, RowEngineOutcome::Built},
                {{8, 9, 9, 13, 13}, 25, 5501, RowEngineOutcome::TooManyCoupons}};
    for (auto& f : fall) {
        initialiseTables();
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= f.ben[L - 1]; ++n) {
                markStartNumber(L, n, 1 + (n - 1) % 4);
                PoangVillkorPoang[L][n][37] = static_cast<uint8_t>(n);
            }
        countFrame();
        PoangVillkorSummaAktiv[37] = 1;
        PoangVillkorSummaKrav[37] = 1;
        PoangVillkorSummaLagst[37] = PoangVillkorSummaHogst[37] = f.summa;
        const ConditionSwitches PointsOn{false, true, false, false};
        EXPECT_EQ(compareSystem(PointsOn), f.kuponger);
        const auto r = buildRows(PointsOn);
        EXPECT_EQ(r.outcome, f.outcome);
        EXPECT_EQ(r.coupons, f.kuponger);
    }
}

// The conditions the engine leaves out before the enumeration, with their
// bounds exactly at, one inside and one outside the least and the greatest
// value the rows of a small system reach, each compared row for row with the
// plain reading. The least and greatest values are taken from the rows
// themselves, so every bound sits on a real edge.
TEST(RowEngineModel, BoundsAtTheEdgesOfTheReachableValues)
{
    // Legs 1..5: {1, 2, 3}, {4, 5}, {1, 6, 9}, {2, 7}, {3, 8} over all four
    // groups: 72 rows.
    const int marks[5][3][2] = {{{1, 1}, {2, 2}, {3, 1}},
                                {{4, 1}, {5, 3}, {0, 0}},
                                {{1, 1}, {6, 2}, {9, 4}},
                                {{2, 1}, {7, 1}, {0, 0}},
                                {{3, 2}, {8, 1}, {0, 0}}};
    // Points (and stakes in per cent, each leg summing to 100) per leg and start number.
    const int points[6][16] = {{},
                               {0, 3, 5, 10},
                               {0, 0, 0, 0, 0, 7},
                               {0, 2, 0, 0, 0, 0, 4, 0, 0, 1},
                               {0, 0, 6, 0, 0, 0, 0, 1},
                               {0, 0, 0, 0, 0, 0, 0, 0, 9}};
    const int stakes[6][16] = {{},
                               {0, 10, 40, 50},
                               {0, 0, 0, 0, 20, 80},
                               {0, 25, 0, 0, 0, 0, 25, 0, 0, 50},
                               {0, 0, 50, 0, 0, 0, 0, 50},
                               {0, 0, 0, 50, 0, 0, 0, 0, 50}};
    auto freshSystem = [&] {
        initialiseTables();
        for (int L = 1; L <= 5; ++L)
            for (const auto& m : marks[L - 1])
                if (m[0] != 0)
                    markStartNumber(L, m[0], m[1]);
        countFrame();
    };
    // A start-number condition that marks these start numbers per leg.
    auto startNumberCondition = [](int c, std::initializer_list<std::pair<int, int>> legNumber) {
        for (auto [L, n] : legNumber)
            StartnrVillkorMarkering[L][n][c] = 1;
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorAktiv[c] = 1;
    };
    auto hits = [](int c, const EngineRow& r) {
        int h = 0;
        for (int L = 1; L <= 7; ++L)
            h += StartnrVillkorMarkering[L][r[L]][c] == 1;
        return h;
    };
    auto pointsOf = [&](int c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(points[L][n]);
    };
    auto pointSum = [](const EngineRow& r) {
        int64_t s = 0;
        for (int L = 1; L <= 7; ++L)
            s += PoangVillkorPoang[L][r[L]][1];
        return s;
    };
    auto pointProduct = [](const EngineRow& r) {
        int64_t p = 1;
        for (int L = 1; L <= 7; ++L)
            p *= std::max<int64_t>(1, PoangVillkorPoang[L][r[L]][1]);
        return p;
    };
    auto legsIn = [](const EngineRow& r, std::initializer_list<int> members) {
        int64_t k = 0;
        for (int L = 1; L <= 5; ++L)
            k += std::count(members.begin(), members.end(), r[L]);
        return k;
    };

    const ConditionSwitches StartNumbersOn{true, false, false, false};
    const ConditionSwitches PointsOn{false, true, false, false};
    const ConditionSwitches PayoutOn{false, false, false, true};
    const ConditionSwitches OtherRulesOn{false, false, true, false};
    struct Family {
        const char* name;
        ConditionSwitches on;
        std::function<void()> setUp;                       // the family's condition without its bound
        std::function<double(const EngineRow&)> value;     // what the bound is compared with
        std::vector<const char*> kinds;                    // the ways the bound is placed
        std::function<void(int kind, int64_t bound)> set;  // places the bound
    };
    const std::vector<Family> families = {
        {"hits of a standalone start-number condition",
         StartNumbersOn,
         [&] {
             startNumberCondition(1, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 6}, {3, 9}, {5, 8}});
         },
         [&](const EngineRow& r) { return hits(1, r); },
         {"the count forbidden"},
         [](int, int64_t b) { StartnrVillkorForbjudet[b][1] = 1; }},
        {"fulfilled members of group condition 1",
         StartNumbersOn,
         [&] {
             startNumberCondition(2, {{1, 1}, {1, 2}, {1, 3}});  // always hit: no hit forbidden, always fulfilled
             StartnrVillkorForbjudet[0][2] = 1;
             startNumberCondition(3, {{2, 4}});
             startNumberCondition(4, {{3, 6}});
             startNumberCondition(5, {{5, 8}});
             for (int c = 2; c <= 5; ++c)
                 GruppvillkorMedlem[1][c] = 1;
             for (int c = 3; c <= 5; ++c)
                 StartnrVillkorForbjudet[1][c] = 1;  // fulfilled without its hit
             GruppvillkorAktiv[1] = 1;
         },
         [&](const EngineRow& r) {
             int f = 0;
             for (int c = 2; c <= 5; ++c)
                 f += StartnrVillkorForbjudet[hits(c, r)][c] == 0;
             return f;
         },
         {"Lägst", "Högst"},
         [](int kind, int64_t b) {
             GruppvillkorGransText[0] = std::to_string(kind == 0 ? b : 0);
             GruppvillkorGransText[1] = std::to_string(kind == 1 ? b : 100);
         }},
        {"point sum",
         PointsOn,
         [&] {
             pointsOf(1);
             PoangVillkorSummaAktiv[1] = 1;
         },
         pointSum,
         {"Krav from the bound", "Krav up to the bound", "Ta bort from the bound", "Ta bort up to the bound"},
         [](int kind, int64_t b) {
             PoangVillkorSummaKrav[1] = kind < 2 ? 1 : 0;
             PoangVillkorSummaLagst[1] = kind % 2 == 0 ? static_cast<int32_t>(b) : 0;
             PoangVillkorSummaHogst[1] = kind % 2 == 1 ? static_cast<int32_t>(b) : 500;
         }},
        {"point product",
         PointsOn,
         [&] {
             pointsOf(1);
             PoangVillkorProduktAktiv[1] = 1;
             PoangVillkorProduktLagstNollor[1] = PoangVillkorProduktHogstNollor[1] = 0;
         },
         pointProduct,
         {"Krav from the bound", "Krav up to the bound", "Ta bort from the bound", "Ta bort up to the bound"},
         [](int kind, int64_t b) {
             PoangVillkorProduktKrav[1] = kind < 2 ? 1 : 0;
             PoangVillkorProduktLagstTal[1] = kind % 2 == 0 ? static_cast<int32_t>(b) : 0;
             PoangVillkorProduktHogstTal[1] = kind % 2 == 1 ? static_cast<int32_t>(b) : 99999;
         }},
        {"estimated payout",
         PayoutOn,
         [&] {
             StreckFinns = 1;
             for (int L = 1; L <= 5; ++L)
                 for (int n = 1; n <= 15; ++n)
                     StreckProcent[L][n] = stakes[L][n];
         },
         [&](const EngineRow& r) { return payoutOfRow(r, enumerationOrder()); },
         {"UtdelningLagst", "UtdelningHogst"},
         [](int kind, int64_t b) { (kind == 0 ? UtdelningLagst : UtdelningHogst) = static_cast<int32_t>(b); }},
        {"legs in number group 1 (members 1, 2, 3)",
         OtherRulesOn,
         [] {
             for (int n : {1, 2, 3})
                 OvrigaGruppMedlem[n][1] = 1;
         },
         [&](const EngineRow& r) {
             return legsIn(r, {1, 2, 3});
         },
         {"Krav from the bound", "Krav up to the bound", "Ta bort from the bound", "Ta bort up to the bound"},
         [](int kind, int64_t b) {
             (kind < 2 ? OvrigaGruppKrav : OvrigaGruppTaBort)[1] = 1;
             OvrigaGruppLagst[1] = static_cast<uint8_t>(kind % 2 == 0 ? b : 0);
             OvrigaGruppHogst[1] = static_cast<uint8_t>(kind % 2 == 1 ? b : 7);
         }},
        {"legs holding start number 2",
         OtherRulesOn,
         [] {},
         [&](const EngineRow& r) { return legsIn(r, {2}); },
         {"the count forbidden"},
         [](int, int64_t b) { OvrigaForbjudetAntal[2][b] = 1; }},
    };

    for (const Family& f : families) {
        freshSystem();
        f.setUp();
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        const auto rows = everyRow();
        for (const EngineRow& r : rows) {
            lo = std::min(lo, f.value(r));
            hi = std::max(hi, f.value(r));
        }
        ASSERT_EQ(rows.size(), 72u);
        // Whole edges (the payouts of this system's cheapest and dearest rows
        // are whole kronor), so that a bound can lie exactly on them.
        ASSERT_EQ(lo, std::floor(lo)) << f.name;
        ASSERT_EQ(hi, std::floor(hi)) << f.name;
        ASSERT_LT(lo, hi) << f.name;
        const auto least = static_cast<int64_t>(lo), greatest = static_cast<int64_t>(hi);
        for (int64_t edge : {least, greatest})
            for (int64_t b : {edge - 1, edge, edge + 1}) {
                if (b < 0)
                    continue;  // no count lies below 0
                for (int kind = 0; kind < static_cast<int>(f.kinds.size()); ++kind) {
                    SCOPED_TRACE(std::string(f.name) + ", " + f.kinds[static_cast<std::size_t>(kind)] + " " +
                                 std::to_string(b) + " (reachable " + std::to_string(least) + ".." +
                                 std::to_string(greatest) + ")");
                    freshSystem();
                    f.setUp();
                    f.set(kind, b);
                    compareSystem(f.on);
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
    }
}

}  // namespace
