#pragma once
// "Proposition": the proposition lines of one leg, the race conditions that
// came with the start list, ending with the reserve order. The start-list
// window's "P" buttons fill it and show it, or close it when it is open.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TProppen : public platform::Form {
    Q_OBJECT
public:
    TProppen();

    // The "P" button of leg L: closes the window when it is open by a "P"
    // button; otherwise shows lines 1..8 (as far as the leg holds them).
    void fillAndShow(int L);

    platform::Label* Label[9] = {};       // Label1..Label8; Label7 never shows
    platform::Button* Button1 = nullptr;  // "Stäng"
};

}  // namespace sitrel
