#pragma once
// The ABCD conditions: the toggles of a hit letter and of a hit count, and
// the evaluation of plane 12 (AbcdVillkorOK) of the group rows. No Qt: the
// main window's handlers paint the letters and counts from what these return.

#include "core/Globals.h"
#include "groups/CompositionList.h"
#include "groups/WinnersCondition.h"

#include <array>
#include <cstdint>

namespace sitrel {

// State of hit count k (0..7) of condition c, shown like a winners selector.
SelectorState abcdCountState(int c, int k);

// The hit-letter toggle of condition c for the code in AbcdVillkorKlickKod
// (10 * group + leg): SystemSparat := 0, flips the hit, counts the legs in
// use into AbcdVillkorTraff[0][0][c] and brings the impossible flags of the
// counts in line with it. countChanged[k] is true for each count label whose
// flag changed (paint it by abcdCountState). The caller then runs the
// recount (recountAbcdConditions).
struct AbcdHitToggle {
    int group = 0;
    int leg = 0;
    bool ticked = false;
    int legsInUse = 0;
    std::array<bool, 8> countChanged{};
};
AbcdHitToggle toggleAbcdHit(int c);

// The hit-count toggle of condition c for the count in AbcdVillkorKlickKod:
// drops the built system (with ProcentPerHastGiltig), flips the forbidden
// flag and returns it. The caller then runs recountAbcdConditionsKeepCount.
bool toggleAbcdForbidden(int c);

// Plane 12 for every group row from every condition in use.
void computeAbcdVillkorOK();

// RaknaAbcdVillkor's table work: drops the built system (with
// ProcentPerHastGiltig), plane 12, RaderUtanTillaggsvillkor, AbcRaderKvar,
// AbcKvarText, and AbcdVillkorAntal when the number in use changed
// (countChanged then true: Labelantalvlk gets abcdCountText()).
struct AbcdRecount {
    CompositionListUpdate list;
    bool countChanged = false;
};
AbcdRecount recountAbcdConditions();

// RaknaAbcdVillkorUtanAntal's table work: as above without the drop and
// without the number of conditions in use.
CompositionListUpdate recountAbcdConditionsKeepCount();

// "Villkor, <AbcdVillkorAntal> st".
std::string abcdCountText();

// Clearing every ABCD condition (the "0" button of the ABCD panel), table
// part: hits and legs 0, plane 12 1, forbidden 0, impossible 1, none in use.
// The caller recounts the frame and whitens the four rows.
void clearAbcdConditions();

}  // namespace sitrel
