// The program's own windows under a real window manager, as a player meets
// them: every box and dialog above every window of the program, and a
// window's own windows above it.
#include "platform/http/LocalTlsServer.h"
#include "platform/saves/SaveHooks.h"
#include "platform/system/Shell.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/Info.h"
#include "core/Versionskoll.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "startlists/Markeraflerah.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "output/Txtfil.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/ChildProcess.h"
#include "support/MainWindowDriver.h"
#include "support/TestSupport.h"
#include "ModalWatch.h"
#include "ProgramWindows.h"
#include "Spots.h"
#include "TenRandomRows.h"
#include "WindowManager.h"
#include "XDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sitrel::test {
namespace {

constexpr unsigned ReturnKey = 0xff0d;  // XK_Return

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
// A point of a window's client area on the screen.
QPoint at(const QWidget* w, int x, int y) { return w->geometry().topLeft() + QPoint(x, y); }

std::string startListPage()
{
    const std::filesystem::path here(__FILE__);
    return fileBytes((here.parent_path().parent_path() / "startlists" / "fixtures" / "chrome.txt").string());
}

// Where the windows lie, bottom to top, and which has the keyboard; the
// program's windows by name, another program's as "Annat program".
std::string where(const WmView& view) { return view.describe(); }

// Whether the window lies above every shown window of the program but those
// given.
bool aboveTheProgram(const WmView& view, unsigned window, const std::vector<unsigned>& besides = {})
{
    const std::vector<unsigned> all = view.stacking();
    const auto at = std::find(all.begin(), all.end(), window);
    if (at == all.end())
        return false;
    const QWidgetList program = QApplication::topLevelWidgets();
    for (auto w = at + 1; w != all.end(); ++w) {
        const bool ours = std::any_of(program.begin(), program.end(),
                                      [&](const QWidget* t) { return t->isVisible() && xid(t) == *w; });
        if (ours && std::find(besides.begin(), besides.end(), *w) == besides.end())
            return false;
    }
    return true;
}

int stackIndex(const WmView& view, unsigned window)
{
    const std::vector<unsigned> all = view.stacking();
    const auto at = std::find(all.begin(), all.end(), window);
    return at == all.end() ? -1 : int(at - all.begin());
}

// Each window of the program named that covers the point moves aside, to the
// screen's right or left edge, whichever leaves the point clear.
void moveClearOf(WmView& view, std::initializer_list<QWidget*> windows, const QPoint& p)
{
    for (QWidget* w : windows) {
        if (!w->isVisible() || !w->frameGeometry().contains(p))
            continue;
        const QRect f = w->frameGeometry();
        const int right = XDesktop::ScreenWidth - f.width();
        w->move(p.x() < right ? right : 0, f.y());
        view.waitUntil([&] { return !w->frameGeometry().contains(p); });
    }
}

struct ProgramStacking : ::testing::Test {
    WmView view;

