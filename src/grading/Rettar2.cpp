/*
 * Builds the grading window and runs it. Clicks in the label grids and edits in the payout fields
 * change global tables such as RattRad, Strukna and KlassUtdelning, Button1Click hands these to
 * gradeSystem, and the outcome is written back into the labels and the grid. Rattad ties the steps
 * together: winner clicks, scratch clicks and payout edits set it to 0, and printing and the text
 * file refuse to start while it is 0. The three bytes RettaAvd, RettaNr and RettaGrupp act as
 * arguments to the toggling methods, so they must be set before each call. RattaHuvudfonster is
 * the way in: it prepares the grid and the marks, then shows the window if there is something to
 * grade.
 */
#include "grading/Rettar2.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/WaitCursor.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "systemfile/SystemFile.h"
#include "grading/Chans.h"
#include "grading/EkonomiU.h"
#include "grading/Grading.h"
#include "grading/GradingPrint.h"
#include "grading/GradingTexts.h"
#include "grading/Nestaavd.h"
#include "grading/ReserveOrder.h"
#include "grading/Rettainfo.h"
#include "grading/WinChances.h"

#include <QApplication>

#include <algorithm>

namespace sitrel {

using namespace platform;

namespace {

// Rows of the three entry grids: legs 1 to 5 in the client area, leg 6
// hidden, leg 7 below the visible area.
int legTop(int L) { return L == 7 ? 503 : 66 + 17 * (L - 1); }

// Left edges of the three grids. Their column steps are 17, 14 and 12 pixels, written out where
// the cells are made; the heading widths follow from them, so 15 winner cells take 14 * 17 + 16 =
// 254 and 15 scratch cells 14 * 14 + 13 = 209.
constexpr int MarkLeft = 30;
constexpr int ScratchLeft = 300;
constexpr int OrderLeft = 533;

// The size at which the widest number of a grid ("15") stands whole in its
// cells; every cell of the grid gets it, so no later number is cut.
void fitGridFont(Label* sample, const std::vector<Label*>& cells)
{
    // The sample's own text is put back after the fitting, because a reserve order cell already
    // shows a number when this runs.
    const QString shown = sample->text();
    sample->setText(QStringLiteral("15"));
    fitCaption(sample);
    sample->setText(shown);
    for (Label* l : cells)
        l->setFont(sample->font());
}

}  // namespace

// The factory calls fill the member pointers that the handlers use without testing them, so all
// three build steps must be done before an event can arrive. Clearing Strukna and adapting to the
// screen are left to FormCreate.
TRetta2::TRetta2() : Form(QStringLiteral("TRetta2"), 728, 405)
{
    setWindowTitle(QStringLiteral("Rätta"));
    setPosition(Position::MainFormCenter);
    setFormColor(clBlue);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    buildEntryGrids(f);
    buildResultPanels(f);
    buildButtons(f);

    SaveDialog1.filter = QStringLiteral("Resultatfil (*.txt)|*.txt");

    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// Makes a label for each of 7 legs and 15 numbers in all three grids, although five legs are
// shown. Code that loops over legs 1 to 7 can then index rr, st and Turo without meeting a null
// pointer. The reserve order is read from Turordning here, so that table must hold its values
// before the window is built.
void TRetta2::buildEntryGrids(const ControlFactory& f)
{
    const ControlFactory heading = f.withFont(QStringLiteral("Arial"), 13);
    heading.box(QStringLiteral("LRattRad"), MarkLeft, 40, 254, 18, QStringLiteral("Rätt rad"), clYellow, clBlack,
                ControlFactory::Bold);
    heading.box(QStringLiteral("LStrukna"), ScratchLeft, 40, 209, 18, QStringLiteral("Strukna"), clYellow, clBlack,
                ControlFactory::Bold);

    // Column and row headings in yellow.
    const ControlFactory small = f.withFont(QStringLiteral("Arial"), 11);
    for (int n = 1; n <= 15; ++n) {
        Label* a = small.label(QStringLiteral("LNrR%1").arg(n), MarkLeft + 17 * (n - 1), 16, 16, 16, QString::number(n),
                               ControlFactory::Centre, ControlFactory::Bold);
        a->setFontColor(clYellow);
        Label* b = small.label(QStringLiteral("LNrS%1").arg(n), ScratchLeft + 14 * (n - 1), 16, 13, 16,
                               QString::number(n), ControlFactory::Centre, ControlFactory::Bold);
        b->setFontColor(clYellow);
        // These columns are 13 pixels wide against 16 in the winner grid, so the two-digit
        // headings are fitted to their cells.
        fitCaption(b);
    }
    for (int L = 1; L <= 5; ++L) {
        Label* l = f.label(QStringLiteral("LAvdR%1").arg(L), 12, legTop(L), 14, 16, QString::number(L),
                           ControlFactory::Centre, ControlFactory::Bold);
        l->setFontColor(clYellow);
    }

    const ControlFactory marks = f.withFont(QStringLiteral("Arial"), 11);
    std::vector<Label*> scratchCells;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            Label* m = marks.box(markLabelName(QStringLiteral("rr"), L, n), MarkLeft + 17 * (n - 1), legTop(L), 16, 16,
                                 QString(), clWhite, clBlack, ControlFactory::Bold);
            rr[L][n] = m;
            Label* s = marks.box(markLabelName(QStringLiteral("st"), L, n), ScratchLeft + 14 * (n - 1), legTop(L), 13,
                                 16, QString(), clWhite, clRed);
            st[L][n] = s;
            scratchCells.push_back(s);
            // Leg 6 would start at 66 + 17 * 5 = 151, inside the window, so its place alone does
            // not keep it out of sight.
            if (L >= 6) {
                hideForGood(m);
                hideForGood(s);
            }
            // The old result is cleared before the winner changes, so that no figures stay beside
            // marks they were not computed from. ValjVinnare takes its leg and number from the two
            // bytes, and any mouse button counts.
            connectGuarded(m, &Label::pressed, this, [this, L, n](Qt::MouseButton) {
                RettaAvd = static_cast<uint8_t>(L);
                NollaRattning();
                RettaNr = static_cast<uint8_t>(n);
                ValjVinnare();
            });
            connectGuarded(s, &Label::pressed, this, [this, L, n](Qt::MouseButton) {
                RettaAvd = static_cast<uint8_t>(L);
                NollaRattning();
                RettaNr = static_cast<uint8_t>(n);
                VaxlaStruken();
            });
        }
    // Must come after the loop: the sample st[1][15] and the collected cells have to exist. The
    // winner cells are wider and are not fitted.
    fitGridFont(st[1][15], scratchCells);

    // The reserve order: a yellow heading block, the leg numbers and one
    // label per place.
    f.fill(QStringLiteral("Shape1"), OrderLeft, 11, 181, 53, clYellow, true);
    f.label(QStringLiteral("LTurordning"), 536, 15, 173, 17, QStringLiteral("Turordning"), ControlFactory::Centre);
    small.label(QStringLiteral("LTuro1"), 549, 34, 160, 13, QStringLiteral("Ändra från vänster till höger"));
    small.label(QStringLiteral("LTuro2"), 549, 46, 160, 13, QStringLiteral("med upprepade klick i rutorna."));
    const ControlFactory narrow = f.withFont(QStringLiteral("Arial Narrow"), 11);
    std::vector<Label*> orderCells;
    for (int L = 1; L <= 7; ++L) {
        Label* leg =
            f.box(QStringLiteral("LAvdT%1").arg(L), 516, legTop(L), 15, 16, QString::number(L), clYellow, clBlack);
        if (L >= 6)
            hideForGood(leg);
        for (int p = 1; p <= 15; ++p) {
            Label* t = narrow.box(QStringLiteral("Turo%1%2").arg(L).arg(p), OrderLeft + 12 * (p - 1), legTop(L), 11, 16,
                                  QString::number(Turordning[L][p]), clWhite, clBlack);
            Turo[L][p] = t;
            orderCells.push_back(t);
            if (L >= 6)
                hideForGood(t);
            // The whole leg is written again after the click, not just the clicked place, so the
            // labels agree with Turordning whichever places were changed.
            connectGuarded(t, &Label::clicked, this, [this, L, p] {
                TurordningKlick(L, p);
                showTurordning(L);
            });
        }
    }
    fitGridFont(Turo[1][15], orderCells);

    // The colours of the winner marks.
    const char* const letters[] = {"", "A", "B", "C", "D"};
    // A key to the colours: groups 1 to 4 appear as A to D in the same groupColor that belongs to
    // RettaGrupp when a winner is marked.
    for (int g = 1; g <= 4; ++g)
        marks.box(QStringLiteral("LGrupp%1").arg(g), MarkLeft + 20 * (g - 1), 160, 16, 16, qs(letters[g]),
                  groupColor(g), clBlack, ControlFactory::Bold);

    // Shown by Button1Click when the grading reports that a reserve was used, and hidden again by
    // NollaVinst.
    Reservin =
        f.label(QStringLiteral("Reservin"), ScratchLeft, 158, 400, 20,
                QStringLiteral("Ordinarie har ersatts med reserv"), ControlFactory::AlignedLeft, ControlFactory::Bold);
    Reservin->setFontColor(clYellow);
    Reservin->hide();
}

// Makes the result fields for all classes, including those kept out of sight, since NollaRattning
// and Button1Click write to N[0..7] and Vinst[5..7] without asking which are visible.
void TRetta2::buildResultPanels(const ControlFactory& f)
{
    Panel1 = f.panel(QStringLiteral("Panel1"), 12, 188, 330, 116);
    Panel1->setColor(clYellow);
    const ControlFactory p1 = f.on(Panel1);
    p1.label(QStringLiteral("Label1"), 10, 6, 120, 18, QStringLiteral("Resultat"), ControlFactory::AlignedLeft,
             ControlFactory::Bold);
    p1.label(QStringLiteral("Label2"), 160, 6, 120, 18, QStringLiteral("Utdelning"), ControlFactory::AlignedLeft,
             ControlFactory::Bold);
    p1.label(QStringLiteral("Label5"), 10, 34, 60, 18, QStringLiteral("5 rätt:"), ControlFactory::AlignedLeft,
             ControlFactory::Bold);
    N[5] = p1.label(QStringLiteral("N5rett"), 72, 34, 80, 18, QString(), ControlFactory::AlignedLeft,
                    ControlFactory::Bold);
    const ControlFactory courier = p1.withFont(QStringLiteral("Courier New"), 14);
    for (int k = 5; k <= 7; ++k) {
        Edit* e = courier.numberEdit(QStringLiteral("Utd%1Edit").arg(k), 160, 32 + 30 * (k - 5), 110, 22, 9,
                                     QStringLiteral("    0"));
        e->setFrame(false);
        Utd[k] = e;
        // A new payout makes the winnings out of date but not the counts of correct rows, so
        // NollaVinst is enough here and the N labels keep their text. KlassUtdelning itself
        // changes first when the field is left, in UtdEditExit.
        connectGuarded(e, &Edit::changed, this, [this] {
            NollaVinst();
            if (Chans)
                Chans->NollaChansResultat();
        });
        connectGuarded(e, &Edit::exited, this, [this, k] { UtdEditExit(k); });
    }
    p1.label(QStringLiteral("Label11"), 276, 34, 30, 18, QStringLiteral("kr"), ControlFactory::AlignedLeft,
             ControlFactory::Bold);
    // One label under two names. It stands in the visible Panel1 and shows either the first listed
    // row number or the single top coupon, while Vinstnr[2..4] are placed in the hidden panel
    // Vinster.
    Vinstnr[1] = Vinstnr1 =
        p1.label(QStringLiteral("Vinstnr1"), 62, 80, 205, 18, QString(), ControlFactory::Centre, ControlFactory::Bold);

    // The classes 6 and 7 and the winnings of the seven-leg layout: kept
    // up to date, never shown in the five-leg game.
    hideForGood(Utd[6]);
    hideForGood(Utd[7]);
    N[6] = p1.label(QStringLiteral("N6rett"), 72, 60, 80, 18);
    N[7] = p1.label(QStringLiteral("N7rett"), 72, 60, 80, 18);
    hideForGood(N[6]);
    hideForGood(N[7]);
    for (const auto& [name, text] :
         {std::pair{"Label3", "6 rätt:"}, std::pair{"Label4", "5 rätt:"}, std::pair{"Label6", "Vinst"},
          std::pair{"Label7", "Summa:"}, std::pair{"Label8", "kr"}})
        hideForGood(p1.label(qs(name), 10, 60, 60, 18, qs(text)));
    for (int k = 5; k <= 7; ++k) {
        Vinst[k] = p1.edit(QStringLiteral("Vinst%1Edit").arg(k), 200, 60, 110, 22);
        Vinst[k]->setReadOnly(true);
        hideForGood(Vinst[k]);
    }
    VinstSummaEdit = p1.edit(QStringLiteral("VinstSummaEdit"), 200, 60, 110, 22);
    VinstSummaEdit->setReadOnly(true);
    hideForGood(VinstSummaEdit);

    Panel2 = f.panel(QStringLiteral("Panel2"), 354, 188, 160, 116);
    Panel2->setColor(clYellow);
    const ControlFactory p2 = f.on(Panel2);
    // Counts downwards so that the best class stands on top: 4 correct at y = 8, 0 correct at y =
    // 8 + 21 * 4 = 92.
    for (int k = 4; k >= 0; --k) {
        const int y = 8 + 21 * (4 - k);
        p2.label(QStringLiteral("LRatt%1").arg(k), 12, y, 60, 18, QStringLiteral("%1 rätt:").arg(k),
                 ControlFactory::AlignedLeft, ControlFactory::Bold);
        N[k] = p2.label(QStringLiteral("N%1rett").arg(k), 76, y, 76, 18, QString(), ControlFactory::AlignedLeft,
                        ControlFactory::Bold);
    }

    Visaantal = f.label(QStringLiteral("Visaantal"), 530, 188, 180, 18);
    hideForGood(Visaantal);
    // Three columns for coupon, six correct and five correct. Row 0 is kept for the headings that
    // RattaHuvudfonster writes, so results start at row 1.
    Rettlista = f.grid(QStringLiteral("Rettlista"), 530, 210, 180, 94, 3, 6);
    hideForGood(Rettlista);

    // The winning single rows, four at a time: outside the client area.
    Vinster = f.panel(QStringLiteral("Vinster"), 12, 420, 500, 100);
    const ControlFactory v = f.on(Vinster);
    for (int s = 1; s <= 4; ++s) {
        const int y = 4 + 20 * (s - 1);
        Vinstgrp[s] = v.label(QStringLiteral("Vinstgrp%1").arg(s), 4, y, 60, 18);
        if (s > 1)
            Vinstnr[s] = v.label(QStringLiteral("Vinstnr%1").arg(s), 70, y, 100, 18);
        Vinstrad[s] = v.label(QStringLiteral("Vinstrad%1").arg(s), 180, y, 200, 18);
    }
    ScrollBar1 = v.scrollBar(QStringLiteral("ScrollBar1"), 400, 4, 16, 80, 1, 3, 1, Qt::Vertical);
    // Each change of position lists the rows anew. Code that moves the bar without wanting this
    // must block its signals, as NollaRattning does.
    connectGuarded(ScrollBar1, &ScrollBar::changed, this, [this] { VisaVinstrader(); });
    hideForGood(Vinster);
}

void TRetta2::buildButtons(const ControlFactory& f)
{
    // Places a button in a layout of two rows and five columns. Column 4 starts at 12 + 142 * 4 =
    // 580 and ends at 710, within the 728 of the window.
    const auto button = [&](const char* name, int row, int col, const char* caption) {
        return f.button(qs(name), 12 + 142 * col, 322 + 40 * row, 130, 30, qs(caption));
    };
    Button1 = button("Button1", 0, 0, "Rätta");
    Knappnesta = button("Knappnesta", 0, 1, "Nästa avd");
    // Stays disabled until a grading reports a next leg; NollaRattning disables it again.
    Knappnesta->setEnabled(false);
    Button5 = button("Button5", 0, 2, "Skrivare");
    Button4 = button("Button4", 0, 3, "Teckensnitt");
    Button3 = button("Button3", 0, 4, "Skriv");
    Button9 = button("Button9", 1, 0, "Spara omgången");
    Button8 = button("Button8", 1, 1, "Ekonomi");
    Button7 = button("Button7", 1, 2, "Textfil");
    Button6 = button("Button6", 1, 3, "Info");
    Button2 = button("Button2", 1, 4, "Tillbaka");

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Knappnesta, &QPushButton::clicked, this, [] {
        if (Nesta)
            Nesta->showModeless();
    });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connectGuarded(Button8, &QPushButton::clicked, this, [] { showLedger(); });
    connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connectGuarded(Button6, &QPushButton::clicked, this, [] {
        if (Rettningsinfo)
            Rettningsinfo->showModal();
    });
    // The next-leg window is shown modeless and would otherwise stay open after this one has
    // closed.
    connectGuarded(Button2, &QPushButton::clicked, this, [this] {
        if (Nesta)
            Nesta->closeForm();
        closeForm();
    });
}

