/*
 * Shows and edits the other start-number rules: forbidden counts per number, number groups, lika
 * and udda counts, and pair rules. The constructor builds the controls and ties each to a handler
 * with its own indices; activation fills them from the global tables, and the handlers write user
 * changes straight back, so there is no separate save step. While m_fyller is true, the spin edit
 * and check box handlers return at once, which keeps a fill from being stored as an edit. Edits of
 * marks and pair rules also drop the built system, once until SystemKasserat is reset by
 * activation or a count.
 */
#include "conditions/ovrigavlk.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Info.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/SystemDrop.h"
#include "core/Windows.h"
#include "conditions/StartNumberConditions.h"
#include "conditions/SystemBuild.h"

#include <QSignalBlocker>

namespace sitrel {

using namespace platform;

namespace {

const QString FormFont = QStringLiteral("MS Sans Serif");

// Red means the flag is set, lime that it is not, matching the Förbjudet and Tillåtet labels in
// the bottom strip.
void flaggFarg(Label* l, bool satt) { l->setColor(satt ? clRed : clLime); }

// Rows are placed from a top and a step: number 15 in the count table lies at 26 + 18 * 14 = 278.
constexpr int AntalTop = 26;
constexpr int AntalSteg = 18;
constexpr int MedlemTop = 42;
constexpr int MedlemSteg = 13;
// Slot 0 is padding, so that columns 1 to 3 can be used as the index directly.
constexpr int KolumnX[4] = {0, 192, 218, 244};
constexpr int LikaTop = 350;
constexpr int LikaSteg = 13;

}  // namespace

Tovrigavillkor::Tovrigavillkor() : Form(QStringLiteral("Tovrigavillkor"), 277, 478)
{
    setWindowTitle(QStringLiteral("Övriga villkor på startnr"));
    setBorderIcons(MinimizeButton::Remove, FrameHint::None);
    setFormColor(clConditionWindow);
    setFont(pixelFont(FormFont, 11));
    setStayOnTop(true);
    const ControlFactory f(this, FormFont, 11);

    f.area(QStringLiteral("Shape1"), 4, 4, 136, 312, clMaroon, 2, clWindowColor);
    f.area(QStringLiteral("Shape2"), 144, 4, 129, 312, clMaroon, 2, clWindowColor);
    f.area(QStringLiteral("Shape3"), 4, 320, 136, 124, clMaroon, 2, clWindowColor);
    f.area(QStringLiteral("Shape4"), 144, 320, 129, 124, clMaroon, 2, clWindowColor);

    // 1. Start-number counts.
    f.label(QStringLiteral("LabelAntalNr"), 8, 7, 128, 16, QStringLiteral("Antal nr"), Qt::AlignCenter,
            ControlFactory::Bold);
    for (int nr = 1; nr <= 15; ++nr) {
        const int y = AntalTop + AntalSteg * (nr - 1);
        f.label(QStringLiteral("LabelNrV%1").arg(nr), 8, y, 16, 15, QString::number(nr), Qt::AlignCenter,
                ControlFactory::Bold);
        f.label(QStringLiteral("LabelNrH%1").arg(nr), 121, y, 16, 15, QString::number(nr), Qt::AlignCenter,
                ControlFactory::Bold);
        for (int k = 0; k <= 7; ++k) {
            Label* l = f.label(QStringLiteral("ovrn%1%2").arg(nr).arg(k), 26 + 16 * k, y, 15, 15, QString::number(k),
                               ControlFactory::Centre);
            l->setColor(clLime);
            // Count 5 ends at x = 121, where the right-hand number begins; 6 and 7 would lie on
            // top of it. They are still created, so the fill can colour all eight without testing
            // for null.
            if (k >= 6)
                l->hide();
            ovrn[nr][k] = l;
            // nr and k are captured by value, since the loop variables are gone by the time a
            // label is clicked.
            platform::connectGuarded(l, &Label::clicked, this, [this, nr, k] { ovrnClick(nr, k); });
        }
    }

    // 2. Number groups.
    Rullist = f.scrollBar(QStringLiteral("Rullist"), 148, 8, 121, 14, 0, 17, 0);
    Label160 = f.label(QStringLiteral("Label160"), 148, 24, 121, 15, QStringLiteral("Villkor på nr, 0 st"),
                       Qt::AlignCenter, ControlFactory::Bold);
    for (int col = 1; col <= 3; ++col) {
        for (int nr = 1; nr <= 15; ++nr) {
            Label* l = f.label(QStringLiteral("ovrvlk%1%2").arg(nr).arg(col), KolumnX[col],
                               MedlemTop + MedlemSteg * (nr - 1), 22, 12, QString::number(nr), ControlFactory::Centre);
            l->setColor(clWhite);
            l->setFontColor(clSilver);
            ovrvlk[nr][col] = l;
            platform::connectGuarded(l, &Label::clicked, this, [this, nr, col] { ovrvlkClick(nr, col); });
        }
    }
    const int radY = MedlemTop + MedlemSteg * 15 + 2;
    f.label(QStringLiteral("LabelHogst"), 148, radY + 2, 42, 16, QStringLiteral("Högst"),
            Qt::AlignLeft | Qt::AlignVCenter);
    f.label(QStringLiteral("LabelLagst"), 148, radY + 24, 42, 16, QStringLiteral("Lägst"),
            Qt::AlignLeft | Qt::AlignVCenter);
    f.label(QStringLiteral("LabelKrav"), 148, radY + 45, 42, 16, QStringLiteral("Krav"),
            Qt::AlignLeft | Qt::AlignVCenter);
    f.label(QStringLiteral("LabelTaBort"), 148, radY + 61, 42, 16, QStringLiteral("Ta bort"),
            Qt::AlignLeft | Qt::AlignVCenter);
    for (int col = 1; col <= 3; ++col) {
        ovrh[col] =
            f.spinEdit(QStringLiteral("ovrh%1").arg(col), KolumnX[col], radY, 26, 21, 0, 5, QStringLiteral("0"));
        ovrl[col] =
            f.spinEdit(QStringLiteral("ovrl%1").arg(col), KolumnX[col], radY + 22, 26, 21, 0, 5, QStringLiteral("0"));
        // The upper limit starts at 5 and the lower at 0. The text is set before the handlers are
        // connected below, so this start value does not reach the group tables.
        ovrh[col]->setText(QStringLiteral("5"));
        ovrk[col] = f.checkBox(QStringLiteral("ovrk%1").arg(col), KolumnX[col] + 5, radY + 45, 16, 16);
        ovrtb[col] = f.checkBox(QStringLiteral("ovrtb%1").arg(col), KolumnX[col] + 5, radY + 61, 16, 16);
        platform::connectGuarded(ovrh[col], &SpinEdit::changed, this, [this, col] { ovrhChange(col); });
        platform::connectGuarded(ovrl[col], &SpinEdit::changed, this, [this, col] { ovrlChange(col); });
        platform::connectGuarded(ovrk[col], &QCheckBox::toggled, this, [this, col] { ovrkClick(col); });
        platform::connectGuarded(ovrtb[col], &QCheckBox::toggled, this, [this, col] { ovrtbClick(col); });
    }

    // 3. Lika and udda.
    f.label(QStringLiteral("LabelNrAntal"), 8, 322, 128, 14, QStringLiteral("Nr, antal"), Qt::AlignCenter,
            ControlFactory::Bold);
    f.label(QStringLiteral("LabelLika"), 40, 336, 30, 13, QStringLiteral("lika"), ControlFactory::Centre);
    f.label(QStringLiteral("LabelUdda"), 80, 336, 30, 13, QStringLiteral("udda"), ControlFactory::Centre);
    for (int k = 0; k <= 7; ++k) {
        // Rows run from 7 at the top down to 0; 6 and 7 are hidden above row 5.
        const int y = LikaTop + LikaSteg * (5 - k);
        // There is no label for a lika count of 0, so LL[0] is not set here and loops over LL must
        // begin at 1.
        if (k >= 1) {
            LL[k] = f.label(QStringLiteral("LL%1").arg(k), 43, y, 24, 12, QString::number(k), ControlFactory::Centre);
            LL[k]->setColor(clLime);
            if (k >= 6)
                LL[k]->hide();
            platform::connectGuarded(LL[k], &Label::clicked, this, [this, k] { LLClick(k); });
        }
        LU[k] = f.label(QStringLiteral("LU%1").arg(k), 83, y, 24, 12, QString::number(k), ControlFactory::Centre);
        LU[k]->setColor(clLime);
        if (k >= 6)
            LU[k]->hide();
        platform::connectGuarded(LU[k], &Label::clicked, this, [this, k] { LUClick(k); });
    }
    LabelPar = f.label(QStringLiteral("LabelPar"), 8, 428, 128, 14, QString(), ControlFactory::Centre);
    LabelPar->hide();

    // 4. Pair rules.
    const int parX[4] = {0, 190, 228, 266};
    for (int N = 1; N <= 3; ++N) {
        Label* rubrik = f.label(QStringLiteral("LabelPar%1").arg(N), parX[N] - 6, 330, 34, 14,
                                QStringLiteral("%1 par").arg(N), ControlFactory::Centre);
        park[N] = f.checkBox(QStringLiteral("par%1k").arg(N), parX[N] + 4, 352, 16, 16);
        partb[N] = f.checkBox(QStringLiteral("par%1tb").arg(N), parX[N] + 4, 376, 16, 16);
        // The third pair column is built and connected like the others and only hidden, so the
        // loops over N = 1 to 3 need no exception for it.
        if (N == 3) {
            rubrik->hide();
            park[N]->hide();
            partb[N]->hide();
        }
        platform::connectGuarded(park[N], &QCheckBox::toggled, this, [this, N] { parkClick(N); });
        platform::connectGuarded(partb[N], &QCheckBox::toggled, this, [this, N] { partbClick(N); });
    }
    f.label(QStringLiteral("LabelParKrav"), 148, 352, 40, 16, QStringLiteral("Krav"), Qt::AlignLeft | Qt::AlignVCenter);
    f.label(QStringLiteral("LabelParTaBort"), 148, 376, 40, 16, QStringLiteral("Ta bort"),
            Qt::AlignLeft | Qt::AlignVCenter);

    // Bottom strip.
    Label* forbjudet = f.label(QStringLiteral("LabelForbjudet"), 3, 454, 64, 16, QStringLiteral(" Förbjudet "),
                               ControlFactory::Centre);
    forbjudet->setColor(clRed);
    Label* tillatet =
        f.label(QStringLiteral("LabelTillatet"), 68, 454, 52, 16, QStringLiteral(" Tillåtet "), ControlFactory::Centre);
    tillatet->setColor(clLime);
    Button3 = f.button(QStringLiteral("Button3"), 122, 449, 98, 26, QStringLiteral("Beräkna radantal"));
    Button1 = f.button(QStringLiteral("Button1"), 222, 449, 51, 26, QStringLiteral("Tillbaka"));

    platform::connectGuarded(Rullist, &ScrollBar::changed, this, [this] { RullistChange(); });
    platform::connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onActivate = [this] { FormActivate(); };
}

void Tovrigavillkor::FormCreate()
{
    // A screen exactly 800 wide gets neither scroll bars nor the move.
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

QString Tovrigavillkor::likaText()
{
    // The first count from 2 upwards that is not forbidden gives the text: with 2 and 3 forbidden
    // and 4 allowed it is "Minst 4 lika nr", whatever 5 to 7 hold. With 2 to 6 forbidden, 7
    // decides between "Alla nr lika" and "Inga rader". Entry 1 is not read here; it only decides
    // whether the callers show the label.
    for (int k = 2; k <= 6; ++k)
        if (OvrigaLika[k] == 0)
            return QStringLiteral("Minst %1 lika nr").arg(k);
    return OvrigaLika[7] == 0 ? QStringLiteral("Alla nr lika") : QStringLiteral("Inga rader");
}

void Tovrigavillkor::KasseraSystemetOvriga()
{
    // Only the first edit after a reset does the work; later clicks find the flag at 1 and skip
    // it. Without a main window the display step is left out, but the system is still dropped.
    if (SystemKasserat == 0) {
        if (V65x)
            showSystemDropped();
        dropBuiltSystemAndRowShares();
    }
    SystemKasserat = 1;
}

void Tovrigavillkor::FormActivate()
{
    // The place is worked out from the main window at every activation, so a position the user has
    // dragged the form to is not kept.
    if (V65x)
        move(V65x->x() + 470, V65x->y() + 82);
    // Setting boxes and spin edits below sends the same signals as a user's change. Without this
    // flag the pair handlers would drop the system and the group handlers would write half-filled
    // columns back to the tables.
    m_fyller = true;
    for (int N = 1; N <= 3; ++N) {
        // One value holds both boxes of a pair rule: 0 for neither, 1 for Krav, 2 for Ta bort. At
        // most one box can therefore come up ticked.
        park[N]->setChecked(OvrigaPar[N] == 1);
        partb[N]->setChecked(OvrigaPar[N] == 2);
    }
    for (int k = 1; k <= 7; ++k)
        flaggFarg(LL[k], OvrigaLika[k] == 1);
    for (int k = 0; k <= 7; ++k)
        flaggFarg(LU[k], OvrigaUdda[k] == 1);
    if (OvrigaLika[1] == 1) {
        LabelPar->setText(likaText());
        LabelPar->show();
    } else {
        LabelPar->hide();
    }
    for (int nr = 1; nr <= 15; ++nr)
        for (int k = 0; k <= 7; ++k)
            flaggFarg(ovrn[nr][k], OvrigaForbjudetAntal[nr][k] == 1);
    {
        // Back to the first groups without the scroll bar's handler: it ends
        // the fill as it returns (m_fyller false), and the spin edits and
        // boxes set below would then store what they show, a stored 7 shown
        // as 5 becoming 5. The groups are shown below, once.
        const QSignalBlocker quiet(Rullist);
        Rullist->setPosition(0);
    }
    visaGruppAntal();
    visaGrupper();
    // Lowered only after the last control is filled; from here on, changes count as edits.
    m_fyller = false;
    // The next edit after an activation drops the system again, since one may have been built in
    // the meantime.
    SystemKasserat = 0;
}

void Tovrigavillkor::RullistChange()
{
    // Scrolling changes which groups the three columns show, not the groups themselves. The flag
    // keeps values of the newly shown groups from being stored while some controls still show the
    // old ones.
    m_fyller = true;
    visaGrupper();
    m_fyller = false;
}

void Tovrigavillkor::fargaMedlem(int nr, int col)
{
    // The scroll position is the number of groups skipped: at position 0 the columns show groups 1
    // to 3, at the last position, 17, groups 18 to 20. The handlers below find their group in the
    // same way.
    const int g = Rullist->position() + col;
    Label* l = ovrvlk[nr][col];
    if (OvrigaGruppMedlem[nr][g] == 1) {
        l->setColor(clYellow);
        l->setFontColor(clBlack);
    } else {
        l->setColor(clWhite);
        l->setFontColor(clSilver);
    }
}

void Tovrigavillkor::visaGrupper()
{
    for (int col = 1; col <= 3; ++col) {
        const int g = Rullist->position() + col;
        for (int nr = 1; nr <= 15; ++nr)
            fargaMedlem(nr, col);
        // The spin edits show 0..5: a stored 7 shows as 5 and stays 7.
        ovrh[col]->setValue(OvrigaGruppHogst[g]);
        ovrl[col]->setValue(OvrigaGruppLagst[g]);
        ovrk[col]->setChecked(OvrigaGruppKrav[g] == 1);
        ovrtb[col]->setChecked(OvrigaGruppTaBort[g] == 1);
    }
}

void Tovrigavillkor::visaGruppAntal()
{
    Label160->setText(QStringLiteral("Villkor på nr, ") + QString::number(OvrigaGruppAntal) + QStringLiteral(" st"));
}

void Tovrigavillkor::ovrnClick(int nr, int k)
{
    // A stored 1 becomes 0 and any other value becomes 1. The table is changed first, and the
    // colour is then read back from it, so label and table cannot differ.
    OvrigaForbjudetAntal[nr][k] = OvrigaForbjudetAntal[nr][k] == 1 ? 0 : 1;
    flaggFarg(ovrn[nr][k], OvrigaForbjudetAntal[nr][k] == 1);
    KasseraSystemetOvriga();
}

void Tovrigavillkor::ovrvlkClick(int nr, int col)
{
    const int g = Rullist->position() + col;
    OvrigaGruppMedlem[nr][g] = OvrigaGruppMedlem[nr][g] == 1 ? 0 : 1;
    fargaMedlem(nr, col);
    KasseraSystemetOvriga();
}

void Tovrigavillkor::ovrhChange(int col)
{
    if (m_fyller)
        return;
    // The cast to uint8_t loses nothing, as the spin edit is limited to 0 to 5. A stored value
    // above 5 is replaced only when the user changes the edit.
    OvrigaGruppHogst[Rullist->position() + col] = static_cast<uint8_t>(ovrh[col]->value());
}

void Tovrigavillkor::ovrlChange(int col)
{
    if (m_fyller)
        return;
    OvrigaGruppLagst[Rullist->position() + col] = static_cast<uint8_t>(ovrl[col]->value());
}

void Tovrigavillkor::ovrkClick(int col)
{
    if (m_fyller)
        return;
    // Krav and Ta bort exclude each other, and the box ticked last wins. Unticking the other box
    // sends toggled at once, so ovrtbClick runs inside this call; it finds its own box unticked,
    // does not touch this one, and stores Krav 1 and Ta bort 0. The store below then repeats the
    // same values, which does no harm because the group count is made anew each time.
    if (ovrk[col]->isChecked() && ovrtb[col]->isChecked())
        ovrtb[col]->setChecked(false);
    storeGroupFlags(col);
}

void Tovrigavillkor::ovrtbClick(int col)
{
    if (m_fyller)
        return;
    // The mirror of ovrkClick: the nested call ends there because Krav is already unticked.
    if (ovrtb[col]->isChecked() && ovrk[col]->isChecked())
        ovrk[col]->setChecked(false);
    storeGroupFlags(col);
}

// Krav and Ta bort of the group in column col into the tables, and the count
// of groups with either.
void Tovrigavillkor::storeGroupFlags(int col)
{
    const int g = Rullist->position() + col;
    OvrigaGruppKrav[g] = ovrk[col]->isChecked() ? 1 : 0;
    OvrigaGruppTaBort[g] = ovrtb[col]->isChecked() ? 1 : 0;
    // The count reads the flags from the tables, so it has to come after both are stored, and the
    // label after the count.
    countOtherRuleGroups();
    visaGruppAntal();
}

void Tovrigavillkor::LLClick(int k)
{
    if (k == 1) {
        // The text can be set before entry 1 is toggled, as likaText looks only at entries 2 to 7.
        LabelPar->setText(likaText());
        OvrigaLika[1] = OvrigaLika[1] == 1 ? 0 : 1;
        flaggFarg(LL[1], OvrigaLika[1] == 1);
        LabelPar->setVisible(OvrigaLika[1] == 1);
    } else {
        OvrigaLika[k] = OvrigaLika[k] == 1 ? 0 : 1;
        flaggFarg(LL[k], OvrigaLika[k] == 1);
        // While entry 1 is off the label is hidden and its text may be out of date; the click that
        // turns entry 1 on writes it afresh.
        if (OvrigaLika[1] == 1)
            LabelPar->setText(likaText());
    }
    KasseraSystemetOvriga();
}

void Tovrigavillkor::LUClick(int k)
{
    OvrigaUdda[k] = OvrigaUdda[k] == 1 ? 0 : 1;
    flaggFarg(LU[k], OvrigaUdda[k] == 1);
    KasseraSystemetOvriga();
}

void Tovrigavillkor::parRegel(int N)
{
    KasseraSystemetOvriga();
    // Starts from no rule, so that unticking the last box leaves 0. If both boxes were ticked, Ta
    // bort would win, but the two click handlers untick one before they call this.
    OvrigaPar[N] = 0;
    if (park[N]->isChecked())
        OvrigaPar[N] = 1;
    if (partb[N]->isChecked())
        OvrigaPar[N] = 2;
}

void Tovrigavillkor::parkClick(int N)
{
    if (m_fyller)
        return;
    // As with the group boxes, the untick runs partbClick and thus parRegel inside this call. Both
    // runs see Krav alone and store 1, and the second finds the system already dropped.
    if (park[N]->isChecked() && partb[N]->isChecked())
        partb[N]->setChecked(false);
    parRegel(N);
}

void Tovrigavillkor::partbClick(int N)
{
    if (m_fyller)
        return;
    if (partb[N]->isChecked() && park[N]->isChecked())
        park[N]->setChecked(false);
    parRegel(N);
}

void Tovrigavillkor::Button3Click()
{
    // Counts rows under the four condition switches as they stand in the main window, so the rules
    // edited here take part according to those switches and not because this form is open.
    ReduceraRader(BuildMode::Count);
    // Lets the next edit drop the system and its display again; with the flag left at 1, an edit
    // after a count would leave the counted result standing.
    SystemKasserat = 0;
}

void Tovrigavillkor::Button1Click() { closeForm(); }

}  // namespace sitrel
