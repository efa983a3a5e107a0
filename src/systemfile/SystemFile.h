#pragma once
// Saving and loading the system as a *.V5 file: "Spara system" and "Hämta
// system" on the main window, and the window work of a load. The format
// and the table work are in SystemFileFormat.h and SystemFileLoad.h.

#include <functional>

namespace sitrel {

class TV65x;

// Asks for a file in SaveDialogRank, writes the whole system to it with the
// extension ".V5" (asking before an existing file is replaced) and marks the
// system saved. The path is used whole. A failed write raises FileSaveError
// to the caller; nothing is marked saved then.
void SparaSystem();

// Asks for a file in OpenDialogRank and makes it the current system. A file
// that cannot be read or is refused shows why and changes nothing.
void HamtaSystem();

// "Spara system": wait cursor, OmgangSparad := 0, SparaSystem.
void Button9Click();
// "Hämta system": the question before an unsaved built system is replaced,
// then HamtaSystem under the wait cursor.
void Button8Click();

// Connects "Hämta system" and "Spara system".
void connectSystemFileButtons(TV65x& main);

// The parts of a load that belong to windows still to be built. Each window
// sets its own when it is created; until then the load leaves that window
// as it is. Every hook reads the tables the load has just written.
struct SystemFileHooks {
    // TInfoutd.Edit1 and Edit2 show UtdelningLagst and UtdelningHogst.
    std::function<void()> showPayoutInterval;
    // VisaOreduceratProcent: o11..o715 of TReduceraF and of TProcent from
    // ProcentPerHast, as paddedNumberText (singlerows/DrawPercentages.h) writes them.
    std::function<void()> showUnreducedShares;
    // VisaReduceratProcent: r11..r715 of TReduceraF from the single rows.
    std::function<void()> showSingleRowShares;
    // TSlump.slumpedit shows Rattningskod.
    std::function<void()> showSeedCode;
    // TChans.EditNRader shows AntalEnkelrader.
    std::function<void()> showSingleRowCount;
    // VisaReservOrdning's order labels R11..R715 of TReserver: the number of
    // ReservNr on the colour of its group in Rank (ReservAterstall is set).
    std::function<void()> showReserveOrder;
    // The start-list window's rows in the order OrdnaEfterStreck left.
    std::function<void()> showStartListOrder;
};
SystemFileHooks& systemFileHooks();

}  // namespace sitrel
