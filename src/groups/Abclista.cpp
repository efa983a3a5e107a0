#include "groups/Abclista.h"

#include <string>

#include "core/Globals.h"
#include "core/Huvf.h"
#include "core/Windows.h"

namespace sitrel {

void FyllABClista()
{
    V65x->ABClista->setCells(0, 0, QStringLiteral(" A  B  C  D"));
    V65x->ABClista->setCells(1, 0, QStringLiteral("  Rader"));
    V65x->ABClista->setCells(2, 0, QStringLiteral(" Kvar"));

    for (int k = 1; k <= AbcAntal; ++k) AbcKvarText[k] = " 100 %";

    // The compositions in index order: A legs descending, then B, then C.
    // The text counts A among the five played legs, so the two fixed A legs
    // are taken off (none below zero).
    int k = 0;
    for (int a = 7; a >= 0; --a) {
        for (int b = 7 - a; b >= 0; --b) {
            for (int c = 7 - a - b; c >= 0; --c) {
                const int d = 7 - a - b - c;
                const int played = a >= 2 ? a - 2 : 0;
                AbcText[++k] = " " + std::to_string(played) + "  " + std::to_string(b) + "  " +
                               std::to_string(c) + "  " + std::to_string(d);
            }
        }
    }
}

}  // namespace sitrel
