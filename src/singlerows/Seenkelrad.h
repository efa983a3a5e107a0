#pragma once
// The single-row list "Enkelrader": the rows of a single-row system ten at a
// time with the reserves the current reserve settings give each of them. It
// closes when the main window crosses out the system (MarkDisplay).

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <cstdint>
#include <memory>

namespace sitrel {

class MarkDisplay;

class TSeenkelrader : public platform::Form {
    Q_OBJECT
public:
    TSeenkelrader();
    ~TSeenkelrader() override;

    void FormCreate();

    platform::ScrollBar* ScrollBar1 = nullptr;
    platform::Label* rn[11] = {};         // row numbers of columns 1..10
    platform::Label* o[8][11] = {};       // [leg][column]: the row's start number
    platform::Label* r[8][11] = {};       // [leg][column]: its reserves
    platform::Label* Avd[8][3] = {};      // leg captions, left and right
    platform::Button* Button1 = nullptr;  // "Tillbaka"

    void FormActivate();
    void ScrollBar1Change();
    void VisaEnkelradSida();
    void VisaEnkelradReserver();

private:
    std::unique_ptr<MarkDisplay> m_display;
};

// The number of the row shown in the page's first column.
extern int32_t ForstaVisadeRad;
// Sets this entry to its start value again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setFirstShownRowStartValue();

// "Se kuponger" of a single-row system: the list, modal.
void showSingleRowList();

}  // namespace sitrel
