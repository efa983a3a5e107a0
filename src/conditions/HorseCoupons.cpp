// The build-mode end of the row engine: sort the accepted row codes, merge the
// rows leg by leg into horse coupons, and write the coupons with their
// bookkeeping, spread and price.

#include "platform/text/Numbers.h"
#include "core/Globals.h"
#include "coupons/CouponFees.h"
#include "groups/GroupCoupons.h"
#include "conditions/RowEngine.h"
#include "conditions/WorkingStorage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sitrel {

using rowengine::StackMark;
using rowengine::StampedSlots;
using rowengine::WorkingStorage;
using rowengine::workingStorage;

namespace {

constexpr int32_t PlainSortLimit = 2000;  // up to this many codes: one plain sort
constexpr int32_t BinWidth = 70000;       // code values per bin of the distribution sort
constexpr int32_t BinCount = (0x0FFFFFFF / BinWidth) + 1;
constexpr int32_t SmallRun = 32;  // a run of the merge up to this long: compared entry by entry

// One entry of the merge: the start-number masks of positions 1..7, 16 bits
// each, positions 1..4 in `lo` and 5..7 in `hi`.
struct Entry {
    uint64_t lo;
    uint64_t hi;
};

inline int shiftOf(int t) { return 16 * ((t - 1) & 3); }
inline uint64_t& wordOf(Entry& p, int t) { return t <= 4 ? p.lo : p.hi; }
inline uint64_t wordOf(const Entry& p, int t) { return t <= 4 ? p.lo : p.hi; }
inline uint16_t maskAt(const Entry& p, int t) { return static_cast<uint16_t>(wordOf(p, t) >> shiftOf(t)); }

inline uint64_t mix(uint64_t lo, uint64_t hi)
{
    uint64_t x = lo * 0x9E3779B97F4A7C15ull ^ (hi + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return x;
}

// A 7-field code with a field of 0 (bits 28..31 already known to be 0): the
// nibble form of the zero-byte test, exact for "some field is 0".
inline bool hasEmptyField(int32_t code)
{
    const uint32_t x = static_cast<uint32_t>(code);
    return ((x - 0x1111111u) & ~x & 0x8888888u) != 0;
}

// Sorts RadKoder[1..n] ascending with the polls between the phases. Returns
// false when a poll answers stop.
bool sortCodes(int32_t n, const RowEnginePoll& poll)
{
    auto stop = [&] { return poll && poll(RowEnginePhase::Sorting, n); };
    int32_t* codes = RadKoder + 1;
    if (n <= PlainSortLimit) {
        std::sort(codes, codes + n);
        return !stop();
    }
    // Distribution by bins of code values, then each bin sorted on its own,
    // in storage given back when the codes are in order.
    WorkingStorage& ws = workingStorage();
    const StackMark before = ws.mark();
    int32_t* bins = ws.takeZeroed<int32_t>(BinCount + 1);
    const bool sorted = [&] {
        for (int32_t j = 0; j < n; ++j)
            ++bins[codes[j] / BinWidth + 1];
        if (stop())
            return false;
        for (int32_t b = 1; b <= BinCount; ++b)
            bins[b] += bins[b - 1];
        if (stop())
            return false;
        int32_t* out = ws.take<int32_t>(static_cast<size_t>(n));
        {
            int32_t* nextPlace = ws.take<int32_t>(BinCount + 1);
            std::copy(bins, bins + BinCount + 1, nextPlace);
            for (int32_t j = 0; j < n; ++j)
                out[nextPlace[codes[j] / BinWidth]++] = codes[j];
        }
        if (stop())
            return false;
        for (int32_t b = 0; b < BinCount; ++b)
            if (bins[b + 1] - bins[b] > 1)
                std::sort(out + bins[b], out + bins[b + 1]);
        if (stop())
            return false;
        std::copy(out, out + n, codes);
        return !stop();
    }();
    ws.release(before);
    return sorted;
}

// One merge stage at position t over p[0..n): entries equal in the six
// other positions become one, at the place of the first, with the union of
// their masks at t. Returns the new number of entries.
int32_t mergeAt(Entry* p, int32_t n, int t)
{
    const uint64_t others = ~(uint64_t{0xFFFF} << shiftOf(t));  // the other positions of t's word
    auto keyOf = [&](const Entry& e) {
        Entry k = e;
        wordOf(k, t) &= others;
        return k;
    };
    if (t == 7) {
        // Sorted codes: entries equal in positions 1..6 lie next to each other.
        int32_t out = 0;
        for (int32_t j = 0; j < n; ++j) {
            if (out > 0) {
                const Entry a = keyOf(p[out - 1]);
                const Entry b = keyOf(p[j]);
                if (a.lo == b.lo && a.hi == b.hi) {
                    wordOf(p[out - 1], t) |= wordOf(p[j], t) & ~others;
                    continue;
                }
            }
            p[out++] = p[j];
        }
        return out;
    }
    // The entries stand in code order, so those equal in positions 1..t-1
    // (still single start numbers) lie next to each other: each such run
    // merges on its own, in place, and a group never reaches beyond its run.
    const uint64_t prefixLo = t > 4 ? ~uint64_t{0} : (uint64_t{1} << (16 * (t - 1))) - 1;
    const uint64_t prefixHi = t > 5 ? (uint64_t{1} << (16 * (t - 5))) - 1 : 0;
    int32_t out = 0;
    for (int32_t j = 0; j < n;) {
        int32_t runEnd = j + 1;
        while (runEnd < n && ((p[runEnd].lo ^ p[j].lo) & prefixLo) == 0 && ((p[runEnd].hi ^ p[j].hi) & prefixHi) == 0)
            ++runEnd;
        const int32_t first = out;  // the run's merged entries are p[first .. out)
        if (runEnd - j <= SmallRun) {
            for (; j < runEnd; ++j) {
                const Entry k = keyOf(p[j]);
                int32_t i = first;
                while (i < out) {
                    const Entry lk = keyOf(p[i]);
                    if (lk.lo == k.lo && lk.hi == k.hi)
                        break;
                    ++i;
                }
                if (i < out)
                    wordOf(p[i], t) |= wordOf(p[j], t) & ~others;
                else
                    p[out++] = p[j];
            }
            continue;
        }
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(runEnd - j) * 2)
            capacity <<= 1;
        // A slot is taken when it carries this run's stamp: no slot is
        // cleared before the run.
        const StampedSlots table = workingStorage().hashTable(capacity);
        const uint32_t taken = table.stamp << WorkingStorage::IndexBits;
        const size_t m = capacity - 1;
        for (; j < runEnd; ++j) {
            const Entry k = keyOf(p[j]);
            size_t h = mix(k.lo, k.hi) & m;
            bool found = false;
            while ((table.slots[h] & ~WorkingStorage::IndexMask) == taken) {
                Entry& leader = p[table.slots[h] & WorkingStorage::IndexMask];
                const Entry lk = keyOf(leader);
                if (lk.lo == k.lo && lk.hi == k.hi) {
                    wordOf(leader, t) |= wordOf(p[j], t) & ~others;
                    found = true;
                    break;
                }
                h = (h + 1) & m;
            }
            if (!found) {
                table.slots[h] = taken | static_cast<uint32_t>(out);
                p[out++] = p[j];
            }
        }
    }
    return out;
}

// Whether every entry holds the same start numbers at position t (a pinned
// leg, say): the merge there then joins nothing, since two entries equal in
// every position would hold the same rows, and is left out.
bool sameNumbersAt(const Entry* p, int32_t n, int t)
{
    for (int32_t j = 1; j < n; ++j)
        if (maskAt(p[j], t) != maskAt(p[0], t))
            return false;
    return true;
}

// Reads a map of code values back in order: writes the codes to
// RadKoder[1..] ascending and the entries left by the merges at positions 7
// and 6 to `p`, returning their number, or -1 when they are more than
// `capacity`. The 16 bits of a slice are the start
// numbers of position 7 of the rows equal in positions 1..6, which is exactly
// one entry of the merge at position 7, in the same order; the slices of one
// window of 256 code values hold the rows equal in positions 1..5, among
// which the merge at position 6 joins the entries with the same start numbers
// at position 7, at the place of the first.
int32_t readOutMap(const CodeMap& map, Entry* p, size_t capacity)
{
    int32_t* codes = RadKoder + 1;
    int32_t out = 0;
    int32_t window = -1;  // positions 1..5 of the current window
    int32_t first = 0;    // its first entry
    for (size_t s = 0; s < map.count; ++s) {
        const uint32_t m7 = map.slices[s];
        if (!m7)
            continue;
        const int32_t prefix = map.base + static_cast<int32_t>(16 * s);
        for (uint32_t m = m7; m; m &= m - 1)
            *codes++ = prefix + std::countr_zero(m);
        if ((prefix >> 8) != window) {
            window = prefix >> 8;
            first = out;
        }
        const uint64_t bit6 = uint64_t{1u << (((prefix >> 4) & 0xF) - 1)} << shiftOf(6);
        int32_t i = first;
        while (i < out && maskAt(p[i], 7) != (m7 >> 1))
            ++i;
        if (i < out) {
            wordOf(p[i], 6) |= bit6;
            continue;
        }
        if (static_cast<size_t>(out) == capacity)
            return -1;
        Entry e{0, 0};
        for (int t = 1; t <= 5; ++t) {
            const int f = (prefix >> (4 * (7 - t))) & 0xF;
            wordOf(e, t) |= uint64_t{1u << (f - 1)} << shiftOf(t);
        }
        wordOf(e, 6) |= bit6;
        wordOf(e, 7) |= uint64_t{m7 >> 1} << shiftOf(7);
        p[out++] = e;
    }
    return out;
}

// The map read back into entries, in the front of the working storage where
// they fit: as many as it has room for, and when the map holds more, all
// that it can hold in the back. `p` is set to the entries.
int32_t readOutMapIntoStorage(const CodeMap& map, int32_t accepted, Entry*& p)
{
    WorkingStorage& ws = workingStorage();
    const size_t most = std::min(map.count, static_cast<size_t>(accepted));
    const StackMark before = ws.mark();
    size_t room = 0;
    p = ws.takeFrontRoom<Entry>(most, room);
    int32_t n = readOutMap(map, p, room);
    if (n < 0) {
        ws.release(before);
        p = ws.take<Entry>(most);
        n = readOutMap(map, p, most);
    }
    ws.shrinkLast(p, sizeof(Entry) * static_cast<size_t>(n));
    return n;
}

// The sort and the merges at positions 7 and 6 in one, for many codes in a narrow
// range (the pinned legs fix the two highest fields, so a V5 system's codes
// span at most 2^20 values): the codes are laid into a map of code values and
// read back in order. Returns the number of entries (`p` set to them), -1
// when the range is too wide or a code repeats (the general path then handles
// the codes as they were), -2 when a poll answers stop.
int32_t sortAndFirstMerges(int32_t n, int32_t smallest, int32_t largest, const RowEnginePoll& poll, Entry*& p)
{
    auto stop = [&] { return poll && poll(RowEnginePhase::Sorting, n); };
    const int32_t base = smallest & ~0xF;
    const size_t sliceCount = (static_cast<size_t>(largest - base) >> 4) + 1;
    // No more memory than the distribution sort's buffer of n codes.
    if (sliceCount * sizeof(uint16_t) > static_cast<size_t>(n) * sizeof(int32_t))
        return -1;
    const CodeMap map = codeMapFor(smallest, largest);
    if (!map.slices)
        return -1;
    if (stop())
        return -2;
    const int32_t* codes = RadKoder + 1;
    for (int32_t j = 0; j < n; ++j) {
        const uint32_t i = static_cast<uint32_t>(codes[j] - base);
        const uint16_t b = static_cast<uint16_t>(1u << (i & 15));
        if (map.slices[i >> 4] & b) {
            // A repeated code: undo nothing, the codes are still in place.
            return -1;
        }
        map.slices[i >> 4] |= b;
    }
    if (stop())
        return -2;
    if (stop())
        return -2;
    const int32_t out = readOutMapIntoStorage(map, n, p);
    if (stop())
        return -2;
    return stop() ? -2 : out;
}

RowEngineResult dropBuild(RowEngineOutcome outcome, int32_t accepted, int32_t coupons)
{
    KupongsystemFinns = 0;
    ProcentPerHastGiltig = 0;
    EnkelraderFinns = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    return RowEngineResult{outcome, accepted, coupons};
}

// The checks of the arguments both entries make.
bool validArguments(int32_t accepted, const std::array<int, 8>& order)
{
    if (accepted < 1 || accepted > MaxRader)
        return false;
    // The merge below places position t at a leg; every leg must appear once.
    bool seen[8] = {};
    for (int t = 1; t <= 7; ++t) {
        if (order[t] < 1 || order[t] > 7 || seen[order[t]])
            return false;
        seen[order[t]] = true;
    }
    return true;
}

RowEngineResult mergeAndStore(int32_t accepted, const std::array<int, 8>& order, Entry* p, int32_t n, int stage);

}  // namespace

