#pragma once
// "Streckfördelningen i det reducerade systemet (procent)": each horse's
// share of the current single rows, laid out as the spread of the unreduced
// system.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "singlerows/Streckforeduc.h"

namespace sitrel {

class TStreckreducerat : public platform::Form {
    Q_OBJECT
public:
    TStreckreducerat();

    SpreadGrid grid;
    platform::Button* Button2 = nullptr;  // "Stäng"

    // Below "Beräkna enkelrader", at its left edge.
    void FormCreate();
    void FormActivate();
};

}  // namespace sitrel
