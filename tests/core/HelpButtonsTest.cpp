// The main window's buttons that open the help, about, V4 and file-deletion
// windows, and its web-site button, on the program as it starts.
#include "platform/system/Shell.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Aboutb.h"
#include "core/Info.h"
#include "core/InfoV5V4.h"
#include "core/Settings.h"
#include "core/Suddafil.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/Program.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sitrel;

namespace {

// Runs action, which opens a modal window; notes whether the window ran
// modal and closes it from inside its loop.
bool opensModal(platform::Form* window, const std::function<void()>& action)
{
    bool modal = false;
    QTimer::singleShot(0, window, [&] {
        modal = window->isModalShowing() && window->isVisible();
        window->closeForm();
    });
    action();
    return modal;
}

TEST(HelpButtons, EachButtonOpensItsWindow)
{
    startProgram();
    ASSERT_NE(V65x, nullptr);
    platform::clearShellLog();

    EXPECT_TRUE(opensModal(Information, [] { QTest::mouseClick(V65x->Button1, Qt::LeftButton); }));
    EXPECT_FALSE(Information->isVisible());

    // "Radera" lies outside the client area: pressed by code. It links the
    // file controls before the window shows.
    EXPECT_TRUE(opensModal(Radera, [] { V65x->Button6->click(); }));
    EXPECT_EQ(Radera->Edit1->text(), QStringLiteral("*.V5"));
    Radera->setDirectory(QDir::rootPath());
    EXPECT_EQ(Radera->Label1->text(), QStringLiteral("/"));
    const auto homes = Radera->DriveComboBox1->findText(QDir::homePath());
    ASSERT_GE(homes, 0);
    emit Radera->DriveComboBox1->activated(homes);
    EXPECT_EQ(Radera->Label1->text(), QDir::homePath());

    // The hidden "V5 / V4" and "©" open their windows modeless.
    V65x->Button30->click();
    EXPECT_TRUE(V5V4->isVisible());
    EXPECT_FALSE(V5V4->isModalShowing());
    V65x->CKnapp->click();
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_FALSE(AboutBox->isModalShowing());

    QTest::mouseClick(V65x->KnHemsida, Qt::LeftButton);
    ASSERT_EQ(platform::shellLog().size(), 1u);
    EXPECT_EQ(platform::shellLog()[0].kind, platform::ShellAction::Kind::OpenUrl);
    EXPECT_EQ(platform::shellLog()[0].target, platform::qs(settings::webAddress()));
}

}  // namespace
