#pragma once
// The row-difference test of the single-row builders: a candidate is refused
// when some accepted row holds the same start number as the candidate in more
// than 7 - Radskillnad of the seven legs. The index answers exactly as a
// comparison with every accepted row does, in constant time per candidate.

#include <cstdint>
#include <vector>

namespace sitrel {

class RowDifferenceIndex {
public:
    // radskillnad 1..5. Candidates must hold start number 1 in legs 6 and 7
    // (the builders' draw always gives it); accepted rows may hold anything.
    explicit RowDifferenceIndex(int radskillnad);

    // row[1..7]: start number per leg.
    void add(const int32_t* row);
    bool tooClose(const uint8_t* candidate) const;

private:
    int m_allowed;                     // disagreements in legs 1..7 that still refuse: Radskillnad - 1
    int m_rowsOfClass[3] = {0, 0, 0};  // rows by legs 6 and 7 not holding 1
    std::vector<uint64_t> m_bits;      // (subset of legs 1..5, masked code) -> present
};

// The plain comparison with accepted rows 1..count of RadTabell.
bool tooCloseByScan(const uint8_t* candidate, int32_t count, int maxLikaAvd);

}  // namespace sitrel
