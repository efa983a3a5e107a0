/*
 * Runs the "Reducera" window and fills the labels it shares with the stake window. The button
 * handlers copy stakes, row shares or a stored condition's points into HastPoang and write the
 * point edits to match. "Konstruera system" gathers the boxes into SingleRowSettings, hands them
 * to buildSingleRows and passes the row count on to this window and the main window. The free
 * functions reach the two windows through the global pointers ReduceraF and Procent, and skip a
 * window whose pointer is null. Streck100Vald chooses between the two stake views for both windows
 * and must be changed before the radio buttons are set.
 */
#include "singlerows/ReducU.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "conditions/SystemBuild.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/SingleRowBuilder.h"
#include "singlerows/Slumpis.h"
#include "singlerows/StakeDisplays.h"

namespace sitrel {

using namespace platform;

namespace {

QString padded(int32_t v) { return qs(paddedNumberText(v)); }

// The clamp comes before the narrowing to a byte: 300 becomes 100 and -5 becomes 0, where a bare
// cast would wrap 300 round to 44.
uint8_t asPoints(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 100 ? 100 : v); }

// Rows step by 15 pixels and the boxes are 14 high, so one pixel of the maroon shows between them.
// Horse 1 lies at 75 and horse 15 at 285, ending at 299, inside the maroon that ends at 301.
int cellTop(int nr) { return 75 + 15 * (nr - 1); }
// The left edges of the four grids. Legs 1 to 6 follow a fixed step, so leg 3 of the o grid lies
// at 83 + 42 = 125. Leg 7 has its own place beyond the window's width of 625; its controls exist,
// so loops over seven legs need no special case.
int oLeft(int L) { return L == 7 ? 894 : 83 + 21 * (L - 1); }
int pLeft(int L) { return L == 7 ? 936 : 230 + 27 * (L - 1); }
int rLeft(int L) { return L == 7 ? 983 : 414 + 21 * (L - 1); }
// The whole stake grid lies to the right of the window's 625 pixels, leg 1 at 743 included. The
// labels are still filled together with those of the stake window.
int sLeft(int L) { return L == 7 ? 869 : 743 + 20 * (L - 1); }

// The marks in the s, o, p and r cells of "Reducera".
class ReduceraFMarkDisplay : public MarkDisplay {
public:
    // Keeps a reference to the window that owns this display, so it must not be used after that
    // window's cells are gone.
    explicit ReduceraFMarkDisplay(TReduceraF& w) : m_w(w) {}

    // A press on the group the horse already has takes the mark away: old group 2 and pressed 2
    // gives white, old 2 and pressed 3 gives the colour of group 3. A leg or number outside the
    // grid is ignored, since it would index past the cell arrays.
    void startNumberPressed(int leg, int startNumber, int oldGroup, int pressedGroup) override
    {
        if (leg >= 1 && leg <= 7 && startNumber >= 1 && startNumber <= 15)
            paint(leg, startNumber, pressedGroup != oldGroup ? groupColor(pressedGroup) : clWhite);
    }
    void clearStakeControls() override
    {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                paint(L, n, clWhite);
    }
    // Paints the marked cells and leaves the rest as they are, so old colours stay unless
    // clearStakeControls has run first. The leg range is cut to 1..7. A horse marked in more than
    // one group ends with the colour of the highest one, which is painted last.
    void paintGridFromRank(int firstLeg, int lastLeg) override
    {
        for (int L = std::max(firstLeg, 1); L <= std::min(lastLeg, 7); ++L)
            for (int g = 1; g <= 4; ++g)
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L].rad[g][n] == 1)
                        paint(L, n, groupColor(g));
    }
    void resetSingleRowShares() override
    {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                m_w.o[L][n]->setText(QStringLiteral("   0"));
    }