// At a screen width of exactly 800 nothing is adjusted. Clearing Strukna matches the scratch
// labels, which are created blank; a later clearing of the table would also have to blank st.
void TRetta2::FormCreate()
{
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreenByHeight();
    for (auto& leg : Strukna)
        std::fill(std::begin(leg), std::end(leg), uint8_t{0});
}

// Each activation begins with an empty result, so the user has to grade again before printing or
// saving. It also gives the printer the grading font and the orientation kept in RattningStaende,
// where 1 is portrait and any other value landscape.
void TRetta2::FormActivate()
{
    NollaRattning();
    FontDialogV75res = gradingPrintFont();
    Canvas& p = printer();
    p.setFont(FontDialogV75res);
    p.setOrientation(RattningStaende == 1 ? Orientation::Portrait : Orientation::Landscape);
    Vinster->hide();
}

void TRetta2::FormClose()
{
    const Canvas& p = printer();
    // The condition covers both tests before the choice is made: without an available printer the
    // value becomes 1, portrait, and the orientation is not asked for.
    RattningStaende = !p.isAvailable() || p.orientation() == Orientation::Portrait ? 1 : 0;
}

void TRetta2::showTurordning(int L)
{
    for (int p = 1; p <= 15; ++p)
        Turo[L][p]->setText(QString::number(Turordning[L][p]));
}