    void SetUp() override
    {
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        platform::clearDialogLog();
        backToTheMainWindowAlone(view);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(V65x) >= 0; })) << view.describe();
        // The player's first press, on a blank spot left of the rank grid.
        view.click(at(V65x, 6, 300));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(V65x); })) << view.describe();
    }

    void TearDown() override
    {
        platform::setTestMode(true);
        platform::clearScript();
        hideTheProgram(view);
    }

    // The windows of the program that lie over the button moved aside, as
    // the player drags them, wherever the window manager placed them.
    // (The frames as the window manager has them, and the borders round
    // them that take presses: kwin's and mutter's.)
    void clearTheWayTo(const QWidget* button) { clearTheWayTo(button->window(), centreOf(button)); }
    void clearTheWayTo(const QWidget* window, const QPoint& spot)
    {
        constexpr int PressBorders = 24;
        const auto over = [&](const QWidget* w) {
            return view.frameOf(xid(w))
                .adjusted(-PressBorders, -PressBorders, PressBorders, PressBorders)
                .contains(spot);
        };
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == window || !w->isVisible() || !over(w))
                continue;
            // To the screen's side that leaves the spot clear, else below it.
            const QRect f = w->frameGeometry();
            const int right = XDesktop::ScreenWidth - f.width();
            if (spot.x() + PressBorders < right)
                w->move(right, f.y());
            else if (spot.x() - PressBorders > f.width())
                w->move(0, f.y());
            else
                w->move(f.x(), spot.y() + PressBorders + 1);
            ASSERT_TRUE(view.waitUntil([&] { return !over(w); })) << view.describe();
        }
    }

    bool shownByTheManager(const QWidget* w) const { return view.indexOf(w) >= 0 && w->isVisible(); }

    // "Startlistor" on the main window: the start-list window and the
    // instructions window "Hämta startlistor till V5" open where they open.
    void openStartLists()
    {
        clearTheWayTo(V65x->Button31);
        view.click(centreOf(V65x->Button31));
        ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Data) && shownByTheManager(ATGBrowser); }))
            << view.describe();
        ASSERT_TRUE(view.state(xid(ATGBrowser)).above) << view.describe();
    }

    // A blank spot of the window pressed where the player sees it, else its
    // caption bar.
    // Covered whole where the window manager placed the others (kwin can
    // cover the main window so), the others are moved off the middle of its
    // caption bar first.
    void press(const QWidget* w)
    {
        std::optional<QPoint> spot = blankSpot(view, w);
        if (!spot)
            spot = captionSpot(view, xid(w));
        if (!spot) {
            const QRect frame = view.frameOf(xid(w));
            const std::vector<unsigned> extents = view.frameExtents(xid(w));
            const int caption = extents.size() == 4 ? int(extents[2]) : 20;
            clearTheWayTo(w, QPoint(frame.center().x(), frame.top() + caption / 2));
            spot = captionSpot(view, xid(w));
        }
        ASSERT_TRUE(spot) << w->objectName().toStdString() << " is covered\n" << view.describe();
        view.click(*spot);
    }

    // A press on a window of the program that makes it the active one; a
    // window covered whole is taken up from the desktop's window list.
    void use(const QWidget* w)
    {
        if (blankSpot(view, w) || captionSpot(view, xid(w)))
            press(w);
        else
            view.restore(w);
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(w); })) << view.describe();
    }

    // The button pressed where the player sees it, and `during` run inside
    // the box it opens (the box closed as Escape closes it, where `during`
    // left it open).
    void whileItsBoxRuns(const QWidget* button, const std::function<void(QWidget*)>& during)
    {
        platform::setTestMode(false);
        bool looked = false;
        ModalWatch watch(view, [&](QWidget* box) {
            looked = true;
            during(box);
        });
        view.click(centreOf(button));
        ASSERT_TRUE(view.waitUntil([&] { return looked && !QApplication::activeModalWidget(); })) << where(view);
        platform::setTestMode(true);
    }

    // Rows in every leg and "Reducera" open; with `rows`, a system of ten
    // single rows built and its list "Enkelrader" open from "Se raderna".
    void openReducera(bool rows)
    {
        platform::setStopAtPollForTests(0);
        // (A press on a mark already set takes it away: an earlier test of
        // the process may have set these.)
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 4; ++n)
                if (Rank[L].Grupp(n) != 1)
                    pressCell(L, 1, n);
        view.click(centreOf(V65x->Bereknaerader));
        ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(ReduceraF); })) << view.describe();
        if (!rows)
            return;
        typeStakesForTenRandomRows();
        TReduceraF& w = *ReduceraF;
        view.click(centreOf(w.Konstrueraknapp));
        ASSERT_TRUE(view.waitUntil([&] { return EnkelraderFinns == 1; }));
        view.click(centreOf(w.Button5));
        ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Seenkelrader) && view.onTop(Seenkelrader); }))
            << view.describe();
    }

    // A box opened while another program has the keyboard: it asks for
    // attention and lies under that program's window, above every window of
    // the program; a key typed for the other program goes there and the box
    // stays; the player coming back (the main window's caption pressed, or
    // the main window brought back from the task bar) finds it on top with
    // the keyboard.
    void expectTheKeyboardLeftWith(OtherProgram& other, QWidget* box, bool mainMinimised)
    {
        const unsigned b = xid(box);
        // (Shown by metacity only while the box is covered.)
        EXPECT_TRUE(view.waitUntil([&] {
            return view.state(b).attention || (capabilities().marksAttentionOnlyOnACoveredWindow &&
                                               stackIndex(view, other.id()) > stackIndex(view, b));
        })) << where(view);
        EXPECT_EQ(view.activeWindow(), other.id()) << where(view);
        // The other program not marked as asking for attention (as kwin
        // marks a window another program asked to activate), and the box in
        // sight above the program's windows. (Whether it lies over the other
        // program's window is the window manager's rule for a window mapped
        // without the keyboard: icewm, like openbox and xfwm4 with plain
        // windows, puts it on top.)
        EXPECT_FALSE(view.state(other.id()).attention) << where(view);
        EXPECT_TRUE(view.state(b).managed && !view.state(b).iconic) << where(view);
        EXPECT_TRUE(aboveTheProgram(view, b)) << where(view);
        const int keys = other.keysTyped();
        view.key({}, ReturnKey);
        EXPECT_TRUE(view.waitUntil([&] { return other.keysTyped() == keys + 1; }));
        EXPECT_TRUE(box->isVisible());
        if (mainMinimised)
            view.restore(V65x);
        else
            view.click(*captionSpot(view, xid(V65x)));
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == b && view.stacking().back() == b; }))
            << where(view);
    }

    // The start-list window moved over the middle of the main window, clear
    // of its top rows of buttons ("Spara system" the lowest of them, however
    // high the window manager's caption bar is) and of the composition
    // list's "0".
    void startListOverTheMiddle()
    {
        const QRect main = V65x->frameGeometry();
        const QWidget* lowest = V65x->Button9;
        const QPoint to(main.x() - 100,
                        std::max(main.y() + 100, lowest->mapToGlobal(QPoint(0, lowest->height())).y() + 8));
        Data->move(to);
        ASSERT_TRUE(view.waitUntil([&] { return Data->frameGeometry().topLeft() == to && view.isAbove(Data, V65x); }))
            << view.describe();
    }
};

// Each box and dialog the cases open, on top of every window of the program
// as it opens, with the focus; the message boxes' texts in order.
struct TopCheck {
    std::vector<std::string> titles;
    std::vector<std::string> failures;
    QStringList texts;
    void look(WmView& view, QWidget* box)
    {
        if (auto* m = qobject_cast<QMessageBox*>(box))
            texts.append(m->text());
        titles.push_back(box->windowTitle().toStdString());
        if (!view.onTop(box) || view.activeWindow() != xid(box))
            failures.push_back(box->windowTitle().toStdString() + ": " + view.describe());
    }
};

}  // namespace

// A newcomer's first import: the box "Du har väl hästarna i nummerordning på
// atg-sidan. …" opens above the start-list window and the instructions
// window, which stays on top otherwise.
TEST_F(ProgramStacking, TheImportBoxOpensAboveTheStartListAndInstructionsWindows)
{
    openStartLists();
    // A page copied, and nothing copied ("Se Hur gör man?").
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "a page copied" : "nothing copied");
        QGuiApplication::clipboard()->setText(copied ? platform::qs(startListPage()) : QString());
        platform::setTestMode(false);
        TopCheck check;
        ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
        view.click(centreOf(Data->Button23));
        ASSERT_TRUE(view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); }));
        platform::setTestMode(true);
        ASSERT_FALSE(check.texts.isEmpty());
        if (copied) {
            EXPECT_TRUE(
                check.texts.front().startsWith(QStringLiteral("Du har väl hästarna i nummerordning på atg-sidan.")))
                << check.texts.front().toStdString();
        }
        EXPECT_TRUE(check.failures.empty()) << check.failures.front();
        // Closed: the instructions window on top again, the start-list window
        // above the main window.
        EXPECT_TRUE(view.waitUntil([&] { return view.onTop(ATGBrowser) && view.isAbove(Data, V65x); }))
            << view.describe();
        if (!ATGBrowser->isVisible())
            break;
    }
}

