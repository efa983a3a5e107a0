/*
 * Builds the window where point conditions are edited one at a time, and moves values between its
 * controls and the shared arrays indexed by the condition number in PoangVillkorAktuellt. The
 * display methods copy the arrays into the controls, and the change handlers write control values
 * back, so a fill made by code is stored the same way as typing. PoangVillkorByts is 1 while
 * scrolling switches condition, which keeps the refresh from counting as an edit. A real edit
 * drops the built system once, until SystemKasserat is cleared again. FormCreate picks the first
 * condition, and FormActivate refreshes the display.
 */
#include "conditions/CVillkor.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/system/Shell.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Info.h"
#include "core/MainWindowControls.h"
#include "core/MainWindowDisplay.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "conditions/Ordn.h"
#include "conditions/PoangFil.h"
#include "conditions/SystemBuild.h"

#include <QLocale>

#include <algorithm>
#include <exception>

namespace sitrel {

using namespace platform;

namespace {

const QString FormFont = QStringLiteral("MS Sans Serif");
// The numbers of zeros a product bound can carry, in radio order: index 2 stands for 6 zeros.
// valjNollor searches this table and the constructor names and connects the radios from it, so
// Hnollor and Lnollor must keep the same order and length.
constexpr int Nollor[5] = {0, 3, 6, 9, 12};
// More than a caption: the bound handlers compare the stored comment with this text to decide
// whether the payout label is updated. It is plain ASCII and 12 characters long, so it comes
// through toSystemText unchanged and still matches.
const QString Streck100 = QStringLiteral("Streck - 100");

// Hands back the panel it was given, so that creating and colouring fit in one expression. The
// pointer is used at once and must not be null.
Panel* conditionPanel(Panel* p)
{
    p->setColor(clConditionWindow);
    return p;
}

// A whole number as the product edits take it: the integer rule, after any
// white space in front and one line end behind.
std::optional<int32_t> heltalText(const QString& text)
{
    // With a space, a tab and then 42 and a line end, i stops at 2, the erase leaves 42 and the
    // line end, and the last step leaves 42. Only one line end is taken off; whatever else follows
    // the digits is left for parseInteger to judge.
    std::string t = toStd(text);
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r')))
        ++i;
    t.erase(0, i);
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    if (const auto v = parseInteger(t))
        return static_cast<int32_t>(*v);
    return std::nullopt;
}

// The number of the point condition the window shows and edits (1..MaxVillkor).
int shownCondition() { return PoangVillkorAktuellt; }

}  // namespace

// Creates the controls and their starting values only. No condition is read here; the stored
// values first reach the controls through FormActivate.
TChansvillkor::TChansvillkor() : Form(QStringLiteral("TChansvillkor"), 626, 489)
{
    setWindowTitle(QStringLiteral("Poängvillkor"));
    setPosition(Position::MainFormCenter);
    setFormColor(clConditionWindow);
    setFont(pixelFont(FormFont, 11));
    const ControlFactory f(this, FormFont, 11);

    // Decorations first, so that the controls lie above them: the maroon
    // field behind the grid shows between the point fields as lines.
    Shape1 = f.fill(QStringLiteral("Shape1"), 42, 93, 272, 350, clMaroon);
    // Set 2 pixels inside Shape1 on each side (42 to 44 on the left, 314 to 312 on the right), so
    // the maroon fill shows as a frame.
    f.box(QStringLiteral("LabelGrund"), 44, 95, 268, 346, QString(), clConditionWindow, clBlack);
    for (int i = 0; i < 4; ++i)
        f.fill(QStringLiteral("ShapeLinje%1").arg(i + 1), 115 + 41 * i, 94, 2, 327, clMaroon);

    Button12 = f.button(QStringLiteral("Button12"), 5, 5, 43, 25, QStringLiteral("Info"));
    Nollaradvlk = f.button(QStringLiteral("Nollaradvlk"), 81, 25, 20, 20, QStringLiteral("0"));
    Nollaradvlk->setToolTip(QStringLiteral("Nolla alla villkor"));
    Nollaradvlk->setToolTipDuration(0);  // the window's hints are off
    LVnr = f.label(QStringLiteral("LVnr"), 103, 27, 158, 16, QStringLiteral("Villkor nr 1"), Qt::AlignLeft,
                   ControlFactory::Bold);
    Laktiva = f.label(QStringLiteral("Laktiva"), 291, 28, 90, 16, QStringLiteral("aktiva: 0 st"));
    ScrollBar1 = f.scrollBar(QStringLiteral("ScrollBar1"), 79, 47, 199, 16, 1, MaxVillkor, 1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);

    // Entry 0 is padding, so that the leg number indexes the table directly. The heading for leg 6
    // is made separately below because it is hidden.
    const int legLeft[6] = {0, 94, 134, 174, 216, 257};
    for (int Lg = 1; Lg <= 5; ++Lg)
        LegRubrik[Lg] = f.label(QStringLiteral("Label%1").arg(19 + Lg), legLeft[Lg], 76, 12, 16, QString::number(Lg),
                                Qt::AlignCenter, ControlFactory::Bold);
    LegRubrik[6] =
        f.label(QStringLiteral("Label25"), 600, 76, 12, 16, QStringLiteral("6"), Qt::AlignCenter, ControlFactory::Bold);
    LegRubrik[6]->hide();

    for (int n = 1; n <= 15; ++n) {
        NrVanster[n] = f.label(QStringLiteral("Label%1").arg(73 + n), 49, 97 + 22 * (n - 1), 22, 16, QString::number(n),
                               Qt::AlignCenter, ControlFactory::Bold);
        NrHoger[n] = f.label(QStringLiteral("Label%1").arg(88 + n), 286, 97 + 22 * (n - 1), 22, 16, QString::number(n),
                             Qt::AlignCenter, ControlFactory::Bold);
    }

    // Left edge of each leg's column, with index 0 unused. Fields are 40 wide and 41 apart, which
    // leaves one maroon pixel between columns: leg 1 covers 76 to 115 and leg 2 starts at 117. Leg
    // 6 is hidden and leg 7 lies at 786, beyond the 626 width of the form, yet both have real
    // fields, because the display loops run over legs 1 to 7 without testing for gaps.
    const int faltLeft[8] = {0, 76, 117, 158, 199, 240, 587, 786};
    for (int n = 1; n <= 15; ++n) {
        for (int Lg = 1; Lg <= 7; ++Lg) {
            const int x = (Lg == 3 && n == 1) ? 157 : faltLeft[Lg];
            SpinEdit* falt = f.spinEdit(QStringLiteral("vch%1%2").arg(Lg).arg(n), x, 94 + 22 * (n - 1), 40, 23, 0, 100,
                                        QStringLiteral("0"));
            falt->lineEdit()->setAlignment(Qt::AlignRight);
            if (Lg == 6)
                falt->hide();
            vch[Lg][n] = falt;
            // Lg and n are captured by value: the loop variables are gone when the signal arrives,
            // and each field must remember its own leg and number.
            platform::connectGuarded(falt, &SpinEdit::changed, this, [this, Lg, n] { vchChange(Lg, n); });
        }
    }

    Label48 = f.label(QStringLiteral("Label48"), 44, 426, 30, 16, QStringLiteral("S:a"), Qt::AlignCenter,
                      ControlFactory::Bold);
    Label1 = f.label(QStringLiteral("Label1"), 282, 426, 30, 16, QStringLiteral("S:a"), Qt::AlignCenter,
                     ControlFactory::Bold);
    for (int Lg = 1; Lg <= 7; ++Lg) {
        LabelS[Lg] = f.label(QStringLiteral("LabelS%1").arg(Lg), faltLeft[Lg], 426, 40, 16, QStringLiteral("0"),
                             Qt::AlignRight | Qt::AlignVCenter, ControlFactory::Bold);
        if (Lg == 6)
            LabelS[Lg]->hide();
    }

    // The legend takes its colours from groupColor(1) to groupColor(4), the same call faltFarg
    // uses for the fields, so letters and fields agree.
    const QString bokstav[4] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    Label* legend[4];
    const char* legendNamn[4] = {"Label178", "Label179", "Label183", "Label184"};
    for (int g = 0; g < 4; ++g) {
        legend[g] = f.label(qs(legendNamn[g]), 43 + 12 * g, 450, 11, 14, bokstav[g], Qt::AlignCenter);
        legend[g]->setColor(groupColor(g + 1));
    }
    Label178 = legend[0];
    Label179 = legend[1];
    Label183 = legend[2];
    Label184 = legend[3];

    Button1 = f.button(QStringLiteral("Button1"), 91, 447, 46, 20, QStringLiteral("Radera"));
    Button8 = f.button(QStringLiteral("Button8"), 139, 447, 47, 20, QStringLiteral("Kopiera"));
    Button9 = f.button(QStringLiteral("Button9"), 188, 447, 53, 20, QStringLiteral("Klistra in"));
    KnappAngra = f.button(QStringLiteral("KnappAngra"), 243, 447, 38, 20, QStringLiteral("Ångra"));
    KnappAngra->setEnabled(false);
    KnappS100 = f.button(QStringLiteral("KnappS100"), 283, 447, 30, 20, QStringLiteral("100"));

    // ---- the row product ----
    Panel2 = conditionPanel(f.panel(QStringLiteral("Panel2"), 359, 91, 222, 107));
    Label45 = f.on(Panel2).label(QStringLiteral("Label45"), 14, 8, 80, 16, QStringLiteral("Radprodukt"), Qt::AlignLeft,
                                 ControlFactory::Bold);
    CBProduktaktiv = f.on(Panel2).checkBox(QStringLiteral("CBProduktaktiv"), 161, 8, 15, 16);
    Label47 = f.on(Panel2).label(QStringLiteral("Label47"), 178, 8, 30, 16, QStringLiteral("aktiv"));
    Label37 = f.on(Panel2).label(QStringLiteral("Label37"), 14, 25, 22, 14, QStringLiteral("Avd"));
    const int slotLeft[8] = {0, 39, 51, 65, 79, 92, 106, 120};
    // Seven places for leg numbers with six dots between them. VisaPoangvillkorSummor later
    // rewrites the numbers and hides the places not needed.
    for (int j = 1; j <= 7; ++j) {
        L[j] = f.on(Panel2).label(QStringLiteral("L%1").arg(j), slotLeft[j], 25, 9, 14, QString::number(j),
                                  Qt::AlignCenter);
        if (j <= 6) {
            Lp[j] = f.on(Panel2).label(QStringLiteral("L%1p").arg(j), slotLeft[j] + 9, 25, 4, 14, QStringLiteral("."),
                                       Qt::AlignCenter);
        }
    }
    Label36 = f.on(Panel2).label(QStringLiteral("Label36"), 10, 55, 36, 16, QStringLiteral("Högst"));
    Editmax = f.on(Panel2).numberEdit(QStringLiteral("Editmax"), 48, 52, 36, 22, 5, QStringLiteral("100"));
    const char* rubrikNamn[5] = {"Label38", "Label39", "Label40", "Label41", "Label43"};
    for (int i = 0; i < 5; ++i)
        f.on(Panel2).label(qs(rubrikNamn[i]), 87 + 14 * i, 40, 14, 12, QString::number(Nollor[i]), Qt::AlignCenter);
    Label19 = f.on(Panel2).label(QStringLiteral("Label19"), 162, 40, 40, 12, QStringLiteral("nollor"));
    // The upper and lower radios sit on separate panels because Qt makes radio buttons exclusive
    // among those with the same parent. On one shared panel, choosing zeros for one bound would
    // clear the choice for the other.
    Panel3 = conditionPanel(f.on(Panel2).panel(QStringLiteral("Panel3"), 86, 52, 72, 22));
    Label17 = f.on(Panel2).label(QStringLiteral("Label17"), 10, 79, 36, 16, QStringLiteral("Lägst"));
    Editmin = f.on(Panel2).numberEdit(QStringLiteral("Editmin"), 48, 76, 36, 22, 5, QStringLiteral("1"));
    Panel4 = conditionPanel(f.on(Panel2).panel(QStringLiteral("Panel4"), 86, 76, 72, 22));
    for (int i = 0; i < 5; ++i) {
        Hnollor[i] = f.on(Panel3).radioButton(QStringLiteral("Hnollor%1").arg(Nollor[i]), 2 + 14 * i, 3, 14, 16);
        Lnollor[i] = f.on(Panel4).radioButton(QStringLiteral("Lnollor%1").arg(Nollor[i]), 2 + 14 * i, 3, 14, 16);
    }
    // The design's selection, before the handlers are connected.
    Hnollor[4]->setChecked(true);
    // Together with the starting texts, index 4 gives 100 followed by 12 zeros, which is 1e14, and
    // index 0 gives a plain 1. The same 1e14 is the upper product bound that the reset handlers
    // store.
    Lnollor[0]->setChecked(true);
    for (int i = 0; i < 5; ++i) {
        const int z = Nollor[i];
        // A change of choice makes two radios report toggled, the old one going off and the new
        // one going on. Only the one going on is acted on, so the choice is stored once.
        platform::connectGuarded(Hnollor[i], &QRadioButton::toggled, this, [this, z](bool on) {
            if (on)
                HnollorClick(z);
        });
        platform::connectGuarded(Lnollor[i], &QRadioButton::toggled, this, [this, z](bool on) {
            if (on)
                LnollorClick(z);
        });
    }
    // Two labels share nearly the same place and one of them is visible at a time: Krav when the
    // stored flag is 1, Ta bort otherwise. VisaPoangvillkor and Button11Click must switch both
    // together.
    ProduktstatusK = f.on(Panel2).label(QStringLiteral("ProduktstatusK"), 163, 59, 40, 16, QStringLiteral("Krav"));
    ProduktstatusK->setToolTip(QStringLiteral("Alla rader ska vara inom intervallet"));
    ProduktstatusT = f.on(Panel2).label(QStringLiteral("ProduktstatusT"), 166, 59, 45, 16, QStringLiteral("Ta bort"));
    ProduktstatusT->setToolTip(QStringLiteral("Tar bort raderna inom intervallet"));
    ProduktstatusT->hide();
    Button11 = f.on(Panel2).button(QStringLiteral("Button11"), 167, 76, 45, 22, QStringLiteral("Växla"));

    // ---- the row sum ----
    Panel1 = conditionPanel(f.panel(QStringLiteral("Panel1"), 359, 212, 222, 108));
    Label44 = f.on(Panel1).label(QStringLiteral("Label44"), 14, 8, 80, 16, QStringLiteral("Radsumma"), Qt::AlignLeft,
                                 ControlFactory::Bold);
    CBSummaaktiv = f.on(Panel1).checkBox(QStringLiteral("CBSummaaktiv"), 161, 8, 15, 16);
    Label46 = f.on(Panel1).label(QStringLiteral("Label46"), 178, 8, 30, 16, QStringLiteral("aktiv"));
    Label14 = f.on(Panel1).label(QStringLiteral("Label14"), 14, 25, 120, 14, QStringLiteral("Avd 1+2+3+4+5"));
    Label12 = f.on(Panel1).label(QStringLiteral("Label12"), 22, 44, 45, 14, QStringLiteral("Lägst"));
    SEMin = f.on(Panel1).spinEdit(QStringLiteral("SEMin"), 22, 60, 45, 24, 0, 700, QStringLiteral("0"));
    Label42 = f.on(Panel1).label(QStringLiteral("Label42"), 71, 64, 12, 16, QStringLiteral("-"), Qt::AlignCenter,
                                 ControlFactory::Bold);
    Label13 = f.on(Panel1).label(QStringLiteral("Label13"), 86, 44, 45, 14, QStringLiteral("Högst"));
    SEMax = f.on(Panel1).spinEdit(QStringLiteral("SEMax"), 86, 60, 45, 24, 0, 500, QStringLiteral("500"));
    SummastatusK = f.on(Panel1).label(QStringLiteral("SummastatusK"), 166, 59, 40, 16, QStringLiteral("Krav"));
    SummastatusK->setToolTip(QStringLiteral("Alla rader ska vara inom intervallet"));
    SummastatusT = f.on(Panel1).label(QStringLiteral("SummastatusT"), 166, 59, 45, 16, QStringLiteral("Ta bort"));
    SummastatusT->setToolTip(QStringLiteral("Tar bort raderna inom intervallet"));
    SummastatusT->hide();
    Button10 = f.on(Panel1).button(QStringLiteral("Button10"), 167, 76, 45, 22, QStringLiteral("Växla"));
    Label10 = f.on(Panel1).label(QStringLiteral("Label10"), 14, 88, 28, 16, QStringLiteral("Min:"));
    Legstaverde = f.on(Panel1).label(QStringLiteral("Legstaverde"), 42, 88, 30, 16, QStringLiteral("0"));
    Label15 = f.on(Panel1).label(QStringLiteral("Label15"), 86, 88, 28, 16, QStringLiteral("Max:"));
    Hogstaverde = f.on(Panel1).label(QStringLiteral("Hogstaverde"), 114, 88, 30, 16, QStringLiteral("0"));

    Label11 = f.label(QStringLiteral("Label11"), 361, 331, 80, 16, QStringLiteral("Kommentar"));
    Edit1 = f.edit(QStringLiteral("Edit1"), 359, 349, 222, 23);
    Button6 = f.button(QStringLiteral("Button6"), 360, 394, 95, 23, QStringLiteral("Spara villkoret"));
    Button7 = f.button(QStringLiteral("Button7"), 457, 394, 124, 23, QStringLiteral("Läs in sparat villkor"));
    Button15 = f.button(QStringLiteral("Button15"), 359, 418, 46, 25, QStringLiteral("Rank"));
    Button17 = f.button(QStringLiteral("Button17"), 407, 418, 30, 25, QStringLiteral("Nr"));
    Button3 = f.button(QStringLiteral("Button3"), 439, 418, 80, 25, QStringLiteral("Antal rader"));
    Button2 = f.button(QStringLiteral("Button2"), 518, 418, 63, 25, QStringLiteral("Tillbaka"));
    Button5 = f.button(QStringLiteral("Button5"), 359, 442, 126, 25, QStringLiteral("Insatsfördelningen"));
    Button16 = f.button(QStringLiteral("Button16"), 510, 22, 80, 22, QStringLiteral("Streck - 100"));
    Button16->hide();
    Button4 = f.button(QStringLiteral("Button4"), 640, 22, 170, 22, QStringLiteral("Hämta streckfördeln. från ATG"));
    Button4->hide();
    Button18 = f.button(QStringLiteral("Button18"), 640, 50, 80, 22, QStringLiteral("Utdelning"));
    Button18->hide();
    // This button and the next lie below the form's height of 489, so they are outside the area
    // the window opens with.
    Button14 = f.button(QStringLiteral("Button14"), 359, 676, 75, 25, QStringLiteral("Ordning"));
    KnappProdukt = f.button(QStringLiteral("KnappProdukt"), 440, 678, 120, 25, QStringLiteral("Begränsa produkten"));
    Labellegstakr = f.label(QStringLiteral("Labellegstakr"), 520, 678, 160, 16, QString());
    Labellegstakr->hide();

    SaveDialog1.filter = QStringLiteral("Streck/chans/poäng (*.str)|*.str");
    OpenDialog1.filter = QStringLiteral("Streck/chans/poäng (*.str)|*.str");

    // These handlers are connected last because they write to the shared arrays and reach controls
    // all over the form. Connected earlier, giving a control its starting value could overwrite a
    // condition or touch a control not yet created.
    platform::connectGuarded(ScrollBar1, &ScrollBar::changed, this, [this] { ScrollBar1Change(); });
    platform::connectGuarded(SEMax, &SpinEdit::changed, this, [this] { SEMaxChange(); });
    platform::connectGuarded(SEMin, &SpinEdit::changed, this, [this] { SEMinChange(); });
    platform::connectGuarded(Editmax, &Edit::changed, this, [this] { EditmaxChange(); });
    platform::connectGuarded(Editmin, &Edit::changed, this, [this] { EditminChange(); });
    platform::connectGuarded(CBSummaaktiv, &QCheckBox::toggled, this, [this] { CBSummaaktivClick(); });
    platform::connectGuarded(CBProduktaktiv, &QCheckBox::toggled, this, [this] { CBProduktaktivClick(); });
    platform::connectGuarded(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    platform::connectGuarded(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    platform::connectGuarded(Edit1, &Edit::changed, this, [this] { Edit1Change(); });
    platform::connectGuarded(Nollaradvlk, &QPushButton::clicked, this, [this] { NollaradvlkClick(); });
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    platform::connectGuarded(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    platform::connectGuarded(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    platform::connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    platform::connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    platform::connectGuarded(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    platform::connectGuarded(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    platform::connectGuarded(Button18, &QPushButton::clicked, this, [this] { Button18Click(); });
    platform::connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    platform::connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    platform::connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    platform::connectGuarded(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
    platform::connectGuarded(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
    platform::connectGuarded(KnappS100, &QPushButton::clicked, this, [this] { KnappS100Click(); });
    platform::connectGuarded(KnappAngra, &QPushButton::clicked, this, [this] { KnappAngraClick(); });
    platform::connectGuarded(Button16, &QPushButton::clicked, this, [this] { Button16Click(); });
    platform::connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // "Begränsa produkten" does nothing.

    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

void TChansvillkor::FormCreate()
{
    // The number is set before the scroll bar, so that a change signal from the bar already finds
    // a valid condition. Conditions are counted from 1.
    PoangVillkorAktuellt = 1;
    ScrollBar1->setPosition(1);
    if (screenSize().width() < 800)
        setScrollBarsVisible(true, true);
}

// ---------------------------------------------------------------------------
// Display procedures

void TChansvillkor::VisaPoangvillkorRubrik()
{
    LVnr->setText(QStringLiteral("Villkor nr ") + QString::number(PoangVillkorAktuellt));
    Laktiva->setText(QStringLiteral("aktiva: ") + QString::number(PoangVillkorAktivAntal) + QStringLiteral(" st"));
    // The count of active conditions is also shown in the main window, so each change of the count
    // has to be followed by this method. The test lets it run before that window exists.
    if (V65x)
        V65x->Lvchvlk->setText(QString::number(PoangVillkorAktivAntal));
}

// Selects the radio whose number of zeros equals nollor. For 6 the search stops at index 2; for 4
// it finds none and the second loop clears all five.
void TChansvillkor::valjNollor(RadioButton* const radios[5], int nollor)
{
    for (int i = 0; i < 5; ++i) {
        if (Nollor[i] == nollor) {
            radios[i]->setChecked(true);
            return;
        }
    }
    // A value the editor does not offer selects no radio.
    for (int i = 0; i < 5; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked by code, so
        // exclusivity is lifted for the moment of clearing. The toggled signals this gives are all
        // for off, which the handlers ignore, so the stored number of zeros is kept.
        radios[i]->setAutoExclusive(false);
        radios[i]->setChecked(false);
        radios[i]->setAutoExclusive(true);
    }
}

// Setting a control can run its change handler while this method is still working. That is
// harmless as long as the arrays already hold the new values: a handler then writes back what was
// just read. Callers must therefore change PoangVillkorAktuellt or the arrays first and call this
// afterwards.
void TChansvillkor::VisaPoangvillkor()
{
    const int k = shownCondition();
    SEMax->setValue(PoangVillkorSummaHogst[k]);
    SEMin->setValue(PoangVillkorSummaLagst[k]);
    Editmax->setText(QString::number(PoangVillkorProduktHogstTal[k]));
    valjNollor(Hnollor, PoangVillkorProduktHogstNollor[k]);
    Editmin->setText(QString::number(PoangVillkorProduktLagstTal[k]));
    valjNollor(Lnollor, PoangVillkorProduktLagstNollor[k]);
    CBSummaaktiv->setChecked(PoangVillkorSummaAktiv[k] == 1);
    CBProduktaktiv->setChecked(PoangVillkorProduktAktiv[k] == 1);
    SummastatusK->setVisible(PoangVillkorSummaKrav[k] == 1);
    SummastatusT->setVisible(PoangVillkorSummaKrav[k] != 1);
    ProduktstatusK->setVisible(PoangVillkorProduktKrav[k] == 1);
    ProduktstatusT->setVisible(PoangVillkorProduktKrav[k] != 1);
    Edit1->setText(qs(PoangVillkorKommentar[k]));
    for (int n = 1; n <= 15; ++n)
        for (int Lg = 1; Lg <= 7; ++Lg)
            vch[Lg][n]->setValue(PoangVillkorPoang[Lg][n][k]);
    visaLegSummor(1, 7);
}

// Totals the stored points, not the numbers in the fields. After a fill it must run when vchChange
// has stored the new points, or it would show the old totals.
void TChansvillkor::visaLegSummor(int fromLeg, int toLeg)
{
    for (int Lg = fromLeg; Lg <= toLeg; ++Lg) {
        int s = 0;
        for (int n = 1; n <= 15; ++n)
            s += PoangVillkorPoang[Lg][n][shownCondition()];
        LabelS[Lg]->setText(QString::number(s));
    }
}

// Colours one field from the group in Rank[leg][0][nr]. Group 0 blends into the window, groups 1
// to 4 give white for 0 points and the group colour for more, and any other value leaves the
// colour as it was. The points are passed in because vchChange calls this before it has stored
// them.
void TChansvillkor::faltFarg(int leg, int nr, int p)
{
    const int g = Rank[leg][0][nr];
    QColor farg;
    if (g == 0)
        farg = clConditionWindow;
    else if (g >= 1 && g <= 4)
        farg = p == 0 ? clWhite : groupColor(g);
    else
        return;
    // The colour goes on the line edit inside the spin box, which is the part that shows the
    // number.
    setControlColor(vch[leg][nr]->lineEdit(), farg);
}

void TChansvillkor::FargaRankPoangvillkor()
{
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            faltFarg(Lg, n, PoangVillkorPoang[Lg][n][shownCondition()]);
}

void TChansvillkor::VisaPoangvillkorSummor()
{
    // The range is calculated anew from the shown condition at each call, so the arrays must be up
    // to date before this runs.
    const PointSumRange r = pointSumRange(shownCondition());
    const int antal = r.productLegCount;
    Hogstaverde->setText(QString::number(r.highest));
    Legstaverde->setText(QString::number(r.lowest));
    for (int j = 1; j <= 7; ++j) {
        if (j <= antal) {
            L[j]->setText(QString::number(r.productLeg[j]));
            L[j]->show();
        } else {
            L[j]->hide();
        }
        // A dot follows a number only when another number comes after it. With three legs, numbers
        // 1 to 3 and dots 1 and 2 are visible.
        if (j <= 6)
            Lp[j]->setVisible(antal > j);
    }
}

// Called after each edit that makes the built system out of date. SystemKasserat works as a latch:
// the first edit resets the system's figures and sets it, and later edits pass through without
// repeating the work. FormActivate and Button3Click open the latch again.
void TChansvillkor::KasseraSystemetPoang()
{
    // All three tests matter: the system is not already dropped, the change is an edit and not a
    // scroll, and the main window exists to show the result.
    if (SystemKasserat == 0 && PoangVillkorByts == 0 && V65x) {
        showSystemDropped();
        V65x->LReducgrad->setText(QStringLiteral("0 %"));
        ProcentPerHastGiltig = 0;
        KupongsystemFinns = 0;
        EnkelraderFinns = 0;
        SystemSparat = 0;
    }
    // Outside the block above, so the latch is set even without a main window. While scrolling it
    // stays as it was; otherwise merely looking at another condition would use up the one drop.
    if (PoangVillkorByts == 0)
        SystemKasserat = 1;
}

// Callers first check that the comment equals Streck100 and that the bound's number is above 0.
// When productPayoutText gives no text, the label is left alone.
void TChansvillkor::VisaProduktUtdelning()
{
    // A bound of 0 or below would be a division by nothing or give a negative
    // payout: the label then keeps what it showed.
    if (const auto text = productPayoutText(shownCondition())) {
        Labellegstakr->setText(qs(*text));
        Labellegstakr->show();
    }
}

// ---------------------------------------------------------------------------
// Activation, scrolling, closing

void TChansvillkor::FormActivate()
{
    // Display only is not in progress here, so the handlers run as for an edit while the controls
    // are filled. SystemKasserat is cleared after the filling, so that the first change by the
    // user can drop the system again.
    PoangVillkorByts = 0;
    VisaPoangvillkorRubrik();
    VisaPoangvillkor();
    FargaRankPoangvillkor();
    SystemKasserat = 0;
    VisaPoangvillkorSummor();
    // Another part of the program can ask for a restart at condition 1 through this flag. If the
    // bar moves, ScrollBar1Change redraws the window for the new condition; the flag is then
    // cleared so that the request is served once.
    if (PoangVillkorBorjaOm == 1) {
        ScrollBar1->setPosition(1);
        PoangVillkorBorjaOm = 0;
    }
    // The scroll bar decides: the shown number is taken from it again, so the handlers store into
    // the condition the bar points at.
    PoangVillkorAktuellt = static_cast<uint8_t>(ScrollBar1->position());
}

void TChansvillkor::FormClose()
{
    // A field being edited is left first, so that it brings its value into range.
    QWidget* fokus = focusWidget();
    // Keyboard focus may rest on a child such as the line edit inside a spin box, so the search
    // climbs the parents until it meets a SpinEdit or this window. With no focused widget the loop
    // does not start.
    for (QWidget* w = fokus; w && w != this; w = w->parentWidget()) {
        if (auto* spin = qobject_cast<SpinEdit*>(w)) {
            const int v = spin->value();
            if (spin->checkValue(v) != v)
                spin->setValue(v);
            break;
        }
    }
    // Moving focus to the Tillbaka button takes it off the field that was being edited.
    Button2->setFocus(Qt::OtherFocusReason);
}

void TChansvillkor::Button2Click() { closeForm(); }

void TChansvillkor::ScrollBar1Change()
{
    // The undo copy does not record which condition it came from. Leaving the button enabled would
    // let it write the old points into the condition now scrolled to.
    KnappAngra->setEnabled(false);
    // The new number must be in place before the controls are refilled, because their handlers
    // store under PoangVillkorAktuellt. With the old number, the refill would copy the new
    // condition over the previous one. The cast to a byte requires that MaxVillkor is at most 255.
    PoangVillkorAktuellt = static_cast<uint8_t>(ScrollBar1->position());
    // Kept at 1 during the whole refill: the bound handlers then skip storing, and
    // KasseraSystemetPoang does nothing, so scrolling leaves the built system in place.
    PoangVillkorByts = 1;
    VisaPoangvillkorRubrik();
    VisaPoangvillkor();
    FargaRankPoangvillkor();
    VisaPoangvillkorSummor();
    PoangVillkorByts = 0;
}

// ---------------------------------------------------------------------------
// Control handlers

void TChansvillkor::vchChange(int leg, int nr)
{
    // Limits the value to 0 to 100 before it goes into a byte. This handler also runs during a
    // scroll; it then stores the value just shown under the number already switched to.
    const int v = std::clamp(vch[leg][nr]->value(), 0, 100);
    faltFarg(leg, nr, v);
    PoangVillkorPoang[leg][nr][shownCondition()] = static_cast<uint8_t>(v);
    KasseraSystemetPoang();
    // New points can change both the lowest and highest sum, so the figures are worked out again
    // after the store.
    VisaPoangvillkorSummor();
}

void TChansvillkor::SEMaxChange()
{
    // The sum figures are refreshed even while scrolling; only the store and the drop of the
    // system are skipped then.
    VisaPoangvillkorSummor();
    if (PoangVillkorByts == 1)
        return;
    PoangVillkorSummaHogst[shownCondition()] = std::clamp(SEMax->value(), 0, 500);
    KasseraSystemetPoang();
}

void TChansvillkor::SEMinChange()
{
    VisaPoangvillkorSummor();
    if (PoangVillkorByts == 1)
        return;
    PoangVillkorSummaLagst[shownCondition()] = std::clamp(SEMin->value(), 0, 500);
    KasseraSystemetPoang();
}

// Stores the number part of the upper product bound; the zeros are kept separately by
// HnollorClick. Text that is not a whole number is replaced by the last stored number, so the
// array never takes a half-typed value.
void TChansvillkor::EditmaxChange()
{
    if (PoangVillkorByts != 1) {
        if (const auto v = heltalText(Editmax->text())) {
            PoangVillkorProduktHogstTal[shownCondition()] = *v;
            KasseraSystemetPoang();
        } else {
            Editmax->setText(QString::number(PoangVillkorProduktHogstTal[shownCondition()]));
        }
    }
    // Outside the test for scrolling, so the payout label also follows when the bar moves to a
    // condition with the Streck100 comment. The stored comment is compared, not the text in Edit1,
    // which VisaPoangvillkor fills later.
    if (PoangVillkorKommentar[shownCondition()] == toStd(Streck100) &&
        PoangVillkorProduktHogstTal[shownCondition()] > 0)
        VisaProduktUtdelning();
}

void TChansvillkor::EditminChange()
{
    if (PoangVillkorByts != 1) {
        if (const auto v = heltalText(Editmin->text())) {
            PoangVillkorProduktLagstTal[shownCondition()] = *v;
            KasseraSystemetPoang();
        } else {
            Editmin->setText(QString::number(PoangVillkorProduktLagstTal[shownCondition()]));
        }
    }
    // The payout label concerns both bounds, so the lower one refreshes it under the same comment
    // test as EditmaxChange, but with its own number above 0.
    if (PoangVillkorKommentar[shownCondition()] == toStd(Streck100) &&
        PoangVillkorProduktLagstTal[shownCondition()] > 0)
        VisaProduktUtdelning();
}

void TChansvillkor::HnollorClick(int nollor)
{
    // During a scroll the radios are set from the array, so there is nothing to store.
    if (PoangVillkorByts == 1)
        return;
    KasseraSystemetPoang();
    PoangVillkorProduktHogstNollor[shownCondition()] = nollor;
    if (PoangVillkorKommentar[shownCondition()] == toStd(Streck100) &&
        PoangVillkorProduktHogstTal[shownCondition()] > 0)
        VisaProduktUtdelning();
}

void TChansvillkor::LnollorClick(int nollor)
{
    if (PoangVillkorByts == 1)
        return;
    KasseraSystemetPoang();
    PoangVillkorProduktLagstNollor[shownCondition()] = nollor;
    if (PoangVillkorKommentar[shownCondition()] == toStd(Streck100) &&
        PoangVillkorProduktLagstTal[shownCondition()] > 0)
        VisaProduktUtdelning();
}

void TChansvillkor::CBSummaaktivClick()
{
    PoangVillkorSummaAktiv[shownCondition()] = CBSummaaktiv->isChecked() ? 1 : 0;
    // The count is made anew and not adjusted by one, because a condition can have its sum and its
    // product active at once. Switching off one of them need not make the condition inactive. The
    // heading shows the count and so comes after.
    recountActivePointConditions();
    VisaPoangvillkorRubrik();
    KasseraSystemetPoang();
}

void TChansvillkor::CBProduktaktivClick()
{
    PoangVillkorProduktAktiv[shownCondition()] = CBProduktaktiv->isChecked() ? 1 : 0;
    // Same order as for the sum: store the flag, recount, then show the new count in both windows.
    recountActivePointConditions();
    VisaPoangvillkorRubrik();
    KasseraSystemetPoang();
}

void TChansvillkor::Button10Click()
{
    // The old state is read before it is flipped, and both labels follow from it: if it was Krav,
    // 0 is stored and Ta bort appears.
    const bool krav = PoangVillkorSummaKrav[shownCondition()] == 1;
    PoangVillkorSummaKrav[shownCondition()] = krav ? 0 : 1;
    SummastatusK->setVisible(!krav);
    SummastatusT->setVisible(krav);
    KasseraSystemetPoang();
}

void TChansvillkor::Button11Click()
{
    const bool krav = PoangVillkorProduktKrav[shownCondition()] == 1;
    PoangVillkorProduktKrav[shownCondition()] = krav ? 0 : 1;
    ProduktstatusK->setVisible(!krav);
    ProduktstatusT->setVisible(krav);
    KasseraSystemetPoang();
}

void TChansvillkor::Edit1Change()
{
    // Kept as the code page holds it: a character without a form there becomes "?".
    PoangVillkorKommentar[shownCondition()] = toSystemText(toStd(Edit1->text()), 40);
}

void TChansvillkor::NollaradvlkClick()
{
    // Nothing is changed unless the answer is Yes, so closing the question in another way keeps
    // all conditions.
    if (askYesNo(QStringLiteral("Ska vi ta bort alla villkor på chans/poäng?")) != Answer::Yes)
        return;
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            for (int k = 1; k <= MaxVillkor; ++k)
                PoangVillkorPoang[Lg][n][k] = 0;
    for (int k = 1; k <= MaxVillkor; ++k) {
        // The sum range is opened fully, 0 to 500, and both active flags are cleared below, so a
        // reset condition is switched off as well as wide open.
        PoangVillkorSummaHogst[k] = 500;
        PoangVillkorSummaLagst[k] = 0;
        PoangVillkorProduktHogst[k] = 1e14;
        PoangVillkorProduktLagst[k] = 0;
        PoangVillkorSummaAktiv[k] = 0;
        PoangVillkorProduktAktiv[k] = 0;
        PoangVillkorSummaKrav[k] = 1;
        PoangVillkorProduktKrav[k] = 1;
        PoangVillkorAktiv[k] = 0;
        PoangVillkorKommentar[k].clear();
    }
    Edit1->clear();
    PoangVillkorAktivAntal = 0;
    // The arrays and the count are finished before anything is shown, since the handlers that run
    // during the display write to the shown condition.
    VisaPoangvillkorRubrik();
    VisaPoangvillkor();
    FargaRankPoangvillkor();
    if (V65x)
        V65x->Lvchvlk->setText(QStringLiteral("0"));
}

void TChansvillkor::Button1Click()
{
    const int k = shownCondition();
    // A condition counts once even when both its sum and its product are active, so a single
    // subtraction is right: 3 active becomes 2. The test must come before the flags are cleared
    // further down.
    if (PoangVillkorSummaAktiv[k] == 1 || PoangVillkorProduktAktiv[k] == 1) {
        --PoangVillkorAktivAntal;
        PoangVillkorAktiv[k] = 0;
        VisaPoangvillkorRubrik();
    }
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[Lg][n][k] = 0;
    PoangVillkorSummaHogst[k] = 500;
    PoangVillkorSummaLagst[k] = 0;
    PoangVillkorProduktHogst[k] = 1e14;
    PoangVillkorProduktLagst[k] = 0;
    PoangVillkorSummaAktiv[k] = 0;
    PoangVillkorProduktAktiv[k] = 0;
    PoangVillkorSummaKrav[k] = 1;
    PoangVillkorProduktKrav[k] = 1;
    PoangVillkorKommentar[k].clear();
    Edit1->clear();
    // Runs after the arrays are reset, so the controls take the cleared values and their handlers
    // store the same values back.
    VisaPoangvillkor();
    FargaRankPoangvillkor();
}

void TChansvillkor::Button8Click() { copyPointCondition(shownCondition()); }

void TChansvillkor::Button9Click()
{
    // A false result means nothing was pasted, so the built system and the display are left as
    // they are.
    if (!pastePointCondition(shownCondition()))
        return;
    // Pasting can switch the condition on or off, so the recount has to come before
    // VisaPoangvillkorRubrik shows the number.
    recountActivePointConditions();
    KasseraSystemetPoang();
    VisaPoangvillkorSummor();
    VisaPoangvillkorRubrik();
    VisaPoangvillkor();
    FargaRankPoangvillkor();
}

void TChansvillkor::Button3Click()
{
    // Only counts the rows for the present conditions. Afterwards the latch is opened, so that the
    // next edit again resets the figures in the main window.
    ReduceraRader(BuildMode::Count);
    SystemKasserat = 0;
}

void TChansvillkor::Button12Click()
{
    if (InfoChans)
        InfoChans->showModeless();
}

void TChansvillkor::Button14Click()
{
    if (Ordningsf)
        Ordningsf->showModeless();
}

void TChansvillkor::Button18Click()
{
    if (Infoutdelning)
        Infoutdelning->showModeless();
}

// ---------------------------------------------------------------------------
// The points file

void TChansvillkor::Button6Click()
{
    const auto vald = saveFileDialog(this, SaveDialog1);
    if (!vald)
        return;
    // The path is kept whole, however long: cutting it would write another file.
    const std::string path = replaceExtension(toStd(*vald), ".str");
    // The lines are put together before the question about replacing a file, so a failure while
    // building them leaves the file on disk untouched. The decimal sign follows the system's
    // settings.
    const auto rader =
        pointsFileLines(pointsFileOfCondition(shownCondition()), toStd(QLocale::system().decimalPoint()));
    // A no here ends the save without writing; the condition itself is not affected.
    if (!askReplace(path))
        return;
    try {
        writeTextLines(path, rader);
    } catch (const FileSaveError& e) {
        showExceptionText(qs(e.text()));
    }
}

void TChansvillkor::Button7Click()
{
    const auto vald = openFileDialog(this, OpenDialog1);
    if (!vald)
        return;
    // The extension is settled before the test for existence, so the path tested is the one that
    // is read and then remembered in the dialog.
    const std::string path = replaceExtension(toStd(*vald), ".str");
    if (!fileExists(path)) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    OpenDialog1.fileName = qs(path);
    // Every line is read and checked before anything changes.
    PointsFileContent innehall;
    try {
        // Reading is limited both in bytes and in lines, and the result goes into a local object.
        // If either step throws, the method returns with the shown condition unchanged.
        innehall = readPointsFileLines(readTextLines(path, {PointsFileMaxBytes, PointsFileLineCount}));
    } catch (const FileReadError& e) {
        // Its text names the file already.
        showExceptionText(qs(e.text()));
        return;
    } catch (const PointsFileError& e) {
        showExceptionText(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" kunde inte läsas. ") + qs(e.text()));
        return;
    }
    // From here on there is no way back, so everything that can refuse the file stands above. The
    // arrays are filled first and the window is drawn from them afterwards.
    const int k = shownCondition();
    storePointsFileValues(innehall, k);
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[Lg][n][k] = static_cast<uint8_t>(innehall.Poang[Lg][n]);
    VisaPoangvillkor();
    FargaRankPoangvillkor();
    VisaPoangvillkorSummor();
}

// ---------------------------------------------------------------------------
// The fills

void TChansvillkor::fyllPoang(const int32_t poang[8][16], int fromLeg, int toLeg)
{
    // Writes to the fields only. Each changed field runs vchChange, which limits the value to 0 to
    // 100, stores it and drops the built system. Row 0 and column 0 of the table are unused.
    for (int Lg = fromLeg; Lg <= toLeg; ++Lg)
        for (int n = 1; n <= 15; ++n)
            vch[Lg][n]->setValue(poang[Lg][n]);
}

// The common last step of the fills, to be called when the points are in place. The new comment
// replaces the old one, and Streck100 here is what later makes the bound handlers show the payout.
void TChansvillkor::fyllningensSlut(const QString& kommentar)
{
    PoangVillkorKommentar[shownCondition()] = toSystemText(toStd(kommentar), 40);
    Edit1->setText(qs(PoangVillkorKommentar[shownCondition()]));
    FargaRankPoangvillkor();
    // Needed although vchChange calls it too: a fill that gives the same points as before may
    // change no field, but still counts as an edit.
    KasseraSystemetPoang();
    VisaPoangvillkorSummor();
}

void TChansvillkor::Button5Click()
{
    if (StreckFinns == 0) {
        showMessage(QStringLiteral("Läs först in strecken till programmet."));
        return;
    }
    int32_t poang[8][16] = {};
    // Guards the index into BanaData. Outside 1 to 11 only the copy to the track's own table is
    // left out; the fields are filled all the same.
    const bool banaOk = AktuellBana >= 1 && AktuellBana <= 11;
    for (int Lg = 1; Lg <= 5; ++Lg) {
        for (int n = 1; n <= 15; ++n) {
            if (banaOk)
                BanaData[AktuellBana].StreckProcent[Lg][n] = StreckProcent[Lg][n];
            poang[Lg][n] = StreckProcent[Lg][n];
        }
    }
    fyllPoang(poang, 1, 5);
    // The totals are taken directly from StreckProcent, where the other fills let visaLegSummor
    // total the stored points.
    for (int Lg = 1; Lg <= 5; ++Lg) {
        int s = 0;
        for (int n = 1; n <= 15; ++n)
            s += StreckProcent[Lg][n];
        LabelS[Lg]->setText(QString::number(s));
    }
    fyllningensSlut(QString());
}

void TChansvillkor::Button16Click()
{
    // The total of leg 1 serves as the sign that percentages are loaded. When it is 0 nothing is
    // scaled and the condition is kept.
    int s1 = 0;
    for (int n = 1; n <= 15; ++n)
        s1 += StreckProcent[1][n];
    if (s1 == 0) {
        showMessage(QStringLiteral("Läs in startlistan. Sedan kan vi beräkna streck-100"));
        return;
    }
    int32_t poang[8][16] = {};
    for (int Lg = 1; Lg <= 7; ++Lg)
        scaleTo100(StreckProcent[Lg], poang[Lg]);
    // The order is fixed: the fields store the points, visaLegSummor reads them back, and the
    // comment comes last.
    fyllPoang(poang, 1, 7);
    visaLegSummor(1, 7);
    fyllningensSlut(Streck100);
}

void TChansvillkor::Button15Click()
{
    // Legs 6 and 7 are left at 0 in this table but are not written to the fields, since the fill
    // stops at leg 5; their stored points remain.
    int32_t poang[8][16] = {};
    for (int Lg = 1; Lg <= 5; ++Lg)
        rankPoints(Lg, poang[Lg]);
    fyllPoang(poang, 1, 5);
    visaLegSummor(1, 5);
    fyllningensSlut(QStringLiteral("Rank"));
}

void TChansvillkor::Button17Click()
{
    int32_t poang[8][16] = {};
    for (int Lg = 1; Lg <= 5; ++Lg)
        for (int n = 1; n <= 15; ++n)
            poang[Lg][n] = n;
    fyllPoang(poang, 1, 5);
    visaLegSummor(1, 5);
    fyllningensSlut(QStringLiteral("Startnummer"));
}

void TChansvillkor::KnappS100Click()
{
    const int k = shownCondition();
    // The comment and points are saved before fyllPoang, because the field handlers overwrite the
    // arrays during the fill and the old values could not be fetched afterwards.
    AngraKommentar = PoangVillkorKommentar[k];
    int32_t poang[8][16] = {};
    for (int Lg = 1; Lg <= 7; ++Lg) {
        for (int n = 1; n <= 15; ++n)
            AngraPoang[Lg][n] = PoangVillkorPoang[Lg][n][k];
        // Scales from the saved copy into a separate table, so AngraPoang keeps the points as they
        // were for KnappAngraClick.
        scaleTo100(AngraPoang[Lg], poang[Lg]);
    }
    fyllPoang(poang, 1, 7);
    visaLegSummor(1, 7);
    fyllningensSlut(QStringLiteral("Summa 100"));
    // Enabled only when the undo copy is complete. There is one copy, so a second press replaces
    // it with the points already scaled by the first.
    KnappAngra->setEnabled(true);
}

void TChansvillkor::KnappAngraClick()
{
    // The undo goes through the fields like any other fill, so the points are stored, coloured and
    // counted as an edit, and the built system is dropped again if the latch is open.
    fyllPoang(AngraPoang, 1, 7);
    visaLegSummor(1, 7);
    fyllningensSlut(qs(AngraKommentar));
    // The undo has one step: once used, the button stays off until KnappS100Click saves a new
    // copy.
    KnappAngra->setEnabled(false);
}

void TChansvillkor::Button4Click()
{
    // The outside stake program is started only from the full path the
    // installation names, with no shell; with none named nothing starts.
    const QString program = qs(settings::stakeProgram());
    if (program.isEmpty())
        return;
    startExternalProgram(program, {});
}

// ---------------------------------------------------------------------------

void mainwindow::Button14Click()
{
    // Opening the window from the main window also turns the point conditions on if they were off,
    // by checking the radio so that its own handling applies. When they are on already, the choice
    // is not touched.
    if (!conditionSwitches().points)
        V65x->VlkvinstchJA->setChecked(true);
    if (Chansvillkor)
        Chansvillkor->showModeless();
}

}  // namespace sitrel
