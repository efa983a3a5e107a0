// Start-up as a player meets it: startProgram() builds the tables, makes the
// main window and shows it; the other 68 windows come after its first frame
// (or at the first use of one, or before the player's first press or key).
// Each test runs in its own process with a fresh data folder, so each starts
// the program once.
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/TextFile.h"
#include "platform/saves/WriterIdentity.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/Datavisa.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "output/Fyllakup.h"
#include "output/Veljabanan.h"
#include "grading/Chans.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "app/WindowCreation.h"
#include "support/PlantedCopy.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sitrel;
using sitrel::platform::Label;

using sitrel::test::fileBytes;
using sitrel::test::writeBytes;

namespace {

// The fixture does not start the program. Each test calls startProgram() itself, so that it can
// first set the screen size, the environment or files in the data folder, which the start then
// meets.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scripted answers and the dialog log are emptied before the start, so a test that expects
        // exactly one logged dialog counts only what its own start showed.
        platform::clearScript();
        platform::clearDialogLog();
    }
};

}  // namespace

TEST_F(Startup, TitleAndTheWindowsInTheirOrder)
{
    startProgram();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Sitrel för V5"));
    EXPECT_EQ(V65x->windowTitle(), QStringLiteral("Sitrel för V5 version 20,2     https://sitrel.example"));
    EXPECT_EQ(platform::Form::mainForm(), V65x);

    // Every reference is set, whatever class it has by now.
    const std::vector<const void*> references = {
        V65x,
        Konsys,
        Kuponger,
        Retta2,
        Skriva,
        Radera,
        Streckf,
        AboutBox,
        Nesta,
        Fyllikup,
        Information,
        ovrigavillkor,
        Radvillkor,
        Chansvillkor,
        Data,
        Reducera,
        Reducinfo,
        Snabbred,
        ATGFilform,
        Gruppvillkor,
        Ordningsf,
        Reducerader,
        Reserver,
        Seenkelrader,
        KupongerE,
        Startlista1,
        Startlista2,
        Startlista3,
        Startlista4,
        Startlista5,
        Startlista6,
        Startlista7,
        Textfil,
        ATG,
        Reservinfo,
        txtInfo,
        Slump,
        streckoreduc,
        Inforeducering,
        Streckreducerat,
        DataHSp,
        Egentext,
        Rettningsinfo,
        Ekonomi,
        InfoChans,
        Kommentar,
        F11,
        F77,
        F22,
        F33,
        F44,
        F55,
        F66,
        Proppen,
        Form1,
        Startlistor,
        Form2,
        ReduceraF,
        Procent,
        Chans,
        Infoutdelning,
        InfoStreck,
        Infoutd,
        Veljbana,
        V5V4,
        Markeraflerah,
        ATGBrowser,
        InfoATGlistor,
        InfoOmHemtning,
    };
    // Building the list reads the references, and reading one whose window is still to come makes
    // the windows that remain. All 69 therefore exist from here on, without a pass of the event
    // loop.
    ASSERT_EQ(references.size(), 69u);
    for (size_t i = 0; i < references.size(); ++i)
        EXPECT_NE(references[i], nullptr) << "window " << i + 1;

    // The expected object names. Each must be found exactly once, and together with the total of
    // 69 this rules out a missing, doubled or extra window.
    const char* const classNames[] = {
        "TV65x",
        "TKonsys",
        "TKuponger",
        "TRetta2",
        "TSkriva",
        "TRadera",
        "TStreckf",
        "TAboutBox",
        "TNesta",
        "TFyllikup",
        "TInformation",
        "Tovrigavillkor",
        "TRadvillkor",
        "TChansvillkor",
        "TData",
        "TReducera",
        "TReducinfo",
        "TSnabbred",
        "TATGFilform",
        "TGruppvillkor",
        "TOrdningsf",
        "TReducerader",
        "TReserver",
        "TSeenkelrader",
        "TKupongerE",
        "TStartlista1",
        "TStartlista2",
        "TStartlista3",
        "TStartlista4",
        "TStartlista5",
        "TStartlista6",
        "TStartlista7",
        "TTextfil",
        "TATG",
        "TReservinfo",
        "TtxtInfo",
        "TSlump",
        "Tstreckoreduc",
        "TInforeducering",
        "TStreckreducerat",
        "TDataHSp",
        "TEgentext",
        "TRettningsinfo",
        "TEkonomi",
        "TInfoChans",
        "TKommentar",
        "TF11",
        "TF77",
        "TF22",
        "TF33",
        "TF44",
        "TF55",
        "TF66",
        "TProppen",
        "TForm1",
        "TStartlistor",
        "TForm2",
        "TReduceraF",
        "TProcent",
        "TChans",
        "TInfoutdelning",
        "TInfoStreck",
        "TInfoutd",
        "TVeljbana",
        "TV5V4",
        "TMarkeraflerah",
        "TATGBrowser",
        "TInfoATGlistor",
        "TInfoOmHemtning",
    };
    std::map<QString, std::vector<platform::Form*>> byName;
    int formsFound = 0;
    // Qt also lists top-level widgets that are not forms, and the cast leaves them out. A form
    // with a parent, such as Veljbana under Fyllikup, is still listed because it is a window of
    // its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<platform::Form*>(w)) {
            ++formsFound;
            byName[form->objectName()].push_back(form);
        }
    EXPECT_EQ(formsFound, 69) << "one window per reference, no more";
    for (const char* className : classNames) {
        // Indexing the map with an unknown name adds an empty list, so a missing window fails at
        // the size check, which also guards found[0].
        const auto& found = byName[platform::qs(className)];
        ASSERT_EQ(found.size(), 1u) << className;
        // Only the main window may be visible; the others are made hidden.
        EXPECT_EQ(found[0]->isVisible(), found[0] == V65x) << className;
    }
    EXPECT_EQ(byName[QStringLiteral("TV65x")][0], V65x);
}