private:
    // One horse has a cell in each of the four grids, and they are coloured together so that a
    // mark looks the same in stakes, shares and points.
    void paint(int L, int n, const QColor& c)
    {
        m_w.s[L][n]->setColor(c);
        m_w.o[L][n]->setColor(c);
        m_w.p[L][n]->setColor(c);
        m_w.r[L][n]->setColor(c);
    }

    TReduceraF& m_w;
};

}  // namespace

// Builds the controls first, gives them their start state and connects most of the handlers last,
// so that the start values do not run them. The mark display comes at the very end because it
// paints cells that must exist by then.
TReduceraF::TReduceraF() : Form(QStringLiteral("TReduceraF"), 625, 549)
{
    setWindowTitle(QStringLiteral("Reducera"));
    setBorderIcons(MinimizeButton::Add, FrameHint::None);
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    const ControlFactory small = f.withSize(11);

    // The maroon behind the grids shows as lines between the cells; the
    // heading strip and the points column lie on the window colour.
    f.fill(QStringLiteral("Shape1"), 61, 40, 500, 261, clMaroon);
    f.fill(QStringLiteral("Shape2"), 59, 38, 151, 35, clWindowColor);
    f.fill(QStringLiteral("Shape3"), 210, 38, 184, 35, clWindowColor);
    f.fill(QStringLiteral("Shape4"), 394, 38, 147, 35, clWindowColor);
    f.fill(QStringLiteral("Shape5"), 541, 38, 22, 35, clWindowColor);
    // The points grid has no maroon lines: this fill is 6 legs of 27 pixels wide, 162 in all, and
    // the edits are as wide as their step.
    f.fill(QStringLiteral("Shape6"), 230, 75, 162, 224, clWindowColor);
    f.fill(QStringLiteral("Bevel1"), 0, 364, 625, 1, clGray);

    f.label(QStringLiteral("Label1"), 78, 20, 140, 16, QStringLiteral("Oreducerat system [%]"));
    f.label(QStringLiteral("Label2"), 254, 20, 140, 16, QStringLiteral("Poäng, ange 0 - 100"));
    f.label(QStringLiteral("Label3"), 416, 20, 140, 16, QStringLiteral("Reducerat system [%]"));
    const int gridLeft[3] = {83, 230, 414};
    const int gridStep[3] = {21, 27, 21};
    for (int k = 0; k < 3; ++k) {
        f.label(QStringLiteral("LAvdelning%1").arg(k + 1), gridLeft[k], 42, 120, 14, QStringLiteral("Avdelning"));
        // Leg 6 gets a heading label without a number, as its columns start out covered.
        for (int L = 1; L <= 6; ++L)
            small.label(QStringLiteral("LAvd%1_%2").arg(k + 1).arg(L), gridLeft[k] + gridStep[k] * (L - 1), 57,
                        gridStep[k] - 1, 14, L <= 5 ? QString::number(L) : QString(), ControlFactory::Centre);
    }
    // One column of start numbers stands to the left of each of the three grids and a fourth to
    // the right of the last.
    const int numberLeft[4] = {63, 210, 394, 541};
    for (int k = 0; k < 4; ++k)
        for (int nr = 1; nr <= 15; ++nr)
            small.box(QStringLiteral("LNr%1_%2").arg(k + 1).arg(nr), numberLeft[k], cellTop(nr), 18, 14,
                      QString::number(nr), clWindowColor, clBlack);

    // The arrays are filled from index 1 in both directions. Index 0 stays null, so loops over
    // these cells must start at 1.
    for (int L = 1; L <= 7; ++L) {
        for (int nr = 1; nr <= 15; ++nr) {
            const QString id = QStringLiteral("%1%2").arg(L).arg(nr);
            o[L][nr] = small.box(QStringLiteral("o") + id, oLeft(L), cellTop(nr), 20, 14, QStringLiteral("   0"),
                                 L == 7 ? clSilver : clWhite, clBlack);
            r[L][nr] = small.box(QStringLiteral("r") + id, rLeft(L), cellTop(nr), 20, 14, QStringLiteral("0"), clWhite,
                                 clBlack);
            s[L][nr] = small.box(QStringLiteral("s") + id, sLeft(L), cellTop(nr), 19, 14, QStringLiteral("0"),
                                 L == 7 ? clSilver : clWhite, clBlack);
            s[L][nr]->setVisible(L == 7);
            // The edit is one pixel higher up and two pixels taller than the label cells, so that
            // it spans the line above and below its row.
            Edit* e = f.edit(QStringLiteral("p") + id, pLeft(L), 74 + 15 * (nr - 1), 27, 16,
                             L == 7 && nr == 1 ? QStringLiteral("   1") : QStringLiteral("   0"));
            e->setColor(clWhite);
            // Leg 6 starts hidden. This must agree with CheckBox[6] starting unticked and with the
            // covers Lock[6][2] and Lock[6][3] starting visible, because CheckBoxClick does not
            // run during construction.
            e->setVisible(L != 6);
            p[L][nr] = e;
            // Leg and number are captured by value, since the loop variables are gone when the
            // edit is left. The points are taken when the edit is left, so a half typed number is
            // not judged.
            connectGuarded(e, &Edit::exited, this, [this, L, nr] { PoangExit(L, nr); });
        }
        ss[L] = small.box(QStringLiteral("ss%1").arg(L), sLeft(L), 301, 19, 14, QStringLiteral("0"), clWhite, clBlack);
        ss[L]->hide();
    }
    small.label(QStringLiteral("LSumma"), 720, 301, 22, 14, QStringLiteral("S:a"))->hide();
    for (int L = 1; L <= 6; ++L) {
        // Index 0 is a filler so that k matches the numbering of Lock: 1 covers the stakes, 2 the
        // system's shares and 3 the single rows' shares.
        const int left[4] = {0, sLeft(L), oLeft(L), rLeft(L)};
        for (int k = 1; k <= 3; ++k) {
            // A cover is as wide as its column and 224 high, which is 15 rows of 15 pixels less
            // the last line. It is made after the cells so that it lies above them.
            Lock[L][k] =
                f.fill(QStringLiteral("Lock%1%2").arg(L).arg(k), left[k], 75, k == 1 ? 19 : 20, 224, clWindowColor);
            Lock[L][k]->setVisible(L == 6 && k >= 2);
        }
    }

    Button3 = f.button(QStringLiteral("Button3"), 61, 325, 60, 25, QStringLiteral("Beräkna"));
    Button4 = f.button(QStringLiteral("Button4"), 124, 325, 116, 25, QStringLiteral("Överför till poäng"));
    Button22 = f.button(QStringLiteral("Button22"), 243, 325, 124, 25, QStringLiteral("Insatsförd. till poäng"));

    GroupBox* visa = new GroupBox(this, QStringLiteral("GroupBox5"), 370, 312, 170, 44, QStringLiteral("Visa avd"));
    visa->setFont(f.font());
    const ControlFactory vf = f.on(visa);
    const int boxLeft[8] = {0, 12, 42, 72, 102, 132, 162, 190};
    for (int N = 1; N <= 7; ++N) {
        CheckBox[N] = vf.checkBox(QStringLiteral("CheckBox%1").arg(N), boxLeft[N], 18, 28, 17, QString::number(N));
        // Ticked before the handler is connected, so the visibility of covers and edits has to be
        // set by hand above and not through CheckBoxClick.
        CheckBox[N]->setChecked(N != 6);
        CheckBox[N]->setVisible(N <= 5);
        connectGuarded(CheckBox[N], &QCheckBox::toggled, this, [this, N](bool) { CheckBoxClick(N); });
    }

    GroupBox* aktiva =
        new GroupBox(this, QStringLiteral("GroupBox3"), 35, 381, 126, 150, QStringLiteral("Aktiva begränsningar"));
    aktiva->setFont(f.font());
    const ControlFactory af = f.on(aktiva);
    CBVinnare = af.checkBox(QStringLiteral("CBVinnare"), 10, 20, 110, 17, QStringLiteral("Vinnare"));
    CBVillkor = af.checkBox(QStringLiteral("CBVillkor"), 10, 41, 110, 17, QStringLiteral("Villkor"));
    CBovrigt = af.checkBox(QStringLiteral("CBovrigt"), 10, 62, 110, 17, QStringLiteral("Övrigt"));
    CBABCD = af.checkBox(QStringLiteral("CBABCD"), 10, 83, 110, 17, QStringLiteral("ABCD-listan"));
    CBStartnr = af.checkBox(QStringLiteral("CBStartnr"), 10, 104, 110, 17, QStringLiteral("Startnummer"));
    CBChans = af.checkBox(QStringLiteral("CBChans"), 10, 125, 110, 17, QStringLiteral("Poängvillkor"));
    // These three families start ticked. The boxes for start numbers, points and other rules
    // follow the main window's switches each time FormActivate runs.
    CBVinnare->setChecked(true);
    CBVillkor->setChecked(true);
    CBABCD->setChecked(true);

    GroupBox* poang = new GroupBox(this, QStringLiteral("GroupBox4"), 168, 381, 178, 84,
                                   QStringLiteral("Överför poängvillkor till poäng"));
    poang->setFont(f.font());
    const ControlFactory pf = f.on(poang);
    pf.label(QStringLiteral("Label4"), 16, 27, 55, 16, QStringLiteral("Villkor nr"));
    // The spin range is fixed at 1 to 100, while the tables are sized by MaxVillkor. The handlers
    // therefore check the value against MaxVillkor themselves before using it as an index.
    Ecvnr = pf.spinEdit(QStringLiteral("Ecvnr"), 71, 24, 46, 22, 1, 100, QStringLiteral("1"));
    Button9 = pf.button(QStringLiteral("Button9"), 123, 25, 46, 21, QStringLiteral("Läs in"));
    Ecvnrkomm = pf.edit(QStringLiteral("Ecvnrkomm"), 16, 53, 153, 21);
    Ecvnrkomm->setReadOnly(true);

    GroupBox* system = new GroupBox(this, QStringLiteral("GroupBox2"), 350, 381, 146, 106, QStringLiteral("System"));
    system->setFont(f.font());
    const ControlFactory sf = f.on(system);
    RBNytt = sf.radioButton(QStringLiteral("RBNytt"), 10, 24, 52, 17, QStringLiteral("Nytt"));
    RadioButton4 = sf.radioButton(QStringLiteral("RadioButton4"), 63, 24, 80, 17, QStringLiteral("Utöka till ..."));
    // The two buttons are a pair of which the run reads this one alone: unticked means that the
    // existing rows are to be extended.
    RBNytt->setChecked(true);
    sf.label(QStringLiteral("Label5"), 10, 52, 74, 16, QStringLiteral("Antal rader:"));
    Editradantal = sf.edit(QStringLiteral("Editradantal"), 86, 49, 50, 21, QStringLiteral("0"));
    // Five characters keep the typed row count at 99999 or below.
    Editradantal->setMaxLength(5);
    sf.label(QStringLiteral("Label6"), 10, 79, 74, 16, QStringLiteral("Klara rader:"));
    LRader = sf.label(QStringLiteral("LRader"), 89, 79, 50, 16, QStringLiteral("0"));

    GroupBox* skillnad =
        new GroupBox(this, QStringLiteral("GroupBox1"), 503, 381, 100, 106, QStringLiteral("Radskillnad"));
    skillnad->setFont(f.font());
    const ControlFactory kf = f.on(skillnad);
    for (int k = 1; k <= 5; ++k) {
        // Odd numbers in the left column, even ones in the right, half a line lower.
        const int x = k % 2 == 1 ? 12 : 54;
        const int y = 20 + 13 * (k - 1);
        RBSkillnad[k] = kf.radioButton(QStringLiteral("RBSkillnad%1").arg(k), x, y, 36, 17, QString::number(k));
    }
    RBSkillnad[1]->setChecked(true);

    Button7 = f.button(QStringLiteral("Button7"), 207, 504, 46, 22, QStringLiteral("R-kod"));
    Button5 = f.button(QStringLiteral("Button5"), 256, 504, 74, 22, QStringLiteral("Se raderna"));
    Konstrueraknapp = f.withSize(13).button(QStringLiteral("Konstrueraknapp"), 333, 501, 153, 26,
                                            QStringLiteral("Konstruera system"));
    KnAvbryt = f.button(QStringLiteral("KnAvbryt"), 488, 504, 48, 22, QStringLiteral("Avbryt"));
    KnAvbryt->hide();
    Button1 = f.button(QStringLiteral("Button1"), 538, 504, 60, 22, QStringLiteral("Stäng"));

    Button8 = f.button(QStringLiteral("Button8"), 211, 478, 120, 22, QStringLiteral("Utdelningsintervall"));
    Button6 = f.button(QStringLiteral("Button6"), 3, 3, 40, 20, QStringLiteral("Info"));
    Button2 = f.button(QStringLiteral("Button2"), 755, 325, 116, 25, QStringLiteral("Överför till poäng"));
    RadioButton1 = f.radioButton(QStringLiteral("RadioButton1"), 740, 20, 56, 17, QStringLiteral("Streck"));
    RadioButton2 = f.radioButton(QStringLiteral("RadioButton2"), 796, 20, 80, 17, QStringLiteral("Streck -100"));
    // The radio pair has to exist although it is hidden, because showStakeChoice sets it together
    // with the pair in the stake window.
    fitCaption(RadioButton2);
    RadioButton1->setChecked(true);
    Minskakn = f.button(QStringLiteral("Minskakn"), 31, 670, 150, 25, QStringLiteral("Minska antalet kuponger"));
    for (QWidget* w :
         {static_cast<QWidget*>(Button8), static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button2),
          static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2), static_cast<QWidget*>(Minskakn)})
        w->hide();

    // "Stäng" first, then the point edits leg by leg.
    QWidget* previous = Button1;
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            setTabOrder(previous, p[L][nr]);
            previous = p[L][nr];
        }

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connectGuarded(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connectGuarded(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connectGuarded(Button22, &QPushButton::clicked, this, [this] { Button22Click(); });
    connectGuarded(Konstrueraknapp, &QPushButton::clicked, this, [this] { KonstrueraknappClick(); });
    connectGuarded(Minskakn, &QPushButton::clicked, this, [this] { MinskaknClick(); });
    connectGuarded(Ecvnr, &SpinEdit::changed, this, [this] { EcvnrChange(); });
    connectGuarded(Editradantal, &Edit::changed, this, [this] { EditradantalChange(); });
    connectGuarded(Editradantal, &Edit::exited, this, [this] { EditradantalExit(); });
    // Choosing a radio button from code runs its handler too, as a click does.
    connectGuarded(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    connectGuarded(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });

    onActivate = [this] { FormActivate(); };
    // The registry is given a bare pointer while the window keeps the ownership, so the destructor
    // must take the pointer back.
    m_display = std::make_unique<ReduceraFMarkDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// Unregisters while the display is still alive. The member is destroyed after this body, and a
// display still registered then would leave a dangling pointer.
TReduceraF::~TReduceraF() { unregisterMarkDisplay(m_display.get()); }

// Brings the window up to date with data that other windows may have changed: points, stakes, the
// condition comment and the main window's switches.
void TReduceraF::FormActivate()
{
    for (int L = 1; L <= 6; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            p[L][nr]->setText(QString::number(HastPoang[L][nr]));
    checkStakesExist();
    if (Streck100Vald == 1)
        VisaStreck100();
    else
        VisaStreck();
    Ecvnr->setValue(1);
    // Written directly as well, so the comment is right even when the spin box already stood at 1
    // and no change is reported.
    Ecvnrkomm->setText(outsideText(PoangVillkorKommentar[1]));
    if (V65x) {
        const ConditionSwitches switches = conditionSwitches();
        CBStartnr->setChecked(switches.startNumbers);
        CBChans->setChecked(switches.points);
        CBovrigt->setChecked(switches.otherRules);
    }
}

void TReduceraF::Button1Click() { closeForm(); }

// Copies the stakes now on show into the points of legs 1 to 6, taken from the table that
// Streck100Vald points out. A value below 0 is stored as 0 points.
void TReduceraF::Button2Click()
{
    for (int L = 1; L <= 6; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            HastPoang[L][nr] = asPoints(Streck100Vald == 1 ? Streck100Tabell[L][nr] : StreckProcent[L][nr]);
            p[L][nr]->setText(padded(HastPoang[L][nr]));
        }
}

// The system is computed again when its shares are marked as not valid. Otherwise the stored
// ProcentPerHast is shown at once, which spares a full run.
void TReduceraF::Button3Click()
{
    if (ProcentPerHastGiltig == 0)
        BeraknaSystem();
    VisaProcentPerHastIReduceraF();
}

// Takes the system's row shares as they were last computed; "Beräkna" is what refreshes them.
void TReduceraF::Button4Click()
{
    // The edits show what was stored, padded as every point edit is.
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            HastPoang[L][nr] = asPoints(ProcentPerHast[L][nr]);
            p[L][nr]->setText(padded(HastPoang[L][nr]));
        }
}

void TReduceraF::Button5Click()
{
    if (EnkelraderFinns == 1) {
        if (Seenkelrader)
            Seenkelrader->showModeless();
    } else {
        showMessage(QStringLiteral("Det finns inga rader."));
    }
}

void TReduceraF::Button6Click()
{
    if (InfoStreck)
        InfoStreck->showModeless();
}

// Shown modally, so the choice in that window is settled before a run can be started here.
// KonstrueraknappClick reads it from KnappNormal.
void TReduceraF::Button7Click()
{
    if (Slump)
        Slump->showModal();
}

void TReduceraF::Button8Click()
{
    if (checkStakesExist() == 1) {
        if (Infoutd)
            Infoutd->showModeless();
    } else {
        showMessage(QStringLiteral("Streckfördelningen saknas."));
    }
}

void TReduceraF::Button9Click()
{
    // The number is forced into 1..MaxVillkor because it becomes the last index of
    // PoangVillkorPoang. With a spin value of 0 the first condition would be read.
    const int c = std::clamp(Ecvnr->value(), 1, MaxVillkor);
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            HastPoang[L][nr] = asPoints(PoangVillkorPoang[L][nr][c]);
            p[L][nr]->setText(padded(HastPoang[L][nr]));
        }
}

// The points come from the numbers in StreckProcent, while the edits of legs 1 to 5 show the stake
// text itself from StreckText.
void TReduceraF::Button22Click()
{
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            HastPoang[L][nr] = asPoints(StreckProcent[L][nr]);
            if (L <= 5)
                p[L][nr]->setText(outsideText(StreckText[L][nr]));
        }
}

