#pragma once
// "Nästa avdelning": after a grading on the winners so far, for each horse
// marked in the next leg, the number of rows that reach one correct leg more
// than the best row has now, if that horse wins.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TNesta : public platform::Form {
    Q_OBJECT
public:
    TNesta();
    void FormCreate();
    void FormActivate();

    platform::Label* Rubrik = nullptr;
    platform::Label* r[16] = {};  // r1..r15
};

}  // namespace sitrel
