#pragma once
// The betting ledger window "Ekonomi": 100 rows of Datum, Insats, Vinst,
// Saldo and Anteckningar typed by the player, saved to and loaded from a
// ledger file (*.eko) and printed. Nothing in the program reads it.

#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EditGrid.h"
#include "platform/windows/Form.h"
#include "grading/Ledger.h"

#include <QFont>

namespace sitrel {

class TEkonomi : public platform::Form {
    Q_OBJECT
public:
    TEkonomi();
    void FormCreate();

    // The cells as they stand, and all of them at once.
    LedgerCells cells() const;
    void setCells(const LedgerCells& cells);

    void Button1Click();  // "Tillbaka"
    void Button2Click();  // "Hämta"
    void Button3Click();  // "Spara"
    void Button4Click();  // "Skriv"
    void Button5Click();  // "Teckensnitt"

    platform::EditGrid* StringGrid1 = nullptr;
    platform::Button* Button1 = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* Button3 = nullptr;
    platform::Button* Button4 = nullptr;
    platform::Button* Button5 = nullptr;

    platform::FileDialogOptions SaveDialog1;
    platform::FileDialogOptions OpenDialog1;
    QFont FontDialog1;  // the print font; lasts for the run
};

// The grading window's "Ekonomi": shows the ledger without making it modal.
void showLedger();

}  // namespace sitrel