// Shows the comment of the chosen condition without loading its points; that waits for "Läs in". A
// number outside the table gives an empty comment instead of a read past its end.
void TReduceraF::EcvnrChange()
{
    const int c = Ecvnr->value();
    Ecvnrkomm->setText(c >= 1 && c <= MaxVillkor ? outsideText(PoangVillkorKommentar[c]) : QString());
}

// Leg and start number travel as one code, leg times 100 plus number: leg 3, horse 12 is 312. The
// edit is then given the text that takePointsText returns, so it shows the outcome and not what
// was typed.
void TReduceraF::PoangExit(int L, int nr)
{
    const std::string text = toStd(p[L][nr]->text());
    p[L][nr]->setText(qs(takePointsText(L * 100 + nr, text)));
}

// Shows or hides one leg in this window and changes nothing else: HastPoang keeps its points for a
// hidden leg. Leg 7 has no covers, and Lock ends at index 6, hence the test before the inner loop.
void TReduceraF::CheckBoxClick(int N)
{
    const bool on = CheckBox[N]->isChecked();
    if (N <= 6)
        for (int k = 1; k <= 3; ++k)
            Lock[N][k]->setVisible(!on);
    for (int nr = 1; nr <= 15; ++nr)
        p[N][nr]->setVisible(on);
}