namespace {

// Counts the forms through Qt's own widget list and not through the window references, because
// reading a reference makes its window and would change the number being counted.
int formsMade()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<platform::Form*>(w) ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(Startup, TheMainWindowComesAloneAndTheOthersOneAnEventPassAfterItsFirstFrame)
{
    // Whether the main window had drawn when the second window was made.
    struct Watch : QObject {
        bool painted = false;
        // Stays empty until a form is added under the main window and then keeps that moment's
        // value, so a second window that never came can be told from one that came too early.
        std::optional<bool> paintedAtSecond;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The filter sits on the application, so it sees events from before the main window
            // exists and from objects that are not widgets. Both are dropped here, which makes the
            // cast below valid.
            if (!V65x || !watched->isWidgetType())
                return false;
            const auto* w = static_cast<QWidget*>(watched);
            // A paint of any widget inside the main window counts as its drawing, since window()
            // leads from a child to the window around it.
            if (event->type() == QEvent::Paint && w->window() == V65x)
                painted = true;
            // The new form shows up as a child added to the main window. Once paintedAtSecond has
            // a value the later forms no longer change it.
            if (event->type() == QEvent::ChildAdded && w == V65x && !paintedAtSecond &&
                qobject_cast<platform::Form*>(static_cast<QChildEvent*>(event)->child()))
                paintedAtSecond = painted;
            // False lets the event travel on, so the filter watches without changing what the
            // program does.
            return false;
        }
    } watch;
    // Installed before the start, so that a paint during startProgram() is not missed.
    qApp->installEventFilter(&watch);
    startProgram();
    // startProgram() must return with the main window alone; the others wait for the event loop.
    EXPECT_EQ(formsMade(), 1);
    EXPECT_FALSE(everyWindowMade());
    EXPECT_TRUE(V65x->isVisible());
    // Each pass of the event loop makes one window at most, so that what the
    // player does meanwhile is answered between two.
    int made = formsMade();
    // The time limit ends the loop if the windows never get finished, and the check after the loop
    // then fails instead of the test hanging.
    QElapsedTimer waited;
    waited.start();
    while (!everyWindowMade() && waited.elapsed() < test::HangCeilingMs) {
        QCoreApplication::processEvents();
        const int now = formsMade();
        // made follows the count from pass to pass, so the limit applies to each pass alone: from
        // 5 to 5 or 6 is allowed, from 5 to 7 is not.
        ASSERT_LE(now, made + 1);
        made = now;
    }
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(everyWindowMade());
    EXPECT_EQ(formsMade(), 69);
    EXPECT_EQ(watch.paintedAtSecond, std::optional<bool>(true)) << "made after the main window's first frame";
    // Made hidden, the keyboard left with the main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<platform::Form*>(w)) {
            EXPECT_EQ(f->isVisible(), f == V65x) << platform::toStd(f->objectName());
        }
    }
    // Making 68 more windows must not take the activation or the focus from the main window, or
    // the player's typing would go elsewhere.
    EXPECT_EQ(QApplication::activeWindow(), V65x);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), V65x);
}

TEST_F(Startup, AWindowReadBeforeItsTurnIsMadeWithEveryWindowStillToCome)
{
    startProgram();
    // The precondition: no event pass has run, so whatever exists after the read below was made by
    // the read.
    ASSERT_EQ(formsMade(), 1);
    // The start-list window is among the last but one third; reading it
    // makes it, and every window still to come, in their order.
    ASSERT_NE(Data.get(), nullptr);
    EXPECT_TRUE(Data.made());
    // One read completes the whole set and not just the window asked for, so the count goes from 1
    // to 69 at once.
    EXPECT_TRUE(everyWindowMade());
    EXPECT_EQ(formsMade(), 69);
    EXPECT_EQ(Data->objectName(), QStringLiteral("TData"));
    // The window that keeps the track window is made before it, as ever.
    EXPECT_EQ(Veljbana->parentWidget(), static_cast<QWidget*>(Fyllikup));
}

// The player's first press or key is handled with every window made, also
// when it comes before their turn: nothing the player does is done on a
// program made only in part.
class FirstInput : public Startup, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstInput, IsHandledWithEveryWindowMade)
{
    startProgram();
    // The input has to arrive while windows are still to come, otherwise the test would show
    // nothing.
    ASSERT_FALSE(everyWindowMade());
    struct Watch : QObject {
        int seen = 0;
        bool madeWhenSeen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The filter sits on the edit field itself, so everyWindowMade() is asked at the
            // moment the field receives the input. The windows must be finished before the
            // delivery, not merely soon after it.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
                ++seen;
                madeWhenSeen = everyWindowMade();
            }
            return false;
        }
    } watch;
    V65x->Namn->installEventFilter(&watch);
    // True sends a mouse press and false a key press, matching the names given to the two
    // instances.
    if (GetParam())
        QTest::mousePress(V65x->Namn, Qt::LeftButton);
    else
        QTest::keyPress(V65x->Namn, Qt::Key_A);
    V65x->Namn->removeEventFilter(&watch);
    // Exactly one event must have reached the field. With none, madeWhenSeen would still hold its
    // starting value and say nothing about the windows.
    ASSERT_EQ(watch.seen, 1);
    EXPECT_TRUE(watch.madeWhenSeen);
    EXPECT_EQ(formsMade(), 69);
}