// "Hämta system" and "Spara system" with the start-list window over the
// middle of the main window, and with the instructions window open too:
// their dialog opens above both.
TEST_F(ProgramStacking, TheSystemFileDialogsOpenAboveTheStartListWindow)
{
    openStartLists();
    startListOverTheMiddle();
    for (bool instructions : {false, true}) {
        if (!instructions) {
            ATGBrowser->closeForm();
            ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << view.describe();
        } else {
            Data->Button25Click();  // "Hur gör man?": the instructions window again
            ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(ATGBrowser); })) << view.describe();
        }
        for (platform::Button* b : {V65x->Button8, V65x->Button9}) {
            SCOPED_TRACE(::testing::Message() << b->text().toStdString() << (instructions ? " with" : " without")
                                              << " the instructions window");
            platform::setTestMode(false);
            TopCheck check;
            ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
            // (Where the window manager placed a window of the program over it.)
            moveClearOf(view, {Data, ATGBrowser}, centreOf(b));
            view.click(centreOf(b));
            ASSERT_TRUE(view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); }));
            platform::setTestMode(true);
            EXPECT_TRUE(check.failures.empty()) << check.failures.front();
            EXPECT_TRUE(view.waitUntil([&] {
                return view.isAbove(Data, V65x) && (!instructions || view.onTop(ATGBrowser));
            })) << view.describe();
        }
    }
}

// The composition list's "0" asks "Ska vi ta bort alla "Nej" i listan?"
// above the start-list window lying over the main window.
TEST_F(ProgramStacking, TheCompositionListQuestionOpensAboveTheStartListWindow)
{
    openStartLists();
    startListOverTheMiddle();
    platform::setTestMode(false);
    TopCheck check;
    ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
    view.click(centreOf(V65x->Button7));
    ASSERT_TRUE(view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); }));
    ASSERT_FALSE(check.texts.isEmpty());
    EXPECT_EQ(check.texts.back(), QStringLiteral("Ska vi ta bort alla \"Nej\" i listan?"));
    EXPECT_TRUE(check.failures.empty()) << check.failures.front();
}

// A save that waited for another save's lock is refused in a box above the
// start-list window and the instructions window.
TEST_F(ProgramStacking, TheLockRefusalOpensAboveTheStartListWindow)
{
    openStartLists();
    startListOverTheMiddle();
    const std::string path = freshFolder("saves") + "/last.V5";
    writeBytes(path, "gammal\r\n");
    // Another program holds the file's save lock until it is ended.
    const pid_t holder = heldSaveLock(path);
    ASSERT_GT(holder, 0) << "the other program took no lock";

    // The file chosen, and "Ja" to writing over it; the refusal is the box.
    platform::pushFileAnswer(platform::qs(path));
    platform::pushAnswer(platform::Answer::Yes);
    platform::setTestMode(false);
    TopCheck check;
    ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
    moveClearOf(view, {Data, ATGBrowser}, centreOf(V65x->Button9));
    view.click(centreOf(V65x->Button9));
    const bool closed = view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); });
    endChild(holder);
    ASSERT_TRUE(closed) << where(view);
    ASSERT_FALSE(check.texts.isEmpty());
    EXPECT_TRUE(check.texts.back().contains(QStringLiteral("kunde inte sparas"))) << check.texts.back().toStdString();
    EXPECT_TRUE(check.failures.empty()) << check.failures.front();
    EXPECT_EQ(fileBytes(path), "gammal\r\n");
}

// "Enkelrader" from "Se raderna" in "Reducera" after "Konstruera system"
// stays above "Reducera" at every press on the main window: also after it
// was pressed and made active, after it came back from "Se raderna" once
// minimised, and after "Reducera" itself was pressed.
TEST_F(ProgramStacking, TheSingleRowListStaysAboveReduceraAfterPressesOnTheMainWindow)
{
    openReducera(true);
    if (HasFatalFailure())
        return;
    TReduceraF& w = *ReduceraF;

    const auto pressMain = [&] {
        view.click(at(V65x, 6, 300));
        return view.waitUntil([&] { return view.activeWindow() == xid(V65x); });
    };
    const auto listAboveReducera = [&] {
        return view.isAbove(ReduceraF, V65x) && view.isAbove(Seenkelrader, ReduceraF)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << view.describe();
    };
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(listAboveReducera()) << "after a press on the main window";

    view.click(at(Seenkelrader, Seenkelrader->width() - 30, 10));
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(Seenkelrader); })) << view.describe();
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(listAboveReducera()) << "after it was pressed";

    // (A window without a minimise button stays where the window manager
    // minimises no such window: icewm, mutter.)
    ASSERT_TRUE(minimisedOrRefused(view, xid(Seenkelrader)) || !view.minimisable(xid(Seenkelrader))) << view.describe();
    // Where "Reducera" went with it (openbox), from the task bar.
    if (capabilities().minimisesTheParentWithATransient)
        view.restore(Seenkelrader);
    else
        view.click(centreOf(w.Button5));
    ASSERT_TRUE(view.waitUntil([&] {
        return !view.state(xid(Seenkelrader)).iconic && !view.state(xid(ReduceraF)).iconic &&
               !view.state(xid(V65x)).iconic;
    })) << view.describe();
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(listAboveReducera()) << "after it came back from minimised";

    // "Reducera" pressed and made active: its list comes up with it.
    // A blank spot of it that the list does not cover.
    const int wr = ReduceraF->width();
    const int hr = ReduceraF->height();
    for (const QPoint& p : {QPoint(wr - 12, hr - 12), QPoint(12, hr - 12), QPoint(wr - 12, 12), QPoint(12, 12)}) {
        if (!Seenkelrader->frameGeometry().contains(at(ReduceraF, p.x(), p.y()))) {
            view.click(at(ReduceraF, p.x(), p.y()));
            break;
        }
    }
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(ReduceraF); })) << view.describe();
    EXPECT_TRUE(listAboveReducera()) << "after a press on Reducera";
    ASSERT_TRUE(pressMain()) << view.describe();
    EXPECT_TRUE(listAboveReducera()) << "after a press on Reducera and then on the main window";
}