// takeRowCountText returns a text when the field must be set back, and nothing when the typed text
// may stand. Setting the field back can run this handler again with the new text.
void TReduceraF::EditradantalChange()
{
    if (const auto back = takeRowCountText(toStd(Editradantal->text())))
        Editradantal->setText(qs(*back));
}

// Tells the player about a text that differs from the row count taken, but leaves the field as it
// is.
void TReduceraF::EditradantalExit()
{
    if (rowCountTextDiffers(toStd(Editradantal->text())))
        showMessage(qs(TextRadantal));
}

// Reads the choices, builds the rows and shows the count in both windows. The build runs inside
// this handler, so "Avbryt" and the running count are painted at once with repaint rather than
// left for the event loop.
void TReduceraF::KonstrueraknappClick()
{
    KnAvbryt->show();
    KnAvbryt->repaint();
    // "Avbryt" goes away however the run ends, a bound that is no number included.
    const HideOnExit hideAvbryt(KnAvbryt);

    SingleRowSettings settings;
    settings.vinnare = CBVinnare->isChecked();
    settings.abcd = CBABCD->isChecked();
    settings.villkor = CBVillkor->isChecked();
    settings.startnr = CBStartnr->isChecked();
    settings.chans = CBChans->isChecked();
    settings.ovrigt = CBovrigt->isChecked();
    // The ticked button's number is the smallest row difference: with RBSkillnad[3] ticked,
    // radskillnad becomes 3.
    for (int k = 1; k <= 5; ++k)
        if (RBSkillnad[k]->isChecked())
            settings.radskillnad = k;
    settings.nytt = RBNytt->isChecked();
    // Without the "R-kod" window there is no choice to read, and the normal way of drawing is
    // used.
    settings.normal = Slump == nullptr || Slump->KnappNormal->isChecked();
    settings.utdelning = conditionSwitches().payout;

    SingleRowResult res;
    {
        // The guard covers the build alone. It is gone before a message is shown or the results
        // are written.
        BuildGuard guard;
        res = buildSingleRows(settings, stopPoll(), [this](int32_t v) {
            LRader->setText(QString::number(v));
            LRader->repaint();
        });
    }
    // These three outcomes end with a message, and the row counts and the main window keep what
    // they showed. Other outcomes go on with res.rows, even when it is 0.
    if (res.outcome == SingleRowOutcome::ZeroPercentLeg || res.outcome == SingleRowOutcome::CannotExtend ||
        res.outcome == SingleRowOutcome::NoCountAsked) {
        showMessage(qs(res.message));
        return;
    }
    const QString count = QString::number(res.rows);
    LRader->setText(count);
    // The asked count follows the built one: if 500 rows were asked for and 320 built, the field
    // ends at 320.
    Editradantal->setText(count);
    showSingleRowCount(res.rows);
    showBuiltSingleRows(res.rows);
    VisaReduceratProcent();
}

