/*
 * Drops the built system when a condition switch changes, and opens the condition editors with
 * their switch ticked.
 */
#include "app/HuvfSwitches.h"

#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/SystemDrop.h"
#include "core/Windows.h"
#include "conditions/Radvlk.h"
#include "conditions/SystemBuild.h"
#include "conditions/ovrigavlk.h"
#include "app/Huvf.h"
#include "app/Recount.h"

namespace sitrel {

void mainwindow::KasseraSystemVidBrytare()
{
    dropBuiltSystemAndRowShares();
    // The system is dropped even without a main window; only the display step needs one.
    if (!V65x)
        return;
    showSystemDropped();
}

void mainwindow::Button16Click()
{
    // A switch already ticked fires no toggle, so the built system is not dropped here.
    if (!conditionSwitches().startNumbers)
        V65x->VlkstartnrJA->setChecked(true);
    if (Radvillkor)
        Radvillkor->showModeless();
}

void mainwindow::Button17Click()
{
    if (!conditionSwitches().otherRules)
        V65x->Vlkovrigt->setChecked(true);
    if (ovrigavillkor)
        ovrigavillkor->showModeless();
}

}  // namespace sitrel
