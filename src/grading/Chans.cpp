/*
 * Lets the user mark a correct row, choose which condition families count, and calculate the
 * chances of winning with the reduced system. A click in the grid goes through ChansAvd and
 * ChansNr to VaxlaChansVinnare, which keeps the marks in step with ChansRattRad. Button2Click
 * checks that row, gathers the boxes into a ChanceFamilies, runs runWinChances with a callback
 * that shows progress and polls for a stop, and turns the result into texts with chanceTexts.
 * Edits to the row, payouts or row count empty the old results through NollaChansResultat.
 */
#include "grading/Chans.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "conditions/SystemBuild.h"
#include "grading/Grading.h"
#include "grading/GradingTexts.h"
#include "grading/WinChances.h"

namespace sitrel {

using namespace platform;

namespace {

const QColor ChansColor(0, 160, 0);

// Columns of the correct-row grid and its rows (legs 1..5; 6 and 7 hidden).
int markLeft(int n) { return 36 + 18 * (n - 1); }
// Leg 5 stands at 46 + 4 * 18 = 118 and ends at 134. The group legend at y 142 uses the space of
// the hidden legs 6 and 7.
int markTop(int L) { return 46 + 18 * (L - 1); }

}  // namespace

// The start number is padded to two digits, so leg 3 with number 7 gives the prefix followed by
// 307, and with number 12 by 312.
QString markLabelName(const QString& prefix, int L, int n)
{
    return prefix + QString::number(L) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The label's own text is the state: empty means unmarked. Clearing ignores g, while marking uses
// it for the colour.
void toggleMark(Label* const (&labels)[8][16], int L, int n, int g)
{
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return;
    Label* l = labels[L][n];
    if (!l)
        return;
    if (!l->text().isEmpty()) {
        l->setColor(clWhite);
        l->setText(QString());
    } else {
        // A group outside 0 to 4 has no colour here; the box keeps the one it has and still gets
        // its number.
        if (g >= 0 && g <= 4)
            l->setColor(groupColor(g));
        l->setText(QString::number(n));
    }
}

// Shown modeless, so the main window can be used beside it. Chans is used without a test and must
// exist by then.
void mainwindow::Button27Click() { Chans->showModeless(); }

namespace {

// The row count of the system that the single-row builders and the loader
// report; the marks themselves are not shown here.
class ChansRowCountDisplay : public MarkDisplay {
public:
    explicit ChansRowCountDisplay(TChans& w) : m_w(w) {}

    // Only the field's text changes here. ChansRadantal follows when EditNRaderExit or
    // Button2Click reads the field.
    void singleRowCount(int32_t rows) override { m_w.EditNRader->setText(QString::number(rows)); }

private:
    TChans& m_w;
};

}  // namespace

// The display is registered last because singleRowCount writes to EditNRader, which buildResults
// creates.
TChans::TChans() : Form(QStringLiteral("TChans"), 734, 315)
{
    setWindowTitle(QStringLiteral("Vinstchans och vinstchansvärde med reducerat system"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(ChansColor);

    buildCorrectRow();
    buildFamilies();
    buildResults();

    onShow = [this] { FormShow(); };
    m_display = std::make_unique<ChansRowCountDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// The destructor's body runs before the members are destroyed, so the display is taken off the
// register while m_display still holds it.
TChans::~TChans() { unregisterMarkDisplay(m_display.get()); }

void TChans::buildCorrectRow()
{
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    f.label(QStringLiteral("Label151"), 16, 8, 120, 16, QStringLiteral("Rätt rad"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    for (int n = 1; n <= 15; ++n) {
        // The column headings are named Label24 and then Label130 to Label143; the leg captions
        // below go on from Label144.
        const QString name = n == 1 ? QStringLiteral("Label24") : QStringLiteral("Label%1").arg(128 + n);
        const QString caption = n < 13 ? QString::number(n) : QStringLiteral(" %1").arg(n);
        // The whole column pitch: " 13" to " 15" carry a blank in front.
        f.label(name, markLeft(n) - 1, 28, 18, 14, caption, ControlFactory::Centre);
    }
    for (int L = 1; L <= 7; ++L) {
        Label* caption = f.label(QStringLiteral("Label%1").arg(143 + L), 16, markTop(L), 14, 16, QString::number(L));
        if (L >= 6)
            hideForGood(caption);
    }

    const ControlFactory marks = f.withFont(QStringLiteral("Arial"), 11);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            Label* l = marks.box(markLabelName(QStringLiteral("rr"), L, n), markLeft(n), markTop(L), 16, 16, QString(),
                                 clWhite, clBlack, ControlFactory::Bold);
            rr[L][n] = l;
            if (L >= 6)
                hideForGood(l);
            // The clicked cell is handed over in the globals ChansAvd and ChansNr, which must be
            // set before VaxlaChansVinnare reads them.
            connectGuarded(l, &Label::clicked, this, [this, L, n] {
                ChansAvd = static_cast<uint8_t>(L);
                ChansNr = static_cast<uint8_t>(n);
                VaxlaChansVinnare();
            });
        }

    // The group legend.
    const struct {
        const char* name;
        const char* text;
        QColor color;
    } legend[] = {{"Label178", "A", clFuchsia},
                  {"Label179", "B", clYellow},
                  {"Label183", "C", clAqua},
                  {"Label184", "D", clSilver}};
    int x = markLeft(1);
    for (const auto& g : legend) {
        f.box(qs(g.name), x, 142, 16, 16, qs(g.text), g.color, clBlack, ControlFactory::Bold);
        x += 18;
    }
}

void TChans::buildFamilies()
{
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    auto* group = new GroupBox(this, QStringLiteral("GroupBox1"), 16, 168, 330, 140, QStringLiteral(" Räkna med "));
    group->setFont(f.font());
    const ControlFactory g = f.on(group);
    g.label(QStringLiteral("Label3"), 10, 18, 90, 16, QStringLiteral("villkor"));
    g.label(QStringLiteral("Label11"), 110, 18, 120, 16, QStringLiteral("tilläggsvillkor"));
    g.label(QStringLiteral("Label14"), 250, 18, 75, 16, QStringLiteral("gruppvillkor"));

    CBVinnare = g.checkBox(QStringLiteral("CBVinnare"), 10, 38, 95, 18, QStringLiteral("Vinnare"));
    CBVillkor = g.checkBox(QStringLiteral("CBVillkor"), 10, 58, 95, 18, QStringLiteral("Villkor"));
    CBABCD = g.checkBox(QStringLiteral("CBABCD"), 10, 78, 95, 18, QStringLiteral("ABCD"));
    // Ticked before the handlers are connected below: they call NollaChansResultat, which writes
    // to labels that buildResults has not made yet.
    for (CheckBox* b : {CBVinnare, CBVillkor, CBABCD})
        b->setChecked(true);
    CBStartnr = g.checkBox(QStringLiteral("CBStartnr"), 110, 38, 135, 18, QStringLiteral("Startnummer"));
    CBChans = g.checkBox(QStringLiteral("CBChans"), 110, 58, 135, 18, QStringLiteral("Poängvillkor"));
    CBUtdelning = g.checkBox(QStringLiteral("CBUtdelning"), 110, 78, 135, 18, QStringLiteral("Utdelningsintervall"));
    CBOvrigt = g.checkBox(QStringLiteral("CBOvrigt"), 110, 98, 135, 18, QStringLiteral("Övrigt"));
    // The boxes land at y 38, 58 and 78, level with the first three rows of the other columns.
    for (int k = 1; k <= 3; ++k)
        cba[k] = g.checkBox(QStringLiteral("cba%1").arg(k), 250, 18 + 20 * k, 40, 18, QString::number(k));

    // Every box but this window's payout box empties the results when its
    // state changes, also when FormShow changes it.
    for (CheckBox* b : {CBVinnare, CBVillkor, CBABCD, CBStartnr, CBChans, CBOvrigt, cba[1], cba[2], cba[3]})
        connectGuarded(b, &CheckBox::toggled, this, [this] { NollaChansResultat(); });
}

void TChans::buildResults()
{
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    Panel* panel = f.panel(QStringLiteral("Panel1"), 360, 8, 362, 246);
    panel->setColor(clYellow);
    const ControlFactory p = f.on(panel);
    p.label(QStringLiteral("Label8"), 8, 6, 346, 16,
            QStringLiteral("Vinstchans och värdet/rad oberoende av turen vid reduceringen"));
    p.label(QStringLiteral("Label12"), 8, 32, 130, 16, QStringLiteral("Systemets radantal:"));
    EditNRader = p.edit(QStringLiteral("EditNRader"), 140, 29, 70, 21, QStringLiteral("100"));
    connectGuarded(EditNRader, &Edit::exited, this, [this] { EditNRaderExit(); });

    p.label(QStringLiteral("Label4"), 8, 62, 70, 16, QStringLiteral("Resultat"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    p.label(QStringLiteral("Label5"), 80, 62, 80, 16, QStringLiteral("Utdelning"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    p.label(QStringLiteral("Label6"), 168, 62, 140, 16, QStringLiteral("Chans / förväntat antal"),
            ControlFactory::AlignedLeft, ControlFactory::Bold);
    hideForGood(p.label(QStringLiteral("Label10"), 278, 62, 80, 16, QStringLiteral("Värde [öre]")));

    // One row per class; the visible one, captioned "5 rätt", is class 6 (the
    // calculation counts legs 6 and 7 as correct).
    const ControlFactory courier = p.withFont(QStringLiteral("Courier New"), 13);
    // Indexed by class, with 0 to 4 unused. Class 6 takes the top row at 86, and the hidden
    // classes 5 and 7 lie below it.
    const int rowTop[8] = {0, 0, 0, 0, 0, 110, 86, 134};
    p.label(QStringLiteral("Label1"), 8, 86, 70, 16, QStringLiteral("5 rätt"));
    hideForGood(p.label(QStringLiteral("Label2"), 8, 110, 70, 16, QStringLiteral("5 rätt")));
    for (int k = 5; k <= 7; ++k) {
        const int y = rowTop[k];
        Utd[k] = courier.edit(QStringLiteral("Utd%1Edit").arg(k), 80, y - 3, 84, 21, QStringLiteral("    0"));
        Utd[k]->setFrame(false);
        setControlColor(Utd[k], clWhite);
        Lch[k] = p.label(QStringLiteral("Lch%1").arg(k), 168, y, 108, 16);
        Lverde[k] = p.label(QStringLiteral("Lverde%1").arg(k), 278, y, 80, 16);
        connectGuarded(Utd[k], &Edit::exited, this, [this, k] { UtdEditExit(k); });
        // The fields of classes 5 and 7 exist though hidden, since NollaChansResultat and
        // Button2Click write to all three classes.
        if (k != 6) {
            hideForGood(Utd[k]);
            hideForGood(Lch[k]);
            hideForGood(Lverde[k]);
        }
    }
    hideForGood(p.label(QStringLiteral("Label7"), 220, 222, 56, 16, QStringLiteral("Summa:")));
    Lsumverde = p.label(QStringLiteral("Lsumverde"), 278, 222, 80, 16);

    f.label(QStringLiteral("Label16"), 360, 262, 180, 16, QStringLiteral("Vinstchansvärdet / insatsen:"));
    Lprocentavinsats = f.label(QStringLiteral("Lprocentavinsats"), 542, 260, 92, 20, QStringLiteral("     "));
    Lprocentavinsats->setColor(clYellow);
    f.label(QStringLiteral("Label13"), 360, 288, 135, 16, QStringLiteral("Antal beräknade rader:"));
    Label9 = f.label(QStringLiteral("Label9"), 497, 288, 55, 16, QStringLiteral("0"));

    Button2 = f.button(QStringLiteral("Button2"), 640, 258, 82, 24, QStringLiteral("Beräkna"));
    // No handler of its own: a press while a calculation runs is the click
    // the poll stops at.
    KnAvbryt = f.button(QStringLiteral("KnAvbryt"), 640, 286, 82, 24, QStringLiteral("Avbryt"));
    Button1 = f.button(QStringLiteral("Button1"), 556, 286, 78, 24, QStringLiteral("Stäng"));
    connectGuarded(Button2, &Button::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button1, &Button::clicked, this, [this] { closeForm(); });
}

// Run when an input changes, so that the chances and values do not stand beside input they were
// not calculated from.
void TChans::NollaChansResultat()
{
    for (Label* l : {Lch[7], Lch[6], Lch[5], Lverde[7], Lverde[6], Lverde[5], Lsumverde})
        l->setText(QString());
}

// Each showing takes the system's current switches afresh, overriding what was ticked here before.
// CBVinnare, CBVillkor and CBABCD are left alone and keep the user's choice.
void TChans::FormShow()
{
    const ConditionSwitches switches = conditionSwitches();
    CBStartnr->setChecked(switches.startNumbers);
    CBChans->setChecked(switches.points);
    CBUtdelning->setChecked(switches.payout);
    CBOvrigt->setChecked(switches.otherRules);
    for (int g = 1; g <= 3; ++g)
        cba[g]->setChecked(GruppvillkorAktiv[g] != 0);
}

// The value held so far goes along to payoutFromText. The field is then rewritten from the stored
// number, so it shows what the calculation will use and not what was typed.
void TChans::UtdEditExit(int k)
{
    KlassUtdelning[k] = payoutFromText(toStd(Utd[k]->text()), KlassUtdelning[k]);
    Utd[k]->setText(qs(rightAligned(KlassUtdelning[k])));
    NollaChansResultat();
}

// Works as UtdEditExit does: store the number read, then show the stored number.
void TChans::EditNRaderExit()
{
    ChansRadantal = radantalFromText(toStd(EditNRader->text()), ChansRadantal);
    EditNRader->setText(QString::number(ChansRadantal));
    NollaChansResultat();
}

// Toggles one box from the globals ChansAvd, ChansNr and ChansGrupp, so callers set these first.
void TChans::VaxlaChansRad() { toggleMark(rr, ChansAvd, ChansNr, ChansGrupp); }

// Keeps at most one marked number per leg, with ChansRattRad[L] as the record and 0 for none. A
// click on an unmarked leg sets the number, a click on the marked number removes it, and a click
// on another number moves the mark.
void TChans::VaxlaChansVinnare()
{
    NollaChansResultat();
    const int L = ChansAvd;
    const int n = ChansNr;
    // The globals are used as indexes into ChansRattRad and Rank below, so they are tested first.
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return;
    const int c = ChansRattRad[L];
    if (c == 0) {
        // The group must be known before the toggle, which colours the box by it.
        ChansGrupp = Rank[L].Grupp(n);
        VaxlaChansRad();
        ChansRattRad[L] = static_cast<uint8_t>(n);
    } else if (c == n) {
        // The box is being emptied, so no group has to be looked up.
        VaxlaChansRad();
        ChansRattRad[L] = 0;
    } else {
        // Moving takes two toggles. If leg 2 has 5 and 8 is clicked, ChansRattRad[2] becomes 8 and
        // box 8 is marked in its group's colour; then ChansNr is set to 5 and the second toggle
        // empties box 5. ChansNr is left at the old number.
        ChansRattRad[L] = static_cast<uint8_t>(n);
        ChansGrupp = Rank[L].Grupp(n);
        VaxlaChansRad();
        ChansNr = static_cast<uint8_t>(c);
        VaxlaChansRad();
    }
}

void TChans::Button2Click()
{
    // The row is checked before anything else, so a refused row leaves the earlier results and the
    // row count on screen.
    switch (checkCorrectRow(ChansRattRad)) {
    case ChanceCheck::RadenInteKomplett:
        showMessage(qs(TextRadenInteKomplett));
        return;
    case ChanceCheck::BaraNollpoangare:
        showMessage(qs(TextBaraNollpoangare));
        return;
    case ChanceCheck::Ok:
        break;
    }

    // The boxes are read once, before the run. The poll lets window events through, and a box
    // ticked meanwhile does not change the families of the calculation under way.
    ChanceFamilies boxes;
    boxes.vinnare = CBVinnare->isChecked();
    boxes.villkor = CBVillkor->isChecked();
    boxes.abcd = CBABCD->isChecked();
    boxes.startnr = CBStartnr->isChecked();
    boxes.chans = CBChans->isChecked();
    boxes.utdelning = CBUtdelning->isChecked();
    boxes.ovrigt = CBOvrigt->isChecked();
    for (int g = 1; g <= 3; ++g)
        boxes.grupp[g] = cba[g]->isChecked();
    // Without the stakes the payout family cannot take part. It is unticked in the window and in
    // the copy alike, and the calculation goes on with the other families.
    if (payoutNeedsStakes(boxes.utdelning)) {
        showMessage(qs(TextStreckfordelningSaknas));
        CBUtdelning->setChecked(false);
        boxes.utdelning = false;
    }

    ChanceRun run;
    {
        // The inner block bounds the lives of hideAvbryt and guard: both are destroyed when it
        // ends, before any of the message boxes below opens.
        KnAvbryt->show();
        const platform::HideOnExit hideAvbryt(KnAvbryt);
        const BuildGuard guard;
        int32_t shownBlock = 0;
        // The running count is written every ChansVisaVarje rows; the label
        // repaints whenever the poll lets the queue through.
        run = runWinChances(ChansRattRad, boxes, conditionSwitches().payout, [&](int32_t accepted) {
            // The quotient is compared, not the remainder. If ChansVisaVarje were 100, 99 would
            // give 0 and write nothing, and 100 or 103 would give 1 and write once, so a multiple
            // that is passed over does not lose the update.
            if (accepted / ChansVisaVarje != shownBlock) {
                shownBlock = accepted / ChansVisaVarje;
                Label9->setText(QString::number(accepted));
            }
            // Polled at each call, not just when the label changes, so a stop does not have to
            // wait for the next block.
            return pollStop();
        });
    }

    if (run.outcome == ChanceOutcome::AngeHelaRaden) {
        showMessage(qs(TextAngeHelaRaden));
        return;
    }
    // The running count stopped at the last full block, so the exact number is written now, for a
    // stopped run as well.
    Label9->setText(QString::number(run.accepted));
    if (run.outcome == ChanceOutcome::Stopped) {
        showMessage(qs(TextBerakningenAvbruten));
        return;
    }
    // Read again because the row count display may have put a new number in the field without the
    // user ever leaving it.
    ChansRadantal = radantalFromText(toStd(EditNRader->text()), ChansRadantal);
    // The payouts and the row count enter only here, after the run, which itself needs neither of
    // them as an argument.
    const ChanceTexts t = chanceTexts(run, KlassUtdelning, ChansRadantal);
    Lch[5]->setText(qs(t.ch5));
    Lch[6]->setText(qs(t.ch6));
    Lch[7]->setText(qs(t.ch7));
    Lverde[5]->setText(qs(t.verde5));
    Lverde[6]->setText(qs(t.verde6));
    Lverde[7]->setText(qs(t.verde7));
    Lsumverde->setText(qs(t.sumverde));
    Lprocentavinsats->setText(qs(t.procent));
}

}  // namespace sitrel
