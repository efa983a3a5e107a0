#pragma once
// The repaint and the clear of every display of the marks. Each goes through
// the windows' mark displays (core/MarkDisplay.h), so that every window that
// shows the marks takes part.

namespace sitrel {

// Paints every start number flagged in Rank into the rank grid and the stake
// and point controls: legs 1 to 3, then FargaRankHuvudAvd4till7. Paints and
// never clears; the loader runs it after NollaRankVisning and reading Rank.
void FargaRankHuvud();
void FargaRankHuvudAvd4till7();

// Repaints every start-list row from Rank (the start-list window's part).
void FargaRankData();

// Clears the picture of the marks in all four windows (grid cells empty and
// white, start-list rows silver with white boxes), then NollaRankProcent.
// Rank is neither read nor changed.
void NollaRankVisning();
// The stake, row-share, single-row share and points controls all white.
void NollaRankProcent();

}  // namespace sitrel
