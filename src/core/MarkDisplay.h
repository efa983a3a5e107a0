#pragma once
// The windows that show the marks. The mark of a start number is shown in
// four windows (the main window's rank grid, the start-list rows of TData,
// the stake window TProcent and the "Smart reducering" window TReduceraF),
// and the counts that follow the marks in the main window, TData and the
// win-chance window TChans; the single-row list TSeenkelrader follows the
// built system it lists. Each of them registers one MarkDisplay and
// overrides the calls that concern it (every call is empty by default); the
// marking, the recount, the clears and the loader send each change to every
// display with notifyMarkDisplays, so that a window built later joins without
// a change to the code that marks.

#include <cstdint>
#include <vector>

namespace sitrel {

class MarkDisplay {
public:
    virtual ~MarkDisplay() = default;

    // One start number after a press (the marking's repaint steps): the old
    // group `oldGroup` (0 unmarked) loses its paint, and unless the pressed
    // group equals it the start number is painted in `pressedGroup`.
    virtual void startNumberPressed(int leg, int startNumber, int oldGroup, int pressedGroup) {}
    // The clear of the rank grid and of the start-list rows (boxes white,
    // rows silver, names not bold). Rank is not read.
    virtual void clearGridAndRows() {}
    // The clear of the stake, row-share, single-row share and points
    // controls of TReduceraF and TProcent (all white).
    virtual void clearStakeControls() {}
    // Every start number flagged in Rank for legs firstLeg..lastLeg painted
    // into the grid and the stake and point controls (after a load); paints,
    // never clears.
    virtual void paintGridFromRank(int firstLeg, int lastLeg) {}
    // Every start-list row repainted from Rank (TData only).
    virtual void paintStartListRows() {}
    // The recount's reset of the single-row window's row shares: its labels
    // o11..o715 read "   0" (TReduceraF only).
    virtual void resetSingleRowShares() {}
    // The clear of the marks on the stake window: its s and o labels white,
    // the o labels "   0" (TProcent only).
    virtual void resetStakeWindow() {}

    // The counts that follow the marks: the rows inside the frame (Maxrader),
    // the rows without the additional conditions (Lantalraderutan) and the
    // marked horses (Antalkusar, and "häst"/"hästar" on the main window).
    virtual void rowsInFrame(int32_t rows) {}
    virtual void rowsWithoutConditions(int32_t rows) {}
    virtual void markedHorses(int32_t horses) {}
    // The number of single rows just built or read from a file, into the
    // win-chance window's row count (TChans only).
    virtual void singleRowCount(int32_t rows) {}
    // The main window has crossed out its system counts (showSystemCountsCrossed,
    // core/MainWindowDisplay.h): the built system is dropped or about to be
    // replaced, so a window that shows its rows closes (TSeenkelrader only).
    virtual void systemCrossedOut() {}
};

// The displays are called in the order they were registered. A display stays
// registered until it is unregistered; the windows live for the whole run.
void registerMarkDisplay(MarkDisplay* display);
void unregisterMarkDisplay(MarkDisplay* display);
// The displays registered now, in their order (a copy: a display may
// register another while it repaints).
std::vector<MarkDisplay*> markDisplays();

// Sends one change to every display, e.g.
// notifyMarkDisplays(&MarkDisplay::paintGridFromRank, 1, 3).
template <typename... Params, typename... Args>
void notifyMarkDisplays(void (MarkDisplay::*change)(Params...), Args... args)
{
    for (MarkDisplay* d : markDisplays())
        (d->*change)(args...);
}

// Shorthands for the counts.
inline void showRowsInFrame(int32_t rows) { notifyMarkDisplays(&MarkDisplay::rowsInFrame, rows); }
inline void showRowsWithoutConditions(int32_t rows) { notifyMarkDisplays(&MarkDisplay::rowsWithoutConditions, rows); }
inline void showMarkedHorses(int32_t horses) { notifyMarkDisplays(&MarkDisplay::markedHorses, horses); }
inline void showSingleRowCount(int32_t rows) { notifyMarkDisplays(&MarkDisplay::singleRowCount, rows); }

}  // namespace sitrel