// A box or dialog lies above every window of the program and no higher:
// another program's window that the player presses while it runs comes
// above it and takes the keyboard; a press on a window of the program brings
// the box back on top with the keyboard. With and without the instructions
// window "Hämta startlistor till V5", which stays on top otherwise: the file
// dialog of "Hämta system", and the newcomer's first import box.
TEST_F(ProgramStacking, ABoxLiesUnderAnotherProgramPressedWhileItRuns)
{
    openStartLists();
    startListOverTheMiddle();
    OtherProgram other(QRect(20, 700, 360, 300));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << where(view);
    use(V65x);

    const struct {
        const char* what;
        bool instructions;
        platform::Button* (*button)();
    } cases[] = {
        {"Hämta system, without the instructions window", false, [] { return V65x->Button8; }},
        {"Hämta system, with the instructions window", true, [] { return V65x->Button8; }},
        {"the first import's box, with the instructions window", true, [] { return Data->Button23; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.instructions && ATGBrowser->isVisible()) {
            ATGBrowser->closeForm();
            ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << where(view);
        } else if (c.instructions && !ATGBrowser->isVisible()) {
            Data->Button25Click();
            ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(ATGBrowser); })) << where(view);
        }
        QGuiApplication::clipboard()->setText(platform::qs(startListPage()));
        platform::setTestMode(false);
        int looked = 0;
        ModalWatch watch(view, [&](QWidget* box) {
            if (looked++ > 0)
                return;  // the boxes after the first close as they open
            const unsigned b = xid(box);
            EXPECT_TRUE(aboveTheProgram(view, b)) << "as it opens\n" << where(view);

            // Another program pressed: above the box, with the keyboard.
            const std::optional<QPoint> spot = seenSpot(view, other.id());
            ASSERT_TRUE(spot) << where(view);
            view.click(*spot);
            EXPECT_TRUE(view.waitUntil([&] {
                return view.activeWindow() == other.id() && stackIndex(view, other.id()) > stackIndex(view, b);
            })) << "another program pressed\n"
                << where(view);
            EXPECT_TRUE(aboveTheProgram(view, b)) << where(view);
            EXPECT_FALSE(view.state(b).above) << where(view);
            if (ATGBrowser->isVisible()) {
                EXPECT_FALSE(view.state(xid(ATGBrowser)).above) << where(view);
            }

            // A window of the program pressed: the box on top again.
            for (const QWidget* w : {static_cast<const QWidget*>(V65x), static_cast<const QWidget*>(Data),
                                     static_cast<const QWidget*>(ATGBrowser)}) {
                if (!w->isVisible())
                    continue;
                const std::optional<QPoint> at = captionSpot(view, xid(w));
                if (!at)
                    continue;
                view.click(*at);
                EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == b && view.stacking().back() == b; }))
                    << "after a press on " << w->objectName().toStdString() << "\n"
                    << where(view);
            }
        });
        view.click(centreOf(c.button()));
        ASSERT_TRUE(view.waitUntil([&] { return looked > 0 && !QApplication::activeModalWidget(); }));
        platform::setTestMode(true);
        // Closed: the instructions window on top again, over the other program too.
        EXPECT_TRUE(view.waitUntil([&] {
            return !c.instructions || (view.state(xid(ATGBrowser)).above && view.onTop(ATGBrowser));
        })) << where(view);
        // Closed with the keyboard: the window the box came from has it, not
        // the other program pressed while the box ran, which lies under it.
        const QWidget* opener = c.button()->window();
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(opener); }))
            << "the box closed, opened from " << opener->objectName().toStdString() << "\n"
            << where(view);
    }
}

// A box of the main window's ("rankens 0"): the main window pressed while
// it runs (the box takes the keyboard), another program brought back from
// the task bar over it, then the box's caption pressed: the box lies on top
// again, with the keyboard. The two presses on the box's caption land on
// one spot: the view waits the window manager's double-press time out
// between them (metacity takes two such presses for a double press, which
// gives the keyboard and raises nothing).
TEST_F(ProgramStacking, ABoxPressedAfterAnotherProgramCameBackLiesOverIt)
{
    OtherProgram other(QRect(XDesktop::ScreenWidth - 420, 60, 400, 320));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << where(view);
    view.minimise(other.id());
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).iconic; })) << where(view);
    use(V65x);
    whileItsBoxRuns(V65x->Button10, [&](QWidget* box) {
        const unsigned b = xid(box);
        const std::optional<QPoint> caption = captionSpot(view, b);
        ASSERT_TRUE(caption) << where(view);
        view.click(*caption);
        press(V65x);
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == b; })) << where(view);
        view.restore(other.id());
        ASSERT_TRUE(view.waitUntil([&] {
            return view.activeWindow() == other.id() && stackIndex(view, other.id()) > stackIndex(view, b);
        })) << where(view);
        view.click(*captionSpot(view, b));
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == b && view.stacking().back() == b; }))
            << where(view);
    });
}

// A box of the main window's ("rankens 0"), another program pressed while
// it runs, the box minimised (the program brings it back at once) and then
// answered with the keyboard: the main window has the keyboard again.
TEST_F(ProgramStacking, ABoxMinimisedAndAnsweredLeavesTheKeyboardInItsOpener)
{
    OtherProgram other(QRect(XDesktop::ScreenWidth - 420, 60, 400, 320));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << where(view);
    use(V65x);
    whileItsBoxRuns(V65x->Button10, [&](QWidget* box) {
        const unsigned b = xid(box);
        view.click(*seenSpot(view, other.id()));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == other.id(); })) << where(view);
        view.minimise(b);
        // Brought back by the program; with the keyboard where the window
        // manager gives it to a window brought back, else pressed.
        ASSERT_TRUE(view.waitUntil([&] { return !view.state(b).iconic; })) << where(view);
        if (view.activeWindow() != b)
            view.click(*captionSpot(view, b));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == b && !view.state(b).iconic; })) << where(view);
        view.key({}, 0xff1b);  // Escape
    });
    EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(V65x); })) << where(view);
}

