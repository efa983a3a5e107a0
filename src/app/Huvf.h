#pragma once
// The main window: the rank grid of legs by groups by start numbers, the
// condition switches, the counts and the price, the winners selectors, the
// ABCD-condition strips, the composition list and the command buttons.
// Its controls are declared in core/MainWindowControls.h, where the
// subsystems' windows reach them; this class builds them and holds the
// window's own procedures.

#include "core/MainWindowControls.h"

#include <memory>

namespace sitrel {

class MarkDisplay;

class TV65x : public MainWindowControls {
    Q_OBJECT
public:
    // Builds the window and its controls in their start state (the design).
    TV65x();
    ~TV65x() override;

    // The creation work: scroll bars on a small screen, the composition list
    // headings and texts, the data folder and the start-window setting.
    void FormCreate();
    // The show: the version check.
    void FormShow();
    // The close query: the two questions before the program ends.
    bool FormCloseQuery();

    // The procedures the other windows start, each the app/ procedure of
    // the same name.
    void RaknaRaderInomRamen() override;
    void NollaRank() override;
    void markeraRankAvd(int leg) override;

private:
    // Connects every control to what it runs (app/HuvfWiring.cpp).
    void connectControls();
    void buildCommandRows();
    void buildRankGrid();
    void buildConditionsAndCounts();
    void buildWinners();
    void buildAbcdStrips();
    void buildCompositionList();
    void buildUnreachable();

    std::unique_ptr<MarkDisplay> m_display;
};

// The main window's data-folder and start-window steps: sets Datamapp,
// creates the folder when missing and reads VisaStartruta from
// "Startruta.txt", writing the file anew when it is missing or empty.
// Errors are raised to the caller; VisaStartruta then keeps its value.
void settleDataFolderAndStartWindow();

}  // namespace sitrel