CodeMap codeMapFor(int32_t smallest, int32_t largest)
{
    if (smallest <= 0 || largest < smallest)
        return {};
    const int32_t base = smallest & ~0xF;
    const size_t count = (static_cast<size_t>(largest - base) >> 4) + 1;
    return CodeMap{workingStorage().takeZeroed<uint16_t>(count), count, base};
}

RowEngineResult buildHorseCoupons(int32_t accepted, const std::array<int, 8>& orderOfPositions,
                                  const RowEnginePoll& poll)
{
    // Nothing of the working storage is needed any more; the order is kept
    // apart from it.
    const std::array<int, 8> order = orderOfPositions;
    workingStorage().clear();
    if (!validArguments(accepted, order))
        return dropBuild(RowEngineOutcome::Failed, accepted, 0);

    // A code must hold seven fields of 1..15 (the engine's codes always do);
    // any other stops the build before a bin or mask could be misplaced.
    int32_t smallest = RadKoder[1], largest = RadKoder[1];
    bool bad = false;
    for (int32_t j = 1; j <= accepted; ++j) {
        const int32_t code = RadKoder[j];
        bad = bad || code <= 0 || code > 0x0FFFFFFF || hasEmptyField(code);
        smallest = std::min(smallest, code);
        largest = std::max(largest, code);
    }
    if (bad)
        return dropBuild(RowEngineOutcome::Failed, accepted, 0);

    // 1-4. Sort, one entry per row, merge: the position with the most marked
    // start numbers first.
    int32_t n = -1;
    Entry* p = nullptr;
    if (accepted > PlainSortLimit) {
        const StackMark before = workingStorage().mark();
        n = sortAndFirstMerges(accepted, smallest, largest, poll, p);
        if (n == -2)
            return dropBuild(RowEngineOutcome::Stopped, accepted, 0);
        if (n < 0)
            workingStorage().release(before);
    }
    if (n < 0) {
        if (!sortCodes(accepted, poll))
            return dropBuild(RowEngineOutcome::Stopped, accepted, 0);
        p = workingStorage().take<Entry>(static_cast<size_t>(accepted));
        for (int32_t j = 0; j < accepted; ++j) {
            const int32_t code = RadKoder[j + 1];
            Entry e{0, 0};
            for (int t = 1; t <= 7; ++t) {
                const int f = (code >> (4 * (7 - t))) & 0xF;
                wordOf(e, t) |= uint64_t{1u << (f - 1)} << shiftOf(t);
            }
            p[j] = e;
        }
        n = mergeAt(p, accepted, 7);
        n = mergeAt(p, n, 6);
    }
    return mergeAndStore(accepted, order, p, n, 5);
}

