/*
 * Handles the two build buttons and the name and date edits. Both buttons stop at a message while
 * RaderInomRamen is 0 or less; past that, one builds at once and the other opens ReduceraF.
 */
#include "app/Build.h"

#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "conditions/SystemBuild.h"
#include "singlerows/ReducU.h"

#include <QString>

namespace sitrel {

using namespace platform;

namespace {

const QString MarkeraForst = QStringLiteral("Markera först minst en häst i varje avdelning.");

}  // namespace

void mainwindow::BereknaClick()
{
    if (RaderInomRamen <= 0) {
        showMessage(MarkeraForst);
        return;
    }
    BeraknaSystem();
}

void mainwindow::BereknaeraderClick()
{
    MainWindowControls& m = *V65x;
    OmgangSparad = 0;
    // Saved coupons go without a question; for unsaved ones, any answer but Yes keeps them.
    if (KupongsystemFinns == 1 && SystemSparat == 0 &&
        askYesNo(QStringLiteral("Kupongerna raderas. Är det OK?    ")) != Answer::Yes)
        return;
    // This comes before the check on marks, so the coupons are dropped even when that check
    // refuses.
    KupongsystemFinns = 0;
    m.LReducgrad->hide();
    if (RaderInomRamen <= 0) {
        showMessage(MarkeraForst);
        return;
    }
    if (ReduceraF)
        ReduceraF->showModeless();
}

void mainwindow::NamnChange() { SystemNamn = toSystemText(toStd(V65x->Namn->text()), 50); }
void mainwindow::DatumChange() { SystemDatum = toSystemText(toStd(V65x->Datum->text()), 50); }

}  // namespace sitrel