// Bool() runs the test with false and with true, and the function turns these into the readable
// names Key and Press.
INSTANTIATE_TEST_SUITE_P(PressOrKey, FirstInput, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& press) { return press.param ? "Press" : "Key"; });

TEST_F(Startup, MainWindowStartTexts)
{
    startProgram();
    MainWindowControls& w = *V65x;
    EXPECT_EQ(w.clientWidth(), 772);
    EXPECT_EQ(w.clientHeight(), 559);

    // LRaderoreduc starts as 0, unlike LabelKup and LabelRadantal, which start as x. After a
    // recount that drops a built system all three read x.
    const std::vector<std::pair<Label*, QString>> texts = {
        {w.LabelRadantal, QStringLiteral("x")},
        {w.LabelKup, QStringLiteral("x")},
        {w.LRaderoreduc, QStringLiteral("0")},
        {w.Maxrader, QStringLiteral("0")},
        {w.Lantalraderutan, QStringLiteral("0")},
        {w.LReducgrad, QStringLiteral("0 %")},
        {w.Antalkusar, QStringLiteral("0")},
        {w.Label2, QStringLiteral("hästar")},
        {w.Labelantalvlk, QStringLiteral("Villkor, 0 st")},
        {w.Lsnvlk, QStringLiteral("0")},
        {w.Lvchvlk, QStringLiteral("0")},
    };
    for (const auto& [label, text] : texts) {
        EXPECT_EQ(label->text(), text) << platform::toStd(label->objectName());
        EXPECT_TRUE(label->isVisible()) << platform::toStd(label->objectName());
    }
    EXPECT_EQ(w.NejPanel->caption(), QStringLiteral("0 Nej"));
    EXPECT_EQ(w.LabelRes->text(), QStringLiteral("-"));
    // The two labels share one rectangle, so only one of them may be shown at a time; at the start
    // that is LabelRes.
    EXPECT_EQ(w.ResF->geometry(), w.LabelRes->geometry());
    for (Label* heading : {w.Pris1, w.Pris3, w.Pris4})
        EXPECT_TRUE(heading->isVisible());
    for (Label* hidden : {w.Prisrader, w.Prisavg, w.Pristot, w.ResF, w.LVeljbana})
        EXPECT_FALSE(hidden->isVisible()) << platform::toStd(hidden->objectName());
    EXPECT_FALSE(w.KnReducera->isEnabled());
    for (QPushButton* b : {w.Button2, w.Button3, w.Button4, w.Button5, w.LATGfil})
        EXPECT_TRUE(b->isEnabled());
    // All four boxes carry the same text and start unchecked, but the last two are hidden, so
    // visibility is checked one by one below.
    for (QCheckBox* c : {w.VlkstartnrJA, w.VlkvinstchJA, w.Vlkovrigt, w.CBUtdelning}) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_EQ(c->text(), QStringLiteral("aktiv"));
    }
    EXPECT_TRUE(w.VlkstartnrJA->isVisible());
    EXPECT_TRUE(w.VlkvinstchJA->isVisible());
    EXPECT_FALSE(w.Vlkovrigt->isVisible());
    EXPECT_FALSE(w.CBUtdelning->isVisible());
    EXPECT_EQ(w.Namn->maxLength(), 50);
    EXPECT_EQ(w.Datum->maxLength(), 25);
    EXPECT_EQ(w.KnHemsida->text(), QStringLiteral("https://sitrel.example"));
    EXPECT_EQ(w.Signalhest->brushColor(), platform::clLime);
    EXPECT_EQ(w.Signalstreck->brushColor(), platform::clLime);
    EXPECT_EQ(w.Signalodds->brushColor(), platform::clRed);
    EXPECT_EQ(w.OpenDialogRank.filter, QStringLiteral("Sitrel V5 (*.V5)|*.V5"));
    EXPECT_EQ(w.SaveDialogFil.filter, QStringLiteral("ATG-fil (*.xml)|*.xml"));
}

