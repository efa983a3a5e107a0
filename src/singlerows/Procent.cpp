/*
 * Shows two grids of figures per leg and start number, the stakes to the left and the percentages
 * of the unreduced system to the right. Activating the window refreshes both from shared data; the
 * radio buttons choose which form of the stakes is shown, and the calculate button builds the
 * system when no valid percentages exist. Colours come from outside, through a mark display that
 * the window registers for as long as it lives. A second, smaller window explains the two forms of
 * stakes.
 */
#include "singlerows/Procent.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "conditions/SystemBuild.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/ReducU.h"
#include "singlerows/StakeDisplays.h"

namespace sitrel {

using namespace platform;

namespace {

constexpr int FirstRowTop = 62;  // the row of start number 1

// Rows are 15 apart: number 1 at 62, number 15 at 272. Row 16, at 287, falls just below the grid
// and places the sums.
int cellTop(int nr) { return FirstRowTop + 15 * (nr - 1); }
// Legs 1 to 6 stand at 40 to 175. Leg 7 is put at 700, outside the window's width of 530, so loops
// over seven legs can write its cells without their being seen.
int sLeft(int L) { return L == 7 ? 700 : 40 + 27 * (L - 1); }  // room for "60%"
int oLeft(int L) { return L == 7 ? 740 : 228 + 21 * (L - 1); }

QString padded(int32_t v) { return qs(paddedNumberText(v)); }

// Carries marks made elsewhere into the cells of both grids, which share one colour per horse. It
// holds a plain reference to the window and tests no cell pointer, so it may be registered only
// while the cells exist.
class ProcentMarkDisplay : public MarkDisplay {
public:
    explicit ProcentMarkDisplay(TProcent& w) : m_w(w) {}

    void startNumberPressed(int leg, int startNumber, int oldGroup, int pressedGroup) override
    {
        // Equal groups mean that the press took the mark away, so the cell turns white; otherwise
        // it gets the colour of the group pressed.
        if (leg >= 1 && leg <= 7 && startNumber >= 1 && startNumber <= 15)
            paint(leg, startNumber, pressedGroup != oldGroup ? groupColor(pressedGroup) : clWhite);
    }
    void clearStakeControls() override { paintAllWhite(); }
    void paintGridFromRank(int firstLeg, int lastLeg) override
    {
        // The legs are cut to 1..7, so a call for 0 to 9 paints all seven. Only marked cells are
        // painted: one whose mark has gone keeps its colour until something paints it white.
        // Groups are taken upwards, so a horse marked in several ends with the colour of the
        // highest.
        for (int L = std::max(firstLeg, 1); L <= std::min(lastLeg, 7); ++L)
            for (int g = 1; g <= 4; ++g)
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L].rad[g][n] == 1)
                        paint(L, n, groupColor(g));
    }
    void resetStakeWindow() override
    {
        // Only the right grid's figures go back to zero; the stakes in the left grid keep their
        // texts.
        paintAllWhite();
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                m_w.o[L][n]->setText(QStringLiteral("   0"));
    }

private:
    void paint(int L, int n, const QColor& c)
    {
        m_w.s[L][n]->setColor(c);
        m_w.o[L][n]->setColor(c);
    }
    void paintAllWhite()
    {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                paint(L, n, clWhite);
    }

    TProcent& m_w;
};

}  // namespace