// Shared by this window and the one for "Beräkna enkelrader", so both end a run the same way. Zero
// rows counts as a dropped system.
void showBuiltSingleRows(int32_t V)
{
    if (!V65x)
        return;
    MainWindowControls& m = *V65x;
    if (V >= 1) {
        const QString count = QString::number(V);
        m.LabelRadantal->setText(count);
        m.LabelKup->setText(qs(TextEnkelrader));
        m.Prisavg->setText(QString());
        m.Pristot->setText(QString());
        m.Prisrader->setText(count);
        m.Prisrader->show();
    } else {
        // No row: no earlier system may stay on show.
        showSystemDropped();
    }
}

void TReduceraF::RadioButton1Click()
{
    // Ends the round that showStakeChoice starts: it sets the radio buttons, which run this
    // handler again, and by then the flag is already 0. The flag must therefore be changed before
    // showStakeChoice is called.
    if (Streck100Vald != 1)
        return;
    Streck100Vald = 0;
    showStakeChoice();
    VisaStreck();
}

// The mirror of RadioButton1Click, with the same need to change the flag first.
void TReduceraF::RadioButton2Click()
{
    if (Streck100Vald != 0)
        return;
    Streck100Vald = 1;
    showStakeChoice();
    VisaStreck100();
}

void TReduceraF::MinskaknClick()
{
    if (!RBSkillnad[1]->isChecked())
        showMessage(QStringLiteral(
            "Antalet kuponger kan inte bli färre än antalet rader om minsta radskillnaden är mer än 1."));
}

