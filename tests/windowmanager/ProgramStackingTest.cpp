// The program's own windows under a real window manager, as a player meets
// them: every box and dialog above every window of the program, and a
// window's own windows above it.
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Poll.h"
#include "platform/SaveLock.h"
#include "platform/Utf8.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/TestSupport.h"
#include "ModalWatch.h"
#include "XDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sitrel::test {
namespace {

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
// A point of a window's client area on the screen.
QPoint at(const QWidget* w, int x, int y) { return w->geometry().topLeft() + QPoint(x, y); }

std::string startListPage()
{
    const std::filesystem::path here(__FILE__);
    return fileBytes((here.parent_path().parent_path() / "startlists" / "fixtures" / "chrome.txt").string());
}

struct ProgramStacking : ::testing::Test {
    WmView view;

    void SetUp() override
    {
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        platform::clearDialogLog();
        ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(V65x) >= 0; })) << view.describe();
        // The player's first press, on a blank spot left of the rank grid.
        view.click(at(V65x, 6, 300));
        ASSERT_TRUE(view.waitUntil([&] { return view.activeWindow() == xid(V65x); })) << view.describe();
    }

    void TearDown() override
    {
        platform::setTestMode(true);
        platform::clearScript();
    }

    bool shownByTheManager(const QWidget* w) const { return view.indexOf(w) >= 0 && w->isVisible(); }

    // "Startlistor" on the main window: the start-list window and the
    // instructions window "Hämta startlistor till V5" open where they open.
    void openStartLists()
    {
        view.click(centreOf(V65x->Button31));
        ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Data) && shownByTheManager(ATGBrowser); }))
            << view.describe();
        ASSERT_TRUE(view.state(xid(ATGBrowser)).above) << view.describe();
    }

    // The start-list window moved over the middle of the main window, clear
    // of its top rows of buttons and of the composition list's "0".
    void startListOverTheMiddle()
    {
        const QRect main = V65x->frameGeometry();
        Data->move(main.x() - 100, main.y() + 100);
        ASSERT_TRUE(view.waitUntil([&] {
            return Data->frameGeometry().topLeft() == QPoint(main.x() - 100, main.y() + 100) &&
                   view.isAbove(Data, V65x);
        })) << view.describe();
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
    QGuiApplication::clipboard()->setText(platform::qs(startListPage()));
    platform::setTestMode(false);
    TopCheck check;
    ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
    view.click(centreOf(Data->Button23));
    ASSERT_TRUE(view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); }));
    ASSERT_FALSE(check.texts.isEmpty());
    EXPECT_TRUE(check.texts.front().startsWith(QStringLiteral("Du har väl hästarna i nummerordning på atg-sidan.")))
        << check.texts.front().toStdString();
    EXPECT_TRUE(check.failures.empty()) << check.failures.front();
    // Closed: the instructions window on top again, the start-list window
    // above the main window.
    EXPECT_TRUE(view.waitUntil([&] { return view.onTop(ATGBrowser) && view.isAbove(Data, V65x); })) << view.describe();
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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd >= 0 && platform::lockForSave(fd, 0))
            (void)::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    // The file chosen, and "Ja" to writing over it; the refusal is the box.
    platform::pushFileAnswer(platform::qs(path));
    platform::pushAnswer(platform::Answer::Yes);
    platform::setTestMode(false);
    TopCheck check;
    ModalWatch watch(view, [&](QWidget* box) { check.look(view, box); });
    view.click(centreOf(V65x->Button9));
    const bool closed = view.waitUntil([&] { return !check.titles.empty() && !QApplication::activeModalWidget(); });
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(closed);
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
    platform::setStopAtPollForTests(0);
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 4; ++n)
            pressCell(L, 1, n);
    view.click(centreOf(V65x->Bereknaerader));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(ReduceraF); })) << view.describe();
    TReduceraF& w = *ReduceraF;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 4; ++n) {
            typeOver(w.p[L][n], QString::number(10 * n));
            leave(w.p[L][n]);
        }
    Slump->RadioButton2->setChecked(true);
    typeOver(w.Editradantal, QStringLiteral("10"));
    leave(w.Editradantal);
    view.click(centreOf(w.Konstrueraknapp));
    ASSERT_TRUE(view.waitUntil([&] { return EnkelraderFinns == 1; }));
    view.click(centreOf(w.Button5));
    ASSERT_TRUE(view.waitUntil([&] { return shownByTheManager(Seenkelrader) && view.onTop(Seenkelrader); }))
        << view.describe();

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

    view.minimise(Seenkelrader);
    ASSERT_TRUE(view.waitUntil([&] { return view.state(xid(Seenkelrader)).iconic; })) << view.describe();
    view.click(centreOf(w.Button5));
    ASSERT_TRUE(view.waitUntil([&] { return !view.state(xid(Seenkelrader)).iconic; })) << view.describe();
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

}  // namespace sitrel::test
