#pragma once
// "Komma igång": the getting-started text, its printout and the way to the
// maker's web site.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QFont>

namespace sitrel {

class TInformation : public platform::Form {
    Q_OBJECT
public:
    TInformation();

    platform::Memo* Info;
    platform::Button* Button4;  // "Till " + the web address
    platform::Button* Button3;  // "Teckensnitt"
    platform::Button* Button2;  // "Skriv"
    platform::Button* Button1;  // "Tillbaka"
    // The font dialog's current font: the print font.
    QFont FontDialogInfo;

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};

// The getting-started text, one entry per line.
QStringList KommaIgangText();

// The line the printout measures against the page width.
inline constexpr const char* InfoProvrad = "För att kunna använda programmet behöver du manualen. Här  ";

}  // namespace sitrel
