#pragma once
// "Hämta startlistor till V5": how to bring the start lists, stakes and odds
// of the operator's web page into the program through the clipboard.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TATGBrowser : public platform::Form {
    Q_OBJECT
public:
    TATGBrowser();

    platform::Label* Label1 = nullptr;  // "Hämtning av startlistor"
    platform::Memo* Memo4 = nullptr;    // the instructions, read-only
};

// The instructions as the window shows them.
QString atgBrowserInstructions();

}  // namespace sitrel