TProcent::TProcent() : Form(QStringLiteral("TProcent"), 530, 330)
{
    setWindowTitle(QStringLiteral("Streckfördelning"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    const ControlFactory small = f.withSize(11);

    // Maroon behind each grid shows as lines between its cells.
    f.fill(QStringLiteral("Shape1"), 38, FirstRowTop - 2, 27 * 6 + 1, 15 * 15 + 1, clMaroon);
    f.fill(QStringLiteral("Shape2"), 226, FirstRowTop - 2, 21 * 6 + 1, 15 * 15 + 1, clMaroon);

    RadioButton1 = f.radioButton(QStringLiteral("RadioButton1"), 20, 6, 64, 17, QStringLiteral("Streck"));
    RadioButton2 = f.radioButton(QStringLiteral("RadioButton2"), 86, 6, 90, 17, QStringLiteral("Streck -100"));
    RadioButton1->setChecked(true);
    f.label(QStringLiteral("Label1"), 214, 6, 160, 16, QStringLiteral("Oreducerat system [%]"));
    const int gridLeft[2] = {40, 228};
    const int gridStep[2] = {27, 21};
    for (int k = 0; k < 2; ++k) {
        f.label(QStringLiteral("LAvdelning%1").arg(k + 1), gridLeft[k], 28, 120, 14, QStringLiteral("Avdelning"));
        for (int L = 1; L <= 6; ++L)
            small.label(QStringLiteral("LAvd%1_%2").arg(k + 1).arg(L), gridLeft[k] + gridStep[k] * (L - 1), 43,
                        gridStep[k] - 1, 14, QString::number(L), ControlFactory::Centre);
        for (int nr = 1; nr <= 15; ++nr)
            small.label(QStringLiteral("LNr%1_%2").arg(k + 1).arg(nr), gridLeft[k] - 22, cellTop(nr), 18, 14,
                        QString::number(nr), ControlFactory::AlignedRight);
    }
    small.label(QStringLiteral("LSumma"), 14, cellTop(16) + 2, 24, 14, QStringLiteral("S:a"));

    for (int L = 1; L <= 7; ++L) {
        for (int nr = 1; nr <= 15; ++nr) {
            const QString id = QStringLiteral("%1%2").arg(L).arg(nr);
            // Cells of 26 by 14 in steps of 27 by 15 leave the gap of one pixel where the maroon
            // shows; the right grid does the same with 20 in steps of 21.
            s[L][nr] = small.box(QStringLiteral("s") + id, sLeft(L), cellTop(nr), 26, 14, QStringLiteral("0"), clWhite,
                                 clBlack);
            o[L][nr] = small.box(QStringLiteral("o") + id, oLeft(L), cellTop(nr), 20, 14, QStringLiteral("   0"),
                                 clWhite, clBlack);
        }
        ss[L] = small.box(QStringLiteral("ss%1").arg(L), sLeft(L), cellTop(16) + 2, 26, 14, QStringLiteral("253"),
                          clWindowColor, clBlack);
    }
    for (int n = 1; n <= 6; ++n) {
        // The covers are made after the cells and so lie in front of them. From 62 they reach down
        // 225 to 287, which leaves the sums at 289 in sight.
        Lock[n][1] = f.fill(QStringLiteral("Lock%11").arg(n), sLeft(n), FirstRowTop, 26, 15 * 15, clWindowColor);
        Lock[n][2] = f.fill(QStringLiteral("Lock%12").arg(n), oLeft(n), FirstRowTop, 20, 15 * 15, clWindowColor);
        Lock[n][1]->hide();
        Lock[n][2]->hide();
    }

    GroupBox* aktiva =
        new GroupBox(this, QStringLiteral("GroupBox3"), 374, 20, 146, 150, QStringLiteral("Aktiva begränsningar"));
    aktiva->setFont(f.font());
    const ControlFactory af = f.on(aktiva);
    CBVinnare = af.checkBox(QStringLiteral("CBVinnare"), 10, 20, 120, 17, QStringLiteral("Vinnare"));
    CBVillkor = af.checkBox(QStringLiteral("CBVillkor"), 10, 41, 120, 17, QStringLiteral("Villkor"));
    CBovrigt = af.checkBox(QStringLiteral("CBovrigt"), 10, 62, 120, 17, QStringLiteral("Övrigt"));
    CBABCD = af.checkBox(QStringLiteral("CBABCD"), 10, 83, 120, 17, QStringLiteral("ABCD-listan"));
    CBStartnr = af.checkBox(QStringLiteral("CBStartnr"), 10, 104, 120, 17, QStringLiteral("Startnummer"));
    CBChans = af.checkBox(QStringLiteral("CBChans"), 10, 125, 120, 17, QStringLiteral("Poängvillkor"));
    // These three are ticked once, here; the other three get their state in FormActivate.
    for (CheckBox* c : {CBVinnare, CBVillkor, CBABCD})
        c->setChecked(true);

    GroupBox* visa = new GroupBox(this, QStringLiteral("GroupBox5"), 374, 178, 146, 54, QStringLiteral("Visa avd"));
    visa->setFont(f.font());
    const ControlFactory vf = small.on(visa);
    for (int n = 1; n <= 6; ++n) {
        const int x = 10 + 22 * (n - 1);
        vf.label(QStringLiteral("LVisa%1").arg(n), x, 16, 14, 13, QString::number(n), ControlFactory::Centre);
        Shape* toggle = vf.shape(QStringLiteral("Visa%1").arg(n), x, 31, 14, 14);
        toggle->setKind(Shape::Kind::Ellipse);
        toggle->setBrushColor(clLime);
        Visa[n] = toggle;
        connectGuarded(toggle, &Shape::pressed, this, [this, n](Qt::MouseButton) { VisaMouseDown(n); });
    }

    Button3 = f.button(QStringLiteral("Button3"), 374, 244, 70, 25, QStringLiteral("Beräkna"));
    Button2 = f.button(QStringLiteral("Button2"), 450, 244, 70, 25, QStringLiteral("Info"));
    Button1 = f.button(QStringLiteral("Button1"), 450, 290, 70, 25, QStringLiteral("Stäng"));

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [] {
        if (InfoStreck)
            InfoStreck->showModeless();
    });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // One switch toggles both buttons, one off and one on, and only the one going on may act.
    // RadioButton1 was checked before this connection, so building the window does not run its
    // handler.
    connectGuarded(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    connectGuarded(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });

    onActivate = [this] { FormActivate(); };
    // Made and registered last, since a mark may be painted from then on and needs all cells in
    // place.
    m_display = std::make_unique<ProcentMarkDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// Runs before the members are destroyed, so the display is still there to be unregistered and no
// mark reaches it afterwards.
TProcent::~TProcent() { unregisterMarkDisplay(m_display.get()); }

void TProcent::FormActivate()
{
    checkStakesExist();
    if (Streck100Vald == 0)
        VisaStreck();
    else
        VisaStreck100();
    if (V65x) {
        const ConditionSwitches switches = conditionSwitches();
        CBStartnr->setChecked(switches.startNumbers);
        CBChans->setChecked(switches.points);
        CBovrigt->setChecked(switches.otherRules);
    }
    // Without valid percentages all seven legs show zero, so figures of a dropped system do not
    // linger. With them, only legs 1 to 6 are written, the ones inside the window.
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            if (ProcentPerHastGiltig == 0)
                o[L][n]->setText(QStringLiteral("   0"));
            else if (L <= 6)
                o[L][n]->setText(padded(ProcentPerHast[L][n]));
}

void TProcent::Button3Click()
{
    if (RaderInomRamen <= 0) {
        showMessage(QStringLiteral("Markera först minst en häst i varje avdelning."));
        return;
    }
    // Valid percentages are shown again without a new build. A change of a payout bound sets the
    // flag to 0, so the next press after it builds anew.
    if (ProcentPerHastGiltig == 0)
        BeraknaSystem();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            o[L][n]->setText(padded(ProcentPerHast[L][n]));
}

void TProcent::RadioButton1Click()
{
    // A toggle that only brings the button in line with the choice already in force ends here,
    // without drawing again.
    if (Streck100Vald == 0)
        return;
    // Set before the two calls, as neither is passed the choice.
    Streck100Vald = 0;
    showStakeChoice();
    VisaStreck();
}

void TProcent::RadioButton2Click()
{
    if (Streck100Vald == 1)
        return;
    Streck100Vald = 1;
    showStakeChoice();
    VisaStreck100();
}

void TProcent::VisaMouseDown(int n)
{
    // The state is kept on the toggle itself as a dynamic property. Before the first press it is
    // unset and reads as false, so that press covers the leg in both grids and turns the toggle
    // red; the next uncovers it. The cells beneath go on being updated meanwhile.
    const bool cover = Visa[n]->property("covered").toBool() == false;
    Visa[n]->setBrushColor(cover ? clRed : clLime);
    Visa[n]->setProperty("covered", cover);
    Lock[n][1]->setVisible(cover);
    Lock[n][2]->setVisible(cover);
}

// The explanation opened by the info button of TProcent, through the shared pointer InfoStreck. It
// is fixed text and follows neither the stakes nor the choice made there.
TInfoStreck::TInfoStreck() : Form(QStringLiteral("TInfoStreck"), 380, 250)
{
    setWindowTitle(QStringLiteral("Streck och Streck-100"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Memo1 = f.memo(QStringLiteral("Memo1"), 12, 12, 356, 190);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setWordWrap(true);
    Memo1->setLines({
        QStringLiteral("Streck är streckfördelningen så som ATG redovisar den. Den räknas på "
                       "kuponger och inte på rader."),
        QString(),
        QStringLiteral("Det som betyder något är hur alla inlämnade rader fördelar sig på hästarna. "
                       "Med den fördelningen kan man uppskatta utdelningen när den rätta raden är känd."),
        QString(),
        QStringLiteral("Streck-100 är den uppskattade streckfördelningen över alla inlämnade rader: "
                       "strecken i varje avdelning omräknade så att de blir 100 tillsammans."),
    });
    Button1 = f.button(QStringLiteral("Button1"), 290, 214, 78, 25, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
