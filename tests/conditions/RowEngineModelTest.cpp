// The engine against a plain reading of the rules on many random small
// systems: every row tested one by one in doubles exactly as the rules say,
// then the seven merge stages with each entry compared against every later
// one, and the exchange order of the coupons. The accepted rows must come in
// the same order and the coupons must be the same, coupon by coupon.

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "RowEngineFixture.h"

using namespace sitrel;
using namespace sitrel::test;

namespace {

struct Enkel {
    const ConditionSwitches& b;
    std::array<int, 8> ordning{};

    bool startnr(const Rad& r) const
    {
        int8_t forb[MaxVillkor + 1] = {};
        std::vector<int> deltar;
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
            if (!tar)
                continue;
            int hits = 0;
            for (int L = 1; L <= 7; ++L)
                hits += StartnrVillkorMarkering[L][r[L]][c] == 1;
            forb[c] = StartnrVillkorForbjudet[hits][c] == 1;
            deltar.push_back(c);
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

    bool poang(const Rad& r) const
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

    bool utdelning(const Rad& r) const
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

    bool ovriga(const Rad& r) const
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

    bool godkand(const Rad& r) const
    {
        if (b.startNumbers && !startnr(r))
            return false;
        if (b.points && !poang(r))
            return false;
        if (!utdelning(r))
            return false;
        if (b.otherRules && !ovriga(r))
            return false;
        return true;
    }

    std::vector<int32_t> rader()
    {
        ordning = enumerationOrder();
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
            Rad r{};
            auto rek = [&](auto&& self, int t, int32_t kod) -> void {
                if (t > 7) {
                    if (godkand(r))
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

struct EnkelKupong {
    std::array<int32_t, 8> m;
    int32_t rader;
};

// The merge as the rules write it: every stage compares each entry with every later one.
std::vector<EnkelKupong> enkelSammanslagning(std::vector<int32_t> koder, const std::array<int, 8>& ordning)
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
    std::vector<EnkelKupong> k;
    for (auto& p : e) {
        EnkelKupong c{};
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

void slumpaSystem(std::mt19937& rng)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    initialiseTables();
    for (int L = 1; L <= 5; ++L) {
        const int antal = u(1, 5);
        std::vector<int> nr(15);
        for (int i = 0; i < 15; ++i)
            nr[i] = i + 1;
        std::shuffle(nr.begin(), nr.end(), rng);
        for (int i = 0; i < antal; ++i)
            markera(L, nr[i], u(1, 4));
    }
    raknaRamen();
    // Some group rows left out by the group-level families.
    for (int i = 1; i <= GruppRadAntal; ++i)
        if (u(0, 9) == 0)
            gruppRadPlan(10 + u(0, 2))[i] = 0;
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
        slumpaSystem(rng);
        const ConditionSwitches b{rng() % 2 == 0, rng() % 2 == 0, rng() % 3 == 0, rng() % 3 == 0};
        const auto r = bygg(b);

        // The plain reading needs the product doubles the engine has just written.
        Enkel enkel{b};
        const std::vector<int32_t> vantat = enkel.rader();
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
        const auto kuponger = enkelSammanslagning(vantat, enkel.ordning);
        ASSERT_EQ(AntalKuponger, static_cast<int32_t>(kuponger.size()));
        medFleraKuponger += kuponger.size() > 1;
        for (int32_t c = 1; c <= AntalKuponger; ++c) {
            for (int L = 1; L <= 7; ++L)
                ASSERT_EQ(RadTabell[L][c], kuponger[c - 1].m[L]) << "coupon " << c << " leg " << L;
            ASSERT_EQ(RaderPerKupong[c], kuponger[c - 1].rader);
        }

        // Count mode keeps the order of acceptance.
        rakna(b);
        ASSERT_TRUE(std::equal(vantat.begin(), vantat.end(), RadKoder + 1));
    }
    // The random systems must exercise the merge, not only empty results.
    EXPECT_GT(medRader, 100);
    EXPECT_GT(medFleraKuponger, 50);
}

}  // namespace