void VisaReduceratProcent()
{
    // The shares are computed before the window is looked for, so EnkelradProcent is brought up to
    // date even when ReduceraF is null. Swapping the two tests would lose that.
    if (!computeSingleRowShares() || !ReduceraF)
        return;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            ReduceraF->r[L][n]->setText(QString::number(EnkelradProcent[L][n]));
}

namespace {

// Writes the same texts into both windows, whichever of them exist. The leg sums are always
// written; when cellsWritten is false the cells keep their earlier text.
void showStakeTexts(const StakeTexts& t)
{
    for (int L = 1; L <= 7; ++L) {
        const QString sum = qs(t.sum[L]);
        if (ReduceraF)
            ReduceraF->ss[L]->setText(sum);
        if (Procent)
            Procent->ss[L]->setText(sum);
        if (!t.cellsWritten)
            continue;
        for (int n = 1; n <= 15; ++n) {
            // Imported from the stake page.
            const QString text = outsideText(t.cell[L][n]);
            if (ReduceraF)
                ReduceraF->s[L][n]->setText(text);
            if (Procent)
                Procent->s[L][n]->setText(text);
        }
    }
}

}  // namespace

void showStakeChoice()
{
    // Hidden radio buttons are not kept exclusive by their parent: each pair
    // is set in full. The handlers this runs find the flag already changed.
    const bool hundred = Streck100Vald == 1;
    if (ReduceraF) {
        ReduceraF->RadioButton1->setChecked(!hundred);
        ReduceraF->RadioButton2->setChecked(hundred);
    }
    if (Procent) {
        Procent->RadioButton1->setChecked(!hundred);
        Procent->RadioButton2->setChecked(hundred);
    }
}

void VisaStreck() { showStakeTexts(streckTexts()); }
void VisaStreck100() { showStakeTexts(streck100Texts()); }

void VisaProcentPerHastIReduceraF()
{
    if (!ReduceraF)
        return;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            ReduceraF->o[L][n]->setText(padded(ProcentPerHast[L][n]));
}

// The two windows are independent here: if ReduceraF is null the first call does nothing, and the
// stake window is still filled.
void VisaOreduceratProcent()
{
    VisaProcentPerHastIReduceraF();
    if (!Procent)
        return;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            Procent->o[L][n]->setText(padded(ProcentPerHast[L][n]));
}

void mainwindow::UtdelningsintervallClick()
{
    if (checkStakesExist() == 1) {
        // The box is ticked before the payout window is opened, and also when that window does not
        // exist. Without stakes it is left alone.
        V65x->CBUtdelning->setChecked(true);
        if (Infoutd)
            Infoutd->showModeless();
    } else {
        showMessage(QStringLiteral("Streckfördelningen saknas."));
    }
}

}  // namespace sitrel
