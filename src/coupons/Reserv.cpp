/*
 * Lets the player choose how reserves are filled in, drag the fifteen start numbers of each leg
 * into an order and set two fixed reserves per leg. FormActivate brings the controls in line with
 * the global settings and computes slotGeometry, which placing and dragging depend on. A drag runs
 * through RStartDrag, ADragOver and REndDrag, with DragEtikett naming the label on its way, and
 * updates ReservPlats when it ends. The order reaches ReservOrdning when FormClose runs, while the
 * mode and the fixed reserves are stored as they are edited and again at the close. A second
 * window shows a fixed help text.
 */
#include "coupons/Reserv.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/DragDrop.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "coupons/Reserves.h"

#include <algorithm>

namespace sitrel {

using namespace platform;

namespace {

// Legs 1 to 5 fill the client area; legs 6 and 7 lie below it.
constexpr int RowTop[8] = {0, 158, 184, 210, 236, 262, 378, 412};
constexpr int ReserveRowHeight = 26;
constexpr int LabelTop = 4;  // order labels within their row
constexpr int LabelHeight = 18;
// Indexed by reserve number 1 or 2, so entry 0 is only a filler.
constexpr int FastLeft[3] = {0, 484, 540};

// Keeps a fixed reserve within 0 to 15 before the cast to a byte; 0 means that no reserve is
// given.
uint8_t clampedReserve(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 15)); }

}  // namespace