RowEngineResult buildHorseCouponsFromMap(int32_t accepted, const std::array<int, 8>& orderOfPositions,
                                         const CodeMap& map, const RowEnginePoll& poll)
{
    const std::array<int, 8> order = orderOfPositions;
    if (!validArguments(accepted, order) || !map.slices)
        return dropBuild(RowEngineOutcome::Failed, accepted, 0);
    // The codes are already in order in the map: the polls of the sort stay
    // where a sort of this many codes makes them (one after the plain sort of
    // up to 2,000 codes, five around the phases of the distribution sort).
    const int polls = accepted <= PlainSortLimit ? 1 : 5;
    for (int k = 1; k < polls; ++k)
        if (poll && poll(RowEnginePhase::Sorting, accepted))
            return dropBuild(RowEngineOutcome::Stopped, accepted, 0);
    Entry* p = nullptr;
    const int32_t n = readOutMapIntoStorage(map, accepted, p);
    if (poll && poll(RowEnginePhase::Sorting, accepted))
        return dropBuild(RowEngineOutcome::Stopped, accepted, 0);
    return mergeAndStore(accepted, order, p, n, 5);
}

namespace {

// The merge from position `stage` down to 1 and everything after it.
RowEngineResult mergeAndStore(int32_t accepted, const std::array<int, 8>& order, Entry* p, int32_t n, int stage)
{
    for (int t = stage; t >= 1; --t)
        if (!sameNumbersAt(p, n, t))
            n = mergeAt(p, n, t);

    // 5. Limit.
    if (n > MaxKuponger)
        return dropBuild(RowEngineOutcome::TooManyCoupons, accepted, n);

    // 6-7. Counts. The coupons stay in the merge entries, whose masks stand
    // by position; they move to the legs as they are stored (step 11).
    AntalKuponger = n;
    KupongsystemFinns = 1;
    RaderISystemet = accepted;
    RaderOreducerat = accepted;
    KupongTyp = 0;

    // 8.
    for (int a = 1; a <= AbcAntal; ++a)
        AbcSparadeTal[a] = 0;

    // 9. Rows per coupon (in merge order until step 11 orders them) and per horse.
    for (int L = 1; L <= 7; ++L)
        for (int h = 1; h <= 15; ++h)
            RaderPerHast[L][h] = 0;
    uint32_t* place = workingStorage().take<uint32_t>(static_cast<size_t>(n) + 1);  // coupon c is entry place[c] - 1
    for (int32_t c = 1; c <= n; ++c) {
        const Entry& e = p[c - 1];
        int32_t rows = 1;
        for (int t = 1; t <= 7; ++t)
            rows *= std::popcount(maskAt(e, t));
        RaderPerKupong[c] = rows;
        place[c] = static_cast<uint32_t>(c);
        for (int t = 1; t <= 7; ++t) {
            const uint16_t m = maskAt(e, t);
            const int32_t share = rows / std::popcount(m);
            for (uint32_t b = m; b; b &= b - 1)
                RaderPerHast[order[t]][std::countr_zero(b) + 1] += share;
        }
    }

    // 10. Percent per horse, half to even.
    for (int L = 1; L <= 7; ++L) {
        int64_t sum = 0;
        for (int h = 1; h <= 15; ++h)
            sum += RaderPerHast[L][h];
        for (int h = 1; h <= 15; ++h)
            ProcentPerHast[L][h] =
                static_cast<int32_t>(platform::roundedQuotient(int64_t{RaderPerHast[L][h]} * 100, sum));
    }
    ProcentPerHastGiltig = 1;

    // 11. Coupons by descending rows, by this very exchange order: it fixes
    // the coupon numbers the player sees.
    exchangeSortByRows(RaderPerKupong, place, n);
    for (int32_t c = 1; c <= n; ++c) {
        const Entry& e = p[place[c] - 1];
        RadTabell[0][c] = 1;
        for (int t = 1; t <= 7; ++t)
            RadTabell[order[t]][c] = maskAt(e, t);
    }

    // 12-13. Keep flags and the kept list.
    keepBuiltCoupons(n);

    // 15. Price.
    Kupongavgift = static_cast<double>(feesOfCoupons(n));
    Totalpris = static_cast<double>(accepted) + Kupongavgift;

    return RowEngineResult{RowEngineOutcome::Built, accepted, n};
}

}  // namespace

}  // namespace sitrel
