// The build-mode end of the row engine: sort the accepted row codes, merge the
// rows leg by leg into horse coupons, and write the coupons with their
// bookkeeping, spread and price.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "conditions/RowEngine.h"
#include "core/Globals.h"
#include "coupons/CouponFees.h"

namespace sitrel {

namespace {

constexpr int32_t Urvalsgrans = 2000;   // up to this many codes: one plain sort
constexpr int32_t Facksbredd = 70000;   // code values per bin of the distribution sort
constexpr int32_t FackAntal = (0x0FFFFFFF / Facksbredd) + 1;

// One entry of the merge: the start-number masks of positions 1..7, 16 bits
// each, positions 1..4 in `lo` and 5..7 in `hi`.
struct Post {
    uint64_t lo;
    uint64_t hi;
};

inline int skift(int t) { return 16 * ((t - 1) & 3); }
inline uint64_t& ord(Post& p, int t) { return t <= 4 ? p.lo : p.hi; }
inline uint64_t ord(const Post& p, int t) { return t <= 4 ? p.lo : p.hi; }
inline uint16_t maskVid(const Post& p, int t) { return static_cast<uint16_t>(ord(p, t) >> skift(t)); }

inline uint64_t blanda(uint64_t lo, uint64_t hi)
{
    uint64_t x = lo * 0x9E3779B97F4A7C15ull ^ (hi + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return x;
}

// Working storage kept between builds, so a build does not allocate again.
std::vector<Post>& poster()
{
    static std::vector<Post> v;
    return v;
}
std::vector<int32_t>& hashtabell()
{
    static std::vector<int32_t> v;
    return v;
}
std::vector<int32_t>& sorteringsbuffert()
{
    static std::vector<int32_t> v;
    return v;
}

// Sorts RadKoder[1..n] ascending with the polls between the phases. Returns
// false when a poll answers stop.
bool sorteraKoder(int32_t n, const RowEnginePoll& poll)
{
    auto stopp = [&] { return poll && poll(RowEnginePhase::Sorting, n); };
    int32_t* koder = RadKoder + 1;
    if (n <= Urvalsgrans) {
        std::sort(koder, koder + n);
        return !stopp();
    }
    // Distribution by bins of code values, then each bin sorted on its own.
    static std::vector<int32_t> fack;
    fack.assign(FackAntal + 1, 0);
    for (int32_t j = 0; j < n; ++j)
        ++fack[koder[j] / Facksbredd + 1];
    if (stopp())
        return false;
    for (int32_t b = 1; b <= FackAntal; ++b)
        fack[b] += fack[b - 1];
    if (stopp())
        return false;
    std::vector<int32_t>& ut = sorteringsbuffert();
    if (ut.size() < static_cast<size_t>(n))
        ut.resize(n);
    {
        static std::vector<int32_t> plats;
        plats.assign(fack.begin(), fack.end());
        for (int32_t j = 0; j < n; ++j)
            ut[plats[koder[j] / Facksbredd]++] = koder[j];
    }
    if (stopp())
        return false;
    for (int32_t b = 0; b < FackAntal; ++b)
        if (fack[b + 1] - fack[b] > 1)
            std::sort(ut.begin() + fack[b], ut.begin() + fack[b + 1]);
    if (stopp())
        return false;
    std::copy(ut.begin(), ut.begin() + n, koder);
    return !stopp();
}

// One merge stage at position t over poster[0..n): entries equal in the six
// other positions become one, at the place of the first, with the union of
// their masks at t. Returns the new number of entries.
int32_t slaSamman(std::vector<Post>& p, int32_t n, int t)
{
    const uint64_t bort = ~(uint64_t{0xFFFF} << skift(t));
    auto nyckel = [&](const Post& e) {
        Post k = e;
        ord(k, t) &= bort;
        return k;
    };
    if (t == 7) {
        // Sorted codes: entries equal in positions 1..6 lie next to each other.
        int32_t ut = 0;
        for (int32_t j = 0; j < n; ++j) {
            if (ut > 0) {
                const Post a = nyckel(p[ut - 1]);
                const Post b = nyckel(p[j]);
                if (a.lo == b.lo && a.hi == b.hi) {
                    ord(p[ut - 1], t) |= ord(p[j], t) & ~bort;
                    continue;
                }
            }
            p[ut++] = p[j];
        }
        return ut;
    }
    size_t kap = 16;
    while (kap < static_cast<size_t>(n) * 2)
        kap <<= 1;
    std::vector<int32_t>& tab = hashtabell();
    if (tab.size() < kap)
        tab.resize(kap);
    std::fill(tab.begin(), tab.begin() + static_cast<std::ptrdiff_t>(kap), -1);
    const size_t m = kap - 1;
    int32_t ut = 0;
    for (int32_t j = 0; j < n; ++j) {
        const Post k = nyckel(p[j]);
        size_t h = blanda(k.lo, k.hi) & m;
        bool funnen = false;
        while (tab[h] >= 0) {
            Post& ledare = p[tab[h]];
            const Post lk = nyckel(ledare);
            if (lk.lo == k.lo && lk.hi == k.hi) {
                ord(ledare, t) |= ord(p[j], t) & ~bort;
                funnen = true;
                break;
            }
            h = (h + 1) & m;
        }
        if (!funnen) {
            tab[h] = ut;
            p[ut++] = p[j];
        }
    }
    return ut;
}

}  // namespace

RowEngineResult buildHorseCoupons(int32_t antal, const std::array<int, 8>& ordning,
                                  const RowEnginePoll& poll)
{
    auto misslyckat = [&](RowEngineOutcome u, int32_t kuponger) {
        KupongsystemFinns = 0;
        ProcentPerHastGiltig = 0;
        EnkelraderFinns = 0;
        RaderISystemet = 0;
        RaderOreducerat = 0;
        return RowEngineResult{u, antal, kuponger};
    };
    if (antal < 1 || antal > MaxRader)
        return misslyckat(RowEngineOutcome::Failed, 0);
    // The merge below places position t at a leg; every leg must appear once.
    {
        bool sedd[8] = {};
        for (int t = 1; t <= 7; ++t) {
            if (ordning[t] < 1 || ordning[t] > 7 || sedd[ordning[t]])
                return misslyckat(RowEngineOutcome::Failed, 0);
            sedd[ordning[t]] = true;
        }
    }

    // A code must hold seven fields of 1..15 (the engine's codes always do);
    // any other stops the build before a bin or mask could be misplaced.
    for (int32_t j = 1; j <= antal; ++j) {
        const int32_t kod = RadKoder[j];
        if (kod <= 0 || kod > 0x0FFFFFFF)
            return misslyckat(RowEngineOutcome::Failed, 0);
        for (int t = 1; t <= 7; ++t)
            if (((kod >> (4 * (7 - t))) & 0xF) == 0)
                return misslyckat(RowEngineOutcome::Failed, 0);
    }

    // 1. Sort.
    if (!sorteraKoder(antal, poll))
        return misslyckat(RowEngineOutcome::Stopped, 0);

    // 3. One entry per row, the masks still by position.
    std::vector<Post>& p = poster();
    if (p.size() < static_cast<size_t>(antal))
        p.resize(antal);
    for (int32_t j = 0; j < antal; ++j) {
        const int32_t kod = RadKoder[j + 1];
        Post e{0, 0};
        for (int t = 1; t <= 7; ++t) {
            const int s = (kod >> (4 * (7 - t))) & 0xF;
            ord(e, t) |= uint64_t{1u << (s - 1)} << skift(t);
        }
        p[j] = e;
    }

    // 4. Merge: the position with the most marked start numbers first.
    int32_t n = antal;
    for (int t = 7; t >= 1; --t)
        n = slaSamman(p, n, t);

    // 5. Limit.
    if (n > MaxKuponger)
        return misslyckat(RowEngineOutcome::TooManyCoupons, n);

    // 6. Masks from positions to legs.
    struct Kupong {
        uint16_t mask[8];
        int32_t rader;
    };
    static Kupong kuponger[MaxKuponger + 1];
    for (int32_t c = 1; c <= n; ++c) {
        for (int t = 1; t <= 7; ++t)
            kuponger[c].mask[ordning[t]] = maskVid(p[c - 1], t);
    }

    // 7. Counts.
    AntalKuponger = n;
    KupongsystemFinns = 1;
    RaderISystemet = antal;
    RaderOreducerat = antal;
    KupongTyp = 0;

    // 8.
    for (int a = 1; a <= AbcAntal; ++a)
        AbcRaderSystem[a] = 0;

    // 9. Rows per coupon and per horse.
    for (int L = 1; L <= 7; ++L)
        for (int h = 1; h <= 15; ++h)
            RaderPerHast[L][h] = 0;
    for (int32_t c = 1; c <= n; ++c) {
        Kupong& k = kuponger[c];
        int32_t rader = 1;
        for (int L = 1; L <= 7; ++L)
            rader *= std::popcount(k.mask[L]);
        k.rader = rader;
        for (int L = 1; L <= 7; ++L) {
            const int32_t andel = rader / std::popcount(k.mask[L]);
            for (uint32_t m = k.mask[L]; m; m &= m - 1)
                RaderPerHast[L][std::countr_zero(m) + 1] += andel;
        }
    }

    // 10. Percent per horse, half to even.
    for (int L = 1; L <= 7; ++L) {
        int64_t summa = 0;
        for (int h = 1; h <= 15; ++h)
            summa += RaderPerHast[L][h];
        for (int h = 1; h <= 15; ++h) {
            const int64_t a = int64_t{RaderPerHast[L][h]} * 100;
            int64_t q = a / summa;
            const int64_t r = a % summa;
            if (2 * r > summa || (2 * r == summa && (q & 1)))
                ++q;
            ProcentPerHast[L][h] = static_cast<int32_t>(q);
        }
    }
    ProcentPerHastGiltig = 1;

    // 11. Coupons by descending rows, by this very exchange order: it fixes
    // the coupon numbers the player sees.
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
            if (kuponger[j].rader > kuponger[i].rader)
                std::swap(kuponger[i], kuponger[j]);

    for (int32_t c = 1; c <= n; ++c) {
        RadTabell[0][c] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][c] = kuponger[c].mask[L];
        RaderPerKupong[c] = kuponger[c].rader;
    }

    // 12-13. Keep flags and the kept list.
    keepBuiltCoupons(n);

    // 15. Price.
    Kupongavgift = static_cast<double>(feesOfCoupons(n));
    Totalpris = static_cast<double>(antal) + Kupongavgift;

    return RowEngineResult{RowEngineOutcome::Built, antal, n};
}

}  // namespace sitrel
