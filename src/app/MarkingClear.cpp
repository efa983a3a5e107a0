/*
 * Runs two resets that the user must confirm, one for the marks and one for the "Nej" flags. Each
 * clears its tables before the recount, so that the recount sees the new state, and refreshes
 * further displays after it.
 */
#include "app/MarkingClear.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "groups/CompositionList.h"
#include "groups/RankVisning.h"
#include "groups/RecountEngine.h"
#include "groups/Vinnare.h"
#include "conditions/Grpvlk.h"
#include "app/Huvf.h"
#include "app/Recount.h"

#include <QString>

namespace sitrel {

using namespace platform;

void mainwindow::Button10Click() { NollaRank(); }

void NollaRank()
{
    if (askYesNo(QStringLiteral("Ska vi ta bort alla markeringar i ranken?")) != Answer::Yes)
        return;
    clearMarksBeforeRecount();
    pinLegs6And7();
    RaknaRaderInomRamen();
    NollaRankVisning();
    NollaVinnareVisning();
    clearMarksAfterRecount();
    // The count is passed as 0 without counting, since it covers legs 1 to 5, whose marks are gone
    // by now.
    showMarkedHorses(0);
    avmarkeraGruppvillkorAktiva();
    FargaRankData();
    notifyMarkDisplays(&MarkDisplay::resetStakeWindow);
}

void mainwindow::Button7Click()
{
    if (askYesNo(QStringLiteral("Ska vi ta bort alla \"Nej\" i listan?")) != Answer::Yes)
        return;
    clearAllNej();
    RaknaRaderInomRamen();
    V65x->NejPanel->setCaption(qs(nejPanelText()));
}

}  // namespace sitrel
