#include "groups/RankVisning.h"

#include "core/MarkDisplay.h"

namespace sitrel {

namespace {

void paintLegs(int first, int last)
{
    MarkRepaintEvent e;
    e.kind = MarkRepaint::PaintGridFromRank;
    e.firstLeg = first;
    e.lastLeg = last;
    repaintMarkDisplays(e);
}

void send(MarkRepaint kind)
{
    MarkRepaintEvent e;
    e.kind = kind;
    repaintMarkDisplays(e);
}

}  // namespace

void FargaRankHuvud()
{
    paintLegs(1, 3);
    FargaRankHuvudAvd4till7();
}

void FargaRankHuvudAvd4till7() { paintLegs(4, 7); }

void FargaRankData() { send(MarkRepaint::PaintStartListRows); }

void NollaRankVisning()
{
    send(MarkRepaint::ClearGridAndRows);
    NollaRankProcent();
}

void NollaRankProcent() { send(MarkRepaint::ClearStakeControls); }

}  // namespace sitrel