namespace {
// The version answer, arriving while the player works in another program,
// leaves the keyboard there: the box comes up above the program's windows and
// under the other program's, asking for attention, and a key typed goes to
// the other program. With the main window minimised too, where the box does
// not come up over the other program either.
struct VersionAnswerStacking : ProgramStacking {
    std::unique_ptr<LocalTlsServer> server;
    void answerWhileAnotherProgramWorks(bool mainMinimised);
    void SetUp() override
    {
        const TestCertificate cert = TestCertificate::make(testTempDir(), "versionserver", "IP:127.0.0.1");
        setEnvironment("SITREL_CA_FILE", cert.certFile.c_str());
        LocalTlsServer::Reply reply{200, "text/plain", "Version 21.0 finns."};
        reply.stallMs = LocalTlsServer::UntilReleased;
        server = std::make_unique<LocalTlsServer>(cert, reply);
        setEnvironment("SITREL_VERSION_SERVER", server->hostAndPort().c_str());
        // Started by an earlier test of this process, the program checked
        // its version then: it checks anew here, as it does as it starts.
        const bool startsNow = V65x == nullptr;
        ProgramStacking::SetUp();
        if (!startsNow && !HasFatalFailure()) {
            VersionskollAntal = 0;
            Versionskoll();
        }
    }
};
}  // namespace

void VersionAnswerStacking::answerWhileAnotherProgramWorks(bool mainMinimised)
{
    OtherProgram other(QRect(20, 620, 420, 360));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << where(view);
    if (mainMinimised) {
        view.minimise(V65x);
        ASSERT_TRUE(view.waitUntil([&] { return view.state(xid(V65x)).iconic; })) << where(view);
    }
    const std::optional<QPoint> spot = seenSpot(view, other.id());
    ASSERT_TRUE(spot) << where(view);
    view.click(*spot);
    ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == other.id(); })) << where(view);

    platform::setTestMode(false);
    bool looked = false;
    ModalWatch watch(
        view,
        [&](QWidget* box) {
            looked = true;
            // Over the middle of the main window, not where a window
            // manager puts a window of the whole program by its own rule.
            if (!mainMinimised) {
                EXPECT_TRUE(view.waitUntil([&] {
                    return (view.frameOf(xid(box)).center() - view.frameOf(xid(V65x)).center()).manhattanLength() <= 64;
                })) << where(view);
            }
            expectTheKeyboardLeftWith(other, box, mainMinimised);
        },
        ModalWatch::Until::Shown);
    server->release();
    ASSERT_TRUE(view.waitUntil([&] { return looked && !QApplication::activeModalWidget(); }));
    platform::setTestMode(true);
    EXPECT_EQ(VersionskollAntal, 1);
}

// "Komma igång" → "Till https://…": the browser the player asked for (a
// window of another program mapped now, which the window manager makes
// active as it does a new window) comes up above "Komma igång", which no
// longer covers the page; a press on the main window brings "Komma igång"
// back on top.
TEST_F(ProgramStacking, TheBrowserOpenedFromTheGettingStartedWindowComesAboveIt)
{
    platform::clearShellLog();
    platform::setTestMode(false);
    bool looked = false;
    ModalWatch watch(view, [&](QWidget* window) {
        if (window != Information || looked)
            return;
        looked = true;
        view.click(centreOf(Information->Button4));
        ASSERT_TRUE(view.waitUntil([&] { return !platform::shellLog().empty(); })) << where(view);
        OtherProgram browser(QRect(100, 300, 1000, 650));
        EXPECT_TRUE(view.waitUntil([&] {
            return view.activeWindow() == browser.id() &&
                   stackIndex(view, browser.id()) > stackIndex(view, xid(Information));
        })) << "the browser opened\n"
            << where(view);
        EXPECT_FALSE(view.state(xid(Information)).above) << where(view);
        const std::optional<QPoint> at = captionSpot(view, xid(V65x));
        ASSERT_TRUE(at) << where(view);
        view.click(*at);
        EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(Information) && view.onTop(Information); }))
            << "a press on the main window\n"
            << where(view);
    });
    view.click(centreOf(V65x->Button1));
    ASSERT_TRUE(view.waitUntil([&] { return looked && !QApplication::activeModalWidget(); })) << where(view);
    platform::setTestMode(true);
}

TEST_F(VersionAnswerStacking, TheVersionAnswerLeavesTheKeyboardInAnotherProgram)
{
    answerWhileAnotherProgramWorks(false);
}

TEST_F(VersionAnswerStacking, TheVersionAnswerLeavesTheKeyboardInAnotherProgramWithTheMainWindowMinimised)
{
    answerWhileAnotherProgramWorks(true);
}

// "Startlistor" minimised with "Hur man markerar flera på samma gång"
// (which it opened) and, beside them, "Hämta startlistor till V5" and
// "Textfil" (the main window's) in sight: the minimise takes "Hur man
// markerar …" along and leaves the others (under openbox the whole program
// goes); brought back from the task bar, "Startlistor" comes back with
// "Hur man markerar …" above it, both above the main window, "Startlistor"
// with the keyboard, the others as they were (under openbox the program
// comes back as it was, "Textfil" with the keyboard).
TEST_F(ProgramStacking, AWindowMinimisedWithItsOpenerComesBackWithIt)
{
    openStartLists();
    clearTheWayTo(Data->Button21);
    view.click(centreOf(Data->Button21));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Markeraflerah) && view.isAbove(Markeraflerah, Data); }))
        << where(view);
    clearTheWayTo(V65x->Button11);
    view.click(centreOf(V65x->Button11));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Textfil) && view.activeWindow() == xid(Textfil); }))
        << where(view);
    const std::string before = where(view);
    ASSERT_TRUE(minimisedOrRefused(view, xid(Data))) << where(view);
    // Under openbox the whole program goes, and comes back as it was: the
    // keyboard in the window that had it ("Textfil"), above "Startlistor";
    // elsewhere "Startlistor" comes back with the keyboard.
    const bool wholeProgram = capabilities().minimisesTheParentWithATransient;
    const QWidget* withTheKeyboard = wholeProgram ? static_cast<const QWidget*>(Textfil) : Data;
    EXPECT_TRUE(view.waitUntil([&] { return view.state(xid(Markeraflerah)).iconic; })) << where(view);
    for (const QWidget* w : {static_cast<const QWidget*>(V65x), static_cast<const QWidget*>(Textfil),
                             static_cast<const QWidget*>(ATGBrowser)})
        EXPECT_EQ(view.state(xid(w)).iconic, wholeProgram) << w->windowTitle().toStdString() << "\n" << where(view);
    const std::string minimised = where(view);
    view.restore(Data);
    EXPECT_TRUE(view.waitUntil([&] {
        for (const QWidget* w : {static_cast<const QWidget*>(V65x), static_cast<const QWidget*>(Textfil),
                                 static_cast<const QWidget*>(ATGBrowser), static_cast<const QWidget*>(Data),
                                 static_cast<const QWidget*>(Markeraflerah)})
            if (view.state(xid(w)).iconic)
                return false;
        return view.activeWindow() == xid(withTheKeyboard) && view.isAbove(Markeraflerah, Data) &&
               view.isAbove(Data, V65x) && view.isAbove(Textfil, V65x) &&
               (!wholeProgram || view.isAbove(Textfil, Data));
    })) << "before:\n"
        << before << "\nminimised:\n"
        << minimised << "\nbrought back:\n"
        << where(view);
}

