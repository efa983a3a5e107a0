#pragma once
// "Hur man markerar flera på samma gång": how a drag from a group box marks
// a whole block of horses in the start-list window.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TMarkeraflerah : public platform::Form {
    Q_OBJECT
public:
    TMarkeraflerah();

    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::Button* Button1 = nullptr;  // "OK"
};

}  // namespace sitrel
