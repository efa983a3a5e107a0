#pragma once
// The paging and reserve texts of the single-row list ("Enkelrader"). No Qt.

#include <cstdint>
#include <string>

namespace sitrel {

// The scroll bar's Max for N rows: 1 up to ten rows, else N - 9 (the last
// page shows rows N - 9 to N).
int32_t singleRowListMax(int32_t rows);
// The page step for N rows, or 0 when N (under 30) leaves the step as it is.
int32_t singleRowListPageStep(int32_t rows);

// The reserves of a single row playing start number h in leg L under the
// reserve settings of the moment: "0" for none, "R1", or "R1,R2".
std::string singleRowReserveText(int L, int32_t h);

// Entries N + 1 .. N + 10 of RadTabell planes 1..7 := 0 (within the table),
// so that columns past the last row show 0.
void clearEntriesAfterSingleRows(int32_t rows);

}  // namespace sitrel
