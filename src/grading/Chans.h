#pragma once
// The win-chance window "Vinstchans och vinstchansvärde med reducerat
// system". For now it holds the row-count edit that the single-row builder
// writes; the chance calculation itself comes with the rest of the window.

#include "platform/Controls.h"
#include "platform/Form.h"

namespace sitrel {

class TChans : public platform::Form {
    Q_OBJECT
public:
    TChans();

    // "Systemets radantal:": the row count the chances are worked out for.
    platform::Edit* EditNRader = nullptr;
};

}  // namespace sitrel