// Builds the controls with their handlers, but leaves the order labels unplaced: FormActivate must
// run before the rows make sense.
TReserver::TReserver() : Form(QStringLiteral("TReserver"), 603, 338)
{
    setWindowTitle(QStringLiteral("Reserver"));
    setPosition(Position::MainFormCenter);
    setFormColor(clSilver);
    // A screen narrower than 800 gets scroll bars and a wider one moves the form; at exactly 800
    // neither happens.
    if (screenSize().width() < 800)
        setScrollBarsVisible(true, true);
    else if (screenSize().width() > 800)
        moveForWideScreen();

    const ControlFactory f(this, QStringLiteral("Arial"), 13);

    GroupBox1 = new GroupBox(this, QStringLiteral("GroupBox1"), 81, 10, 340, 96, QStringLiteral("  Alternativ  "));
    GroupBox1->setFont(f.font(ControlFactory::Bold));
    const ControlFactory g = f.on(GroupBox1);
    // Each row holds the address of the member that receives its button, so the loop can fill ResI
    // to ResL and tie each one to its mode.
    const struct {
        RadioButton** button;
        const char* name;
        const char* text;
        const char* letter;
        int x, y;
        TReservLage mode;
    } modes[] = {
        {&ResI, "ResI", "Inga reserver ", "-", 16, 28, ReservLageKod::IngaReserver},
        {&ResV, "ResV", "Vald ordning", "V", 16, 60, ReservLageKod::ValdOrdning},
        {&ResF, "ResF", "Fasta reserver", "F", 182, 28, ReservLageKod::FastaReserver},
        {&ResL, "ResL", "Närmast lägre", "L", 182, 60, ReservLageKod::NarmastLagre},
    };
    for (const auto& m : modes) {
        RadioButton* b = g.radioButton(qs(m.name), m.x, m.y, 120, 20, qs(m.text));
        *m.button = b;
        g.label(qs(m.name) + QStringLiteral("Bokstav"), m.x + 124, m.y, 20, 20, qs(m.letter),
                ControlFactory::AlignedLeft, ControlFactory::Bold);
        // The handler outlives both the loop and the table, so it captures this copy by value and
        // not a reference to m.
        const TReservLage mode = m.mode;
        // The mode changes at the click; the order and fixed reserves at the close.
        connectGuarded(b, &QRadioButton::toggled, this, [mode](bool on) {
            // toggled also fires for the button that is switched off, and that one must not
            // overwrite the new mode.
            if (on)
                ReservLage = mode;
        });
    }
    ResI->setChecked(true);

    Button1 = f.button(QStringLiteral("Button1"), 484, 18, 104, 28, QStringLiteral("Info"));
    Button5 = f.button(QStringLiteral("Button5"), 484, 54, 104, 28, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [] {
        if (Reservinfo)
            Reservinfo->showModal();
    });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { closeForm(); });

    Label31 = f.box(QStringLiteral("Label31"), 81, 128, 340, 22,
                    QStringLiteral("Välj reservordning. \"Drag och släpp\" ändrar ordningen."), clYellow, clBlack);
    f.label(QStringLiteral("Label8"), 484, 96, 110, 16, QStringLiteral("0 = ingen reserv"),
            ControlFactory::AlignedLeft);
    f.label(QStringLiteral("Label1"), 484, 114, 104, 16, QStringLiteral("Fasta res."), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    f.label(QStringLiteral("Label2"), FastLeft[1], 136, 48, 16, QStringLiteral("1:a"), ControlFactory::Centre);
    f.label(QStringLiteral("Label3"), FastLeft[2], 136, 48, 16, QStringLiteral("2:a"), ControlFactory::Centre);

    static const char* const leftNames[8] = {"",        "Label13", "Label16", "Label17",
                                             "Label18", "Label19", "Label20", "Label21"};
    for (int L = 1; L <= 7; ++L) {
        const QString leg = QString::number(L);
        const int top = RowTop[L];
        f.label(qs(leftNames[L]), 20, top + 4, 58, 18,
                L == 1 ? QStringLiteral(" Avd 1 ") : QStringLiteral(" Avd ") + leg, ControlFactory::AlignedLeft,
                ControlFactory::Bold);
        f.label(QStringLiteral("Label") + QString::number(21 + L), 426, top + 4, 54, 18, QStringLiteral(" Avd ") + leg,
                ControlFactory::AlignedLeft, ControlFactory::Bold);
        A[L] = f.shape(QStringLiteral("A") + leg, ReserveRowLeft, top, ReserveRowWidth, ReserveRowHeight);
        // No pen and no brush: the shape is an invisible drop area whose position and width also
        // define the slots of the row.
        A[L]->setPenWidth(0);
        A[L]->setBrushClear(true);
        setDragOverHandler(A[L], [this, L](QWidget*, const QPoint& pos) { ADragOver(L, pos); });
        // All fifteen labels start at the left edge of the row, on top of each other, until
        // placeLeg spreads them. Label k is not tied to slot k or to start number k once the order
        // has changed: ReservPlats gives its slot and ReservNr its number.
        for (int k = 1; k <= 15; ++k) {
            Label* r = f.box(QStringLiteral("R") + leg + QString::number(k), ReserveRowLeft, top + LabelTop,
                             ReserveLabelWidth, LabelHeight, QString::number(k), clWhite, clBlack);
            R[L][k] = r;
            makeDragSource(r);
            connectGuarded(r, &Label::pressed, this, [this, L, k](Qt::MouseButton b) {
                if (b == Qt::LeftButton)
                    RStartDrag(L, k);
            });
            setEndDragHandler(r, [this, L, k](QWidget*) { REndDrag(L, k); });
        }
        for (int i = 1; i <= 2; ++i) {
            FR[L][i] = f.spinEdit(QStringLiteral("FR") + leg + QString::number(i), FastLeft[i], top + 2, 48, 22, 0, 15,
                                  QString::number(i));
            // Each edit is stored as typed, so a return from "Info" (which
            // activates the window anew) gives back what was typed.
            connectGuarded(FR[L][i], &SpinEdit::changed, this,
                           [this, L, i] { FastaReserver[L][i] = clampedReserve(FR[L][i]->value()); });
        }
    }
    Label4 = f.box(QStringLiteral("Label4"), 20, 298, 460, 22,
                   QStringLiteral("Reserverna fylls i enligt turordningen ovan,  från vänster till höger."), clYellow,
                   clBlack);

    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// Runs at each activation, also on the return from the help window. It therefore has to leave
// alone an order that was dragged but not yet stored, which holds because labels are rebuilt or
// placed only when prepareReserveLegs finds a flag set.
void TReserver::FormActivate()
{
    switch (ReservLage) {
    case ReservLageKod::ValdOrdning:
        ResV->setChecked(true);
        break;
    case ReservLageKod::FastaReserver:
        ResF->setChecked(true);
        break;
    case ReservLageKod::NarmastLagre:
        ResL->setChecked(true);
        break;
    default:
        ResI->setChecked(true);
        break;
    }
    // Measured from the controls themselves and not from the design constants, so the slots follow
    // the real size and place of the row. It must come before any placeLeg, which reads
    // slotGeometry. Leg 1 serves for all legs, since the rows share one left edge and width.
    slotGeometry = reserveSlotGeometry(A[1]->x(), A[1]->width(), R[1][1]->width());
    for (int L = 1; L <= 7; ++L)
        for (int i = 1; i <= 2; ++i)
            FR[L][i]->setValue(FastaReserver[L][i]);
    // The call also clears the flags it reads, so its result has to be acted on here; a second
    // call would report nothing left to place.
    const ReserveActivation a = prepareReserveLegs();
    for (int L = 1; L <= 7; ++L) {
        // A rebuilt leg has new numbers as well as new slots, so it is painted and placed. With
        // placeAll alone the labels are only moved to their stored slots.
        if (a.rebuilt[L]) {
            paintLeg(L);
            placeLeg(L);
        } else if (a.placeAll) {
            placeLeg(L);
        }
    }
}

void TReserver::VisaReservOrdning()
{
    for (int L = 1; L <= 7; ++L)
        paintLeg(L);
}

void TReserver::paintLeg(int L)
{
    for (int k = 1; k <= 15; ++k) {
        // The number is checked before Grupp is asked, so a stored value outside 1 to 15 is shown
        // as it is, in the colour of group 0.
        const int n = ReservNr[L][k];
        R[L][k]->setText(QString::number(n));
        R[L][k]->setColor(groupColor(n >= 1 && n <= 15 ? Rank[L].Grupp(n) : 0));
    }
}

void TReserver::placeLeg(int L)
{
    // Label k goes to the slot it holds, not to slot k: with the design sizes, ReservPlats[L][3] =
    // 5 puts label 3 at x = 177. Only x changes, as each label stays in the row of its leg.
    for (int k = 1; k <= 15; ++k)
        R[L][k]->move(slotLeft(slotGeometry, ReservPlats[L][k]), R[L][k]->y());
}

void TReserver::RStartDrag(int L, int k)
{
    // Leg 2 and label 13 give 213. The leg is a single digit, so the number splits in one way
    // only: 112 is leg 1, label 12.
    DragEtikett = QString(QString::number(L) + QString::number(k)).toInt();
    FranPlats = ReservPlats[L][k];
}

// Moves the label on screen only; ReservPlats stays as it was until REndDrag.
void TReserver::ADragOver(int L, const QPoint& pos)
{
    // Only a label of this leg follows the mouse over the row.
    const QString tag = QString::number(DragEtikett);
    // With no drag under way the tag is "0", which is too short, and a label from another leg
    // fails the comparison, so neither moves.
    if (tag.size() < 2 || tag.left(1).toInt() != L)
        return;
    const int k = tag.mid(1).toInt();
    if (k < 1 || k > 15)
        return;
    // DragJustering centres the label on the mouse. With the design sizes it is 81 - 8 = 73, so a
    // mouse 100 into the row puts the left edge at 173 and the middle of the 16 wide label at 181.
    R[L][k]->move(pos.x() + slotGeometry.DragJustering, R[L][k]->y());
}

// Takes the drop position from the label itself, that is from where ADragOver last put it, not
// from the mouse. A label that never left its slot has the left edge of that slot, so
// moveReserveLabel gives the same slot back.
void TReserver::REndDrag(int L, int k)
{
    SlappX = R[L][k]->x();
    TillPlats = static_cast<uint8_t>(moveReserveLabel(L, k, SlappX, slotGeometry));
    // The whole leg is placed again, because the labels between the old and the new slot have
    // shifted too, and the dragged one must snap to its slot edge.
    placeLeg(L);
    // Cleared last, so that a later drag over a row finds no label to move.
    DragEtikett = 0;
}

void TReserver::FormClose()
{
    if (V65x)
        V65x->ResF->hide();
    // The last branch covers both ResI and the case where no button is checked.
    const TReservLage mode = ResV->isChecked()   ? ReservLageKod::ValdOrdning
                             : ResF->isChecked() ? ReservLageKod::FastaReserver
                             : ResL->isChecked() ? ReservLageKod::NarmastLagre
                                                 : ReservLageKod::IngaReserver;
    ReservLage = mode;
    if (V65x) {
        V65x->LabelRes->setText(qs(reserveModeLetter(mode)));
        V65x->LabelRes->show();
    }
    // Until this call a dragged order exists only in ReservPlats, and the reserve rules, which
    // read ReservOrdning, still use the old one.
    storeReserveOrder();
    for (int L = 1; L <= 7; ++L)
        for (int i = 1; i <= 2; ++i)
            FastaReserver[L][i] = clampedReserve(FR[L][i]->value());
}

// The empty strings are the blank lines between the modes. The height of Memo1 is fitted to this
// number of lines, so a longer text needs a taller memo.
QStringList ReservinfoText()
{
    return {
        QStringLiteral("Reserverna kan väljas på 4 olika sätt."),
        QString(),
        QStringLiteral("Inga reserver (-)"),
        QStringLiteral("betyder förstås att programmet inte fyller i några reserver. "),
        QStringLiteral("Turordningen gäller om du inte fyller i reserverna manuellt."),
        QString(),
        QStringLiteral("Fasta reserver (F)"),
        QStringLiteral("Alla kupongerna får samma reserver. Välj reserverna i tabellen "),
        QStringLiteral("till höger. Valet noll (0) innebär att den reserven inte fylls i på "),
        QStringLiteral("kupongerna."),
        QString(),
        QStringLiteral("Vald ordning (V)"),
        QStringLiteral("Din egen \"turordning\" gäller. Startnumren läses från vänster till "),
        QStringLiteral("höger i den ordning som du själv har valt. Första startnr som "),
        QStringLiteral("inte finns med på kupongen som ordinarie blir första reserv. "),
        QStringLiteral("Andra \"lediga\" blir andra reserv."),
        QString(),
        QStringLiteral("Närmast lägre (L)"),
        QStringLiteral("Startnumren läses från vänster till höger i den \"turordning\" som "),
        QStringLiteral("du själv har valt. Riktmärket blir den lägst rankade häst som "),
        QStringLiteral("finns på kupongen som ordinarie. Närmast lägre rankade efter "),
        QStringLiteral("den blir första reserv och nästa blir andra reserv."),
    };
}

TReservinfo::TReservinfo() : Form(QStringLiteral("TReservinfo"), 470, 426)
{
    setWindowTitle(QStringLiteral("Information om reserver"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);
    if (screenSize().width() > 800)
        moveForWideScreen();
    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    // Tall enough for all 22 lines.
    Memo1 = f.memo(QStringLiteral("Memo1"), 8, 8, 454, 372);
    Memo1->setReadOnly(true);
    // Lines too wide for the memo wrap, which is what keeps them readable with the horizontal
    // scroll bar switched off.
    Memo1->setWordWrap(true);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLines(ReservinfoText());
    Button1 = f.button(QStringLiteral("Button1"), 382, 390, 80, 28, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
