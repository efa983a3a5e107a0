#pragma once
// The ledger's printout ("Ekonomi", "Skriv"): the column headings Datum,
// Insats, Vinst, Saldo and Anteckningar at the top of each page, then every
// row that holds a text, one a line, and a new page (headings again) when a
// page is full and another row comes. It draws on a PrintTarget, so tests
// see its layout on the recording canvas.
#include "grading/Ledger.h"

#include <functional>

namespace sitrel {

namespace platform {
class PrintTarget;
struct PrintFont;
}  // namespace platform

enum class LedgerPrintOutcome {
    Printed,
    // The page does not hold the heading and a row at fontPoints, or reports
    // no millimetres: nothing is drawn and the target's font is left as it was.
    TooLittleRoom,
};

// fontPoints: the printer font's size in points, which the room is reckoned
// in; font: the font the rows are printed in, set once the room is there.
// narrowPage is called, after the job has begun, when a full row is wider
// than the page; the printout goes on.
LedgerPrintOutcome printLedger(platform::PrintTarget& target, const LedgerCells& cells, int fontPoints,
                               const platform::PrintFont& font, const std::function<void()>& narrowPage);

}  // namespace sitrel
