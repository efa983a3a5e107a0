#pragma once
// The win-chance window "Vinstchans och vinstchansvärde med reducerat
// system". It holds the row-count edit that the single-row builder writes,
// the correct-row marks that the grading window copies its winners into,
// the payout edits the grading window mirrors and the result labels every
// change of an input empties; the chance calculation itself comes with the
// rest of the window.

#include "platform/Controls.h"
#include "platform/Form.h"

namespace sitrel {

class TChans : public platform::Form {
    Q_OBJECT
public:
    TChans();

    // "Systemets radantal:": the row count the chances are worked out for.
    platform::Edit* EditNRader = nullptr;
    // Correct-row marks rr[L][n] ("rr" + leg + two-digit start number);
    // legs 6 and 7 exist hidden.
    platform::Label* rr[8][16] = {};
    // Payout edits Utd5Edit..Utd7Edit at [5..7]; only Utd6Edit is shown.
    platform::Edit* Utd[8] = {};
    // Results Lch5..Lch7 and Lverde5..Lverde7 at [5..7], and their sum.
    platform::Label* Lch[8] = {};
    platform::Label* Lverde[8] = {};
    platform::Label* Lsumverde = nullptr;

    // NollaChansResultat: Lch7, Lch6, Lch5, Lverde7, Lverde6, Lverde5 and
    // Lsumverde emptied, nothing else.
    void NollaChansResultat();
};

// The two-digit name of a mark label: "rr" + leg + "01".."15".
QString markLabelName(const QString& prefix, int L, int n);

}  // namespace sitrel
