/*
 * Connects the four display rows of ABCD conditions to the condition tables. The rows are a window
 * onto a longer list, placed by the scroll position in RullistV. A press stores its code in
 * AbcdVillkorKlickKod, goes through the function of its row to a shared toggle, repaints the
 * labels concerned and ends in a recount that refreshes the row count and the composition list.
 * The code must be stored before the row function runs, since that function takes no arguments.
 */
#include "groups/AbcdRows.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "groups/AbcdConditions.h"

#include <QString>

namespace sitrel {

using namespace platform;

namespace {

// The condition shown in display row r.
int conditionOfRow(int r) { return V65x->RullistV->value() + r - 1; }

void paintLetter(int r, int L, int g, int c)
{
    Label* l = V65x->V[r][L][g];
    if (AbcdVillkorTraff[L][g][c] == 1) {
        l->setColor(groupColor(g));
        l->setFontColor(clBlack);
    } else {
        l->setColor(clWhite);
        l->setFontColor(clSilver);
    }
}

// A count whose impossible flag is exactly 1 is white; any other value shows
// the forbidden flag, as a hand-edited file may hold other values than 0 and 1.
void paintCount(int r, int k, int c)
{
    Label* l = V65x->VAntal[r][k];
    if (AbcdVillkorOmojligt[k][c] == 1) {
        l->setColor(clWhite);
        l->setFontColor(clSilver);
    } else {
        l->setColor(AbcdVillkorForbjudet[k][c] != 0 ? clRed : clLime);
        l->setFontColor(clBlack);
    }
}

// Fills columns 1 and 2 of the listed rows, leaving column 0 as it is, and blanks all three
// columns from there down to row AbcAntal, so that a shorter list leaves no old lines behind.
void showCompositionList(const CompositionListUpdate& u)
{
    StringGrid* grid = V65x->ABClista;
    for (int r = 1; r <= u.listed; ++r) {
        grid->setCells(1, r, qs(u.line[r].rows));
        grid->setCells(2, r, qs(u.line[r].kvar));
    }
    for (int r = u.listed + 1; r <= AbcAntal; ++r)
        for (int col = 0; col <= 2; ++col)
            grid->setCells(col, r, QString());
}

void vaxlaTraff(int r)
{
    const int c = conditionOfRow(r);
    const AbcdHitToggle t = toggleAbcdHit(c);
    // toggleAbcdHit returns the decoded group and leg even when it rejects them, so they are
    // checked again before they index the label array.
    if (t.group >= 1 && t.group <= 4 && t.leg >= 1 && t.leg <= 7)
        paintLetter(r, t.leg, t.group, c);
    // Usually one count at most changes: a third leg coming into use repaints only label 3. The
    // first leg, or the loss of the last, repaints labels 0 and 1.
    for (int k = 0; k <= 7; ++k)
        if (t.countChanged[k])
            paintCount(r, k, c);
    RaknaAbcdVillkor();
}

void vaxlaForbjudet(int r)
{
    const int c = conditionOfRow(r);
    toggleAbcdForbidden(c);
    showSystemCountsCrossed();
    const int k = AbcdVillkorKlickKod;
    // 0 is a valid count here, unlike a group or leg number, which starts at 1.
    if (k >= 0 && k <= 7)
        paintCount(r, k, c);
    RaknaAbcdVillkorUtanAntal();
}

}  // namespace

void mainwindow::hitLetterPressed(int r, int L, int g)
{
    // Group 2 and leg 3 become 23, which toggleAbcdHit splits again.
    AbcdVillkorKlickKod = 10 * g + L;
    switch (r) {
    case 1:
        VaxlaAbcdVillkorTraffRad1();
        break;
    case 2:
        VaxlaAbcdVillkorTraffRad2();
        break;
    case 3:
        VaxlaAbcdVillkorTraffRad3();
        break;
    case 4:
        VaxlaAbcdVillkorTraffRad4();
        break;
    }
}

void mainwindow::hitCountPressed(int r, int k)
{
    AbcdVillkorKlickKod = k;
    // Only a count whose impossible flag is exactly 0 takes a press.
    if (AbcdVillkorOmojligt[k][conditionOfRow(r)] != 0)
        return;
    switch (r) {
    case 1:
        VaxlaAbcdVillkorForbjudetRad1();
        break;
    case 2:
        VaxlaAbcdVillkorForbjudetRad2();
        break;
    case 3:
        VaxlaAbcdVillkorForbjudetRad3();
        break;
    case 4:
        VaxlaAbcdVillkorForbjudetRad4();
        break;
    }
}

void VisaAbcdVillkorRader()
{
    const int p = V65x->RullistV->value();
    for (int r = 1; r <= 4; ++r)
        V65x->Vnr[r]->setText(QString::number(p + r - 1));
    for (int r = 1; r <= 4; ++r) {
        // With the scroll position at 5, display row 3 shows condition 7, the same mapping as
        // conditionOfRow, so a press reaches the condition that is painted.
        const int c = p + r - 1;
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                paintLetter(r, L, g, c);
        for (int k = 7; k >= 0; --k)
            paintCount(r, k, c);
    }
}

void VaxlaAbcdVillkorTraffRad1() { vaxlaTraff(1); }
void VaxlaAbcdVillkorTraffRad2() { vaxlaTraff(2); }
void VaxlaAbcdVillkorTraffRad3() { vaxlaTraff(3); }
void VaxlaAbcdVillkorTraffRad4() { vaxlaTraff(4); }
void VaxlaAbcdVillkorForbjudetRad1() { vaxlaForbjudet(1); }
void VaxlaAbcdVillkorForbjudetRad2() { vaxlaForbjudet(2); }
void VaxlaAbcdVillkorForbjudetRad3() { vaxlaForbjudet(3); }
void VaxlaAbcdVillkorForbjudetRad4() { vaxlaForbjudet(4); }

void RaknaAbcdVillkor()
{
    // The recount must come first: it updates RaderUtanTillaggsvillkor and the number of
    // conditions, which the lines below show.
    const AbcdRecount rc = recountAbcdConditions();
    showSystemDropped();
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
    if (rc.countChanged)
        V65x->Labelantalvlk->setText(qs(abcdCountText()));
    showCompositionList(rc.list);
}

void RaknaAbcdVillkorUtanAntal()
{
    const CompositionListUpdate list = recountAbcdConditionsKeepCount();
    for (Label* l : {V65x->Prisrader, V65x->Prisavg, V65x->Pristot})
        l->hide();
    showRowsWithoutConditions(RaderUtanTillaggsvillkor);
    showCompositionList(list);
}

// Paints without reading the tables, so it is right only after clearAbcdConditions, when
// paintLetter and paintCount would choose these same colours for any scroll position.
void NollaAbcdVillkorRader()
{
    for (int r = 1; r <= 4; ++r) {
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g) {
                V65x->V[r][L][g]->setColor(clWhite);
                V65x->V[r][L][g]->setFontColor(clSilver);
            }
        for (int k = 0; k <= 7; ++k) {
            V65x->VAntal[r][k]->setColor(clWhite);
            V65x->VAntal[r][k]->setFontColor(clSilver);
        }
    }
}

void mainwindow::Button12Click()
{
    if (askYesNo(QStringLiteral("Ska vi ta bort alla villkor?")) != Answer::Yes)
        return;
    // Clearing comes before the text is made, so the label reads "Villkor, 0 st". It is set here
    // because the count is already 0 by then, and a later recount that finds no conditions would
    // report no change.
    clearAbcdConditions();
    V65x->Labelantalvlk->setText(qs(abcdCountText()));
    V65x->RaknaRaderInomRamen();
    NollaAbcdVillkorRader();
}

}  // namespace sitrel