// Takes leg, number and colour group from the click bytes. The same call sets or removes a mark,
// so the caller must know which of the two it will be.
void TRetta2::VaxlaRattRad() { toggleMark(rr, RettaAvd, RettaNr, RettaGrupp); }

void TRetta2::VaxlaRattRadChans()
{
    if (Chans)
        toggleMark(Chans->rr, RettaAvd, RettaNr, RettaGrupp);
}

// Repaints the stored winners in the colours of the present ranking, which may differ from the one
// in force when they were marked. Each mark is toggled twice, off and then on with the new group.
// The click bytes are left at the last leg that had a winner.
void TRetta2::VisaRattRad()
{
    for (int L = 1; L <= 7; ++L) {
        if (RattRad[L] == 0)
            continue;
        RettaAvd = static_cast<uint8_t>(L);
        RettaNr = RattRad[L];
        VaxlaRattRad();
        RettaGrupp = RettaNr <= 15 ? Rank[L].Grupp(RettaNr) : 0;
        VaxlaRattRad();
    }
}

// Makes the clicked number the winner of its leg, removes it if it was the winner already, or
// moves the mark from the old winner. RattRad holds one number per leg, with 0 for none, and must
// agree with the marks because they are toggled rather than set.
void TRetta2::ValjVinnare()
{
    Rattad = 0;
    const int L = RettaAvd;
    const int n = RettaNr;
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return;
    const int m = RattRad[L];
    if (m == 0) {
        RettaGrupp = Rank[L].Grupp(n);
        VaxlaRattRad();
        RattRad[L] = static_cast<uint8_t>(n);
    } else if (m == n) {
        VaxlaRattRad();
        RattRad[L] = 0;
    } else {
        // With 4 as winner of leg 3 and a click on 9, RattRad[3] becomes 9, mark 9 is set, and
        // RettaNr is then turned to 4 to remove the old mark. RettaNr is now the old number, which
        // is why it is read from RattRad again further down.
        RattRad[L] = static_cast<uint8_t>(n);
        RettaGrupp = Rank[L].Grupp(n);
        VaxlaRattRad();
        RettaNr = static_cast<uint8_t>(m);
        VaxlaRattRad();
    }

    // The win-chance window's correct row follows the winner of the leg.
    if (ChansRattRad[L] != 0) {
        // The old mark has to go before the new one is set, as both use the same toggle. If the
        // winner was just removed, RattRad[L] is 0 and ChansRattRad[L] stays 0. The table is kept
        // up to date even when the Chans window does not exist.
        RettaNr = ChansRattRad[L];
        VaxlaRattRadChans();
        ChansRattRad[L] = 0;
    }
    RettaNr = RattRad[L];
    if (RettaNr != 0) {
        ChansRattRad[L] = RettaNr;
        RettaGrupp = Rank[L].Grupp(RettaNr);
        VaxlaRattRadChans();
    }
}

