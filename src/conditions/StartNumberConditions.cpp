/*
 * Keeps the derived tables of the start-number conditions in step with the marks set in them, and
 * carries out edits on whole conditions. The marks are the source: a recount of one condition
 * turns them into a leg count, the used flag, the used total and the impossible counts. Clearing
 * marks outside Rank, pasting and deleting change marks without touching the used flag, so a
 * recount has to follow them. Copy and paste meet in one clipboard record, which paste refuses
 * unless its Giltig is 1.
 */
#include "conditions/StartNumberConditions.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

#include <cstring>

namespace sitrel {

int32_t StartnrVillkorKlickKod = 0;

void setStartNumberClickStartValue() { StartnrVillkorKlickKod = 0; }

int markedLegsOfStartNumberCondition(int c)
{
    int n = 0;
    for (int L = 1; L <= 7; ++L) {
        for (int nr = 1; nr <= 15; ++nr) {
            // One mark is enough for a leg: marks on 3 and 9 in leg 2 and on 5 in leg 4 give 2,
            // not 3.
            if (StartnrVillkorMarkering[L][nr][c] == 1) {
                ++n;
                break;
            }
        }
    }
    return n;
}

StartNumberConditionRecount recountStartNumberCondition(int c)
{
    StartNumberConditionRecount r;
    r.legs = markedLegsOfStartNumberCondition(c);
    // The total moves only when the flag flips, so recounting an unchanged condition does not
    // count it twice.
    if (r.legs == 0 && StartnrVillkorAnvand[c] == 1) {
        StartnrVillkorAnvand[c] = 0;
        --StartnrVillkorAnvandAntal;
        r.usedChanged = true;
    } else if (r.legs > 0 && StartnrVillkorAnvand[c] == 0) {
        StartnrVillkorAnvand[c] = 1;
        ++StartnrVillkorAnvandAntal;
        r.usedChanged = true;
    }
    // With 3 marked legs, counts 0 to 3 become possible (0) and 4 to 7 impossible (1).
    for (int k = 0; k <= 7; ++k)
        StartnrVillkorOmojligt[k][c] = k <= r.legs ? 0 : 1;
    // Without any mark not even a count of 0 can be told apart.
    if (r.legs == 0)
        StartnrVillkorOmojligt[0][c] = 1;
    return r;
}

int32_t countActiveStartNumberConditions()
{
    int32_t n = 0;
    // Counted from scratch each time, unlike the used total, which the recount moves in steps of
    // one.
    for (int c = 1; c <= MaxVillkor; ++c)
        if (StartnrVillkorAktiv[c] == 1)
            ++n;
    StartnrVillkorAktivAntal = n;
    return n;
}

void clearStartNumberMarksOutsideRank()
{
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            if (Rank[L].rad[0][nr] == 0)
                for (int c = 1; c <= MaxVillkor; ++c)
                    StartnrVillkorMarkering[L][nr][c] = 0;
}

void recountAllStartNumberConditions()
{
    for (int c = 1; c <= MaxVillkor; ++c)
        recountStartNumberCondition(c);
}

void clearAllStartNumberConditions()
{
    // Total and flags go to zero together: later recounts step the total from here, so the two
    // must agree.
    StartnrVillkorAnvandAntal = 0;
    for (int c = 1; c <= MaxVillkor; ++c) {
        StartnrVillkorKommentar[c].clear();
        StartnrVillkorAnvand[c] = 0;
    }
    std::memset(StartnrVillkorMarkering, 0, sizeof StartnrVillkorMarkering);
    std::memset(StartnrVillkorForbjudet, 0, sizeof StartnrVillkorForbjudet);
}

std::string startNumberConditionComment(const std::string& utf8) { return platform::toSystemText(utf8, 40); }

void copyStartNumberCondition(int c, const std::string& kommentarText)
{
    TStartnrVillkorUrklipp& u = StartnrVillkorUrklipp;
    for (int k = 0; k <= 7; ++k) {
        u.Forbjudet[k] = StartnrVillkorForbjudet[k][c];
        u.Omojligt[k] = StartnrVillkorOmojligt[k][c];
    }
    for (int L = 0; L <= 7; ++L)
        for (int nr = 0; nr <= 15; ++nr)
            u.Markering[L][nr] = StartnrVillkorMarkering[L][nr][c];
    u.Giltig = 1;
    // Kept uncut here; the limit of 40 characters is applied at the paste.
    u.Kommentar = kommentarText;
}

bool pasteStartNumberCondition(int c)
{
    const TStartnrVillkorUrklipp& u = StartnrVillkorUrklipp;
    if (u.Giltig != 1)
        return false;
    for (int k = 0; k <= 7; ++k) {
        StartnrVillkorForbjudet[k][c] = u.Forbjudet[k];
        StartnrVillkorOmojligt[k][c] = u.Omojligt[k];
    }
    for (int L = 0; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            StartnrVillkorMarkering[L][nr][c] = u.Markering[L][nr];
    StartnrVillkorKommentar[c] = startNumberConditionComment(u.Kommentar);
    return true;
}

void deleteStartNumberCondition(int c)
{
    for (int k = 0; k <= 7; ++k) {
        StartnrVillkorForbjudet[k][c] = 0;
        StartnrVillkorOmojligt[k][c] = 0;
    }
    for (int L = 0; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            StartnrVillkorMarkering[L][nr][c] = 0;
    StartnrVillkorKommentar[c].clear();
}

int countOtherRuleGroups()
{
    int antal = 0;
    // A group with both flags set counts once.
    for (int i = 1; i <= 20; ++i)
        antal += (OvrigaGruppKrav[i] == 1 || OvrigaGruppTaBort[i] == 1) ? 1 : 0;
    OvrigaGruppAntal = static_cast<uint8_t>(antal);
    return antal;
}

}  // namespace sitrel
