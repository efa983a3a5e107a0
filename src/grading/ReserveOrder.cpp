#include "grading/ReserveOrder.h"

#include "core/Globals.h"

namespace sitrel {

void TurordningKlick(int L, int p)
{
    if (L < 1 || L > 7 || p < 1 || p > 15)
        return;
    uint8_t* order = Turordning[L];
    const int highest = StartAntal[L] >= 1 && StartAntal[L] <= 15 ? StartAntal[L] : 15;
    const int old = order[p];
    int v = old;
    // At most eight numbers stand to the left of places 1 to 9, so the walk
    // ends within two rounds of the numbers.
    for (int step = 0; step < 2 * 15 + 2; ++step) {
        ++v;
        if (v > highest) {
            if (p >= 10) {
                order[p] = 0;
                return;
            }
            v = 1;
        }
        bool left = false;
        for (int q = 1; q < p && !left; ++q)
            left = order[q] == v;
        if (!left)
            break;
    }
    order[p] = static_cast<uint8_t>(v);
    for (int q = p + 1; q <= 15; ++q)
        if (order[q] == v)
            order[q] = static_cast<uint8_t>(old);
}

}  // namespace sitrel
