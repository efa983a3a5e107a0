/*
 * Applies one press to a leg's Rank table, where row 0 holds each start number's group and rows 1
 * to 4 hold member flags, with the group's count in column 0.
 */
#include "core/MarkingEngine.h"

namespace sitrel {

MarkChange markStartNumber(int leg, int32_t code)
{
    MarkChange ch;
    if (leg < 1 || leg > 7)
        return ch;
    ReservNyAvd[leg] = 1;

    // Code 312 gives group 3 and start number 12; 316 gives 16 and is refused below.
    const int g = code / 100;
    const int n = code - 100 * g;
    if (g < 1 || g > 4 || n < 1 || n > 15)
        return ch;

    TRankAvd& avd = Rank[leg];
    const int a = avd.rad[0][n];
    ch.valid = true;
    ch.leg = leg;
    ch.startNumber = n;
    ch.oldGroup = static_cast<TGrupp>(a);
    ch.pressedGroup = static_cast<TGrupp>(g);

    if (a == g) {
        avd.rad[0][n] = 0;
        avd.rad[a][n] = 0;
        --avd.rad[a][0];
        ch.newGroup = 0;
    } else {
        avd.rad[0][n] = static_cast<uint8_t>(g);
        avd.rad[g][n] = 1;
        ++avd.rad[g][0];
        if (a >= 1 && a <= 4) {
            avd.rad[a][n] = 0;
            --avd.rad[a][0];
        }
        ch.newGroup = static_cast<TGrupp>(g);
    }
    return ch;
}

}  // namespace sitrel