void TRetta2::VaxlaStruken()
{
    const int L = RettaAvd;
    const int n = RettaNr;
    if (L < 1 || L > 7 || n < 1 || n > 15)
        return;
    // The table and the label change together: a scratched number is shown as its digits, any
    // other as a blank cell.
    Strukna[L][n] = Strukna[L][n] == 1 ? 0 : 1;
    st[L][n]->setText(Strukna[L][n] == 1 ? QString::number(n) : QString());
}

// Clears what depends on the payouts and marks the result as not graded. The counts and the listed
// rows are left for NollaRattning.
void TRetta2::NollaVinst()
{
    Rattad = 0;
    for (int k = 5; k <= 7; ++k)
        Vinst[k]->setText(QString());
    VinstSummaEdit->setText(QString());
    Reservin->hide();
}

void TRetta2::NollaRattning()
{
    NollaVinst();
    if (Chans)
        Chans->NollaChansResultat();
    Visaantal->hide();
    for (int k = 7; k >= 0; --k)
        N[k]->setText(QString());
    for (int s = 1; s <= 4; ++s) {
        Vinstgrp[s]->setText(QString());
        Vinstnr[s]->setText(QString());
        Vinstrad[s]->setText(QString());
    }
    {
        // Back to the first winning row without listing the old result again.
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setPosition(1);
    }
    // Row 0 holds the headings, so a grid of 6 rows has 5 to clear even if 20 coupons are chosen.
    // The smaller number keeps the loop inside the grid.
    const int rows = std::min(AntalValdaKuponger, Rettlista->rowCount() - 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c <= 2; ++c)
            Rettlista->setCells(c, r, QString());
    Knappnesta->setEnabled(false);
}

