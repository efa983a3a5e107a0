/*
 * Runs a build of the coupon system and brings the main window in line with its outcome.
 * BeraknaSystem asks before single rows are lost and hands over to KonstrueraSystem, which takes
 * the row engine if at least one condition switch is ticked and the group-coupon builder
 * otherwise. The wrapper around each builder passes in a callback that paints progress, then
 * switches on the returned outcome to set labels, prices, buttons and error boxes. Results come
 * back partly through globals such as AntalKuponger and RaderISystemet, so the final labels are
 * written from them only after the builder has returned.
 */
#include "conditions/SystemBuild.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/Windows.h"
#include "coupons/CouponFees.h"
#include "coupons/Reduc.h"
#include "groups/GroupCoupons.h"
#include "conditions/RowEngine.h"

#include <QString>

namespace sitrel {

using namespace platform;

namespace {

void setNumber(Label* l, long long n) { l->setText(QString::number(n)); }

// A box the build itself shows: the user must be able to answer it while the
// build holds other input back.
void buildError(const char* text)
{
    InputHoldPause pause;
    showError(qs(text));
}

// The six buttons that need a coupon system.
void enableCouponButtons(MainWindowControls& m)
{
    for (QWidget* b :
         {static_cast<QWidget*>(m.Button2), static_cast<QWidget*>(m.Button3), static_cast<QWidget*>(m.Button4),
          static_cast<QWidget*>(m.Button5), static_cast<QWidget*>(m.LATGfil), static_cast<QWidget*>(m.KnReducera)})
        b->setEnabled(true);
}

void showFeeAndTotal(MainWindowControls& m)
{
    setNumber(m.Prisavg, static_cast<long long>(Kupongavgift));
    setNumber(m.Pristot, static_cast<long long>(Totalpris));
    m.Prisavg->show();
    m.Pristot->show();
}

}  // namespace

ConditionSwitches conditionSwitches()
{
    const MainWindowControls& m = *V65x;
    return ConditionSwitches{m.VlkstartnrJA->isChecked(), m.VlkvinstchJA->isChecked(), m.Vlkovrigt->isChecked(),
                             m.CBUtdelning->isChecked()};
}

void BeraknaSystem()
{
    MainWindowControls& m = *V65x;
    OmgangSparad = 0;
    // A refusal returns with the single rows still flagged as present; only OmgangSparad has
    // changed by then.
    if (EnkelraderFinns == 1 && askYesNo(QStringLiteral("Enkelraderna raderas. Är det OK?    ")) != Answer::Yes)
        return;
    EnkelraderFinns = 0;
    m.LReducgrad->show();
    // A build of coupons: also what the group-coupon builder leaves recorded
    // when no condition switch sends the build through the row engine.
    ByggKuponger = 1;
    showSystemCountsCrossed();
    KonstrueraSystem();
}

void KonstrueraSystem()
{
    MainWindowControls& m = *V65x;
    {
        // The wait cursor for the whole build; input waits until it ends.
        BuildGuard guard;
        const ConditionSwitches switches = conditionSwitches();
        if (switches.startNumbers || switches.points || switches.otherRules || switches.payout) {
            // KupongTyp is set before the builder runs: 0 for the row engine, 1 for group coupons.
            KupongTyp = 0;
            ReduceraRader(BuildMode::Build);
        } else {
            KupongTyp = 1;
            KonstrueraGruppkuponger();
        }
    }
    // Written after either path, so it replaces the count that the builder's wrapper left in this
    // label.
    setNumber(m.LabelRadantal, RaderISystemet);
}

void ReduceraRader(BuildMode mode)
{
    MainWindowControls& m = *V65x;
    const ConditionSwitches switches = conditionSwitches();
    // When KonstrueraSystem is the caller, this guard is nested inside its guard; a direct caller,
    // such as the count button of Tovrigavillkor, relies on this one alone.
    BuildGuard guard;
    const auto poll = [&m](RowEnginePhase phase, int32_t accepted) {
        // True tells the engine to stop, and the labels then keep the count of the poll before.
        if (pollStop())
            return true;
        if (phase == RowEnginePhase::Enumeration) {
            // Only the two count labels change at a poll; repaint just them.
            setNumber(m.LabelRadantal, accepted);
            setNumber(m.LRaderoreduc, accepted);
            m.LabelRadantal->repaint();
            m.LRaderoreduc->repaint();
        }
        return false;
    };
    const RowEngineResult res = sitrel::runRowEngine(switches, mode, poll);

    switch (res.outcome) {
    case RowEngineOutcome::Counted:
        // A count refreshes only the two row labels; prices, coupon count and buttons stay as they
        // were.
        setNumber(m.LabelRadantal, res.accepted);
        setNumber(m.LRaderoreduc, res.accepted);
        m.LabelRadantal->repaint();
        break;
    case RowEngineOutcome::NoRows:
        setNumber(m.LabelRadantal, res.accepted);
        setNumber(m.LRaderoreduc, res.accepted);
        m.LabelRadantal->repaint();
        // The engine left no system; an earlier one's prices go with it.
        for (Label* l : {m.Prisrader, m.Prisavg, m.Pristot})
            l->hide();
        break;
    case RowEngineOutcome::Built:
        setNumber(m.LabelRadantal, RaderGodkanda);
        setNumber(m.LRaderoreduc, RaderGodkanda);
        setNumber(m.LabelKup, AntalKuponger);
        enableCouponButtons(m);
        setNumber(m.Prisrader, RaderGodkanda);
        m.Prisrader->show();
        m.repaint();
        VisaByggdaKupongerIReducera();
        showFeeAndTotal(m);
        break;
    case RowEngineOutcome::TooManyCoupons:
        buildError(TextTooManyCoupons);
        showSystemDropped();
        break;
    case RowEngineOutcome::Failed:
        buildError(TextSomethingWentWrong);
        showSystemDropped();
        break;
    case RowEngineOutcome::Stopped:
        showSystemDropped();
        break;
    }
}

// Takes no BuildGuard itself: the wait cursor and the input hold come from the one
// KonstrueraSystem has around this call.
void KonstrueraGruppkuponger()
{
    MainWindowControls& m = *V65x;
    const GroupCouponResult res = buildGroupCoupons([&m](int32_t coupons) {
        setNumber(m.LabelKup, coupons);
        // repaint() draws at once; a scheduled update could wait until the build gives control
        // back to the event loop.
        m.LabelKup->repaint();
    });

    switch (res.outcome) {
    case GroupCouponOutcome::Overlap:
        buildError(TextSomethingWentWrong);
        showSystemDropped();
        // Leaves before the shared lines after the switch, so that no fee or total is shown for a
        // dropped system.
        return;
    case GroupCouponOutcome::TooManyCoupons:
        buildError(TextTooManyCoupons);
        showSystemDropped();
        return;
    case GroupCouponOutcome::NoRows:
        // Nothing was built: no earlier system may stay flagged as built.
        KupongsystemFinns = 0;
        break;
    case GroupCouponOutcome::Built:
        setNumber(m.LabelKup, AntalKuponger);
        setNumber(m.LabelRadantal, RaderISystemet);
        setNumber(m.LRaderoreduc, RaderISystemet);
        enableCouponButtons(m);
        for (Label* l : {m.Pris1, m.Pris3, m.Pris4})
            l->show();
        setNumber(m.Prisrader, RaderISystemet);
        m.Prisrader->show();
        break;
    }
    showFeeAndTotal(m);
    VisaByggdaKupongerIReducera();
}

}  // namespace sitrel