// After a press on the main window, the window the player used last is on
// top of the program's windows, and every window above the window that
// keeps it: "Enkelrader" (opened by "Reducera") used after "Startlistor",
// and "Hur man markerar flera på samma gång" (opened by "Startlistor") used
// after "Reducera".
TEST_F(ProgramStacking, TheWindowUsedLastIsOnTopAfterAPressOnTheMainWindow)
{
    openReducera(true);
    openStartLists();
    ATGBrowser->closeForm();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << where(view);
    view.click(centreOf(Data->Button21));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Markeraflerah) && view.onTop(Markeraflerah); }))
        << where(view);

    const auto pressMain = [&] {
        press(V65x);
        return view.waitUntil([&] { return view.activeWindow() == xid(V65x); });
    };
    // Each window stays above the window that keeps it; where the window
    // manager keeps the order of the windows among themselves, the one
    // used last is on top.
    const bool ordered = capabilities().keepsTheOrderOfKeptWindows;
    const auto kept = [&] {
        return view.isAbove(ReduceraF, V65x) && view.isAbove(Data, V65x) && view.isAbove(Seenkelrader, ReduceraF) &&
               view.isAbove(Markeraflerah, Data);
    };
    use(Data);
    use(Seenkelrader);
    ASSERT_TRUE(pressMain()) << where(view);
    EXPECT_TRUE(kept() && (!ordered || view.onTop(Seenkelrader))) << "Enkelrader used after Startlistor\n"
                                                                  << where(view);

    use(ReduceraF);
    use(Markeraflerah);
    ASSERT_TRUE(pressMain()) << where(view);
    EXPECT_TRUE(kept() && (!ordered || view.onTop(Markeraflerah))) << "Hur man markerar … used after Reducera\n"
                                                                   << where(view);
}

// A window of the program pressed while a box runs does not take the
// keyboard when the box closes: the window the box was opened from has it,
// on top of the program's windows ("Nej" to the rank grid's "0" with
// "Startlistor" pressed meanwhile: the main window has the keyboard, its
// windows above it).
TEST_F(ProgramStacking, AfterABoxTheWindowItWasOpenedFromHasTheKeyboard)
{
    openReducera(true);
    openStartLists();
    ATGBrowser->closeForm();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << where(view);
    use(V65x);
    platform::setTestMode(false);
    bool answered = false;
    ModalWatch watch(view, [&](QWidget* box) {
        press(Data);
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        for (QAbstractButton* b : m->buttons())
            if (b->text() == QStringLiteral("&Nej")) {
                view.click(centreOf(b));
                answered = true;
            }
    });
    // The button may lie under the other windows: pressed as the player's
    // hand would reach it.
    QTest::mouseClick(V65x->Button10, Qt::LeftButton);
    ASSERT_TRUE(view.waitUntil([&] { return answered && !QApplication::activeModalWidget(); })) << where(view);
    platform::setTestMode(true);
    EXPECT_TRUE(view.waitUntil([&] {
        return view.activeWindow() == xid(V65x) && view.isAbove(Data, V65x) && view.isAbove(ReduceraF, V65x) &&
               view.isAbove(Seenkelrader, ReduceraF);
    })) << where(view);
    EXPECT_TRUE(ReduceraF->isVisible());
}

// A window of the program brought back from the task bar (where the window
// manager minimises it alone; else pressed) while a modal window of the
// program's own runs: once that is left by its button back, the window it
// was opened from has the keyboard and lies above the window brought back
// ("Info" of "Textfil", "Startlistor" brought back).
TEST_F(ProgramStacking, AfterAModalWindowTheWindowItWasOpenedFromIsOnTop)
{
    openStartLists();
    ATGBrowser->closeForm();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << where(view);
    const bool minimised = !capabilities().minimisesTheParentWithATransient && minimisedOrRefused(view, xid(Data));
    view.click(centreOf(V65x->Button11));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Textfil); })) << where(view);
    use(Textfil);
    whileItsBoxRuns(Textfil->Button7, [&](QWidget* box) {
        if (minimised) {
            view.restore(xid(Data));
            ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(Data)).iconic; })) << where(view);
        } else {
            press(Data);
        }
        auto* back = box->findChild<platform::Button*>(QStringLiteral("Button1"));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(box); })) << where(view);
        view.click(centreOf(back));
    });
    EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(Textfil) && view.isAbove(Textfil, Data); }))
        << (minimised ? "brought back" : "pressed") << "\n"
        << where(view);
}

