// The desktop natively on Wayland states every relation through a window's
// transient parent, the one relation a compositor takes from a program:
// offscreen, with the real window model, which parent each window gets. (The
// windows natively under weston: tests/wayland.)
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/DesktopWayland.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace sitrel::platform;
using sitrel::test::closeTheBoxRunning;
using sitrel::test::DialogsShown;
using sitrel::test::settle;

namespace {

std::string parentOf(QWidget* w)
{
    w->winId();
    const QWindow* parent = w->windowHandle()->transientParent();
    if (!parent)
        return "no parent";
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == parent)
            return t->objectName().toStdString();
    return "another window";
}

struct DesktopWaylandTest : ::testing::Test {
    Form main{QStringLiteral("Main"), 400, 300};
    void SetUp() override
    {
        setDesktopForTests(&waylandDesktop());
        Form::setMainForm(&main);
        main.show();
        QApplication::setActiveWindow(&main);
        settle();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible())
                w->hide();
        Form::setMainForm(nullptr);
        setDesktopForTests(nullptr);
    }
    static void use(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        settle();
    }
    // A box of the program without a parent of its own, `during` run while
    // it runs; then closed.
    static void runBox(const QString& name, const std::function<void(QMessageBox&)>& during)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Sitrel"), QStringLiteral("Text"), QMessageBox::Ok);
        box.setObjectName(name);
        QTimer::singleShot(0, &box, [&] {
            during(box);
            box.done(0);
        });
        box.exec();
    }
};

TEST_F(DesktopWaylandTest, EveryWindowsParentIsTheWindowTheRulesName)
{
    // Kept windows: by their keeper.
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form marking(QStringLiteral("Marking"), 200, 100);
    lists.showModeless();
    EXPECT_EQ(parentOf(&lists), "Main");
    auto* button = new QPushButton(QStringLiteral("Gruppmarkering"), lists.client());
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&] { marking.showModeless(); });
    use(&lists);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(parentOf(&marking), "Lists");
    settle();

    // A box: the window the player works in; one opened inside it: that box.
    use(&lists);
    ASSERT_EQ(QApplication::activeWindow(), &lists);
    std::string outer;
    std::string inner;
    runBox(QStringLiteral("Outer"), [&](QMessageBox& box) {
        outer = parentOf(&box);
        EXPECT_EQ(box.windowHandle()->modality(), Qt::ApplicationModal);
        runBox(QStringLiteral("Inner"), [&](QMessageBox& in) { inner = parentOf(&in); });
    });
    EXPECT_EQ(outer, "Lists");
    EXPECT_EQ(inner, "Outer");

    // With no window of the program active: the window used last in sight
    // ("Lists"); with none of them in sight (the version answer at the
    // start), the main window.
    QApplication::setActiveWindow(nullptr);
    settle();
    std::string used;
    runBox(QStringLiteral("Used"), [&](QMessageBox& box) { used = parentOf(&box); });
    EXPECT_EQ(used, "Lists");
    marking.hide();
    lists.hide();
    QApplication::setActiveWindow(nullptr);
    settle();
    std::string alone;
    runBox(QStringLiteral("Alone"), [&](QMessageBox& box) { alone = parentOf(&box); });
    EXPECT_EQ(alone, "Main");
}

// A box opened by a press on the main window has the main window as its
// parent, also where another window is still the active one as the press is
// handled (the compositor's word that the window pressed is active may
// come later): a box of the dialogs and a modal window alike.
TEST_F(DesktopWaylandTest, ABoxOpenedByAPressHasTheWindowPressedAsItsParent)
{
    Form lists(QStringLiteral("Lists"), 200, 100);
    Form fill(QStringLiteral("Fill"), 200, 100);
    lists.showModeless();
    auto* button = new QPushButton(QStringLiteral("0"), main.client());
    button->show();
    std::string parent;
    std::function<void()> open;
    QObject::connect(button, &QPushButton::clicked, [&] {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            parent = parentOf(box);
            closeTheBoxRunning();
        });
        open();
    });
    const DialogsShown shown;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a question", [] { askYesNo(QStringLiteral("Ska alla rader nollställas?")); }},
        {"a modal window", [&] { fill.showModal(); }},
    };
    for (const auto& [what, opening] : cases) {
        SCOPED_TRACE(what);
        use(&lists);
        ASSERT_EQ(QApplication::activeWindow(), &lists);
        parent.clear();
        open = opening;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(parent, "Main");
    }
}

}  // namespace
