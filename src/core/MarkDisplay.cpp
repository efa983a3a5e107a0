/*
 * Keeps the ordered list of displays that marking changes are sent to, refusing null and
 * duplicates so that none gets a change twice.
 */
#include "core/MarkDisplay.h"

#include <algorithm>

namespace sitrel {

namespace {

std::vector<MarkDisplay*>& displays()
{
    // Built on the first call, so a display may register even during static initialisation.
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

std::vector<MarkDisplay*> markDisplays() { return displays(); }

}  // namespace sitrel
