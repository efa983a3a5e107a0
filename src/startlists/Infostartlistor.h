#pragma once
// "Info om hämtningen": how the teletext fetch works.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QStringList>

namespace sitrel {

class TForm2 : public platform::Form {
    Q_OBJECT
public:
    TForm2();

    platform::Memo* Memo1;
    platform::Button* Button1;  // "Stäng"
};

QStringList InfoOmHamtningenText();

}  // namespace sitrel
