/*
 * Runs the window that edits two neighbouring start-number conditions side by side: scroll bar
 * position p puts condition p in panel 1 and p + 1 in panel 2. Edits go straight into the global
 * StartnrVillkor tables, with no separate save step. The label colours carry state as well, since
 * the toggles read them to choose the new value. A changed mark leads to a recount of its panel,
 * which decides the hit counts on offer, and KasseraSystemet then withdraws a system built from
 * the older conditions. FormActivate brings tables and labels in step with the current ranking.
 */
#include "conditions/Radvlk.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/Windows.h"
#include "conditions/Grpvlk.h"
#include "conditions/StartNumberConditions.h"
#include "conditions/SystemBuild.h"

namespace sitrel {

using namespace platform;

namespace {

QString rubrikText(int32_t anvanda) { return QStringLiteral("Villkor på startnr, %1 st").arg(anvanda); }

// Leg headings by panel and leg, as the window names them.
const char* const AvdRubrikNamn[3][8] = {
    {},
    {nullptr, "Label19", "Label18", "Label5", "Label6", "Label7", "Label8", "Label9"},
    {nullptr, "Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label20"},
};

// Legs 1 to 5 stand 23 pixels apart: panel 2, leg 3 gives 224 + 46 = 270. Legs 6 and 7 have
// columns of their own.
int markX(int panel, int L)
{
    if (L == 6)
        return panel == 1 ? 19 : 396;
    if (L == 7)
        return panel == 1 ? 580 : 664;
    return (panel == 1 ? 50 : 224) + 23 * (L - 1);
}

// Start number 15 in an ordinary column lands at 106 + 15 * 14 = 316.
int markY(int L, int nr) { return (L == 6 ? 102 : 106) + 15 * (nr - 1); }

// Counts 0 to 5 are stacked upwards, 0 at y = 315 and 5 at y = 235; 6 and 7 are placed separately.
QPoint antalPos(int panel, int k)
{
    if (k == 6)
        return panel == 1 ? QPoint(169, 191) : QPoint(363, 198);
    if (k == 7)
        return panel == 1 ? QPoint(603, 205) : QPoint(691, 205);
    return QPoint(panel == 1 ? 165 : 339, 315 - 16 * k);
}

// Can be null while there is no window. RaknaAktivaStartnrVillkor tests for that; recountPanel and
// VisaStartnrVillkor do not and need the window.
TRadvillkor* editor() { return Radvillkor; }

// Recounts the condition shown in a panel and then shows which hit counts can occur. The marks
// must already be in the tables, because the recount is given only the condition number and not
// the labels.
void recountPanel(int panel)
{
    TRadvillkor* f = editor();
    const int c = f->villkorIPanel(panel);
    const StartNumberConditionRecount r = recountStartNumberCondition(c);
    if (r.usedChanged)
        f->Vlkrubrik->setText(rubrikText(StartnrVillkorAnvandAntal));
    for (int k = 0; k <= 7; ++k) {
        Label* l = f->vAntal[panel][k];
        // A row cannot hit more legs than the condition marks: with 3 legs, counts 0 to 3 are
        // enabled and 4 to 7 turn white. With no leg marked, not even 0 is offered.
        if (r.legs >= 1 && k <= r.legs) {
            l->setEnabled(true);
            l->setColor(StartnrVillkorForbjudet[k][c] != 0 ? clRed : clLime);
        } else {
            l->setEnabled(false);
            l->setColor(clWhite);
        }
    }
}

}  // namespace

// Builds the controls at fixed pixel positions. The pointers in va and vAntal are indexed by panel
// and then by leg and start number or by hit count, like the tables, so the other methods can go
// from a table entry to its label.
TRadvillkor::TRadvillkor() : Form(QStringLiteral("TRadvillkor"), 436, 524)
{
    setWindowTitle(QStringLiteral("Villkor på startnummer"));
    setBorderIcons(MinimizeButton::Keep);
    setPosition(Position::MainFormCenter);
    setFormColor(clConditionWindow);

    const ControlFactory f(this, QStringLiteral("Arial"), 11);
    const ControlFactory f13 = f.withSize(13);

    // The frame of the heading area.
    f.fill(QStringLiteral("Shape2"), 47, 16, 340, 1, clBlack);
    f.fill(QStringLiteral("Shape3"), 47, 16, 1, 70, clBlack);
    f.fill(QStringLiteral("Shape4"), 386, 16, 1, 206, clBlack);
    f.fill(QStringLiteral("Shape9"), 232, 59, 1, 28, clBlack);

    // The maroon backdrop shows through the gaps between the mark labels as
    // grid lines; the window-coloured fills cover it where no label stands.
    f.fill(QStringLiteral("Shape1"), 47, 85, 340, 248, clMaroon);
    f.fill(QStringLiteral("Shape7"), 165, 87, 49, 146, clConditionWindow);
    f.fill(QStringLiteral("Shape12"), 188, 87, 34, 243, clConditionWindow);
    f.fill(QStringLiteral("Shape13"), 339, 87, 46, 146, clConditionWindow);
    f.fill(QStringLiteral("Shape5"), 362, 107, 23, 223, clConditionWindow);

    Nollaradvlk = f.withSize(12).button(QStringLiteral("Nollaradvlk"), 53, 21, 20, 20, QStringLiteral("0"));
    Vlkrubrik = f13.label(QStringLiteral("Vlkrubrik"), 100, 23, 172, 17, QStringLiteral("Villkor på startnr, 0 st"),
                          ControlFactory::Centre);
    Laktiva = f13.label(QStringLiteral("Laktiva"), 290, 23, 88, 16, QStringLiteral("aktiva: 100 st"));
    // The position stops at 99 because panel 2 shows the condition after it, so the last pair is
    // 99 and 100.
    ScrollBar1 = f.scrollBar(QStringLiteral("ScrollBar1"), 51, 45, 333, 16, 1, 99, 1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);  // first in the tab order

    for (int p = 1; p <= 2; ++p) {
        for (int L = 1; L <= 7; ++L) {
            Label* h = f13.label(qs(AvdRubrikNamn[p][L]), markX(p, L), L >= 6 ? 83 : 87, 22, 17, QString::number(L),
                                 ControlFactory::Centre);
            h->setColor(clConditionWindow);
            // The labels of leg 6 and of count 6 are created and then hidden, so the loops over
            // all legs and counts can touch every entry without a null test.
            if (L == 6)
                h->hide();
            avdRubrik[p][L] = h;
            for (int nr = 1; nr <= 15; ++nr) {
                Label* m = f.label(QStringLiteral("v%1a%2%3").arg(p).arg(L).arg(nr), markX(p, L), markY(L, nr), 21, 14,
                                   QString::number(nr), ControlFactory::Centre, ControlFactory::Bold);
                m->setColor(clWhite);
                if (L == 6)
                    m->hide();
                // The mark labels share one handler, which gets the label itself and works out
                // panel, leg and start number from it.
                platform::connectGuarded(m, &Label::pressed, this, [this, m](Qt::MouseButton) { v1a11MouseDown(m); });
                va[p][L][nr] = m;
            }
        }
        for (int k = 0; k <= 7; ++k) {
            const QPoint at = antalPos(p, k);
            Label* l = f.label(QStringLiteral("v%1%2").arg(p).arg(k), at.x(), at.y(), 21, 15, QString::number(k),
                               ControlFactory::Centre, ControlFactory::Bold);
            l->setColor(clWhite);
            if (k == 6)
                l->hide();
            platform::connectGuarded(l, &Label::clicked, this, [this, p, k] { vClick(p, k); });
            vAntal[p][k] = l;
        }
    }

    Vnr1 = f13.label(QStringLiteral("Vnr1"), 80, 67, 29, 14, QStringLiteral("1"), ControlFactory::Centre);
    Vnr2 = f13.label(QStringLiteral("Vnr2"), 254, 67, 29, 14, QStringLiteral("2"), ControlFactory::Centre);
    aktiv1 = f.checkBox(QStringLiteral("aktiv1"), 131, 67, 15, 15);
    aktiv2 = f.checkBox(QStringLiteral("aktiv2"), 305, 67, 15, 15);
    Label3 = f.label(QStringLiteral("Label3"), 148, 67, 30, 15, QStringLiteral("aktiv"));
    Label4 = f.label(QStringLiteral("Label4"), 321, 67, 30, 15, QStringLiteral("aktiv"));

    Label1 = f.label(QStringLiteral("Label1"), 48, 339, 80, 15, QStringLiteral("Kommentar"));
    Label2 = f.label(QStringLiteral("Label2"), 223, 339, 80, 15, QStringLiteral("Kommentar"));
    Edit1 = f.edit(QStringLiteral("Edit1"), 48, 356, 162, 21);
    Edit2 = f.edit(QStringLiteral("Edit2"), 223, 356, 162, 21);

    Button7 = f.button(QStringLiteral("Button7"), 48, 392, 50, 20, QStringLiteral("Radera"));
    Button1 = f.button(QStringLiteral("Button1"), 100, 392, 51, 20, QStringLiteral("Kopiera"));
    Button4 = f.button(QStringLiteral("Button4"), 153, 392, 56, 20, QStringLiteral("Klistra in"));
    Button8 = f.button(QStringLiteral("Button8"), 223, 392, 50, 20, QStringLiteral("Radera"));
    Button5 = f.button(QStringLiteral("Button5"), 275, 392, 51, 20, QStringLiteral("Kopiera"));
    Button6 = f.button(QStringLiteral("Button6"), 328, 392, 56, 20, QStringLiteral("Klistra in"));
    Button9 = f13.button(QStringLiteral("Button9"), 145, 422, 76, 25, QStringLiteral("Gruppvillkor"));
    Button3 = f13.button(QStringLiteral("Button3"), 222, 422, 107, 25, QStringLiteral("Beräkna radantal"));
    Button2 = f13.button(QStringLiteral("Button2"), 330, 422, 53, 25, QStringLiteral("Tillbaka"));

    Label17 = f.label(QStringLiteral("Label17"), 48, 420, 85, 14, QStringLiteral("Förbjudet antal"));
    Label17->setColor(clRed);
    Label21 = f.label(QStringLiteral("Label21"), 48, 436, 85, 14, QStringLiteral(" Tillåtet antal "));
    Label21->setColor(clLime);
    Label16 = f.label(QStringLiteral("Label16"), 48, 458, 340, 15,
                      QStringLiteral("Markera valfria startnummer och välj hur många markerade "));
    Label22 = f.label(QStringLiteral("Label22"), 48, 473, 340, 15,
                      QStringLiteral("som får och inte får finnas i varje spelad rad."));

    // Only the controls that take the focus, in the window's tab order.
    QWidget* order[] = {ScrollBar1, Button2, Nollaradvlk, Button3, Edit1,  Edit2,  Button1, Button4,
                        Button5,    Button6, Button7,     Button8, aktiv1, aktiv2, Button9};
    // setTabOrder takes pairs, so the 15 controls need 14 calls, made in sequence to form one
    // chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Connected once the controls exist, so the texts and states set above run none of these
    // handlers.
    platform::connectGuarded(ScrollBar1, &ScrollBar::changed, this, [this] { ScrollBar1Change(); });
    platform::connectGuarded(Nollaradvlk, &QPushButton::clicked, this, [this] { NollaradvlkClick(); });
    platform::connectGuarded(Edit1, &Edit::changed, this, [this] { Edit1Change(); });
    platform::connectGuarded(Edit2, &Edit::changed, this, [this] { Edit2Change(); });
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    platform::connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    platform::connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    platform::connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    platform::connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    platform::connectGuarded(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    platform::connectGuarded(aktiv1, &QCheckBox::toggled, this, [this] { aktiv1Click(); });
    platform::connectGuarded(aktiv2, &QCheckBox::toggled, this, [this] { aktiv2Click(); });
    platform::connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    platform::connectGuarded(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    platform::connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// Read at the moment of use, so an edit goes to the condition the scroll bar shows just then.
int TRadvillkor::villkorIPanel(int panel) const { return ScrollBar1->position() + (panel == 2 ? 1 : 0); }

void TRadvillkor::FormCreate()
{
    const QSize screen = screenSize();
    // A screen exactly 800 wide keeps the layout as built; only narrower and wider ones are
    // adapted.
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

// Runs at each activation, not just the first, so changes made to the ranking in other windows
// show up here.
void TRadvillkor::FormActivate()
{
    RaknaAktivaStartnrVillkor();
    // Clears the clipboard's valid flag, so a condition copied before this activation does not
    // stay marked as ready to paste.
    StartnrVillkorUrklipp.Giltig = 0;
    // Must come before the recount, which would otherwise still include marks on horses that are
    // no longer in the ranking.
    clearStartNumberMarksOutsideRank();
    recountAllStartNumberConditions();
    Vlkrubrik->setText(rubrikText(StartnrVillkorAnvandAntal));
    if (V65x)
        V65x->Lsnvlk->setText(QString::number(StartnrVillkorAktivAntal));

    const int p = ScrollBar1->position();
    Edit1->setText(qs(StartnrVillkorKommentar[p]));
    Edit2->setText(qs(StartnrVillkorKommentar[p + 1]));
    aktiv1->setChecked(StartnrVillkorAktiv[p] == 1);
    aktiv2->setChecked(StartnrVillkorAktiv[p + 1] == 1);

    for (int panel = 1; panel <= 2; ++panel) {
        const int c = villkorIPanel(panel);
        for (int L = 1; L <= 7; ++L) {
            for (int nr = 1; nr <= 15; ++nr) {
                Label* m = va[panel][L][nr];
                // The group of the horse in this leg, 0 when it is not in the system.
                const int g = Rank[L].rad[0][nr];
                if (g == 0) {
                    // A horse outside the system shows an empty cell.
                    m->setColor(clWhite);
                    m->setFontColor(clWhite);
                } else {
                    m->setFontColor(clBlack);
                    m->setColor(StartnrVillkorMarkering[L][nr][c] == 1 ? groupColor(g) : clWhite);
                }
            }
        }
    }
    // The recount further up covered the tables; these two calls set the count labels of the
    // panels on show.
    RaknaStartnrVillkorPanel1();
    RaknaStartnrVillkorPanel2();
}

// The group window is opened from here with Button9, and it closes together with this one.
void TRadvillkor::FormClose()
{
    if (Gruppvillkor)
        Gruppvillkor->closeForm();
}

void TRadvillkor::ScrollBar1Change()
{
    // Draws the marks, numbers and comments only, so the count labels and the check boxes are
    // brought up to date separately below.
    VisaStartnrVillkor();
    RaknaStartnrVillkorPanel1();
    RaknaStartnrVillkorPanel2();
    const int p = ScrollBar1->position();
    // A box that changes state raises toggled and so runs aktivClick. The scroll bar has already
    // moved, so the value is stored for the condition now shown and not for the one left behind.
    aktiv1->setChecked(StartnrVillkorAktiv[p] != 0);
    aktiv2->setChecked(StartnrVillkorAktiv[p + 1] != 0);
}

void TRadvillkor::NollaradvlkClick()
{
    // Any answer but Yes leaves both the conditions and the built system as they were.
    if (askYesNo(QStringLiteral("Ska vi ta bort alla villkor?")) != Answer::Yes)
        return;
    KasseraSystemet();
    clearAllStartNumberConditions();
    Edit1->clear();
    Edit2->clear();
    // The conditions have just been cleared, so the title gets 0 without a recount.
    Vlkrubrik->setText(rubrikText(0));
    if (V65x)
        V65x->Lsnvlk->setText(QString::number(StartnrVillkorAktivAntal));
    // Only the colours: the count labels keep their enabled state until the
    // next recount of their panel.
    for (int panel = 1; panel <= 2; ++panel) {
        for (int L = 1; L <= 7; ++L)
            for (int nr = 1; nr <= 15; ++nr)
                va[panel][L][nr]->setColor(clWhite);
        for (int k = 0; k <= 7; ++k)
            vAntal[panel][k]->setColor(clWhite);
    }
}

// Stores the comment on each change of the box, in the form startNumberConditionComment gives it.
// A comment has no part in which rows pass, so the system is kept.
void TRadvillkor::kommentarChange(int panel)
{
    StartnrVillkorKommentar[villkorIPanel(panel)] = startNumberConditionComment(toStd(kommentarRuta(panel)->text()));
}

void TRadvillkor::Edit1Change() { kommentarChange(1); }
void TRadvillkor::Edit2Change() { kommentarChange(2); }

// The comment is taken from the box on screen and not from the table. Copying changes no
// condition, so the system stays.
void TRadvillkor::kopiera(int panel)
{
    copyStartNumberCondition(villkorIPanel(panel), toStd(kommentarRuta(panel)->text()));
}

void TRadvillkor::klistraIn(int panel)
{
    // When nothing can be pasted, the early return keeps the labels and the built system
    // untouched.
    if (!pasteStartNumberCondition(villkorIPanel(panel)))
        return;
    VisaStartnrVillkor();
    // Only the panel that received the condition has new marks, so the other needs no recount.
    if (panel == 1)
        RaknaStartnrVillkorPanel1();
    else
        RaknaStartnrVillkorPanel2();
    KasseraSystemet();
}

void TRadvillkor::radera(int panel)
{
    // The tables are emptied before the redraw, since VisaStartnrVillkor draws from them and would
    // otherwise show the old marks again.
    deleteStartNumberCondition(villkorIPanel(panel));
    kommentarRuta(panel)->clear();
    VisaStartnrVillkor();
    if (panel == 1)
        RaknaStartnrVillkorPanel1();
    else
        RaknaStartnrVillkorPanel2();
    KasseraSystemet();
}

void TRadvillkor::Button1Click() { kopiera(1); }
void TRadvillkor::Button5Click() { kopiera(2); }
void TRadvillkor::Button4Click() { klistraIn(1); }
void TRadvillkor::Button6Click() { klistraIn(2); }
void TRadvillkor::Button7Click() { radera(1); }
void TRadvillkor::Button8Click() { radera(2); }

// Also runs when code changes a box, because toggled reports that as well as clicks. The flag must
// be stored before the count of active conditions is taken.
void TRadvillkor::aktivClick(int panel)
{
    StartnrVillkorAktiv[villkorIPanel(panel)] = aktivRuta(panel)->isChecked() ? 1 : 0;
    RaknaAktivaStartnrVillkor();
    KasseraSystemet();
}

void TRadvillkor::aktiv1Click() { aktivClick(1); }
void TRadvillkor::aktiv2Click() { aktivClick(2); }

void TRadvillkor::Button3Click() { ReduceraRader(BuildMode::Count); }

void TRadvillkor::Button9Click()
{
    if (Gruppvillkor)
        Gruppvillkor->showModeless();
}

void TRadvillkor::Button2Click() { closeForm(); }

// Finds the pressed label in va and turns it into a code, panel * 1000 + leg * 100 + start number,
// which the toggle functions read from StartnrVillkorKlickKod. Panel 2, leg 3, start number 7
// gives 2307.
void TRadvillkor::v1a11MouseDown(Label* sender)
{
    int kod = 0;
    for (int panel = 1; panel <= 2 && kod == 0; ++panel)
        for (int L = 1; L <= 7 && kod == 0; ++L)
            for (int nr = 1; nr <= 15 && kod == 0; ++nr)
                if (va[panel][L][nr] == sender)
                    kod = panel * 1000 + L * 100 + nr;
    // Zero means that the sender is none of the mark labels.
    if (kod == 0)
        return;
    StartnrVillkorKlickKod = kod;

    // Takes the panel off again: 2307 becomes 1307 and then 307, so leg 3 and start number 7.
    // Panel 1 codes end at 1715 and need only the first step.
    int a = kod - 1000;
    if (a > 1000)
        a -= 1000;
    const int L = a / 100;
    const int nr = a % 100;
    const int panel = kod >= 2000 ? 2 : 1;

    // A horse outside the system cannot be marked.
    if (Rank[L].rad[0][nr] == 0)
        return;

    // A press on a mark switches the condition on, even when it takes a mark away. The table is
    // written directly too, since ticking a box that is already ticked raises no signal.
    aktivRuta(panel)->setChecked(true);
    StartnrVillkorAktiv[villkorIPanel(panel)] = 1;
    RaknaAktivaStartnrVillkor();
    if (panel == 1) {
        // The toggle comes first, because the recount has to see the new mark.
        VaxlaStartnrMarkeringPanel1();
        RaknaStartnrVillkorPanel1();
    } else {
        VaxlaStartnrMarkeringPanel2();
        RaknaStartnrVillkorPanel2();
    }
    KasseraSystemet();
}

namespace {

// Flips one mark in label and table together. The label's colour decides the direction, so it must
// agree with the table when the press comes, and a group colour equal to clWhite would make the
// mark impossible to take away.
void vaxlaMarkering(TRadvillkor* f, int panel)
{
    const int c = f->villkorIPanel(panel);
    // The same decoding as in v1a11MouseDown, which must have stored the code before this runs.
    int a = StartnrVillkorKlickKod - 1000;
    if (a > 1000)
        a -= 1000;
    const int L = a / 100;
    const int nr = a % 100;
    Label* m = f->va[panel][L][nr];
    if (m->color() == clWhite) {
        m->setColor(groupColor(Rank[L].rad[0][nr]));
        StartnrVillkorMarkering[L][nr][c] = 1;
    } else {
        m->setColor(clWhite);
        StartnrVillkorMarkering[L][nr][c] = 0;
    }
}

}  // namespace

void TRadvillkor::VaxlaStartnrMarkeringPanel1() { vaxlaMarkering(this, 1); }
void TRadvillkor::VaxlaStartnrMarkeringPanel2() { vaxlaMarkering(this, 2); }

// Tells only lime from other colours: a lime label becomes forbidden, and one in another colour
// becomes allowed. The marks do not change, so the panel needs no recount.
void TRadvillkor::vClick(int panel, int k)
{
    const int c = villkorIPanel(panel);
    Label* l = vAntal[panel][k];
    if (l->color() == clLime) {
        l->setColor(clRed);
        // 1 makes the row enumeration remove rows with exactly k hits for this condition.
        StartnrVillkorForbjudet[k][c] = 1;
    } else {
        l->setColor(clLime);
        StartnrVillkorForbjudet[k][c] = 0;
    }
    KasseraSystemet();
}

// Redraws both panels from the tables. Callers that changed marks or moved the scroll bar must
// recount the panels as well, because the count labels are not touched here.
void VisaStartnrVillkor()
{
    TRadvillkor* f = editor();
    const int p = f->ScrollBar1->position();
    f->Vnr1->setText(QString::number(p));
    f->Vnr2->setText(QString::number(p + 1));
    f->Edit1->setText(qs(StartnrVillkorKommentar[p]));
    f->Edit2->setText(qs(StartnrVillkorKommentar[p + 1]));
    for (int panel = 1; panel <= 2; ++panel) {
        const int c = f->villkorIPanel(panel);
        for (int L = 1; L <= 7; ++L)
            for (int nr = 1; nr <= 15; ++nr)
                f->va[panel][L][nr]->setColor(StartnrVillkorMarkering[L][nr][c] == 0 ? clWhite
                                                                                     : groupColor(Rank[L].rad[0][nr]));
    }
}

void RaknaStartnrVillkorPanel1() { recountPanel(1); }
void RaknaStartnrVillkorPanel2() { recountPanel(2); }

// Counts from the table, so StartnrVillkorAktiv must be written before the call. Each display is
// updated only if it exists, and the boxes of the group window only while that window is open.
void RaknaAktivaStartnrVillkor()
{
    const int32_t n = countActiveStartNumberConditions();
    if (TRadvillkor* f = editor())
        f->Laktiva->setText(QStringLiteral("aktiva: %1 st").arg(n));
    if (V65x)
        V65x->Lsnvlk->setText(QString::number(n));
    if (GruppvillkorOppet == 1)
        UppdateraGruppvillkorRutor();
}

// Called after edits that can change which rows pass. The main window is updated only if it
// exists, but the flags and row counts are cleared in any case, so a system built under the old
// conditions no longer counts as present or saved.
void KasseraSystemet()
{
    if (V65x)
        showSystemDropped();
    ProcentPerHastGiltig = 0;
    KupongsystemFinns = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    SystemSparat = 0;
}

}  // namespace sitrel