TEST_F(Startup, RankGridCellsKeepTheirPlaceAndName)
{
    startProgram();
    MainWindowControls& w = *V65x;
    struct Cell {
        int L, g, n;
        const char* name;
    };
    // A name is R, the leg, the group and the start number in two digits: R2307 is leg 2, group 3,
    // number 7. The picks include the first and the last cell of the five played legs.
    const Cell cells[] = {
        {1, 1, 1, "R1101"},  {1, 4, 15, "R1415"}, {2, 3, 7, "R2307"},
        {3, 2, 12, "R3212"}, {5, 1, 9, "R5109"},  {5, 4, 15, "R5415"},
    };
    for (const Cell& c : cells) {
        Label* cell = w.R[c.L][c.g][c.n];
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->objectName(), platform::qs(c.name));
        // Looking the cell up by its name must lead to the same object as the array slot, so the
        // two ways to a cell cannot drift apart.
        EXPECT_EQ(platform::findControl<Label>(&w, platform::qs(c.name)), cell);
        // For R2307 this gives x = 41 + 61 + 30 = 132 and y = 129 + 90 = 219. Cells are 14 wide on
        // a step of 15, and four of them fill 60 of the 61 pixels between two legs.
        EXPECT_EQ(cell->geometry(), QRect(41 + 61 * (c.L - 1) + 15 * (c.g - 1), 129 + 15 * (c.n - 1), 14, 14))
            << c.name;
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->text(), QString());
        EXPECT_EQ(cell->color(), platform::clWhite);
    }
    // The two fixed legs exist but cannot be seen: leg 6 hidden, leg 7 right
    // of the client area.
    for (int g = 1; g <= 4; ++g)
        for (int n = 1; n <= 15; ++n) {
            EXPECT_FALSE(w.R[6][g][n]->isVisible());
            // Leg 7 is not hidden by a flag but by its place: 962 lies far to the right of the
            // client width of 772.
            EXPECT_GE(w.R[7][g][n]->x(), 962);
            EXPECT_GT(w.R[7][g][n]->x(), w.clientWidth());
        }
    EXPECT_EQ(w.R[7][4][15]->objectName(), QStringLiteral("R7415"));
    EXPECT_EQ(w.Button19->text(), QStringLiteral("Avd 1"));
    EXPECT_EQ(w.Button23->text(), QStringLiteral("Avd 5"));
    EXPECT_EQ(w.Button23->size(), QSize(63, 20));
    // The leg buttons follow the grid: the one for leg 6 is hidden and the one for leg 7 stands
    // outside the client area.
    EXPECT_FALSE(w.Button24->isVisible());
    EXPECT_GT(w.Button25->x(), w.clientWidth());
}

TEST_F(Startup, WinnersSelectorsAtStart)
{
    startProgram();
    MainWindowControls& w = *V65x;
    struct Selector {
        const char* name;
        int g, k;
        const char* caption;
        int x, y;
    };
    // In group 1 the caption is k less 2, so Avin7 reads 5 and Avin2 reads 0; in the other groups
    // k is the caption. Places follow the caption and the group: y = 492 - 16 * caption, x = 22 +
    // 16 * (g - 1). Avin4, with caption 2, stands at 22, 460.
    const Selector shown[] = {
        {"Avin7", 1, 7, "5", 22, 412}, {"Avin2", 1, 2, "0", 22, 492}, {"Avin4", 1, 4, "2", 22, 460},
        {"Bvin5", 2, 5, "5", 38, 412}, {"Bvin0", 2, 0, "0", 38, 492}, {"Cvin3", 3, 3, "3", 54, 444},
        {"Dvin1", 4, 1, "1", 70, 476}, {"Dvin0", 4, 0, "0", 70, 492},
    };
    for (const Selector& s : shown) {
        Label* l = w.vinnare(s.g, s.k);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), platform::qs(s.name));
        EXPECT_EQ(l->text(), platform::qs(s.caption)) << s.name;
        EXPECT_EQ(l->geometry(), QRect(s.x, s.y, 14, 15)) << s.name;
        EXPECT_TRUE(l->isVisible()) << s.name;
    }
    // Each group has eight selectors but shows six, for 0 to 5. The two left over are k 0 and 1 in
    // group 1 and k 6 and 7 in the others; they exist, hidden and below the client area.
    for (const char* name : {"Avin0", "Avin1", "Bvin6", "Bvin7", "Cvin6", "Cvin7", "Dvin6", "Dvin7"}) {
        Label* l = platform::findControl<Label>(&w, platform::qs(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_FALSE(l->isVisible()) << name;
        EXPECT_GE(l->y(), w.clientHeight()) << name;
    }
    // The colours are checked on all 32 selectors, those out of sight included.
    for (int g = 1; g <= 4; ++g)
        for (int k = 0; k <= 7; ++k) {
            EXPECT_EQ(w.vinnare(g, k)->color(), platform::clWhite);
            EXPECT_EQ(w.vinnare(g, k)->fontColor(), platform::clSilver);
        }
}

TEST_F(Startup, AbcdStripsAtStart)
{
    startProgram();
    MainWindowControls& w = *V65x;
    // With the bar at its lowest position, 1, the four strips are numbered 1 to 4, as the loop
    // below checks.
    EXPECT_EQ(w.RullistV->minimum(), 1);
    EXPECT_EQ(w.RullistV->maximum(), 97);
    EXPECT_EQ(w.RullistV->position(), 1);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w.Vnr[r]->text(), QString::number(r));
        EXPECT_EQ(w.Vnr[r]->objectName(), QStringLiteral("Vnr%1").arg(r));
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g) {
                Label* letter = w.V[r][L][g];
                // The group number becomes a letter, 1 to 4 giving A to D, so strip 2, leg 3,
                // group 4 is named V23D.
                EXPECT_EQ(letter->objectName(), QStringLiteral("V%1%2%3").arg(r).arg(L).arg(QChar(u'A' + g - 1)));
                EXPECT_EQ(letter->text(), QStringLiteral(" ") + QChar(u'A' + g - 1));
                EXPECT_EQ(letter->color(), platform::clWhite);
                EXPECT_EQ(letter->fontColor(), platform::clSilver);
                // isVisible() only tells that a label is not hidden, so it is true for leg 7
                // although that leg lies outside the window. The test on x covers that leg.
                EXPECT_EQ(letter->isVisible(), L != 6);
                if (L == 7) {
                    EXPECT_GT(letter->x(), w.clientWidth());
                }
            }
        for (int k = 0; k <= 7; ++k) {
            Label* count = w.VAntal[r][k];
            // A count is named by strip and number without a letter, so V23 is count 3 of strip 2
            // and does not clash with the letters V23A to V23D.
            EXPECT_EQ(count->objectName(), QStringLiteral("V%1%2").arg(r).arg(k));
            EXPECT_EQ(count->text(), QString::number(k));
            EXPECT_EQ(count->color(), platform::clWhite);
            // Counts 6 and 7 are put away like legs 6 and 7: the first hidden, the second moved to
            // the right of the client area.
            EXPECT_EQ(count->isVisible(), k != 6);
            if (k == 7) {
                EXPECT_GT(count->x(), w.clientWidth());
            }
        }
        // Count 5 stands level with leg 1, count 0 below leg 5; strips 76 apart.
        EXPECT_EQ(w.VAntal[r][5]->y(), w.V[r][1][1]->y());
        EXPECT_GT(w.VAntal[r][0]->y(), w.V[r][5][1]->y());
        EXPECT_GT(w.VAntal[r][0]->x(), w.V[r][1][4]->x());
        // Strip 1 has no strip to its left, so the distance is measured from the second on.
        if (r > 1) {
            EXPECT_EQ(w.V[r][1][1]->x() - w.V[r - 1][1][1]->x(), 76);
        }
    }
    // Every strip lies inside its region of the window.
    for (int r = 1; r <= 4; ++r) {
        // Strip 1 gives the left edge of the region and strip 4 the right one. Count 0 is the
        // lowest label compared with the legs above, so it is used for the bottom.
        EXPECT_GE(w.V[r][1][1]->x(), 102);
        EXPECT_LE(w.VAntal[r][0]->geometry().right(), 495);
        EXPECT_LE(w.VAntal[r][0]->geometry().bottom(), 513);
    }
}