// A window kept anew while minimised (the window it was opened from closed)
// and brought back from the task bar while a modal window of the program's
// own runs is mapped anew as the modal window goes: once that is left by its
// button back, the window it was opened from has the keyboard and lies above
// the window brought back ("Hur man markerar flera på samma gång" from
// "Startlistor", "Info" of "Textfil"). Under openbox, which minimises the
// windows a window is kept by along with it, no window kept by the main
// window stays minimised while the main window is in sight.
TEST_F(ProgramStacking, AfterAModalWindowItsOpenerIsAboveAWindowKeptAnewAndBroughtBackMeanwhile)
{
    if (capabilities().minimisesTheParentWithATransient)
        GTEST_SKIP() << "the window manager minimises the main window with the window it keeps";
    openStartLists();
    view.close(xid(ATGBrowser));
    ASSERT_TRUE(view.waitUntil([&] { return !ATGBrowser->isVisible() && view.indexOf(ATGBrowser) < 0; }))
        << where(view);
    view.click(centreOf(Data->Button21));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Markeraflerah) && view.onTop(Markeraflerah); }))
        << where(view);
    ASSERT_TRUE(minimisedOrRefused(view, xid(Markeraflerah))) << where(view);
    view.close(xid(Data));
    ASSERT_TRUE(view.waitUntil([&] { return !Data->isVisible() && view.indexOf(Data) < 0; })) << where(view);
    ASSERT_TRUE(view.state(xid(Markeraflerah)).iconic) << where(view);
    view.click(centreOf(V65x->Button11));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Textfil); })) << where(view);
    use(Textfil);
    whileItsBoxRuns(Textfil->Button7, [&](QWidget* box) {
        // Still minimised (opening "Textfil" brings back no window the
        // player minimised): brought back under the box, by the task bar.
        ASSERT_TRUE(view.state(xid(Markeraflerah)).iconic) << where(view);
        view.restore(xid(Markeraflerah));
        ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(Markeraflerah)).iconic; })) << where(view);
        auto* back = box->findChild<platform::Button*>(QStringLiteral("Button1"));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(view.waitUntil([&] {
            return view.activeWindow() == xid(box) && view.uncovered(xid(box)).contains(centreOf(back));
        })) << where(view);
        view.click(centreOf(back));
    });
    EXPECT_TRUE(view.waitUntil([&] {
        return view.activeWindow() == xid(Textfil) && view.isAbove(Textfil, Markeraflerah) &&
               !view.state(xid(Markeraflerah)).iconic && view.isAbove(Markeraflerah, V65x);
    })) << where(view);
}

// A box answered leaves a window the player minimised so, also one kept by
// the window the box was opened from ("Hur man markerar flera på samma
// gång", kept anew by the main window, minimised; "Info" of "Textfil",
// also kept by the main window). Under openbox, which minimises the windows
// a window is kept by along with it, no window kept by the main window
// stays minimised while the main window is in sight.
TEST_F(ProgramStacking, ABoxAnsweredLeavesAWindowThePlayerMinimisedSo)
{
    if (capabilities().minimisesTheParentWithATransient)
        GTEST_SKIP() << "the window manager minimises the main window with the window it keeps";
    openStartLists();
    view.close(xid(ATGBrowser));
    ASSERT_TRUE(view.waitUntil([&] { return !ATGBrowser->isVisible() && view.indexOf(ATGBrowser) < 0; }))
        << where(view);
    view.click(centreOf(Data->Button21));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Markeraflerah) && view.onTop(Markeraflerah); }))
        << where(view);
    ASSERT_TRUE(minimisedOrRefused(view, xid(Markeraflerah))) << where(view);
    view.close(xid(Data));
    ASSERT_TRUE(view.waitUntil([&] { return !Data->isVisible() && view.indexOf(Data) < 0; })) << where(view);
    view.click(centreOf(V65x->Button11));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Textfil); })) << where(view);
    use(Textfil);
    whileItsBoxRuns(Textfil->Button7, [&](QWidget* box) {
        auto* back = box->findChild<platform::Button*>(QStringLiteral("Button1"));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(view.waitUntil([&] {
            return view.activeWindow() == xid(box) && view.uncovered(xid(box)).contains(centreOf(back));
        })) << where(view);
        view.click(centreOf(back));
    });
    EXPECT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(Textfil); })) << where(view);
    view.settle();
    EXPECT_TRUE(view.state(xid(Markeraflerah)).iconic) << where(view);
}

// "Hämta system" closes "Enkelrader", which shows the rows of the system the
// load replaces, as it closes "Reducera".
TEST_F(ProgramStacking, LoadingASystemClosesTheSingleRowList)
{
    openReducera(true);
    const std::string path = freshFolder("system") + "/enkel.V5";
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
    ASSERT_TRUE(view.waitUntil([&] { return std::filesystem::exists(path) && SystemSparat == 1; }));
    ASSERT_TRUE(Seenkelrader->isVisible());
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(V65x->Button8, Qt::LeftButton);
    EXPECT_TRUE(view.waitUntil([&] { return !Seenkelrader->isVisible() && view.indexOf(Seenkelrader) < 0; }))
        << where(view);
    EXPECT_FALSE(ReduceraF->isVisible());
    EXPECT_EQ(EnkelraderFinns, 1);
}

// What the player types after a press into a field goes to that field, with
// another window of the program open beside its window: the main window's
// name field with "Startlistor" open, and "Reducera"'s "Antal rader" with
// "Enkelrader" open; also after the task bar brought the window back. A
// window manager that gives the keyboard to a window a program raises
// (xfwm4) must be asked to raise no other window of the program.
TEST_F(ProgramStacking, TypingGoesToTheWindowPressed)
{
    openReducera(true);
    openStartLists();
    ATGBrowser->closeForm();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(ATGBrowser) < 0; })) << where(view);
    const struct {
        const char* what;
        platform::Edit* (*field)();
    } cases[] = {
        {"Systemnamn", [] { return V65x->Namn; }},
        {"Antal rader", [] { return ReduceraF->Editradantal; }},
    };
    for (const auto& c : cases) {
        for (bool fromTheTaskBar : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (fromTheTaskBar ? ", from the task bar" : ""));
            platform::Edit* field = c.field();
            QWidget* window = field->window();
            for (QWidget* other : {static_cast<QWidget*>(Data), static_cast<QWidget*>(Seenkelrader),
                                   static_cast<QWidget*>(ReduceraF), static_cast<QWidget*>(V65x)})
                if (other != window)
                    moveClearOf(view, {other}, centreOf(field));
            const QPoint spot = centreOf(field);
            use(Data);
            if (fromTheTaskBar) {
                view.restore(window);
                ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(window); })) << where(view);
            }
            field->setText(QString());
            view.click(spot);
            for (unsigned key : {0x37u, 0x37u})  // XK_7 twice
                view.key({}, key);
            EXPECT_TRUE(view.waitUntil([&] { return field->text().contains(QStringLiteral("77")); }))
                << field->text().toStdString() << "\n"
                << where(view);
            EXPECT_EQ(view.activeWindow(), xid(window)) << where(view);
        }
    }
}

