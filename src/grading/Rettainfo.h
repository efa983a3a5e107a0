#pragma once
// "Rättningsdelen": how to enter the results and what the grading can and
// cannot settle by itself.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QStringList>

namespace sitrel {

class TRettningsinfo : public platform::Form {
    Q_OBJECT
public:
    TRettningsinfo();
    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
};

QStringList RettningsinfoText();

}  // namespace sitrel