TEST_F(Startup, CompositionListTexts)
{
    startProgram();
    platform::StringGrid* grid = V65x->ABClista;
    EXPECT_EQ(grid->colCount(), 3);
    // One heading row and 120 compositions.
    EXPECT_EQ(grid->rowCount(), 121);
    EXPECT_EQ(grid->colWidth(0), 87);
    EXPECT_EQ(grid->colWidth(1), 75);
    EXPECT_EQ(grid->colWidth(2), 55);
    EXPECT_EQ(grid->cells(0, 0), QStringLiteral(" A  B  C  D"));
    EXPECT_EQ(grid->cells(1, 0), QStringLiteral("  Rader"));
    EXPECT_EQ(grid->cells(2, 0), QStringLiteral(" Kvar"));
    // Starts at row 1 because row 0 holds the headings; without any marks the rows below are
    // blank.
    for (int r = 1; r <= 120; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->cells(c, r), QString()) << c << "," << r;

    // Entries 1 to 56 are the ways to spread five legs over four groups, 8 over 3 = 56, beginning
    // with all in A and ending with all in D. The picked entries after them add up to six legs at
    // 57 and to seven at 85 and 120.
    const std::pair<int, const char*> texts[] = {
        {1, " 5  0  0  0"},  {2, " 4  1  0  0"},  {3, " 4  0  1  0"},  {4, " 4  0  0  1"},   {5, " 3  2  0  0"},
        {56, " 0  0  0  5"}, {57, " 0  6  0  0"}, {85, " 0  7  0  0"}, {120, " 0  0  0  7"},
    };
    for (const auto& [k, text] : texts)
        EXPECT_EQ(AbcText[k], text) << k;
    // Every composition that can occur in V5 (1 to 56) names five played legs.
    for (int k = 1; k <= 56; ++k) {
        const std::string& t = AbcText[k];
        // The length is checked before the digits are read. Each group takes a space and a digit
        // with one more space between groups, so the digits stand at 1, 4, 7 and 10.
        ASSERT_EQ(t.size(), 11u) << k;
        // Entry 5 reads 3, 2, 0, 0 and gives 3 + 2 + 0 + 0 = 5.
        EXPECT_EQ((t[1] - '0') + (t[4] - '0') + (t[7] - '0') + (t[10] - '0'), 5) << k;
    }
    for (int k = 1; k <= 120; ++k)
        EXPECT_EQ(AbcKvarText[k], " 100 %") << k;
}

TEST_F(Startup, NoScrollBarsOnAScreenOf800By600)
{
    // The screen size has to be set before the start, because the main window is sized and placed
    // for it there. The client area of 772 by 559 fits in 800 by 600.
    platform::setScreenSizeForTests(QSize(800, 600));
    startProgram();
    EXPECT_FALSE(V65x->horizontalScrollBarVisible());
    EXPECT_FALSE(V65x->verticalScrollBarVisible());
}

TEST_F(Startup, ShownCentredOnTheScreen)
{
    platform::setScreenSizeForTests(QSize(1280, 1024));
    startProgram();
    const QRect frame = V65x->frameGeometry();
    // The middle of 1280 by 1024 is 640, 512. QRect::center() works in whole pixels, so a frame of
    // even width or height can be off by one.
    EXPECT_NEAR(frame.center().x(), 640, 1);
    EXPECT_NEAR(frame.center().y(), 512, 1);
    EXPECT_FALSE(V65x->horizontalScrollBarVisible());
    EXPECT_FALSE(V65x->verticalScrollBarVisible());
}

