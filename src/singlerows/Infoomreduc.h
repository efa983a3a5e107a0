#pragma once
// "Reducering med enkelrader": why the spread of the unreduced system is the
// starting point of a varied single-row reduction.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TInforeducering : public platform::Form {
    Q_OBJECT
public:
    TInforeducering();

    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Stäng"
};

}  // namespace sitrel
