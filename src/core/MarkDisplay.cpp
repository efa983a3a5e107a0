#include "core/MarkDisplay.h"

#include <algorithm>
#include <vector>

namespace sitrel {

namespace {

std::vector<MarkDisplay*>& displays()
{
    static std::vector<MarkDisplay*> list;
    return list;
}

}  // namespace

void registerMarkDisplay(MarkDisplay* display)
{
    auto& list = displays();
    if (display && std::find(list.begin(), list.end(), display) == list.end())
        list.push_back(display);
}

void unregisterMarkDisplay(MarkDisplay* display)
{
    auto& list = displays();
    list.erase(std::remove(list.begin(), list.end(), display), list.end());
}

void repaintMarkDisplays(const MarkRepaintEvent& event)
{
    // A copy: a display may register another while it repaints.
    const std::vector<MarkDisplay*> list = displays();
    for (MarkDisplay* d : list)
        d->repaint(event);
}

void showRowsInFrame(int32_t rows)
{
    MarkRepaintEvent e;
    e.kind = MarkRepaint::Counts;
    e.hasRowsInFrame = true;
    e.rowsInFrame = rows;
    repaintMarkDisplays(e);
}

void showRowsWithoutConditions(int32_t rows)
{
    MarkRepaintEvent e;
    e.kind = MarkRepaint::Counts;
    e.hasRowsWithout = true;
    e.rowsWithout = rows;
    repaintMarkDisplays(e);
}

void showMarkedHorses(int32_t horses)
{
    MarkRepaintEvent e;
    e.kind = MarkRepaint::Counts;
    e.hasHorses = true;
    e.horses = horses;
    repaintMarkDisplays(e);
}

void showSingleRowCount(int32_t rows)
{
    MarkRepaintEvent e;
    e.kind = MarkRepaint::SingleRowCount;
    e.singleRows = rows;
    repaintMarkDisplays(e);
}

}  // namespace sitrel