TEST_F(Startup, ScrollBarsOnASmallScreen)
{
    // Too small both ways, 640 against 772 and 480 against 559, so both bars are needed.
    platform::setScreenSizeForTests(QSize(640, 480));
    startProgram();
    EXPECT_TRUE(V65x->horizontalScrollBarVisible());
    EXPECT_TRUE(V65x->verticalScrollBarVisible());
}

// The whole frame of the main window, title bar and scroll bars with it, lies
// on the screen it opens on; on a small one the window scrolls. One screen a
// process: the program starts once in each.
class MainWindowOnScreen : public Startup, public ::testing::WithParamInterface<QSize> {};

TEST_P(MainWindowOnScreen, TheWholeFrameLiesOnTheScreen)
{
    const QSize screen = GetParam();
    platform::setScreenSizeForTests(screen);
    startProgram();
    // Lets the waiting show, move and resize events be handled, so that the frame is measured
    // where the window ends up.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QRect frame = V65x->frameGeometry();
    // Makes sure there is a title bar or border at all; without one the next check would be no
    // stricter than a check of the bare window.
    ASSERT_GT(frame.height(), V65x->height()) << "the window has a frame";
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Only the 640 by 480 case comes in here, since at 800 by 600 the window shows no scroll bars.
    if (screen.width() < 800) {
        auto* area = V65x->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(V65x->rect().contains(area->horizontalScrollBar()->geometry()));
        EXPECT_TRUE(V65x->rect().contains(area->verticalScrollBar()->geometry()));
    }
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, MainWindowOnScreen, ::testing::Values(QSize(640, 480), QSize(800, 600)),
                         [](const ::testing::TestParamInfo<QSize>& screen) {
                             // Gives names such as 640x480. A test name may hold only letters,
                             // digits and underscores, so the x serves as the separator.
                             return std::to_string(screen.param.width()) + "x" + std::to_string(screen.param.height());
                         });

TEST_F(Startup, FirstStartWritesTheStartWindowSetting)
{
    const std::string folder = test::testTempDir() + "/Sitrel/V5/";
    // The folder must be absent beforehand, so that both it and the file in it are shown to come
    // from the start.
    ASSERT_FALSE(std::filesystem::exists(folder));
    startProgram();
    EXPECT_EQ(Datamapp, folder);
    EXPECT_EQ(fileBytes(folder + "Startruta.txt"), "Visa ruta.\r\n");
    EXPECT_EQ(VisaStartruta, 1);
}

TEST_F(Startup, ExistingSettingIsReadAtStart)
{
    const std::string folder = test::testTempDir() + "/Sitrel/V5/";
    std::filesystem::create_directories(folder);
    // Written before the start with the value that is not the default, so the 0 below can only
    // have been read from the file.
    writeBytes(folder + "Startruta.txt", "Visa ej ruta.\r\n");
    startProgram();
    EXPECT_EQ(VisaStartruta, 0);
    EXPECT_EQ(fileBytes(folder + "Startruta.txt"), "Visa ej ruta.\r\n");
}

TEST_F(Startup, StartWindowSettingReadRules)
{
    startProgram();
    const std::string path = Datamapp + "Startruta.txt";
    struct Case {
        const char* bytes;
        int expected;
        const char* fileAfter;
    };
    // Only the first line counts, and only the exact text turns the window off: another case or a
    // space before or after it gives 1. The line may end in CR LF, LF or nothing. A file that has
    // a line is left as it is; an empty one is rewritten.
    const Case cases[] = {
        {"Visa ej ruta.\r\n", 0, "Visa ej ruta.\r\n"},
        {"Visa ej ruta.", 0, "Visa ej ruta."},
        {"Visa ej ruta.\nVisa ruta.\n", 0, "Visa ej ruta.\nVisa ruta.\n"},
        {"visa ej ruta.\r\n", 1, "visa ej ruta.\r\n"},
        {"Visa ej ruta. \r\n", 1, "Visa ej ruta. \r\n"},
        {" Visa ej ruta.\r\n", 1, " Visa ej ruta.\r\n"},
        {"Visa ruta.\r\nVisa ej ruta.\r\n", 1, "Visa ruta.\r\nVisa ej ruta.\r\n"},
        {"", 1, "Visa ruta.\r\n"},  // no line: the default, written anew
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        // Set to the opposite of the expected value, so a call that leaves the variable alone
        // fails.
        VisaStartruta = c.expected == 0 ? 1 : 0;
        settleDataFolderAndStartWindow();
        EXPECT_EQ(VisaStartruta, c.expected) << '"' << c.bytes << '"';
        EXPECT_EQ(fileBytes(path), c.fileAfter) << '"' << c.bytes << '"';
    }
    // A missing file in an existing folder is written with the default.
    std::filesystem::remove(path);
    // Starts from 0 so that the default of 1 has to be set by the call.
    VisaStartruta = 0;
    settleDataFolderAndStartWindow();
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_EQ(fileBytes(path), "Visa ruta.\r\n");
}

TEST_F(Startup, AnOversizedStartWindowFileIsRefusedAndStartUpGoesOn)
{
    // Ten times the largest file the one-line format allows, all line feeds.
    const std::string folder = test::testTempDir() + "/Sitrel/V5/";
    std::filesystem::create_directories(folder);
    // 40960 is ten times the limit of 4096 bytes that the message below names.
    const std::string huge(40960, '\n');
    writeBytes(folder + "Startruta.txt", huge);
    startProgram();
    // Asserted and not just expected, since the next lines read the first entry.
    ASSERT_EQ(platform::dialogLog().size(), 1u);
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::Exception);
    EXPECT_EQ(platform::toStd(platform::dialogLog()[0].text),
              "Filen " + folder + "Startruta.txt kunde inte läsas. Filen är större än 4096 byte.");
    // The refused file gives the default, as an empty one does, but it is not overwritten.
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_EQ(fileBytes(folder + "Startruta.txt"), huge);  // left for the player to look at
    EXPECT_TRUE(V65x->isVisible());
}

