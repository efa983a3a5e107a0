#include "singlerows/RowDifference.h"

#include "core/Globals.h"

#include <bit>

namespace sitrel {

// A candidate disagrees with an accepted row in d15 of legs 1..5 and in k of
// legs 6 and 7 (k = how many of the row's legs 6 and 7 do not hold 1). It is
// refused when d15 + k <= allowed. A row of class k is therefore stored under
// every subset S of legs 1..5 with |S| = allowed - k, its code with the legs
// of S blanked: the candidate is within reach exactly when its code, blanked
// the same way, is stored under some such S. Subsets of one size serve one
// class only, so the classes share the table. A start number outside 1..15
// is stored as 0, which no candidate holds.

namespace {

constexpr int CodeBits = 20;

uint32_t legValue(int32_t v) { return v >= 1 && v <= 15 ? static_cast<uint32_t>(v) : 0u; }

// The subsets of legs 1..5 by size, each with the mask that keeps the legs
// outside it.
struct Subsets {
    int count[6] = {};
    unsigned subset[6][10] = {};
    uint32_t keep[6][10] = {};
    Subsets()
    {
        for (unsigned s = 0; s < 32; ++s) {
            const int size = std::popcount(s);
            uint32_t keepMask = 0;
            for (int leg = 0; leg < 5; ++leg)
                if (!(s & (1u << leg)))
                    keepMask |= 0xFu << (4 * leg);
            subset[size][count[size]] = s;
            keep[size][count[size]] = keepMask;
            ++count[size];
        }
    }
};
const Subsets subsets;

std::size_t keyOf(int size, int i, uint32_t code)
{
    return (std::size_t{subsets.subset[size][i]} << CodeBits) | (code & subsets.keep[size][i]);
}

}  // namespace

RowDifferenceIndex::RowDifferenceIndex(int radskillnad)
    : m_allowed(radskillnad - 1), m_bits((std::size_t{32} << CodeBits) / 64, 0)
{}

void RowDifferenceIndex::add(const int32_t* row)
{
    const int k = (row[6] != 1) + (row[7] != 1);
    const int size = m_allowed - k;
    if (size < 0)
        return;  // too far from every candidate already in legs 6 and 7
    ++m_rowsOfClass[k];
    uint32_t code = 0;
    for (int leg = 1; leg <= 5; ++leg)
        code |= legValue(row[leg]) << (4 * (leg - 1));
    for (int i = 0; i < subsets.count[size]; ++i) {
        const std::size_t key = keyOf(size, i, code);
        m_bits[key >> 6] |= uint64_t{1} << (key & 63);
    }
}

bool RowDifferenceIndex::tooClose(const uint8_t* candidate) const
{
    uint32_t code = 0;
    for (int leg = 1; leg <= 5; ++leg)
        code |= uint32_t{candidate[leg]} << (4 * (leg - 1));
    for (int k = 0; k <= 2; ++k) {
        const int size = m_allowed - k;
        if (size < 0 || m_rowsOfClass[k] == 0)
            continue;
        for (int i = 0; i < subsets.count[size]; ++i) {
            const std::size_t key = keyOf(size, i, code);
            if (m_bits[key >> 6] & (uint64_t{1} << (key & 63)))
                return true;
        }
    }
    return false;
}

bool tooCloseByScan(const uint8_t* candidate, int32_t count, int maxLikaAvd)
{
    for (int32_t j = 1; j <= count; ++j) {
        int same = 0;
        for (int leg = 1; leg <= 7; ++leg)
            same += RadTabell[leg][j] == candidate[leg];
        if (same > maxLikaAvd)
            return true;
    }
    return false;
}

}  // namespace sitrel
