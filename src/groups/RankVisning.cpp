/*
 * Passes each repaint or clear to notifyMarkDisplays as the MarkDisplay method to run, with a
 * range of legs where one applies; nothing is drawn or stored here.
 */
#include "groups/RankVisning.h"

#include "core/MarkDisplay.h"

namespace sitrel {

void FargaRankHuvud()
{
    notifyMarkDisplays(&MarkDisplay::paintGridFromRank, 1, 3);
    FargaRankHuvudAvd4till7();
}

void FargaRankHuvudAvd4till7() { notifyMarkDisplays(&MarkDisplay::paintGridFromRank, 4, 7); }

void FargaRankData() { notifyMarkDisplays(&MarkDisplay::paintStartListRows); }

void NollaRankVisning()
{
    notifyMarkDisplays(&MarkDisplay::clearGridAndRows);
    NollaRankProcent();
}

void NollaRankProcent() { notifyMarkDisplays(&MarkDisplay::clearStakeControls); }

}  // namespace sitrel
