/*
 * Runs the window where coupons are taken out of a built system, and its information window. A
 * click handler reads the controls and calls one change function of the coupon list; if that
 * reports a change, RaknaKupongerOchPris writes the new figures to this window and the main
 * window, and the caption of the toggle button is refreshed. The keep flags and totals live in the
 * shared tables, not in the controls, so the labels are right only after such a call. FormActivate
 * sets up the fields afresh at each activation.
 */
#include "coupons/Reduc.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "coupons/Streckford.h"

#include <algorithm>

namespace sitrel {

using namespace platform;

namespace {

// A spin edit's value as the window uses it: typed text that has not been
// brought into the bounds yet (the field still has the focus) counts as the
// nearer bound.
int clampedValue(const SpinEdit* e)
{
    const int lo = e->minValue();
    // std::clamp requires lo <= hi, so a maximum below the minimum is raised to it: bounds 1 and 0
    // give 1 whatever was typed.
    const int hi = std::max(e->maxValue(), lo);
    return std::clamp(e->value(), lo, hi);
}

}  // namespace

// Lays out the controls and wires them up. The figures set here are placeholders:
// VisaByggdaKupongerIReducera, FormActivate and RaknaKupongerOchPris write the real ones from the
// tables.
TReducera::TReducera() : Form(QStringLiteral("TReducera"), 430, 396)
{
    setWindowTitle(QStringLiteral("Reducera kuponger"));
    setPosition(Position::MainFormCenter);
    if (screenSize().width() > 800)
        moveForWideScreen();

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    const auto heading = [&f](const QString& name, int x, int y, int w, const QString& t) {
        f.label(name, x, y, w, 16, t, ControlFactory::Centre, ControlFactory::Bold);
    };
    // Returns the label so that it can be stored in a member and given new text later.
    const auto value = [&f](const QString& name, int x, int y, int w, const QString& t) {
        Label* l = f.label(name, x, y, w, 18, t, ControlFactory::AlignedRight, ControlFactory::Bold);
        l->setColor(clWhite);
        return l;
    };

    // Two columns, before and after the reduction; coupons above rows.
    heading(QStringLiteral("headingFore"), 110, 12, 80, QStringLiteral("Före"));
    heading(QStringLiteral("headingFore2"), 110, 28, 80, QStringLiteral("reduc."));
    heading(QStringLiteral("headingEfter"), 200, 12, 80, QStringLiteral("Efter"));
    heading(QStringLiteral("headingEfter2"), 200, 28, 80, QStringLiteral("reduc."));
    heading(QStringLiteral("headingReduc"), 290, 28, 80, QStringLiteral("Reduc."));
    f.label(QStringLiteral("headingKuponger"), 12, 48, 90, 18, QStringLiteral("Kuponger"), ControlFactory::TopLeft);
    f.label(QStringLiteral("headingRader"), 12, 70, 90, 18, QStringLiteral("Rader"), ControlFactory::TopLeft);

    LKupongerforereduc = value(QStringLiteral("LKupongerforereduc"), 110, 48, 80, QStringLiteral("0"));
    LRaderforereduc = value(QStringLiteral("LRaderforereduc"), 110, 70, 80, QStringLiteral("0"));
    LKupongerefterreduc = value(QStringLiteral("LKupongerefterreduc"), 200, 48, 80, QStringLiteral("0"));
    LRaderefterreduc = value(QStringLiteral("LRaderefterreduc"), 200, 70, 80, QStringLiteral("0"));
    LReducprocent = value(QStringLiteral("LReducprocent"), 290, 48, 80, QStringLiteral("0 %"));

    // The most rows to keep.
    f.frame(QStringLiteral("frameMax"), 12, 102, 196, 64, clGray);
    heading(QStringLiteral("headingMaxrader"), 16, 108, 188, QStringLiteral("Max antal rader"));
    // The upper bound follows RaderISystemet, set on activation and after each recount.
    SMaxrader = f.spinEdit(QStringLiteral("SMaxrader"), 24, 134, 96, 22, 0, 0, QStringLiteral("0"));
    Button6 = f.button(QStringLiteral("Button6"), 134, 134, 60, 22, QStringLiteral("OK"));

    // Everything back.
    Button5 = f.button(QStringLiteral("Button5"), 12, 176, 196, 26, QStringLiteral("Ta bort all reducering"));

    // A range of kept coupons, all of it or every second or third.
    f.frame(QStringLiteral("frameValjbort"), 218, 102, 200, 150, clGray);
    heading(QStringLiteral("headingValjbort"), 222, 108, 192, QStringLiteral("Välj bort kuponger"));
    f.label(QStringLiteral("headingFromTom"), 228, 126, 180, 16, QStringLiteral("Fr o m         t o m"),
            ControlFactory::AlignedLeft);
    SValjbortfrom = f.spinEdit(QStringLiteral("SValjbortfrom"), 228, 144, 76, 22, 1, 1, QStringLiteral("1"));
    SValjborttom = f.spinEdit(QStringLiteral("SValjborttom"), 314, 144, 76, 22, 1, 1, QStringLiteral("1"));
    RBAlla = f.radioButton(QStringLiteral("RBAlla"), 228, 174, 100, 20, QStringLiteral("Alla"));
    RB2 = f.radioButton(QStringLiteral("RB2"), 228, 198, 100, 20, QStringLiteral("Varannan"));
    RB3 = f.radioButton(QStringLiteral("RB3"), 228, 222, 100, 20, QStringLiteral("Var tredje"));
    RBAlla->setChecked(true);
    Button4 = f.button(QStringLiteral("Button4"), 340, 174, 66, 24, QStringLiteral("OK"));
    KAngra = f.button(QStringLiteral("KAngra"), 340, 214, 66, 24, QStringLiteral("Ångra"));
    // Hidden until a range removal has succeeded, since before that there is nothing to put back.
    KAngra->hide();

    // One coupon at a time, kept or not.
    f.frame(QStringLiteral("frameKupong"), 12, 262, 406, 90, clGray);
    heading(QStringLiteral("headingKupongerna"), 16, 268, 398, QStringLiteral("Kupongerna före ev. reducering"));
    heading(QStringLiteral("headingKupong"), 20, 288, 60, QStringLiteral("Kupong"));
    heading(QStringLiteral("headingNr"), 20, 302, 60, QStringLiteral("nr"));
    heading(QStringLiteral("headingAntal"), 88, 288, 64, QStringLiteral("Antal"));
    heading(QStringLiteral("headingRader2"), 88, 302, 64, QStringLiteral("rader"));
    LKupongnr = value(QStringLiteral("LKupongnr"), 20, 322, 60, QString());
    LAntalrader = value(QStringLiteral("LAntalrader"), 88, 322, 64, QString());
    f.label(QStringLiteral("headingSteg"), 160, 288, 100, 14, QStringLiteral("1  10 100 1000"),
            ControlFactory::AlignedLeft);
    // The numbering runs against the step size: SpinButton5 moves by 1 and SpinButton2 by 1000, as
    // the table further down pairs them.
    SpinButton5 = f.spinButton(QStringLiteral("SpinButton5"), 160, 304, 17, 34);
    SpinButton4 = f.spinButton(QStringLiteral("SpinButton4"), 182, 304, 17, 34);
    SpinButton3 = f.spinButton(QStringLiteral("SpinButton3"), 206, 304, 17, 34);
    SpinButton2 = f.spinButton(QStringLiteral("SpinButton2"), 234, 304, 17, 34);
    f.label(QStringLiteral("headingPlusMinus"), 256, 312, 36, 16, QStringLiteral("+ / -"), ControlFactory::AlignedLeft);
    KnTB = f.button(QStringLiteral("KnTB"), 292, 306, 120, 28, QStringLiteral("Ta bort kupongen"));

    Button1 = f.button(QStringLiteral("Button1"), 12, 362, 100, 26, QStringLiteral("Tillbaka"));
    Button2 = f.button(QStringLiteral("Button2"), 122, 362, 80, 26, QStringLiteral("Info"));
    Button3 = f.button(QStringLiteral("Button3"), 278, 362, 140, 26, QStringLiteral("Streckfördelning"));

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [] {
        // The reference is read at the click, not when the button is wired, so this window can be
        // built before Reducinfo exists.
        if (Reducinfo)
            Reducinfo->showModal();
    });
    connectGuarded(Button3, &QPushButton::clicked, this, [] {
        if (Streckf)
            Streckf->showModal();
    });
    connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(KAngra, &QPushButton::clicked, this, [this] { KAngraClick(); });
    connectGuarded(KnTB, &QPushButton::clicked, this, [this] { KnTBClick(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    const struct {
        SpinButton* button;
        int step;
    } steps[] = {{SpinButton5, 1}, {SpinButton4, 10}, {SpinButton3, 100}, {SpinButton2, 1000}};
    for (const auto& s : steps) {
        // Copied so that the handlers capture a plain number. steps is a local array, gone when
        // the constructor returns, and a captured reference to s would dangle.
        const int step = s.step;
        connectGuarded(s.button, &SpinButton::up, this, [this, step] { navigate(step, true); });
        connectGuarded(s.button, &SpinButton::down, this, [this, step] { navigate(step, false); });
    }

    onActivate = [this] { FormActivate(); };
}

void TReducera::FormActivate()
{
    KAngra->hide();
    // Every opening starts at coupon 1, so the number, the rows and the
    // caption shown always belong to the coupon the toggle acts on.
    ReduceraKupong = 1;
    showCoupon();
    SValjbortfrom->setRange(1, AntalValdaKuponger);
    SValjborttom->setRange(1, AntalValdaKuponger);
    // Both ends start at the last kept position. With 12 coupons kept, pressing OK at once takes
    // out only the twelfth. The ranges are set first, so that the new value lies within them.
    SValjbortfrom->setValue(AntalValdaKuponger);
    SValjborttom->setValue(AntalValdaKuponger);
    SMaxrader->setRange(0, RaderISystemet);
    // Starts at the rows now kept, a limit that takes nothing out until the player lowers it.
    SMaxrader->setValue(RaderISystemet);
}

void TReducera::showCoupon()
{
    if (couponListExists()) {
        LKupongnr->setText(QString::number(ReduceraKupong));
        // ReduceraKupong is a coupon number before the reduction, so coupons already taken out can
        // also be shown and put back.
        LAntalrader->setText(QString::number(RaderPerKupong[ReduceraKupong]));
    } else {
        // A dropped system: no coupon to show or toggle.
        LKupongnr->clear();
        LAntalrader->clear();
    }
    VisaKupongKnapp();
}

void TReducera::VisaKupongKnapp() { KnTB->setText(qs(keepButtonText(ReduceraKupong))); }

void TReducera::KnTBClick()
{
    if (!toggleCoupon(ReduceraKupong))
        return;
    // toggleCoupon has already recounted. The recount in here reads the same flags, gives the same
    // figures, and then puts them in the labels.
    RaknaKupongerOchPris();
    VisaKupongKnapp();
    // Undo is offered only straight after a range removal; a change to a single coupon withdraws
    // it. The marks in AngraKupong stay as they are.
    KAngra->hide();
}

void TReducera::Button4Click()
{
    // The step counts kept coupons: 3 takes out positions 1, 4, 7 and so on, counted from the
    // start of the range, 1 takes out all of them.
    const int step = RB3->isChecked() ? 3 : RB2->isChecked() ? 2 : 1;
    if (!removeCouponRange(clampedValue(SValjbortfrom), clampedValue(SValjborttom), step))
        return;
    RaknaKupongerOchPris();
    KAngra->show();
    // The coupon on show may lie in the range just removed, so its caption can have changed.
    VisaKupongKnapp();
}

void TReducera::KAngraClick()
{
    if (!undoRangeRemoval())
        return;
    RaknaKupongerOchPris();
    // The undo button stays visible; pressing it again puts back the same coupons and changes
    // nothing more.
    VisaKupongKnapp();
}

void TReducera::Button5Click()
{
    // Hidden before the attempt, so undo is withdrawn even when there is no coupon list to
    // restore.
    KAngra->hide();
    if (!restoreAllCoupons())
        return;
    RaknaKupongerOchPris();
    VisaKupongKnapp();
}

void TReducera::Button6Click()
{
    KAngra->hide();
    // Works on the coupons still kept: those taken out earlier stay out, even if their rows would
    // fit under the limit.
    if (!keepUpToRows(clampedValue(SMaxrader)))
        return;
    RaknaKupongerOchPris();
    VisaKupongKnapp();
}

void TReducera::navigate(int step, bool up)
{
    // Steps over all built coupons, not just the kept ones. With 120 coupons, a step of 100 up
    // from 95 stops at 120, and a step of 100 down from 95 stops at 1.
    const int32_t count = couponListExists() ? AntalKuponger : 0;
    const int32_t next = stepReduceraCoupon(ReduceraKupong, count, step, up);
    if (next == ReduceraKupong)
        return;
    ReduceraKupong = next;
    showCoupon();
}

// Each paragraph is one string, and the word wrap of the memo breaks it into lines. The 70 % in
// the text is the share of rows kept; the window shows the share taken out, so 70 rows of 100
// appear there as 30 %.
QStringList ReducinfoText()
{
    return {
        QStringLiteral("Ingen reducering kan garantera alla rätt, inte ens när alla vinnare finns "
                       "med i ramen och alla villkor håller."),
        QString(),
        QStringLiteral("Chansen att få alla avdelningar rätt är lika stor som andelen rader som "
                       "behålls. Behåller du 70 % av raderna har du 70 % chans."),
        QString(),
        QStringLiteral("En bra spridning av raderna (stor radskillnad) ökar chansen till de lägre "
                       "vinsterna, men den kräver enkelrader."),
        QString(),
        QStringLiteral("Att ta bort hela kuponger är det praktiska sättet att få ner antalet "
                       "kuponger eller kostnaden till en bestämd nivå."),
    };
}

TReducinfo::TReducinfo() : Form(QStringLiteral("TReducinfo"), 420, 300)
{
    setWindowTitle(QStringLiteral("Om reducering"));
    setPosition(Position::MainFormCenter);
    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Memo1 = f.memo(QStringLiteral("Memo1"), 8, 8, 404, 246);
    // The text is for reading only, and it scrolls vertically because wrapped lines need no
    // sideways scrolling.
    Memo1->setReadOnly(true);
    Memo1->setWordWrap(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLines(ReducinfoText());
    Button1 = f.button(QStringLiteral("Button1"), 332, 264, 80, 28, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

// Shows the figures of a build in the reduction window, without recounting: the tables must be
// filled before the call. The two labels for the state before reduction are written here and left
// alone by RaknaKupongerOchPris, so they keep the built totals while coupons are taken out.
void VisaByggdaKupongerIReducera()
{
    if (!Reducera)
        return;
    Reducera->LRaderforereduc->setText(QString::number(RaderOreducerat));
    Reducera->LRaderefterreduc->setText(QString::number(RaderISystemet));
    Reducera->LKupongerforereduc->setText(QString::number(AntalKuponger));
    Reducera->LKupongerefterreduc->setText(QString::number(AntalValdaKuponger));
    Reducera->LReducprocent->setText(QStringLiteral("0 %"));
}

void RaknaKupongerOchPris()
{
    // Must come first, as the texts and the bounds below are read from the tables it fills.
    recountKeptCoupons();
    const CouponListTexts t = couponListTexts();
    if (Reducera) {
        TReducera& r = *Reducera;
        r.LReducprocent->setText(qs(t.percent));
        // Bounds before values, so that a grown count is not cut to the old bound.
        r.SValjbortfrom->setRange(1, AntalValdaKuponger);
        r.SValjborttom->setRange(1, AntalValdaKuponger);
        r.SValjbortfrom->setValue(AntalValdaKuponger);
        r.SValjborttom->setValue(AntalValdaKuponger);
        // Only the bound is moved. Unlike the two range fields, this one is given no new value
        // here; FormActivate does that.
        r.SMaxrader->setMaxValue(RaderISystemet);
        r.LRaderefterreduc->setText(qs(t.keptRows));
        r.LKupongerefterreduc->setText(qs(t.keptCoupons));
    }
    // The two windows are tested separately, so either one is updated when the other does not
    // exist.
    if (V65x) {
        MainWindowControls& m = *V65x;
        m.LReducgrad->setText(qs(t.percent));
        m.LabelRadantal->setText(qs(t.keptRows));
        m.LabelKup->setText(qs(t.keptCoupons));
        for (Label* l : {m.Pris1, m.Pris3, m.Pris4})
            l->show();
        // The row count doubles as the price of the rows, at one krona each. One coupon of 200
        // rows shows 200 here, 7 as the fee and 207 as the total.
        m.Prisrader->setText(qs(t.keptRows));
        m.Prisrader->show();
        m.Prisavg->setText(qs(t.fees));
        m.Pristot->setText(qs(t.total));
        m.Prisavg->show();
        m.Pristot->show();
    }
}

}  // namespace sitrel