// payoutFromText gives back the previous value when the text is no number or lies outside its
// range, so a mistyped field returns to the last accepted payout: "abc" after 1200 becomes 1200
// again. The field is then rewritten right-aligned and copied to the win-chance window, if that
// has a field for the class.
void TRetta2::UtdEditExit(int k)
{
    Edit* e = Utd[k];
    KlassUtdelning[k] = payoutFromText(toStd(e->text()), KlassUtdelning[k]);
    const QString text = qs(rightAligned(KlassUtdelning[k]));
    e->setText(text);
    if (Chans && Chans->Utd[k])
        Chans->Utd[k]->setText(text);
}

void TRetta2::Button1Click()
{
    // A system dropped while the window was open is not graded: its tables
    // no longer belong to the marks.
    if (!gradingPossible()) {
        showMessage(qs(TextIngetSystemAttRatta));
        return;
    }
    // The outcome comes back in two ways: flags in the returned value, and counts, winnings and
    // lists in globals such as KlassVinst and Rattning. The display code below must therefore run
    // after this call.
    const GradingOutcome out = gradeSystem();
    if (out.reserveUsed)
        Reservin->show();
    for (int k = 7; k >= 0; --k) {
        const QString count = QString::number(rowsWithCorrect(k));
        N[k]->setText(k >= 5 ? count + QStringLiteral(" st") : count);
    }
    for (int k = 5; k <= 7; ++k)
        Vinst[k]->setText(qs(rightAligned(KlassVinst[k])));
    VinstSummaEdit->setText(qs(totalWinningsText()));

    if (EnkelraderFinns == 1) {
        Visaantal->setText(qs(winningRowsText(Rattning.VinstRader)));
        ScrollBar1->setMin(1);
        // The upper end is held at 3 or more, so with one winning row the bar still runs from 1 to
        // 3.
        ScrollBar1->setMax(std::max(Rattning.VinstRader, 3));
        ScrollBar1->setPosition(1);
        Rattning.ForstaVisadRad = 1;
        // Called directly, since setting the bar to a position it already has need not signal a
        // change, and the list would then stay empty.
        VisaVinstrader();
    } else {
        if (out.singleTopCoupon != 0)
            Vinstnr1->setText(QStringLiteral("Kupongnr %1").arg(out.singleTopCoupon));
        // The grid is only made larger here, with one row added for the headings. 8 winning
        // coupons need 9 rows.
        if (Rettlista->rowCount() < Rattning.VinstKuponger + 1)
            Rettlista->setRowCount(Rattning.VinstKuponger + 1);
        int row = 0;
        // The bound by MaxKuponger keeps j within the coupon table. row is counted separately, so
        // winning coupons are listed without gaps: if coupons 2 and 5 are flagged in Klass[8],
        // they land on rows 1 and 2.
        for (int j = 1; j <= std::min(AntalValdaKuponger, MaxKuponger); ++j) {
            const TKupongRatt& k = Rattning.KupongRatt[j];
            if (k.Klass[8] != 1)
                continue;
            ++row;
            Rettlista->setCells(0, row, qs(gridPositionText(j)));
            Rettlista->setCells(1, row, qs(gridSixText(k.Klass[6])));
            Rettlista->setCells(2, row, qs(gridFiveText(k.Klass[5])));
        }
        if (Rattning.VinstKuponger > 0)
            Visaantal->setText(qs(winningCouponsText(Rattning.VinstKuponger)));
    }
    if (out.nextLegFound)
        Knappnesta->setEnabled(true);
}