TEST_F(Startup, SavesKilledInAnEarlierRunAreClearedAtStart)
{
    // An earlier run died in two saves in the data folder: one in its
    // temporary file, one in the middle of writing a hard-linked file in
    // place (its recovery copy kept, the file half written).
    const std::string folder = test::testTempDir() + "/Sitrel/V5/";
    std::filesystem::create_directories(folder);
    // The start-up writes nothing here, so its own sweep is what clears.
    writeBytes(folder + "Startruta.txt", "Visa ruta.\r\n");
    writeBytes(folder + "ledger.eko", "old ledger\r\n");
    // A hard link gives the same file a second name. Reading through ledger-copy.eko later shows
    // whether the old bytes went back into that very file and not into a new one under the first
    // name.
    ASSERT_EQ(::link((folder + "ledger.eko").c_str(), (folder + "ledger-copy.eko").c_str()), 0);
    // A child process does the unfinished saves, so that their writer has really ended by the time
    // the program starts in this process.
    const pid_t earlierRun = ::fork();
    // The child leaves through _exit() on every path. No destructors or exit handlers run, so the
    // copy object cannot tidy up after itself and the test framework does not carry on twice.
    if (earlierRun == 0) {
        // mkstemp() writes the chosen name into the string it is given, so the pattern has to be a
        // modifiable one.
        std::string tmp = platform::saveTempPattern(folder.substr(0, folder.size() - 1));
        const int fd = ::mkstemp(tmp.data());
        (void)::write(fd, "half", 4);
        const int file = ::open((folder + "ledger.eko").c_str(), O_RDWR);
        struct stat st {};
        ::fstat(file, &st);
        platform::InPlaceRecovery copy;
        if (fd < 0 || file < 0)
            ::_exit(1);
        const std::string walked = folder.substr(0, folder.size() - 1);
        // O_PATH gives a handle that only stands for the folder, without opening it for reading.
        const int dir = ::open(walked.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // An empty result means that the copy was kept; anything else ends the child with 1, which
        // the parent reads as a failed preparation.
        if (!copy.keep(dir, walked, "ledger.eko", file, st, test::oldBytesOf("old ledger\r\n"), "new ledger text\r\n")
                 .empty())
            ::_exit(1);
        // Six bytes replace the old le of the old text, so the file now reads new ledger. That is
        // neither the old content nor the complete new one, new ledger text.
        if (::pwrite(file, "new le", 6, 0) != 6)  // the new bytes' first part, as a killed save leaves them
            ::_exit(1);
        ::_exit(0);  // ends without dropping the copy, as a killed save does
    }
    // Starts as a value that does not read as a normal exit, so a waitpid() that fails also fails
    // the check below.
    int status = 1;
    ::waitpid(earlierRun, &status, 0);
    // Without a properly prepared folder the rest proves nothing, so the test stops here. Six
    // entries must lie there: the setting, the two ledger names and the three leftovers.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The temporary, the copy, and the data folder's note of the copy.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 6);

    startProgram();
    // Read through the second name: the old text is back in the shared file, and the link between
    // the two names still holds.
    EXPECT_EQ(fileBytes(folder + "ledger-copy.eko"), "old ledger\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted. The comparison goes by
    // character value, which puts the capital S first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Startruta.txt", "ledger-copy.eko", "ledger.eko"}));
}

TEST_F(Startup, DataFolderFailureIsReportedAndStartUpGoesOn)
{
    // A file where a folder of the path must be: the folder cannot be made.
    const std::string blocker = test::testTempDir() + "/blocker";
    writeBytes(blocker, "x");
    // The data folder is looked for below this variable, so it must point at the plain file before
    // the start. The last argument replaces a value that is already set.
    setenv("LOCALAPPDATA", blocker.c_str(), 1);
    startProgram();
    ASSERT_EQ(platform::dialogLog().size(), 1u);
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::Exception);
    EXPECT_TRUE(platform::dialogLog()[0].text.contains(QStringLiteral("Sitrel/V5")))
        << platform::toStd(platform::dialogLog()[0].text);
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_TRUE(V65x->isVisible());
    // The failure must not stop the other windows from being made; the two read here include the
    // last one in the order.
    EXPECT_TRUE(Data != nullptr && InfoOmHemtning != nullptr);
}

namespace {

// The answers are given in the order the dialogs come, the save dialog included, while questions
// lists only the yes and no boxes.
struct CloseCase {
    const char* what;
    uint8_t kupongsystem, enkelrader, sparat;
    std::vector<platform::Answer> answers;
    std::vector<const char*> questions;
    bool closes;
};

// Google Test finds this by the argument's type and prints the case name in messages instead of
// the bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.what; }

const char* const SaveQuestion = "Ska systemet sparas innan programmet stängs?";
const char* const CloseQuestion = "Ska programmet stängas?";

// Does not build on Startup, so nothing is cleared for it beforehand and the test empties the
// dialog log itself.
class CloseQuery : public ::testing::TestWithParam<CloseCase> {};

}  // namespace

TEST_P(CloseQuery, AsksAndClosesOnlyAsAllowed)
{
    using platform::Answer;
    const CloseCase& c = GetParam();
    startProgram();
    // The state is set by hand after the start, which spares the test from building a real system.
    KupongsystemFinns = c.kupongsystem;
    EnkelraderFinns = c.enkelrader;
    SystemSparat = c.sparat;
    // Removes what the start may have logged, so that only the dialogs of the closing are counted.
    platform::clearDialogLog();
    for (Answer a : c.answers)
        platform::pushAnswer(a);

    // close() returns whether the window accepted it, which is compared with the case and with the
    // window still being visible.
    const bool closed = V65x->close();

    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(V65x->isVisible(), !c.closes);
    // Yes to the save question opens the save dialog (cancelled here).
    std::vector<platform::ShownDialog> asked;
    int saveDialogs = 0;
    // The save dialog is counted apart, because the list of questions holds only the boxes.
    for (const platform::ShownDialog& d : platform::dialogLog()) {
        if (d.kind == platform::DialogKind::SaveFile)
            ++saveDialogs;
        else
            asked.push_back(d);
    }
    // In the table Cancel is used only as the answer to the save dialog and comes last, so a case
    // ending in it must have opened that dialog once. The test for an empty list guards back().
    const bool saves = !c.answers.empty() && c.answers.back() == Answer::Cancel;
    EXPECT_EQ(saveDialogs, saves ? 1 : 0);
    ASSERT_EQ(asked.size(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) {
        EXPECT_EQ(asked[i].kind, platform::DialogKind::YesNo);
        EXPECT_EQ(asked[i].caption, QStringLiteral("Sitrel för V5"));
        EXPECT_EQ(asked[i].text, platform::qs(c.questions[i]));
    }
    // An answer left over would mean that an expected dialog never came.
    EXPECT_EQ(platform::pendingAnswers(), 0);
    // A refused close leaves the system's state as it was.
    EXPECT_EQ(KupongsystemFinns, c.kupongsystem);
    EXPECT_EQ(SystemSparat, c.sparat);
}

// The save question comes only for coupons or single rows that are not saved. Yes there leads to
// the save dialog and the window stays open; No leads on to the closing question. A box closed
// without an answer counts as No to saving but as Yes to closing, so UnsavedClosedThenClosed ends
// the program.
INSTANTIATE_TEST_SUITE_P(
    Stop, CloseQuery,
    ::testing::Values(CloseCase{"NoSystemNo", 0, 0, 0, {platform::Answer::No}, {CloseQuestion}, false},
                      CloseCase{"NoSystemYes", 0, 0, 0, {platform::Answer::Yes}, {CloseQuestion}, true},
                      CloseCase{"NoSystemBoxClosed", 0, 0, 0, {platform::Answer::Closed}, {CloseQuestion}, true},
                      CloseCase{"SavedSystemAsksOnlyToClose", 1, 0, 1, {platform::Answer::No}, {CloseQuestion}, false},
                      CloseCase{"UnsavedCouponsYesSavesAndStays",
                                1,
                                0,
                                0,
                                {platform::Answer::Yes, platform::Answer::Cancel},
                                {SaveQuestion},
                                false},
                      CloseCase{"UnsavedSingleRowsYesSavesAndStays",
                                0,
                                1,
                                0,
                                {platform::Answer::Yes, platform::Answer::Cancel},
                                {SaveQuestion},
                                false},
                      CloseCase{"UnsavedNoThenNo",
                                1,
                                0,
                                0,
                                {platform::Answer::No, platform::Answer::No},
                                {SaveQuestion, CloseQuestion},
                                false},
                      CloseCase{"UnsavedNoThenYes",
                                1,
                                0,
                                0,
                                {platform::Answer::No, platform::Answer::Yes},
                                {SaveQuestion, CloseQuestion},
                                true},
                      CloseCase{"UnsavedClosedThenClosed",
                                0,
                                1,
                                0,
                                {platform::Answer::Closed, platform::Answer::Closed},
                                {SaveQuestion, CloseQuestion},
                                true}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.what); });

TEST_F(Startup, MainWindowLooksAsLaidOut)
{
    startProgram();
    const QImage image = V65x->client()->grab().toImage();
    // Checked first, since the pixel positions below are only valid in a picture of this size.
    ASSERT_EQ(image.size(), QSize(772, 559));
    // The picture is written only when the variable names a file; an ordinary run leaves nothing
    // behind.
    if (const char* out = std::getenv("SITREL_SCREENSHOT"))
        image.save(QString::fromLocal8Bit(out));
    // The window colour, a white cell, a lime legend and the silver heading
    // of the composition list, each where the layout puts it.
    EXPECT_EQ(QColor(image.pixel(760, 360)), platform::clWindowColor);
    // The middle of the cell for leg 3, group 1, number 5: x = 41 + 122 + 7 = 170 and y = 129 + 60
    // + 7 = 196.
    EXPECT_EQ(QColor(image.pixel(41 + 61 * 2 + 7, 129 + 15 * 4 + 7)), platform::clWhite);
    // One pixel inside the top left corner, where the selector's background is expected and not
    // its caption.
    EXPECT_EQ(QColor(image.pixel(V65x->Avin[7]->x() + 1, V65x->Avin[7]->y() + 1)), platform::clWhite);
    EXPECT_EQ(QColor(image.pixel(10, 540)), platform::clLime);
}
