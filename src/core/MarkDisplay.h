#pragma once
// The windows that show the marks. The mark of a start number is shown in
// four windows (the main window's rank grid, the start-list rows of TData,
// the stake window TProcent and the "Smart reducering" window TReduceraF).
// Each of them registers one MarkDisplay; the marking, the recount, the clears
// and the loader send every repaint through repaintMarkDisplays, so that a
// window built later joins without a change to the code that marks.

#include <cstdint>

namespace sitrel {

enum class MarkRepaint {
    // One start number after a press (the marking's repaint steps): the old
    // group `oldGroup` (0 unmarked) loses its paint, and unless the pressed
    // group equals it the start number is painted in `pressedGroup`.
    StartNumber,
    // The clear of the rank grid and of the start-list rows (boxes white,
    // rows silver, names not bold). Rank is not read.
    ClearGridAndRows,
    // The clear of the stake, row-share, single-row share and points
    // controls of TReduceraF and TProcent (all white).
    ClearStakeControls,
    // Every start number flagged in Rank for legs firstLeg..lastLeg painted
    // into the grid and the stake and point controls (after a load); paints,
    // never clears.
    PaintGridFromRank,
    // Every start-list row repainted from Rank (TData only).
    PaintStartListRows,
    // The recount's reset of the single-row window's row shares: its labels
    // o11..o715 read "   0" (TReduceraF only).
    ResetSingleRowShares,
    // The clear of the marks on the stake window: its s and o labels white,
    // the o labels "   0" (TProcent only).
    ResetStakeWindow,
    // The counts that follow the marks: the fields below flagged by
    // hasRowsInFrame, hasRowsWithout and hasHorses.
    Counts,
    // The number of single rows just built or read from a file, into the
    // win-chance window's row count (TChans only).
    SingleRowCount,
};

struct MarkRepaintEvent {
    MarkRepaint kind = MarkRepaint::StartNumber;
    // StartNumber
    int leg = 0;
    int startNumber = 0;
    int oldGroup = 0;
    int pressedGroup = 0;
    // PaintGridFromRank
    int firstLeg = 1;
    int lastLeg = 7;
    // Counts
    bool hasRowsInFrame = false;
    int32_t rowsInFrame = 0;  // Maxrader
    bool hasRowsWithout = false;
    int32_t rowsWithout = 0;  // Lantalraderutan
    bool hasHorses = false;
    int32_t horses = 0;  // Antalkusar (and "häst"/"hästar" on the main window)
    // SingleRowCount
    int32_t singleRows = 0;
};

// One window's display of the marks. A window reacts to the kinds that
// concern it and ignores the others.
class MarkDisplay {
public:
    virtual ~MarkDisplay() = default;
    virtual void repaint(const MarkRepaintEvent& event) = 0;
};

// The displays are called in the order they were registered. A display stays
// registered until it is unregistered; the windows live for the whole run.
void registerMarkDisplay(MarkDisplay* display);
void unregisterMarkDisplay(MarkDisplay* display);
void repaintMarkDisplays(const MarkRepaintEvent& event);

// Shorthands for the count events.
void showRowsInFrame(int32_t rows);
void showRowsWithoutConditions(int32_t rows);
void showMarkedHorses(int32_t horses);
void showSingleRowCount(int32_t rows);

}  // namespace sitrel
