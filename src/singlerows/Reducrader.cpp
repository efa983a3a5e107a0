/*
 * Runs the window "Beräkna enkelrader", where each horse gets a chance from 0 to 100 and a system
 * of single rows is drawn from them. The chances live in HastPoang, which the "Reducera" window
 * also reads and writes, so FormActivate loads them anew. The same grid area holds two views: the
 * edits for input, and a percent panel that is laid over them by KnProcentClick and taken away by
 * VisaChansinmatning. A run collects the boxes into SingleRowSettings, lets buildSingleRows report
 * through callbacks, and hands the final count to showBuiltSingleRows, which updates the main
 * window.
 */
#include "singlerows/Reducrader.h"

#include "platform/text/Numbers.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "conditions/SystemBuild.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/SingleRowBuilder.h"
#include "singlerows/Slumpis.h"
#include "singlerows/StakeDisplays.h"
#include "singlerows/StakeFile.h"
#include "singlerows/Streckenreducerat.h"

#include <chrono>
#include <utility>

namespace sitrel {

using namespace platform;

namespace {

// The grid: the column heads at HeadTop, the lines of the legs below them.
constexpr int GridLeft = 12;
constexpr int HeadTop = 56;
// Used both for the percent panel and for the input edits, which is what makes the two views lie
// cell on cell. A change of measure here moves both.
const SpreadLayout SpreadRules{28, 19, 29, 20, 44, 11};
int gridTop() { return HeadTop + SpreadRules.headHeight(); }

// How often the running count is written while a construction runs: the
// stop poll lets the window repaint at this rate, so writing it more often
// shows nothing more.
constexpr auto CountInterval = std::chrono::milliseconds(5);

}  // namespace

// Lays the percent panel and the input edits in the same place, then the controls below the grid,
// and connects the handlers. The position on the screen is left to FormCreate.
TReducerader::TReducerader() : Form(QStringLiteral("TReducerader"), 580, 446)
{
    setWindowTitle(QStringLiteral("Beräkna enkelrader"));
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(spreadWindowColor());

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    const ControlFactory small = f.withSize(SpreadRules.fontSize);

    Kn1 = f.button(QStringLiteral("Kn1"), 8, 410, 80, 26, QStringLiteral("Tillbaka"));
    Label30 = f.label(QStringLiteral("Label30"), 12, 6, 560, 16,
                      QStringLiteral("Ange vinstchanserna, 0 - 100. Chanserna omräknas automatiskt till procent."));
    fitCaption(Label30);
    KnInmatning = f.button(QStringLiteral("KnInmatning"), 12, 26, 80, 24, QStringLiteral("Inmatning"));
    // Of the two view buttons, the disabled one stands for the view on show. Input comes first, so
    // this one starts disabled.
    KnInmatning->setEnabled(false);
    KnProcent = f.button(QStringLiteral("KnProcent"), 96, 26, 90, 24, QStringLiteral("Visa procent"));
    Button4 = f.button(QStringLiteral("Button4"), 190, 26, 330, 24,
                       QStringLiteral("Visa streckfördelningen i det oreducerade systemet"));
    fitCaption(Button4);

    // The percent view's panel and the column heads; the input view is laid
    // in the same places below the panel.
    buildSpreadGrid(this, GridLeft, HeadTop, percent, SpreadRules);
    f.fill(QStringLiteral("Shape2"), GridLeft, gridTop(), SpreadRules.width(), SpreadRules.height(), clMaroon);
    buildSpreadRowHeads(this, GridLeft, gridTop(), SpreadRules, QStringLiteral("E"));
    // The two fill buttons sit in the heading above the row heads and belong to the input view;
    // KnProcentClick hides them.
    KnNoll =
        f.button(QStringLiteral("KnNoll"), GridLeft + 1, HeadTop + 1, 20, SpreadRules.cellHeight, QStringLiteral("0"));
    KnEtt =
        f.button(QStringLiteral("KnEtt"), GridLeft + 22, HeadTop + 1, 20, SpreadRules.cellHeight, QStringLiteral("1"));
    // The sums use column 16, the one straight after horse 15.
    LSumma = small.box(QStringLiteral("LSumma"), GridLeft + SpreadRules.cellLeft(16), HeadTop + 1,
                       SpreadRules.cellWidth, SpreadRules.cellHeight, QStringLiteral("S:a"), clYellow, clBlack);
    QWidget* previous = Kn1;
    for (int L = 1; L <= 7; ++L) {
        const int top = gridTop() + SpreadRules.lineTop(L);
        for (int nr = 1; nr <= 15; ++nr) {
            Edit* e = f.edit(QStringLiteral("p%1%2").arg(L).arg(nr), GridLeft + SpreadRules.cellLeft(nr), top,
                             SpreadRules.cellWidth, SpreadRules.cellHeight, QStringLiteral("0"));
            if (L == 1)
                e->setMaxLength(3);
            e->setColor(spreadWindowColor());
            p[L][nr] = e;
            // Chains the edits after "Tillbaka" so that the tab key walks through horse 1 to 15 of
            // a leg before the next leg.
            setTabOrder(previous, e);
            previous = e;
            // A change is handled at each keystroke, to keep colour and leg sum in step with the
            // typing. Leaving the edit is handled apart, to tidy the text. Both are connected
            // after the start text is set.
            connectGuarded(e, &Edit::changed, this, [this, L, nr] { ChanceChange(L, nr); });
            connectGuarded(e, &Edit::exited, this, [this, L, nr] { ChanceExit(L, nr); });
        }
        LSummaAvd[L] = small.box(QStringLiteral("LSumma%1").arg(L), GridLeft + SpreadRules.cellLeft(16), top,
                                 SpreadRules.cellWidth, SpreadRules.cellHeight, QStringLiteral("0"), clYellow, clBlack);
    }
    // Start texts alone: KnProcentClick writes the real percentages and leg sums before it shows
    // the panel.
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            percent.L[L][nr]->setText(QStringLiteral("11"));
    for (int L = 1; L <= 7; ++L)
        percent.LProc[L]->setText(QStringLiteral("100"));
    // The edits were made after the panel and would otherwise lie above it. Once the panel is on
    // top, showing or hiding it is enough to change view.
    percent.Panel1->raise();

    // Below the grid: the point condition, the stake file, the spread of the rows.
    f.label(QStringLiteral("Label32"), 8, 228, 214, 16, QStringLiteral("Hämta siffror från chans/poäng"));
    f.label(QStringLiteral("Label33"), 8, 253, 64, 16, QStringLiteral("Villkor nr"));
    Ecvnr = f.spinEdit(QStringLiteral("Ecvnr"), 74, 249, 50, 22, 1, 100, QStringLiteral("1"));
    Button1 = f.button(QStringLiteral("Button1"), 130, 249, 60, 22, QStringLiteral("Läs in"));
    Ecvnrkomm = f.edit(QStringLiteral("Ecvnrkomm"), 8, 275, 214, 21);
    Ecvnrkomm->setReadOnly(true);
    Button3 = f.button(QStringLiteral("Button3"), 8, 304, 214, 24, QStringLiteral("Läs in streckfördelningen"));
    Button5 = f.button(QStringLiteral("Button5"), 8, 332, 214, 24, QStringLiteral("Systemets streckfördelning"));
    // Holds the heading of a stake file that has been read. The handlers that fill the chances
    // from elsewhere clear it, so that it does not describe other numbers.
    Label31 = f.label(QStringLiteral("Label31"), 8, 362, 350, 16);

    GroupBox* aktiva =
        new GroupBox(this, QStringLiteral("GroupBox3"), 230, 224, 128, 146, QStringLiteral(" Aktiva begränsningar "));
    aktiva->setFont(f.font());
    fitCaption(aktiva);
    const ControlFactory af = f.on(aktiva);
    CBVinnare = af.checkBox(QStringLiteral("CBVinnare"), 10, 20, 110, 17, QStringLiteral("Vinnare"));
    CBVillkor = af.checkBox(QStringLiteral("CBVillkor"), 10, 40, 110, 17, QStringLiteral("Villkor"));
    CBABCD = af.checkBox(QStringLiteral("CBABCD"), 10, 60, 110, 17, QStringLiteral("ABCD-listan"));
    CBStartnr = af.checkBox(QStringLiteral("CBStartnr"), 10, 80, 110, 17, QStringLiteral("Startnummer"));
    CBChans = af.checkBox(QStringLiteral("CBChans"), 10, 100, 110, 17, QStringLiteral("Chans/poäng"));
    CBOvrigt = af.checkBox(QStringLiteral("CBOvrigt"), 10, 120, 110, 17, QStringLiteral("Övrigt"));
    // The boxes show the families' table and write it on every change.
    const std::pair<CheckBox*, bool ActiveFamilies::*> families[] = {
        {CBVinnare, &ActiveFamilies::vinnare}, {CBVillkor, &ActiveFamilies::villkor},
        {CBABCD, &ActiveFamilies::abcd},       {CBStartnr, &ActiveFamilies::startnr},
        {CBChans, &ActiveFamilies::chans},     {CBOvrigt, &ActiveFamilies::ovrigt},
    };
    for (const auto& [box, family] : families) {
        // Set before the handler is connected, so loading the table does not write back to it.
        box->setChecked(secondWindowFamilies.*family);
        // The member pointer is captured by value because the array it comes from ends with the
        // constructor. The table itself is global and outlives the window.
        connectGuarded(box, &QCheckBox::toggled, this, [family](bool on) { secondWindowFamilies.*family = on; });
    }

    GroupBox* skillnad =
        new GroupBox(this, QStringLiteral("GroupBox1"), 366, 224, 96, 84, QStringLiteral(" Radskillnad "));
    skillnad->setFont(f.font());
    const ControlFactory kf = f.on(skillnad);
    for (int k = 1; k <= 5; ++k) {
        // Odd numbers in the left column, even ones in the right, half a line lower.
        const int x = k % 2 == 1 ? 12 : 54;
        const int y = 20 + 10 * (k - 1);
        RBSkillnad[k] = kf.radioButton(QStringLiteral("RBSkillnad%1").arg(k), x, y, 36, 17, QString::number(k));
    }
    // The run starts with a smallest row difference of 2 here, while "Reducera" starts with 1.
    RBSkillnad[2]->setChecked(true);

    GroupBox* system = new GroupBox(this, QStringLiteral("RBUtoka"), 366, 312, 206, 74, QStringLiteral(" System  "));
    system->setFont(f.font());
    const ControlFactory sf = f.on(system);
    RBNytt = sf.radioButton(QStringLiteral("RBNytt"), 10, 20, 60, 17, QStringLiteral("Nytt"));
    RadioButton6 = sf.radioButton(QStringLiteral("RadioButton6"), 74, 20, 120, 17, QStringLiteral("Utöka till ..."));
    RBNytt->setChecked(true);
    sf.label(QStringLiteral("Label34"), 10, 47, 78, 16, QStringLiteral("Antal rader:"));
    Editradantal = sf.edit(QStringLiteral("Editradantal"), 90, 44, 60, 21, QStringLiteral("0"));
    Editradantal->setMaxLength(5);

    LKlaraRader = f.label(QStringLiteral("LKlaraRader"), 470, 232, 100, 16, QStringLiteral("Klara rader:"));
    LRader = f.label(QStringLiteral("LRader"), 470, 252, 100, 16, QStringLiteral("0"));
    // The count stays hidden until there are rows to count: FormActivate shows it for existing
    // rows, and a run shows it when rows are reported.
    LKlaraRader->hide();
    LRader->hide();

    KnRKod = f.button(QStringLiteral("KnRKod"), 230, 410, 56, 26, QStringLiteral("R-kod"));
    Button2 = f.button(QStringLiteral("Button2"), 292, 410, 86, 26, QStringLiteral("Se raderna"));
    KnKonstruera = f.button(QStringLiteral("KnKonstruera"), 384, 410, 106, 26, QStringLiteral("Konstruera"));
    KnAvbryt = f.button(QStringLiteral("KnAvbryt"), 496, 410, 76, 26, QStringLiteral("Avbryt"));
    KnAvbryt->hide();

    connectGuarded(Kn1, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(KnInmatning, &QPushButton::clicked, this, [] { VisaChansinmatning(); });
    connectGuarded(KnProcent, &QPushButton::clicked, this, [this] { KnProcentClick(); });
    connectGuarded(KnNoll, &QPushButton::clicked, this, [this] { KnNollClick(); });
    connectGuarded(KnEtt, &QPushButton::clicked, this, [this] { KnEttClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(KnRKod, &QPushButton::clicked, this, [] {
        if (Slump)
            Slump->showModal();
    });
    connectGuarded(KnKonstruera, &QPushButton::clicked, this, [this] { KnKonstrueraClick(); });
    connectGuarded(Ecvnr, &SpinEdit::changed, this, [this] { EcvnrChange(); });
    connectGuarded(Editradantal, &Edit::changed, this, [this] { EditradantalChange(); });
    connectGuarded(Editradantal, &Edit::exited, this, [this] { EditradantalExit(); });
    onActivate = [this] { FormActivate(); };
}

// Centres the window across the screen and puts it 55 pixels below the middle. On a screen of 1920
// by 1080, with an outer size of 596 by 485, x is 960 - 298 = 662 and y is 540 - 242.5 + 55 =
// 352.5, which rounds half to even as 352.
void TReducerader::FormCreate()
{
    // With the frame of the main window, which is not shown yet.
    int outerWidth = frameGeometry().width();
    int outerHeight = frameGeometry().height();
    // The main window's frame is added only when it is known. If its outer and inner geometry are
    // equal, there is nothing to borrow.
    if (V65x && V65x->frameGeometry() != V65x->geometry()) {
        outerWidth += V65x->frameGeometry().width() - V65x->width();
        outerHeight += V65x->frameGeometry().height() - V65x->height();
    }
    const QSize screen = screenSize();
    move(platform::roundHalfEven(screen.width() / 2.0 - outerWidth / 2.0),
         platform::roundHalfEven(screen.height() / 2.0 - outerHeight / 2.0 + 55));
}

// Loads the chances and the row count again, since other windows can change both while this one is
// open.
void TReducerader::FormActivate()
{
    showChances();
    const bool rows = EnkelraderFinns == 1;
    LKlaraRader->setVisible(rows);
    LRader->setVisible(rows);
    if (rows)
        LRader->setText(QString::number(AntalEnkelrader));
    Ecvnr->setValue(1);
    Ecvnrkomm->setText(outsideText(PoangVillkorKommentar[1]));
    percent.Panel1->hide();
    KnInmatning->setEnabled(false);
    KnProcent->setEnabled(true);
    if (V65x) {
        const ConditionSwitches switches = conditionSwitches();
        // These boxes are connected to secondWindowFamilies, so following the main window's
        // switches also changes that table.
        CBStartnr->setChecked(switches.startNumbers);
        CBChans->setChecked(switches.points);
        CBOvrigt->setChecked(switches.otherRules);
    }
    // The colours depend on Rank as well as on the chances. Marks can change while the texts stay
    // the same, so the whole grid is coloured again.
    colourChances();
}

// Copies HastPoang into the edits. A text that changes runs ChanceChange, which takes the number
// and refreshes colour and sum, so callers must have filled HastPoang first.
void TReducerader::showChances()
{
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            p[L][nr]->setText(QString::number(HastPoang[L][nr]));
}

void TReducerader::colourChance(int L, int nr)
{
    p[L][nr]->setColor(spreadCellColor(Rank[L][0][nr], HastPoang[L][nr]));
}

void TReducerader::colourChances()
{
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            colourChance(L, nr);
}

// Takes the typed text as the horse's chance. A text that takeChanceText turns down is replaced by
// the one it returns.
void TReducerader::ChanceChange(int L, int nr)
{
    if (const auto back = takeChanceText(L, nr, toStd(p[L][nr]->text()))) {
        // Setting the stored chance back runs this handler again with it.
        p[L][nr]->setText(qs(*back));
        // The nested call has already set colour and sum for the stored chance, so there is
        // nothing left to do here.
        return;
    }
    colourChance(L, nr);
    LSummaAvd[L]->setText(QString::number(AvdPoangSumma[L]));
}

// Makes the edit show the stored number once typing is over: with 5 stored, a text of 05 becomes
// 5, and an empty field shows the stored chance again.
void TReducerader::ChanceExit(int L, int nr)
{
    const QString stored = QString::number(HastPoang[L][nr]);
    if (p[L][nr]->text() != stored)
        p[L][nr]->setText(stored);
}

// Sets all 105 chances, 7 legs of 15 horses, to 0 and drops the file heading, which no longer
// describes them.
void TReducerader::KnNollClick()
{
    Label31->clear();
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            HastPoang[L][nr] = 0;
    showChances();
}

// Gives the horses of a leg equal chances: with 1 for each of 15 horses the points add up to 15.
void TReducerader::KnEttClick()
{
    Label31->clear();
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            HastPoang[L][nr] = 1;
    showChances();
}

void TReducerader::Button1Click()
{
    Label31->clear();
    // The spin box allows up to 100, so the number is held within 1..MaxVillkor before it is used
    // as an index.
    const int c = std::clamp(Ecvnr->value(), 1, MaxVillkor);
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            HastPoang[L][nr] = static_cast<uint8_t>(std::min<int>(PoangVillkorPoang[L][nr][c], 100));
    showChances();
}

void TReducerader::EcvnrChange()
{
    const int c = Ecvnr->value();
    Ecvnrkomm->setText(c >= 1 && c <= MaxVillkor ? outsideText(PoangVillkorKommentar[c]) : QString());
}

// Changes to the percent view. RaknaHastProcent must run first, since HastProcent would otherwise
// still reflect earlier chances.
void TReducerader::KnProcentClick()
{
    RaknaHastProcent();
    // showSpreadGrid is given a plain 32-bit grid, so the percentages are copied over. Row 0 and
    // column 0 stay zero.
    int32_t shown[8][16] = {};
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            shown[L][nr] = HastProcent[L][nr];
    showSpreadGrid(percent, shown);
    percent.Panel1->show();
    KnInmatning->setEnabled(true);
    KnProcent->setEnabled(false);
    KnNoll->hide();
    KnEtt->hide();
    LSumma->setColor(spreadWindowColor());
    for (int L = 1; L <= 7; ++L) {
        // A marked horse that would never be drawn makes the leg faulty.
        bool faulty = false;
        for (int nr = 1; nr <= 15; ++nr)
            if (Rank[L][0][nr] != 0 && HastProcent[L][nr] == 0)
                faulty = true;
        percent.LProc[L]->setText(faulty ? QString() : QStringLiteral("100"));
        percent.LProc[L]->setColor(faulty ? clRed : spreadWindowColor());
    }
}

// The coupon system is tested first, so its message is given whether or not single rows exist too.
void TReducerader::Button2Click()
{
    if (KupongsystemFinns == 1)
        showMessage(QStringLiteral("Systemet är inte på enkelrader."));
    else if (EnkelraderFinns == 0)
        showMessage(QStringLiteral("Det finns inga rader."));
    else if (Seenkelrader)
        Seenkelrader->showModeless();
}

// A returned text means that the typed count was not taken, and the field is set back to it.
void TReducerader::EditradantalChange()
{
    if (const auto back = takeRowCountText(toStd(Editradantal->text())))
        Editradantal->setText(qs(*back));
}

void TReducerader::EditradantalExit()
{
    if (rowCountTextDiffers(toStd(Editradantal->text())))
        showMessage(qs(TextRadantal));
}

// Collects the settings, runs the builder with a poll and a row callback, and shows the result.
// The callbacks refer to local variables here, so they must not be kept after buildSingleRows
// returns.
void TReducerader::KnKonstrueraClick()
{
    // "Avbryt" is shown once the run has passed its checks and goes away
    // however the run ends.
    const HideOnExit hideAvbryt(KnAvbryt);

    SingleRowSettings settings;
    // Tells the builder which window asks; the "Reducera" window leaves this field at its default.
    settings.variant = SingleRowVariant::SecondWindow;
    settings.vinnare = CBVinnare->isChecked();
    settings.abcd = CBABCD->isChecked();
    settings.villkor = CBVillkor->isChecked();
    settings.startnr = CBStartnr->isChecked();
    settings.chans = CBChans->isChecked();
    settings.ovrigt = CBOvrigt->isChecked();
    for (int k = 1; k <= 5; ++k)
        if (RBSkillnad[k]->isChecked())
            settings.radskillnad = k;
    settings.nytt = RBNytt->isChecked();
    settings.normal = Slump == nullptr || Slump->KnappNormal->isChecked();

    // The builder reports every accepted row; the label is written at most
    // once per interval, and the stop poll lets it repaint.
    using Clock = std::chrono::steady_clock;
    int32_t accepted = 0;
    // The value -1 means that no count has been written yet. It differs from 0, which is a count
    // that can be shown.
    int32_t written = -1;
    Clock::time_point lastWrite;
    const auto writeCount = [&] {
        LRader->setText(QString::number(accepted));
        written = accepted;
        lastWrite = Clock::now();
    };
    const auto showCount = [&](int32_t v) {
        accepted = v;
        // While nothing has been written, a report also brings out the count and "Avbryt" and
        // repaints at once. Later reports just store the number, which keeps the cost per row low.
        if (written < 0) {
            LKlaraRader->show();
            LRader->show();
            KnAvbryt->show();
            writeCount();
            repaint();
        }
    };
    const PollFn stop = stopPoll();
    const PollFn poll = [&] {
        // Writes the newest count when it has changed and 5 milliseconds have passed. If rows 41,
        // 42 and 43 arrive within one interval, 43 alone is written. The label is set before
        // stop() is called, since that call is what lets it repaint.
        if (accepted != written && Clock::now() - lastWrite >= CountInterval)
            writeCount();
        return stop();
    };

    SingleRowResult res;
    {
        BuildGuard guard;
        res = buildSingleRows(settings, poll, showCount);
    }
    // On these outcomes the message is shown and the asked count and the main window are left as
    // they were.
    if (res.outcome == SingleRowOutcome::ZeroPercentLeg || res.outcome == SingleRowOutcome::CannotExtend ||
        res.outcome == SingleRowOutcome::NoCountAsked) {
        showMessage(qs(res.message));
        return;
    }
    const QString count = QString::number(res.rows);
    // The running count may lag behind the last rows because of the interval, so the final number
    // is written here in any case.
    LRader->setText(count);
    Editradantal->setText(count);
    showBuiltSingleRows(res.rows);
}

// Replaces the chances with those of the stake file. If the file cannot be read, the message is
// shown and the chances stay untouched.
void TReducerader::Button3Click()
{
    // The folder and the file name are joined as they stand, with no separator put between them.
    const StakeFileResult read = readStakeFile(Datamapp + StreckFilnamn);
    if (read.outcome != StakeFileOutcome::Read) {
        showInformation(qs(read.message));
        return;
    }
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            HastPoang[L][nr] = read.content.chance[L][nr];
    Label31->setText(outsideText(read.content.heading));
    showChances();
    // Returns to the input view, because percentages on show would still belong to the earlier
    // chances.
    VisaChansinmatning();
}

void TReducerader::Button4Click()
{
    // An "x" in the main window's row count makes the system be computed first, so that the spread
    // is shown after that run.
    if (V65x && V65x->LRaderoreduc->text() == QStringLiteral("x"))
        BeraknaSystem();
    if (streckoreduc)
        streckoreduc->showModeless();
}

// Needs single rows, as it shows how the horses are spread over them; without rows a message is
// given.
void TReducerader::Button5Click()
{
    if (EnkelraderFinns == 1) {
        if (Streckreducerat)
            Streckreducerat->showModeless();
    } else {
        showMessage(QStringLiteral("Det finns inga enkelrader."));
    }
}

// Undoes the view change of KnProcentClick: panel, both view buttons, the fill buttons and the
// heading colour. A control added to one of the two must be added to the other. It works through
// the global pointer and does nothing when the window is missing.
void VisaChansinmatning()
{
    TReducerader* w = Reducerader;
    if (!w)
        return;
    w->percent.Panel1->hide();
    w->KnProcent->setEnabled(true);
    w->KnInmatning->setEnabled(false);
    w->KnNoll->show();
    w->KnEtt->show();
    w->LSumma->setColor(clYellow);
}

}  // namespace sitrel