namespace {
// The player presses another program as a save starts to wait for a lock:
// the press made through the X server from inside the wait, so it comes
// while the program waits, as a player's hand does.
WmView* g_pressingView = nullptr;
QPoint g_otherProgramSpot;
void (*g_waitBegan)() = nullptr;
void pressTheOtherProgramAsTheWaitBegins()
{
    if (g_waitBegan)
        g_waitBegan();
    if (g_pressingView)
        g_pressingView->clickWithoutWaiting(g_otherProgramSpot);
}
}  // namespace

// A save that waited for another save's lock while the player went to
// another program: the refusal asks for attention and leaves the keyboard
// there, a Return typed for the other program goes there and the box stays
// until the player comes back to it.
TEST_F(ProgramStacking, TheLockRefusalLeavesTheKeyboardInTheProgramThePlayerWentTo)
{
    OtherProgram other(QRect(20, 700, 360, 300));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << where(view);
    // A spot of the other program's window clear of the main window's frame
    // too (and of the borders round it that take presses, mutter's and
    // kwin's), which the press on "Spara system" brings over it where they
    // meet.
    constexpr int PressBorders = 24;
    const QRegion clear = (view.uncovered(other.id()) & other.area()) -
                          view.frameOf(xid(V65x)).adjusted(-PressBorders, -PressBorders, PressBorders, PressBorders);
    ASSERT_FALSE(clear.isEmpty()) << where(view);
    const QRect* widest = std::max_element(clear.begin(), clear.end(), [](const QRect& a, const QRect& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    const std::optional<QPoint> otherSpot = widest->center();
    const std::string path = freshFolder("saves") + "/last.V5";
    writeBytes(path, "gammal\r\n");
    const pid_t holder = heldSaveLock(path);
    ASSERT_GT(holder, 0) << "the other program took no lock";
    platform::SaveHooks& hooks = platform::saveHooks();
    g_pressingView = &view;
    g_otherProgramSpot = *otherSpot;
    g_waitBegan = hooks.waitBegins;
    hooks.waitBegins = pressTheOtherProgramAsTheWaitBegins;
    platform::pushFileAnswer(platform::qs(path));
    platform::pushAnswer(platform::Answer::Yes);
    platform::setTestMode(false);
    QString text;
    ModalWatch watch(
        view,
        [&](QWidget* box) {
            if (auto* m = qobject_cast<QMessageBox*>(box))
                text = m->text();
            expectTheKeyboardLeftWith(other, box, false);
        },
        ModalWatch::Until::Shown);
    view.click(centreOf(V65x->Button9));
    const bool closed = view.waitUntil([&] { return !text.isEmpty() && !QApplication::activeModalWidget(); });
    hooks.waitBegins = g_waitBegan;
    g_pressingView = nullptr;
    endChild(holder);
    platform::setTestMode(true);
    ASSERT_TRUE(closed) << where(view);
    EXPECT_TRUE(text.contains(QStringLiteral("kunde inte sparas"))) << text.toStdString();
    EXPECT_EQ(fileBytes(path), "gammal\r\n");
}

// A box opened from "Startlistor" lying clear of the main window (the import
// box, with a page copied and with nothing copied) comes into sight over the
// middle of "Startlistor", the window it belongs to, not over the main
// window's (icewm puts a box of the whole program in the screen's corner,
// so there the program's move is what places it).
TEST_F(ProgramStacking, ABoxFromTheStartListWindowComesOverItsMiddle)
{
    openStartLists();
    const QRect main = V65x->frameGeometry();
    const QRect lists = Data->frameGeometry();
    // Clear of the main window where the screen leaves room, else as far
    // from its middle as the screen lets it go.
    const QPoint to(std::min(main.right() + 1, XDesktop::ScreenWidth - lists.width()),
                    std::max(0, std::min(main.bottom() + 1, XDesktop::ScreenHeight - lists.height()) - 40));
    Data->move(to);
    ASSERT_TRUE(view.waitUntil([&] { return Data->frameGeometry().topLeft() == to; })) << view.describe();
    ASSERT_GT((Data->frameGeometry().center() - main.center()).manhattanLength(), 4 * 64)
        << "the start-list window lies too near the main window's middle";
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "a page copied" : "nothing copied");
        QGuiApplication::clipboard()->setText(copied ? platform::qs(startListPage()) : QString());
        moveClearOf(view, {ATGBrowser}, centreOf(Data->Button23));
        platform::setTestMode(false);
        std::vector<std::string> far;
        int looked = 0;
        ModalWatch watch(view, [&](QWidget* box) {
            ++looked;
            const auto near = [&] {
                const QRect f = view.frameOf(xid(box));
                return (f.center() - view.frameOf(xid(Data)).center()).manhattanLength() <= 64;
            };
            if (!view.waitUntil(near))
                far.push_back(box->windowTitle().toStdString() + " at " + std::to_string(view.frameOf(xid(box)).x()) +
                              "," + std::to_string(view.frameOf(xid(box)).y()) + "\n" + view.describe());
        });
        view.click(centreOf(Data->Button23));
        ASSERT_TRUE(view.waitUntil([&] { return looked > 0 && !QApplication::activeModalWidget(); })) << where(view);
        platform::setTestMode(true);
        EXPECT_TRUE(far.empty()) << far.front();
        if (!ATGBrowser->isVisible())
            break;
    }
}

}  // namespace sitrel::test