void TRetta2::VisaVinstrader()
{
    // All four places are blanked first, because fewer than four rows may be returned and the
    // remainder would otherwise show the previous position.
    for (int s = 1; s <= 4; ++s) {
        Vinstgrp[s]->setText(QString());
        Vinstnr[s]->setText(QString());
        Vinstrad[s]->setText(QString());
    }
    Rattning.ForstaVisadRad = ScrollBar1->position();
    const std::vector<WinningRowSlot> listed = winningRowSlots(Rattning.ForstaVisadRad);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Slots count from 0 and labels from 1. The label arrays end at index 4, so
        // winningRowSlots may return at most four slots.
        const int s = static_cast<int>(i) + 1;
        Vinstgrp[s]->setText(qs(listed[i].classText));
        // The first number stands alone in Panel1 and needs the word before it; the other three
        // are plain numbers in the list panel.
        Vinstnr[s]->setText(s == 1 ? QStringLiteral("Radnr %1").arg(listed[i].row) : QString::number(listed[i].row));
        Vinstrad[s]->setText(qs(listed[i].horses));
    }
}

// The check for a result comes before any contact with the printer. The size of the printer's
// current font is passed on to the layout, which may report that the page has too little room.
void TRetta2::Button3Click()
{
    if (Rattad == 0) {
        showMessage(qs(TextRattaInnanUtskrift));
        return;
    }
    Canvas& p = printer();
    if (!readyToPrint(this))
        return;
    CanvasTarget target(p);
    if (printGradingResult(target, p.fontSize()) == GradingPrintOutcome::TooLittleRoom)
        showMessage(qs(TextGradingPrintTooSmall));
}

