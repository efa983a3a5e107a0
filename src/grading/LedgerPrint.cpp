#include "grading/LedgerPrint.h"

#include "platform/print/PageScale.h"
#include "platform/print/PrintTarget.h"

#include <string>

namespace sitrel {

namespace {

const char* const Sample = "123456789  12345678  12345678  12345678 123456789101234567891012345";
const char* const Headings[LedgerColumns] = {"Datum", "Insats", "Vinst", "Saldo", "Anteckningar"};

}  // namespace

LedgerPrintOutcome printLedger(platform::PrintTarget& p, const LedgerCells& c, int S, const platform::PrintFont& font,
                               const std::function<void()>& narrowPage)
{
    const int H = p.pageHeight();
    const int W = p.pageWidth();
    const platform::PageScale scale(p);
    const int pitch = scale.lineStep(S);
    const int top = scale.mmV(10);
    const int bottom = top;
    const int left = scale.mmH(10);
    // A page must hold the heading and at least one row, and rows a step of
    // no pixel apart would all fall on one line: a page of fewer lines never
    // breaks.
    const int L = scale.linesIn(H - top - bottom, S);
    if (!scale.measured() || pitch <= 0 || L < 3)
        return LedgerPrintOutcome::TooLittleRoom;
    p.setFont(font);

    p.beginDoc();
    if (W < p.textWidth(Sample) && narrowPage)
        narrowPage();
    int x[LedgerColumns];
    x[0] = left;
    x[1] = x[0] + p.textWidth("123456789  ");
    x[2] = x[1] + p.textWidth("12345678  ");
    x[3] = x[2] + p.textWidth("12345678  ");
    x[4] = x[3] + p.textWidth("12345678  ");
    const auto heading = [&] {
        for (int k = 0; k < LedgerColumns; ++k)
            p.textOut(x[k], top, Headings[k]);
    };

    heading();
    int n = 1;
    bool pageFull = false;
    for (int r = 1; r <= LedgerRows; ++r) {
        if (ledgerRowEmpty(c, r))
            continue;
        // A full page turns only when another row comes: no page of a heading alone.
        if (pageFull) {
            p.newPage();
            heading();
            n = 1;
            pageFull = false;
        }
        for (int k = 1; k <= LedgerColumns; ++k)
            p.textOut(x[k - 1], top + n * pitch, c[ledgerIndex(r, k)]);
        ++n;
        if (n == L - 1)
            pageFull = true;
    }
    p.endDoc();
    return LedgerPrintOutcome::Printed;
}

}  // namespace sitrel