void TRetta2::Button4Click()
{
    // A dismissed dialog returns no font, and the earlier choice is kept.
    if (const auto font = fontDialog(this, FontDialogV75res))
        FontDialogV75res = *font;
    // Whatever the answer, the printer takes the dialog's font.
    printer().setFont(FontDialogV75res);
}

// FormClose later reads the orientation from the printer, so a choice made there is remembered
// when the window closes.
void TRetta2::Button5Click() { printerDialog(this); }

void TRetta2::Button7Click()
{
    if (Rattad == 0) {
        showMessage(qs(TextRattaInnanSpara));
        return;
    }
    const std::optional<QString> chosen = saveFileDialog(this, SaveDialog1);
    if (!chosen)
        return;
    const std::vector<std::string> lines = resultFileLines();
    // The path is used whole: a cut path would write another file.
    const std::string path = resultFilePath(toStd(*chosen));
    // Remembered before the question about replacing, so the next dialog starts from this name
    // even if the answer is no.
    SaveDialog1.fileName = qs(path);
    if (!askReplace(path))
        return;
    writeTextLines(path, lines);
}

// The wait cursor lasts until the method returns. OmgangSparad is set first, so SparaSystem runs
// with the flag already at 1.
void TRetta2::Button9Click()
{
    WaitCursor wait;
    OmgangSparad = 1;
    SparaSystem();
}

// Retta2 must have been created before this call, as it is used without a test.
void mainwindow::RattaHuvudfonster()
{
    // The grid and the labels are reset whether or not there is a system to
    // grade; only the showing of the window waits for one.
    TRetta2& w = *Retta2;
    Rattad = 0;
    StringGrid* grid = w.Rettlista;
    // One row for the headings and one per chosen coupon, but at least 6 in total: 3 coupons give
    // 6 rows, 10 give 11. Contents are cleared afterwards, so rows added by the resizing are
    // covered too.
    grid->setRowCount(std::max(AntalValdaKuponger + 1, 6));
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 0; c <= 2; ++c)
            grid->setCells(c, r, QString());
    grid->setCells(0, 0, QStringLiteral("  Kup"));
    grid->setCells(1, 0, QStringLiteral("  6 r"));
    grid->setCells(2, 0, QStringLiteral("     5 r"));
    for (int k = 7; k >= 5; --k)
        w.N[k]->setText(QString());
    // Done before the window is shown, so the winners appear in the colours of the current ranking
    // from the start.
    w.VisaRattRad();
    if (!gradingPossible()) {
        showMessage(qs(TextIngetSystemAttRatta));
        return;
    }
    w.showModeless();
}

}  // namespace sitrel
